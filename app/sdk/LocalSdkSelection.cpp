/*
 * Answers the SdkSelection calls by forwarding them to the local ad, store and consent controls.
 * Seeds and the probe address go in, and the state of the simulated windows comes out as flags,
 * names or a button to press. Nothing is stored here, so each answer reflects the controls at the
 * moment of the call.
 */
#include "SdkSelection.h"

#include "engine/sdk/consent/ConsentController.h"
#include "engine/sdk/consent/ConsentKit.h"
#include "engine/sdk/local/ads/AdNetworkAutoViewer.h"
#include "engine/sdk/local/ads/LocalAdNetworkControls.h"
#include "engine/sdk/local/consent/ConsentKitView.h"
#include "engine/sdk/local/consent/LocalConsentKitControls.h"
#include "engine/sdk/local/store/LocalStoreControls.h"
#include "engine/sdk/local/store/StoreAutoBuyer.h"
#include "engine/ui/Button.h"

using namespace eng;

const char* SdkSelection::Name() { return "local"; }

void SdkSelection::SetSeed(std::uint32_t seed) { LocalAdNetworkControls::SetSeed(seed); }

void SdkSelection::UseProbeAddress(const std::string& url) { LocalAdNetworkControls::SetProbeAddress(url); }

void SdkSelection::AttachBot(std::uint32_t seed)
{
    // A seed of 0 becomes 1, and both bots receive the same seed.
    AdNetworkAutoViewer::Attach(seed ? seed : 1);
    StoreAutoBuyer::Attach(seed ? seed : 1, 0.25);
}

bool SdkSelection::CoversGame()
{
    // Consent windows are not counted here; callers learn of them through ConsentWindow.
    return LocalAdNetworkControls::CurrentShow().active || LocalStoreControls::SheetOpen();
}

// The consent kit is offered Back only when the store did not take it.
bool SdkSelection::TakeBack()
{
    // the store's sheet lies over everything, the consent kit's windows over the game
    return LocalStoreControls::HandleBack() || LocalConsentKitControls::HandleBack();
}

std::string SdkSelection::ConsentWindow()
{
    switch (LocalConsentKitControls::CurrentView()) {
    case LocalConsentKitControls::View::None: return "";
    case LocalConsentKitControls::View::Dialog: return "consent_dialog";
    case LocalConsentKitControls::View::Manage: return "consent_manage";
    case LocalConsentKitControls::View::Settings: return "privacy_settings";
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return "";
}

eng::Button* SdkSelection::ConsentAnswer()
{
    ConsentKitView* kitView = LocalConsentKitControls::Window();
    if (!kitView)
        return nullptr;
    // The dialog is answered by accepting all; any other open view is left through its back
    // button.
    if (LocalConsentKitControls::CurrentView() == LocalConsentKitControls::View::Dialog)
        return kitView->acceptAllBtn.Get();
    return kitView->backBtn.Get();
}

// An ad wins over the store sheet, and the sheet over consent. settleSeconds must not be null: it
// is written on every path, so with no window open the result is an empty name and 0.1.
std::string SdkSelection::WindowToShoot(double* settleSeconds)
{
    const LocalAdNetworkControls::ShowState show = LocalAdNetworkControls::CurrentShow();
    if (show.active) {
        *settleSeconds = 1.0;  // a second into its show
        return show.unit == AdNetworkUnit::RewardedVideo ? "ad_rewarded" : "ad_interstitial";
    }
    *settleSeconds = 0.5;
    switch (LocalStoreControls::Sheet().phase) {
    case LocalStoreControls::SheetPhase::Choose: return "store_sheet";
    case LocalStoreControls::SheetPhase::Message: return "store_sheet_message";
    default: break;
    }
    *settleSeconds = 0.1;  // a moment after it opens
    return ConsentWindow();
}
