/*
 * Runs a whole level without a window by stepping the engine frame by frame. StartProcess resets
 * all static state, sets up the environment, builds the camera and HUD objects in code and
 * initialises the game's data; PlayLevel then loads a level and starts it. Touches are queued as
 * input events and take effect only when a frame runs, so the helpers pair every event with a
 * frame. The saved store lives in a directory that outlasts StartProcess, so a test can call it
 * again midway to act out a restart, after which pointers from before are dead.
 */
#pragma once

// One hidden-object level in a test: the engine loop with the real input and pointer dispatch,
// the gameplay and HUD cameras, a small HUD (items panel, hint and pause buttons, pools, combo),
// the gameplay controller, and helpers that press fingers on the screen.

#include "core/GlobalGameData.h"
#include "game/BoosterHintBtn.h"
#include "game/ComboIndicator.h"
#include "game/ComboScoreManager.h"
#include "game/HOGameCam.h"
#include "game/HOGameComponentTypes.h"
#include "game/HOGameHiddenItem.h"
#include "game/HOGamePlayController.h"
#include "game/HOGameSceneManager.h"
#include "game/ItemPreviewImage.h"
#include "game/ItemsContainer.h"
#include "game/MissIconsPool.h"
#include "game/SuccessIcon.h"
#include "game/SuccessIconsPool.h"
#include "game/gameplay/TutorialManager.h"
#include "game/missIcon.h"
#include "ui/SceneShifter.h"
#include "ui/UIManager.h"

#include "engine/Engine.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/PresentationTypes.h"
#include "engine/core/Clock.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Mathf.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class LevelTestWorld : public ::testing::Test
{
protected:
    static constexpr int kScreenW = 1080;
    static constexpr int kScreenH = 1920;

    void SetUp() override
    {
        eng::StaticState::ResetAll();
        // Kept in a member because StartProcess resets the static state and has to point the paths
        // at the same directory again.
        mDataDir = eng::Paths::UseTemporaryDataDir();
        StartProcess();
    }

    void TearDown() override
    {
        // The engine goes first, while the statics its objects use still exist.
        mEngine.reset();
        eng::StaticState::ResetAll();
        eng::Clock::ClearOverride();
        // The current codec points at a member of this fixture, so it must be cleared before the
        // fixture is destroyed.
        eng::ImageCodec::SetCurrent(nullptr);
    }

    // What a fresh launch of the game does before a level: clean statics, the saved store read
    // from its file, the game's content, player state initialised.
    void StartProcess()
    {
        mEngine.reset();
        eng::StaticState::ResetAll();
        eng::Paths::SetDataDir(mDataDir); // the same device: the saved store survives the process
        eng::Paths::SetContentDir(SEEKCOZY_CONTENT_DIR);
        eng::PlayerPrefs::Reload();
        // A fixed time and a fixed random seed make each run pick the same items, slots and bomb.
        eng::Clock::SetOverride(eng::DateTime::FromDate(2026, 3, 10, 12, 0, 0));
        eng::Random::InitState(4321);
        eng::Screen::SetSize(kScreenW, kScreenH);
        eng::ImageCodec::SetCurrent(&mCodec); // the pictures decode, so items have their sprites
        eng::PresentationTypes::Register();
        // Templates name their components by type, as in "type": "HOGameSceneManager", so the
        // types have to be registered before a level is built.
        HOGameComponentTypes::Register();
        mEngine = std::make_unique<eng::Engine>();
        // Without these two hooks the fed events would never reach the colliders and buttons.
        mEngine->SetInputHook([] { eng::Input::BeginFrame(); });
        mEngine->SetPointerDispatchHook([] { eng::PointerDispatcher::Dispatch(); });
        BuildScene();
        bool inited = false;
        GlobalGameData::Init([&] { inited = true; });
        // Init reports through a callback, so frames are run until it does, 30 at most.
        for (int i = 0; i < 30 && !inited; ++i)
            Frames(1);
        ASSERT_TRUE(inited);
    }

    void BuildScene()
    {
        eng::GameObject* root = eng::GameObject::Create("Main");
        auto* hudCam = eng::GameObject::Create("Main Camera", root)->AddComponent<eng::Camera>();
        // This camera draws nothing. Half of the screen height as its size, centred at (540, 960),
        // makes one world unit equal one pixel.
        hudCam->cullingMask = 0;
        hudCam->depth = -1;
        hudCam->orthographicSize = kScreenH * 0.5f;
        hudCam->transform()->SetPosition({kScreenW * 0.5f, kScreenH * 0.5f, -10});
        hudCam->SetAsMain();
        gameCam = eng::GameObject::Create("Gameplay Camera", root)->AddComponent<eng::Camera>();
        // A half-height of 768 around (1024, 768) covers y from 0 to 1536. On a 1080 by 1920
        // screen that shows only 864 units across, so a picture 2048 wide has to be panned.
        gameCam->orthographicSize = 768;
        gameCam->transform()->SetPosition({1024, 768, -10});
        eng::PointerDispatcher::SetWorldCamera(gameCam);

        auto* canvasRt = eng::GameObject::Create("HUD", root)->AddComponent<eng::RectTransform>();
        canvas = canvasRt->gameObject()->AddComponent<eng::Canvas>();
        canvasRt->gameObject()->AddComponent<eng::CanvasScaler>();
        canvas->Refresh();

        // Bottom bar: the items panel and the hint button; top bar: pause.
        auto* bottom = Ui("Bottom", canvasRt, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 250});
        bottom->gameObject()->AddComponent<eng::Image>();
        auto* panelRt = Ui("Items", bottom, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        items = panelRt->gameObject()->AddComponent<ItemsContainer>();
        for (int i = 0; i < 5; ++i) {
            // Slot centres lie at 90, 250, 410, 570 and 730; at 124 wide they leave gaps of 36.
            auto* slot = Ui("Slot", panelRt, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {90.0f + i * 160.0f, 0}, {124, 124});
            auto* img = slot->gameObject()->AddComponent<eng::Image>();
            auto* badge = Ui("Bomb", slot, {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {40, 40});
            auto* fuse = Ui("Fuse", slot, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 16});
            auto* slider = fuse->gameObject()->AddComponent<eng::Slider>();
            auto* preview = slot->gameObject()->AddComponent<ItemPreviewImage>();
            preview->img = img;
            preview->bombContainer = badge->gameObject();
            preview->bombProgress = slider;
            preview->silhuetteMatAndroid = eng::Material::CreateSilhouette();
            // Slots start hidden, so whatever is visible later was switched on by the game.
            slot->gameObject()->SetActive(false);
            items->images.emplace_back(preview);
        }
        auto* hintRt = Ui("Hint", bottom, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {170, 170});
        hintRt->gameObject()->AddComponent<eng::Image>();
        auto* hintButton = hintRt->gameObject()->AddComponent<eng::Button>();
        hint = hintRt->gameObject()->AddComponent<BoosterHintBtn>();
        hint->btn = hintButton;
        auto* top = Ui("Top", canvasRt, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 190});
        top->gameObject()->AddComponent<eng::Image>();
        auto* pauseRt = Ui("Pause", top, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-30, 0}, {120, 120});
        pauseRt->gameObject()->AddComponent<eng::Image>();
        auto* pauseButton = pauseRt->gameObject()->AddComponent<eng::Button>();

        auto* successRt = Ui("Success", canvasRt, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 60});
        // The icon lies over the picture and must not catch touches, or the next tap nearby would
        // hit the HUD.
        successRt->gameObject()->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
        auto* successIcon = successRt->gameObject()->AddComponent<SuccessIcon>();
        successRt->gameObject()->SetActive(false);
        auto* successPool = canvasRt->gameObject()->AddComponent<SuccessIconsPool>();
        successPool->iconsPool.emplace_back(successIcon);
        auto* missRt = Ui("Miss", canvasRt, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 100});
        missRt->gameObject()->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
        auto* miss = missRt->gameObject()->AddComponent<missIcon>();
        missRt->gameObject()->SetActive(false);
        auto* missPool = canvasRt->gameObject()->AddComponent<MissIconsPool>();
        missPool->icons.emplace_back(miss);

        auto* comboGo = eng::GameObject::Create("Combo", root);
        comboIndicator = comboGo->AddComponent<ComboIndicator>();
        combo = comboGo->AddComponent<ComboScoreManager>();
        combo->SetupDI(comboIndicator);

        auto* shifter = canvasRt->gameObject()->AddComponent<SceneShifter>();
        // The test HUD has no separate parent panels, so each bar stands in as its own parent.
        shifter->bottomPanelRT = bottom;
        shifter->parentBottomPanelRT = bottom;
        shifter->topPanelRT = top;
        shifter->parentTopPanelRT = top;

        auto* ui = root->AddComponent<UIManager>();
        ui->gameCamera = gameCam;
        ui->canvasGameUI = canvas;
        ui->itemsPreviewContainer = items;

        auto* gameplayGo = eng::GameObject::Create("GamePlay");
        // Stays inactive until all references are set, so the controller never becomes active half
        // wired. Assign new references before the object is switched on again.
        gameplayGo->SetActive(false);
        controller = gameplayGo->AddComponent<HOGamePlayController>();
        controller->hogCamera = gameCam;
        controller->canvasUI = canvas;
        controller->successIconsPool = successPool;
        controller->missIconsPool = missPool;
        controller->hintBtn = hint;
        controller->pauseBtn = pauseButton;
        controller->sceneShifter = shifter;
        controller->comboScoreManager = combo;
        // The level rules under test here run without the tutorial overlay.
        controller->SetupDI(gameplayGo->AddComponent<TutorialManager>());
        gameplayGo->SetActive(true);
    }

    // With equal anchors the size is the element's own; with anchors apart it is added to the span
    // between them. Anchors 0 to 1 with width 0 therefore fill the parent's width.
    static eng::RectTransform* Ui(const char* name, eng::Transform* parent, eng::Vector2 amin, eng::Vector2 amax,
                                  eng::Vector2 pivot, eng::Vector2 pos, eng::Vector2 size)
    {
        auto* rt = eng::GameObject::Create(name, parent)->AddComponent<eng::RectTransform>();
        rt->SetAnchors(amin, amax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }

    void Frames(int n) { mEngine->RunFrames(n); }
    // Counts 60 frames to the second and rounds to the nearest: 0.6 s becomes 36 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Loads level `level` from the game's tables and content and starts playing it.
    void PlayLevel(int level, bool restore = false)
    {
        // A restored level must come from the saved state, which setting a new level would
        // replace.
        if (!restore)
            GlobalGameData::DebugSetNewLevel(level);
        bool ready = false;
        controller->Init(restore, [&] { ready = true; });
        for (int i = 0; i < 120 && !ready; ++i)
            Frames(1);
        ASSERT_TRUE(ready) << "level " << level << " did not load";
        // Cleared before StartGame, since a level that failed to load reports from inside that
        // call.
        result.reset();
        controller->StartGame([this](FinishResults r) { result = std::make_shared<FinishResults>(r); });
        Frames(2);
    }

    // Null when no level could be set up.
    HOGameSceneManager* Scene() const { return controller->HogManager(); }

    // Needs a loaded scene. Skips references whose object is gone and items already found, whose
    // records can stay in the scene's list while their copies fly.
    std::vector<HOGameHiddenItem*> Searched() const
    {
        std::vector<HOGameHiddenItem*> out;
        for (const auto& ref : Scene()->ActiveItemsInSearch())
            if (ref && !ref->IsFounded)
                out.push_back(ref.Get());
        return out;
    }

    // A screen point that the dispatch gives to this item (nullopt when covered or off screen).
    bool TapPoint(const HOGameHiddenItem* item, eng::Vector2& out) const
    {
        const eng::PolygonCollider2D* collider = item->_collider.Get();
        if (!collider)
            return false;
        const eng::Rect b = collider->localBounds();
        const eng::Vector3 origin = item->transform()->position();
        // Tries a 15 by 15 grid inside the bounds, leaving out the edges: for a width of 160 the
        // points lie 10 to 150 from the left. Bounds are a rectangle around a polygon, so points
        // outside the shape are skipped.
        for (int iy = 1; iy < 16; ++iy)
            for (int ix = 1; ix < 16; ++ix) {
                const eng::Vector2 local{b.x + b.width * ix / 16.0f, b.y + b.height * iy / 16.0f};
                if (!collider->OverlapLocalPoint(local))
                    continue;
                // Adds the local point to the position directly, which holds for items that are
                // neither rotated nor scaled.
                const eng::Vector3 s = gameCam->WorldToScreenPoint({origin.x + local.x, origin.y + local.y, 0});
                const eng::Vector2 p{s.x, s.y};
                if (p.x < 1 || p.y < 1 || p.x > kScreenW - 1 || p.y > kScreenH - 1 || eng::Canvas::RaycastAll(p))
                    continue;
                // Asks the real dispatcher, so an item lying in front of this one rules the point
                // out. The output is written only on success.
                if (eng::PointerDispatcher::WorldHit(p) == item->gameObject()) {
                    out = p;
                    return true;
                }
            }
        return false;
    }

    // A point of the picture where no searched item lies.
    eng::Vector2 EmptySpot() const
    {
        for (int y = 400; y < 1600; y += 37)
            for (int x = 40; x < kScreenW; x += 41) {
                const eng::Vector2 p{static_cast<float>(x), static_cast<float>(y)};
                eng::GameObject* hit = eng::PointerDispatcher::WorldHit(p);
                // Something must be hit, which keeps the point on the picture, but not an item,
                // and no HUD element may cover it.
                if (hit && !hit->GetComponent<HOGameHiddenItem>() && !eng::Canvas::RaycastAll(p))
                    return p;
            }
        // ADD_FAILURE is used because the ASSERT macros return without a value and so cannot stand
        // in a function that returns one.
        ADD_FAILURE() << "no empty spot on the picture";
        return {};
    }

    // One event and one frame per call, so down, move and up are seen in separate frames. Tests
    // that need several events in one frame feed the input directly.
    void Press(eng::Vector2 p, int finger = 1) { eng::Input::FeedPointerDown(finger, p.x, p.y); Frames(1); }
    void Move(eng::Vector2 p, int finger = 1) { eng::Input::FeedPointerMove(finger, p.x, p.y); Frames(1); }
    void Release(eng::Vector2 p, int finger = 1) { eng::Input::FeedPointerUp(finger, p.x, p.y); Frames(1); }
    void Tap(eng::Vector2 p)
    {
        Press(p);
        Release(p);
        // One more frame for what the release set off.
        Frames(1);
    }

    // Finds the item with a real tap; false when no point of it can be reached at this view.
    bool TapItem(const HOGameHiddenItem* item)
    {
        eng::Vector2 p;
        if (!TapPoint(item, p))
            return false;
        Tap(p);
        return true;
    }

    // Pans the view with a finger until the item can be tapped, then taps it.
    bool FindWithFingers(const HOGameHiddenItem* item)
    {
        // Pans sideways only, by at most 400 pixels a try. An item at x = 1000 is 460 from the
        // centre, so the finger goes 400 to the left, from 540 to 140 in steps of 50, and the view
        // follows the item to the right.
        for (int attempt = 0; attempt < 6; ++attempt) {
            if (TapItem(item))
                return true;
            const eng::Vector3 s = gameCam->WorldToScreenPoint(item->CenteredWorldPos());
            const float dx = eng::Mathf::Clamp(s.x - kScreenW * 0.5f, -400.0f, 400.0f);
            const eng::Vector2 from{kScreenW * 0.5f, kScreenH * 0.5f};
            Press(from);
            for (int i = 1; i <= 8; ++i)
                Move({from.x - dx * i / 8.0f, from.y});
            Release({from.x - dx, from.y});
            Frames(2);
        }
        return false;
    }

    eng::Vector2 ScreenCentre(const eng::Component* ui) const
    {
        // Corners 0 and 2 are opposite each other, so their midpoint is the centre. It is in
        // canvas units and has to be converted to pixels.
        eng::Vector3 c[4];
        ui->GetComponent<eng::RectTransform>()->GetWorldCorners(c);
        return canvas->CanvasToScreen({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
    }

    eng::SdlImageCodec mCodec;
    std::unique_ptr<eng::Engine> mEngine;
    std::string mDataDir;
    // These pointers own nothing: the objects belong to the object world, and BuildScene sets the
    // pointers anew in each process.
    eng::Camera* gameCam = nullptr;
    eng::Canvas* canvas = nullptr;
    ItemsContainer* items = nullptr;
    BoosterHintBtn* hint = nullptr;
    ComboIndicator* comboIndicator = nullptr;
    ComboScoreManager* combo = nullptr;
    HOGamePlayController* controller = nullptr;
    // Null until the level reports, so a test can tell "not finished" from any result.
    std::shared_ptr<FinishResults> result;
    eng::LogCapture mLog{true};
};
