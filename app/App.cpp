#include "App.h"

#include "core/GlobalGameData.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AppComponentTypes.h"
#include "AppContext.h"
#include "DemoScene.h"
#include "LevelScene.h"
#include "Autoplay.h"
#include "RemindersCommand.h"
#include "MainSceneBuilder.h"
#include "screens/ScreenshotWatcher.h"
#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/device/PlatformBinding.h"
#include "engine/objects/World.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/sdk/ads/AdNetworkAgent.h"
#include "engine/sdk/notifications/DesktopNotificationPresenter.h"
#include "engine/sdk/notifications/LocalNotifications.h"

namespace {

// SIGTERM and Ctrl+C end a headless run the way closing the window ends a windowed one: after
// the frame in progress, with everything buffered written. (SDL turns them into a quit event
// for the window itself.)
volatile std::sig_atomic_t gTerminateRequested = 0;

void RequestTerminate(int) { gTerminateRequested = 1; }

std::unique_ptr<eng::Platform> MakePlatform(const AppOptions& o, eng::HeadlessInputScript** script)
{
    if (o.headless) {
        eng::HeadlessPlatform::Options ho;
        if (o.width > 0) {
            ho.width = o.width;
            ho.height = o.height;
        }
        if (!o.locale.empty()) ho.locale = eng::LocaleInfo::Parse(o.locale);
        auto p = std::make_unique<eng::HeadlessPlatform>(ho);
        *script = &p->script();
        return p;
    }
    eng::SdlPlatform::Options so;
    if (o.width > 0) {
        so.width = o.width;
        so.height = o.height;
    }
    so.locale = o.locale;
    auto p = std::make_unique<eng::SdlPlatform>(so);
    if (!p->ok()) return nullptr;
    return p;
}

}  // namespace

int App::Run(const AppOptions& options)
{
    if (options.headless && options.frames <= 0 && options.autoplay <= 0) {
        std::fprintf(stderr, "seekcozy: --headless needs --frames N or --autoplay N (nothing would ever end)\n");
        return 2;
    }
    if (!options.contentDir.empty()) eng::Paths::SetContentDir(options.contentDir);
    if (options.seedSet) eng::Random::InitState(options.seed);
    eng::Application::SetVersion(SEEKCOZY_VERSION);

    if (options.reminders) {
        // Only the data folder is needed: no window, no engine.
        std::string dataDir = options.dataDir;
        if (dataDir.empty()) dataDir = eng::SdlPlatform::UserDataDir();
        if (!dataDir.empty()) eng::Paths::SetDataDir(dataDir);
        return RemindersCommand::Print(stdout);
    }
    if (!options.openedPush.empty()) eng::LocalNotifications::SetLaunchIntentData(options.openedPush);

    eng::HeadlessInputScript* script = nullptr;
    std::unique_ptr<eng::Platform> platform = MakePlatform(options, &script);
    if (!platform) {
        std::fprintf(stderr, "seekcozy: cannot open a window (try --headless)\n");
        return 1;
    }
    eng::Application::QuitOnTerminationSignals();
    if (!options.dataDir.empty()) eng::Paths::SetDataDir(options.dataDir);
    else if (!options.headless && !platform->DefaultDataDir().empty()) eng::Paths::SetDataDir(platform->DefaultDataDir());
    eng::Paths::EnsureDir(eng::Paths::DataDir());
    eng::Log::OpenFile(eng::Paths::Join(eng::Paths::DataDir(), "seekcozy.log"));
    if (!options.screenshotDir.empty()) eng::Paths::EnsureDir(options.screenshotDir);

    // The local SDKs' settings files, now that the folders are known (the command line stays on top).
    eng::PlatformSettings::LoadDefaultsAndUser(eng::Paths::ContentDir(), eng::Paths::DataDir());
    if (options.offline) eng::PlatformSettings::SetOffline(true);
    if (options.seedSet) eng::AdNetworkAgent::SetSeed(options.seed);
    AppComponentTypes::Register();
    if (options.cohortGroup != 0)
        GlobalGameData::SetCohortOverride(static_cast<ParamGroupTypes>(options.cohortGroup), options.cohortType);
    if (!options.headless) {
        // Reminders that fall due while the window is in the background go to the desktop; a click
        // on one brings the window back.
        eng::LocalNotifications::SetPresenter(std::make_shared<eng::DesktopNotificationPresenter>(
            "seekcozy", eng::Paths::Join(eng::Paths::ContentDir(), "ui/icon_gift.png")));
        eng::Platform* window = platform.get();
        eng::LocalNotifications::OnOpened().Add(window, [window](const std::string&) { window->RaiseWindow(); });
    }

    eng::Engine::Config config;
    config.fixedStep = options.headless;
    // Headless, the game's dates follow the simulated frames from the real start time, so ad
    // pacing, the lives clock, offer timers and journals behave as in a real run of that length.
    config.simulatedWallClock = options.headless;
    eng::Engine engine(config);
    eng::Time::SetTargetFrameRate(60);

    std::vector<std::string> pendingShots;
    auto saveShots = [&] {
        if (pendingShots.empty() || options.screenshotDir.empty()) return;
        eng::RenderDevice* device = eng::RenderDevice::Current();
        for (const std::string& name : pendingShots) {
            const std::string path = eng::Paths::Join(options.screenshotDir, name + ".png");
            if (device && device->SaveFramePng(path)) eng::Log::Info("[App] screenshot " + path);
        }
        pendingShots.clear();
    };
    // Headless, only the frames that are saved get drawn: nobody sees the others.
    eng::PlatformBinding::Attach(engine, *platform, saveShots,
                                 [&] { return !options.headless || !pendingShots.empty(); });

    AppContext context{options, *platform, script, [&](const std::string& name) { pendingShots.push_back(name); }};
    if (options.demo) {
        DemoScene::Build(context);
    } else if (options.level > 0) {
        LevelScene::Build(context);
    } else {
        MainSceneBuilder::Build(context);
        if (options.autoplay > 0) Autoplay::Attach(options.autoplay, options.seedSet ? options.seed : 1);
        if (!options.screenshotDir.empty()) ScreenshotWatcher::Attach(context.requestScreenshot);
    }

    if (options.headless) {
        std::signal(SIGTERM, RequestTerminate);
        std::signal(SIGINT, RequestTerminate);
    }
    if (options.frames > 0) {
        for (int i = 0; i < options.frames && gTerminateRequested == 0; ++i) engine.RunFrames(1);
    } else {
        engine.Run([] { return gTerminateRequested == 0; });
    }
    // Whatever still sits in a buffer (analytics, saved state) gets its chance to be written.
    eng::World::BroadcastApplicationQuit();
    if (!options.screenshotDir.empty()) {
        // The last frame as well, whatever the scene asked for.
        pendingShots.push_back(options.demo ? "demo_last_frame" : "last_frame");
        eng::RenderPipeline::RenderFrame();
        saveShots();
    }
    // The desktop's notification service and the window are let go before the platform goes.
    eng::LocalNotifications::OnOpened().Remove(platform.get());
    eng::LocalNotifications::SetPresenter(nullptr);
    eng::Log::CloseFile();
    return options.autoplay > 0 ? Autoplay::exitCode : 0;
}
