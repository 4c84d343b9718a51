#include "engine/backend/sdl/SdlWindow.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace eng {

SdlWindow::SdlWindow(const Options& options)
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (options.portrait) SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    // Fingers and the mouse are read separately; no synthesised copies of either.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(options.logTag + " SDL_Init failed: " + SDL_GetError());
        return;
    }
    mStarted = true;
    mWindow = SDL_CreateWindow(options.title.c_str(), options.x, options.y, options.width, options.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!mWindow) {
        Log::Error(options.logTag + " cannot open a window: " + SDL_GetError());
        return;
    }
    mRenderer = CreateRenderer(options);
    if (!mRenderer) {
        Log::Error(options.logTag + " no renderer: " + SDL_GetError());
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(mRenderer, &info);
    Log::Info(options.logTag + " renderer: " + info.name);
}

SDL_Renderer* SdlWindow::CreateRenderer(const Options& options)
{
    // A machine without a GPU driver gets the software renderer anyway; SDL_RENDER_DRIVER=software asks for it.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software = options.softwareOnWindowSurface && driver != nullptr && SDL_strcasecmp(driver, "software") == 0;
    SDL_Renderer* renderer = nullptr;
    if (!software) {
        // With vsync no frame is drawn that is never seen; a renderer that cannot do it is still taken.
        if (options.vsync)
            renderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) renderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer)
            Log::Warning(options.logTag + " no accelerated renderer (" + SDL_GetError() + "), drawing in software");
    }
    if (!renderer) {
        // Otherwise SDL would put the window's surface in a GPU texture and composite the whole of
        // it for every present, even of a few changed rectangles.
        if (options.softwareOnWindowSurface)
            SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        renderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
    }
    return renderer;
}

SdlWindow::~SdlWindow()
{
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mWindow) SDL_DestroyWindow(mWindow);
    if (mStarted) SDL_Quit();
}

SDL_Renderer* SdlWindow::TakeRenderer()
{
    SDL_Renderer* renderer = mRenderer;
    mRenderer = nullptr;
    return renderer;
}

void SdlWindow::Size(int& width, int& height) const
{
    width = 0;
    height = 0;
    if (mWindow) SDL_GetWindowSize(mWindow, &width, &height);
}

LocaleInfo SdlWindow::PreferredLocale()
{
    LocaleInfo info;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return info;
    if (locales[0].language) {
        info = LocaleInfo::Parse(std::string(locales[0].language) +
                                 (locales[0].country ? std::string("_") + locales[0].country : std::string()));
    }
    SDL_free(locales);
    return info;
}

void SdlWindow::SetTextInputActive(bool active)
{
    if (active) SDL_StartTextInput();
    else SDL_StopTextInput();
}

}  // namespace eng
