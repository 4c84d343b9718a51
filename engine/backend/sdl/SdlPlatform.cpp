/*
 * Opens the window and picks a renderer, then builds the render, image, text and audio objects and
 * makes this platform and the first three of those current for the rest of the engine. A failure
 * on the way leaves mDevice null, which ok() reports and PumpEvents turns into a request to stop.
 * Each turn of the main loop pumps events, draws through the device and presents. Window and
 * output sizes go to the event translator and Screen before any event is translated.
 */
#include "engine/backend/sdl/SdlPlatform.h"

#include <SDL2/SDL.h>

#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/backend/sdl/SdlTextEngine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/text/TextEngine.h"

namespace eng {

SdlPlatform::SdlPlatform(const Options& options) : mOptions(options)
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    // Fingers and the mouse are read separately; no synthesised copies of either.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Each early return below leaves mDevice null and the current platform, device, codec and text
    // engine untouched, since those are set only once everything exists.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(std::string("[SdlPlatform] SDL_Init failed: ") + SDL_GetError());
        return;
    }
    mWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!mWindow) {
        Log::Error(std::string("[SdlPlatform] cannot open a window: ") + SDL_GetError());
        return;
    }
    // SDL_RENDER_DRIVER=software asks for the software renderer (what a machine without a GPU
    // driver gets anyway).
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software = driver != nullptr && SDL_strcasecmp(driver, "software") == 0;
    SDL_Renderer* renderer = nullptr;
    if (!software) {
        // In step with the display where the renderer offers it: no frame is drawn that is never seen.
        renderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Asking for vsync can itself make creation fail, so an accelerated renderer without it is
        // tried before falling back to software.
        if (!renderer) renderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer)
            Log::Warning(std::string("[SdlPlatform] no accelerated renderer (") + SDL_GetError() + "), using software");
    }
    if (!renderer) {
        // The software renderer draws into the window's own surface. SDL would put that surface in
        // a GPU texture and composite the whole of it for every present, even of a few changed
        // rectangles; the window system's own image takes just those rectangles.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        renderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        Log::Error(std::string("[SdlPlatform] no renderer: ") + SDL_GetError());
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    Log::Info(std::string("[SdlPlatform] renderer: ") + info.name);
    // The device owns the renderer from here and destroys it in its destructor.
    mDevice = std::make_unique<SdlRenderDevice>(renderer);
    // Without this EndFrame would flush its queue and return, leaving the window unchanged.
    mDevice->SetPresents(true);
    mDevice->SetReleasesUploadedPixels(true);
    mCodec = std::make_unique<SdlImageCodec>();
    mText = std::make_unique<SdlTextEngine>(SdlTextEngine::DefaultFontDirs());
    mAudio = std::make_unique<SdlAudioDevice>();
    // SDL starts text input by itself on desktops; it stays off until SetTextInputActive asks for
    // it.
    SDL_StopTextInput();

    Platform::SetCurrent(this);
    RenderDevice::SetCurrent(mDevice.get());
    ImageCodec::SetCurrent(mCodec.get());
    TextEngine::SetCurrent(mText.get());
    RefreshSizes();
}

// Everything is released by hand because SDL_Quit runs in this body, before the members' own
// destructors. The device goes before the window, as it destroys the renderer drawing into it.
SdlPlatform::~SdlPlatform()
{
    if (Platform::Current() == this) Platform::SetCurrent(nullptr);
    if (mHaptic) SDL_HapticClose(mHaptic);
    mAudio.reset();
    mText.reset();
    mCodec.reset();
    mDevice.reset();
    if (mWindow) SDL_DestroyWindow(mWindow);
    SDL_Quit();
}

// On a high-density display the two sizes differ: a 540 x 960 window at double density has a 1080
// x 1920 output. Needs a live mDevice.
void SdlPlatform::RefreshSizes()
{
    int ww = 0, wh = 0;
    SDL_GetWindowSize(mWindow, &ww, &wh);
    const int ow = mDevice->width();
    const int oh = mDevice->height();
    mTranslator.SetSizes(ww, wh, ow, oh);
    Screen::SetSize(ow, oh);
}

bool SdlPlatform::PumpEvents()
{
    if (!mDevice) return false;
    RefreshSizes();
    bool keepRunning = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT) {
            // Events queued behind the resize are then translated with the new sizes.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSizes();
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                // What the window shows was lost or never drawn: the next frame is drawn whole.
                RenderPipeline::ForgetShownFrame();
                break;
            default:
                break;
            }
        }
        // A request to stop does not break the loop: the rest of the queue is still drained, and
        // false is returned at the end.
        if (!mTranslator.Translate(e)) keepRunning = false;
    }
    return keepRunning;
}

void SdlPlatform::Present()
{
    if (!mDevice) return;
    mDevice->EndFrame();
}

bool SdlPlatform::visible() const
{
    if (!mWindow) return false;
    // Only hidden and minimised count; a window covered by others is still visible.
    return (SDL_GetWindowFlags(mWindow) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void SdlPlatform::WaitForEvent(double seconds)
{
    // Returns as soon as an event arrives and leaves it queued for the next frame's pump.
    const int ms = static_cast<int>(seconds * 1000.0);
    // The cast truncates: 0.25 s waits up to 250 ms, while anything under a millisecond returns at
    // once.
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

RenderDevice& SdlPlatform::renderDevice() { return *mDevice; }

AudioDevice& SdlPlatform::audioDevice()
{
    // Still empty when the constructor returned early, so it is made on first use.
    if (!mAudio) mAudio = std::make_unique<SdlAudioDevice>();
    return *mAudio;
}

void SdlPlatform::Vibrate(int milliseconds)
{
    // The haptic subsystem is started on the first call only; a failure is remembered and later
    // calls just log.
    if (!mHapticTried) {
        mHapticTried = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
            mHaptic = SDL_HapticOpen(0);
            // A device that cannot rumble is closed again, so a non-null mHaptic is ready to play.
            if (mHaptic && SDL_HapticRumbleInit(mHaptic) != 0) {
                SDL_HapticClose(mHaptic);
                mHaptic = nullptr;
            }
        }
    }
    if (mHaptic) {
        SDL_HapticRumblePlay(mHaptic, 0.75f, static_cast<Uint32>(milliseconds));
        return;
    }
    Log::Debug("[Device::Vibrate] no haptic device: " + std::to_string(milliseconds) + " ms");
}

bool SdlPlatform::OpenURL(const std::string& url)
{
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(std::string("[SdlPlatform::OpenURL] ") + SDL_GetError());
        return false;
    }
    return true;
}

LocaleInfo SdlPlatform::PreferredLocale()
{
    LocaleInfo info;
    // The locale given in the options wins over the system's.
    if (!mOptions.locale.empty()) return LocaleInfo::Parse(mOptions.locale);
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return info;
    if (locales[0].language) {
        // The first entry is the most preferred one. Language "ar" with country "EG" parses as
        // "ar_EG", and without a country as "ar".
        info = LocaleInfo::Parse(std::string(locales[0].language) +
                                 (locales[0].country ? std::string("_") + locales[0].country : std::string()));
    }
    SDL_free(locales);
    return info;
}

void SdlPlatform::SetTextInputActive(bool active)
{
    if (active) SDL_StartTextInput();
    else SDL_StopTextInput();
}

std::string SdlPlatform::DefaultDataDir() { return UserDataDir(); }

void SdlPlatform::RaiseWindow()
{
    if (!mWindow)
        return;
    if (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(mWindow);
    SDL_RaiseWindow(mWindow);
}

std::string SdlPlatform::UserDataDir()
{
    // SDL creates the folder if needed and hands over a string to be freed here; an empty result
    // means no folder was available.
    char* path = SDL_GetPrefPath("quillmoss", "seekcozy");
    if (!path) return {};
    std::string out(path);
    SDL_free(path);
    return out;
}

}  // namespace eng
