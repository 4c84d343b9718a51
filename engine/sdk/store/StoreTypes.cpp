/*
 * Gives each failure reason a fixed name, returned as a view of a string literal, so the result
 * stays valid for the whole run and needs no copy.
 */
#include "engine/sdk/store/StoreTypes.h"

namespace eng {

std::string_view StoreInitFailureReasonName(StoreInitFailureReason reason)
{
    // Without a default label, compilers that check enum switches can point out a newly added
    // reason that has no name here.
    switch (reason) {
    case StoreInitFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case StoreInitFailureReason::NoProductsAvailable: return "NoProductsAvailable";
    case StoreInitFailureReason::AppNotKnown: return "AppNotKnown";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "PurchasingUnavailable";
}

std::string_view StorePurchaseFailureReasonName(StorePurchaseFailureReason reason)
{
    switch (reason) {
    case StorePurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case StorePurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case StorePurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case StorePurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
    case StorePurchaseFailureReason::UserCancelled: return "UserCancelled";
    case StorePurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case StorePurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
    case StorePurchaseFailureReason::NetworkError: return "NetworkError";
    case StorePurchaseFailureReason::PaymentPending: return "PaymentPending";
    case StorePurchaseFailureReason::Unknown: return "Unknown";
    }
    // A value outside the enum gets the same name as the real Unknown reason, so the text alone
    // cannot tell them apart.
    return "Unknown";
}

}  // namespace eng
