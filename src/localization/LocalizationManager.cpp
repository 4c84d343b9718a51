#include "localization/LocalizationManager.h"

#include "localization/LocaleIDsManager.h"
#include "tools/JsonRead.h"
#include "tools/ZephTools.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/resources/Resources.h"
#if __has_include("engine/ui/TextLabel.h")
#include "engine/ui/TextLabel.h"
#define SC_HAS_TEXT_LABEL 1
#endif

#include <memory>

using nlohmann::json;

namespace {

std::unique_ptr<LocaleIDsManager> s_LocaleIdsmanager = std::make_unique<LocaleIDsManager>();
std::optional<std::map<std::string, LocaValues>> s_keys;

const bool s_registered = eng::StaticState::Register([] {
    s_LocaleIdsmanager = std::make_unique<LocaleIDsManager>();
    s_keys.reset();
});

std::optional<std::vector<LocaValues>> ParseStrings(const std::string& text)
{
    try {
        const json j = json::parse(text);
        if (!j.is_object())
            throw json::type_error::create(302, "strings file is not an object", nullptr);
        std::vector<LocaValues> values;
        jsonread::List(j, "Keys", values, [](const json& item, LocaValues& v) {
            if (!item.is_object())
                throw json::type_error::create(302, "string entry is not an object", nullptr);
            jsonread::Field(item, "key", v.key);
            jsonread::Field(item, "value", v.value);
        });
        return values;
    } catch (const std::exception&) {
        eng::Log::Error("[LocalizationManager::init] Wrong json format!!!");
        return std::nullopt;
    }
}

void EnsureLoaded()
{
    if (!s_keys)
        LocalizationManager::Init();
}

} // namespace

LocaleIDsManager& LocalizationManager::LocaleIdsManager() { return *s_LocaleIdsmanager; }

void LocalizationManager::Init() { init(); }

void LocalizationManager::init()
{
    const std::string fileName = s_LocaleIdsmanager->GetLocalizationFileName();
    const std::string text = jsonread::StripNewlines(eng::Resources::LoadText("loca/" + fileName).value_or(""));
    eng::Log::Info("got json loca:" + text);
    s_keys.emplace();
    if (auto values = ParseStrings(text)) {
        for (LocaValues& v : *values)
            s_keys->try_emplace(v.key, std::move(v)); // the first occurrence of a key wins
    }
    eng::Log::Info("[LocalizationManager inited] DeviceLangCode:" + s_LocaleIdsmanager->GetDeviceLanguageCode() +
                   "; DeviceRegionCode:" + s_LocaleIdsmanager->GetDeviceRegionCode() +
                   "; DeviceScriptCode:" + s_LocaleIdsmanager->GetDeviceScriptCode() + "; LoadedFile:" + fileName);
}

bool LocalizationManager::Loaded() { return s_keys.has_value(); }

std::string LocalizationManager::GetLocaByKey(const std::string& needKey)
{
    EnsureLoaded();
    auto it = s_keys->find(needKey);
    return it == s_keys->end() ? std::string() : it->second.value;
}

std::string LocalizationManager::GetFormattedLoca(const std::string& needKey, std::vector<std::string> formatParams)
{
    EnsureLoaded();
    auto it = s_keys->find(needKey);
    if (it == s_keys->end())
        return eng::Format("key_not_found: {0}", needKey);
    if (formatParams.empty())
        return it->second.value;
    if (IsArabic()) {
        for (std::string& p : formatParams)
            p = ZephTools::ReverseText(p);
    }
    std::vector<eng::FormatArg> args;
    args.reserve(formatParams.size());
    for (const std::string& p : formatParams)
        args.emplace_back(p);
    return eng::FormatArgs(it->second.value, args.data(), args.size());
}

void LocalizationManager::SetLoca(eng::TextLabel* label, const std::string& needKey, std::vector<std::string> formatParams)
{
    const std::string text = GetFormattedLoca(needKey, std::move(formatParams));
    if (!label)
        return;
#ifdef SC_HAS_TEXT_LABEL
    if (IsArabic())
        label->SetRightToLeft(true);
    label->SetText(text);
#endif
}

std::string LocalizationManager::FormatPlusValue(const std::string& plusText, const std::string& valueText)
{
    return IsArabic() ? valueText + plusText : plusText + valueText;
}

bool LocalizationManager::IsArabic() { return DeviceLanguageCode() == "ar"; }
std::string LocalizationManager::DeviceLanguageCode() { return s_LocaleIdsmanager->GetDeviceLanguageCode(); }
std::string LocalizationManager::DeviceRegionCode() { return s_LocaleIdsmanager->GetDeviceRegionCode(); }
std::string LocalizationManager::DeviceScriptCode() { return s_LocaleIdsmanager->GetDeviceScriptCode(); }
std::string LocalizationManager::SelectedLanguageFileName() { return s_LocaleIdsmanager->GetLocalizationFileName(); }
bool LocalizationManager::TOSisActiveForCurLocale() { return s_LocaleIdsmanager->TOSisActive(); }
