#include "purchases/PurchaseItemsConfig.h"

#include "tools/JsonRead.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/resources/Resources.h"

using nlohmann::json;
using jsonread::Field;

namespace {

struct Cache
{
    bool loaded = false;
    std::shared_ptr<PurchaseItemsConfig> config;
};

Cache s_cache;

const bool s_registered = eng::StaticState::Register([] { s_cache = Cache{}; });

void ReadLocal(const json& j, std::shared_ptr<PurchaseLocalItem>& item)
{
    if (!j.is_object())
        throw json::type_error::create(302, "local item is not an object", nullptr);
    item = std::make_shared<PurchaseLocalItem>();
    Field(j, "id", item->id);
    Field(j, "product_type", item->product_type);
    Field(j, "amount", item->amount);
    Field(j, "price", item->price);
    Field(j, "ad", item->ad);
}

void ReadStore(const json& j, std::shared_ptr<PurchaseStoreItem>& item)
{
    if (!j.is_object())
        throw json::type_error::create(302, "store item is not an object", nullptr);
    item = std::make_shared<PurchaseStoreItem>();
    Field(j, "id", item->id);
    Field(j, "android_store_id", item->android_store_id);
    Field(j, "ios_store_id", item->ios_store_id);
    Field(j, "type", item->type);
    Field(j, "length_hours", item->length_hours);
    Field(j, "reward_coins", item->reward_coins);
}

} // namespace

std::shared_ptr<PurchaseItemsConfig> PurchaseItemsConfig::CreateFromJSON(const std::string& jsonString)
{
    try {
        const json j = json::parse(jsonread::StripNewlines(jsonString));
        if (!j.is_object())
            throw json::type_error::create(302, "catalogue is not an object", nullptr);
        auto config = std::make_shared<PurchaseItemsConfig>();
        jsonread::List(j, "LocalItems", config->LocalItems, ReadLocal);
        jsonread::List(j, "StoreItems", config->StoreItems, ReadStore);
        return config;
    } catch (const std::exception&) {
        eng::Log::Error("[LevelsData::CreateFromJSON] Wrong json format!!!");
        return nullptr;
    }
}

std::shared_ptr<PurchaseItemsConfig> PurchaseItemsConfig::Load()
{
    if (s_cache.loaded)
        return s_cache.config;
    s_cache.loaded = true;
    s_cache.config = CreateFromJSON(eng::Resources::LoadText("shop/purchase_items").value_or(""));
    if (s_cache.config) {
        for (const auto& item : s_cache.config->StoreItems)
            item->Init();
    }
    return s_cache.config;
}

std::vector<std::shared_ptr<IPurchaseItemLocal>> PurchaseItemsConfig::GetLocalItems() const
{
    return {LocalItems.begin(), LocalItems.end()};
}

std::vector<std::shared_ptr<IPurchaseItemStore>> PurchaseItemsConfig::GetStoreItems() const
{
    return {StoreItems.begin(), StoreItems.end()};
}
