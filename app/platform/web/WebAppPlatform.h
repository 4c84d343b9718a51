#pragma once

#include "platform/AppPlatform.h"

// A browser page: the page's canvas, its storage as the data folder, and the browser's animation
// frames driving the game (main returns and the page keeps the game alive).
class WebAppPlatform : public AppPlatform {
public:
    int Main(AppOptions options) override;
    std::unique_ptr<eng::Platform> MakePlatform(const AppOptions& options, eng::HeadlessInputScript** script) override;
    std::string UserDataDir() override;
    // In a browser every line goes to the page's console (a log file would only grow in its storage),
    // and the page has no notification service of its own.
    void AttachHostServices(const AppOptions&, eng::Platform&) override {}
    void DetachHostServices(eng::Platform&) override {}
    void AttachDevTools(const AppOptions&, eng::Platform&) override {}
};
