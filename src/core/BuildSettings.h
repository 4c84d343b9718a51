#pragma once

#include <string>

// What the app is built with (cmake/BuildSettings.cmake), compiled into this one place: no settings
// file in a data folder can change what the game trusts or which outside accounts it reports to.
class BuildSettings
{
public:
    // The bundle identifier every store receipt must name, and the app's id for outside SDKs.
    static const std::string& BundleId();
    // The store's receipt-signing public key, 64 hex characters.
    static const std::string& ReceiptPublicKey();
    // The game's page in the store, opened by the rate prompt.
    static const std::string& StoreListingUrl();
    static const std::string& PrivacyPolicyUrl();
    // The address the internet check probes (a tester may point it elsewhere: internet.probe_url).
    static const std::string& InternetProbeUrl();
    // The outside SDKs' account keys.
    static const std::string& AdAppKey();
    static const std::string& AttributionDevKey();
};
