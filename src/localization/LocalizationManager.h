#pragma once

#include "localization/LocaValues.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class TextLabel;
}
class LocaleIDsManager;

// The static facade for every text shown to the player: one strings table, chosen once per
// process for the device's language.
class LocalizationManager
{
public:
    static void Init();
    // The value, or empty for a key that is not in the table.
    static std::string GetLocaByKey(const std::string& needKey);
    // Puts the localized, formatted text into the label; right-to-left on Arabic devices.
    static void SetLoca(eng::TextLabel* label, const std::string& needKey,
                        std::vector<std::string> formatParams = {});
    // The text SetLoca shows: the formatted value, or "key_not_found: <key>".
    static std::string GetFormattedLoca(const std::string& needKey, std::vector<std::string> formatParams);
    // A sign and a number in reading order ("+50", or "50+" on Arabic devices).
    static std::string FormatPlusValue(const std::string& plusText, const std::string& valueText);

    static std::string DeviceLanguageCode();
    static std::string DeviceRegionCode();
    static std::string DeviceScriptCode();
    static std::string SelectedLanguageFileName();
    static bool TOSisActiveForCurLocale();
    static bool IsArabic();
    static bool Loaded();

    static LocaleIDsManager& LocaleIdsManager();

private:
    static void init();
};
