/*
 * Makes and checks signatures with one key pair derived from a seed, using libsodium. The
 * constructor settles whether there is a key; without one, issuing and sealing give an empty
 * string and every seal check fails. A receipt is JSON holding the Base64 of a payload and of the
 * signature over it, while a seal is the Base64 signature alone over text the caller chooses. The
 * forgery choice spoils one aspect of a receipt and leaves the rest well formed.
 */
#include "engine/sdk/local/store/StoreReceiptIssuer.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

#include <vector>

namespace eng {

namespace {

// sodium_init returns 0 the first time, 1 when already initialised and -1 on failure, so anything
// from 0 up will do. The static keeps the first answer.
bool ready()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

std::string toBase64(const unsigned char* data, size_t size)
{
    // The encoded length counts a terminating zero: a 64-byte signature needs 89 characters here
    // and ends as a string of 88.
    std::string out(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1);  // the terminating zero
    return out;
}

}  // namespace

StoreReceiptForgery StoreReceiptForgeryFromName(const std::string& name)
{
    if (name == "signature")
        return StoreReceiptForgery::Signature;
    if (name == "product")
        return StoreReceiptForgery::Product;
    if (name == "bundle")
        return StoreReceiptForgery::Bundle;
    return StoreReceiptForgery::None;
}

StoreReceiptIssuer::StoreReceiptIssuer(const std::string& signingSeedHex)
{
    unsigned char seed[crypto_sign_SEEDBYTES];
    size_t len = 0;
    // The seed must be exactly 64 hex digits. Any other length or a stray character returns early
    // with mHasKey still false.
    if (!ready() || signingSeedHex.size() != 2 * sizeof seed ||
        sodium_hex2bin(seed, sizeof seed, signingSeedHex.data(), signingSeedHex.size(), nullptr, &len, nullptr) != 0 ||
        len != sizeof seed)
        return;
    mHasKey = crypto_sign_seed_keypair(mPublic, mSecret, seed) == 0;
    sodium_memzero(seed, sizeof seed);
}

std::string StoreReceiptIssuer::Issue(const std::string& productId, const std::string& bundleId,
                                      const std::string& transactionId, std::int64_t purchaseTicks,
                                      StoreReceiptForgery forgery) const
{
    if (!mHasKey)
        return {};
    // The product and bundle forgeries change the payload before it is signed, so the signature
    // still verifies and only a comparison of the fields can reveal them.
    const nlohmann::json payloadDoc = {
        {"store", "google_play"},
        {"product_id", forgery == StoreReceiptForgery::Product ? productId + "_other" : productId},
        {"bundle_id", forgery == StoreReceiptForgery::Bundle ? "com.example.another_app" : bundleId},
        {"transaction_id", transactionId},
        {"purchase_time", std::to_string(purchaseTicks)},
    };
    // These exact bytes are both signed and encoded, so the signature is checked against the
    // decoded payload without serialising it again.
    const std::string payload = payloadDoc.dump();
    unsigned char signature[crypto_sign_BYTES];
    if (forgery == StoreReceiptForgery::Signature) {
        // signed by a key the game does not know
        unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
        crypto_sign_keypair(pk, sk);
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), sk);
        sodium_memzero(sk, sizeof sk);
    } else {
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(payload.data()), payload.size(),
                             mSecret);
    }
    const nlohmann::json receipt = {
        {"payload", toBase64(reinterpret_cast<const unsigned char*>(payload.data()), payload.size())},
        {"signature", toBase64(signature, sizeof signature)},
    };
    return receipt.dump();
}

std::string StoreReceiptIssuer::Seal(const std::string& text) const
{
    if (!mHasKey)
        return {};
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(text.data()), text.size(), mSecret);
    return toBase64(signature, sizeof signature);
}

bool StoreReceiptIssuer::SealHolds(const std::string& text, const std::string& seal) const
{
    if (!mHasKey || seal.empty() || seal.size() > 256)
        return false;
    // Base64 decodes to fewer bytes than it has characters, so a buffer of the seal's own length
    // is enough: 88 characters give 64 bytes.
    std::vector<unsigned char> signature(seal.size(), 0);
    size_t len = 0;
    if (sodium_base642bin(signature.data(), signature.size(), seal.data(), seal.size(), nullptr, &len, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        len != crypto_sign_BYTES)
        return false;
    return crypto_sign_verify_detached(signature.data(), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                                       mPublic) == 0;
}

std::string StoreReceiptIssuer::NewTransactionId()
{
    unsigned char bytes[12];
    if (!ready())
        return "GPA.0";
    randombytes_buf(bytes, sizeof bytes);
    // 12 random bytes become 24 hex digits plus the terminating zero, and the id is 28 characters
    // with its prefix.
    char hex[2 * sizeof bytes + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return std::string("GPA.") + hex;
}

}  // namespace eng
