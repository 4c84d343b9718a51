#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

namespace eng {
class Transform;
}

// The bomb badge on a panel slot: a double throb every 5 seconds while shown.
class BombContainer : public eng::Component
{
public:
    eng::Ref<eng::Transform> mTr;
    eng::Tween mSeq;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
