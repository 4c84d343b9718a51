/*
 * Builds the rating popup: a description, a row of five stars and two buttons, one to rate and one
 * for later, inside the shared frame. The stars controller sits on the row and receives the star
 * buttons and their fill images; the screen component receives the controller and the two lower
 * buttons.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/RateGameScreen.h"
#include "ui/RateGameScreen_StarsController.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <string>

using namespace eng;
using namespace screenkit;

RateGameScreen* BuildRateGameScreen(Transform* parent)
{
    Frame f = MakeFrame("RateGameScreen", parent, {920, 900}, "key_rate_title");
    TextLabel* descr = LocText("Descr", f.window, "key_rate_descr", 46);
    descr->wrap = true;
    Place(descr->rectTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -120}, {-120, 190});

    RectTransform* row = Ui("Stars", f.window);
    Place(row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {800, 160});
    auto* stars = row->gameObject()->AddComponent<RateGameScreen_StarsController>();
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Star" + std::to_string(i + 1);
        Image* empty = Img(name.c_str(), row, "rate_star_empty.png");
        // Centres lie 160 apart, at 80, 240, 400, 560 and 720, so the 140-wide stars run from 10
        // to 790 in the 800-wide row. Another star count needs a new row width or step.
        Place(empty->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {80.0f + i * 160.0f, 0}, {140, 140});
        // Img switches raycasts off, so a star has to switch them on again to be tapped.
        empty->raycastTarget = true;
        auto* button = empty->gameObject()->AddComponent<Button>();
        button->targetGraphic = empty;
        Image* fill = Img("Fill", empty->rectTransform(), "rate_star_full.png");
        Stretch(fill->rectTransform());
        fill->type = Image::Type::Filled;
        fill->fillMethod = FillMethod::Horizontal;
        fill->fillOrigin = FillOrigin::Left;
        fill->fillAmount = 0.0f;
        // Both lists grow in the same pass, so one index means the same star in each.
        stars->starBtns.emplace_back(button);
        stars->starFillImgs.emplace_back(fill);
    }

    Button* rate = TextButton("RateBtn", f.window, "button_gold.png", "key_rate_btn", {560, 150});
    // Both buttons are measured from the window's bottom edge: this one covers 190 to 340 and the
    // one below 50 to 170, a gap of 20.
    Place(rate->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 190}, {560, 150});
    Button* cancel = TextButton("CancelBtn", f.window, "button_dark.png", "key_later_btn", {420, 120}, "", kInk);
    Place(cancel->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {420, 120});

    auto* screen = f.root->AddComponent<RateGameScreen>();
    UseFrame(screen, f, true);
    screen->RateBtn = rate;
    screen->CancelBtn = cancel;
    screen->starsController = stars;
    return screen;
}
