#pragma once

#include "platform/AppPlatform.h"

// The desktop: an SDL window, or headless for tests, the bot and the soaks; the loop runs in main.
class DesktopAppPlatform : public AppPlatform {
public:
    int Main(AppOptions options) override;
    std::unique_ptr<eng::Platform> MakePlatform(const AppOptions& options, eng::HeadlessInputScript** script) override;
    std::string UserDataDir() override;
    void AttachHostServices(const AppOptions& options, eng::Platform& platform) override;
    void DetachHostServices(eng::Platform& platform) override;
    void AttachDevTools(const AppOptions& options, eng::Platform& platform) override;
};
