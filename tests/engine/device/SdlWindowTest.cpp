// The window set-up the desktop window and the browser's canvas share, on SDL's dummy video driver
// (a real window without a display, and no GPU: only the software renderer).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/LogCapture.h"
#include "engine/core/StaticState.h"

namespace {

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        unsetenv("SDL_RENDER_DRIVER");
    }
    void TearDown() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        unsetenv("SDL_RENDER_DRIVER");
        eng::StaticState::ResetAll();
    }
};

// Where no accelerated renderer can be had, both hosts still draw, in software; the desktop's
// SDL_RENDER_DRIVER=software goes there without trying. Each line carries its owner's tag.
TEST_F(SdlWindowTest, FallsBackToSoftwareAndSaysWhyUnlessSoftwareWasAskedFor)
{
    const struct {
        const char* name;
        bool desktop;  // vsync and the window-surface software path, as the desktop window asks
        const char* renderDriver;
        bool warns;
    } cases[] = {
        {"canvas, no accelerated renderer", false, nullptr, true},
        {"desktop, no accelerated renderer", true, nullptr, true},
        {"desktop, software asked for", true, "software", false},
    };
    for (const auto& c : cases) {
        if (c.renderDriver) setenv("SDL_RENDER_DRIVER", c.renderDriver, 1);
        else unsetenv("SDL_RENDER_DRIVER");
        eng::LogCapture log(true);
        eng::SdlWindow::Options o;
        o.logTag = "[Owner]";
        o.vsync = c.desktop;
        o.softwareOnWindowSurface = c.desktop;
        {
            eng::SdlWindow window(o);
            ASSERT_NE(window.window(), nullptr) << c.name << ": " << SDL_GetError();
            SDL_Renderer* renderer = window.TakeRenderer();
            ASSERT_NE(renderer, nullptr) << c.name;
            EXPECT_EQ(window.TakeRenderer(), nullptr) << c.name << ": the renderer is handed over once";
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(renderer, &info);
            EXPECT_STREQ(info.name, "software") << c.name;
            EXPECT_TRUE(log.Contains("[Owner] renderer: software")) << c.name;
            // A desktop that plainly has no GPU does not try OpenGL (it would run on the CPU).
            const bool skipsGpu = c.desktop && c.renderDriver == nullptr && !eng::SdlWindow::GpuPresent();
            EXPECT_EQ(log.Contains("[Owner] no GPU here"), skipsGpu) << c.name;
            EXPECT_EQ(log.Contains("[Owner] no accelerated renderer"), c.warns && !skipsGpu) << c.name;
            int w = 0, h = 0;
            window.Size(w, h);
            EXPECT_EQ(w, o.width) << c.name;
            EXPECT_EQ(h, o.height) << c.name;
            SDL_DestroyRenderer(renderer);
        }
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << c.name << ": SDL is stopped with the window";
    }
}

// No display to be had: the platform says it cannot open, with the reason in the log, and SDL is
// left as it was found, so a later try with a working driver opens.
TEST_F(SdlWindowTest, APlatformWithoutADisplayIsNotOkAndALaterOneOpens)
{
    {
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
        eng::LogCapture log(true);
        eng::SdlPlatform platform(eng::SdlPlatform::Options{});
        EXPECT_FALSE(platform.ok());
        EXPECT_TRUE(log.Contains("[SdlPlatform] SDL_Init failed")) << "no reason logged";
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    eng::SdlPlatform platform(eng::SdlPlatform::Options{});
    EXPECT_TRUE(platform.ok()) << SDL_GetError();
}

}  // namespace
