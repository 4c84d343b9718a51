/*
 * Splits a locale tag into language, country and script with normalized letter case, accepting
 * both POSIX names and hyphenated tags. Parse cuts off the modifier and encoding, then sorts the
 * remaining parts by length and character type.
 */
#include "engine/device/LocaleInfo.h"

#include <cctype>
#include <vector>

namespace eng {

namespace {

std::string Lower(std::string s)
{
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool AllAlpha(const std::string& s)
{
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    // Empty text fails, so the empty part left by a doubled or trailing separator is never taken
    // for a value.
    return !s.empty();
}

bool AllDigit(const std::string& s)
{
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

std::string ScriptFromModifier(const std::string& modifier)
{
    const std::string m = Lower(modifier);
    if (m == "latin") return "Latn";
    if (m == "cyrillic") return "Cyrl";
    if (m == "devanagari") return "Deva";
    if (m == "arabic") return "Arab";
    return {};
}

}  // namespace

LocaleInfo LocaleInfo::Parse(const std::string& tag)
{
    LocaleInfo info;
    std::string body = tag;
    std::string modifier;
    // The modifier comes last in POSIX names, so it is cut first: "sr_RS.UTF-8@latin" leaves
    // "sr_RS.UTF-8", then "sr_RS".
    if (auto at = body.find('@'); at != std::string::npos) {
        modifier = body.substr(at + 1);
        body = body.substr(0, at);
    }
    if (auto dot = body.find('.'); dot != std::string::npos) body = body.substr(0, dot);
    if (body.empty() || body == "C" || body == "POSIX") return info;

    std::vector<std::string> parts(1);
    for (char c : body) {
        if (c == '_' || c == '-') parts.emplace_back();
        else parts.back() += c;
    }
    if (!AllAlpha(parts[0]) || parts[0].size() < 2 || parts[0].size() > 3) return info;
    info.language = Lower(parts[0]);
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        // A script counts only before the country, as in "zh-Hant-TW".
        if (p.size() == 4 && AllAlpha(p) && info.script.empty() && info.country.empty()) {
            info.script = Upper(p.substr(0, 1)) + Lower(p.substr(1));
        } else if ((p.size() == 2 && AllAlpha(p)) || (p.size() == 3 && AllDigit(p))) {
            if (info.country.empty()) info.country = Upper(p);
        }
    }
    // The modifier is only a fallback; a script written in the tag wins.
    if (info.script.empty()) info.script = ScriptFromModifier(modifier);
    return info;
}

}  // namespace eng
