/*
 * Picks the backend and ties the game to the desktop's services, with this object passed to
 * App::Run as the host. AttachHostServices and DetachHostServices are a pair keyed by the
 * platform's address, so both need the same platform, and the second must run while it is still
 * alive.
 */
#include "platform/desktop/DesktopAppPlatform.h"

#include "App.h"
#include "dev/soak/FaultInjector.h"
#include "dev/soak/SoakWatch.h"

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/backend/linux/DesktopNotificationPresenter.h"
#include "engine/sdk/notifications/LocalNotifications.h"

std::unique_ptr<AppPlatform> AppPlatform::Create() { return std::make_unique<DesktopAppPlatform>(); }

int DesktopAppPlatform::Main(AppOptions options) { return App::Run(options, *this); }

std::unique_ptr<eng::Platform> DesktopAppPlatform::MakePlatform(const AppOptions& o, eng::HeadlessInputScript** script)
{
    if (o.headless) {
        eng::HeadlessPlatform::Options ho;
        // The width decides for both: without a positive width the height is ignored and the
        // backend's own size stays.
        if (o.width > 0) {
            ho.width = o.width;
            ho.height = o.height;
        }
        if (!o.locale.empty()) ho.locale = eng::LocaleInfo::Parse(o.locale);
        auto p = std::make_unique<eng::HeadlessPlatform>(ho);
        *script = &p->script();
        return p;
    }
    // script is not written on this path, so a caller that wants to tell the two cases apart has
    // to set it to null beforehand.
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

std::string DesktopAppPlatform::UserDataDir() { return eng::SdlPlatform::UserDataDir(); }

void DesktopAppPlatform::AttachHostServices(const AppOptions& options, eng::Platform& platform)
{
    eng::Log::OpenFile(eng::Paths::Join(eng::Paths::DataDir(), "seekcozy.log"));
    if (options.headless) return;
    // Reminders that fall due while the window is in the background go to the desktop; a click
    // on one brings the window back.
    eng::LocalNotifications::SetPresenter(std::make_shared<eng::DesktopNotificationPresenter>(
        "seekcozy", eng::Paths::Join(eng::Paths::ContentDir(), "ui/icon_gift.png")));
    eng::Platform* window = &platform;
    eng::LocalNotifications::OnOpened().Add(window, [window](const std::string&) { window->RaiseWindow(); });
}

void DesktopAppPlatform::DetachHostServices(eng::Platform& platform)
{
    eng::LocalNotifications::OnOpened().Remove(&platform);
    eng::LocalNotifications::SetPresenter(nullptr);
    // Closed last, so that anything logged by the steps above can still reach the file.
    eng::Log::CloseFile();
}

void DesktopAppPlatform::AttachDevTools(const AppOptions& options, eng::Platform& platform)
{
    if (!options.faults) return;
    SoakWatch::Attach();
    // With a window the cast gives null; the injector then skips its window size faults and runs
    // the rest.
    FaultInjector::Attach(dynamic_cast<eng::HeadlessPlatform*>(&platform), options.faultsSeed);
}
