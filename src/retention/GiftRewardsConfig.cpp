/*
 * Turns the JSON gift table into two lists of checked rows and draws from them by weight. Loading
 * fails as a whole only when the text is absent, does not parse or is not an object; below that
 * level, bad lists and rows are logged and left out. The draw relies on this filtering, since it
 * adds up weights without checking their sign.
 */
#include "retention/GiftRewardsConfig.h"

#include "engine/core/JsonUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"

#include <limits>

using eng::JsonUtil::Json;
using eng::JsonUtil::Read;

namespace {

constexpr const char* kTag = "GiftRewardsConfig";

void FromJson(const Json& j, GiftRewardsWeight& w)
{
    Read(j, "type_id", w.type_id);
    Read(j, "name", w.name);
    Read(j, "weight", w.weight);
    Read(j, "rewardcount", w.rewardcount);
}

GiftRewardsConfig::List ReadList(const Json& doc, const char* key)
{
    GiftRewardsConfig::List list;
    const auto it = doc.find(key);
    // An absent or null list counts as empty and is not logged, unlike one of the wrong kind.
    if (it == doc.end() || it->is_null())
        return list;
    if (!it->is_array()) {
        eng::Log::Error(std::string("[GiftRewardsConfig::CreateFromJSON] ") + key + " is not a list; it is left empty");
        return list;
    }
    for (const Json& row : *it) {
        auto w = std::make_shared<GiftRewardsWeight>();
        try {
            // Thrown so that a row of the wrong kind takes the same path as a failed read: logged,
            // dropped, and the loop goes on.
            if (!row.is_object())
                throw std::runtime_error("not an object");
            FromJson(row, *w);
        } catch (const std::exception& e) {
            eng::Log::Error(std::string("[GiftRewardsConfig::CreateFromJSON] a row of ") + key + " is dropped: " + e.what());
            continue;
        }
        // RewardType casts type_id straight to the enum, so its range is settled here. A weight of
        // 0 is accepted.
        if (w->type_id < 0 || w->type_id > 2 || w->weight < 0 || w->rewardcount < 0) {
            eng::Log::Error(std::string("[GiftRewardsConfig::CreateFromJSON] row \"") + w->name + "\" of " + key +
                            " is dropped: type, weight or count out of range");
            continue;
        }
        list.push_back(std::move(w));
    }
    return list;
}

} // namespace

std::shared_ptr<GiftRewardsConfig> GiftRewardsConfig::CreateFromJSON(const std::string& text)
{
    std::optional<Json> doc = eng::JsonUtil::Parse(text, kTag);
    if (!doc)
        return nullptr;
    if (!doc->is_object()) {
        eng::JsonUtil::LogWrongFormat(kTag, "not an object");
        return nullptr;
    }
    auto config = std::make_shared<GiftRewardsConfig>();
    config->FreeGiftReward = ReadList(*doc, "FreeGiftReward");
    config->AdsGiftReward = ReadList(*doc, "AdsGiftReward");
    return config;
}

std::shared_ptr<GiftRewardsConfig> GiftRewardsConfig::LoadConfig()
{
    const std::optional<std::string> text = eng::Resources::LoadText(kResourcePath);
    if (!text) {
        eng::JsonUtil::LogWrongFormat(kTag, "no table");
        return nullptr;
    }
    return CreateFromJSON(*text);
}

std::shared_ptr<IGiftRewards> GiftRewardsConfig::GetRewardFromList(const List& list)
{
    // Summed in a wider type, because several large int weights could overflow an int.
    long long total = 0;
    for (const auto& w : list)
        total += w ? w->weight : 0;
    if (total <= 0)
        return nullptr;
    const int top = static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
    const long long r = eng::Random::Range(0, top);
    long long sum = 0;
    for (const auto& w : list) {
        if (!w)
            continue;
        sum += w->weight;
        // Weights 50, 30 and 20 give running sums 50, 80 and 100: r = 49 picks the first row, r =
        // 50 the second, r = 80 the third. The strict comparison keeps a row of weight 0 from
        // being picked, even at r = 0.
        if (sum > r)
            return w;
    }
    return nullptr;
}
