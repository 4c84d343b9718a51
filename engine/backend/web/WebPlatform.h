#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlEventTranslator.h"
#include "engine/device/Platform.h"

namespace eng {

class SdlRenderDevice;
class SdlTextEngine;
class SdlWindow;
class WebAudioDevice;
class WebImageCodec;

// The game in a browser page: SDL's canvas as the page sizes it (the viewport on a phone held upright,
// a portrait column on a wide screen) at the device pixel ratio (WebGL
// through SDL's renderer, its software renderer where WebGL fails), browser touches as touches,
// the mouse as a finger, Esc and the browser's back gesture as Back. Page hide counts as focus
// loss and copies the data folder out to the browser's storage, as does every prefs save.
class WebPlatform : public Platform {
public:
    WebPlatform();
    ~WebPlatform() override;

    // False when no canvas could be drawn on.
    bool ok() const { return mDevice != nullptr; }

    bool headless() const override { return false; }
    bool PumpEvents() override;
    void Present() override;
    RenderDevice& renderDevice() override;
    AudioDevice& audioDevice() override;
    void Vibrate(int milliseconds) override;
    bool OpenURL(const std::string& url) override;
    LocaleInfo PreferredLocale() override;
    void SetTextInputActive(bool active) override;
    std::string DefaultDataDir() override;

    // The page was hidden or shown (tab switch, app switch, closing); called from the browser's events.
    static void PageVisibility(bool visible);

    // Tells the page which scene bundles the game wants at hand (the level being played first, then
    // the next ones): the page's offline copy fetches those it lacks in the background and drops the others.
    static void KeepBundles(const std::vector<std::string>& urls);
    // The player has progress worth keeping: the page asks the browser not to evict its storage.
    static void AskPersistentStorage();
    // The language the game's texts are in ("pt_br" style), for the page's lang attribute.
    static void SetPageLanguage(const std::string& code);
    // Whether Back now leaves the game (the start screen with nothing over it): the page then lets
    // the browser's back leave the page, or closes an installed app.
    static void SetBackLeaves(bool leaves);

private:
    void RefreshSizes();
    void RefreshSafeArea();

    // First, so it goes last: the canvas and SDL outlive everything drawn or played through them.
    std::unique_ptr<SdlWindow> mWindow;
    std::unique_ptr<SdlRenderDevice> mDevice;
    std::unique_ptr<WebImageCodec> mCodec;
    std::unique_ptr<SdlTextEngine> mText;
    std::unique_ptr<WebAudioDevice> mAudio;
    SdlEventTranslator mTranslator;
};

}  // namespace eng
