/*
 * Formats times and prices, reads the device language and works out screen ratios, camera sizes
 * and hit tests. The functions keep no state except the aspect category, cached in s_curRatio
 * until a static reset. Unusable input, such as a screen of width zero or a price that is not
 * finite, gives a fixed fallback instead of an error.
 */
#include "tools/ZephTools.h"

#include "engine/core/FloatChars.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <utility>

namespace zephtools {

namespace {

ZephTools::RatioTypes s_curRatio = ZephTools::RatioTypes::None;

const bool s_registered = eng::StaticState::Register([] { s_curRatio = ZephTools::RatioTypes::None; });

// Nearest integer, halves to the even neighbour.
double RoundHalfEven(double v) { return std::nearbyint(v); }

} // namespace

std::string ZephTools::FormatTimeSpan(eng::TimeSpan dt, bool withoutDays)
{
    // Days are folded into the hours, so 2 days and 3 hours read 51:00:00; with days kept apart
    // they read 02:03:00:00.
    if (withoutDays)
        return eng::Format("{0:D2}:{1:D2}:{2:D2}", dt.Days() * 24 + dt.Hours(), dt.Minutes(), dt.Seconds());
    return eng::Format("{0:D2}:{1:D2}:{2:D2}:{3:D2}", dt.Days(), dt.Hours(), dt.Minutes(), dt.Seconds());
}

std::string ZephTools::FormatDecimalToLocalizedPrice(double num, const std::string& localizedText,
                                                     const std::string& isoCode)
{
    // Dollar prices return the given text and ignore num; others get the code in front, so 1234.5
    // with EUR gives "EUR 1,234.50".
    if (isoCode == "USD")
        return localizedText;
    return eng::Format("{0} {1}", isoCode, FormatDecimalToPriceString(num));
}

std::string ZephTools::FormatDecimalToPriceString(double num)
{
    // The game formats with the invariant culture: its currency pattern is the symbol, grouped
    // digits and two decimals, negatives in parentheses; without the symbol that leaves "1,234.50".
    // The amount is rounded as the decimal it stands for (its shortest text), halves away from
    // zero, so 2.675 gives 2.68 although the nearest double lies just below.
    if (!std::isfinite(num))
        return "0.00";
    const std::string text = eng::FloatChars::ShortestFixed(std::fabs(num));
    if (text.empty())
        return "0.00";
    const size_t dot = text.find('.');
    std::string whole = text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    // Must be read before the resize cuts the third decimal off: 2.675 has the fraction "675", so
    // roundUp is true and "67" remains.
    const bool roundUp = fraction.size() > 2 && fraction[2] >= '5';
    // Also pads short fractions: "5" becomes "50" and an empty one "00".
    fraction.resize(2, '0');
    // Whole and fraction are joined so that a carry can cross the point: 9.996 gives "999", which
    // turns into "000", gets a leading 1 and splits again into 10 and 00.
    std::string digits = whole + fraction;
    if (roundUp) {
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    whole = digits.substr(0, digits.size() - 2);
    fraction = digits.substr(digits.size() - 2);
    const std::string result = eng::GroupThousands(whole) + "." + fraction;
    // Tested on the rounded digits, so -0.004 gives "0.00" without parentheses.
    const bool negative = num < 0 && digits.find_first_not_of('0') != std::string::npos;
    return negative ? "(" + result + ")" : result;
}

int ZephTools::GetDeclensionForAllDigit(int needVal)
{
    // Comes first because 11 to 14 would otherwise get form 1 or 2 from their last digit; 21 gives
    // 1, 22 gives 2 and 25 gives 3.
    if (needVal >= 11 && needVal <= 19)
        return 3;
    const std::string text = std::to_string(needVal);
    switch (text.back()) {
    case '1': return 1;
    case '2':
    case '3':
    case '4': return 2;
    default: return 3;
    }
}

std::string ZephTools::ReverseText(const std::string& s)
{
    // Reverse whole UTF-8 sequences so the result stays valid text.
    std::string out;
    out.reserve(s.size());
    size_t end = s.size();
    while (end > 0) {
        size_t start = end - 1;
        // Continuation bytes have the top bits 10; stepping back over them finds the lead byte, so
        // a multi-byte character is copied whole.
        while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80)
            --start;
        out.append(s, start, end - start);
        end = start;
    }
    return out;
}

ZephTools::DeviceLanguageData ZephTools::GetAndroidDeviceLanguageData()
{
    DeviceLanguageData data;
    try {
        // If this throws a std::exception, the error is logged and the data goes back with its
        // default fields.
        const eng::LocaleInfo locale = eng::Device::GetLocale();
        data.LangCode = locale.language;
        data.RegionCode = locale.country;
        data.ScriptCode = locale.script;
        eng::Log::Info("[ZephTools::GetAndroidDeviceLanguageData ] langCode:" + data.LangCode +
                       "; regionCode:" + data.RegionCode + "; scriptCode:" + data.ScriptCode);
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("Get Android Lang Data Error:") + e.what());
    }
    return data;
}

ZephTools::RatioTypes ZephTools::RatioForHeightByWidth(float ratio)
{
    static constexpr std::array<std::pair<float, RatioTypes>, 13> table = {{
        {1.333f, RatioTypes::RATIO_4_X_3},
        {1.5f, RatioTypes::RATIO_3_X_2},
        {1.6f, RatioTypes::RATIO_16_X_10},
        {1.666f, RatioTypes::RATIO_5_X_3},
        {1.706f, RatioTypes::RATIO_17_X_10},
        {1.777f, RatioTypes::RATIO_16_X_9},
        {1.95f, RatioTypes::RATIO_19_5_X_10},
        {2.0f, RatioTypes::RATIO_18_X_9},
        {2.055f, RatioTypes::RATIO_18_5_X_9},
        {2.077f, RatioTypes::RATIO_18_7_X_9},
        {2.111f, RatioTypes::RATIO_19_X_9},
        {2.144f, RatioTypes::RATIO_19_3_X_9},
        {2.166f, RatioTypes::RATIO_19_5_X_9},
    }};
    float bestDiff = 1000.0f;
    RatioTypes best = RatioTypes::None;
    for (const auto& [key, type] : table) {
        const float diff = std::fabs(key - ratio);
        // The nearest key wins with no tolerance, so 1.0 still gives RATIO_4_X_3 and 2.3 gives
        // RATIO_19_5_X_9. On a tie the earlier entry stays.
        if (diff < bestDiff) {
            bestDiff = diff;
            best = type;
        }
    }
    return best;
}

ZephTools::RatioTypes ZephTools::GetCurRatio()
{
    // None also stands for not computed yet: while the width is zero nothing is cached and the
    // next call tries again. Once set, the category ignores later size changes.
    if (s_curRatio == RatioTypes::None && eng::Screen::width() > 0)
        s_curRatio = RatioForHeightByWidth(static_cast<float>(eng::Screen::height()) / static_cast<float>(eng::Screen::width()));
    return s_curRatio;
}

double ZephTools::GetCurRatioDouble()
{
    if (eng::Screen::width() <= 0)
        return 0.0;
    const double r = static_cast<double>(eng::Screen::height()) / static_cast<double>(eng::Screen::width());
    // Keeps two decimals: 2400 by 1080 is 2.2222 and gives 2.22.
    return RoundHalfEven(r * 100.0) / 100.0;
}

bool ZephTools::IsUltraWideScreen()
{
    if (eng::Screen::height() <= 0)
        return false;
    // Width over height, the inverse of the ratio GetCurRatio uses.
    return static_cast<float>(eng::Screen::width()) / static_cast<float>(eng::Screen::height()) >= a19_5__10;
}

ZephTools::GameSizeSettings ZephTools::GetGameSizeSettingsBySceneWidth(float _sceneWidth)
{
    GameSizeSettings settings;
    const int screenWidth = eng::Screen::width();
    const int screenHeight = eng::Screen::height();
    // Leaves before the divisions below; the other fields keep their defaults.
    if (screenWidth <= 0 || screenHeight <= 0) {
        settings.GameScreenWidth = screenWidth;
        return settings;
    }
    const float a = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    // b is the aspect the game area gets on a wide screen. The first matching test wins, so their
    // order matters; the narrow branch does not use b.
    float b = 16.0f / 9.0f;
    if (a >= a19_5__9)
        b = 16.0f / 9.0f;
    else if (a >= a19_3__9)
        b = 1.8f;
    else if (a >= a18_5__9)
        b = 1.7f;
    else if (a >= a18__9)
        b = 1.65f;
    else if (a >= a19_5__10)
        b = 1.6f;

    if (a >= a19_5__10) {
        // For a 2400 by 1080 screen with b at 16/9 this is 0.8, so the game area is 1920 wide and
        // the panel 480. The panel is taken by subtraction, so the two add up to the full width
        // despite rounding.
        settings.CamRectWidth = b / a;
        settings.GameScreenWidth =
            static_cast<int>(RoundHalfEven(static_cast<double>(screenWidth) * static_cast<double>(settings.CamRectWidth)));
        settings.ItemsPanelScreenWidth = screenWidth - settings.GameScreenWidth;
        // a cancels out, leaving half the scene width over b: a scene width of 16 with b at 16/9
        // gives 4.5.
        settings.CamOrthoSize = _sceneWidth / a * 0.5f * (a / b);
        settings.IsCustomAspect = true;
    } else {
        // Here the size is a whole number: a scene width of 20 at aspect 1.6 gives 6.25, rounded
        // to 6.
        settings.CamOrthoSize = static_cast<float>(RoundHalfEven(_sceneWidth / a * 0.5f));
        settings.CamRectWidth = 1.0f;
        settings.GameScreenWidth = screenWidth;
        settings.ItemsPanelScreenWidth = 0;
        settings.IsCustomAspect = false;
    }
    return settings;
}


bool ZephTools::CheckRectContainsPoint(eng::Vector2 screenPoint, const eng::RectTransform& rect)
{
    const eng::Camera* camera = eng::Camera::main();
    if (!camera)
        return false;
    // The corners as the camera puts them on the screen, so a scaled canvas (a window smaller than
    // the reference resolution) or a scaled element tests the area the player sees.
    eng::Vector3 corners[4];
    rect.GetWorldCorners(corners);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // The first corner sets all four bounds, so the zeros above never count as a corner. The
    // result is an upright box, which is larger than a rotated element.
    for (int i = 0; i < 4; ++i) {
        const eng::Vector3 p = camera->WorldToScreenPoint(corners[i]);
        minX = i == 0 ? p.x : std::min(minX, p.x);
        maxX = i == 0 ? p.x : std::max(maxX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y);
        maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    // A point exactly on an edge is outside, so a rectangle without area contains nothing.
    return screenPoint.x > minX && screenPoint.x < maxX && screenPoint.y > minY && screenPoint.y < maxY;
}

} // namespace zephtools
