#pragma once

#include "ui/ShowRequestPanel.h"

#include "engine/objects/Ref.h"

namespace eng {
class Button;
class GameObject;
class TextLabel;
} // namespace eng
class IncrementAnim;

// The coins counter at the top of the screen, shown and hidden by request counting; a Hide
// without a matching Show takes the count below zero.
class CoinsPanel : public ShowRequestPanel
{
public:
    eng::Ref<eng::Button> btn;
    eng::Ref<eng::TextLabel> countText;
    eng::Ref<eng::GameObject> CoinsIconGO;
    eng::Ref<IncrementAnim> incrementAnim;
    int mCurValue = -1;

    CoinsPanel() : ShowRequestPanel(ExtraHide::CountsBelowZero) {}
    CoinsPanel(const CoinsPanel& other);

    eng::GameObject* IconGO() const { return CoinsIconGO.Get(); }
    void EnableBtns(bool enable);
    void Kill() { mSeq.Kill(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void onCoinsChanged(int count);

    bool mFirstValueShown = false;
};
