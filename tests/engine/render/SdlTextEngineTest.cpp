/*
 * Checks that the SDL text engine falls back from one font folder to the next. The test plants a
 * broken NotoSans-Regular.ttf in a temporary folder, lists that folder ahead of the system one,
 * then measures and draws text with a single engine while counting log lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/backend/sdl/SdlTextEngine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"

using namespace eng;

namespace {

// A damaged copy of a font in the game's own fonts folder: it is skipped once, said once, and the
// next copy (the system's) sets the text at every size.
TEST(SdlTextEngineTest, ADamagedFontFileIsSkippedOnceAndTheNextCandidateIsUsed)
{
    const std::string systemDir = "/usr/share/fonts/truetype/noto";
    const std::string good = systemDir + "/NotoSans-Regular.ttf";
    if (!std::filesystem::exists(good)) GTEST_SKIP() << "no system Noto Sans";
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string head;
    {
        std::ifstream in(good, std::ios::binary);
        // Only the opening 2000 bytes of the real font, so this case begins like a valid file,
        // unlike the garbage one.
        head.resize(2000);
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
    }
    const Case cases[] = {{"garbage", std::string(5000, 'z')}, {"cut short", head}, {"empty", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StaticState::ResetAll();
        const std::string dir = Paths::UseTemporaryDataDir() + "/fonts";
        std::filesystem::create_directories(dir);
        const std::string broken = dir + "/NotoSans-Regular.ttf";
        std::ofstream(broken, std::ios::binary) << c.bytes;
        LogCapture log(true);
        SdlTextEngine text({dir, systemDir});
        FontStyle style;
        // Sizes 10 to 54 on one engine: if the broken file were tried again for each size, the
        // count of 1 below would fail.
        for (int size = 10; size < 55; ++size) {
            style.pixelSize = size;
            EXPECT_GT(text.MeasureWidth(style, "Case closed"), 0) << "size " << size;
            EXPECT_GT(text.LineHeight(style), 0);
        }
        PixelBuffer line;
        // The style still holds size 54 from the last pass of the loop.
        EXPECT_TRUE(text.RenderLine(style, "Case closed", line));
        EXPECT_EQ(log.Count("cannot open font " + broken), 1);
    }
    StaticState::ResetAll();
}

} // namespace
