#pragma once

#include "engine/core/Event.h"
#include "engine/objects/Component.h"
#include "engine/sdk/store/IStoreListener.h"
#include "engine/sdk/store/StoreReceiptValidator.h"
#include "engine/tasks/TaskHandle.h"

#include <functional>
#include <map>
#include <string>
#include <vector>


// The game's wrapper around the store: initialises it (five attempts, then one retry each time the
// internet comes back), buys one product at a time, checks every receipt before granting anything,
// and answers who owns what — from the saved flags until the store is initialised, from the store's
// receipts (and the game's own copies of them) after.
//
// A paid transaction is written to the purchase ledger before the store is told it is complete; its
// coins are owed from then on and paid by CreditOwedCoins (after the shop's coin flight, or at the next
// launch when the app ended first). A transaction the ledger knows is never paid again.
class StorePurchaser : public eng::Component, public eng::IStoreListener
{
public:
    enum class PurchaseStates { None = 0, InProcess = 1 };
    using Completion = std::function<void(bool)>;

    static StorePurchaser* Instance;
    static eng::Event<std::string> OnProductPurchasedEvent;
    static eng::Event<PurchaseStates> OnPurchaseStateChangedEvent;

    PurchaseStates currentState = PurchaseStates::None;

    StorePurchaser() = default;
    StorePurchaser(const StorePurchaser& other) : eng::Component(other) {}
    ~StorePurchaser() override;

    // The products registered with the store: six consumables, then "no_ads".
    static const std::vector<eng::StoreProductDefinition>& ProductDefinitions();

    void Init(Completion completion);
    // Starts a purchase; the completion answers false at once when the store is not initialised, a
    // purchase is already running, or the product is unknown or not for sale.
    void buyItem(const std::string& productId, Completion completion);
    void BuyBundleItem(const std::string& productId, Completion completion) { buyItem(productId, std::move(completion)); }
    void RestoreTransactions(Completion completion);

    static bool ProductIsPurchased(const std::string& id);
    static bool IsInitialized();
    // A purchase started by this run is between its request and the store's answer.
    static bool PaymentInProgress();
    static std::string GetProductMetadataForBundlePriceString(const std::string& productId);
    // Pays the coins of every ledger entry not yet in the balance, oldest first, and saves the balance
    // together with the number of the last entry paid. False (nothing paid) before player state is
    // initialised.
    static bool CreditOwedCoins();
    // The number of the last ledger entry whose coins are in the balance ("seekcozy_purchases_credited_seq").
    static int64_t CreditedUpTo();
    void SetProcessing(bool processing);

    // "1000 Coins (seekcozy)" -> "1000 Coins": the store's title without its app suffix, trimmed.
    static std::string ProductNameFromTitle(const std::string& title);

    // --- the store's listener ---
    void OnInitialized() override;
    void OnInitializeFailed(eng::StoreInitFailureReason reason) override;
    void ProcessPurchase(const eng::StoreProduct& product) override;
    void OnPurchaseFailed(const eng::StoreProduct& product, eng::StorePurchaseFailureReason reason) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct PurchaseInfo
    {
        std::string name;
        std::string currency;
        float price = 0;
        double decimalPrice = 0;
        std::string screen;
    };
    static PurchaseInfo infoFor(const eng::StoreProduct& product);

    eng::Task initTask();
    eng::Task retryTask();
    eng::Task creditOwedTask();
    void onInternetAvailable();
    void finishPurchase(const std::string& productId, bool success);
    // The validator's verdict on a receipt (a Google Play receipt for that product, signed by the store).
    eng::StoreReceiptValidator::Result checkReceipt(const std::string& productId, const std::string& receipt) const;
    bool receiptValid(const eng::StoreProduct& product) const;
    // Keeps the game's copy of an owned non-consumable's receipt.
    static void keepReceiptCopy(const std::string& productId, const std::string& receipt);

    bool mProcessingPayment = false;
    std::map<std::string, Completion> purchaseCallbacks;
    Completion onInitCompleteCallback;
    bool initCompleted = false;
    bool initSuccess = false;
    bool mTryInitProcess = false;
    bool nowRestoreProcess = false;
    bool mStoreReady = false;
    bool mInitStarted = false;
    eng::TaskHandle mInitTask;
    bool mCreditTaskRunning = false;
    // receipt -> the validator's verdict, so ownership checks do not verify the same receipt every frame
    mutable std::map<std::string, eng::StoreReceiptValidator::Result> mReceiptChecks;
};
