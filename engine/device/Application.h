#pragma once

#include <string>

#include "engine/core/Event.h"

namespace eng {

// The app as a whole: identity, data folder, focus, quit.
class Application {
public:
    static const std::string& version();
    static const std::string& identifier();
    // The per-user data folder (Paths::DataDir).
    static std::string persistentDataPath();
    static void SetVersion(const std::string& version);
    static void SetIdentifier(const std::string& identifier);
    // Whether the device has the store's own app, which opens "market://" links to a listing.
    // The backend says so where it runs on such a device; false everywhere else.
    static bool hasStoreApp();
    static void SetHasStoreApp(bool hasStoreApp);

    // Window focus and app background/foreground, as one signal: true = the player is back.
    static bool isFocused();
    static Event<bool>& OnFocusChanged();
    // Backends call this; a repeated value raises nothing.
    static void SetFocused(bool focused);

    static void Quit();
    static bool quitRequested();
    // SIGTERM, SIGINT and SIGHUP ask for a quit instead of killing the process, so the loop ends
    // the way a closed window ends it and everything gets its chance to be saved.
    static void QuitOnTerminationSignals();
};

}  // namespace eng
