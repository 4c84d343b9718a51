/*
 * Builds a small bar at the bottom of the parent with a text field and a button that calls the
 * panel's ActivateRestart. It starts hidden, so it has to be activated before use.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "tools/DebugPanel.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace eng;
using namespace screenkit;

DebugPanel* BuildDebugPanel(Transform* parent, GameObject* optionsScreen)
{
    RectTransform* root = Ui("DebugPanel", parent);
    Place(root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {700, 140});
    root->gameObject()->SetActive(false);
    Image* plate = Img("Plate", root, "panel_inner.png", {30, 30, 30, 30});
    Stretch(plate->rectTransform());
    plate->raycastTarget = true;
    TextLabel* text = Text("Level", root, 48, kInk);
    // Takes the left 60% of the 700 wide bar less 20, so 10 to 410; the button fills 445 to 685.
    Place(text->rectTransform(), {0, 0}, {0.6f, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    auto* input = root->gameObject()->AddComponent<InputField>();
    input->textComponent = text;
    Button* go = TextButton("RestartBtn", root, "button_gold.png", "key_ok_btn", {240, 110});
    Place(go->GetComponent<RectTransform>(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-15, 0}, {240, 110});
    auto* panel = root->gameObject()->AddComponent<DebugPanel>();
    panel->optionsScreen = optionsScreen;
    panel->inputField = input;
    panel->restartBtn = go;
    // The lambda holds a bare pointer, so it must not run after the panel is destroyed.
    go->onClick().Add(panel, [panel] { panel->ActivateRestart(); });
    return panel;
}
