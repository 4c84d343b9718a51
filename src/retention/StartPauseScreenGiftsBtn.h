#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tasks/Task.h"

namespace eng {
class Button;
class GameObject;
class TextLabel;
} // namespace eng

// The gifts button of the start/pause screen: the countdown to the next free gift, or an attention
// mark once it is due.
class StartPauseScreenGiftsBtn : public eng::Component
{
public:
    eng::Ref<eng::TextLabel> countdownText;
    eng::Ref<eng::Button> btn;
    eng::Ref<eng::GameObject> attentionIcon;

    StartPauseScreenGiftsBtn() = default;
    StartPauseScreenGiftsBtn(const StartPauseScreenGiftsBtn& other);

    // One look at the clock: clickable state, countdown and attention mark.
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    eng::Task tick();
};
