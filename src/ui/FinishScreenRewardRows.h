#pragma once

#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {
class CanvasGroup;
class RectTransform;
} // namespace eng

// The reward rows of a finish screen: the time row is shown only when the level was played with
// its timer on screen (a "0:00 +0" row after a level without a timer says nothing), and the
// stars row then takes the middle of the space the two rows share.
class FinishScreenRewardRows : public eng::Component
{
public:
    eng::Ref<eng::RectTransform> starsRow;
    eng::Ref<eng::CanvasGroup> timeRowGroup;
    float starsRowY = 0.0f;       // anchored y with both rows
    float starsRowAloneY = 0.0f;  // anchored y when the time row is hidden

    // Whether the level that just ended showed its timer.
    static bool LevelHadTimer();

protected:
    void OnEnable() override;
};
