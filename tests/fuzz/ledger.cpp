// The game's purchase ledger. What it loads it must save, the saved file must load to the same ledger,
// and whatever it reads obeys the ledger's own rules: numbers only go up, a transaction once, at most
// kMaxEntries, coins in range.
#include "FuzzSupport.h"

#include "purchases/PurchaseLedger.h"

#include <set>
#include <string>

namespace {

bool Same(const PurchaseLedger& a, const PurchaseLedger& b)
{
    if (a.Entries().size() != b.Entries().size() || a.LastSeq() != b.LastSeq())
        return false;
    for (size_t i = 0; i < a.Entries().size(); ++i) {
        const auto& x = a.Entries()[i];
        const auto& y = b.Entries()[i];
        if (x.seq != y.seq || x.transactionId != y.transactionId || x.productId != y.productId || x.coins != y.coins)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    fuzz::ClearDataDir();
    const std::string path = PurchaseLedger::Path();
    fuzz::WriteFile(path, fuzz::AsText(data, size));
    const PurchaseLedger loaded = PurchaseLedger::Load();
    if (loaded.Entries().size() > PurchaseLedger::kMaxEntries)
        fuzz::Fail("the ledger holds more than its limit");
    int64_t last = 0;
    std::set<std::string> seen;
    for (const auto& e : loaded.Entries()) {
        if (e.seq <= last || e.coins < 0 || e.coins > PurchaseLedger::kMaxCoins || !seen.insert(e.transactionId).second)
            fuzz::Fail("a ledger entry breaks the ledger's rules: " + e.transactionId);
        last = e.seq;
    }
    if (loaded.Entries().empty())
        return 0;
    if (!loaded.Save())
        fuzz::Fail("a ledger that loaded could not be saved");
    const std::string first = fuzz::ReadFile(path);
    const PurchaseLedger again = PurchaseLedger::Load();
    if (!Same(loaded, again))
        fuzz::Fail("save -> load changed the ledger:\n" + first);
    if (!again.Save() || fuzz::ReadFile(path) != first)
        fuzz::Fail("save -> load -> save changed the file:\n" + first);
    return 0;
}
