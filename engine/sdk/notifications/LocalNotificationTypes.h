#pragma once

#include "engine/core/DateTime.h"

#include <string>

namespace eng {

// A channel the game registers once; notifications name the channel they go out on.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 0; // 4 = high
};

// One scheduled notification. The fire time is local wall-clock time, as the game schedules it.
struct LocalNotification {
    int id = 0; // given by the module when it is sent
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::string intentData; // handed back to the game when the notification opens it
    std::string channelId;
    DateTime fireTime;
};

} // namespace eng
