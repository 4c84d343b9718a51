/*
 * Checks a receipt in stages and stops at the first failure, leaving the reason in error. The
 * outer JSON is parsed, its payload and signature are decoded, and the signature is verified over
 * the decoded bytes; only then is the payload itself parsed and compared with the expected bundle
 * and product. The constructor fixes the key and bundle, and Validate changes neither.
 */
#include "engine/sdk/store/StoreReceiptValidator.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

#include <vector>

namespace eng {

namespace {

// sodium_init returns 0 the first time, 1 when already initialised and -1 on failure, so both
// non-negative answers count as ready.
bool ready()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

bool fromBase64(const std::string& text, std::vector<unsigned char>& out)
{
    if (text.empty())
        return false;  // nothing to decode (and no buffer to decode into)
    // Base64 shrinks when decoded, so the text's own length is room enough: 8 characters give at
    // most 6 bytes.
    out.assign(text.size(), 0);
    size_t len = 0;
    // With no ignore set and no end pointer, whitespace or trailing characters make the decoding
    // fail.
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &len, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return false;
    out.resize(len);
    return true;
}

std::string field(const nlohmann::json& doc, const char* key)
{
    auto it = doc.find(key);
    // A missing or non-string member reads as empty instead of throwing.
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

StoreReceiptValidator::StoreReceiptValidator(const std::string& publicKeyHex, std::string bundleId)
    : mBundleId(std::move(bundleId))
{
    size_t len = 0;
    // The tests run left to right: the library must be ready, the text must be 2 * 32 = 64
    // characters, and decoding must yield exactly 32 bytes.
    mHasKey = ready() && publicKeyHex.size() == 2 * sizeof mKey &&
              sodium_hex2bin(mKey, sizeof mKey, publicKeyHex.data(), publicKeyHex.size(), nullptr, &len, nullptr) == 0 &&
              len == sizeof mKey;
}

StoreReceiptValidator::Result StoreReceiptValidator::Validate(const std::string& receipt,
                                                              const std::string& productId) const
{
    Result r;
    if (!mHasKey) {
        r.error = "no receipt key configured";
        return r;
    }
    if (receipt.empty() || receipt.size() > kMaxReceiptBytes) {
        r.error = receipt.empty() ? "empty receipt" : "receipt too large";
        return r;
    }
    // The false argument turns a syntax error into a discarded value instead of an exception.
    const nlohmann::json doc = nlohmann::json::parse(receipt, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        r.error = "receipt is not a JSON object";
        return r;
    }
    std::vector<unsigned char> payload, signature;
    if (!fromBase64(field(doc, "payload"), payload) || !fromBase64(field(doc, "signature"), signature) ||
        payload.empty()) {
        r.error = "receipt payload or signature is not base64";
        return r;
    }
    // The length test must come first, because the verify call takes no signature length and reads
    // crypto_sign_BYTES bytes.
    if (signature.size() != crypto_sign_BYTES ||
        crypto_sign_verify_detached(signature.data(), payload.data(), payload.size(), mKey) != 0) {
        r.error = "signature does not verify";
        return r;
    }
    const nlohmann::json body = nlohmann::json::parse(payload.begin(), payload.end(), nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        r.error = "signed payload is not a JSON object";
        return r;
    }
    // Filled before the last two checks, so a refused result can still carry these fields; callers
    // must go by valid.
    r.store = field(body, "store");
    r.productId = field(body, "product_id");
    r.transactionId = field(body, "transaction_id");
    if (field(body, "bundle_id") != mBundleId) {
        r.error = "receipt belongs to another app";
        return r;
    }
    if (r.productId != productId) {
        r.error = "receipt is for another product";
        return r;
    }
    r.valid = true;
    return r;
}

std::string StoreReceiptValidator::ShortHash(const std::string& receipt)
{
    unsigned char hash[8];
    if (!ready())
        return "????????";
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(receipt.data()), receipt.size(),
                       nullptr, 0);
    // Two digits per byte plus the terminating zero: 8 bytes need 17 characters.
    char hex[2 * sizeof hash + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return hex;
}

}  // namespace eng
