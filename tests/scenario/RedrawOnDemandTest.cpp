// A frame is drawn only where something changed, and what that shows is what a whole redraw
// would show: a level in play (its HUD animating, the timer counting) drawn in changed
// rectangles over the frame before, compared pixel for pixel with the same frame drawn whole; a
// start screen left alone is not drawn again at all. (The first level's tutorial hand is no case
// for it: it moves over clutter that touches from one end of the table to the other, and a change
// under a scaled sprite redraws that sprite whole, so those frames are drawn whole.)
#include "GameWorld.h"

#include "ui/StartPauseScreen.h"

#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"

namespace scenario {
namespace {

class RedrawOnDemandTest : public GameWorld {
protected:
    static eng::PixelBuffer Shown() { return eng::RenderDevice::Current()->ReadFrame(); }

    static int DifferingPixels(const eng::PixelBuffer& a, const eng::PixelBuffer& b)
    {
        if (a.width != b.width || a.height != b.height) return -1;
        int n = 0;
        for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
            n += static_cast<int>(a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] ||
                                  a.rgba[i + 2] != b.rgba[i + 2]);
        return n;
    }
};

TEST_F(RedrawOnDemandTest, ChangedRectanglesShowWhatAWholeRedrawShows)
{
    SavedAtLevel(2);
    Launch();
    ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
    ASSERT_TRUE(Tap(StartPauseScreen::instance->startContinueBtn.Get()));
    ASSERT_TRUE(RunUntil([] { return GlobalGameData::CurrentGameState == GameStates::InGame && Playable(); }, 60));
    eng::RenderPipeline::RenderFrame();
    int partial = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        if (!eng::RenderPipeline::RenderChanged() || eng::RenderPipeline::lastPartialRects() == 0) continue;
        ++partial;
        const eng::PixelBuffer inParts = Shown();
        eng::RenderPipeline::RenderFrame();
        ASSERT_EQ(DifferingPixels(inParts, Shown()), 0) << "frame " << frame;
    }
    // The HUD animates all the time: frames are drawn in parts again and again (how many
    // depends on what else moves: a banner sliding over the scene takes whole frames).
    EXPECT_GT(partial, 15) << partial;
}

TEST_F(RedrawOnDemandTest, AStillStartScreenIsNotDrawnAgain)
{
    SavedAtLevel(2);
    Launch();
    ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
    eng::RenderPipeline::RenderFrame();
    // Until the popup's opening and the offline banner's slide have settled.
    int still = 0;
    ASSERT_TRUE(RunUntil([&] {
        still = eng::RenderPipeline::RenderChanged() ? 0 : still + 1;
        return still >= 60;
    }));
    const long long drawn = eng::RenderPipeline::framesDrawn();
    const eng::PixelBuffer shown = Shown();
    // Each frame is recorded and found the same as the one on screen.
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        EXPECT_FALSE(eng::RenderPipeline::RenderChanged()) << "frame " << frame;
    }
    EXPECT_EQ(eng::RenderPipeline::framesDrawn(), drawn);
    eng::RenderPipeline::RenderFrame();
    EXPECT_EQ(DifferingPixels(shown, Shown()), 0) << "what stayed on screen is the start screen as drawn whole";
}

}  // namespace
}  // namespace scenario
