#pragma once

#include <string>

// The key material the game checks store receipts with: compiled into the build, so no settings file
// in a data folder can swap it for a key of the player's own.
class PurchaseBuildSettings
{
public:
    // The store's receipt-signing public key, 64 hex characters.
    static const std::string& ReceiptPublicKey();
    // The bundle identifier every receipt must name.
    static const std::string& BundleId();
};
