/*
 * Hands reminders to the device's notification module and logs those that arrive while the game is
 * active. Init adds the listener and registers the channel that SendNotify names in each
 * notification, so it belongs before the first send. From then on Update polls the module every
 * frame, and OnDestroy takes the listener away.
 */
#include "retention/PushNotifyCenterAndroid.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/sdk/notifications/LocalNotifications.h"

void PushNotifyCenterAndroid::Init(std::function<void(bool)> complete)
{
    eng::LocalNotifications::OnReceivedWhileActive().Add(this, [](const eng::LocalNotification& n) {
        eng::Log::Info("[PushNotifyCenterAndroid runtime]Notification received : " + n.intentData + "\n.Title: " +
                       n.title + "\n.Body: " + n.text + "\n.Channel: " + n.channelId);
    });
    eng::NotificationChannel channel;
    channel.id = kChannelId;
    channel.name = kChannelName;
    channel.description = kChannelDescription;
    channel.importance = kImportanceHigh;
    eng::LocalNotifications::RegisterChannel(channel);
    if (const std::string opened = GetOpenedPushData(); !opened.empty())
        eng::Log::Info("[PushNotifyCenterAndroid] opened by the notification " + opened);
    // Success is reported before Init returns, so a caller that polls for the result finds it
    // without waiting a frame.
    if (complete)
        complete(true);
}

void PushNotifyCenterAndroid::ScheduleTest()
{
    SendNotify("Test", "A test notification", "test", eng::Clock::LocalNow().AddMinutes(1));
}

void PushNotifyCenterAndroid::SendNotify(const std::string& title, const std::string& descr, const std::string& id,
                                         eng::DateTime fireTime)
{
    eng::LocalNotification n;
    n.title = title;
    n.text = descr;
    n.smallIcon = SMALL_ICON;
    n.largeIcon = LARGE_ICON;
    n.intentData = id;
    n.channelId = kChannelId;
    n.fireTime = fireTime;
    eng::LocalNotifications::Send(std::move(n));
}

void PushNotifyCenterAndroid::CancelAllNotify()
{
    eng::LocalNotifications::CancelAll();
}

// Answers true at once without asking the player anything.
void PushNotifyCenterAndroid::RequestAuthorization(std::function<void(bool)> complete)
{
    if (complete)
        complete(true);
}

// Having no opening notification and having one with empty intent data both give an empty string,
// so callers cannot tell them apart.
std::string PushNotifyCenterAndroid::GetOpenedPushData()
{
    return eng::LocalNotifications::OpenedIntentData().value_or("");
}

void PushNotifyCenterAndroid::Update()
{
    // The module has no clock of its own: due notifications are delivered from the game's frame,
    // which keeps running while the window is in the background.
    eng::LocalNotifications::Poll(eng::Clock::LocalNow(), !eng::Application::isFocused());
}

void PushNotifyCenterAndroid::OnDestroy()
{
    // The listener was added with this object as its key, so the same pointer finds and removes
    // it.
    eng::LocalNotifications::OnReceivedWhileActive().Remove(this);
}
