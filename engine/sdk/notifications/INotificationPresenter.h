#pragma once

#include "engine/sdk/notifications/LocalNotificationTypes.h"

namespace eng {

// Shows a due notification to the person at the computer (the desktop's notification service).
// A click on a shown notification is reported through LocalNotifications::ReportOpened.
class INotificationPresenter {
public:
    virtual ~INotificationPresenter() = default;
    // False when nothing could show it (no service); the module then only logs it.
    virtual bool Show(const LocalNotification& notification) = 0;
    // Takes every shown notification of the game off the screen.
    virtual void WithdrawAll() = 0;
    // Called once per poll on the main thread: the moment to read clicks.
    virtual void Poll() {}
};

} // namespace eng
