#include "engine/backend/sdl/SdlWindow.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <system_error>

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

bool SdlWindow::GpuPresent()
{
#if defined(__linux__) && !defined(__ANDROID__)
    // Every GPU driver of a Linux desktop shows up as a device node here (card*, renderD*).
    std::error_code error;
    std::filesystem::directory_iterator it("/dev/dri", error);
    if (error) return false;
    int looked = 0;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
        if (++looked > 64) break;
    }
    return false;
#else
    return true;  // elsewhere the system's own GL is taken to be the GPU's
#endif
}

std::string SdlWindow::CpuRasteriser()
{
    constexpr unsigned kRendererString = 0x1F01;  // GL_RENDERER
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString && SDL_GL_GetCurrentContext() ? getString(kRendererString) : nullptr;
    if (!name) return "";
    std::string text;
    for (const unsigned char* c = name; *c && text.size() < 256; ++c) text.push_back(static_cast<char>(*c));
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader", "swrast"})
        if (SDL_strcasestr(text.c_str(), cpu)) return text;
    return "";
}

SDL_Renderer* SdlWindow::CreateRenderer(const Options& options)
{
    // A machine without a GPU driver gets the software renderer anyway; SDL_RENDER_DRIVER=software asks for it.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool software = options.softwareOnWindowSurface && driver != nullptr && SDL_strcasecmp(driver, "software") == 0;
    // With no GPU at all OpenGL would run on the CPU (see below), and loading it alone costs tens of
    // megabytes that stay mapped.
    if (!software && options.softwareOnWindowSurface && !driver && !GpuPresent()) {
        Log::Info(options.logTag + " no GPU here (no device in /dev/dri): drawing in software");
        software = true;
    }
    SDL_Renderer* renderer = nullptr;
    if (!software) {
        // With vsync no frame is drawn that is never seen; a renderer that cannot do it is still taken.
        if (options.vsync)
            renderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) renderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer)
            Log::Warning(options.logTag + " no accelerated renderer (" + SDL_GetError() + "), drawing in software");
        // OpenGL through a rasteriser on the CPU (a machine with no GPU driver, a virtual display)
        // is slower than our own software drawing and keeps every texture twice in memory; asked
        // for by name (SDL_RENDER_DRIVER) it stays.
        const std::string rasteriser = renderer && options.softwareOnWindowSurface && !driver ? CpuRasteriser() : "";
        if (!rasteriser.empty()) {
            Log::Info(options.logTag + " OpenGL draws on the CPU here (" + rasteriser + "): drawing in software");
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
            SDL_GL_UnloadLibrary();
        }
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
