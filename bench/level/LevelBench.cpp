// One level of the game without rendering: a frame of a busy level, loading a level, and just
// decoding the pictures of the same scene (the floor a load cannot go below).
#include "LevelHudBuilder.h"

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
#include "engine/render/PixelBuffer.h"
#include "engine/render/Screen.h"
#include "engine/resources/AssetBundle.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The bundle with the most bytes: the busiest picture the game ships.
std::string LargestScene()
{
    const std::filesystem::path dir = std::filesystem::path(SEEKCOZY_CONTENT_DIR) / "bundles" / "crimescenes";
    std::string best;
    std::uintmax_t bestSize = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().has_extension())
            continue;
        if (entry.file_size() > bestSize) {
            bestSize = entry.file_size();
            best = entry.path().filename().string();
        }
    }
    return best;
}

// The level's part of the main scene: cameras, HUD, controller; player state initialised.
struct LevelWorld
{
    std::unique_ptr<eng::Engine> engine;
    eng::SdlImageCodec codec;
    eng::LogCapture quiet{true};
    HOGamePlayController* controller = nullptr;
    ComboScoreManager* combo = nullptr;
    std::string scene;

    LevelWorld()
    {
        eng::StaticState::ResetAll();
        eng::Paths::UseTemporaryDataDir();
        eng::Paths::SetContentDir(SEEKCOZY_CONTENT_DIR);
        eng::ImageCodec::SetCurrent(&codec);
        eng::Screen::SetSize(1080, 1920);
        eng::PresentationTypes::Register();
        HOGameComponentTypes::Register();
        engine = std::make_unique<eng::Engine>();
        engine->SetInputHook([] { eng::Input::BeginFrame(); });
        engine->SetPointerDispatchHook([] { eng::PointerDispatcher::Dispatch(); });

        eng::GameObject* root = eng::GameObject::Create("Main");
        root->SetActive(false);
        auto* mainCam = eng::GameObject::Create("Main Camera", root)->AddComponent<eng::Camera>();
        mainCam->cullingMask = 0;
        mainCam->orthographicSize = 960;
        mainCam->transform()->SetPosition({540, 960, -10});
        mainCam->SetAsMain();
        auto* gameCam = eng::GameObject::Create("Gameplay Camera", root)->AddComponent<eng::Camera>();
        gameCam->orthographicSize = 768;
        gameCam->transform()->SetPosition({1024, 768, -10});
        eng::PointerDispatcher::SetWorldCamera(gameCam);
        eng::GameObject* world = eng::GameObject::Create("World", root);
        LevelHudBuilder::Hud hud = LevelHudBuilder::Build(root->transform(), world->transform());
        auto* ui = root->AddComponent<UIManager>();
        ui->gameCamera = gameCam;
        ui->canvasGameUI = hud.canvas;
        ui->itemsPreviewContainer = hud.items;
        ui->timerTextPanel = hud.timerPanel;
        combo = eng::GameObject::Create("Combo", root)->AddComponent<ComboScoreManager>();
        combo->SetupDI(hud.combo);
        controller = eng::GameObject::Create("GamePlay", world)->AddComponent<HOGamePlayController>();
        LevelHudBuilder::ConnectController(*controller, hud, gameCam, combo);
        LevelHudBuilder::ConnectTutorial(hud, *controller);
        root->SetActive(true);

        bool inited = false;
        GlobalGameData::Init([&] { inited = true; });
        while (!inited)
            engine->Tick();

        scene = LargestScene();
        auto diff = std::make_shared<LevelDiff>();
        diff->lvl = 4;
        diff->scene = scene;
        diff->mode = "standart";
        diff->diff = 1;
        diff->time = 150;
        GlobalGameData::SetLevelDifficulty(diff);
    }

    ~LevelWorld()
    {
        engine.reset();
        eng::StaticState::ResetAll();
        eng::ImageCodec::SetCurrent(nullptr);
    }

    bool Load()
    {
        bool ready = false;
        controller->Init(false, [&] { ready = true; });
        for (int i = 0; i < 600 && !ready; ++i)
            engine->Tick();
        return ready && controller->HogManager();
    }

    void Unload()
    {
        bool done = false;
        controller->UnloadUnUsed([&] { done = true; });
        while (!done)
            engine->Tick();
    }
};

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

void BM_DecodeScenePNGs(benchmark::State& state)
{
    eng::SdlImageCodec codec;
    const std::string scene = LargestScene();
    const std::string path =
        (std::filesystem::path(SEEKCOZY_CONTENT_DIR) / "bundles" / "crimescenes" / scene).string();
    auto bundle = eng::AssetBundle::LoadFromFile(path);
    if (!bundle) {
        state.SkipWithError("no bundle");
        return;
    }
    std::vector<std::vector<uint8_t>> pngs;
    for (const std::string& name : bundle->FileNames())
        if (name.size() > 4 && name.substr(name.size() - 4) == ".png")
            if (auto bytes = bundle->ReadFile(name))
                pngs.push_back(std::move(*bytes));
    int64_t pixels = 0;
    for (auto _ : state) {
        for (const auto& png : pngs) {
            eng::PixelBuffer out;
            std::string error;
            codec.Decode(png, out, error);
            pixels += out.width * out.height;
            benchmark::DoNotOptimize(out.rgba.data());
        }
    }
    state.counters["pngs"] = static_cast<double>(pngs.size());
    state.SetLabel(scene);
}
BENCHMARK(BM_DecodeScenePNGs)->Unit(benchmark::kMillisecond);

} // namespace
