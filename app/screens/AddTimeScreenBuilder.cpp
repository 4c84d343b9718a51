/*
 * Builds the dialog's widgets and hands those that change or react to its screen component, which
 * receives them only after it has been added to the root.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/AddTimeScreen.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace eng;
using namespace screenkit;

AddTimeScreen* BuildAddTimeScreen(Transform* parent)
{
    Frame f = MakeFrame("AddTimeScreen", parent, {900, 1020}, "key_addtimescreen_title");
    Image* clock = Img("Clock", f.window, "icon_timer.png");
    Center(clock->rectTransform(), {0, 185}, {300, 300});
    TextLabel* descr = Text("HelpDescr", f.window, 44, kInk);
    Center(descr->rectTransform(), {0, -50}, {760, 150});
    // Long languages shrink the text rather than run it into the button below.
    descr->autoSize = true;
    descr->minFontSize = kMinTextSize;
    descr->maxFontSize = 44;
    Button* ads = TextButton("AdsBtn", f.window, "button_gold.png", "", {640, 160}, "icon_ad.png");
    // Measured from the bottom edge, this button spans 210 to 370 and the close button 60 to 180.
    // In a 1020 high window the text box ends at 385, which leaves 15.
    Place(ads->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 210}, {640, 160});
    // The button is made without a text key, so its label is looked up by child name for the
    // screen to fill; the name must match.
    TextLabel* adsText = ads->GetComponent<RectTransform>()->Find("Label")->gameObject()->GetComponent<TextLabel>();
    Button* close = TextButton("CloseBtn", f.window, "button_dark.png", "key_close_btn", {420, 120}, "", kInk);
    Place(close->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {420, 120});
    auto* screen = f.root->AddComponent<AddTimeScreen>();
    UseFrame(screen, f, true);
    screen->AdsBtn = ads;
    NeedsInternet(ads);
    screen->closeBtn = close;
    screen->adsBtnText = adsText;
    screen->helpDescrText = descr;
    return screen;
}
