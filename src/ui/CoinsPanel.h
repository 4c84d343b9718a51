#pragma once

#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Tween.h"

namespace eng {
class Button;
class GameObject;
class TextLabel;
} // namespace eng
class IncrementAnim;

// The coins counter at the top of the screen. Screens ask it to show and hide by request counting,
// so screens opened over each other leave it up until the last one lets go.
class CoinsPanel : public eng::Component
{
public:
    enum class State
    {
        Showed = 0,
        Hided = 1,
    };

    eng::Ref<eng::Button> btn;
    eng::Ref<eng::TextLabel> countText;
    eng::Vector2 hidePos;
    eng::Vector2 showPos;
    eng::Ref<eng::GameObject> CoinsIconGO;
    eng::Ref<IncrementAnim> incrementAnim;
    int mShowReqs = 0;
    State mShowState = State::Hided;
    eng::Tween mSeq;
    int mCurValue = -1;

    CoinsPanel() = default;
    CoinsPanel(const CoinsPanel& other);

    eng::GameObject* IconGO() const { return CoinsIconGO.Get(); }
    void Show();
    void Hide(bool forceHide);
    void EnableBtns(bool enable);
    void Kill() { mSeq.Kill(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void onCoinsChanged(int count);
    eng::Tween moveTo(eng::Vector2 pos, float duration);

    bool mFirstValueShown = false;
};
