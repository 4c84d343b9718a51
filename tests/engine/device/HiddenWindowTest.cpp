// A window that is hidden draws nothing while the game goes on ticking, and draws again when it
// comes back. (SDL's dummy video driver: a real window without a display.)
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/device/PlatformBinding.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/tween/Tweens.h"

TEST(HiddenWindowTest, AHiddenWindowDrawsNothingAndAShownOneDrawsAgain)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    eng::StaticState::ResetAll();
    {
        eng::SdlPlatform platform(eng::SdlPlatform::Options{});
        ASSERT_TRUE(platform.ok()) << SDL_GetError();
        eng::Engine engine;  // fixed step: the frames run at once
        eng::PlatformBinding::Attach(engine, platform);
        auto* cam = eng::GameObject::Create("Camera")->AddComponent<eng::Camera>();
        // The camera's colour changes every frame, so every shown frame differs from the one before.
        float shade = 0;
        eng::Tweens::Float(0, 1, 10, [&](float v) { shade = v; });

        const auto runWithChange = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                cam->backgroundColor = eng::Color(shade, 0.2f, 0.2f, 1);
                engine.Tick();
            }
        };
        runWithChange(5);
        EXPECT_TRUE(platform.visible());
        const long long shown = eng::RenderPipeline::framesDrawn();
        EXPECT_GE(shown, 4);

        SDL_Window* window = SDL_GetWindowFromID(1);
        ASSERT_NE(window, nullptr);
        SDL_HideWindow(window);
        EXPECT_FALSE(platform.visible());
        const int frameBefore = eng::Time::frameCount();
        runWithChange(30);
        EXPECT_EQ(eng::RenderPipeline::framesDrawn(), shown) << "nothing drawn while hidden";
        EXPECT_EQ(eng::Time::frameCount(), frameBefore + 30) << "the game itself goes on";

        SDL_ShowWindow(window);
        runWithChange(2);
        EXPECT_GT(eng::RenderPipeline::framesDrawn(), shown);
    }
    eng::StaticState::ResetAll();
}
