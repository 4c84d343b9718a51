#pragma once

#include "engine/sdk/notifications/INotificationPresenter.h"

#include <memory>
#include <string>

namespace eng {

// Shows due notifications through the desktop's notification service (libnotify over the session
// D-Bus). Without a session bus or a service answering on it, Show returns false and the module
// logs the notification instead. A click ("default" action) is reported to the module on the
// next Poll.
class DesktopNotificationPresenter : public INotificationPresenter {
public:
    // iconPath: a picture shown with every notification (may be empty).
    explicit DesktopNotificationPresenter(std::string appName, std::string iconPath);
    ~DesktopNotificationPresenter() override;

    bool Show(const LocalNotification& notification) override;
    void WithdrawAll() override;
    void Poll() override;

    // Whether a session bus is there to reach a service at all.
    static bool SessionBusAvailable();

    struct Impl; // libnotify's side, kept out of this header

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace eng
