/*
 * Reads the purchase catalogue from its JSON resource and hands its items out through the item
 * interfaces. CreateFromJSON parses into plain records and moves each into a shared item; Load
 * adds the cache and initialises the store items. Items built by CreateFromJSON alone have no
 * offer end date or ownership yet.
 */
#include "purchases/PurchaseItemsConfig.h"


#include "engine/core/JsonUtil.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/resources/Resources.h"

using eng::JsonUtil::Json;
using eng::JsonUtil::Read;

namespace {

struct Cache
{
    // Kept apart from config, so a failed load is remembered as well: loaded is then true and
    // config null.
    bool loaded = false;
    std::shared_ptr<PurchaseItemsConfig> config;
};

Cache s_cache;

const bool s_registered = eng::StaticState::Register([] { s_cache = Cache{}; });

} // namespace

void FromJson(const Json& j, PurchaseLocalItem& item)
{
    Read(j, "id", item.id);
    Read(j, "product_type", item.product_type);
    Read(j, "amount", item.amount);
    Read(j, "price", item.price);
    Read(j, "ad", item.ad);
}

void FromJson(const Json& j, PurchaseStoreItem& item)
{
    Read(j, "id", item.id);
    Read(j, "android_store_id", item.android_store_id);
    Read(j, "ios_store_id", item.ios_store_id);
    Read(j, "type", item.type);
    Read(j, "length_hours", item.length_hours);
    Read(j, "reward_coins", item.reward_coins);
}

namespace {

// The catalogue as the document holds it; the game keeps its items shared.
struct CatalogueRecord
{
    std::vector<PurchaseLocalItem> LocalItems;
    std::vector<PurchaseStoreItem> StoreItems;
};

void FromJson(const Json& j, CatalogueRecord& c)
{
    Read(j, "LocalItems", c.LocalItems);
    Read(j, "StoreItems", c.StoreItems);
}

} // namespace

std::shared_ptr<PurchaseItemsConfig> PurchaseItemsConfig::CreateFromJSON(const std::string& jsonString)
{
    auto record = eng::JsonUtil::CreateFromJSON<CatalogueRecord>(jsonString, "LevelsData");
    // Callers must expect null here, and so from Load.
    if (!record)
        return nullptr;
    auto config = std::make_shared<PurchaseItemsConfig>();
    for (PurchaseLocalItem& item : record->LocalItems)
        config->LocalItems.push_back(std::make_shared<PurchaseLocalItem>(std::move(item)));
    for (PurchaseStoreItem& item : record->StoreItems)
        config->StoreItems.push_back(std::make_shared<PurchaseStoreItem>(std::move(item)));
    return config;
}

std::shared_ptr<PurchaseItemsConfig> PurchaseItemsConfig::Load()
{
    if (s_cache.loaded)
        return s_cache.config;
    // Set before the outcome is known, so a broken catalogue is parsed once and not on every call.
    s_cache.loaded = true;
    s_cache.config = CreateFromJSON(eng::Resources::LoadText("shop/purchase_items").value_or(""));
    if (s_cache.config) {
        // Runs once per load, so an offer's ownership is the one known at that moment; a later
        // purchase does not change it here.
        for (const auto& item : s_cache.config->StoreItems)
            item->Init();
    }
    return s_cache.config;
}

std::vector<std::shared_ptr<IPurchaseItemLocal>> PurchaseItemsConfig::GetLocalItems() const
{
    // Builds a new vector of interface pointers on each call; the items themselves stay shared
    // with the catalogue.
    return {LocalItems.begin(), LocalItems.end()};
}

std::vector<std::shared_ptr<IPurchaseItemStore>> PurchaseItemsConfig::GetStoreItems() const
{
    return {StoreItems.begin(), StoreItems.end()};
}
