// One level of the game without rendering: a frame of a busy level, loading a level, and just
// decoding the pictures of the same scene, packed as shipped (the floor a load cannot go below)
// and as PNG (the reference the load is held against).
#include "LevelWorld.h"

#include "game/BoosterHintBtn.h"
#include "game/ItemsContainer.h"
#include "game/MissIconsPool.h"
#include "game/SuccessIconsPool.h"
#include "game/TimerText.h"
#include "game/gameplay/TutorHand.h"
#include "ui/SceneShifter.h"
#include "engine/render/PresentationTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

#include "core/GlobalGameData.h"
#include "core/LevelDiff.h"
#include "game/ComboIndicator.h"
#include "game/ComboScoreManager.h"
#include "game/HOGameComponentTypes.h"
#include "game/HOGamePlayController.h"
#include "game/HOGameSceneManager.h"
#include "ui/UIManager.h"

#include "engine/Engine.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/PackedPicture.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/Screen.h"
#include "engine/resources/AssetBundle.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

void BM_LevelFrame(benchmark::State& state)
{
    LevelWorld world;
    if (!world.Load()) {
        state.SkipWithError("level did not load");
        return;
    }
    world.controller->StartGame([](FinishResults) {});
    world.engine->Tick();
    // The combo is running (a find raised it) and the HUD has plenty animating.
    world.combo->CorrectMatch();
    world.combo->CorrectMatch();
    std::vector<float> values(300);
    for (int i = 0; i < 300; ++i)
        eng::Tweens::Float(0.0f, 1.0f, 1.0f + i * 0.01f, [&values, i](float v) { values[i] = v; })
            .SetLoops(-1, eng::LoopType::Yoyo);
    for (int i = 0; i < 5; ++i)
        world.engine->Tick();
    for (auto _ : state) {
        world.engine->Tick();
        // Keep the multiplier above x1 so its countdown runs every frame.
        if (world.combo->mComboIndicator->GetCurrentMultiplier() < 3)
            world.combo->CorrectMatch();
    }
    state.counters["tweens"] = static_cast<double>(eng::Tweens::activeCount());
    state.SetLabel(world.scene);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond);

void BM_LevelLoad(benchmark::State& state)
{
    LevelWorld world;
    for (auto _ : state) {
        if (!world.Load()) {
            state.SkipWithError("level did not load");
            return;
        }
        state.PauseTiming();
        world.Unload();
        state.ResumeTiming();
    }
    state.SetLabel(world.scene);
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

// The scene's pictures as the bundle holds them, by entry name.
std::vector<std::pair<std::string, std::vector<uint8_t>>> ScenePictures(const std::string& scene)
{
    const std::string path =
        (std::filesystem::path(SEEKCOZY_CONTENT_DIR) / "bundles" / "crimescenes" / scene).string();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
    auto bundle = eng::AssetBundle::LoadFromFile(path);
    if (!bundle)
        return out;
    for (const std::string& name : bundle->FileNames())
        if (name != eng::AssetBundle::SceneFile)
            if (auto bytes = bundle->ReadFile(name))
                out.emplace_back(name, std::move(*bytes));
    return out;
}

// Decodes each picture with whichever decoder its bytes call for, as a texture load does.
int64_t DecodeAll(const std::vector<std::vector<uint8_t>>& files, eng::ImageCodec& png)
{
    int64_t pixels = 0;
    eng::PackedPicture packed;
    for (const auto& file : files) {
        eng::PixelBuffer out;
        std::string error;
        eng::PictureDecoder& decoder = eng::PackedPicture::Recognizes(file) ? static_cast<eng::PictureDecoder&>(packed) : png;
        decoder.Decode(file, out, error);
        pixels += int64_t{out.width} * out.height;
        benchmark::DoNotOptimize(out.rgba.data());
    }
    return pixels;
}

// A picture as the baker wrote scene PNGs before they were packed: 8-bit RGB when opaque, RGBA
// otherwise, libpng's default compression and filters.
std::vector<uint8_t> EncodePng(const eng::PixelBuffer& px)
{
    bool scan = true;
    for (size_t i = 3; i < px.rgba.size() && scan; i += 4)
        scan = px.rgba[i] == 255;
    // Read again after libpng's setjmp, which may leave a register copy stale.
    volatile const bool opaque = scan;
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(px.width), static_cast<png_uint_32>(px.height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(px.width) * 4);
    for (int y = 0; y < px.height; ++y) {
        const uint8_t* src = px.At(0, y);
        if (opaque) {
            for (int x = 0; x < px.width; ++x)
                std::memcpy(row.data() + static_cast<std::size_t>(x) * 3, src + static_cast<std::size_t>(x) * 4, 3);
            png_write_row(png, row.data());
        } else {
            png_write_row(png, const_cast<png_bytep>(src));
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The reference the level load is held against: the same pictures as the PNGs the bundles used
// to hold, made from the bundle's own pixels.
void BM_DecodeScenePNGs(benchmark::State& state)
{
    eng::SdlImageCodec codec;
    const std::string scene = LargestScene();
    std::vector<std::vector<uint8_t>> pngs;
    size_t pngBytes = 0;
    eng::PackedPicture packed;
    for (auto& [name, bytes] : ScenePictures(scene)) {
        eng::PixelBuffer pixels;
        std::string error;
        eng::PictureDecoder& decoder = eng::PackedPicture::Recognizes(bytes) ? static_cast<eng::PictureDecoder&>(packed) : codec;
        if (!decoder.Decode(bytes, pixels, error)) {
            state.SkipWithError((name + ": " + error).c_str());
            return;
        }
        pngs.push_back(EncodePng(pixels));
        pngBytes += pngs.back().size();
    }
    if (pngs.empty()) {
        state.SkipWithError("no bundle");
        return;
    }
    int64_t pixels = 0;
    for (auto _ : state)
        pixels += DecodeAll(pngs, codec);
    benchmark::DoNotOptimize(pixels);
    state.counters["pictures"] = static_cast<double>(pngs.size());
    state.counters["KiB"] = static_cast<double>(pngBytes) / 1024.0;
    state.SetLabel(scene);
}
BENCHMARK(BM_DecodeScenePNGs)->Unit(benchmark::kMillisecond);

// The same pictures as the bundle ships them (packed): the floor of a level load.
void BM_DecodeScenePictures(benchmark::State& state)
{
    eng::SdlImageCodec codec;
    const std::string scene = LargestScene();
    std::vector<std::vector<uint8_t>> files;
    size_t bytes = 0;
    for (auto& entry : ScenePictures(scene)) {
        bytes += entry.second.size();
        files.push_back(std::move(entry.second));
    }
    if (files.empty()) {
        state.SkipWithError("no bundle");
        return;
    }
    for (auto _ : state)
        DecodeAll(files, codec);
    state.counters["pictures"] = static_cast<double>(files.size());
    state.counters["KiB"] = static_cast<double>(bytes) / 1024.0;
    state.SetLabel(scene);
}
BENCHMARK(BM_DecodeScenePictures)->Unit(benchmark::kMillisecond);

} // namespace
