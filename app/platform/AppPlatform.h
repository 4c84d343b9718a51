#pragma once

#include <memory>
#include <string>

#include "AppOptions.h"

namespace eng {
class HeadlessInputScript;
class Platform;
}  // namespace eng

// What the composition root asks of the host it was built for (a desktop, a browser page): the
// backend, the data folder, the services around the game and who drives the frames. The build
// compiles exactly one implementation (app/platform/<host>/), so App itself has no host in it.
class AppPlatform {
public:
    virtual ~AppPlatform() = default;

    // The one host of this build.
    static std::unique_ptr<AppPlatform> Create();

    // Runs the game (or hands its frames to the host) and returns main's exit code.
    virtual int Main(AppOptions options) = 0;

    // The backend for these options; null when it cannot be opened. `script` is set where taps can be
    // scripted (headless).
    virtual std::unique_ptr<eng::Platform> MakePlatform(const AppOptions& options, eng::HeadlessInputScript** script) = 0;
    // The per-user data folder, without opening a window.
    virtual std::string UserDataDir() = 0;
    // Once the data folder is known and the backend is up: the log file, the system's notifications.
    virtual void AttachHostServices(const AppOptions& options, eng::Platform& platform) = 0;
    // At the end, before the backend goes: what AttachHostServices took is let go.
    virtual void DetachHostServices(eng::Platform& platform) = 0;
    // The developer tools only this host can run, after the main scene is built.
    virtual void AttachDevTools(const AppOptions& options, eng::Platform& platform) = 0;
};
