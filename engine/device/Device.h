#pragma once

#include <string>

#include "engine/device/LocaleInfo.h"

namespace eng {

// Device services for the game: vibration, links, locale.
class Device {
public:
    static void Vibrate(int milliseconds);
    // Opens http:, https: and market: links; anything else is refused and logged. True when handed
    // to the OS.
    static bool OpenURL(const std::string& url);
    // Language, country and script of the device; parts it does not know are empty.
    static LocaleInfo GetLocale();
    // 32 hex digits made once per install and kept in the preferences store
    // ("seekcozy_device_id"). Drawn from the OS's entropy, not the game's seeded random numbers.
    static std::string deviceUniqueIdentifier();
};

}  // namespace eng
