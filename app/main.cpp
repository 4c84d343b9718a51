#include <cstdio>
#include <string>
#include <vector>

#include "App.h"
#include "AppOptions.h"

#include "engine/sdk/PlatformSettings.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <memory>

#include "WebPageBridge.h"
#include "WebProbe.h"
#endif

int main(int argc, char** argv)
{
    // The local SDKs' options (--offline, --ads-*, --platform) go to their settings first; they stay on
    // top of the settings files, which are read once the game's folders are known.
    std::vector<std::string> args(argv, argv + argc);
    if (args.empty())
        args.emplace_back("seekcozy");
    std::vector<std::string> rest = eng::PlatformSettings::ApplyCommandLine({args.begin() + 1, args.end()});
    rest.insert(rest.begin(), args.front());
    std::vector<const char*> gameArgs;
    for (const std::string& a : rest)
        gameArgs.push_back(a.c_str());

    AppOptions options;
    std::string error;
    if (!AppOptions::Parse(static_cast<int>(gameArgs.size()), gameArgs.data(), options, error)) {
        std::fprintf(stderr, "seekcozy: %s\n%s", error.c_str(), AppOptions::Usage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", AppOptions::Usage());
        return 0;
    }
    if (options.version) {
        std::printf("seekcozy %s\n", SEEKCOZY_VERSION);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // The page preloads the content into /content. The browser calls one frame per animation frame;
    // main returns and the page keeps the game alive.
    if (options.contentDir.empty())
        options.contentDir = "/content";
    int exitCode = 0;
    static std::unique_ptr<App> app = App::Start(options, exitCode);
    if (!app)
        return exitCode;
    WebPageBridge::Attach();
    emscripten_set_main_loop([] {
        const double start = emscripten_get_now();
        const bool goOn = app->Step();
        WebPageBridge::Frame();
        WebProbe::RecordFrame(emscripten_get_now() - start);
        if (!goOn) {
            emscripten_cancel_main_loop();
            app->Finish();
        }
    }, 0, false);
    return 0;
#else
    return App::Run(options);
#endif
}
