/*
 * Builds the no-internet notice: an icon, a text and one button, which is handed to the
 * CheckInternetWarningScreen component on the frame's root.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/CheckInternetWarningScreen.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace eng;
using namespace screenkit;


CheckInternetWarningScreen* BuildCheckInternetWarningScreen(Transform* parent)
{
    Frame f = MakeFrame("CheckInternetWarningScreen", parent, {880, 900}, "key_no_internet_title");
    Image* icon = Img("Icon", f.window, "icon_lock.png");
    Center(icon->rectTransform(), {0, 140}, {240, 240});
    TextLabel* descr = LocText("Descr", f.window, "key_no_internet_descr", 44);
    Center(descr->rectTransform(), {0, -90}, {740, 180});
    // Not passed to NeedsInternet, unlike the ad buttons of the other windows, as this one has to
    // work while the connection is down.
    Button* ok = TextButton("OkBtn", f.window, "button_gold.png", "key_ok_btn", {460, 150});
    Place(ok->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {460, 150});
    auto* screen = f.root->AddComponent<CheckInternetWarningScreen>();
    UseFrame(screen, f, true);
    screen->okBtn = ok;
    return screen;
}
