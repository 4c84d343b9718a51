/*
 * Builds the settings window: four switch rows, three text buttons and an OK button, wired into
 * one OptionsScreen. Row makes a labelled line whose switch is two overlapping buttons, one for on
 * and one for off, with a lock mark over them, and returns the ToggleBtn that controls them.
 * Nothing here reads or sets the settings themselves.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/OptionsScreen.h"
#include "core/BuildSettings.h"
#include "ui/ToggleBtn.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace eng;
using namespace screenkit;

namespace {
// One settings row: a label and a two-state switch.
ToggleBtn* Row(RectTransform* window, const char* name, const std::string& key, float y)
{
    RectTransform* row = Ui(name, window);
    // At 136 tall and with rows placed 150 apart, neighbours are separated by 14.
    Place(row, {0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {-120, 136});
    Image* plate = Img("Plate", row, "panel_inner.png", {30, 30, 30, 30});
    Stretch(plate->rectTransform());
    plate->color = Color(0.12f, 0.08f, 0.1f, 0.8f);
    TextLabel* label = LocText("Label", row, key, 48);
    label->horizontalAlign = HorizontalAlign::Left;
    // In a 780-wide row the label runs from 40 to 40 + (780 - 330) = 490, and the switch starts at
    // 780 - 20 - 240 = 520. A wider switch has to be paid for with a larger inset here.
    Place(label->rectTransform(), {0, 0}, {1, 1}, {0, 0.5f}, {40, 0}, {-330, 0});
    // A finger-sized switch (at least 44 CSS pixels tall on a phone).
    RectTransform* toggleRt = Ui("Toggle", row);
    Place(toggleRt, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {240, 120});
    // Both states fill the same rectangle and are complete buttons of their own, so whichever is
    // shown takes the tap over the whole switch.
    auto makeState = [&](const char* stateName, const char* art) {
        Image* img = Img(stateName, toggleRt, art);
        Stretch(img->rectTransform());
        img->raycastTarget = true;
        auto* b = img->gameObject()->AddComponent<Button>();
        b->targetGraphic = img;
        b->disabledColor = Color(0.5f, 0.47f, 0.45f, 0.6f);  // a locked switch greys out
        return b;
    };
    Button* on = makeState("On", "toggle_on.png");
    Button* off = makeState("Off", "toggle_off.png");
    // A child of the switch rather than of either state, so it can be shown over both the on and
    // the off picture.
    Image* lock = Img("Lock", toggleRt, "icon_lock.png");
    Center(lock->rectTransform(), {0, 0}, {86, 86});
    // Kept inactive while the component is added and its fields are set, so ToggleBtn does not
    // become active with null buttons. It is switched back on once the wiring is done.
    toggleRt->gameObject()->SetActive(false);
    auto* toggle = toggleRt->gameObject()->AddComponent<ToggleBtn>();
    toggle->OnBtn = on;
    toggle->OffBtn = off;
    toggle->lockedMark = lock->gameObject();
    toggle->label = label;
    toggleRt->gameObject()->SetActive(true);
    return toggle;
}
} // namespace

OptionsScreen* BuildOptionsScreen(Transform* parent)
{
    Frame f = MakeFrame("OptionsScreen", parent, {900, 1290}, "key_options_title");
    ToggleBtn* sounds = Row(f.window, "Sounds", "key_options_sounds", -130);
    ToggleBtn* music = Row(f.window, "Music", "key_options_music", -280);
    ToggleBtn* vibro = Row(f.window, "Vibration", "key_options_vibration", -430);
    ToggleBtn* timer = Row(f.window, "Timer", "key_options_timer", -580);

    Button* privacy = TextButton("PrivacyBtn", f.window, "button_dark.png", "key_options_privacy_policy", {620, 120}, "",
                                 kInk);
    Center(privacy->GetComponent<RectTransform>(), {0, -220}, {620, 120});
    Button* gdpr = TextButton("ConsentBtn", f.window, "button_dark.png", "key_options_privacy", {620, 120}, "", kInk);
    Center(gdpr->GetComponent<RectTransform>(), {0, -360}, {620, 120});
    Button* restore = TextButton("RestoreBtn", f.window, "button_dark.png", "key_restorepurchasesscreen_title",
                                 {620, 120}, "", kInk);
    // Has the same place and size as the consent button, so there is room for only one of the two
    // at a time.
    Center(restore->GetComponent<RectTransform>(), {0, -360}, {620, 120});
    NeedsInternet(restore);
    Button* ok = TextButton("OkBtn", f.window, "button_gold.png", "key_ok_btn", {460, 150});
    Place(ok->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {460, 150});

    auto* screen = f.root->AddComponent<OptionsScreen>();
    UseFrame(screen, f, true);
    screen->soundsToggle = sounds;
    screen->musicToggle = music;
    screen->vibroToggle = vibro;
    screen->timerToggle = timer;
    screen->restorePurchasesBtn = restore;
    screen->okBtn = ok;
    screen->policyPrivacyBtn = privacy;
    screen->privacyPolicyUrl = BuildSettings::PrivacyPolicyUrl();
    screen->gdprBtn = gdpr;
    // The toggle sits on the "Toggle" object, whose parent is the whole row. Hiding that parent
    // takes the plate and the label away along with the switch.
    screen->timerTogglePanel = timer->transform()->parent()->gameObject();
    return screen;
}
