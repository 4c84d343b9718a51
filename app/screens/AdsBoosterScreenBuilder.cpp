/*
 * Lays out a dialog of picture, text and two buttons, then adds the screen component to the root
 * and gives it the buttons. The texts are set here by key, so the screen receives no label.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/AdsBoosterScreen.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace eng;
using namespace screenkit;

AdsBoosterScreen* BuildAdsBoosterScreen(Transform* parent)
{
    Frame f = MakeFrame("AdsBoosterScreen", parent, {880, 960}, "key_adsbooster_title");
    Image* hint = Img("Hint", f.window, "icon_hint.png");
    Center(hint->rectTransform(), {0, 175}, {280, 280});
    TextLabel* descr = LocText("Descr", f.window, "key_adsbooster_descr", 44);
    Center(descr->rectTransform(), {0, -40}, {740, 140});
    // Long languages shrink the text rather than run it into the button below.
    descr->autoSize = true;
    descr->minFontSize = kMinTextSize;
    descr->maxFontSize = 44;
    Button* watch = TextButton("WatchBtn", f.window, "button_gold.png", "key_watch_btn", {600, 160}, "icon_ad.png");
    // In a 960 high window the text box ends 370 above the bottom edge and this button reaches 200
    // + 160 = 360, so only 10 units are left between them.
    Place(watch->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 200}, {600, 160});
    Button* close = TextButton("CloseBtn", f.window, "button_dark.png", "key_close_btn", {420, 120}, "", kInk);
    Place(close->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {420, 120});
    auto* screen = f.root->AddComponent<AdsBoosterScreen>();
    UseFrame(screen, f, true);
    screen->closeBtn = close;
    screen->watchBtn = watch;
    NeedsInternet(watch);
    return screen;
}
