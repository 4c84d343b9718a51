#pragma once

#include <string>

#include "engine/device/LocaleInfo.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

// SDL started, one window and a renderer for it: what the desktop window and the browser's canvas
// open alike. The renderer goes to an SdlRenderDevice, which destroys it; the window and SDL itself
// go with this object, so it is the last thing a platform lets go of.
class SdlWindow {
public:
    struct Options {
        std::string logTag = "[SdlPlatform]";  // the owner's tag on every line logged here
        std::string title = "seekcozy";
        int x = 0;
        int y = 0;
        int width = 540;  // logical pixels
        int height = 960;
        // Ask the system for a portrait screen (a phone's orientation lock).
        bool portrait = false;
        // Present in step with the display where the renderer offers it. Off in a browser, whose
        // frames already come one per animation frame.
        bool vsync = false;
        // SDL_RENDER_DRIVER=software skips the accelerated renderer, and the software renderer then
        // draws into the window system's own image instead of a GPU texture SDL composites whole.
        bool softwareOnWindowSurface = false;
    };

    explicit SdlWindow(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Null when SDL, the window or every renderer failed (logged).
    SDL_Window* window() const { return mWindow; }
    // Taken once by whoever draws; null afterwards and on failure.
    SDL_Renderer* TakeRenderer();

    // The window's size in logical pixels.
    void Size(int& width, int& height) const;

    // The system's first preferred locale; empty when it says none.
    static LocaleInfo PreferredLocale();
    static void SetTextInputActive(bool active);
    // False where the system plainly has no GPU (a Linux machine with no device in /dev/dri), so
    // OpenGL could only run on the CPU.
    static bool GpuPresent();

private:
    SDL_Renderer* CreateRenderer(const Options& options);
    // The current OpenGL context's renderer name when it names a rasteriser running on the CPU;
    // empty for a GPU, or with no OpenGL context.
    static std::string CpuRasteriser();

    bool mStarted = false;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
};

}  // namespace eng
