// The local store's own file of receipts, unconfirmed purchases and its order history. What it loads it must save,
// and the saved file must load to the same store: load -> save (A) -> load -> save (B), A == B.
#include "FuzzSupport.h"

#include "engine/sdk/local/store/StoreFile.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    fuzz::ClearDataDir();
    const std::string path = eng::StoreFile::Path();
    fuzz::WriteFile(path, fuzz::AsText(data, size));
    const eng::StoreFile loaded = eng::StoreFile::Load();
    if (loaded.pending.size() > eng::StoreFile::kMaxPending || loaded.orders.size() > eng::StoreFile::kMaxOrders)
        fuzz::Fail("the store file holds more than its limits");
    if (loaded.owned.empty() && loaded.pending.empty() && loaded.orders.empty())
        return 0;
    if (!loaded.Save())
        fuzz::Fail("a store file that loaded could not be saved");
    const std::string first = fuzz::ReadFile(path);
    const eng::StoreFile again = eng::StoreFile::Load();
    const auto samePending = [](const eng::StoreFile::Pending& x, const eng::StoreFile::Pending& y) {
        return x.productId == y.productId && x.transactionId == y.transactionId && x.receipt == y.receipt &&
               x.seal == y.seal;
    };
    const auto sameOrder = [](const eng::StoreFile::Order& x, const eng::StoreFile::Order& y) {
        return x.productId == y.productId && x.transactionId == y.transactionId;
    };
    if (again.owned != loaded.owned ||
        !std::equal(again.pending.begin(), again.pending.end(), loaded.pending.begin(), loaded.pending.end(), samePending) ||
        !std::equal(again.orders.begin(), again.orders.end(), loaded.orders.begin(), loaded.orders.end(), sameOrder))
        fuzz::Fail("save -> load changed the store:\n" + first);
    if (!again.Save() || fuzz::ReadFile(path) != first)
        fuzz::Fail("save -> load -> save changed the file:\n" + first);
    return 0;
}
