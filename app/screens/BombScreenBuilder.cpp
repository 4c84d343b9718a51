/*
 * Builds a dialog with a glowing picture, a text and two buttons, and wires them into the screen
 * component on its root. The description starts without a text key and is handed over, while the
 * button captions are fixed here by key.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/BombScreen.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace eng;
using namespace screenkit;

BombScreen* BuildBombScreen(Transform* parent)
{
    Frame f = MakeFrame("BombScreen", parent, {900, 1020}, "key_bombscreen_title");
    // Made ahead of the bomb and on the same centre, so that the glow lies behind it; at 420
    // against 280 it reaches 70 units past each side.
    Image* flash = Img("Flash", f.window, "particle_glow.png");
    Center(flash->rectTransform(), {0, 185}, {420, 420});
    flash->color = Color(1.0f, 0.55f, 0.25f, 0.8f);
    Image* bomb = Img("Bomb", f.window, "icon_bomb.png");
    Center(bomb->rectTransform(), {0, 185}, {280, 280});
    TextLabel* descr = Text("HelpDescr", f.window, 44, kInk);
    Center(descr->rectTransform(), {0, -50}, {760, 150});
    // Long languages shrink the text rather than run it into the button below.
    descr->autoSize = true;
    descr->minFontSize = kMinTextSize;
    descr->maxFontSize = 44;
    Button* ad = TextButton("AdBtn", f.window, "button_gold.png", "key_watch_btn", {640, 160}, "icon_ad.png");
    Place(ad->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 210}, {640, 160});
    Button* close = TextButton("CloseBtn", f.window, "button_dark.png", "key_close_btn", {420, 120}, "", kInk);
    // The top is at 60 + 120 = 180, 30 below the ad button's lower edge at 210.
    Place(close->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {420, 120});
    auto* screen = f.root->AddComponent<BombScreen>();
    UseFrame(screen, f, true);
    screen->adBtn = ad;
    NeedsInternet(ad);
    screen->closeBtn = close;
    screen->helpDescrText = descr;
    return screen;
}
