#pragma once

#include <string>
#include <vector>

namespace eng {

class SdkHost;

// The local store's own side: what its purchase sheet shows and the taps a player gives it, as the
// sheet's view, the autoplay bot and tests see them, plus its frame pump and inspection.
// The local store is a working stand-in for a store purchasing module. Its catalogue (titles, prices,
// currency) and its behaviour come from the settings' "store" section (PlatformSettings):
//   latency          seconds of real time before the store answers (initialisation, payment)
//   init_failures    the first N initialisations of a run fail
//   decline          every payment is declined
//   network_error    every payment fails for the network (as does every call while offline)
//   pending          payments stay pending and complete at the next launch
//   forge_receipt    "signature", "product" or "bundle": receipts the game must refuse
//   bundle_id        the app the receipts name (default: the app's own identifier)
//   products         { "<id>": { "title", "price", "currency", "price_text", "available" } }
// Its signing key is not a setting: it comes with the build of the stand-in (desktop only), as a real
// store's key stays on the store's side. A build without it has a store that cannot start.
// A purchase opens a sheet that the engine draws over everything (StoreView); the player's Buy or
// Cancel decides it.
class LocalStoreControls {
public:
    // The SDK's own object, made at its first use: it pumps the SDK each frame and carries its views.
    static SdkHost* Host();

    enum class SheetPhase { Closed, Choose, Processing, Message };
    struct SheetState {
        SheetPhase phase = SheetPhase::Closed;
        std::string productId;
        std::string title;
        std::string priceText;
        std::string message;
    };
    static SheetState Sheet();
    static bool SheetOpen() { return Sheet().phase != SheetPhase::Closed; }
    static void UserBuy();
    static void UserCancel();    // also what Back does while the sheet asks
    static void UserDismiss();   // the OK under a message
    // The platform's back key while the sheet lies over the game: true when the sheet took it (a
    // sheet that is processing the payment takes it and ignores it).
    static bool HandleBack();

    // Advances the store to realNow (seconds of real time) and delivers what is due.
    static void Update(double realNow);

    // "Initialize", "InitiatePurchase(item_1)", "ConfirmPendingPurchase(item_1)", …
    static const std::vector<std::string>& Calls();
    static void Reset();
};

}  // namespace eng
