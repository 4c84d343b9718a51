// A real level's frame as the software renderer draws it (the largest scene at 1080x1920 with its
// items, patches and HUD), held against the floor of that same frame: one write for every pixel
// of the screen plus one blend for every translucent texel left visible over it, found from the
// frame's own draw list. What the renderer does beyond that (blending opaque texels, filling what
// an opaque picture covers, scaling and copying through temporaries) is its overhead.
#include "LevelWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "render/BlendSse2.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/render/FrameRecord.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture.h"

// Every allocation of the program is counted, so a frame that allocates shows it.
namespace {
std::atomic<std::int64_t> gAllocations{0};
}


void* operator new(std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

struct LevelFrame {
    eng::HeadlessPlatform platform;  // 1080x1920, made before the level so its device draws it
    LevelWorld world;
    bool ok = false;

    LevelFrame()
    {
        platform.MakeCurrent();
        ok = world.Load();
        if (!ok) return;
        world.controller->StartGame([](FinishResults) {});
        for (int i = 0; i < 30; ++i) world.engine->Tick();
        eng::RenderPipeline::RenderFrame();  // texts rendered, textures uploaded
        eng::RenderPipeline::RenderFrame();
    }
};

// Per pixel of the screen, how many translucent texels stay visible above the topmost opaque one
// (the draw list in order: an opaque texel hides what is under it, a translucent one adds a blend).
std::vector<std::uint16_t> VisibleBlends(const eng::FrameRecord& frame)
{
    const int w = frame.width(), h = frame.height();
    std::vector<std::uint16_t> blends(static_cast<std::size_t>(w) * h, 0);
    const auto& vs = frame.vertices();
    const auto& is = frame.indices();
    for (const eng::FrameRecord::Batch& b : frame.batches()) {
        int cx0 = 0, cy0 = 0, cx1 = w, cy1 = h;
        if (b.clipped) {
            cx0 = std::max(cx0, b.clip.x), cy0 = std::max(cy0, b.clip.y);
            cx1 = std::min(cx1, b.clip.x + b.clip.w), cy1 = std::min(cy1, b.clip.y + b.clip.h);
        }
        const eng::PixelBuffer* px = b.texture ? &b.texture->pixels() : nullptr;
        for (int t = 0; t + 2 < b.indexCount; t += 3) {
            const std::size_t first = static_cast<std::size_t>(b.firstIndex) + static_cast<std::size_t>(t);
            auto vertex = [&](std::size_t k) -> const eng::Vertex& {
                return vs[static_cast<std::size_t>(b.firstVertex) + static_cast<std::size_t>(is[first + k])];
            };
            const eng::Vertex& A = vertex(0);
            const eng::Vertex& B = vertex(1);
            const eng::Vertex& C = vertex(2);
            const float area = (B.x - A.x) * (C.y - A.y) - (C.x - A.x) * (B.y - A.y);
            if (std::fabs(area) < 1e-6f) continue;
            const int x0 = std::max(cx0, static_cast<int>(std::floor(std::min({A.x, B.x, C.x}))));
            const int x1 = std::min(cx1, static_cast<int>(std::ceil(std::max({A.x, B.x, C.x}))));
            const int y0 = std::max(cy0, static_cast<int>(std::floor(std::min({A.y, B.y, C.y}))));
            const int y1 = std::min(cy1, static_cast<int>(std::ceil(std::max({A.y, B.y, C.y}))));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const float px0 = x + 0.5f, py0 = y + 0.5f;
                    const float wa = ((B.x - px0) * (C.y - py0) - (C.x - px0) * (B.y - py0)) / area;
                    const float wb = ((C.x - px0) * (A.y - py0) - (A.x - px0) * (C.y - py0)) / area;
                    const float wc = 1.0f - wa - wb;
                    if (wa < 0 || wb < 0 || wc < 0) continue;
                    float alpha = wa * A.color.a + wb * B.color.a + wc * C.color.a;
                    if (px) {
                        const float u = wa * A.u + wb * B.u + wc * C.u, v = wa * A.v + wb * B.v + wc * C.v;
                        const int tx = std::clamp(static_cast<int>(u * px->width), 0, px->width - 1);
                        const int ty = std::clamp(static_cast<int>(v * px->height), 0, px->height - 1);
                        alpha *= px->rgba[(static_cast<std::size_t>(ty) * px->width + tx) * 4 + 3] / 255.0f;
                    }
                    const int a8 = static_cast<int>(std::lround(alpha * 255.0f));
                    std::uint16_t& n = blends[static_cast<std::size_t>(y) * w + x];
                    if (a8 >= 255) n = 0;
                    else if (a8 > 0 && n < 65535) ++n;
                }
        }
    }
    return blends;
}

}  // namespace

static void BM_RenderLevelFrame(benchmark::State& state)
{
    LevelFrame frame;
    if (!frame.ok) {
        state.SkipWithError("level did not load");
        return;
    }
    const std::int64_t allocationsBefore = gAllocations.load();
    for (auto _ : state) {
        eng::RenderPipeline::RenderFrame();  // whole, every time: nothing is skipped as unchanged
        benchmark::ClobberMemory();
    }
    // Allocations a frame makes (building the scene's draw list included), and those the device
    // makes drawing that list once more: none once it is warm.
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - allocationsBefore) /
                                         static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    eng::RenderDevice& device = frame.platform.renderDevice();
    const eng::FrameRecord& shown = eng::RenderPipeline::shownFrame();
    std::int64_t deviceAllocations = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const std::int64_t before = gAllocations.load();
        device.BeginFrame(eng::Color(0, 0, 0, 1));
        shown.Replay(device);
        device.EndFrame();
        deviceAllocations = gAllocations.load() - before;
    }
    state.counters["device_allocs_per_frame"] = static_cast<double>(deviceAllocations);
    state.counters["draw_calls"] = eng::RenderPipeline::lastDrawCalls();
    state.counters["sprites"] = eng::RenderPipeline::lastRenderersDrawn();
    if (auto* sdl = dynamic_cast<eng::SdlRenderDevice*>(&frame.platform.renderDevice())) {
        state.counters["own_draws"] = sdl->ownDraws();  // fills and copies our blitter made
        state.counters["sdl_draws"] = sdl->sdlDraws();  // draws left to SDL
        // Pixels drawn, and those left out under later opaque texels.
        state.counters["Mdrawn"] = static_cast<double>(sdl->blitterDrawnPixels()) / 1e6;
        state.counters["Mhidden"] = static_cast<double>(sdl->blitterHiddenPixels()) / 1e6;
    }
    state.SetLabel(frame.world.scene);
}
BENCHMARK(BM_RenderLevelFrame)->Unit(benchmark::kMillisecond);

static void BM_FrameFloor(benchmark::State& state)
{
    std::vector<std::uint16_t> blends;
    int width = 0, height = 0;
    {
        LevelFrame frame;
        if (!frame.ok) {
            state.SkipWithError("level did not load");
            return;
        }
        const eng::FrameRecord& shown = eng::RenderPipeline::shownFrame();
        width = shown.width();
        height = shown.height();
        blends = VisibleBlends(shown);
    }
    const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
    std::int64_t translucent = 0;
    for (std::uint16_t n : blends) translucent += n;
    std::vector<std::uint8_t> src(static_cast<std::size_t>(pixels) * 4), dst(src.size(), 40);
    for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), dst.size());  // one write per pixel
        for (std::int64_t done = 0; done < translucent;) {
            const std::int64_t run = std::min(translucent - done, pixels);
            bench::BlendSse2(src.data(), dst.data(), run);
            done += run;
        }
        benchmark::ClobberMemory();
    }
    state.counters["Mpixels"] = static_cast<double>(pixels) / 1e6;
    state.counters["Mblends"] = static_cast<double>(translucent) / 1e6;
}
BENCHMARK(BM_FrameFloor)->Unit(benchmark::kMillisecond);
