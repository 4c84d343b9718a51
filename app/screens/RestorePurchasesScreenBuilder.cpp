/*
 * Builds the popup that reports on restoring purchases: an icon, a message and an OK button in the
 * shared frame. The title and button get localized text here, while the message label is left
 * without text and handed to the screen component as descrText.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/RestorePurchasesScreen.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace eng;
using namespace screenkit;

RestorePurchasesScreen* BuildRestorePurchasesScreen(Transform* parent)
{
    Frame f = MakeFrame("RestorePurchasesScreen", parent, {860, 700}, "key_restorepurchasesscreen_title");
    Image* icon = Img("Icon", f.window, "icon_noads.png");
    Center(icon->rectTransform(), {0, 110}, {160, 160});
    TextLabel* descr = Text("Descr", f.window, 42, kInk, false);
    Center(descr->rectTransform(), {0, -60}, {720, 160});
    Button* ok = TextButton("OkBtn", f.window, "button_gold.png", "key_ok_btn", {420, 130});
    Place(ok->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {420, 130});
    auto* screen = f.root->AddComponent<RestorePurchasesScreen>();
    UseFrame(screen, f, true);
    screen->descrText = descr;
    screen->okBtn = ok;
    return screen;
}
