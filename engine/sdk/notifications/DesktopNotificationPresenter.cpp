/*
 * Shows notifications through libnotify and turns clicks on them into
 * LocalNotifications::ReportOpened calls. The library is initialised on the first Show, and the
 * outcome of that single attempt holds for the life of the object. Each notification on show is
 * kept by id with one owned reference. A click travels in two steps: the callback queues the id
 * while Poll runs the GLib context, and Poll reports the queue afterwards. Without regular Poll
 * calls no click reaches the game.
 */
#include "engine/sdk/notifications/DesktopNotificationPresenter.h"

#include "engine/core/Log.h"
#include "engine/sdk/notifications/LocalNotifications.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

namespace eng {

struct DesktopNotificationPresenter::Impl {
    std::string appName;
    std::string iconPath;
    bool initTried = false;
    bool ready = false;
    bool failureLogged = false;
    // Each entry owns one GObject reference, so every path that removes an entry must unref it
    // first.
    std::map<int, NotifyNotification*> shown;
    std::vector<int> clicked; // filled from libnotify's callback, drained on Poll

    // Tries only once: after a failure later calls return false straight away, without another log
    // line or connection attempt.
    bool Init()
    {
        if (initTried)
            return ready;
        initTried = true;
        if (!SessionBusAvailable()) {
            Log::Info("[DesktopNotificationPresenter] no session bus: due notifications are logged");
            return false;
        }
        ready = (notify_init(appName.c_str()) != 0);
        if (!ready)
            Log::Info("[DesktopNotificationPresenter] the notification service could not be reached");
        return ready;
    }

    // Releases our reference without closing the notification on the desktop; WithdrawAll does the
    // closing.
    void Forget(int id)
    {
        const auto it = shown.find(id);
        if (it == shown.end())
            return;
        g_object_unref(it->second);
        shown.erase(it);
    }
};

namespace {

// Travels with one notification as its action data and is deleted by FreeContext. The impl pointer
// is borrowed, so Impl has to outlive the notifications.
struct ClickContext {
    DesktopNotificationPresenter::Impl* impl;
    int id;
};

// Only queues the id. Forgetting the notification here would drop its reference while its own
// callback is still running.
void OnDefaultAction(NotifyNotification* /*n*/, char* /*action*/, gpointer data)
{
    auto* ctx = static_cast<ClickContext*>(data);
    ctx->impl->clicked.push_back(ctx->id);
}

void FreeContext(gpointer data) { delete static_cast<ClickContext*>(data); }

} // namespace

DesktopNotificationPresenter::DesktopNotificationPresenter(std::string appName, std::string iconPath)
    : mImpl(std::make_unique<Impl>())
{
    mImpl->appName = std::move(appName);
    mImpl->iconPath = std::move(iconPath);
}

DesktopNotificationPresenter::~DesktopNotificationPresenter()
{
    // The references go before notify_uninit and before Impl is destroyed, since the click
    // contexts point into Impl.
    for (auto& [id, n] : mImpl->shown)
        g_object_unref(n);
    mImpl->shown.clear();
    if (mImpl->ready)
        notify_uninit();
}

bool DesktopNotificationPresenter::SessionBusAvailable()
{
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    // The bus many desktops start per user, found without an address in the environment.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // With an error code, exists() returns false on a failed lookup instead of throwing.
    std::error_code ec;
    return runtime != nullptr && (*runtime != 0) && std::filesystem::exists(std::string(runtime) + "/bus", ec);
}

bool DesktopNotificationPresenter::Show(const LocalNotification& notification)
{
    if (!mImpl->Init())
        return false;
    const char* icon = mImpl->iconPath.empty() ? nullptr : mImpl->iconPath.c_str();
    NotifyNotification* n = notify_notification_new(notification.title.c_str(), notification.text.c_str(), icon);
    notify_notification_set_urgency(n, NOTIFY_URGENCY_NORMAL);
    // "default" is the action a desktop invokes when the notification itself is clicked.
    notify_notification_add_action(n, "default", "Open", OnDefaultAction, new ClickContext{mImpl.get(), notification.id},
                                   FreeContext);
    GError* error = nullptr;
    if (!notify_notification_show(n, &error)) {
        if (!mImpl->failureLogged) {
            Log::Info(std::string("[DesktopNotificationPresenter] the notification service did not answer: ") +
                      (error ? error->message : "unknown error"));
            mImpl->failureLogged = true;
        }
        if (error)
            g_error_free(error);
        // Nothing was stored in shown yet, so this is the only reference to release.
        g_object_unref(n);
        return false;
    }
    // Done only after a successful show, so a failure leaves an earlier notification with the same
    // id tracked. Forget releases that earlier one before its slot is overwritten.
    mImpl->Forget(notification.id);
    mImpl->shown[notification.id] = n;
    Log::Info("[DesktopNotificationPresenter] shown: " + notification.intentData);
    return true;
}

void DesktopNotificationPresenter::WithdrawAll()
{
    for (auto& [id, n] : mImpl->shown) {
        notify_notification_close(n, nullptr);
        g_object_unref(n);
    }
    mImpl->shown.clear();
}

// Handles at most 16 pending events per call and never waits for one, so a busy context cannot
// hold up the frame; the rest stay for the next poll.
void DesktopNotificationPresenter::Poll()
{
    if (!mImpl->ready)
        return;
    // libnotify answers on the default main context; the game has no GLib loop of its own.
    for (int i = 0; i < 16 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
    // The queue is swapped out because ReportOpened runs game code, which must not disturb the
    // list being walked.
    std::vector<int> clicked;
    clicked.swap(mImpl->clicked);
    for (int id : clicked) {
        mImpl->Forget(id);
        LocalNotifications::ReportOpened(id);
    }
}

} // namespace eng
