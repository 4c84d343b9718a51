#pragma once

#include <cstdint>
#include <string>

namespace eng {

// How the local store spoils a receipt on purpose, to exercise the game's validator.
enum class StoreReceiptForgery { None, Signature, Product, Bundle };

StoreReceiptForgery StoreReceiptForgeryFromName(const std::string& name);

// Makes the receipts of the local store: the payload signed with the store's Ed25519 key, whose seed
// (64 hex characters) the stand-in store takes from the build, never from settings or content.
class StoreReceiptIssuer {
public:
    explicit StoreReceiptIssuer(const std::string& signingSeedHex);

    bool HasKey() const { return mHasKey; }
    // Empty when the store has no usable key.
    std::string Issue(const std::string& productId, const std::string& bundleId, const std::string& transactionId,
                      std::int64_t purchaseTicks, StoreReceiptForgery forgery) const;

    static std::string NewTransactionId();

    // The store's own mark on a record it keeps between launches (a payment it holds as pending), so a
    // record that someone else wrote into its file is known for what it is. Empty without a key.
    std::string Seal(const std::string& text) const;
    bool SealHolds(const std::string& text, const std::string& seal) const;

private:
    unsigned char mSecret[64] = {};
    unsigned char mPublic[32] = {};
    bool mHasKey = false;
};

}  // namespace eng
