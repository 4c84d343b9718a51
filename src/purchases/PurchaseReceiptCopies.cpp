#include "purchases/PurchaseReceiptCopies.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/sdk/store/StoreReceiptValidator.h"
#include "engine/storage/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <filesystem>

namespace {

constexpr const char* kFormat = "seekcozy-purchase-receipts";

void moveAside(const std::string& path, const std::string& why)
{
    const std::string aside = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    eng::Log::Error("[PurchaseReceiptCopies::Load] damaged " + path + " (" + why + ")" +
                    (ec ? "; could not move it aside: " + ec.message() : "; moved aside to " + aside));
}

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
        if (error.rfind("not found", 0) != 0)
            moveAside(path, error);
        return out;
    }
    const nlohmann::json doc = nlohmann::json::parse(*body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || doc.value("format", nlohmann::json()) != kFormat) {
        moveAside(path, "not a receipts file");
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

bool PurchaseReceiptCopies::Keep(const std::string& productId, const std::string& receipt)
{
    if (!holdable(productId, receipt) || Find(productId) == receipt)
        return false;
    if (mReceipts.size() >= kMaxEntries && !mReceipts.count(productId))
        return false;
    mReceipts[productId] = receipt;
    return true;
}
