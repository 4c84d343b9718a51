#pragma once

#include <string>

namespace eng {

// A locale as the device reports it; parts the device does not give are empty.
struct LocaleInfo {
    std::string language;  // "en", "ar"
    std::string country;   // "US", "EG"
    std::string script;    // "Latn", "Arab", "Hant"

    bool operator==(const LocaleInfo&) const = default;

    // Reads "ar_EG.UTF-8", "sr_RS@latin", "zh-Hant-TW", "en-US", "C" (gives nothing) and the like.
    static LocaleInfo Parse(const std::string& tag);
};

}  // namespace eng
