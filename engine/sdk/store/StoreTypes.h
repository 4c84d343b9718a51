#pragma once

#include <string>
#include <string_view>

namespace eng {

enum class StoreProductType { Consumable, NonConsumable };

// What the game registers with the store.
struct StoreProductDefinition {
    std::string id;
    StoreProductType type = StoreProductType::Consumable;
};

// The store's own text about a product, in the player's currency.
struct StoreProductMetadata {
    std::string localizedTitle;
    double localizedPrice = 0;
    std::string localizedPriceString;
    std::string isoCurrencyCode;
};

// One product as the store knows it after initialisation.
struct StoreProduct {
    std::string id;
    StoreProductType type = StoreProductType::Consumable;
    bool availableToPurchase = false;
    bool hasReceipt = false;
    std::string receipt;        // signed receipt of the last purchase not yet consumed (or owned)
    std::string transactionId;
    StoreProductMetadata metadata;
};

enum class StoreInitFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class StorePurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    NetworkError,
    PaymentPending,  // the store holds the payment; it completes at a later launch
    Unknown,
};

std::string_view StoreInitFailureReasonName(StoreInitFailureReason reason);
std::string_view StorePurchaseFailureReasonName(StorePurchaseFailureReason reason);

}  // namespace eng
