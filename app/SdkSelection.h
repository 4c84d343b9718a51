#pragma once

#include <cstdint>
#include <string>

namespace eng {
class Button;
}

// The outside SDKs this build links in (CMake's SEEKCOZY_SDKS: the local stand-ins or the null ones),
// as the composition root sees them: the windows they lay over the game, the bot's hands on them, the
// dice. The game itself only ever reaches the SDKs' API headers.
class SdkSelection {
public:
    static const char* Name();
    // Fixes the SDKs' dice (ad fill and failures) from the game's --seed.
    static void SetSeed(std::uint32_t seed);
    // The address the SDKs may probe to tell whether the internet is there (the app's build setting).
    static void UseProbeAddress(const std::string& url);
    // The autoplay bot's player for the SDKs' own windows (ads, the store's purchase sheet).
    static void AttachBot(std::uint32_t seed);
    // A full-screen ad or the store's sheet lies over the game.
    static bool CoversGame();
    // The platform's back key goes to an SDK window on top first; true when one took it.
    static bool TakeBack();
    // The consent kit's window now open ("" when none) and the button a player answers it with.
    static std::string ConsentWindow();
    static eng::Button* ConsentAnswer();
    // The SDK window on top worth a screenshot now ("ad_rewarded", "store_sheet", ...), "" when none,
    // and how long it must have stood (seconds) before it is shot.
    static std::string WindowToShoot(double* settleSeconds);
};
