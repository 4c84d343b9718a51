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
    // Which word form a count takes in the loaded language: 1 (one), 2 (few), 3 (many and the
    // rest), the suffixes of the keys that come in forms ("key_shop_hints_1" .. "_3").
    static int PluralForm(int count);
    // baseKey + "_" + the count's form when the table has that key, else baseKey.
    static std::string PluralKey(const std::string& baseKey, int count);
    // SetLoca with the word form for the count and the count as {0}.
    static void SetLocaCount(eng::TextLabel* label, const std::string& baseKey, int count);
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
