/*
 * Declares the emitter component, its shared instance and container pointers, and three static
 * ThrowGO overloads that differ in how much of the flight the caller controls.
 */
#pragma once

#include "engine/core/Vector3.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Ease.h"

#include <functional>

namespace eng {
class GameObject;
class Transform;
} // namespace eng

// Throws objects along a curved path to a point; every coin flight of the game goes through it.
class FlyingObjectsEmitter : public eng::Component
{
public:
    // Each value is written out, so a new entry placed in the middle leaves the numbers of the
    // others unchanged.
    enum class ThrowObjectType
    {
        Star = 0,
        Exp = 1,
        MoneySilver = 2,
        MoneyGold = 3,
        Flash = 4,
        Energy = 5,
        KarmaBad = 6,
        KarmaNeutral = 7,
        KarmaGood = 8,
    };
    // None is zero, the four sides follow as 1 to 4 and the corners as 5 to 8.
    enum class PointPos
    {
        None = 0,
        Up = 1,
        Down = 2,
        Left = 3,
        Right = 4,
        UpLeft = 5,
        UpRight = 6,
        DownLeft = 7,
        DownRight = 8,
    };

    // Set by whichever emitter was constructed or awakened last; null once that emitter is
    // destroyed.
    static FlyingObjectsEmitter* instance;
    // The transform of the emitter that last ran Awake; it is null before then, even when instance
    // is already set.
    static eng::Transform* container;
    static constexpr float SCALE_MULTIPLIER = 1.3f;

    // One template per ThrowObjectType (scene values; may be empty).
    eng::Ref<eng::GameObject> starTemplate;
    eng::Ref<eng::GameObject> moneyGoldTemplate;

    FlyingObjectsEmitter();
    FlyingObjectsEmitter(const FlyingObjectsEmitter& other);
    ~FlyingObjectsEmitter() override;

    // Uses offsetPower 1, no spin and no reverted middle point.
    static void ThrowGO(eng::GameObject* sourceGO, eng::Vector3 endPos, float endScale, float speed,
                        eng::Ease easeType, std::function<void()> onEndThrow);
    static void ThrowGO(eng::GameObject* sourceGO, eng::Vector3 endPos, float endScale, float speed,
                        eng::Ease easeType, bool revertMiddlePoint, std::function<void()> onEndThrow);
    // onEndThrow may be empty; when sourceGO is null it is called immediately.
    static void ThrowGO(eng::GameObject* sourceGO, eng::Vector3 endPos, float endScale, float speed,
                        eng::Ease easeType, float offsetPower, bool needRotate, bool revertMiddlePoint,
                        std::function<void()> onEndThrow);

protected:
    void Awake() override;
};
