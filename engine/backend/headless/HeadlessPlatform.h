#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessAudioDevice.h"
#include "engine/backend/headless/HeadlessInputScript.h"
#include "engine/device/Platform.h"

struct SDL_Surface;

namespace eng {

class SdlRenderDevice;
class SdlImageCodec;
class SdlTextEngine;

// No window: SDL's software renderer draws into an offscreen surface, the clocks advance by a
// fixed step per frame without sleeping, input comes from a script.
class HeadlessPlatform : public Platform {
public:
    struct Options {
        int width = 1080;
        int height = 1920;
        LocaleInfo locale{"en", "US", ""};
    };

    HeadlessPlatform();
    explicit HeadlessPlatform(const Options& options);
    ~HeadlessPlatform() override;

    // Makes this platform, its render device, image codec and text engine the current ones.
    void MakeCurrent();

    HeadlessInputScript& script() { return mScript; }
    HeadlessAudioDevice& audio() { return mAudio; }
    long long framesPumped() const { return mFrame; }
    const std::vector<std::string>& openedUrls() const { return mOpenedUrls; }
    const std::vector<int>& vibrations() const { return mVibrations; }
    void SetLocale(const LocaleInfo& locale) { mOptions.locale = locale; }
    // The phone turned or another phone: a new frame of that size, as a window's size change would give.
    // Textures are uploaded again to the new surface's renderer on their next draw.
    void Resize(int width, int height);
    bool textInputActive() const { return mTextInput; }

    bool headless() const override { return true; }
    bool PumpEvents() override;
    void Present() override;
    // The simulated clock never waits.
    void WaitForEvent(double) override {}
    RenderDevice& renderDevice() override;
    AudioDevice& audioDevice() override { return mAudio; }
    void Vibrate(int milliseconds) override;
    bool OpenURL(const std::string& url) override;
    LocaleInfo PreferredLocale() override { return mOptions.locale; }
    void SetTextInputActive(bool active) override { mTextInput = active; }
    std::string DefaultDataDir() override;

private:
    Options mOptions;
    SDL_Surface* mSurface = nullptr;
    std::unique_ptr<SdlRenderDevice> mDevice;
    std::unique_ptr<SdlImageCodec> mCodec;
    std::unique_ptr<SdlTextEngine> mText;
    HeadlessAudioDevice mAudio;
    HeadlessInputScript mScript;
    long long mFrame = 0;
    std::vector<std::string> mOpenedUrls;
    std::vector<int> mVibrations;
    bool mTextInput = false;
};

}  // namespace eng
