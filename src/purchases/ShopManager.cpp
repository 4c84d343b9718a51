/*
 * Sells items for coins at once and runs real-money purchases as a task on the single live
 * instance. A real-money purchase passes from BuyStoreItem to StorePurchaser, waits for the
 * store's answer and the caller's animation, and then has the coins paid out of the purchase
 * ledger. The amount is never taken from the item here, so the ledger alone decides what is paid.
 */
#include "purchases/ShopManager.h"

#include "core/GlobalGameData.h"
#include "purchases/IPurchaseItemLocal.h"
#include "purchases/IPurchaseItemStore.h"
#include "purchases/StorePurchaser.h"
#include "ui/UIManager.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/objects/SingleInstance.h"
#include "engine/tasks/Completion.h"
#include "engine/tasks/NextFrame.h"

ShopManager* ShopManager::instance = nullptr;

namespace {
constexpr double kBeforeRewardMaxSeconds = 5.0;
}

namespace {
// The initialiser runs during static initialisation, which registers the reset without any call
// from elsewhere.
const bool kResetRegistered = [] {
    eng::StaticState::Register([] { ShopManager::instance = nullptr; });
    return true;
}();
}

ShopManager::ShopManager()
{
    eng::SingleInstance<ShopManager>::Take(instance, this);
}

// The base is named explicitly: a written copy constructor that leaves it out would
// default-construct the Component part instead of copying it.
ShopManager::ShopManager(const ShopManager& other) : eng::Component(other)
{
    eng::SingleInstance<ShopManager>::Take(instance, this);
}

ShopManager::~ShopManager()
{
    eng::SingleInstance<ShopManager>::Release(instance, this);
}

bool ShopManager::BuyLocalItem(const IPurchaseItemLocal& item)
{
    const std::string reason =
        eng::Format("{0}_X{1}", std::string(PurchaseLocalProductTypesName(item.ProductType())), item.Amount());
    // The coins are taken before anything is handed out, so a refused payment leaves lives and
    // hints untouched.
    if (!GlobalGameData::DecreaseCoins(item.Price(), reason)) {
        UIManager::ShopScreenShow();
        return false;
    }
    // Whatever is not a Life is handed out as hints, so a new product type needs its own branch
    // here.
    if (item.ProductType() == PurchaseLocalProductTypes::Life)
        GlobalGameData::IncreaseLifeCount(item.Amount());
    else
        GlobalGameData::IncreaseBoosterHint(item.Amount());
    return true;
}

void ShopManager::BuyStoreItem(std::shared_ptr<IPurchaseItemStore> item, BeforeReward beforeRewardAction,
                               std::function<void(bool)> completion)
{
    if (!instance || !item || !StorePurchaser::Instance) {
        eng::Log::Warning("[ShopManager::BuyStoreItem] nothing to buy with");
        if (completion)
            completion(false);
        return;
    }
    instance->StartTask(instance->buyStoreItemTask(std::move(item), std::move(beforeRewardAction), std::move(completion)));
}

// The item and callbacks are taken by value because the task outlives the call that started it;
// references would dangle after the first wait.
eng::Task ShopManager::buyStoreItemTask(std::shared_ptr<IPurchaseItemStore> item, BeforeReward beforeRewardAction,
                                        std::function<void(bool)> completion)
{
    // buyItem can call back before it returns, as it does for a product that cannot be bought now,
    // so the answer is collected in an object that exists before the call.
    eng::Completion<bool> answered;
    StorePurchaser::Instance->buyItem(item->StoreID(), answered.Callback());
    if (!co_await answered) {
        if (completion)
            completion(false);
        co_return;
    }
    if (beforeRewardAction) {
        eng::Completion<> animated;
        beforeRewardAction(animated.Callback());
        // The coins are paid for: an animation cut short (its screen closed) must not keep them back
        // (and a kill during it loses nothing: the next launch pays what the ledger owes).
        co_await animated.WithinRealSeconds(kBeforeRewardMaxSeconds);
    }
    // The purchase is in the ledger since the store's answer; landing coins pay what it owes.
    StorePurchaser::CreditOwedCoins();
    // True means the purchase was recorded. If player state was not up, CreditOwedCoins paid
    // nothing, and the entry stays owed in the ledger for a later call.
    if (completion)
        completion(true);
}
