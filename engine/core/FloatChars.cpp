#include "engine/core/FloatChars.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace eng::FloatChars {

std::string PrintfFixed(double v, int decimals)
{
    std::string s(static_cast<size_t>(330 + decimals), '\0');
    const int n = std::snprintf(s.data(), s.size(), "%.*f", decimals, v);
    s.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return s;
}

// The shortest significand that reads back as v, written out without an exponent the way
// std::to_chars does it: "0." and zeros before the digits, or the digits split by the point;
// a whole number is written exactly.
std::string PrintfShortestFixed(double v)
{
    char sci[64];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
        if (std::strtod(sci, nullptr) == v || digits == 17)
            break;
    }
    std::string text(sci);
    std::string sign;
    if (!text.empty() && text[0] == '-') {
        sign = "-";
        text.erase(0, 1);
    }
    const size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string significand;
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            significand += text[i];
    while (significand.size() > 1 && significand.back() == '0')
        significand.pop_back();
    if (significand == "0")
        return sign + "0";
    const int point = exponent + 1;  // digits before the decimal point
    std::string out;
    if (point <= 0) {
        out = "0." + std::string(static_cast<size_t>(-point), '0') + significand;
    } else if (static_cast<size_t>(point) >= significand.size()) {
        // A whole number: every text of it has as many digits, and the exact one is closest.
        return PrintfFixed(v, 0);
    } else {
        out = significand.substr(0, static_cast<size_t>(point)) + "." + significand.substr(static_cast<size_t>(point));
    }
    return sign + out;
}

#ifndef __EMSCRIPTEN__
std::string Fixed(double v, int decimals)
{
    std::string s(static_cast<size_t>(330 + decimals), '\0');
    const auto res = std::to_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed, decimals);
    s.resize(res.ec == std::errc{} ? static_cast<size_t>(res.ptr - s.data()) : 0);
    return s;
}

std::string ShortestFixed(double v)
{
    char buffer[400];
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    return res.ec == std::errc{} ? std::string(buffer, res.ptr) : std::string();
}

#else

std::string Fixed(double v, int decimals) { return PrintfFixed(v, decimals); }
std::string ShortestFixed(double v) { return PrintfShortestFixed(v); }

#endif


}  // namespace eng::FloatChars
