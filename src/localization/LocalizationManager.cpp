#include "localization/LocalizationManager.h"

#include "localization/LocaleIDsManager.h"
#include "tools/ZephTools.h"

#include "engine/core/Format.h"
#include "engine/core/JsonUtil.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/resources/Resources.h"
#include "engine/ui/TextLabel.h"

#include <memory>

using eng::JsonUtil::Json;
using eng::JsonUtil::Read;

void FromJson(const Json& j, LocaValues& v)
{
    Read(j, "key", v.key);
    Read(j, "value", v.value);
}

namespace {

struct StringsFile
{
    std::vector<LocaValues> Keys;
};

void FromJson(const Json& j, StringsFile& f) { Read(j, "Keys", f.Keys); }

} // namespace

namespace {

std::unique_ptr<LocaleIDsManager> s_LocaleIdsmanager = std::make_unique<LocaleIDsManager>();
std::optional<std::map<std::string, LocaValues>> s_keys;

// Both are reset together, so the next lookup chooses the language again and reloads the table to
// match.
const bool s_registered = eng::StaticState::Register([] {
    s_LocaleIdsmanager = std::make_unique<LocaleIDsManager>();
    s_keys.reset();
});

std::optional<std::vector<LocaValues>> ParseStrings(const std::string& text)
{
    auto file = eng::JsonUtil::CreateFromJSON<StringsFile>(text, "LocalizationManager");
    if (!file)
        return std::nullopt;
    return std::move(file->Keys);
}

void EnsureLoaded()
{
    if (!s_keys)
        LocalizationManager::Init();
}

} // namespace

LocaleIDsManager& LocalizationManager::LocaleIdsManager() { return *s_LocaleIdsmanager; }

void LocalizationManager::Init()
{
    if (!s_keys) // one table per process; later calls find it loaded
        init();
}

void LocalizationManager::init()
{
    // Must come before the device code getters in the log line below, as this call initialises the
    // language manager.
    const std::string fileName = s_LocaleIdsmanager->GetLocalizationFileName();
    const std::string text = eng::JsonUtil::StripNewlines(eng::Resources::LoadText("loca/" + fileName).value_or(""));
    eng::Log::Info("got json loca:" + text);
    // Created before parsing, so a missing or broken file leaves an empty table that counts as
    // loaded and is not read again on every lookup.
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
    // Numbers go in as they are, also on Arabic devices: the text engine lays a run of digits out
    // left to right inside right-to-left text itself, so reversing them here would show 12 as 21.
    // In right-to-left text a value with digits is isolated (FSI .. PDI), so its own signs and
    // separators ("+5", "1:30", "2 h") stay with it and the sentence's punctuation stays outside.
    const bool isolate = IsArabic();
    std::vector<eng::FormatArg> args;
    args.reserve(formatParams.size());
    for (std::string& p : formatParams) {
        if (isolate && p.find_first_of("0123456789") != std::string::npos)
            p = "\xE2\x81\xA8" + p + "\xE2\x81\xA9";
        args.emplace_back(p);
    }
    return eng::FormatArgs(it->second.value, args.data(), args.size());
}

int LocalizationManager::PluralForm(int count)
{
    // By the strings file in use: a device language without a file of its own reads the default one.
    const std::string file = SelectedLanguageFileName();
    // Russian has its own declension rule, which looks at the digits of the count.
    if (file == "ru")
        return ZephTools::GetDeclensionForAllDigit(count);
    if (file == "ar") {
        // one; two to ten (dual and plural, written with the plural word); then the counted singular
        const int tail = count % 100;
        // The tail makes the rule repeat every hundred: 3 and 103 give form 2, 11 and 100 give
        // form 3. Only an exact 1 gives form 1, so 101 has tail 1 and gives form 3.
        return count == 1 ? 1 : (tail >= 2 && tail <= 10) ? 2 : 3;
    }
    // French and Brazilian Portuguese count 0 as one as well.
    if (file == "fr" || file == "pt_br")
        return count == 0 || count == 1 ? 1 : 3;
    return count == 1 ? 1 : 3;
}

std::string LocalizationManager::PluralKey(const std::string& baseKey, int count)
{
    EnsureLoaded();
    const std::string key = baseKey + "_" + std::to_string(PluralForm(count));
    // Lets a text without word forms work with counts too: in English, count 5 looks for baseKey_3
    // and falls back to baseKey when the table lacks it.
    return s_keys->count(key) ? key : baseKey;
}

void LocalizationManager::SetLocaCount(eng::TextLabel* label, const std::string& baseKey, int count)
{
    SetLoca(label, PluralKey(baseKey, count), {std::to_string(count)});
}

void LocalizationManager::SetLoca(eng::TextLabel* label, const std::string& needKey, std::vector<std::string> formatParams)
{
    // Fetched before IsArabic is asked, since this lookup is what loads the device language on
    // first use.
    const std::string text = GetFormattedLoca(needKey, std::move(formatParams));
    if (!label)
        return;
    if (IsArabic())
        label->rightToLeft = true;
    label->SetText(text);
}

std::string LocalizationManager::FormatPlusValue(const std::string& plusText, const std::string& valueText)
{
    return IsArabic() ? valueText + plusText : plusText + valueText;
}

// Looks at the device language, not the loaded file, and the comparison is case-sensitive, unlike
// the matching in the language index. Before the language manager is initialised the code is empty
// and the answer is false.
bool LocalizationManager::IsArabic() { return DeviceLanguageCode() == "ar"; }
std::string LocalizationManager::DeviceLanguageCode() { return s_LocaleIdsmanager->GetDeviceLanguageCode(); }
std::string LocalizationManager::DeviceRegionCode() { return s_LocaleIdsmanager->GetDeviceRegionCode(); }
std::string LocalizationManager::DeviceScriptCode() { return s_LocaleIdsmanager->GetDeviceScriptCode(); }
std::string LocalizationManager::SelectedLanguageFileName() { return s_LocaleIdsmanager->GetLocalizationFileName(); }
bool LocalizationManager::TOSisActiveForCurLocale() { return s_LocaleIdsmanager->TOSisActive(); }
