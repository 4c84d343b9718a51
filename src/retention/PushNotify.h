#pragma once

#include <string>

// One reminder of the weekly plan: localization keys for its texts and its local time of day.
struct PushNotify {
    std::string ID;               // unique within a day list
    std::string TitleText;        // localization key
    std::string DescriptionText;  // localization key; "%level%" becomes the current level
    int StartTimeHour = 0;
    int StartTimeMinutes = 0;
};
