#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AppOptions.h"

namespace eng {
class Engine;
class HeadlessInputScript;
class Platform;
}  // namespace eng
struct AppContext;
class AppPlatform;

// The composition root: paths, seed, the one backend (from the host), the engine loop, the scene to run.
// Run() owns the loop (desktop, headless); where the host drives the frames (a browser's animation
// frame), Start() builds the game, the host calls Step() once per frame and Finish() at the end.
// The host outlives the App.
class App {
public:
    static int Run(const AppOptions& options, AppPlatform& host);

    // Null (exitCode set) when the game cannot start.
    static std::unique_ptr<App> Start(const AppOptions& options, AppPlatform& host, int& exitCode);
    // One frame. False once the game asked to quit.
    bool Step();
    // What is still buffered gets written, the last screenshot is taken. Returns the exit code.
    int Finish();

    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

private:
    App(const AppOptions& options, AppPlatform& host);
    bool Build(int& exitCode);
    void SaveShots();

    AppOptions mOptions;
    AppPlatform& mHost;
    std::unique_ptr<eng::Platform> mPlatform;
    eng::HeadlessInputScript* mScript = nullptr;
    std::unique_ptr<eng::Engine> mEngine;
    std::unique_ptr<AppContext> mContext;
    std::vector<std::string> mPendingShots;
};
