#include "localization/LocaleIDsManager.h"

#include "tools/JsonRead.h"
#include "tools/ZephTools.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <cctype>

using nlohmann::json;
using jsonread::Field;

namespace {

bool SameCode(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

void ReadLangData(const json& j, LocaleIDsManager::LangData& d)
{
    if (!j.is_object())
        throw json::type_error::create(302, "language entry is not an object", nullptr);
    Field(j, "language_code", d.language_code);
    Field(j, "region_code", d.region_code);
    Field(j, "script_code", d.script_code);
    Field(j, "localization_file", d.localization_file);
    Field(j, "is_default", d.is_default);
    Field(j, "tos", d.tos);
}

} // namespace

const LocaleIDsManager::LangData* LocaleIDsManager::LangIds::GetLangData(const DeviceLocaleData& device) const
{
    for (const LangData& d : IDS) {
        if (SameCode(d.language_code, device.LangCode) && SameCode(d.region_code, device.RegionCode) &&
            SameCode(d.script_code, device.ScriptCode))
            return &d;
    }
    for (const LangData& d : IDS) {
        if (SameCode(d.language_code, device.LangCode) && d.region_code.empty() && SameCode(d.script_code, device.ScriptCode))
            return &d;
    }
    for (const LangData& d : IDS) {
        if (SameCode(d.language_code, device.LangCode) && d.region_code.empty() && d.script_code.empty())
            return &d;
    }
    for (const LangData& d : IDS) {
        if (d.is_default == 1)
            return &d;
    }
    return nullptr;
}

std::optional<LocaleIDsManager::LangIds> LocaleIDsManager::LangIds::CreateFromJSON(const std::string& jsonString)
{
    try {
        const json j = json::parse(jsonString);
        if (!j.is_object())
            throw json::type_error::create(302, "language index is not an object", nullptr);
        LangIds ids;
        jsonread::List(j, "IDS", ids.IDS, ReadLangData);
        return ids;
    } catch (const std::exception&) {
        eng::Log::Error("[LangIds::CreateFromJSON] Wrong json format!!!");
        return std::nullopt;
    }
}

void LocaleIDsManager::Init()
{
    LoadCfg();
    GetDeviceLocaleData();
    if (const LangData* chosen = mLangIDs.GetLangData(mDeviceLocaleData)) {
        mCurLangData = *chosen;
        mCurLocalizationFileName = chosen->localization_file;
    } else {
        eng::Log::Warning(std::string("[LocaleIDsManager] no language entry matches and none is the default; loading ") +
                          FallbackFileName);
        mCurLangData.reset();
        mCurLocalizationFileName = FallbackFileName;
    }
    mInited = true;
}

void LocaleIDsManager::LoadCfg()
{
    const std::string text = jsonread::StripNewlines(eng::Resources::LoadText("loca/lang_ids").value_or(""));
    eng::Log::Info("got json loca:" + text);
    mLangIDs = LangIds::CreateFromJSON(text).value_or(LangIds{});
}

void LocaleIDsManager::GetDeviceLocaleData()
{
    const ZephTools::DeviceLanguageData device = ZephTools::GetAndroidDeviceLanguageData();
    mDeviceLocaleData = DeviceLocaleData{device.LangCode, device.ScriptCode, device.RegionCode};
}

std::string LocaleIDsManager::GetLocalizationFileName()
{
    if (!mInited)
        Init();
    return mCurLocalizationFileName;
}

std::string LocaleIDsManager::GetDeviceLanguageCode() const
{
    if (!mInited)
        eng::Log::Error("[LocaleIDsManager] Not Initialized!!!");
    return mDeviceLocaleData.LangCode;
}

std::string LocaleIDsManager::GetDeviceRegionCode() const
{
    if (!mInited)
        eng::Log::Error("[LocaleIDsManager] Not Initialized!!!");
    return mDeviceLocaleData.RegionCode;
}

std::string LocaleIDsManager::GetDeviceScriptCode() const
{
    if (!mInited)
        eng::Log::Error("[LocaleIDsManager] Not Initialized!!!");
    return mDeviceLocaleData.ScriptCode;
}

bool LocaleIDsManager::TOSisActive() const { return mCurLangData && mCurLangData->tos == 1; }
