#include "engine/backend/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL2/SDL.h>

#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/backend/sdl/SdlTextEngine.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/backend/web/WebAudioDevice.h"
#include "engine/backend/web/WebImageCodec.h"
#include "engine/backend/web/WebStorage.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/device/Application.h"
#include "engine/device/UrlPolicy.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/SafeArea.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void seekcozy_web_back() { eng::Input::FeedBack(); }

EMSCRIPTEN_KEEPALIVE void seekcozy_web_page_hidden() { eng::WebPlatform::PageVisibility(false); }

}  // extern "C"

// clang-format off
// The back gesture (or the browser's back button) leaves one history entry of ours behind, which
// is put back at once, so Back reaches the game. Where Back leaves the game (the start screen), the
// entry is not put back and the browser goes on back, out of the page; an installed app, which
// has no page to go back to, closes.
EM_JS(void, seekcozy_web_listen_page, (), {
    Module.seekcozyBackLeaves = false;
    if (window.history && history.pushState) {
        history.pushState({ seekcozy: true }, "");
        window.addEventListener("popstate", function() {
            if (Module.seekcozyBackLeaves) {
                var installed = window.matchMedia && (matchMedia("(display-mode: fullscreen)").matches ||
                                                      matchMedia("(display-mode: standalone)").matches);
                if (installed) window.close();
                history.back();
                return;
            }
            history.pushState({ seekcozy: true }, "");
            _seekcozy_web_back();
        });
        // Come back to from the browser's history after leaving: our entry is put back.
        window.addEventListener("pageshow", function(e) {
            if (e.persisted && !(history.state && history.state.seekcozy)) history.pushState({ seekcozy: true }, "");
        });
    }
    window.addEventListener("pagehide", function() { _seekcozy_web_page_hidden(); });
});

EM_JS(void, seekcozy_web_set_back_leaves, (int leaves), { Module.seekcozyBackLeaves = !!leaves; });

// The page (index.html) does the work: the game only says what it wants.
EM_JS(void, seekcozy_web_keep_bundles, (const char* lines), {
    var urls = UTF8ToString(lines).split("\n").filter(function(u) { return u.length > 0; });
    if (Module.seekcozyKeepBundles) Module.seekcozyKeepBundles(urls);
});
EM_JS(void, seekcozy_web_persist_storage, (), {
    if (Module.seekcozyPersistStorage) Module.seekcozyPersistStorage();
});
EM_JS(void, seekcozy_web_set_language, (const char* code), {
    document.documentElement.lang = UTF8ToString(code).replace("_", "-");
});

// The phone's safe area (notch, rounded corners, home bar) as canvas pixels cut off each side of the
// canvas, from the page's measure of env(safe-area-inset-*): left, top, right, bottom.
EM_JS(int, seekcozy_web_safe_inset, (int side), {
    var m = Module.seekcozySafeInsets ? Module.seekcozySafeInsets() : null;
    if (!m) return 0;
    var r = Module.canvas.getBoundingClientRect();
    var vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    var css = [Math.max(0, m.left - r.left), Math.max(0, m.top - r.top),
               Math.max(0, r.right - (vw - m.right)), Math.max(0, r.bottom - (vh - m.bottom))][side];
    var scale = side % 2 === 0 ? Module.canvas.width / Math.max(1, r.width) : Module.canvas.height / Math.max(1, r.height);
    return Math.max(0, Math.round(css * scale));
});

// The canvas's size on the page (the page's style decides it: the viewport, or a portrait column).
EM_JS(int, seekcozy_web_canvas_width, (), {
    return Math.max(1, Math.round(Module.canvas.getBoundingClientRect().width));
});
EM_JS(int, seekcozy_web_canvas_height, (), {
    return Math.max(1, Math.round(Module.canvas.getBoundingClientRect().height));
});

// The page's own folder: scene bundles are fetched from there.
EM_JS(char*, seekcozy_web_page_folder, (), {
    var folder = new URL(".", window.location.href).href;
    return allocateUTF8(folder);
});

EM_JS(void, seekcozy_web_vibrate, (int ms), { if (navigator.vibrate) navigator.vibrate(ms); });

EM_JS(int, seekcozy_web_open_url, (const char* url), {
    var w = window.open(UTF8ToString(url), "_blank", "noopener");
    return w === null ? 0 : 1;
});
// clang-format on

namespace eng {

namespace {

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    WebPlatform::PageVisibility(!event->hidden);
    return EM_FALSE;
}

}  // namespace

WebPlatform::WebPlatform()
{
    // The canvas is sized by the page; SDL follows its size at the pixel ratio.
    SdlWindow::Options wo;
    wo.logTag = "[WebPlatform]";
    wo.width = seekcozy_web_canvas_width();
    wo.height = seekcozy_web_canvas_height();
    mWindow = std::make_unique<SdlWindow>(wo);
    SDL_Renderer* renderer = mWindow->TakeRenderer();
    if (!renderer) return;
    mDevice = std::make_unique<SdlRenderDevice>(renderer);
    mDevice->SetPresents(true);
    mCodec = std::make_unique<WebImageCodec>();
    mText = std::make_unique<SdlTextEngine>(SdlTextEngine::DefaultFontDirs());
    mAudio = std::make_unique<WebAudioDevice>();
    SDL_StopTextInput();

    Platform::SetCurrent(this);
    RenderDevice::SetCurrent(mDevice.get());
    ImageCodec::SetCurrent(mCodec.get());
    TextEngine::SetCurrent(mText.get());
    RefreshSizes();

    char* folder = seekcozy_web_page_folder();
    Paths::SetDownloadUrl(folder ? folder : "");
    std::free(folder);
    PlayerPrefs::SetSavedHook([] { WebStorage::SyncOut(PlayerPrefs::FilePath()); });
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    seekcozy_web_listen_page();
}

WebPlatform::~WebPlatform()
{
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    PlayerPrefs::SetSavedHook({});
    if (Platform::Current() == this) Platform::SetCurrent(nullptr);
    mAudio.reset();
    mText.reset();
    mCodec.reset();
    mDevice.reset();
    mWindow.reset();
}

void WebPlatform::PageVisibility(bool visible)
{
    if (visible) {
        Application::SetFocused(true);
        return;
    }
    // Frames stop while the page is hidden, so the game hears of it now, saves what it saves on
    // focus loss, and the data folder goes out to the browser's storage before the page may be gone.
    Input::FeedCancelAll();
    Application::SetFocused(false);
    WebStorage::SyncOut(PlayerPrefs::FilePath());
}

void WebPlatform::RefreshSizes()
{
    int ww = 0, wh = 0;
    mWindow->Size(ww, wh);
    const int ow = mDevice->width();
    const int oh = mDevice->height();
    mTranslator.SetSizes(ww, wh, ow, oh);
    Screen::SetSize(ow, oh);
    RefreshSafeArea();
}

void WebPlatform::RefreshSafeArea()
{
    SafeArea::SetInsets(seekcozy_web_safe_inset(0), seekcozy_web_safe_inset(1), seekcozy_web_safe_inset(2),
                        seekcozy_web_safe_inset(3));
}

void WebPlatform::KeepBundles(const std::vector<std::string>& urls)
{
    // One address a line (an address has no line breaks).
    std::string lines;
    for (const std::string& url : urls)
        if (url.find('\n') == std::string::npos)
            lines += url + "\n";
    seekcozy_web_keep_bundles(lines.c_str());
}

void WebPlatform::AskPersistentStorage() { seekcozy_web_persist_storage(); }

void WebPlatform::SetPageLanguage(const std::string& code) { seekcozy_web_set_language(code.c_str()); }

void WebPlatform::SetBackLeaves(bool leaves) { seekcozy_web_set_back_leaves(leaves ? 1 : 0); }

bool WebPlatform::PumpEvents()
{
    if (!mDevice) return false;
    RefreshSizes();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            RefreshSizes();
        // A page is never quit from inside; closing the tab is page hide, handled above.
        if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING) continue;
        mTranslator.Translate(e);
    }
    return true;
}

void WebPlatform::Present()
{
    if (!mDevice) return;
    mDevice->EndFrame();
}

RenderDevice& WebPlatform::renderDevice() { return *mDevice; }

AudioDevice& WebPlatform::audioDevice()
{
    if (!mAudio) mAudio = std::make_unique<WebAudioDevice>();
    return *mAudio;
}

void WebPlatform::Vibrate(int milliseconds) { seekcozy_web_vibrate(milliseconds); }

bool WebPlatform::OpenURL(const std::string& url)
{
    if (!UrlPolicy::IsAllowed(url)) {
        Log::Warning("[WebPlatform::OpenURL] refused: " + url);
        return false;
    }
    return seekcozy_web_open_url(url.c_str()) != 0;
}

LocaleInfo WebPlatform::PreferredLocale() { return SdlWindow::PreferredLocale(); }

void WebPlatform::SetTextInputActive(bool active) { SdlWindow::SetTextInputActive(active); }

std::string WebPlatform::DefaultDataDir() { return WebStorage::DataDir; }

}  // namespace eng
