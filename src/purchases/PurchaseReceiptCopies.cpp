/*
 * Reads, updates and rewrites a small JSON file that maps product ids to store receipts. Load
 * builds the object from disk, and every pair it takes in, from a good file or a salvaged one,
 * goes through Keep, so one set of limits holds for all of them. Keep changes only memory; a
 * caller that gets true has to call Save to put the change on disk.
 */
#include "purchases/PurchaseReceiptCopies.h"

#include "purchases/PurchaseFileSalvage.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/sdk/store/StoreReceiptValidator.h"
#include "engine/storage/AtomicFile.h"

#include <nlohmann/json.hpp>


namespace {

constexpr const char* kFormat = "seekcozy-purchase-receipts";

// Both sizes are checked, so an id of 1 to 64 characters passes and one of 65 is refused, as is an
// empty receipt. Refusing empty receipts is what lets Find use an empty string for "no copy".
bool holdable(const std::string& productId, const std::string& receipt)
{
    return !productId.empty() && productId.size() <= PurchaseReceiptCopies::kMaxIdChars && !receipt.empty() &&
           receipt.size() <= eng::StoreReceiptValidator::kMaxReceiptBytes;
}

} // namespace

std::string PurchaseReceiptCopies::Path()
{
    return eng::Paths::Join(eng::Paths::DataDir(), kFileName);
}

PurchaseReceiptCopies PurchaseReceiptCopies::Load()
{
    PurchaseReceiptCopies out;
    const std::string path = Path();
    std::string error;
    const std::optional<std::string> body = eng::BoundedFile::ReadText(path, kMaxBytes, &error);
    if (!body) {
        // A missing file is the normal state before the first receipt is kept, so it gives an
        // empty object without a log line. With other read errors the file is moved out of the way
        // first.
        if (error.rfind("not found", 0) != 0)
            PurchaseFileSalvage::MoveAside(path, error, "PurchaseReceiptCopies::Load");
        return out;
    }
    const nlohmann::json doc = nlohmann::json::parse(*body, nullptr, false);
    if (doc.is_discarded()) {
        // The receipts left whole are read again (each is checked by the validator before it proves
        // anything) and written back at once.
        int kept = 0;
        for (const auto& [product, receipt] : PurchaseFileSalvage::StringPairs(*body, 4 * kMaxEntries))
            kept += product != "format" && out.Keep(product, receipt) ? 1 : 0;
        // The move has to come before Save: both use the same path, so in the other order the
        // freshly written file would be the one moved aside.
        PurchaseFileSalvage::MoveAside(path, "no longer JSON; " + std::to_string(kept) + " whole receipts read again",
                                       "PurchaseReceiptCopies::Load");
        if (kept > 0)
            out.Save();
        return out;
    }
    // The object test must come first, because value() throws on JSON that is not an object. A
    // file without "format" yields null here, which differs from kFormat.
    if (!doc.is_object() || doc.value("format", nlohmann::json()) != kFormat) {
        PurchaseFileSalvage::MoveAside(path, "not a receipts file", "PurchaseReceiptCopies::Load");
        return out;
    }
    const auto receipts = doc.find("receipts");
    if (receipts == doc.end() || !receipts->is_object())
        return out;
    for (auto it = receipts->begin(); it != receipts->end(); ++it) {
        if (!it.value().is_string() || !out.Keep(it.key(), it.value().get<std::string>()))
            eng::Log::Warning("[PurchaseReceiptCopies::Load] skipped a damaged receipt entry");
    }
    return out;
}

bool PurchaseReceiptCopies::Save() const
{
    // "receipts" is created as an object even when nothing is kept, so the file always has the
    // shape Load looks for.
    nlohmann::json doc = {{"format", kFormat}, {"version", 1}, {"receipts", nlohmann::json::object()}};
    for (const auto& [id, receipt] : mReceipts)
        doc["receipts"][id] = receipt;
    std::string error;
    if (!eng::AtomicFile::Write(Path(), doc.dump(1) + "\n", &error)) {
        eng::Log::Error("[PurchaseReceiptCopies::Save] " + error);
        return false;
    }
    return true;
}

std::string PurchaseReceiptCopies::Find(const std::string& productId) const
{
    const auto it = mReceipts.find(productId);
    return it == mReceipts.end() ? std::string() : it->second;
}

// An unchanged receipt also answers false, which spares the caller a needless write. The entry
// limit applies to new products only: with 16 kept, a 17th id is refused, but a new receipt for
// one of the 16 still replaces the old one.
bool PurchaseReceiptCopies::Keep(const std::string& productId, const std::string& receipt)
{
    if (!holdable(productId, receipt) || Find(productId) == receipt)
        return false;
    if (mReceipts.size() >= kMaxEntries && !mReceipts.count(productId))
        return false;
    mReceipts[productId] = receipt;
    return true;
}
