#include "purchases/StorePurchaser.h"

#include "engine/core/StaticState.h"
#include "engine/storage/PlayerPrefs.h"

eng::Event<std::string> StorePurchaser::OnProductPurchasedEvent;

namespace {
const bool s_registered = eng::StaticState::Register([] { StorePurchaser::OnProductPurchasedEvent.Clear(); });
} // namespace

bool StorePurchaser::IsInitialized()
{
    return false; // temporary until StorePurchaser.Init (the store module adapter) exists
}

bool StorePurchaser::ProductIsPurchased(const std::string& id)
{
    // Once the store is initialised, ownership comes from its receipts; that path arrives with the store.
    return eng::PlayerPrefs::GetInt("seekcozy_purchased_" + id, 0) == 1;
}
