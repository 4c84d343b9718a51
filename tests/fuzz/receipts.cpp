// The game's copies of owned products' receipts. What it loads it must save, and the saved file must
// load to the same copies: load -> save (A) -> load -> save (B), A == B.
#include "FuzzSupport.h"

#include "purchases/PurchaseReceiptCopies.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    fuzz::ClearDataDir();
    const std::string path = PurchaseReceiptCopies::Path();
    fuzz::WriteFile(path, fuzz::AsText(data, size));
    const PurchaseReceiptCopies loaded = PurchaseReceiptCopies::Load();
    if (loaded.All().size() > PurchaseReceiptCopies::kMaxEntries)
        fuzz::Fail("more receipt copies than the limit");
    if (loaded.All().empty())
        return 0;
    if (!loaded.Save())
        fuzz::Fail("receipt copies that loaded could not be saved");
    const std::string first = fuzz::ReadFile(path);
    const PurchaseReceiptCopies again = PurchaseReceiptCopies::Load();
    if (again.All() != loaded.All())
        fuzz::Fail("save -> load changed the receipt copies:\n" + first);
    if (!again.Save() || fuzz::ReadFile(path) != first)
        fuzz::Fail("save -> load -> save changed the file:\n" + first);
    return 0;
}
