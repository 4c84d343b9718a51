#pragma once

#include <string>

#include "engine/device/LocaleInfo.h"

namespace eng {

class RenderDevice;
class AudioDevice;

// What the frame loop and the device services need from a backend (SDL window or headless).
// The app creates exactly one and makes it current; engine code reaches it only through here.
class Platform {
public:
    virtual ~Platform() = default;

    virtual bool headless() const = 0;

    // Reads pending OS events into Input and Application. False once the user asked to quit.
    virtual bool PumpEvents() = 0;
    // Shows the finished frame (the engine's loop does the pacing).
    virtual void Present() = 0;
    // False while the window is hidden or minimised, or the page is in the background.
    virtual bool visible() const { return true; }
    // Waits up to `seconds` for the next OS event, instead of sleeping through it.
    virtual void WaitForEvent(double seconds);

    virtual RenderDevice& renderDevice() = 0;
    virtual AudioDevice& audioDevice() = 0;

    // Raw device calls; Device wraps them with the game's rules.
    virtual void Vibrate(int milliseconds) = 0;
    virtual bool OpenURL(const std::string& url) = 0;
    virtual LocaleInfo PreferredLocale() = 0;
    virtual void SetTextInputActive(bool active) = 0;
    // The per-user folder the OS suggests for saved data.
    virtual std::string DefaultDataDir() = 0;
    // Brings the game's window to front (a clicked notification); nothing where there is none.
    virtual void RaiseWindow() {}

    static Platform* Current();
    static void SetCurrent(Platform* platform);
};

}  // namespace eng
