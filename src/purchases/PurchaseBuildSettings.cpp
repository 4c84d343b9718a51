/*
 * Turns two build-time macros into strings, each built on the first call and handed out by
 * reference afterwards; compilation stops when either macro is undefined.
 */
#include "purchases/PurchaseBuildSettings.h"

#ifndef SEEKCOZY_BUNDLE_ID
#error "SEEKCOZY_BUNDLE_ID comes from the build settings (cmake/BuildSettings.cmake)"
#endif
#ifndef SEEKCOZY_RECEIPT_PUBLIC_KEY
#error "SEEKCOZY_RECEIPT_PUBLIC_KEY comes from the build settings (cmake/BuildSettings.cmake)"
#endif

const std::string& PurchaseBuildSettings::ReceiptPublicKey()
{
    static const std::string key = SEEKCOZY_RECEIPT_PUBLIC_KEY;
    return key;
}

const std::string& PurchaseBuildSettings::BundleId()
{
    static const std::string id = SEEKCOZY_BUNDLE_ID;
    return id;
}
