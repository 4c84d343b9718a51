#include "purchases/ShopManager.h"

#include "core/GlobalGameData.h"
#include "purchases/IPurchaseItemLocal.h"
#include "ui/UIManager.h"

#include "engine/core/Format.h"
#include "engine/core/StaticState.h"

ShopManager* ShopManager::instance = nullptr;

namespace {
const bool kResetRegistered = [] {
    eng::StaticState::Register([] { ShopManager::instance = nullptr; });
    return true;
}();
}

ShopManager::ShopManager()
{
    instance = this;
}

ShopManager::ShopManager(const ShopManager& other) : eng::Component(other)
{
    instance = this;
}

ShopManager::~ShopManager()
{
    if (instance == this)
        instance = nullptr;
}

bool ShopManager::BuyLocalItem(const IPurchaseItemLocal& item)
{
    const std::string reason =
        eng::Format("{0}_X{1}", std::string(PurchaseLocalProductTypesName(item.ProductType())), item.Amount());
    if (!GlobalGameData::DecreaseCoins(item.Price(), reason)) {
        UIManager::ShopScreenShow();
        return false;
    }
    if (item.ProductType() == PurchaseLocalProductTypes::Life)
        GlobalGameData::IncreaseLifeCount(item.Amount());
    else
        GlobalGameData::IncreaseBoosterHint(item.Amount());
    return true;
}
