#pragma once

#include <map>
#include <string>
#include <vector>

namespace eng {

// What the local store remembers between launches, in "store.json" in the data folder: the receipts
// of owned non-consumables, the purchases the game has not confirmed yet (a pending purchase has no
// receipt until the store completes it at a later launch, only the store's seal on its record) and the
// store's own order history (the last kMaxOrders payments it charged, for audits such as the kill
// soak). Written atomically; a damaged file is moved aside and logged (`damaged` says so), and a
// damaged entry costs only that entry.
struct StoreFile {
    struct Pending {
        std::string productId;
        std::string transactionId;
        std::string receipt;  // empty while the payment is still pending at the store
        std::string seal;     // the store's mark on a pending record (StoreReceiptIssuer::Seal)
    };
    struct Order {
        std::string productId;
        std::string transactionId;
    };

    std::map<std::string, std::string> owned;  // product id -> receipt
    std::vector<Pending> pending;
    std::vector<Order> orders;  // oldest first
    bool damaged = false;       // the file was there but could not be read: the store lost its records

    static constexpr size_t kMaxBytes = 1024UL * 1024;
    static constexpr size_t kMaxOrders = 200;
    static constexpr size_t kMaxPending = 64;
    static constexpr const char* kFileName = "store.json";

    static std::string Path();
    static StoreFile Load();
    bool Save() const;
    void AddOrder(const std::string& productId, const std::string& transactionId);
};

}  // namespace eng
