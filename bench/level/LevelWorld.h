/*
 * Sets up the engine and one playable level without a window, then lets a benchmark load and
 * unload it repeatedly. The constructor fills process-wide state (paths, codec, screen size,
 * registered types), wires the scene under an inactive root and chooses the level. Load and Unload
 * start asynchronous work on the controller and tick the engine until its callback fires. Because
 * that state is global and the destructor resets it, only one world may exist at a time.
 */
#pragma once
// The level's part of the main scene, built as the game builds it, for the level benchmarks.
#include "LevelHudBuilder.h"

#include "game/BoosterHintBtn.h"
#include "game/ItemsContainer.h"
#include "game/MissIconsPool.h"
#include "game/SuccessIconsPool.h"
#include "game/TimerText.h"
#include "game/gameplay/TutorHand.h"
#include "ui/SceneShifter.h"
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
#include "engine/render/PresentationTypes.h"
#include "engine/render/Screen.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

// The bundle with the most bytes: the busiest picture the game ships.
inline std::string LargestScene()
{
    const std::filesystem::path dir = std::filesystem::path(SEEKCOZY_CONTENT_DIR) / "bundles" / "crimescenes";
    std::string best;
    std::uintmax_t bestSize = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // Bundles are recognised by having no extension, so other files beside them do not
        // compete.
        if (!entry.is_regular_file() || entry.path().has_extension())
            continue;
        // The comparison is strict: empty files never win, and of two equal sizes the first one
        // met stays. With no candidate the name returned is empty.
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
    // The controller and the combo manager live in the engine's scene; these plain pointers are
    // not owned and end with it.
    HOGamePlayController* controller = nullptr;
    ComboScoreManager* combo = nullptr;
    std::string scene;
    // Stays empty when there is no /dev/shm, which tells the destructor there is nothing to
    // remove.
    std::string memoryDir;

    LevelWorld()
    {
        // Comes first because the lines below fill static state that a later reset would wipe.
        eng::StaticState::ResetAll();
        eng::Paths::UseTemporaryDataDir();
        // A level saves its start state, and that save is flushed to disk; on a machine shared
        // with builds the flush alone swings by tens of milliseconds and would swamp the picture
        // work measured here. The player state goes to memory where the system offers it.
        std::error_code ec;
        if (std::filesystem::is_directory("/dev/shm", ec)) {
            memoryDir = "/dev/shm/seekcozy_bench_" + std::to_string(::getpid());
            std::filesystem::create_directories(memoryDir, ec);
            // If the folder could not be made, the temporary data directory set above stays in
            // use.
            if (!ec)
                eng::Paths::SetDataDir(memoryDir);
        }
        eng::Paths::SetContentDir(SEEKCOZY_CONTENT_DIR);
        // The global codec points at a member of this object, so the destructor has to clear it.
        eng::ImageCodec::SetCurrent(&codec);
        eng::Screen::SetSize(1080, 1920);
        eng::PresentationTypes::Register();
        HOGameComponentTypes::Register();
        engine = std::make_unique<eng::Engine>();
        engine->SetInputHook([] { eng::Input::BeginFrame(); });
        engine->SetPointerDispatchHook([] { eng::PointerDispatcher::Dispatch(); });

        eng::GameObject* root = eng::GameObject::Create("Main");
        // The root stays inactive until the cameras, HUD, combo and controller refer to each
        // other, and is activated only after the last connection.
        root->SetActive(false);
        auto* mainCam = eng::GameObject::Create("Main Camera", root)->AddComponent<eng::Camera>();
        // An empty mask means this camera draws no layer. Its half height of 960 around (540, 960)
        // matches the 1080 by 1920 screen exactly.
        mainCam->cullingMask = 0;
        mainCam->orthographicSize = 960;
        mainCam->transform()->SetPosition({540, 960, -10});
        mainCam->SetAsMain();
        auto* gameCam = eng::GameObject::Create("Gameplay Camera", root)->AddComponent<eng::Camera>();
        // Half of 1536, so with its centre at y 768 the view runs from 0 to 1536. At the 1080:1920
        // aspect it is 864 wide, from x 592 to 1456.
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
        // Initialisation reports through a callback, so the engine is ticked until it has fired;
        // the difficulty below is set only after that.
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
        // The engine goes first, while the codec and log capture members still exist. Static state
        // is reset next and the codec pointer cleared before the member itself is destroyed.
        engine.reset();
        eng::StaticState::ResetAll();
        eng::ImageCodec::SetCurrent(nullptr);
        std::error_code ec;
        if (!memoryDir.empty())
            std::filesystem::remove_all(memoryDir, ec);
    }

    // Gives the controller at most 600 ticks to report ready. False means that the callback did
    // not come in time or that there is no scene manager afterwards, so callers must check it
    // before starting the game.
    bool Load()
    {
        bool ready = false;
        controller->Init(false, [&] { ready = true; });
        for (int i = 0; i < 600 && !ready; ++i)
            engine->Tick();
        return ready && controller->HogManager();
    }

    // Keeps the controller and the scene objects, so the next Load calls Init on the same
    // controller. It returns only after the callback, which also keeps the captured local alive
    // for as long as it is needed.
    void Unload()
    {
        bool done = false;
        controller->UnloadUnUsed([&] { done = true; });
        while (!done)
            engine->Tick();
    }
};
