/*
 * Shows notifications on a Linux desktop through libnotify and reports clicks on them to
 * LocalNotifications. The first Show looks for a session bus, loads the library and initialises
 * it; the outcome is kept for later calls. Shown notifications are held by id in Impl. Clicks
 * arrive only while Poll runs GLib's main context, so Poll has to be called regularly.
 */
#include "engine/backend/linux/DesktopNotificationPresenter.h"

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"
#include "engine/sdk/notifications/LocalNotifications.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

namespace eng {

namespace {

// libnotify and the GLib it brings (GObject, GIO, D-Bus) are opened with the first notification
// due while the game runs, which most runs never have: the game does not map them at start.
struct NotifyApi {
    // The function pointers below lead into this library, so it is held as long as they are.
    std::unique_ptr<SharedLibrary> library;
    // decltype takes just the type from the header, so these members create no link-time
    // dependency on libnotify.
    decltype(&notify_init) init = nullptr;
    decltype(&notify_uninit) uninit = nullptr;
    decltype(&notify_notification_new) notificationNew = nullptr;
    decltype(&notify_notification_set_urgency) setUrgency = nullptr;
    decltype(&notify_notification_add_action) addAction = nullptr;
    decltype(&notify_notification_show) show = nullptr;
    decltype(&notify_notification_close) close = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
    decltype(&g_main_context_iteration) mainContextIteration = nullptr;

    // Empty when everything is bound, else why not.
    std::string Load()
    {
        std::string error;
        library = SharedLibrary::Open({"libnotify.so.4", "libnotify.so"}, &error);
        if (!library)
            return error;
        // GLib's symbols come through libnotify's handle: dlsym searches what it depends on too.
        const bool bound = library->Bind(init, "notify_init") && library->Bind(uninit, "notify_uninit") &&
                           library->Bind(notificationNew, "notify_notification_new") &&
                           library->Bind(setUrgency, "notify_notification_set_urgency") &&
                           library->Bind(addAction, "notify_notification_add_action") &&
                           library->Bind(show, "notify_notification_show") &&
                           library->Bind(close, "notify_notification_close") &&
                           library->Bind(objectUnref, "g_object_unref") && library->Bind(errorFree, "g_error_free") &&
                           library->Bind(mainContextIteration, "g_main_context_iteration");
        // All or nothing: one missing function makes Init fail, so no unbound pointer is ever
        // called.
        return bound ? std::string() : "a function is missing from " + library->name();
    }
};

} // namespace

struct DesktopNotificationPresenter::Impl {
    NotifyApi api;
    std::string appName;
    std::string iconPath;
    // Set on the first attempt whatever its outcome, so a failed search is neither repeated nor
    // logged again.
    bool initTried = false;
    // True only once notify_init has succeeded.
    bool ready = false;
    bool failureLogged = false;
    // Holds one GObject reference per entry, which must be released when the entry goes.
    std::map<int, NotifyNotification*> shown;
    std::vector<int> clicked; // filled from libnotify's callback, drained on Poll

    bool Init()
    {
        if (initTried)
            return ready;
        initTried = true;
        // Checked before loading, so a system without a bus never maps the library.
        if (!SessionBusAvailable()) {
            Log::Info("[DesktopNotificationPresenter] no session bus: due notifications are logged");
            return false;
        }
        if (const std::string why = api.Load(); !why.empty()) {
            Log::Info("[DesktopNotificationPresenter] no notification library (" + why + "): due notifications are logged");
            return false;
        }
        ready = api.init(appName.c_str()) != 0;
        if (!ready)
            Log::Info("[DesktopNotificationPresenter] the notification service could not be reached");
        return ready;
    }

    // Releases the reference without closing the notification on the desktop. Unknown ids are
    // ignored: Show passes ids that are new, and Poll may pass one twice after a double click.
    void Forget(int id)
    {
        const auto it = shown.find(id);
        if (it == shown.end())
            return;
        api.objectUnref(it->second);
        shown.erase(it);
    }
};

namespace {

struct ClickContext {
    DesktopNotificationPresenter::Impl* impl;
    int id;
};

// Called from within mainContextIteration. It only queues the id, so that the notification is not
// released in the middle of libnotify's own callback.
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
    for (auto& [id, n] : mImpl->shown)
        mImpl->api.objectUnref(n);
    mImpl->shown.clear();
    if (mImpl->ready)
        mImpl->api.uninit();
}

bool DesktopNotificationPresenter::SessionBusAvailable()
{
    // A variable that is set but empty counts as missing.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    // The bus many desktops start per user, found without an address in the environment.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime != nullptr && (*runtime != 0) && std::filesystem::exists(std::string(runtime) + "/bus", ec);
}

bool DesktopNotificationPresenter::Show(const LocalNotification& notification)
{
    if (!mImpl->Init())
        return false;
    const NotifyApi& api = mImpl->api;
    const char* icon = mImpl->iconPath.empty() ? nullptr : mImpl->iconPath.c_str();
    NotifyNotification* n = api.notificationNew(notification.title.c_str(), notification.text.c_str(), icon);
    api.setUrgency(n, NOTIFY_URGENCY_NORMAL);
    // "default" is the action desktops commonly trigger for a click on the notification itself.
    // libnotify takes over the context and deletes it through FreeContext.
    api.addAction(n, "default", "Open", OnDefaultAction, new ClickContext{mImpl.get(), notification.id}, FreeContext);
    GError* error = nullptr;
    if (!api.show(n, &error)) {
        if (!mImpl->failureLogged) {
            Log::Info(std::string("[DesktopNotificationPresenter] the notification service did not answer: ") +
                      (error ? error->message : "unknown error"));
            mImpl->failureLogged = true;
        }
        if (error)
            api.errorFree(error);
        // This notification never entered the map, so its reference has to be dropped here.
        api.objectUnref(n);
        return false;
    }
    // Showing an id again releases the earlier object first; overwriting its pointer would leak
    // the reference. This waits until show has succeeded, so a failure leaves the old entry in
    // place.
    mImpl->Forget(notification.id);
    mImpl->shown[notification.id] = n;
    Log::Info("[DesktopNotificationPresenter] shown: " + notification.intentData);
    return true;
}

void DesktopNotificationPresenter::WithdrawAll()
{
    for (auto& [id, n] : mImpl->shown) {
        // Closing removes it from the desktop; the null means a failure to do so is ignored.
        mImpl->api.close(n, nullptr);
        mImpl->api.objectUnref(n);
    }
    mImpl->shown.clear();
}

// FALSE keeps each iteration from blocking, and the limit of 16 bounds the work per call; events
// left over wait for the next Poll.
void DesktopNotificationPresenter::Poll()
{
    if (!mImpl->ready)
        return;
    // libnotify answers on the default main context; the game has no GLib loop of its own.
    for (int i = 0; i < 16 && mImpl->api.mainContextIteration(nullptr, FALSE); ++i) {
    }
    // The queue is moved to a local list, so a handler that leads back into Poll cannot disturb
    // this loop.
    std::vector<int> clicked;
    clicked.swap(mImpl->clicked);
    for (int id : clicked) {
        // Forgetting comes first: if the handler shows the same id again, the new entry survives.
        mImpl->Forget(id);
        LocalNotifications::ReportOpened(id);
    }
}

} // namespace eng
