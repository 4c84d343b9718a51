#include "App.h"

#include "core/BuildSettings.h"
#include "core/GlobalGameData.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppComponentTypes.h"
#include "AppContext.h"
#include "LevelScene.h"
#include "MainSceneBuilder.h"
#include "RemindersCommand.h"
#include "dev/Autoplay.h"
#include "dev/DemoScene.h"
#include "dev/ScreenshotWatcher.h"
#include "platform/AppPlatform.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/device/Platform.h"
#include "engine/device/PlatformBinding.h"
#include "engine/objects/World.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/sdk/ads/AdNetworkAgent.h"
#include "SdkSelection.h"
#include "engine/sdk/notifications/LocalNotifications.h"

namespace {

// SIGTERM and Ctrl+C end a headless run the way closing the window ends a windowed one: after
// the frame in progress, with everything buffered written. (SDL turns them into a quit event
// for the window itself.)
volatile std::sig_atomic_t gTerminateRequested = 0;

void RequestTerminate(int) { gTerminateRequested = 1; }

}  // namespace

App::App(const AppOptions& options, AppPlatform& host) : mOptions(options), mHost(host) {}

App::~App() = default;

int App::Run(const AppOptions& options, AppPlatform& host)
{
    int exitCode = 0;
    std::unique_ptr<App> app = Start(options, host, exitCode);
    if (!app) return exitCode;
    if (options.headless) {
        std::signal(SIGTERM, RequestTerminate);
        std::signal(SIGINT, RequestTerminate);
    }
    if (options.frames > 0) {
        for (int i = 0; i < options.frames && gTerminateRequested == 0; ++i) app->mEngine->RunFrames(1);
    } else {
        app->mEngine->Run([] { return gTerminateRequested == 0; });
    }
    return app->Finish();
}

std::unique_ptr<App> App::Start(const AppOptions& options, AppPlatform& host, int& exitCode)
{
    // A combination that cannot run is refused before any of the game is built.
    if (const std::optional<std::string> conflict = options.Conflict()) {
        std::fprintf(stderr, "seekcozy: %s\n", conflict->c_str());
        exitCode = 2;
        return nullptr;
    }
    std::unique_ptr<App> app(new App(options, host));
    if (!app->Build(exitCode)) return nullptr;
    return app;
}

bool App::Build(int& exitCode)
{
    const AppOptions& options = mOptions;
    if (!options.contentDir.empty()) eng::Paths::SetContentDir(options.contentDir);
    if (options.seedSet) eng::Random::InitState(options.seed);
    eng::Application::SetVersion(SEEKCOZY_VERSION);

    if (options.reminders) {
        // Only the data folder is needed: no window, no engine.
        std::string dataDir = options.dataDir;
        if (dataDir.empty()) dataDir = mHost.UserDataDir();
        if (!dataDir.empty()) eng::Paths::SetDataDir(dataDir);
        exitCode = RemindersCommand::Print(stdout);
        return false;
    }
    if (!options.openedPush.empty()) eng::LocalNotifications::SetLaunchIntentData(options.openedPush);

    mPlatform = mHost.MakePlatform(options, &mScript);
    if (!mPlatform) {
        std::fprintf(stderr, "seekcozy: cannot open a window (try --headless)\n");
        exitCode = 1;
        return false;
    }
    eng::Application::QuitOnTerminationSignals();
    if (!options.dataDir.empty()) eng::Paths::SetDataDir(options.dataDir);
    else if (!options.headless && !mPlatform->DefaultDataDir().empty()) eng::Paths::SetDataDir(mPlatform->DefaultDataDir());
    eng::Paths::EnsureDir(eng::Paths::DataDir());
    mHost.AttachHostServices(options, *mPlatform);
    if (!options.screenshotDir.empty()) eng::Paths::EnsureDir(options.screenshotDir);

    // The local SDKs' settings files, now that the folders are known (the command line stays on top).
    eng::PlatformSettings::LoadDefaultsAndUser(eng::Paths::ContentDir(), eng::Paths::DataDir());
    if (options.offline) eng::PlatformSettings::SetOffline(true);
    if (options.seedSet) SdkSelection::SetSeed(options.seed);
    SdkSelection::UseProbeAddress(BuildSettings::InternetProbeUrl());
    AppComponentTypes::Register();
    if (options.cohortGroup != 0)
        GlobalGameData::SetCohortOverride(static_cast<ParamGroupTypes>(options.cohortGroup), options.cohortType);

    eng::Engine::Config config;
    config.fixedStep = options.headless;
    // Headless, the game's dates follow the simulated frames from the real start time, so ad
    // pacing, the lives clock, offer timers and journals behave as in a real run of that length.
    config.simulatedWallClock = options.headless;
    mEngine = std::make_unique<eng::Engine>(config);
    eng::Time::SetTargetFrameRate(60);

    // Headless, only the frames that are saved get drawn: nobody sees the others. A frame to be
    // saved is drawn whole; in a window the others only where they changed.
    eng::PlatformBinding::Attach(*mEngine, *mPlatform, [this] { SaveShots(); },
                                 [this] { return !mOptions.headless || !mPendingShots.empty(); },
                                 [this] { return !mPendingShots.empty(); });

    mContext = std::make_unique<AppContext>(AppContext{
        mOptions, *mPlatform, mScript, [this](const std::string& name) { mPendingShots.push_back(name); }});
    if (options.demo) {
        DemoScene::Build(*mContext);
    } else if (options.level > 0) {
        LevelScene::Build(*mContext);
    } else {
        MainSceneBuilder::Build(*mContext);
        if (options.autoplay > 0) Autoplay::Attach(options.autoplay, options.seedSet ? options.seed : 1);
        mHost.AttachDevTools(options, *mPlatform);
        if (!options.screenshotDir.empty()) ScreenshotWatcher::Attach(mContext->requestScreenshot);
    }
    return true;
}

void App::SaveShots()
{
    if (mPendingShots.empty() || mOptions.screenshotDir.empty()) return;
    eng::RenderDevice* device = eng::RenderDevice::Current();
    for (const std::string& name : mPendingShots) {
        const std::string path = eng::Paths::Join(mOptions.screenshotDir, name + ".png");
        if (device && device->SaveFramePng(path)) eng::Log::Info("[App] screenshot " + path);
    }
    mPendingShots.clear();
}

bool App::Step()
{
    if (mEngine->quitRequested()) return false;
    mEngine->Tick();
    return !mEngine->quitRequested();
}

int App::Finish()
{
    // Whatever still sits in a buffer (analytics, saved state) gets its chance to be written.
    eng::World::BroadcastApplicationQuit();
    if (!mOptions.screenshotDir.empty()) {
        // The last frame as well, whatever the scene asked for.
        mPendingShots.push_back(mOptions.demo ? "demo_last_frame" : "last_frame");
        eng::RenderPipeline::RenderFrame();
        SaveShots();
    }
    // The host's services (a notification service, the log file) are let go before the platform goes.
    mHost.DetachHostServices(*mPlatform);
    const int exitCode = mOptions.autoplay > 0 ? Autoplay::exitCode : 0;
    // The scene and every task are torn down before the platform goes, as between tests, so the
    // process ends with nothing of the game left behind (and a leak check sees only real leaks).
    eng::StaticState::ResetAll();
    return exitCode;
}
