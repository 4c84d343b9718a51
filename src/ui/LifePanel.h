#pragma once

#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Tween.h"

namespace eng {
class Button;
class TextLabel;
} // namespace eng
class IncrementAnim;

// The lives counter with the time to the next life. Shown and hidden by request counting.
class LifePanel : public eng::Component
{
public:
    enum class State
    {
        Showed = 0,
        Hided = 1,
    };

    eng::Ref<eng::TextLabel> lifeCounterText;
    eng::Ref<eng::TextLabel> timerText;
    eng::Ref<eng::Button> backBtn;
    eng::Ref<eng::Button> plusBtn;
    eng::Ref<IncrementAnim> incrementAnim;
    eng::Vector2 hidePos;
    eng::Vector2 showPos;
    int mShowReqs = 0;
    State mShowState = State::Hided;
    eng::Tween mSeq;
    int lastVal = -1;

    LifePanel() = default;
    LifePanel(const LifePanel& other);

    void Show();
    void Hide(bool forceHide);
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
    eng::Tween moveTo(eng::Vector2 pos, float duration);
};
