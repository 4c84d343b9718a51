#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {

class Button;
class GameObject;
class TextLabel;

// The kit's windows, drawn over the game on a canvas of their own: the consent dialog (accept all,
// manage options, privacy-policy link), its manage view and the privacy-settings window (advertising
// and analytics switches, save, back or close). It mirrors ConsentKit's state each frame and hands
// the player's presses back to it.
class ConsentKitView : public Component {
public:
    static constexpr int kSortOrder = 32100;  // above the ad network's views

    static ConsentKitView* Build(GameObject* host);

    Ref<GameObject> dialog;
    Ref<TextLabel> dialogText;
    Ref<Button> acceptAllBtn;
    Ref<Button> rejectAllBtn;
    Ref<Button> manageBtn;
    Ref<Button> policyBtn;
    Ref<GameObject> options;
    Ref<TextLabel> optionsTitle;
    Ref<Button> adsToggle;
    Ref<TextLabel> adsState;
    Ref<Button> analyticsToggle;
    Ref<TextLabel> analyticsState;
    Ref<Button> saveBtn;
    Ref<Button> backBtn;
    Ref<TextLabel> backLabel;

    void Sync();

protected:
    void LateUpdate() override { Sync(); }
};

}  // namespace eng
