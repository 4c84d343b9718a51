#pragma once

#include <cstdint>
#include <string>

namespace eng {

// How the local store spoils a receipt on purpose, to exercise the game's validator.
enum class StoreReceiptForgery { None, Signature, Product, Bundle };

StoreReceiptForgery StoreReceiptForgeryFromName(const std::string& name);

// Makes the receipts of the local store: the payload signed with the store's Ed25519 key, whose seed
// comes from the settings (store.signing_seed, 64 hex characters).
class StoreReceiptIssuer {
public:
    explicit StoreReceiptIssuer(const std::string& signingSeedHex);

    bool HasKey() const { return mHasKey; }
    // Empty when the store has no usable key.
    std::string Issue(const std::string& productId, const std::string& bundleId, const std::string& transactionId,
                      std::int64_t purchaseTicks, StoreReceiptForgery forgery) const;

    static std::string NewTransactionId();

private:
    unsigned char mSecret[64] = {};
    bool mHasKey = false;
};

}  // namespace eng
