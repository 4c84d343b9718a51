/*
 * Draws into an offscreen SDL surface through a software renderer and makes itself, its render
 * device, codec and text engine the current ones. PumpEvents feeds the input script one frame per
 * call, and Present ends the device's frame. The surface is a raw pointer freed by hand, and the
 * device draws into it, so the device is always destroyed first.
 */
#include "engine/backend/headless/HeadlessPlatform.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/backend/sdl/SdlTextEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Screen.h"
#include "engine/text/TextEngine.h"

namespace eng {

HeadlessPlatform::HeadlessPlatform() : HeadlessPlatform(Options{}) {}

HeadlessPlatform::HeadlessPlatform(const Options& options) : mOptions(options)
{
    mOptions.width = std::max(1, mOptions.width);
    mOptions.height = std::max(1, mOptions.height);
    mSurface = SDL_CreateRGBSurfaceWithFormat(0, mOptions.width, mOptions.height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = mSurface ? SDL_CreateSoftwareRenderer(mSurface) : nullptr;
    if (!renderer) {
        Log::Error(std::string("[HeadlessPlatform] cannot create the software renderer: ") + SDL_GetError());
    } else {
        mDevice = std::make_unique<SdlRenderDevice>(renderer, mSurface);
    }
    mCodec = std::make_unique<SdlImageCodec>();
    mText = std::make_unique<SdlTextEngine>(SdlTextEngine::DefaultFontDirs());
    // mDevice may still be null here; renderDevice() then builds and registers the fallback when
    // it is first asked for.
    MakeCurrent();
}

void HeadlessPlatform::Resize(int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == mOptions.width && height == mOptions.height && mDevice) return;
    // The old frame goes first, so the two are never held at once. Textures uploaded to the old
    // renderer go with it; they name their device by a token they keep alive, so the new device can
    // never be taken for the old one.
    mDevice.reset();
    if (mSurface) SDL_FreeSurface(mSurface);
    mSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = mSurface ? SDL_CreateSoftwareRenderer(mSurface) : nullptr;
    if (!renderer) {
        Log::Error("[HeadlessPlatform] cannot resize to " + std::to_string(width) + "x" + std::to_string(height) + ": " +
                   SDL_GetError());
        if (mSurface) SDL_FreeSurface(mSurface);
        // renderDevice() frees mSurface when it is set, so a pointer left here would be freed
        // twice.
        mSurface = nullptr;
        renderDevice(); // the 1x1 fallback
        return;
    }
    mDevice = std::make_unique<SdlRenderDevice>(renderer, mSurface);
    // The new size is stored only on success and before MakeCurrent, which passes it on to Screen.
    mOptions.width = width;
    mOptions.height = height;
    MakeCurrent();
}

HeadlessPlatform::~HeadlessPlatform()
{
    // Another platform may have become current since; its registration must stay.
    if (Platform::Current() == this) Platform::SetCurrent(nullptr);
    mText.reset();
    mCodec.reset();
    mDevice.reset();
    if (mSurface) SDL_FreeSurface(mSurface);
}

void HeadlessPlatform::MakeCurrent()
{
    Platform::SetCurrent(this);
    if (mDevice) RenderDevice::SetCurrent(mDevice.get());
    ImageCodec::SetCurrent(mCodec.get());
    TextEngine::SetCurrent(mText.get());
    Screen::SetSize(mOptions.width, mOptions.height);
}

// The script counts from 0: the first call runs the steps of frame 0, and mFrame grows only
// afterwards. With no window to close, the answer is always true.
bool HeadlessPlatform::PumpEvents()
{
    mScript.RunFrame(mFrame);
    ++mFrame;
    return true;
}

void HeadlessPlatform::Present()
{
    if (mDevice) mDevice->EndFrame();
}

// Only the drawing target shrinks in the fallback: mOptions and Screen keep the size they had.
RenderDevice& HeadlessPlatform::renderDevice()
{
    if (!mDevice) {
        // A 1x1 surface always works; a failed big one should not take the process down.
        Log::Error("[HeadlessPlatform] falling back to a 1x1 surface");
        if (mSurface) SDL_FreeSurface(mSurface);
        mSurface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        mDevice = std::make_unique<SdlRenderDevice>(SDL_CreateSoftwareRenderer(mSurface), mSurface);
        RenderDevice::SetCurrent(mDevice.get());
    }
    return *mDevice;
}

void HeadlessPlatform::Vibrate(int milliseconds)
{
    mVibrations.push_back(milliseconds);
    Log::Debug("[Device::Vibrate] headless: " + std::to_string(milliseconds) + " ms");
}

// Opens nothing and reports success; the URL is kept for openedUrls().
bool HeadlessPlatform::OpenURL(const std::string& url)
{
    mOpenedUrls.push_back(url);
    return true;
}

std::string HeadlessPlatform::DefaultDataDir() { return Paths::DataDir(); }

}  // namespace eng
