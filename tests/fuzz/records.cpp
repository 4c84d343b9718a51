// Every JSON record the game loads from its content and settings: game config, level tables (a
// block of hand-made levels and the base table later levels are drawn from), the catalogue, the
// language index and a strings table (whose texts are composite format strings), the gift table,
// the reminder plan (and the plan it makes from now), and the SDK stand-ins' platform settings. Each input is tried as each of them, read the way the game reads
// it (from its file, through the loader) and then used the way the game uses it.
#include "FuzzSupport.h"

#include "engine/core/StaticState.h"
#include "engine/sdk/PlatformSettings.h"
#include "core/GameConfig.h"
#include "core/LevelDiff.h"
#include "core/LevelSettings.h"
#include "localization/LocaleIDsManager.h"
#include "localization/LocalizationManager.h"
#include "purchases/PurchaseItemsConfig.h"
#include "retention/GiftRewardsConfig.h"
#include "retention/PushNotifiesSet.h"
#include "retention/PushNotifyManager.h"

#include "engine/core/DateTime.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// Keys of a strings table as the fuzzer wrote them, to ask the loaded table for.
std::vector<std::string> StringKeys(std::string_view text)
{
    std::vector<std::string> keys;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("Keys") || !doc["Keys"].is_array())
        return keys;
    for (const nlohmann::json& entry : doc["Keys"])
        if (entry.is_object() && entry.contains("key") && entry["key"].is_string() && keys.size() < 8)
            keys.push_back(entry["key"].get<std::string>());
    return keys;
}

void Levels(const std::string& text)
{
    fuzz::WriteFile(fuzz::ResourcePath("platforms/android/diffs/LevelSettings_1_50.json"), text);
    fuzz::WriteFile(fuzz::ResourcePath("platforms/android/diffs/LevelSettingsBase.json"), text);
    for (int level : {1, 2, 50, 301, 302, 1000})
        if (const auto diff = LevelSettings::GetLevel(level))
            (void)LevelSettings::GetUpdatedLayoutDiff(diff);
}

void Strings(const std::string& text)
{
    fuzz::WriteFile(fuzz::ResourcePath("loca/lang_ids.json"), text);
    fuzz::WriteFile(fuzz::ResourcePath("loca/en.json"), text);
    LocalizationManager::Init();
    for (const std::string& key : StringKeys(text)) {
        (void)LocalizationManager::GetLocaByKey(key);
        (void)LocalizationManager::GetFormattedLoca(key, {"7", "-1", "x"});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    eng::StaticState::ResetAll();
    const std::string text(fuzz::AsText(data, size));

    if (const auto cfg = GameConfig::CreateFromJSON(text))
        for (int group = 0; group < 4; ++group)
            (void)GameConfig::Select(static_cast<ParamGroupTypes>(group), 1, 2, 3);
    Levels(text);
    (void)PurchaseItemsConfig::CreateFromJSON(text);
    if (const auto ids = LocaleIDsManager::LangIds::CreateFromJSON(text))
        (void)ids->GetLangData({});
    Strings(text);
    (void)GiftRewardsConfig::CreateFromJSON(text);
    if (const auto plan = PushNotifiesSet::CreateFromJSON(text))
        (void)PushNotifyManager::CreateFreshList(*plan, eng::DateTime::FromDate(2026, 12, 25, 9, 30));
    eng::PlatformSettings::LoadText(text, "fuzz");
    (void)eng::PlatformSettings::Ads();
    return 0;
}
