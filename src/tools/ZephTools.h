#pragma once

#include "engine/core/TimeSpan.h"
#include "engine/core/Vector2.h"

#include <string>

namespace eng {
class RectTransform;
}

namespace zephtools {

// Formatting and device utilities shared by the whole game.
class ZephTools
{
public:
    enum class RatioTypes
    {
        None = 0,
        RATIO_4_X_3 = 1,
        RATIO_3_X_2 = 2,
        RATIO_16_X_10 = 3,
        RATIO_5_X_3 = 4,
        RATIO_17_X_10 = 5,
        RATIO_16_X_9 = 6,
        RATIO_18_5_X_9 = 7,
        RATIO_19_5_X_10 = 8,
        RATIO_18_X_9 = 9,
        RATIO_18_7_X_9 = 10,
        RATIO_19_X_9 = 11,
        RATIO_19_3_X_9 = 12,
        RATIO_19_5_X_9 = 13,
    };

    struct DeviceLanguageData
    {
        std::string LangCode;
        std::string RegionCode;
        std::string ScriptCode;
    };

    struct GameSizeSettings
    {
        float CamOrthoSize = 0.0f;
        float CamRectWidth = 1.0f;   // share of the screen width given to the game camera
        int GameScreenWidth = 0;      // pixels
        int ItemsPanelScreenWidth = 0; // pixels
        bool IsCustomAspect = false;
    };

    // Aspect thresholds, width / height.
    static constexpr float a19_5__10 = 1.94f;
    static constexpr float a18__9 = 1.99f;
    static constexpr float a18_5__9 = 2.04f;
    static constexpr float a18_7__9 = 2.06f;
    static constexpr float a19__9 = 2.1f;
    static constexpr float a19_3__9 = 2.13f;
    static constexpr float a19_5__9 = 2.15f;

    // "HH:MM:SS" with hours counting whole days too, or "DD:HH:MM:SS".
    static std::string FormatTimeSpan(eng::TimeSpan dt, bool withoutDays);
    static std::string FormatDecimalToLocalizedPrice(double num, const std::string& localizedText,
                                                     const std::string& isoCode);
    static std::string FormatDecimalToPriceString(double num);
    // Word form for a number: 1 (one), 2 (two to four), 3 (five and more, and the teens).
    static int GetDeclensionForAllDigit(int needVal);
    // The characters (code points) in reverse order.
    static std::string ReverseText(const std::string& s);
    static DeviceLanguageData GetAndroidDeviceLanguageData();

    static RatioTypes GetCurRatio();
    static double GetCurRatioDouble();
    static bool IsUltraWideScreen();
    static GameSizeSettings GetGameSizeSettingsBySceneWidth(float _sceneWidth);
    // Nearest class to a height / width ratio (ties keep the earlier class).
    static RatioTypes RatioForHeightByWidth(float ratio);

    // Whether a screen point lies strictly inside the rect as the main camera projects it.
    static bool CheckRectContainsPoint(eng::Vector2 screenPoint, const eng::RectTransform& rect);
};

} // namespace zephtools

using zephtools::ZephTools;
