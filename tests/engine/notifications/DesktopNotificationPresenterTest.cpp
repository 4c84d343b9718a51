// The desktop path end to end: a private session bus, a small notification service on it (the
// interface every desktop's notification daemon speaks), the presenter showing a due reminder and
// the player's click coming back as the id that opened the game.
#include "engine/backend/linux/DesktopNotificationPresenter.h"
#include "engine/sdk/notifications/LocalNotifications.h"

#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// GDBus checks incoming arguments against these types before it calls OnCall, which is why OnCall
// can unpack them without checks. The "out" types must agree with the reply formats built there:
// "(u)" for Notify, "(^as)" and "(ssss)" for the two queries.
const char kIntrospection[] = R"(<node><interface name='org.freedesktop.Notifications'>
  <method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>
    <arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>
    <arg type='a{sv}' direction='in'/><arg type='i' direction='in'/><arg type='u' direction='out'/></method>
  <method name='CloseNotification'><arg type='u' direction='in'/></method>
  <method name='GetCapabilities'><arg type='as' direction='out'/></method>
  <method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' direction='out'/>
    <arg type='s' direction='out'/><arg type='s' direction='out'/></method>
  <signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>
  <signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>
</interface></node>)";

// A notification daemon on its own thread and main context (the presenter's calls are synchronous).
class FakeNotificationService {
public:
    // What one Notify call delivered, copied out of the message. The actions are kept as the flat
    // list of strings that was sent.
    struct Shown {
        guint32 id;
        std::string summary, body;
        std::vector<std::string> actions;
    };

    // Returns only after Run() has set mReady. The connection, the loop and mOk are written before
    // that flag and not changed later, so the test thread can read them without the mutex.
    explicit FakeNotificationService(const std::string& address) : mAddress(address)
    {
        mThread = std::thread([this] { Run(); });
        while (!mReady.load())
            std::this_thread::yield();
    }
    ~FakeNotificationService()
    {
        if (mLoop)
            g_main_loop_quit(mLoop);
        // Run() closes the connection and frees its GLib objects on its own thread after the loop
        // ends. Joining here keeps the members it uses alive until then.
        mThread.join();
    }
    bool ok() const { return mOk; }
    // Hands out a copy made under the lock, because the service thread may append to the list
    // while the test reads.
    std::vector<Shown> shown()
    {
        std::lock_guard lock(mMutex);
        return mShown;
    }
    // The person clicks the notification.
    void Click(guint32 id)
    {
        // Called from the test thread, which GDBus allows for a connection. With no destination
        // the signal is broadcast, and "default" is the action key the test expects the presenter
        // to have offered.
        g_dbus_connection_emit_signal(mConn, nullptr, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                      "ActionInvoked", g_variant_new("(us)", id, "default"), nullptr);
        g_dbus_connection_flush_sync(mConn, nullptr, nullptr);
    }

private:
    // Runs on the service thread; self is the pointer given at registration. Each branch has to
    // send a reply, or the presenter's synchronous call would hang until its time-out.
    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* params, GDBusMethodInvocation* invocation, gpointer self)
    {
        auto* s = static_cast<FakeNotificationService*>(self);
        const std::string m = method;
        if (m == "Notify") {
            const gchar *app, *icon, *summary, *body;
            guint32 replaces;
            GVariantIter* actions;
            GVariant* hints;
            gint32 timeout;
            // The "&s" strings point into params and must be copied before it goes away, which
            // Shown does. "as" yields an iterator to free and "@a{sv}" a reference to release,
            // both done below.
            g_variant_get(params, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints,
                          &timeout);
            Shown shown{0, summary, body, {}};
            const gchar* a;
            while (g_variant_iter_next(actions, "&s", &a))
                shown.actions.emplace_back(a);
            g_variant_iter_free(actions);
            g_variant_unref(hints);
            {
                std::lock_guard lock(s->mMutex);
                // Ids follow the list: the first notification gets 1, the second 2, and never 0.
                // Number and append share one lock so that they stay in step. The replaces value
                // is not used, so each Notify adds an entry.
                shown.id = static_cast<guint32>(s->mShown.size() + 1);
                s->mShown.push_back(shown);
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", shown.id));
        } else if (m == "GetCapabilities") {
            const gchar* caps[] = {"actions", "body", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
        } else if (m == "GetServerInformation") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "fake", "test", "1", "1.2"));
        } else {
            // CloseNotification ends up here. A null value is sent as an empty reply, which fits a
            // method without "out" arguments.
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    void Run()
    {
        GMainContext* ctx = g_main_context_new();
        // GDBus delivers method calls to the context that was the thread default when the object
        // was registered. Without this push OnCall would be queued on the global context, which
        // the loop below does not run.
        g_main_context_push_thread_default(ctx);
        // A connection of the service's own to the given address. The two flags make it log in as
        // a client and introduce itself to the bus, which it needs before it can ask for a name.
        mConn = g_dbus_connection_new_for_address_sync(
            mAddress.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
        static const GDBusInterfaceVTable vtable = {OnCall, nullptr, nullptr, {}};
        if (mConn && node) {
            // The object is registered before the name is requested, so that a caller who finds
            // the name also finds the object behind it.
            g_dbus_connection_register_object(mConn, "/org/freedesktop/Notifications", node->interfaces[0], &vtable,
                                              this, nullptr, nullptr);
            GVariant* reply = g_dbus_connection_call_sync(
                mConn, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.Notifications", 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
                nullptr, nullptr);
            mOk = reply != nullptr;
            if (reply)
                g_variant_unref(reply);
        }
        // The loop is created even when connecting failed, so the destructor has something to quit
        // and the thread can be joined; the failure is reported through ok().
        mLoop = g_main_loop_new(ctx, FALSE);
        // Must stay behind the writes above: it lets the constructor return, and the test then
        // reads them.
        mReady = true;
        g_main_loop_run(mLoop);
        g_main_loop_unref(mLoop);
        if (node)
            g_dbus_node_info_unref(node);
        if (mConn) {
            // Comes after the loop has ended, so no call is being handled any more. The context is
            // popped on the thread that pushed it, and only then released.
            g_dbus_connection_close_sync(mConn, nullptr, nullptr);
            g_object_unref(mConn);
        }
        g_main_context_pop_thread_default(ctx);
        g_main_context_unref(ctx);
    }

    std::string mAddress;
    std::thread mThread;
    std::atomic<bool> mReady{false};
    bool mOk = false;
    GMainLoop* mLoop = nullptr;
    GDBusConnection* mConn = nullptr;
    std::mutex mMutex;
    std::vector<Shown> mShown;
};

// A session bus of the test's own, ended by its pid.
struct PrivateBus {
    std::string address;
    pid_t pid = 0;
    PrivateBus()
    {
        // Both print options write to standard output, the address first and the pid second, and
        // the two reads below rely on that order. With --fork the daemon outlives this pipe, so
        // the pid is needed to end it.
        FILE* p = popen("dbus-daemon --session --fork --nosyslog --print-address=1 --print-pid=1 2>/dev/null", "r");
        if (!p)
            return;
        char line[512];
        if (fgets(line, sizeof line, p))
            address = line;
        if (fgets(line, sizeof line, p))
            pid = static_cast<pid_t>(std::atoi(line));
        pclose(p);
        // fgets keeps the line break, which would otherwise become part of the address.
        while (!address.empty() && (address.back() == '\n' || address.back() == '\r'))
            address.pop_back();
    }
    ~PrivateBus()
    {
        // The pid stays 0 when the daemon did not start, and kill(0, ...) would signal the test's
        // own process group.
        if (pid > 0)
            kill(pid, SIGTERM);
    }
};

TEST(DesktopNotificationPresenterTest, ADueReminderIsShownOnTheDesktopAndItsClickTellsTheGameWhichOneOpenedIt)
{
    if (access("/usr/bin/dbus-daemon", X_OK) != 0)
        GTEST_SKIP() << "no dbus-daemon on this machine";
    eng::StaticState::ResetAll();
    eng::Paths::UseTemporaryDataDir();
    eng::LogCapture log(true);
    PrivateBus bus;
    ASSERT_FALSE(bus.address.empty());
    const char* oldBus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied because the setenv below may invalidate the pointer from getenv.
    const std::string savedBus = oldBus ? oldBus : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address.c_str(), 1);
    {
        // The inner scope ends the service before the environment is restored and before the bus,
        // declared outside, is stopped.
        FakeNotificationService service(bus.address);
        ASSERT_TRUE(service.ok());

        eng::LocalNotifications::RegisterChannel({"game", "Game", "Generic notifications", 4});
        eng::LocalNotifications::SetPresenter(std::make_shared<eng::DesktopNotificationPresenter>("seekcozy-test", ""));
        std::vector<std::string> opened;
        eng::LocalNotifications::OnOpened().Add(&opened, [&](const std::string& id) { opened.push_back(id); });
        const eng::DateTime t0 = eng::DateTime::FromDate(2026, 5, 4, 18, 0, 0);
        eng::LocalNotification n;
        n.title = "Your free hint is ready!";
        n.text = "Come back and pick up today's free hint, detective.";
        n.intentData = "d2_noon";
        n.channelId = "game";
        n.fireTime = t0.AddMinutes(5);
        eng::LocalNotifications::Send(n);

        // Simulated time: the reminder is due at 18:05 and the clock reads 18:06, so nothing has
        // to be waited for. The true says that the game is in the background.
        eng::LocalNotifications::Poll(t0.AddMinutes(6), true);
        const std::vector<FakeNotificationService::Shown> shown = service.shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].summary, n.title);
        EXPECT_EQ(shown[0].body, n.text);
        ASSERT_GE(shown[0].actions.size(), 1u);
        EXPECT_EQ(shown[0].actions[0], "default") << "a click on the notification itself is an action";
        EXPECT_FALSE(log.Contains("no notification service"));

        // This id was assigned by the service, not by the schedule, so the presenter has to
        // translate it back before the game can learn "d2_noon".
        service.Click(shown[0].id);
        // the click travels over the bus; the game's frame polls for it (bounded, no sleeping)
        for (int i = 0; i < 2000000 && opened.empty(); ++i) {
            eng::LocalNotifications::Poll(t0.AddMinutes(6), true);
            std::this_thread::yield();
        }
        // Comparing the whole list also shows that one click is reported exactly once.
        EXPECT_EQ(opened, std::vector<std::string>{"d2_noon"});
        EXPECT_EQ(eng::LocalNotifications::OpenedIntentData().value_or(""), "d2_noon");
        eng::StaticState::ResetAll(); // the presenter lets go of the bus before it goes
    }
    // An unset variable and an empty one are different things to a reader, so the original state
    // is restored and not just its text.
    if (oldBus)
        setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace
