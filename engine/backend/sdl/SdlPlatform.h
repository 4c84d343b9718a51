#pragma once

#include <memory>
#include <string>

#include "engine/backend/sdl/SdlEventTranslator.h"
#include "engine/device/Platform.h"

struct _SDL_Haptic;

namespace eng {

class SdlAudioDevice;
class SdlImageCodec;
class SdlRenderDevice;
class SdlTextEngine;
class SdlWindow;

// A desktop (or Android) window for a phone held upright.
class SdlPlatform : public Platform {
public:
    struct Options {
        std::string title = "seekcozy";
        int width = 540;   // logical pixels
        int height = 960;
        std::string locale;  // a tag ("ar_EG") that replaces the system's preferred locale
    };

    explicit SdlPlatform(const Options& options);
    ~SdlPlatform() override;

    // False when no window could be opened (the app then reports it and exits).
    bool ok() const { return mDevice != nullptr; }

    bool headless() const override { return false; }
    bool PumpEvents() override;
    void Present() override;
    bool visible() const override;
    void WaitForEvent(double seconds) override;
    RenderDevice& renderDevice() override;
    AudioDevice& audioDevice() override;
    void Vibrate(int milliseconds) override;
    bool OpenURL(const std::string& url) override;
    LocaleInfo PreferredLocale() override;
    void SetTextInputActive(bool active) override;
    std::string DefaultDataDir() override;
    void RaiseWindow() override;

    // The per-user data folder, without opening a window.
    static std::string UserDataDir();

private:
    void RefreshSizes();

    // First, so it goes last: the window and SDL outlive everything drawn or played through them.
    std::unique_ptr<SdlWindow> mWindow;
    std::unique_ptr<SdlRenderDevice> mDevice;
    std::unique_ptr<SdlImageCodec> mCodec;
    std::unique_ptr<SdlTextEngine> mText;
    std::unique_ptr<SdlAudioDevice> mAudio;
    Options mOptions;
    _SDL_Haptic* mHaptic = nullptr;
    bool mHapticTried = false;
    SdlEventTranslator mTranslator;
};

}  // namespace eng
