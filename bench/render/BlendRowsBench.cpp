// The blitter's row loops, each set this machine runs, on the rows a sprite's translucent edge
// gives (every texel neither clear nor opaque, rows of odd lengths so their ends count), held
// against the floor: the same pixels through the plain SSE2 blend the frame floors use.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "render/BlendSse2.h"
#include "engine/backend/sdl/BlendRows.h"

namespace {

constexpr int kRows = 512;
constexpr int kLengths[] = {13, 37, 61, 130, 203, 7, 91, 301};

struct Rows {
    std::vector<std::uint32_t> src, dst;
    std::int64_t pixels = 0;

    Rows()
    {
        for (int r = 0; r < kRows; ++r) pixels += kLengths[r % std::size(kLengths)];
        src.resize(static_cast<std::size_t>(pixels));
        dst.assign(src.size(), 0xff405060u);
        for (std::size_t i = 0; i < src.size(); ++i)
            src[i] = ((static_cast<std::uint32_t>(i) * 2654435761u) & 0x00ffffffu) |
                     ((1u + static_cast<std::uint32_t>(i * 37 % 253)) << 24);
    }
};

template <class Row>
void EachRow(Rows& rows, Row row)
{
    std::size_t at = 0;
    for (int r = 0; r < kRows; ++r) {
        const int n = kLengths[r % std::size(kLengths)];
        row(rows.src.data() + at, rows.dst.data() + at, n);
        at += static_cast<std::size_t>(n);
    }
}

}  // namespace

// Argument: the set's place in BlendRows::Available() (0 the one-pixel loops).
static void BM_BlendRows(benchmark::State& state)
{
    const std::vector<const eng::BlendRows*> all = eng::BlendRows::Available();
    if (static_cast<std::size_t>(state.range(0)) >= all.size()) {
        state.SkipWithError("this machine does not run that set");
        return;
    }
    const eng::BlendRows& set = *all[static_cast<std::size_t>(state.range(0))];
    Rows rows;
    for (auto _ : state) {
        EachRow(rows, set.blendSameOrder);
        benchmark::ClobberMemory();
    }
    state.SetLabel(set.name);
    state.counters["Mpixels"] = static_cast<double>(rows.pixels) / 1e6;
}
BENCHMARK(BM_BlendRows)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

static void BM_BlendRowsFloor(benchmark::State& state)
{
    Rows rows;
    for (auto _ : state) {
        EachRow(rows, [](const std::uint32_t* s, std::uint32_t* d, int n) {
            bench::BlendSse2(reinterpret_cast<const std::uint8_t*>(s), reinterpret_cast<std::uint8_t*>(d), n);
        });
        benchmark::ClobberMemory();
    }
    state.counters["Mpixels"] = static_cast<double>(rows.pixels) / 1e6;
}
BENCHMARK(BM_BlendRowsFloor)->Unit(benchmark::kMicrosecond);
