#pragma once

#include "game/BoosterBaseBtn.h"

#include "engine/tween/Sequence.h"

namespace eng {
class Transform;
}

// The hint booster: follows the player's hint count and nudges itself when the player is stuck.
class BoosterHintBtn : public BoosterBaseBtn
{
public:
    eng::Ref<eng::Transform> mTr;
    eng::Tween seq;

    void EnableBtn(bool enable) override;
    void IdleAnim();

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool mSubscribed = false;
};
