/*
 * Keeps the app's identity, focus, store flag and quit request in file-level variables behind
 * static accessors. Quitting is only a flag here: Quit or a termination signal sets it, and the
 * input hook installed by PlatformBinding reads it and passes it to the engine.
 */
#include "engine/device/Application.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"

#include <atomic>
#include <csignal>

namespace eng {

namespace {
std::string s_version = "0.1.0";
std::string s_identifier = "com.quillmoss.seekcozy";
bool s_focused = true;
bool s_hasStoreApp = false;
std::atomic<bool> s_quit{false}; // also set from a signal handler

// Storing to a lock-free atomic is among the few things a signal handler may do, so the real
// shutdown is left to the loop.
void onTerminationSignal(int)
{
    s_quit.store(true);
}

// Version and identifier are left out and so survive a reset; focus listeners do not and have to
// be added again.
const bool s_registered = StaticState::Register([] {
    s_focused = true;
    s_hasStoreApp = false;
    s_quit = false;
    Application::OnFocusChanged().Clear();
});
}  // namespace

const std::string& Application::version() { return s_version; }
const std::string& Application::identifier() { return s_identifier; }
std::string Application::persistentDataPath() { return Paths::DataDir(); }
void Application::SetVersion(const std::string& version) { s_version = version; }
void Application::SetIdentifier(const std::string& identifier) { s_identifier = identifier; }
bool Application::hasStoreApp() { return s_hasStoreApp; }
void Application::SetHasStoreApp(bool hasStoreApp) { s_hasStoreApp = hasStoreApp; }

bool Application::isFocused() { return s_focused; }

Event<bool>& Application::OnFocusChanged()
{
    static Event<bool> event;
    return event;
}

void Application::SetFocused(bool focused)
{
    if (focused == s_focused) return;
    // Stored before the listeners run, so isFocused already agrees with the value they receive.
    s_focused = focused;
    Log::Info(focused ? "[Application] focus gained" : "[Application] focus lost");
    OnFocusChanged().Invoke(focused);
}

void Application::Quit() { s_quit = true; }
bool Application::quitRequested() { return s_quit; }

void Application::QuitOnTerminationSignals()
{
    static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        std::signal(sig, onTerminationSignal);
}

}  // namespace eng
