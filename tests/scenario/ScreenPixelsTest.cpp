// Drawing less must not show less: every screen a headless autoplay run saves is compared, pixel
// for pixel, with the frames the full redraw of every frame produced before frames were drawn on
// demand and partly redrawn. The hashes were taken from that full-redraw build; a screen that
// changes on purpose (new art, a new layout) needs its hash taken again, with the reason in the
// commit. The banner screens and the second level's play screens are left out: when they are taken
// depends on how soon the real network probe of a closed port answers (later on a loaded machine),
// so what lies under them differs from run to run.

#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "engine/core/Paths.h"

namespace {

// FNV-1a over the decoded RGBA rows, so the PNG encoder's choices do not matter. 0 when unreadable.
std::uint64_t PixelHash(const std::string& path, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return 0;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> px(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return 0;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : px) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

struct ShotRun {
    const char* args;
    std::map<std::string, std::uint64_t> screens;
};

std::map<std::string, std::uint64_t> Shoot(const char* args, std::string& out)
{
    const std::string dir = eng::Paths::UseTemporaryDataDir();
    const std::string shots = dir + "/shots";
    const std::string cmd = std::string(SEEKCOZY_APP_EXE) + " --headless " + args + " --platform " SEEKCOZY_LOCAL_PROBE +
                            " --data-dir " + dir + " --content " + SEEKCOZY_CONTENT_DIR + " --screenshot-dir " + shots +
                            " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return {};
    char buf[512];
    while (fgets(buf, sizeof buf, pipe)) out += buf;
    const int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    std::map<std::string, std::uint64_t> hashes;
    for (const auto& entry : std::filesystem::directory_iterator(shots)) {
        int w = 0, h = 0;
        hashes[entry.path().stem().string()] = PixelHash(entry.path().string(), w, h);
    }
    return hashes;
}

TEST(ScreenPixelsTest, EverySavedScreenMatchesTheFullRedrawPixelForPixel)
{
    const std::vector<ShotRun> runs = {
        {"--autoplay 2 --seed 7",
         {
             {"finish_screen_1", 0x85ac8ec9698c8892ull},
             {"finish_screen_2", 0xb76debac27194abcull},
             {"last_frame", 0x2d0aaea2f95a553full},
             {"level_play_1", 0x433d508ea4e3c8bcull},
             {"shop_screen_1", 0xc3e403f7888bb5d4ull},
             {"shop_screen_2", 0x24cbfbcd3f142d2aull},
             {"start_screen_1", 0xd68f971930cdace3ull},
             {"store_sheet_1", 0xf66948fd2ea35809ull},
             {"store_sheet_2", 0x9489a0a92d2cba69ull},
         }},
        {"--autoplay 1 --seed 3 --size 540x960",
         {
             {"finish_screen_1", 0xc27dad3d5eb69700ull},
             {"last_frame", 0x288e5db1b8d293b7ull},
             {"level_play_1", 0x485927467ba7b3abull},
         }},
    };
    for (const ShotRun& run : runs) {
        std::string out;
        const auto got = Shoot(run.args, out);
        ASSERT_FALSE(got.empty()) << run.args << "\n" << out;
        for (const auto& [name, hash] : run.screens) {
            const auto it = got.find(name);
            ASSERT_NE(it, got.end()) << run.args << ": no screenshot " << name << "\n" << out;
            EXPECT_EQ(it->second, hash) << run.args << ": " << name << " differs from the full redraw";
        }
    }
}

}  // namespace
