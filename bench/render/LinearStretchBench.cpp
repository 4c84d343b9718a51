// A zoom's frame through the software renderer: the room (2048x1536) at 2560x1921, of which the
// screen shows 1080x1920. Our stretch makes only that window; SDL's makes the whole room at that
// size. The floor: one write of each pixel of the window.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/backend/sdl/LinearStretch.h"

namespace {

// The room grows 1.25 times each way: 2048 * 1.25 = 2560, and 1536 * 1.25 = 1920, with one row
// more in kDstH.
constexpr int kSrcW = 2048, kSrcH = 1536, kDstW = 2560, kDstH = 1921;
// In target pixels, centred across: (2560 - 1080) / 2 = 740 columns are left out on each side.
// Rows 0 to 1919 are taken, so the last of the 1921 is outside.
constexpr SDL_Rect kWindow{740, 0, 1080, 1920};

std::vector<std::uint32_t> Room()
{
    std::vector<std::uint32_t> px(static_cast<std::size_t>(kSrcW) * kSrcH);
    // The product is cut to its low 32 bits, which gives neighbouring pixels unrelated colours.
    // The OR then sets the top byte, so every pixel is opaque.
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint32_t>(i * 2654435761u) | 0xff000000u;
    return px;
}

}  // namespace

static void BM_StretchWindowOurs(benchmark::State& state)
{
    std::vector<std::uint32_t> room = Room();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(kWindow.w) * kWindow.h);
    if (!eng::LinearStretch::Available()) {
        state.SkipWithError("SDL's stretch not matched here");
        return;
    }
    for (auto _ : state) {
        // The pitch is in bytes, hence kSrcW * 4. The output holds the window alone, 1080 * 1920 =
        // 2073600 pixels.
        eng::LinearStretch::Window(room.data(), kSrcW * 4, kSrcW, kSrcH, kDstW, kDstH, kWindow, out.data());
        benchmark::ClobberMemory();
    }
    state.counters["Mpixels"] = static_cast<double>(out.size()) / 1e6;
}
BENCHMARK(BM_StretchWindowOurs)->Unit(benchmark::kMillisecond);

static void BM_StretchWholeSdl(benchmark::State& state)
{
    std::vector<std::uint32_t> room = Room();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(kDstW) * kDstH);
    // Both surfaces borrow the vectors' memory, so the vectors must outlive them, and
    // SDL_FreeSurface leaves the pixels alone.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(room.data(), kSrcW, kSrcH, 32, kSrcW * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(out.data(), kDstW, kDstH, 32, kDstW * 4, SDL_PIXELFORMAT_RGBA32);
    for (auto _ : state) {
        SDL_SoftStretchLinear(from, nullptr, to, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    // Pixels made by one iteration, not a rate: 4.92 here against 2.07 for the window.
    state.counters["Mpixels"] = static_cast<double>(out.size()) / 1e6;
}
BENCHMARK(BM_StretchWholeSdl)->Unit(benchmark::kMillisecond);

static void BM_StretchWindowFloor(benchmark::State& state)
{
    std::vector<std::uint32_t> src(static_cast<std::size_t>(kWindow.w) * kWindow.h, 0xff102030u), out(src.size());
    for (auto _ : state) {
        std::memcpy(out.data(), src.data(), out.size() * 4);
        benchmark::ClobberMemory();
    }
    state.counters["Mpixels"] = static_cast<double>(out.size()) / 1e6;
}
BENCHMARK(BM_StretchWindowFloor)->Unit(benchmark::kMillisecond);
