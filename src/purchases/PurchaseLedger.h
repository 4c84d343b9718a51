#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Every store transaction the game has credited, by the transaction id of its signed receipt, in
// "purchase_ledger.json" in the data folder. A transaction is written here before the store is told
// the purchase is complete, so a kill can neither lose it (the coins owed are found here at the next
// launch) nor pay it twice (a transaction found here is only confirmed again).
//
// Entries carry a sequence number; the player's saved data holds the number of the last entry whose
// coins are in the balance (saved in the same write as the balance), so what is owed is the entries
// after it. The ledger keeps the newest kMaxEntries; written atomically; a damaged file is moved aside
// and logged, and a damaged entry costs only that entry.
class PurchaseLedger
{
public:
    struct Entry
    {
        int64_t seq = 0;
        std::string transactionId;
        std::string productId;
        int coins = 0;
    };

    static constexpr size_t kMaxEntries = 1000;
    static constexpr size_t kMaxBytes = 512UL * 1024;
    static constexpr size_t kMaxIdChars = 128;
    static constexpr int kMaxCoins = 10'000'000;
    static constexpr const char* kFileName = "purchase_ledger.json";

    static std::string Path();
    static PurchaseLedger Load();
    bool Save() const;

    const std::vector<Entry>& Entries() const { return mEntries; }
    const Entry* Find(const std::string& transactionId) const;
    bool HasProduct(const std::string& productId) const;
    int64_t LastSeq() const { return mLastSeq; }

    // Adds a transaction after everything already numbered (at least after `creditedUpTo`, so a lost
    // ledger never reuses a number the balance already holds). Returns the new entry's number, or 0
    // when the entry is not one the ledger can hold.
    int64_t Add(const std::string& transactionId, const std::string& productId, int coins, int64_t creditedUpTo);

private:
    std::vector<Entry> mEntries;  // in sequence order
    int64_t mLastSeq = 0;
};
