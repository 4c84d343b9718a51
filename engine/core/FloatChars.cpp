#include "engine/core/FloatChars.h"

#include <charconv>
#include <cmath>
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
namespace {

// The shortest digits that read back as v (as a double, or as a float when asFloat), with the
// sign and the decimal exponent of the first digit: 1234.5 gives "12345", exponent 3.
struct Digits {
    std::string sign;
    std::string significand;
    int exponent = 0;
};

Digits ShortestDigits(double v, bool asFloat)
{
    char sci[64];
    const int most = asFloat ? 9 : 17;
    for (int digits = 1; digits <= most; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
        const bool same = asFloat ? std::strtof(sci, nullptr) == static_cast<float>(v) : std::strtod(sci, nullptr) == v;
        if (same || digits == most)
            break;
    }
    std::string text(sci);
    Digits out;
    if (!text.empty() && text[0] == '-') {
        out.sign = "-";
        text.erase(0, 1);
    }
    const size_t e = text.find('e');
    out.exponent = std::atoi(text.c_str() + e + 1);
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            out.significand += text[i];
    while (out.significand.size() > 1 && out.significand.back() == '0')
        out.significand.pop_back();
    return out;
}

// What std::to_chars writes for infinities and NaN.
std::string NonFinite(double v)
{
    if (std::isnan(v))
        return std::signbit(v) ? "-nan" : "nan";
    return v < 0 ? "-inf" : "inf";
}

std::string Scientific(const Digits& d)
{
    std::string out = d.sign + d.significand.substr(0, 1);
    if (d.significand.size() > 1)
        out += "." + d.significand.substr(1);
    const int magnitude = d.exponent < 0 ? -d.exponent : d.exponent;
    out += d.exponent < 0 ? "e-" : "e+";
    if (magnitude < 10)
        out += "0";
    return out + std::to_string(magnitude);
}

}  // namespace

std::string PrintfShortestFixed(double v)
{
    if (!std::isfinite(v))
        return NonFinite(v);
    const Digits d = ShortestDigits(v, false);
    const std::string& sign = d.sign;
    const std::string& significand = d.significand;
    const int exponent = d.exponent;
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

std::string PrintfShortest(double v)
{
    if (!std::isfinite(v))
        return NonFinite(v);
    const Digits d = ShortestDigits(v, false);
    if (d.significand == "0")
        return d.sign + "0";
    const std::string fixed = PrintfShortestFixed(v);
    const std::string scientific = Scientific(d);
    return scientific.size() < fixed.size() ? scientific : fixed;
}

double PrintfShortestDecimalOf(float v)
{
    if (!std::isfinite(v))
        return v;
    const Digits d = ShortestDigits(v, true);
    return std::strtod((d.sign + d.significand + "e" + std::to_string(d.exponent - static_cast<int>(d.significand.size()) + 1)).c_str(),
                       nullptr);
}

// The library says whether it has the floating-point overloads (__cpp_lib_to_chars, set by <charconv>);
// the Emscripten libc++ has not, and gets the printf path.
#if defined(__cpp_lib_to_chars)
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

std::string Shortest(double v)
{
    char buffer[64];
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, v);
    return res.ec == std::errc{} ? std::string(buffer, res.ptr) : std::string();
}

double ShortestDecimalOf(float v)
{
    char text[48];
    const auto written = std::to_chars(text, text + sizeof text, v);
    double decimal = v;
    if (written.ec == std::errc{})
        std::from_chars(text, written.ptr, decimal);
    return decimal;
}

#else

std::string Fixed(double v, int decimals) { return PrintfFixed(v, decimals); }
std::string ShortestFixed(double v) { return PrintfShortestFixed(v); }
std::string Shortest(double v) { return PrintfShortest(v); }
double ShortestDecimalOf(float v) { return PrintfShortestDecimalOf(v); }

#endif


}  // namespace eng::FloatChars
