#pragma once

#include "engine/core/Vector3.h"
#include "engine/objects/Component.h"
#include "engine/tween/Sequence.h"

#include <functional>

// The curved flight of one object to a point, added to the object for the flight and removed when
// it lands.
class FlyingObject : public eng::Component
{
public:
    eng::Sequence mSeq;

    FlyingObject() = default;
    FlyingObject(const FlyingObject& other) : eng::Component(other) {}

    void ThrowGO(eng::Vector3 endPos, float endScale, float speed, eng::Ease easeType, float offsetPower,
                 bool needRotate, bool revertMiddlePoint, std::function<void()> onEndThrow);

    // The two candidate bend points of a flight from start to end.
    struct BendPoints
    {
        eng::Vector2 a;
        eng::Vector2 b;
    };
    static BendPoints CandidateBendPoints(eng::Vector3 start, eng::Vector3 end, float offsetPower);
    // Which candidate a flight tries first: true for P_A.
    static bool PrefersPointA(eng::Vector3 start, eng::Vector3 end, bool revertMiddlePoint);

protected:
    void OnDisable() override;
    void OnDestroy() override;
};
