#pragma once
// The local notifications module: the device-side scheduler the game's reminder adapter talks to.
// Scheduled notifications live in "notifications.json" in the data folder (written to a temporary
// file, flushed and renamed into place); a damaged file is logged, moved aside and replaced by an
// empty schedule, and a damaged entry costs only that entry. While the game is in the background a
// notification that falls due is handed to the presenter (the desktop's notification service) or,
// without one, logged; while the game is in front it goes to the received callback instead, as a
// phone does for the app on screen. Main thread only.
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/sdk/notifications/INotificationPresenter.h"
#include "engine/sdk/notifications/LocalNotificationTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class LocalNotifications {
public:
    static constexpr const char* FileName() { return "notifications.json"; }
    // Bounds on what the file may hold; anything past them is refused and logged.
    static constexpr size_t MaxFileBytes = 1u << 20;
    static constexpr size_t MaxScheduled = 256;
    static constexpr size_t MaxTextLength = 1024;

    static void RegisterChannel(const NotificationChannel& channel);
    static std::vector<NotificationChannel> Channels();

    // Schedules a notification; returns the id it got (0 when refused: unknown channel or full).
    static int Send(LocalNotification notification);
    // Cancels every scheduled notification and takes every shown one off the screen.
    static void CancelAll();
    // The schedule, soonest first (read from the file on first use).
    static std::vector<LocalNotification> Scheduled();

    // Delivers what is due at localNow: to the presenter in the background, to the received
    // callback in front. Delivered notifications leave the schedule.
    static void Poll(DateTime localNow, bool inBackground);

    // The notification that opened the app: set by a click on a shown one, or at launch by the
    // command line (a tap on a notification that fell due while the game was closed).
    static std::optional<std::string> OpenedIntentData();
    static void SetLaunchIntentData(std::string intentData);
    // A presenter reports a click on the notification with this id.
    static void ReportOpened(int id);

    // A notification fell due while the game was in front.
    static Event<const LocalNotification&>& OnReceivedWhileActive();
    // The player clicked a shown notification: the app brings its window to front.
    static Event<const std::string&>& OnOpened();

    static void SetPresenter(std::shared_ptr<INotificationPresenter> presenter);

    static std::string FilePath();
    // Forgets what is in memory; the next use reads the file again.
    static void Reload();
};

} // namespace eng
