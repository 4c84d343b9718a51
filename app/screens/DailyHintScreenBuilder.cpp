/*
 * Builds the daily hint window and hands its collect button, the one control the screen is given,
 * to the DailyHintScreen component on the frame's root.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/DailyHintScreen.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace eng;
using namespace screenkit;

DailyHintScreen* BuildDailyHintScreen(Transform* parent)
{
    Frame f = MakeFrame("DailyHintScreen", parent, {860, 900}, "key_dailyhint_title");
    // Made before the hint icon so that it lies behind; both share a centre, and the glow reaches
    // 80 units further on each side.
    Image* glow = Img("Glow", f.window, "particle_glow.png");
    Center(glow->rectTransform(), {0, 130}, {420, 420});
    Image* hint = Img("Hint", f.window, "icon_hint.png");
    Center(hint->rectTransform(), {0, 130}, {260, 260});
    TextLabel* descr = LocText("Descr", f.window, "key_dailyhint_descr", 44);
    Center(descr->rectTransform(), {0, -110}, {720, 140});
    Button* get = TextButton("GetBtn", f.window, "button_gold.png", "key_collect_btn", {520, 150});
    Place(get->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {520, 150});
    auto* screen = f.root->AddComponent<DailyHintScreen>();
    UseFrame(screen, f, true);
    screen->GetBtn = get;
    return screen;
}
