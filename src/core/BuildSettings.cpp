/*
 * Turns macros supplied by the build into read-only strings that the rest of the game fetches
 * through one accessor per setting. The checks above the accessors stop the compilation with a
 * message naming the absent macro, so a forgotten setting shows up at build time rather than while
 * the game runs.
 */
#include "core/BuildSettings.h"

#ifndef SEEKCOZY_BUNDLE_ID
#error "SEEKCOZY_BUNDLE_ID comes from the build settings (cmake/BuildSettings.cmake)"
#endif
#ifndef SEEKCOZY_RECEIPT_PUBLIC_KEY
#error "SEEKCOZY_RECEIPT_PUBLIC_KEY comes from the build settings (cmake/BuildSettings.cmake)"
#endif
#ifndef SEEKCOZY_STORE_LISTING_URL
#error "SEEKCOZY_STORE_LISTING_URL comes from the build settings (cmake/BuildSettings.cmake)"
#endif
#ifndef SEEKCOZY_PRIVACY_POLICY_URL
#error "SEEKCOZY_PRIVACY_POLICY_URL comes from the build settings (cmake/BuildSettings.cmake)"
#endif
#ifndef SEEKCOZY_INTERNET_PROBE_URL
#error "SEEKCOZY_INTERNET_PROBE_URL comes from the build settings (cmake/BuildSettings.cmake)"
#endif
#ifndef SEEKCOZY_AD_APP_KEY
#error "SEEKCOZY_AD_APP_KEY comes from the build settings (cmake/BuildSettings.cmake)"
#endif
#ifndef SEEKCOZY_ATTRIBUTION_DEV_KEY
#error "SEEKCOZY_ATTRIBUTION_DEV_KEY comes from the build settings (cmake/BuildSettings.cmake)"
#endif

const std::string& BuildSettings::BundleId()
{
    // Built on the first call, and the language makes that initialisation thread-safe, so static
    // initialisers in other source files can call it too. Callers share this one string by
    // reference; the other accessors work the same way.
    static const std::string value = SEEKCOZY_BUNDLE_ID;
    return value;
}

const std::string& BuildSettings::ReceiptPublicKey()
{
    static const std::string value = SEEKCOZY_RECEIPT_PUBLIC_KEY;
    return value;
}

const std::string& BuildSettings::StoreListingUrl()
{
    static const std::string value = SEEKCOZY_STORE_LISTING_URL;
    return value;
}

const std::string& BuildSettings::PrivacyPolicyUrl()
{
    static const std::string value = SEEKCOZY_PRIVACY_POLICY_URL;
    return value;
}

const std::string& BuildSettings::InternetProbeUrl()
{
    static const std::string value = SEEKCOZY_INTERNET_PROBE_URL;
    return value;
}

const std::string& BuildSettings::AdAppKey()
{
    static const std::string value = SEEKCOZY_AD_APP_KEY;
    return value;
}

const std::string& BuildSettings::AttributionDevKey()
{
    static const std::string value = SEEKCOZY_ATTRIBUTION_DEV_KEY;
    return value;
}
