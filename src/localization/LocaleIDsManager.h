#pragma once

#include <optional>
#include <string>
#include <vector>

// Chooses the strings file for the device's language, region and script from the language index.
class LocaleIDsManager
{
public:
    struct DeviceLocaleData
    {
        std::string LangCode;
        std::string ScriptCode;
        std::string RegionCode;
    };

    // One entry of the language index ("loca/lang_ids").
    struct LangData
    {
        std::string language_code;
        std::string region_code;
        std::string script_code;
        std::string localization_file;
        int is_default = 0;
        int tos = 0;
    };

    struct LangIds
    {
        std::vector<LangData> IDS;

        // First match in file order: language+region+script; language with any region and the
        // device's script; language alone; the default entry. Case is ignored.
        const LangData* GetLangData(const DeviceLocaleData& device) const;
        static std::optional<LangIds> CreateFromJSON(const std::string& jsonString);
    };

    // The file loaded when the index offers no match and no default entry.
    static constexpr const char* FallbackFileName = "en";

    void Init();
    void LoadCfg();
    void GetDeviceLocaleData();
    // Chooses the language first when that has not happened yet.
    std::string GetLocalizationFileName();
    std::string GetDeviceLanguageCode() const;
    std::string GetDeviceRegionCode() const;
    std::string GetDeviceScriptCode() const;
    bool TOSisActive() const;
    bool Inited() const { return mInited; }

private:
    bool mInited = false;
    std::string mCurLocalizationFileName;
    LangIds mLangIDs;
    std::optional<LangData> mCurLangData;
    DeviceLocaleData mDeviceLocaleData;
};
