#pragma once

#include <string>

namespace eng {

// The store module's receipt validator: a receipt is a small JSON document whose payload (product,
// app bundle, transaction) is signed with the store's Ed25519 key. The game builds the validator with
// the store's public key and its own bundle identifier and accepts a receipt only when the signature
// holds and the payload names that bundle and the product being bought.
class StoreReceiptValidator {
public:
    static constexpr size_t kMaxReceiptBytes = 16UL * 1024;

    struct Result {
        bool valid = false;
        std::string error;          // why a receipt was refused
        std::string store;          // "google_play" for this store's receipts
        std::string productId;
        std::string transactionId;
    };

    // publicKeyHex: 64 hex characters (32 bytes). A malformed key refuses every receipt.
    StoreReceiptValidator(const std::string& publicKeyHex, std::string bundleId);

    bool HasKey() const { return mHasKey; }
    Result Validate(const std::string& receipt, const std::string& productId) const;

    // A short, stable fingerprint of a receipt for log lines, so the token itself never reaches a log.
    static std::string ShortHash(const std::string& receipt);

private:
    unsigned char mKey[32] = {};
    bool mHasKey = false;
    std::string mBundleId;
};

}  // namespace eng
