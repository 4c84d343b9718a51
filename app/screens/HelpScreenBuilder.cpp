/*
 * Builds the help window: four rows, each with a picture and a localized text, above an OK button.
 * The loop derives a row's name, position, picture and text key from its index, and the HelpScreen
 * component receives just the OK button because the rows never change.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/HelpScreen.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <string>

using namespace eng;
using namespace screenkit;

HelpScreen* BuildHelpScreen(Transform* parent)
{
    Frame f = MakeFrame("HelpScreen", parent, {940, 1220}, "key_help_title");
    // Four steps, each with its picture: find, look around, careful taps, hints.
    const char* icons[] = {"icon_star.png", "tutor_hand.png", "icon_timer.png", "icon_hint.png"};
    // The bound must match the icons array, and each step needs its own text key, numbered from 1.
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Step" + std::to_string(i + 1);
        RectTransform* row = Ui(name.c_str(), f.window);
        // Rows are 195 high and start 215 apart, leaving gaps of 20. The last begins at -785 and
        // ends at -980, which is 240 above the bottom of the window; the OK button reaches up to
        // 190.
        Place(row, {0, 1}, {1, 1}, {0.5f, 1}, {0, -140.0f - 215.0f * i}, {-90, 195});
        Image* plate = Img("Plate", row, "panel_inner.png", {30, 30, 30, 30});
        Stretch(plate->rectTransform());
        plate->color = Color(0.12f, 0.08f, 0.1f, 0.8f);
        Image* icon = Img("Icon", row, icons[i]);
        Place(icon->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {24, 0}, {130, 130});
        TextLabel* text = LocText("Text", row, "key_help_text_" + std::to_string(i + 1), 38);
        text->horizontalAlign = HorizontalAlign::Left;
        Place(text->rectTransform(), {0, 0}, {1, 1}, {0, 0.5f}, {175, 0}, {-200, -20});
    }
    Button* ok = TextButton("OkBtn", f.window, "button_gold.png", "key_ok_btn", {460, 150});
    Place(ok->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {460, 150});
    auto* screen = f.root->AddComponent<HelpScreen>();
    UseFrame(screen, f, true);
    screen->okBtn = ok;
    return screen;
}
