/*
 * Keeps purchases and their coins as a list in rising sequence order, stored as one JSON file.
 * Load admits entries one by one through the same checks, whether the file parsed whole or was
 * salvaged. Add changes memory only, so a caller must call Save afterwards for the entry to
 * outlast the process. The last sequence number is held apart from the list, so dropping old
 * entries never frees a number for reuse within a ledger object.
 */
#include "purchases/PurchaseLedger.h"

#include "purchases/PurchaseFileSalvage.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/storage/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

constexpr const char* kFormat = "seekcozy-purchase-ledger";
// Far below what a double holds exactly, far above any number of purchases.
constexpr int64_t kMaxSeq = int64_t{1} << 40;

bool validId(const std::string& id)
{
    return !id.empty() && id.size() <= PurchaseLedger::kMaxIdChars;
}

} // namespace

std::string PurchaseLedger::Path()
{
    return eng::Paths::Join(eng::Paths::DataDir(), kFileName);
}

PurchaseLedger PurchaseLedger::Load()
{
    PurchaseLedger out;
    const std::string path = Path();
    std::string error;
    const std::optional<std::string> body = eng::BoundedFile::ReadText(path, kMaxBytes, &error);
    if (!body) {
        // A missing file simply means an empty ledger. Any other read error moves the file aside,
        // and the test depends on the error text beginning with "not found".
        if (error.rfind("not found", 0) != 0)
            PurchaseFileSalvage::MoveAside(path, error, "PurchaseLedger::Load");
        return out;
    }
    nlohmann::json doc = nlohmann::json::parse(*body, nullptr, false);
    bool salvaged = false;
    if (doc.is_discarded()) {
        // One bad byte must not forget what was paid: every whole entry before and after it is read
        // again, checked like any other, and written back at once.
        const std::vector<nlohmann::json> found = PurchaseFileSalvage::FlatObjects(*body, 4 * kMaxEntries);
        // This rename has to precede the Save at the end of Load, which writes to the same path;
        // done later, it would carry off the repaired file.
        PurchaseFileSalvage::MoveAside(path, "no longer JSON; " + std::to_string(found.size()) +
                                                 " whole entries read again", "PurchaseLedger::Load");
        // Salvage returns bare entries, so the document is rebuilt around them for the loop below
        // to check as usual.
        doc = {{"format", kFormat}, {"entries", found}};
        salvaged = true;
    } else if (!doc.is_object() || doc.value("format", nlohmann::json()) != kFormat) {
        PurchaseFileSalvage::MoveAside(path, "not a purchase ledger", "PurchaseLedger::Load");
        return out;
    }
    const auto entries = doc.find("entries");
    if (entries == doc.end() || !entries->is_array())
        return out;
    int skipped = 0;
    for (const nlohmann::json& e : *entries) {
        const bool whole = e.is_object() && e.contains("seq") && e["seq"].is_number_integer() &&
                           e.contains("transaction") && e["transaction"].is_string() && e.contains("product") &&
                           e["product"].is_string() && e.contains("coins") && e["coins"].is_number_integer();
        Entry entry;
        if (whole) {
            entry.seq = e["seq"].get<int64_t>();
            entry.transactionId = e["transaction"].get<std::string>();
            entry.productId = e["product"].get<std::string>();
            const int64_t coins = e["coins"].get<int64_t>();
            // The range is tested in 64 bits before narrowing, so a huge number cannot wrap into a
            // valid one; -1 marks a bad amount for the check below.
            entry.coins = coins >= 0 && coins <= kMaxCoins ? static_cast<int>(coins) : -1;
        }
        // numbers only go up: an entry out of order, repeated or out of range is damage
        if (!whole || entry.seq <= out.mLastSeq || entry.seq > kMaxSeq || entry.coins < 0 ||
            !validId(entry.transactionId) || !validId(entry.productId) || out.Find(entry.transactionId)) {
            // Gaps are fine, repeats are not: of the numbers 1, 2, 2, 5 the second 2 is skipped
            // and 5 is kept.
            ++skipped;
            continue;
        }
        // Only an accepted entry raises the last number, so a rejected one cannot make the entries
        // after it look out of order.
        out.mLastSeq = entry.seq;
        out.mEntries.push_back(std::move(entry));
        if (out.mEntries.size() > kMaxEntries)
            out.mEntries.erase(out.mEntries.begin());
    }
    if (skipped > 0)
        eng::Log::Warning("[PurchaseLedger::Load] skipped " + std::to_string(skipped) + " damaged entries");
    if (salvaged && !out.mEntries.empty())
        out.Save();
    return out;
}

bool PurchaseLedger::Save() const
{
    nlohmann::json doc = {{"format", kFormat}, {"version", 1}, {"entries", nlohmann::json::array()}};
    for (const Entry& e : mEntries)
        doc["entries"].push_back(
            {{"seq", e.seq}, {"transaction", e.transactionId}, {"product", e.productId}, {"coins", e.coins}});
    std::string error;
    if (!eng::AtomicFile::Write(Path(), doc.dump(1) + "\n", &error)) {
        eng::Log::Error("[PurchaseLedger::Save] " + error);
        return false;
    }
    return true;
}

// The pointer refers into the entry list, so it must not be kept across an Add, which may move or
// erase entries.
const PurchaseLedger::Entry* PurchaseLedger::Find(const std::string& transactionId) const
{
    for (const Entry& e : mEntries)
        if (e.transactionId == transactionId)
            return &e;
    return nullptr;
}

bool PurchaseLedger::HasProduct(const std::string& productId) const
{
    return std::any_of(mEntries.begin(), mEntries.end(), [&](const Entry& e) { return e.productId == productId; });
}

int64_t PurchaseLedger::Add(const std::string& transactionId, const std::string& productId, int coins,
                            int64_t creditedUpTo)
{
    // Returning 0 means nothing was added; it cannot be mistaken for a sequence number, because
    // those start at 1.
    if (!validId(transactionId) || !validId(productId) || coins < 0 || coins > kMaxCoins || Find(transactionId))
        return 0;
    // The new number lies above both the ledger's last one and creditedUpTo: with 7 and 9 it is
    // 10, with 7 and 3 it is 8. An empty ledger therefore does not hand out numbers already
    // covered by creditedUpTo. The clamp keeps that argument from pushing the result past kMaxSeq.
    const int64_t seq = std::max(mLastSeq, std::clamp<int64_t>(creditedUpTo, 0, kMaxSeq - 1)) + 1;
    if (seq > kMaxSeq)
        return 0;
    mLastSeq = seq;
    mEntries.push_back({seq, transactionId, productId, coins});
    // The front entry has the lowest number, so the oldest purchase goes first, and Find and
    // HasProduct no longer see it.
    if (mEntries.size() > kMaxEntries)
        mEntries.erase(mEntries.begin());
    return seq;
}
