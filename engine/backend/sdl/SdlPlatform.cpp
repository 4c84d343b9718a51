#include "engine/backend/sdl/SdlPlatform.h"

#include <SDL2/SDL.h>

#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/backend/sdl/SdlTextEngine.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/text/TextEngine.h"

namespace eng {

SdlPlatform::SdlPlatform(const Options& options) : mOptions(options)
{
    SdlWindow::Options wo;
    wo.title = options.title;
    wo.x = SDL_WINDOWPOS_CENTERED;
    wo.y = SDL_WINDOWPOS_CENTERED;
    wo.width = options.width;
    wo.height = options.height;
    wo.portrait = true;
    wo.vsync = true;
    wo.softwareOnWindowSurface = true;
    mWindow = std::make_unique<SdlWindow>(wo);
    // SDL's Android port runs where the store's app takes "market://" links; a desktop has none.
    Application::SetHasStoreApp(SDL_strcmp(SDL_GetPlatform(), "Android") == 0);
    SDL_Renderer* renderer = mWindow->TakeRenderer();
    if (!renderer) return;
    mDevice = std::make_unique<SdlRenderDevice>(renderer);
    mDevice->SetPresents(true);
    mDevice->SetReleasesUploadedPixels(true);
    mCodec = std::make_unique<SdlImageCodec>();
    mText = std::make_unique<SdlTextEngine>(SdlTextEngine::DefaultFontDirs());
    mAudio = std::make_unique<SdlAudioDevice>();
    SDL_StopTextInput();

    Platform::SetCurrent(this);
    RenderDevice::SetCurrent(mDevice.get());
    ImageCodec::SetCurrent(mCodec.get());
    TextEngine::SetCurrent(mText.get());
    RefreshSizes();
}

SdlPlatform::~SdlPlatform()
{
    if (Platform::Current() == this) Platform::SetCurrent(nullptr);
    if (mHaptic) SDL_HapticClose(mHaptic);
    mAudio.reset();
    mText.reset();
    mCodec.reset();
    mDevice.reset();
    mWindow.reset();
}

void SdlPlatform::RefreshSizes()
{
    int ww = 0, wh = 0;
    mWindow->Size(ww, wh);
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
    if (!mWindow->window()) return false;
    return (SDL_GetWindowFlags(mWindow->window()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void SdlPlatform::WaitForEvent(double seconds)
{
    // Returns as soon as an event arrives and leaves it queued for the next frame's pump.
    const int ms = static_cast<int>(seconds * 1000.0);
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

RenderDevice& SdlPlatform::renderDevice() { return *mDevice; }

AudioDevice& SdlPlatform::audioDevice()
{
    if (!mAudio) mAudio = std::make_unique<SdlAudioDevice>();
    return *mAudio;
}

void SdlPlatform::Vibrate(int milliseconds)
{
    if (!mHapticTried) {
        mHapticTried = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
            mHaptic = SDL_HapticOpen(0);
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
    if (!mOptions.locale.empty()) return LocaleInfo::Parse(mOptions.locale);
    return SdlWindow::PreferredLocale();
}

void SdlPlatform::SetTextInputActive(bool active) { SdlWindow::SetTextInputActive(active); }

std::string SdlPlatform::DefaultDataDir() { return UserDataDir(); }

void SdlPlatform::RaiseWindow()
{
    SDL_Window* window = mWindow->window();
    if (!window)
        return;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(window);
    SDL_RaiseWindow(window);
}

std::string SdlPlatform::UserDataDir()
{
    char* path = SDL_GetPrefPath("quillmoss", "seekcozy");
    if (!path) return {};
    std::string out(path);
    SDL_free(path);
    return out;
}

}  // namespace eng
