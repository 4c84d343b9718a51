/*
 * Expands .NET-style composite format strings. FormatArgs copies literal text, splits each
 * placeholder into index, width and format, and passes the argument to FormatValue, which picks
 * either the default text or FormatNumber. FormatNumber handles the standard letters itself and
 * gives other formats to Custom; both get their fixed-point digits from Fixed, which rounds on the
 * decimal text. Mistakes in a format string are logged and leave readable text in the result
 * instead of stopping the expansion.
 */
#include "engine/core/Format.h"

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {
namespace {

// An alignment ("{0,<n>}") must stay below this in size, as in .NET: a format string from a
// strings table or a server must not make one placeholder allocate gigabytes.
constexpr int kMaxAlignment = 1'000'000;

// Char counts as a number here, so 'A' with "D" prints 65, while without a format it prints the
// character.
bool IsIntegral(const FormatArg& a)
{
    return a.kind() == FormatArg::Kind::Int || a.kind() == FormatArg::Kind::UInt || a.kind() == FormatArg::Kind::Char;
}

bool IsNumber(const FormatArg& a)
{
    return IsIntegral(a) || a.kind() == FormatArg::Kind::Float || a.kind() == FormatArg::Kind::Double;
}

// Integers beyond 2^53 may be rounded by the conversion. This affects F, N, P, custom patterns and
// G with a precision; D and X work on the integer itself.
double AsDouble(const FormatArg& a)
{
    switch (a.kind()) {
    case FormatArg::Kind::Int:
    case FormatArg::Kind::Char:
    case FormatArg::Kind::Bool: return static_cast<double>(a.intValue());
    case FormatArg::Kind::UInt: return static_cast<double>(a.uintValue());
    default: return a.doubleValue();
    }
}

// Absolute value as decimal digits, and whether it is negative.
std::string IntDigits(const FormatArg& a, bool& negative)
{
    negative = false;
    if (a.kind() == FormatArg::Kind::UInt)
        return std::to_string(a.uintValue());
    const int64_t v = a.intValue();
    negative = v < 0;
    // Negates in unsigned arithmetic, since -v would overflow for the smallest int64_t.
    const uint64_t mag = negative ? ~static_cast<uint64_t>(v) + 1 : static_cast<uint64_t>(v);
    return std::to_string(mag);
}

std::string NonFinite(double v)
{
    if (std::isnan(v))
        return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// |v| with `decimals` digits after the point, rounded half away from zero like .NET (printf
// would round an exact tie to even), split at the decimal point.
void Fixed(double v, int decimals, std::string& intPart, std::string& fracPart, bool& negative)
{
    // The extra digits keep the formatter's own rounding far from the digit tested below. With 2
    // decimals, 0.125 is an exact tie and becomes 0.13, while 2.675 is stored as 2.67499... and
    // becomes 2.67.
    constexpr int kGuard = 30;
    const double mag = std::fabs(v);
    const std::string s = FloatChars::Fixed(mag, decimals + kGuard);
    const size_t dot = s.find('.');
    std::string ip = s.substr(0, dot);
    std::string fp = s.substr(dot + 1);
    const bool up = fp[static_cast<size_t>(decimals)] >= '5';
    fp.resize(static_cast<size_t>(decimals));
    if (up) {
        // Carries the round-up leftwards through the nines. 9.996 with 2 decimals starts as "9"
        // and "99"; both fraction digits turn to 0, the carry moves into the integer part, and a
        // new leading 1 gives "10" and "00". With no decimals the loop is skipped and the carry
        // starts in the integer part.
        int i = decimals - 1;
        for (; i >= 0; --i) {
            if (fp[static_cast<size_t>(i)] == '9') {
                fp[static_cast<size_t>(i)] = '0';
            } else {
                ++fp[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            int j = static_cast<int>(ip.size()) - 1;
            for (; j >= 0; --j) {
                if (ip[static_cast<size_t>(j)] == '9') {
                    ip[static_cast<size_t>(j)] = '0';
                } else {
                    ++ip[static_cast<size_t>(j)];
                    break;
                }
            }
            if (j < 0)
                ip.insert(0, "1");
        }
    }
    intPart = ip;
    fracPart = fp;
    // A negative value that rounds to zero loses its sign: -0.001 with 2 decimals is "0.00".
    negative = std::signbit(v) && (intPart.find_first_not_of('0') != std::string::npos
                                   || fracPart.find_first_not_of('0') != std::string::npos);
}

// .NET "G<precision>": fixed or scientific, trailing zeros dropped, exponent as "E+07".
std::string General(double v, int precision)
{
    if (!std::isfinite(v))
        return NonFinite(v);
    // Room for the longest (precision is at most 99): sign, 99 digits, the point and "E+308".
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.*G", precision, v);
    std::string s = buf;
    const size_t e = s.find('E');
    if (e == std::string::npos)
        return s;
    std::string mant = s.substr(0, e);
    std::string exp = s.substr(e + 1);
    const char sign = exp[0];
    std::string digits = exp.substr(1);
    // Trims exponents that the C library pads beyond two digits: "E+007" becomes "E+07".
    while (digits.size() > 2 && digits[0] == '0')
        digits.erase(0, 1);
    return mant + "E" + sign + digits;
}

// An empty precision yields the fallback. Otherwise the text must be a whole number in 0..99;
// callers have to check `ok`, because a value is returned even when it is false.
int ParsePrecision(std::string_view digits, int fallback, bool& ok)
{
    ok = true;
    if (digits.empty())
        return fallback;
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    ok = ec == std::errc() && end == digits.data() + digits.size() && value >= 0 && value <= 99;
    return value;
}

// Custom numeric pattern such as "0.00", "#,##0", "00": prefix and suffix text is kept.
std::string Custom(double v, std::string_view pattern)
{
    if (!std::isfinite(v))
        return NonFinite(v); // as .NET: no pattern applies to NaN or infinity
    // A pattern without a digit placeholder is returned as it stands, and the number does not
    // appear.
    const size_t first = pattern.find_first_of("0#");
    if (first == std::string_view::npos)
        return std::string(pattern);
    size_t last = pattern.find_last_of("0#");
    // The body runs from the first to the last placeholder: "$0.00 USD" splits into "$", "0.00"
    // and " USD".
    const std::string_view prefix = pattern.substr(0, first);
    const std::string_view suffix = pattern.substr(last + 1);
    const std::string_view body = pattern.substr(first, last - first + 1);
    const size_t dot = body.find('.');
    const std::string_view intPat = body.substr(0, dot);
    const std::string_view fracPat = dot == std::string_view::npos ? std::string_view{} : body.substr(dot + 1);
    // Each '0' is a digit that must appear and each '#' in the fraction one that may. A comma
    // anywhere in the integer part turns on grouping by thousands.
    int minInt = 0, minFrac = 0, maxFrac = 0;
    bool group = false;
    for (char c : intPat) {
        if (c == '0')
            ++minInt;
        if (c == ',')
            group = true;
    }
    for (char c : fracPat) {
        if (c == '0') {
            ++minFrac;
            ++maxFrac;
        } else if (c == '#') {
            ++maxFrac;
        }
    }
    std::string ip, fp;
    bool negative = false;
    Fixed(v, maxFrac, ip, fp, negative);
    // Drops optional zeros only: 1.5 under "0.0#" is first "1.50", then "1.5".
    while (fp.size() > static_cast<size_t>(minFrac) && fp.back() == '0')
        fp.pop_back();
    while (ip.size() > 1 && ip[0] == '0')
        ip.erase(0, 1);
    // Without a required integer digit the zero is left out, so 0.5 under "#.##" gives ".5".
    if (ip == "0" && minInt == 0)
        ip.clear();
    while (ip.size() < static_cast<size_t>(minInt))
        ip.insert(0, "0");
    // Grouping follows the padding, so the added zeros are grouped too: 12 under "0,000" gives
    // "0,012".
    if (group)
        ip = GroupThousands(ip);
    std::string out(prefix);
    // The sign follows the prefix: -5 under "$0" gives "$-5".
    if (negative)
        out += '-';
    out += ip;
    if (!fp.empty())
        out += "." + fp;
    // Zero under "#" has no digits left by now; one is written so that the number does not vanish.
    if (ip.empty() && fp.empty())
        out += '0';
    out += suffix;
    return out;
}

// `fmt` must not be empty; FormatValue deals with that case first. A false result means the format
// does not suit the argument, and FormatValue then logs it and falls back to the default text.
bool FormatNumber(const FormatArg& a, std::string_view fmt, std::string& out)
{
    const char letter = fmt[0];
    const char upper = static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 32 : letter);
    const std::string_view rest = fmt.substr(1);
    // A standard format is one known letter, in either case, with at most two digits after it.
    // Anything else, such as "00" or "#,##0", is a custom pattern.
    const bool standard = rest.find_first_not_of("0123456789") == std::string_view::npos && rest.size() <= 2
                       && std::string_view("DFNXPG").find(upper) != std::string_view::npos;
    if (!standard) {
        out = Custom(AsDouble(a), fmt);
        return true;
    }
    bool ok = true;
    switch (upper) {
    case 'D': {
        if (!IsIntegral(a))
            return false;
        const int width = ParsePrecision(rest, 0, ok);
        bool neg = false;
        std::string d = IntDigits(a, neg);
        // Zeros go in before the sign, so the width counts digits only: -5 with "D3" is "-005".
        while (d.size() < static_cast<size_t>(width))
            d.insert(0, "0");
        out = (neg ? "-" : "") + d;
        return ok;
    }
    case 'X': {
        if (!IsIntegral(a))
            return false;
        const int width = ParsePrecision(rest, 0, ok);
        const uint64_t bits = a.kind() == FormatArg::Kind::UInt ? a.uintValue() : static_cast<uint64_t>(a.intValue());
        char buf[32];
        // A negative Int that fits in 32 bits prints as a 32-bit value, so -1 gives FFFFFFFF; one
        // below that range prints all 64 bits.
        std::snprintf(buf, sizeof buf, letter == 'X' ? "%llX" : "%llx", static_cast<unsigned long long>(
            a.kind() == FormatArg::Kind::Int && a.intValue() < 0 && a.intValue() >= INT32_MIN ? bits & 0xffffffffull : bits));
        std::string d = buf;
        while (d.size() < static_cast<size_t>(width))
            d.insert(0, "0");
        out = d;
        return ok;
    }
    case 'F':
    case 'N':
    case 'P': {
        const int decimals = ParsePrecision(rest, 2, ok);
        double v = AsDouble(a);
        if (upper == 'P')
            v *= 100.0;
        // Tested after the scaling, which can itself overflow to infinity; Fixed needs a finite
        // value to split into digits.
        if (!std::isfinite(v)) {
            out = NonFinite(v);
            return ok;
        }
        std::string ip, fp;
        bool neg = false;
        Fixed(v, decimals, ip, fp, neg);
        if (upper != 'F')
            ip = GroupThousands(ip);
        out = (neg ? "-" : "") + ip + (fp.empty() ? "" : "." + fp) + (upper == 'P' ? " %" : "");
        return ok;
    }
    case 'G': {
        int precision = ParsePrecision(rest, 0, ok);
        // Whole numbers without a precision skip the conversion to double and keep every digit.
        if (IsIntegral(a) && precision == 0) {
            bool neg = false;
            out = IntDigits(a, neg);
            out.insert(0, neg ? "-" : "");
            return ok;
        }
        // Float gets fewer digits so that its storage error stays hidden: 0.1f widens to
        // 0.10000000149... but prints as 0.1.
        if (precision == 0)
            precision = a.kind() == FormatArg::Kind::Float ? 7 : 15;
        out = General(AsDouble(a), precision);
        return ok;
    }
    }
    return false;
}

std::string DefaultText(const FormatArg& a)
{
    switch (a.kind()) {
    case FormatArg::Kind::Text: return std::string(a.text());
    case FormatArg::Kind::Bool: return a.intValue() ? "True" : "False";
    case FormatArg::Kind::Char: return std::string(1, static_cast<char>(a.intValue()));
    case FormatArg::Kind::Float: return General(a.doubleValue(), 7);
    case FormatArg::Kind::Double: return General(a.doubleValue(), 15);
    default: {
        bool neg = false;
        std::string d = IntDigits(a, neg);
        return neg ? "-" + d : d;
    }
    }
}

} // namespace

// Expects bare digits, because a comma is placed by counting characters from the right: "1234567"
// gives "1,234,567", but "-123" would give "-,123". Callers therefore add the sign afterwards.
std::string GroupThousands(std::string_view digits)
{
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// Text and Bool arguments ignore the format and give their default text.
std::string FormatValue(const FormatArg& arg, std::string_view fmt)
{
    if (fmt.empty() || !IsNumber(arg))
        return DefaultText(arg);
    std::string out;
    if (!FormatNumber(arg, fmt, out)) {
        Log::Error("[Format] format \"" + std::string(fmt) + "\" does not fit the argument " + DefaultText(arg));
        return DefaultText(arg);
    }
    return out;
}

std::string FormatArgs(std::string_view format, const FormatArg* args, size_t count)
{
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}')
                ++i;
            else
                Log::Warning("[Format] lone '}' in \"" + std::string(format) + "\"");
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        // Doubled braces must be recognised before the search for a closing brace, or "{{" would
        // be read as a placeholder.
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // The first '}' ends the placeholder, so a format inside it cannot contain one. If there
        // is none, the rest of the string is copied unchanged and the scan ends.
        const size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            Log::Error("[Format] unclosed '{' in \"" + std::string(format) + "\"");
            out.append(format.substr(i));
            break;
        }
        const std::string_view item = format.substr(i + 1, close - i - 1);
        const std::string_view placeholder = format.substr(i, close - i + 1);
        // Moves past the placeholder now, so that the `continue` for a bad one resumes after it.
        i = close + 1;

        // "{0,-8:F2}" splits into index 0, width -8 and format "F2". The colon is found first, so
        // the comma in "{0:#,##0}" belongs to the format and is not taken for a width.
        const size_t colon = item.find(':');
        const std::string_view head = item.substr(0, colon);
        const std::string_view fmt = colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
        const size_t comma = head.find(',');
        const std::string_view indexText = head.substr(0, comma);
        size_t index = 0;
        auto [end, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        int width = 0;
        bool ok = ec == std::errc() && end == indexText.data() + indexText.size() && !indexText.empty();
        if (ok && comma != std::string_view::npos) {
            std::string_view w = head.substr(comma + 1);
            while (!w.empty() && w.front() == ' ')
                w.remove_prefix(1);
            auto [wend, wec] = std::from_chars(w.data(), w.data() + w.size(), width);
            ok = wec == std::errc() && wend == w.data() + w.size() && width > -kMaxAlignment && width < kMaxAlignment;
        }
        // The index is checked before `args` is read. A bad placeholder is copied into the output
        // as written.
        if (!ok || index >= count) {
            Log::Error("[Format] bad placeholder " + std::string(placeholder) + " in \"" + std::string(format) + "\" ("
                       + std::to_string(count) + " arguments)");
            out.append(placeholder);
            continue;
        }
        std::string text = FormatValue(args[index], fmt);
        // The width is a minimum and longer text is not cut. A positive width pads on the left, so
        // "7" with width 3 gives two spaces and 7; a negative one pads on the right.
        const size_t pad = static_cast<size_t>(std::abs(width));
        if (text.size() < pad) {
            if (width > 0)
                text.insert(0, pad - text.size(), ' ');
            else
                text.append(pad - text.size(), ' ');
        }
        out += text;
    }
    return out;
}

} // namespace eng
