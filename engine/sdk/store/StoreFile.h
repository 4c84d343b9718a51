#pragma once

#include <map>
#include <string>
#include <vector>

namespace eng {

// What the local store remembers between launches, in "store.json" in the data folder: the receipts
// of owned non-consumables and the purchases the game has not confirmed yet (a pending purchase has
// no receipt until the store completes it at a later launch). Written atomically; a damaged file is
// moved aside and logged, and a damaged entry costs only that entry.
struct StoreFile {
    struct Pending {
        std::string productId;
        std::string transactionId;
        std::string receipt;  // empty while the payment is still pending at the store
    };

    std::map<std::string, std::string> owned;  // product id -> receipt
    std::vector<Pending> pending;

    static constexpr size_t kMaxBytes = 1024 * 1024;
    static constexpr const char* kFileName = "store.json";

    static std::string Path();
    static StoreFile Load();
    bool Save() const;
};

}  // namespace eng
