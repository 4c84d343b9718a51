#include "engine/sdk/store/IStoreListener.h"
#include "engine/sdk/store/StoreAgent.h"

#include "engine/core/Log.h"

// A build without a store: initialisation fails as on a device without a purchasing service, so the
// game takes its "store unavailable" path and offers nothing for sale.
namespace eng {

void StoreAgent::Initialize(IStoreListener* listener, const std::vector<StoreProductDefinition>&)
{
    Log::Info("[Store] unavailable in this build");
    if (listener)
        listener->OnInitializeFailed(StoreInitFailureReason::PurchasingUnavailable);
}

void StoreAgent::RemoveListener(IStoreListener*) {}
bool StoreAgent::Initialised() { return false; }
bool StoreAgent::RecordsLost() { return false; }
const StoreProduct* StoreAgent::FindProduct(const std::string&) { return nullptr; }

const std::vector<StoreProduct>& StoreAgent::Products()
{
    static const std::vector<StoreProduct> none;
    return none;
}

// Nothing can be bought from a store that never initialised; the game does not ask.
void StoreAgent::InitiatePurchase(const std::string&) {}
void StoreAgent::ConfirmPendingPurchase(const std::string&) {}

void StoreAgent::RestoreTransactions(std::function<void(bool)> done)
{
    if (done)
        done(false);
}

}  // namespace eng
