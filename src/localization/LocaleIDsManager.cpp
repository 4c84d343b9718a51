/*
 * Picks the strings file that suits the device. Init reads the language index, asks the platform
 * helper for the device codes, and keeps a copy of the entry GetLangData finds along with its file
 * name. GetLocalizationFileName runs Init on first use, but the device code getters do not, so one
 * of those two must come before them.
 */
#include "localization/LocaleIDsManager.h"

#include "tools/ZephTools.h"

#include "engine/core/JsonUtil.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <cctype>

using eng::JsonUtil::Json;
using eng::JsonUtil::Read;

namespace {

bool SameCode(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower takes values in the unsigned char range; a negative char would be undefined
        // behaviour.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

void FromJson(const Json& j, LocaleIDsManager::LangData& d)
{
    Read(j, "language_code", d.language_code);
    Read(j, "region_code", d.region_code);
    Read(j, "script_code", d.script_code);
    Read(j, "localization_file", d.localization_file);
    Read(j, "is_default", d.is_default);
    Read(j, "tos", d.tos);
}

void FromJson(const Json& j, LocaleIDsManager::LangIds& ids) { Read(j, "IDS", ids.IDS); }

const LocaleIDsManager::LangData* LocaleIDsManager::LangIds::GetLangData(const DeviceLocaleData& device) const
{
    // Each pass scans the whole list before a looser one starts, so order in the file matters only
    // within a pass. For a pt/BR device without a script, a pt/BR entry wins even when a plain pt
    // entry stands above it.
    for (const LangData& d : IDS) {
        if (SameCode(d.language_code, device.LangCode) && SameCode(d.region_code, device.RegionCode) &&
            SameCode(d.script_code, device.ScriptCode))
            return &d;
    }
    // Only an entry with an empty region fits here: an fr/CA device can take plain fr, but not
    // fr/FR.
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
    return eng::JsonUtil::CreateFromJSON<LangIds>(jsonString, "LangIds");
}

void LocaleIDsManager::Init()
{
    LoadCfg();
    GetDeviceLocaleData();
    if (const LangData* chosen = mLangIDs.GetLangData(mDeviceLocaleData)) {
        // Copied, because chosen points into mLangIDs, which another LoadCfg would replace.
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
    const std::string text = eng::JsonUtil::StripNewlines(eng::Resources::LoadText("loca/lang_ids").value_or(""));
    eng::Log::Info("got json loca:" + text);
    // A missing or unreadable index becomes an empty list, which leads Init to the fallback file.
    mLangIDs = LangIds::CreateFromJSON(text).value_or(LangIds{});
}

void LocaleIDsManager::GetDeviceLocaleData()
{
    const ZephTools::DeviceLanguageData device = ZephTools::GetAndroidDeviceLanguageData();
    // Filled by position: the struct declares script before region.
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
    // Only logs; the caller still gets the empty code held before Init.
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

// False as well when no entry was chosen.
bool LocaleIDsManager::TOSisActive() const { return mCurLangData && mCurLangData->tos == 1; }
