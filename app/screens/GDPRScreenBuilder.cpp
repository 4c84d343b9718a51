/*
 * Builds the consent window: a frame with a policy button in the middle and an OK button at the
 * bottom, both handed to the GDPRScreen on the frame's root. The policy address is read from the
 * build settings once, while the screen is being built.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/GDPRScreen.h"
#include "core/BuildSettings.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

using namespace eng;
using namespace screenkit;

GDPRScreen* BuildGDPRScreen(Transform* parent)
{
    Frame f = MakeFrame("GDPRScreen", parent, {900, 760}, "key_options_privacy_policy");
    // Shares its text key with the window title, so a change to that string shows in both places.
    Button* terms = TextButton("TermsBtn", f.window, "button_dark.png", "key_options_privacy_policy", {620, 120}, "", kInk);
    Center(terms->GetComponent<RectTransform>(), {0, 20}, {620, 120});
    Button* yes = TextButton("YesBtn", f.window, "button_gold.png", "key_ok_btn", {460, 150});
    Place(yes->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {460, 150});
    auto* screen = f.root->AddComponent<GDPRScreen>();
    UseFrame(screen, f, true);
    screen->termsBtn = terms;
    screen->yesBtn = yes;
    screen->privacyPolicyUrl = BuildSettings::PrivacyPolicyUrl();
    return screen;
}
