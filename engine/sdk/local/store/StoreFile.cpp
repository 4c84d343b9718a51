/*
 * Keeps the store's lasting records, which are owned receipts, pending purchases and past orders,
 * in one JSON file. Load tolerates damage at two levels: a file it cannot use is moved aside and
 * reported through the damaged flag, while a bad entry in a usable file is skipped with a warning.
 * Save writes the whole record back.
 */
#include "engine/sdk/local/store/StoreFile.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/storage/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <filesystem>
#include <optional>

namespace eng {

namespace {

constexpr const char* kFormat = "seekcozy-store";

void moveAside(const std::string& path, const std::string& why)
{
    const std::string aside = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::error_code ec;
    // The error code form does not throw, so a failed rename is only logged and loading goes on.
    std::filesystem::rename(path, aside, ec);
    Log::Error("[StoreFile::Load] damaged " + path + " (" + why + ")" +
               (ec ? "; could not move it aside: " + ec.message() : "; moved aside to " + aside));
}

std::string text(const nlohmann::json& j, const char* key)
{
    // A missing key and a value of the wrong type both come back as empty text, so callers need
    // just one test for a required field.
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::string StoreFile::Path()
{
    return Paths::Join(Paths::DataDir(), kFileName);
}

StoreFile StoreFile::Load()
{
    StoreFile out;
    const std::string path = Path();
    std::string error;
    const std::optional<std::string> body = BoundedFile::ReadText(path, kMaxBytes, &error);
    if (!body) {
        // A missing file is the normal first run and gives empty records without the damaged flag.
        // Any other read error sets the file aside, so that a later Save does not overwrite it.
        if (error.rfind("not found", 0) != 0) {
            moveAside(path, error);
            out.damaged = true;
        }
        return out;
    }
    const nlohmann::json doc = nlohmann::json::parse(*body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || text(doc, "format") != kFormat) {
        moveAside(path, "not a store file");
        out.damaged = true;
        return out;
    }
    if (auto it = doc.find("owned"); it != doc.end() && it->is_object()) {
        for (auto o = it->begin(); o != it->end(); ++o) {
            if (o.value().is_string() && !o.key().empty())
                out.owned[o.key()] = o.value().get<std::string>();
            else
                Log::Warning("[StoreFile::Load] skipped a damaged owned entry");
        }
    }
    if (auto it = doc.find("pending"); it != doc.end() && it->is_array()) {
        for (const auto& p : *it) {
            if (!p.is_object() || text(p, "product").empty()) {
                Log::Warning("[StoreFile::Load] skipped a damaged pending entry");
                continue;
            }
            if (out.pending.size() >= kMaxPending) {
                Log::Warning("[StoreFile::Load] more than " + std::to_string(kMaxPending) + " pending entries; the rest are left out");
                break;
            }
            // The values are matched by position: product, transaction, receipt, seal.
            out.pending.push_back({text(p, "product"), text(p, "transaction"), text(p, "receipt"), text(p, "seal")});
        }
    }
    if (auto it = doc.find("orders"); it != doc.end() && it->is_array()) {
        for (const auto& o : *it) {
            if (!o.is_object() || text(o, "product").empty() || text(o, "transaction").empty()) {
                Log::Warning("[StoreFile::Load] skipped a damaged order entry");
                continue;
            }
            // Going through AddOrder applies the size limit here too, so an overlong list keeps
            // its last entries.
            out.AddOrder(text(o, "product"), text(o, "transaction"));
        }
    }
    return out;
}

void StoreFile::AddOrder(const std::string& productId, const std::string& transactionId)
{
    orders.push_back({productId, transactionId});
    // The oldest orders go first: at one above the limit, exactly the front entry is removed.
    if (orders.size() > kMaxOrders)
        orders.erase(orders.begin(), orders.begin() + static_cast<std::ptrdiff_t>(orders.size() - kMaxOrders));
}

bool StoreFile::Save() const
{
    // The explicit empty object and array keep these fields in the expected shape when there is
    // nothing to store; Load ignores a field of another type. Nothing is merged with the file on
    // disk, so a caller has to load, change and save without another save in between.
    nlohmann::json doc = {{"format", kFormat}, {"version", 1}, {"owned", nlohmann::json::object()},
                          {"pending", nlohmann::json::array()}};
    for (const auto& [id, receipt] : owned)
        doc["owned"][id] = receipt;
    for (const Pending& p : pending)
        doc["pending"].push_back(
            {{"product", p.productId}, {"transaction", p.transactionId}, {"receipt", p.receipt}, {"seal", p.seal}});
    doc["orders"] = nlohmann::json::array();
    for (const Order& o : orders)
        doc["orders"].push_back({{"product", o.productId}, {"transaction", o.transactionId}});
    std::string error;
    if (!AtomicFile::Write(Path(), doc.dump(1) + "\n", &error)) {
        Log::Error("[StoreFile::Save] " + error);
        return false;
    }
    return true;
}

}  // namespace eng
