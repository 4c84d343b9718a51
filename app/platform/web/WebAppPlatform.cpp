#include "platform/web/WebAppPlatform.h"

#include <emscripten.h>

#include <string>

#include "App.h"
#include "dev/WebProbe.h"
#include "platform/web/WebPageBridge.h"

#include "engine/backend/web/WebPlatform.h"
#include "engine/backend/web/WebStorage.h"

std::unique_ptr<AppPlatform> AppPlatform::Create() { return std::make_unique<WebAppPlatform>(); }

int WebAppPlatform::Main(AppOptions options)
{
    // The page preloads the content into /content. The browser calls one frame per animation frame.
    if (options.contentDir.empty())
        options.contentDir = "/content";
    int exitCode = 0;
    static std::unique_ptr<App> app = App::Start(options, *this, exitCode);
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
}

std::unique_ptr<eng::Platform> WebAppPlatform::MakePlatform(const AppOptions&, eng::HeadlessInputScript**)
{
    // In a browser page there is one platform: the page's canvas.
    auto p = std::make_unique<eng::WebPlatform>();
    if (!p->ok()) return nullptr;
    return p;
}

std::string WebAppPlatform::UserDataDir() { return eng::WebStorage::DataDir; }

// The page's tests call this; the text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* seekcozy_web_probe()
{
    static std::string text;
    text = WebProbe::StateJson();
    return text.c_str();
}
