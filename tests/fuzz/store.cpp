// The local store's own file of receipts and unconfirmed purchases. What it loads it must save,
// and the saved file must load to the same store: load -> save (A) -> load -> save (B), A == B.
#include "FuzzSupport.h"

#include "engine/sdk/store/StoreFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    fuzz::ClearDataDir();
    const std::string path = eng::StoreFile::Path();
    fuzz::WriteFile(path, fuzz::AsText(data, size));
    const eng::StoreFile loaded = eng::StoreFile::Load();
    if (loaded.owned.empty() && loaded.pending.empty())
        return 0;
    if (!loaded.Save())
        fuzz::Fail("a store file that loaded could not be saved");
    const std::string first = fuzz::ReadFile(path);
    const eng::StoreFile again = eng::StoreFile::Load();
    if (again.owned != loaded.owned || again.pending.size() != loaded.pending.size())
        fuzz::Fail("save -> load changed the store:\n" + first);
    if (!again.Save() || fuzz::ReadFile(path) != first)
        fuzz::Fail("save -> load -> save changed the file:\n" + first);
    return 0;
}
