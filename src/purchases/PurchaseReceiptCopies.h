#pragma once

#include <map>
#include <string>

// The game's own copy of the receipt of each owned non-consumable (the ad removal), in
// "purchase_receipts.json" beside the purchase ledger. A store that lost its records (its file was
// damaged) has not said the player owns nothing: the receipt kept here still proves the purchase, and
// is checked the same way as one from the store. Written atomically; a damaged file is moved aside and
// logged, and a damaged entry costs only that entry.
class PurchaseReceiptCopies
{
public:
    static constexpr size_t kMaxBytes = 256UL * 1024;
    static constexpr size_t kMaxEntries = 16;
    static constexpr size_t kMaxIdChars = 64;
    static constexpr const char* kFileName = "purchase_receipts.json";

    static std::string Path();
    static PurchaseReceiptCopies Load();
    bool Save() const;

    // Empty when no copy is kept.
    std::string Find(const std::string& productId) const;
    // False when the pair is not one the file can hold (or is already kept).
    bool Keep(const std::string& productId, const std::string& receipt);
    const std::map<std::string, std::string>& All() const { return mReceipts; }

private:
    std::map<std::string, std::string> mReceipts;  // product id -> receipt
};
