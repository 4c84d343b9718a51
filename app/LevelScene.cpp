/*
 * Puts together a scene that goes straight into a level, without the session flow, and then plays
 * level after level. Build creates the object tree switched off, hands the HUD, popups and cameras
 * to the controller by pointer, and switches the tree on at the end. From Start on, the run()
 * coroutine drives play: it turns each callback of the player data and the controller into an
 * awaited step. The Ref fields filled by Build are what the per-frame camera update and run() work
 * from.
 */
#include "LevelScene.h"
#include "AppComponentTypes.h"

#include "AppContext.h"
#include "LevelHudBuilder.h"
#include "dev/LevelShowcase.h"
#include "SceneCameras.h"
#include "screens/ScreenBuilders.h"
#include "screens/ScreenKit.h"

#include "ads/AdsManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "ui/AddTimeScreen.h"
#include "ui/BombScreen.h"
#include "ui/CoinsPanel.h"
#include "ui/LifePanel.h"
#include "ui/LifeRefillScreen.h"
#include "ui/StartPauseScreen.h"

#include "core/GlobalGameData.h"
#include "game/ComboIndicator.h"
#include "game/ComboScoreManager.h"
#include "game/HOGamePlayController.h"
#include "localization/LocalizationManager.h"
#include "ui/UIManager.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Completion.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <cstdio>

using namespace eng;

LevelScene* LevelScene::Build(const AppContext& context)
{
    AppComponentTypes::Register();
    LocalizationManager::Init();

    GameObject* root = GameObject::Create("LevelScene");
    // Kept inactive while the tree is assembled, so no component starts before its references
    // below are set.
    root->SetActive(false);
    auto* scene = root->AddComponent<LevelScene>();
    scene->startLevel = context.options.level;

    const SceneCameras cameras = SceneCameras::Build(root);
    Camera* gameCam = cameras.gameplay;
    scene->mainCamera = cameras.main;

    // The managers a level talks to: game events and the rescue advertisements.
    GameObject* managers = GameObject::Create("Managers", root);
    GameObject::Create("GameEventsAnalytics", managers)->AddComponent<GameEventsAnalyticsManager>();
    GameObject::Create("Ads", managers)->AddComponent<AdsManager>();

    GameObject* world = GameObject::Create("World", root);
    LevelHudBuilder::Hud hud = LevelHudBuilder::Build(root->transform(), world->transform());
    scene->canvas = hud.canvas;

    // Screens facade: the HUD parts the level reaches through it.
    auto* ui = root->AddComponent<UIManager>();
    LevelHudBuilder::ConnectUi(*ui, hud, gameCam);

    // The popups a level opens: pause, time up, bomb, the hints shop, with the panels around them.
    Canvas* screensCanvas = screenkit::ScreensCanvas(root->transform());
    // Only the six screens and panels below are assigned to the facade here; the main scene fills
    // in the rest.
    RectTransform* screensRt = screensCanvas->GetComponent<RectTransform>();
    ui->startpauseScreenUI = BuildStartPauseScreen(screensRt);
    ui->addTimeScreenUI = BuildAddTimeScreen(screensRt);
    ui->bombScreenUI = BuildBombScreen(screensRt);
    ui->lifeRefillScreenUI = BuildLifeRefillScreen(screensRt);
    ui->lifePanel = BuildLifePanel(screensRt);
    ui->coinsPanel = BuildCoinsPanel(screensRt);

    GameObject* comboGo = GameObject::Create("ComboScoreManager", root);
    auto* combo = comboGo->AddComponent<ComboScoreManager>();
    // Connected by hand, as is the tutorial below, because no RootDI is added to this tree.
    combo->SetupDI(hud.combo);

    GameObject* gameplayGo = GameObject::Create("GamePlay", world);
    auto* controller = gameplayGo->AddComponent<HOGamePlayController>();
    LevelHudBuilder::ConnectController(*controller, hud, gameCam, combo);
    LevelHudBuilder::ConnectTutorial(hud, *controller);
    scene->controller = controller;

    // Needs both options: a headless run without a screenshot directory plays on with no showcase.
    if (context.options.headless && !context.options.screenshotDir.empty())
        root->AddComponent<LevelShowcase>()->Setup(context, controller, gameCam);

    root->SetActive(true);
    return scene;
}

void LevelScene::Start()
{
    StartTask(run());
}

void LevelScene::LateUpdate()
{
    SceneCameras::FollowCanvas(mainCamera.Get(), canvas.Get());
}

Task LevelScene::run()
{
    Completion<> inited;
    GlobalGameData::Init(inited.Callback());
    co_await inited;
    // Waits for Init to call back first, so loading is over when the start level is applied.
    GlobalGameData::DebugSetNewLevel(startLevel);
    Log::Info(Format("[LevelScene] playing level {0}", GlobalGameData::Level()));

    while (true) {
        // Fetched again on each pass, since the controller can go away while a level is being
        // awaited; that is the only way out of the loop.
        HOGamePlayController* gameplay = controller.Get();
        if (!gameplay)
            co_return;
        Completion<> released;
        gameplay->UnloadUnUsed(released.Callback());
        co_await released;

        Completion<> ready;
        gameplay->Init(false, ready.Callback());
        co_await ready;

        Completion<FinishResults> done;
        // Raised before StartGame, so the flag already holds if the callback comes at once.
        // levelsPlayed counts every result: a win, a loss and a win make 3, while the level moves
        // up twice.
        levelRunning = true;
        gameplay->StartGame(done.Callback());
        const FinishResults result = co_await done;
        levelRunning = false;
        ++levelsPlayed;
        const auto diff = GlobalGameData::LevelDifficulty();
        std::printf("level %d %s %d stars=%d timer=%d\n", GlobalGameData::Level(),
                    diff ? diff->GetModeString().c_str() : "?", static_cast<int>(result), GlobalGameData::StarsScore(),
                    GlobalGameData::Timer());
        // Flushed so that a tool reading the output through a pipe gets the line as soon as the
        // level ends.
        std::fflush(stdout);
        // Comes after the printout, so the line names the level just played: a win on 5 prints 5,
        // and the next pass plays 6.
        if (result == FinishResults::Success)
            GlobalGameData::LevelIncrease();
    }
}
