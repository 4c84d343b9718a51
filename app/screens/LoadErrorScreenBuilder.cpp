/*
 * Builds the load error window: a cross picture, a description and an OK button. The text keys
 * come from LoadErrorScreen itself, and the component also gets the title, description and button
 * labels, so it can change the texts after the build.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/LoadErrorScreen.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace eng;
using namespace screenkit;

LoadErrorScreen* BuildLoadErrorScreen(Transform* parent)
{
    Frame f = MakeFrame("LoadErrorScreen", parent, {880, 900}, LoadErrorScreen::kTitleKey);
    Image* icon = Img("Icon", f.window, "icon_close.png");
    Center(icon->rectTransform(), {0, 140}, {200, 200});
    TextLabel* descr = LocText("Descr", f.window, LoadErrorScreen::kDescrKey, 44);
    Center(descr->rectTransform(), {0, -90}, {740, 200});
    Button* ok = TextButton("OkBtn", f.window, "button_gold.png", LoadErrorScreen::kOkKey, {460, 150});
    Place(ok->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {460, 150});
    auto* screen = f.root->AddComponent<LoadErrorScreen>();
    UseFrame(screen, f, true);
    screen->okBtn = ok;
    screen->titleLabel = f.title;
    screen->descrLabel = descr;
    // Finds the caption by type among the button's children, so it does not depend on the child's
    // name.
    screen->okLabel = ok->GetComponentInChildren<TextLabel>(true);
    return screen;
}
