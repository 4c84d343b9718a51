// Figures of the content pipeline: a whole bake on two workers, a bake with nothing to do, one scene, the text
// validation, and the outline tracer on one object-sized mask.
#include <benchmark/benchmark.h>

#include <map>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "ContentBake.h"
#include "ContentValidator.h"
#include "EmojiLibrary.h"
#include "OutlineTracer.h"
#include "SceneBaker.h"
#include "SceneTheme.h"
#include "VectorArt.h"

namespace fs = std::filesystem;

namespace {

// The process id keeps two runs at once apart: "full" in process 4242 gives
// seekcozy_bench_full_4242 under the temp folder. Each benchmark removes its folder at the end.
fs::path ScratchDir(const char* name) {
    const fs::path dir = fs::temp_directory_path() / (std::string("seekcozy_bench_") + name + "_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

baker::ContentBake::Options BakeOptions(const fs::path& dir) {
    baker::ContentBake::Options o;
    o.resourcesDir = std::string(SEEKCOZY_SOURCE_DIR) + "/content/resources";
    o.contentDir = (dir / "content").string();
    o.workDir = (dir / "work").string();
    o.emojiFont = SEEKCOZY_EMOJI_FONT;
    o.clipartDir = SEEKCOZY_CLIPART_DIR;
    // The link resolves to the running benchmark binary itself. It exists only on Linux-style
    // /proc systems, and read_symlink throws where it is absent.
    o.selfPath = fs::read_symlink("/proc/self/exe").string();
    o.jobs = 2;
    return o;
}

// Sums regular files at any depth; directories add nothing. The iterator throws if the folder does
// not exist.
uintmax_t FolderBytes(const fs::path& dir) {
    uintmax_t total = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) total += e.file_size();
    return total;
}

void BM_FullBakeTwoWorkers(benchmark::State& state) {
    const fs::path dir = ScratchDir("full");
    auto o = BakeOptions(dir);
    // Forces the work, so the run does not depend on what the folders already hold.
    o.force = true;
    for (auto _ : state)
        if (baker::ContentBake::Run(o) != 0) state.SkipWithError("bake failed");
    // Measured after the loop, so walking the folder is not part of the bake's time.
    state.counters["content_MiB"] = FolderBytes(dir / "content") / 1048576.0;
    fs::remove_all(dir);
}
BENCHMARK(BM_FullBakeTwoWorkers)->Unit(benchmark::kSecond)->Iterations(1);

void BM_NothingToBake(benchmark::State& state) {
    const fs::path dir = ScratchDir("noop");
    // The same options serve the untimed first bake and the timed ones, and force is not set. The
    // first run fills the folders, so the timed runs meet finished output.
    const auto o = BakeOptions(dir);
    if (baker::ContentBake::Run(o) != 0) state.SkipWithError("first bake failed");
    for (auto _ : state)
        if (baker::ContentBake::Run(o) != 0) state.SkipWithError("bake failed");
    fs::remove_all(dir);
}
BENCHMARK(BM_NothingToBake)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BakeOneScene(benchmark::State& state) {
    baker::EmojiLibrary emoji;
    const auto& theme = baker::SceneTheme::All().front();
    std::map<std::string, baker::Image> clipart;
    std::string error;
    if (!baker::VectorArt::Render(SEEKCOZY_CLIPART_DIR, clipart, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The pictures are moved out, so the clipart map must not be read after this loop.
    for (auto& [word, picture] : clipart) emoji.Adopt(word, std::move(picture));
    // Preload runs only if the font opened; either failure ends up in the same error.
    if (!emoji.Open(SEEKCOZY_EMOJI_FONT) || !emoji.Preload(baker::SceneBaker::WordsFor(theme))) {
        state.SkipWithError("emoji font");
        return;
    }
    const fs::path dir = ScratchDir("scene");
    const baker::SceneBaker baker(emoji, 1);
    // Declared outside the loop because the counters need them afterwards. They are overwritten
    // each time, so the figures describe one bake, not a sum.
    size_t decoded = 0, bytes = 0;
    for (auto _ : state) {
        const auto r = baker.Bake(theme, {{1, 0}, {1, 1}, {2, 0}, {2, 2}, {3, 1}}, (dir / "scene").string(), "");
        decoded = r.decodedTextureBytes;
        bytes = r.bundleBytes;
    }
    state.counters["bundle_KiB"] = bytes / 1024.0;
    state.counters["decoded_MiB"] = decoded / 1048576.0;
    fs::remove_all(dir);
}
BENCHMARK(BM_BakeOneScene)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ValidateShippedText(benchmark::State& state) {
    baker::ContentValidator v(std::string(SEEKCOZY_SOURCE_DIR) + "/content/resources");
    baker::ContentValidator::SceneMap scenes;
    // The scene index is built once, outside the timing. It is keyed by theme name, so two themes
    // with one name would leave a single entry.
    for (const auto& t : baker::SceneTheme::All()) scenes[t.name] = baker::SceneIndex::FromTheme(t, v.SilhouettePairs());
    for (auto _ : state) benchmark::DoNotOptimize(v.Validate(scenes, baker::GameStringKeys::Required()));
}
BENCHMARK(BM_ValidateShippedText)->Unit(benchmark::kMillisecond);

void BM_TraceObjectOutline(benchmark::State& state) {
    baker::OutlineTracer::Mask mask;
    mask.width = mask.height = 180;
    mask.alpha.assign(180UL * 180, 0);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 180; ++x) {
            const double a = std::atan2(y - 90.0, x - 90.0), r = std::hypot(x - 90.0, y - 90.0);
            // The radius swings between 58 and 82 around the centre (90, 90), giving five petals
            // that stay inside the 180-wide mask. Along angle 0 the limit is 70: x = 159 is
            // filled, x = 160 is not.
            if (r < 70 + 12 * std::sin(5 * a)) mask.alpha[y * 180 + x] = 255;  // a flower-like blob
        }
    for (auto _ : state) benchmark::DoNotOptimize(baker::OutlineTracer::Trace(mask, 40));
}
BENCHMARK(BM_TraceObjectOutline)->Unit(benchmark::kMicrosecond);

}  // namespace
