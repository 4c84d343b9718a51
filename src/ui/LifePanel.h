#pragma once

#include "ui/ShowRequestPanel.h"

#include "engine/objects/Ref.h"

namespace eng {
class Button;
class TextLabel;
} // namespace eng
class IncrementAnim;

// The lives counter with the time to the next life. Shown and hidden by request counting; the
// count never goes below zero.
class LifePanel : public ShowRequestPanel
{
public:
    eng::Ref<eng::TextLabel> lifeCounterText;
    eng::Ref<eng::TextLabel> timerText;
    eng::Ref<eng::Button> backBtn;
    eng::Ref<eng::Button> plusBtn;
    eng::Ref<IncrementAnim> incrementAnim;
    int lastVal = -1;

    LifePanel() : ShowRequestPanel(ExtraHide::StopsAtZero) {}
    LifePanel(const LifePanel& other);

    void EnableBtns(bool enable);
    bool InteractionEnabled() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void onLifeCountChanged(int count);
    void onNextLifeSecs(double secs);
    void showFull();
};
