/*
 * Runs one hidden-object level: it loads the scene, plays it and reports the result. Init builds
 * the scene and tells the caller when that has ended; StartGame then starts the clock and the idle
 * check. The scene's events bring in finds, misses and bombs, and finishGame turns the end of play
 * into a result for the callback given to StartGame. A pause or an end stops the controller's
 * tasks, and continueGame starts the timer and the idle check again. Once mLastItemFound is set, a
 * pause, hint or bomb no longer affects the level. UnloadUnUsed releases the scene afterwards.
 */
#include "game/HOGamePlayController.h"

#include "ads/AdsManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "core/LevelDiff.h"
#include "core/LevelSettings.h"
#include "core/SourceLoader.h"
#include "game/BoosterHintBtn.h"
#include "game/ComboScoreManager.h"
#include "game/HOGameCam.h"
#include "game/HOGameHiddenItem.h"
#include "game/HOGameSceneManager.h"
#include "game/ItemPreviewImage.h"
#include "game/ItemsContainer.h"
#include "game/MissIconsPool.h"
#include "game/SuccessIconsPool.h"
#include "game/gameplay/ITutorialManager.h"
#include "game/gameplay/TutorHand.h"
#include "ui/AddTimeScreen.h"
#include "ui/BombScreen.h"
#include "ui/FinishScreen.h"
#include "ui/SceneShifter.h"
#include "ui/StartPauseScreen.h"
#include "ui/UIManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/device/Device.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SingleInstance.h"
#include "engine/objects/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tasks/Completion.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>

using Analytics = GameEventsAnalyticsManager;

HOGamePlayController* HOGamePlayController::instance = nullptr;

namespace {
const bool s_registered = eng::StaticState::Register([] { HOGamePlayController::instance = nullptr; });

// A level drawn from the base table, numbered as the level it replaces.
std::shared_ptr<LevelDiff> generatedLevel(int level)
{
    // Takes the first level number past the hand-made ones and relabels its record: when it
    // replaces level 12, it keeps its own scene but carries lvl 12.
    std::shared_ptr<LevelDiff> generated = LevelSettings::GetLevel(LevelSettings::HandMadeLevels + 1);
    if (generated)
        generated->lvl = level;
    return generated;
}

// The callback at most once, however many paths reach it (the task's end, its fault handler).
std::function<void()> once(std::function<void()> callback)
{
    // The copies of the returned function share this holder. The call empties it before running
    // the callback, so a second call, even one made from inside the callback, finds nothing to
    // run.
    auto pending = std::make_shared<std::function<void()>>(std::move(callback));
    return [pending] {
        std::function<void()> call = std::exchange(*pending, nullptr);
        if (call)
            call();
    };
}

// Halves go to the even neighbour, as the level-finish figures are reported.
int roundEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}
} // namespace

HOGamePlayController::HOGamePlayController() = default;

// Carries over the references set up in the template and leaves out the level in play, its
// counters and the finish callback. The tutorial manager is not copied either, so a copy needs its
// own SetupDI.
HOGamePlayController::HOGamePlayController(const HOGamePlayController& other)
    : eng::Component(other),
      ILevelController_Tutorial(other),
      hogCamera(other.hogCamera),
      canvasUI(other.canvasUI),
      findItemCopyTemplate(other.findItemCopyTemplate),
      missIconsPool(other.missIconsPool),
      successIconsPool(other.successIconsPool),
      hintBtn(other.hintBtn),
      pauseBtn(other.pauseBtn),
      tutorHand(other.tutorHand),
      sceneShifter(other.sceneShifter),
      hintParticlesGO(other.hintParticlesGO),
      comboScoreManager(other.comboScoreManager)
{
}

// "Kitchen_01" becomes "crimescenes/kitchen_01". The characters go through unsigned char because
// std::tolower is undefined for negative values other than EOF.
std::string HOGamePlayController::ScenePath(const std::string& sceneName)
{
    std::string path = eng::Format("crimescenes/{0}", sceneName);
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return path;
}

void HOGamePlayController::Awake()
{
    eng::SingleInstance<HOGamePlayController>::Take(instance, this);
    if (eng::Button* pause = pauseBtn.Get())
        pause->onClick().Add(this, [this] { onPauseClick(true); });
    if (BoosterHintBtn* hint = hintBtn.Get())
        hint->OnClick().Add(this, [this] { onHintClick(); });
    if (eng::GameObject* particles = hintParticlesGO.Get())
        particles->SetActive(false);
}

void HOGamePlayController::OnDestroy()
{
    for (eng::Sequence& s : mFindSeqsList)
        s.Kill();
    mFindSeqsList.clear();
    if (eng::Button* pause = pauseBtn.Get())
        pause->onClick().Remove(this);
    if (BoosterHintBtn* hint = hintBtn.Get())
        hint->OnClick().Remove(this);
    eng::SingleInstance<HOGamePlayController>::Release(instance, this);
}

HOGameSceneManager* HOGamePlayController::HogManager() const
{
    return hogManager.Get();
}

void HOGamePlayController::SetupDI(ITutorialManager* tutorManager)
{
    mTutorManager = tutorManager;
}

void HOGamePlayController::TutorialSetTutorHintItemName(const std::string& itemname)
{
    // Hints look for this item first. Loading a level clears the name, so it has to be set once
    // the level has loaded.
    mTutorHintItemName = itemname;
}

void HOGamePlayController::AddCorrectMoveListener(const void* owner, std::function<void()> handler)
{
    OnGameCorrectMoveEvent.Add(owner, std::move(handler));
}

void HOGamePlayController::RemoveCorrectMoveListener(const void* owner)
{
    OnGameCorrectMoveEvent.Remove(owner);
}

void HOGamePlayController::AddWrongMoveListener(const void* owner, std::function<void()> handler)
{
    OnGameWrongMoveEvent.Add(owner, std::move(handler));
}

void HOGamePlayController::RemoveWrongMoveListener(const void* owner)
{
    OnGameWrongMoveEvent.Remove(owner);
}

// ---------------------------------------------------------------- loading

void HOGamePlayController::Init(bool needRestore, std::function<void()> completeCallback)
{
    if (eng::GameObject* particles = hintParticlesGO.Get())
        particles->SetActive(false);
    mLoadFallbackTried = false;
    mLoadFailed = false;
    mLoadUnreachable = false;
    mNeedRestore = needRestore;
    // If the callback itself throws inside the task, the fault handler reaches it again; the
    // wrapper makes that second call do nothing.
    std::function<void()> complete = once(std::move(completeCallback));
    StartTask(loadingTask(complete), [this, complete](std::exception_ptr) {
        // A fault half-way through the set-up: the level counts as one that cannot be loaded.
        if (HOGameSceneManager* half = hogManager.Get()) {
            eng::Object::Destroy(half->gameObject());
            hogManager = nullptr;
        }
        mLoadFailed = true;
        complete();
    });
}

// Tells the outcome through mLoadFailed and mLoadUnreachable, not through the callback, which runs
// on failure and success alike. It loads the template, builds the scene and checks that it can be
// won; a missing template or an unwinnable scene leads to one try with a generated level.
eng::Task HOGamePlayController::loadingTask(std::function<void()> completeCallback)
{
    // 1. A fresh level.
    mLastItemFound = false;
    if (HOGameSceneManager* old = hogManager.Get()) {
        // Removed immediately, because a plain Destroy leaves the object until the end of the
        // frame and the new scene could be built beside it.
        eng::Object::DestroyImmediate(old->gameObject());
        hogManager = nullptr;
    }
    mSecsInGame = 0.0f;
    // These counts feed the finish report. mMissClickCnt at zero also makes the first miss of the
    // level free of a time penalty.
    mHintUsed = mFoundItemsCnt = mMissClickCnt = mSuccessClickCnt = 0;
    mAdsBombSaved = mAdsTimeUpSaved = false;
    mTutorHintItemName.clear();
    if (ComboScoreManager* combo = comboScoreManager.Get())
        combo->ResetAll();
    if (SuccessIconsPool* pool = successIconsPool.Get())
        pool->ResetAll();
    GlobalGameData::StarsScoreReset();
    UIManager::CheckTimerVisibility();
    if (BoosterHintBtn* hint = hintBtn.Get())
        hint->EnableBtn(true);

    HOGameSceneManager* manager = nullptr;
    // Runs at most twice: once for the level's own record and once for the generated one, since
    // mLoadFallbackTried lets the continue below happen a single time.
    while (!manager) {
        // 2. The picture's bundle.
        std::shared_ptr<LevelDiff> diff = GlobalGameData::LevelDifficulty();
        std::string path;
        auto sceneTemplate = std::make_shared<eng::Ref<eng::GameObject>>();
        if (diff) {
            const std::string sceneName = diff->GetSceneName();
            path = ScenePath(sceneName);
            eng::Log::Info("[TRYING LOADING CRIMESCENE]" + path);
            eng::Completion<> delivered;
            auto unreachable = std::make_shared<bool>(false);
            SourceLoader::LoadAssetBundle(path, sceneName, true,
                                          SourceLoader::ResultCallback([delivered, sceneTemplate, unreachable](eng::GameObject* asset, bool offline) {
                                              *sceneTemplate = asset;
                                              *unreachable = offline;
                                              // Comes last, because the waiting task reads both
                                              // values as soon as it goes on.
                                              delivered.Complete();
                                          }));
            co_await delivered;
            if (!*sceneTemplate && *unreachable) {
                // The picture is fine but out of reach until the network is back: no stand-in level
                // for it, the session asks for the network and tries the same level again.
                eng::Log::Warning("[FAIL LOADING CRIMESCENE]" + path + " (no network)");
                mLoadFailed = mLoadUnreachable = true;
                if (completeCallback)
                    completeCallback();
                co_return;
            }
        } else {
            eng::Log::Error("[HOGamePlayController::Init] no level record to load");
        }

        // 3.
        if (*sceneTemplate) {
            eng::Log::Info("[COMPLETE LOADING CRIMESCENE]" + path);
            manager = setupScene(sceneTemplate->Get());
            if (!manager) {
                eng::Log::Error("[FAIL LOADING CRIMESCENE]" + path + " (no HOGameSceneManager at the root)");
                mLoadFailed = true;
                if (completeCallback)
                    completeCallback();
                co_return;
            }
            // Content that cannot be won would only cost the player lives: it goes the way of a
            // level that cannot be loaded.
            if (const std::string why = unwinnableReason(*manager); !why.empty()) {
                eng::Log::Error("[FAIL LOADING CRIMESCENE]" + path + " cannot be won: " + why);
                eng::Object::DestroyImmediate(manager->gameObject());
                hogManager = nullptr;
                manager = nullptr;
            }
        }
        if (!manager) {
            if (diff && !*sceneTemplate)
                eng::Log::Error("[FAIL LOADING CRIMESCENE]" + path);
            if (!mLoadFallbackTried) {
                // A level that cannot be loaded is replaced, once, by a generated level of the same number.
                mLoadFallbackTried = true;
                // Saved progress belongs to the scene that could not be used, so the generated one
                // starts fresh, with a full timer too.
                mNeedRestore = false;
                if (std::shared_ptr<LevelDiff> generated = generatedLevel(GlobalGameData::Level())) {
                    eng::Log::Warning(eng::Format("[HOGamePlayController::Init] level {0} falls back to the generated scene {1}",
                                                  generated->lvl, generated->GetSceneName()));
                    // The next pass reads the level record again, so the replacement has to be
                    // stored before the continue.
                    GlobalGameData::SetLevelDifficulty(generated);
                    continue;
                }
            }
            // Nothing to play: the session is told (LoadFailed), so it never waits for ever.
            eng::Log::Error("[HOGamePlayController::Init] level cannot be loaded");
            mLoadFailed = true;
            if (completeCallback)
                completeCallback();
            co_return;
        }
    }
    co_await eng::NextFrame();

    // 4.
    std::shared_ptr<LevelDiff> diff = GlobalGameData::LevelDifficulty();
    // The swipe tutorial begins at the left edge; startTask later pans from there to the middle.
    if (diff && diff->GetTutorSwipe())
        manager->SetCamLeftPos();
    if (ItemsContainer* panel = UIManager::ItemsPreviewContainer())
        panel->SetImages(manager->ActiveItemsAtStart(), CurrentMode == ModeTypes::silhouette);
    subscribeScene(manager);
    // A restored level keeps the timer as it stands; a fresh one gets the full level time.
    if (!mNeedRestore)
        GlobalGameData::SetTimer(GlobalGameData::LevelTime());
    // Zero is how a switched-off timer is expressed: timerTask sees it and ends without counting.
    if (GlobalGameData::TimerToggleActive() && !GlobalGameData::TimerEnabled())
        GlobalGameData::SetTimer(0);
    co_await eng::NextFrame();

    // 5.
    if (HOGameSceneManager::TutorialItem())
        if (TutorHand* hand = tutorHand.Get())
            hand->ShowAnim();
    if (completeCallback)
        completeCallback();
}

// Returns the reason as text for the log, or an empty string when neither check finds a problem.
// It needs the scene already set up for the chosen mode, so loadingTask calls it after setupScene.
std::string HOGamePlayController::unwinnableReason(const HOGameSceneManager& manager)
{
    if (manager.SceneWidth <= 0 || manager.SceneHeight <= 0)
        return "the scene's size is not a size (" + std::to_string(manager.SceneWidth) + "x" +
               std::to_string(manager.SceneHeight) + ")";
    if (manager.ActiveItemsAtStart().empty()) {
        std::shared_ptr<LevelDiff> diff = GlobalGameData::LevelDifficulty();
        return "no hidden item to find" + (diff ? " with " + diff->GetModeString() + " diff " + std::to_string(diff->GetDiff()) +
                                                     " layout " + std::to_string(diff->GetLayout())
                                                : std::string());
    }
    return {};
}

// Builds the scene copy under this controller and hands the level's settings to its manager. If
// the root has no HOGameSceneManager, the copy is removed and null is returned, so a rejected
// scene leaves nothing behind and hogManager is not set to it.
HOGameSceneManager* HOGamePlayController::setupScene(eng::GameObject* sceneTemplate)
{
    if (!sceneTemplate)
        return nullptr;
    eng::GameObject* scene = eng::Object::Instantiate(sceneTemplate, transform(), false);
    scene->transform()->SetLocalPosition(eng::Vector3::zero());
    scene->transform()->SetLocalEulerAngles(eng::Vector3::zero());
    scene->transform()->SetLocalScale(eng::Vector3::one());
    scene->SetActive(true);
    HOGameSceneManager* manager = scene->GetComponent<HOGameSceneManager>();
    if (!manager) {
        eng::Object::DestroyImmediate(scene);
        return nullptr;
    }
    hogManager = manager;
    std::shared_ptr<LevelDiff> diff = GlobalGameData::LevelDifficulty();
    // The record is used without a check because loadingTask has a template to pass in here only
    // when a level record exists.
    CurrentMode = diff->GetMode();
    manager->InitForGame(diff->GetModeString(), diff->GetDiff(), diff->GetLayout(), GlobalGameData::BombSecs(),
                         diff->bombindx, mNeedRestore, hogCamera.Get(), diff->tutorItem);
    if (SceneShifter* shifter = sceneShifter.Get())
        shifter->InitSceneSizesAndPos(manager->SceneResolution(), scene->transform(), hogCamera.Get());
    return manager;
}

void HOGamePlayController::subscribeScene(HOGameSceneManager* manager)
{
    manager->OnItemFindedEvent.Add(this, [this](const std::vector<HOGameHiddenItem*>& items) { onItemFinded(items); });
    manager->OnItemCloseWordStartEvent.Add(this, [this](HOGameHiddenItem* item) { onBombStarted(item); });
    manager->OnItemCloseWordProgressEvent.Add(this,
                                              [this](HOGameHiddenItem* item, float p) { onBombProgress(item, p); });
    manager->OnItemCloseWordCompleteEvent.Add(this,
                                              [this](const std::vector<HOGameHiddenItem*>& items) { onBombExploded(items); });
    manager->OnMistakeClickEvent.Add(this, [this] { onMistake(); });
}

// ---------------------------------------------------------------- playing

void HOGamePlayController::StartGame(std::function<void(FinishResults)> finishCallback)
{
    // A flight left from an earlier round would end in this one: its handler works on the current
    // hogManager and can finish the level.
    for (eng::Sequence& s : mFindSeqsList)
        s.Kill();
    mFindSeqsList.clear();
    // This stops a load that is still running as well, so StartGame belongs after Init's callback.
    stopAllControllerTasks();
    mFinishCallback = std::move(finishCallback);
    // With nothing to play the result goes straight to the callback, past finishGame, so no finish
    // event is sent for a level that did not begin.
    if (mLoadFailed || !hogManager) {
        report(FinishResults::RestartByPause);
        return;
    }
    StartTask(startTask());
}

// Opens input, starts the scene and then the tasks that run beside it. mLastFindTime is set first,
// so the idle check measures from the start of play instead of from a find in an earlier level.
eng::Task HOGamePlayController::startTask()
{
    mLastFindTime = eng::Clock::UtcNow();
    HOGameSceneManager::SetCanInput(true);
    HOGameSceneManager* manager = hogManager.Get();
    manager->StartGame(mNeedRestore);
    GlobalGameData::CurrentGameState = GlobalGameData::GameStates::InGame;
    mTimerTask = StartTask(timerTask());
    StartTask(idleNudgeTask());
    if (ComboScoreManager* combo = comboScoreManager.Get())
        combo->StartGame();
    if (mTutorManager)
        mTutorManager->StartTutor();

    std::shared_ptr<LevelDiff> diff = GlobalGameData::LevelDifficulty();
    if (diff && diff->GetTutorSwipe()) {
        co_await eng::NextFrame();
        if (HOGameSceneManager* m = hogManager.Get()) {
            // The middle of the picture: a width of 1024 gives x = 512, reached in a 3 second pan.
            const float x = static_cast<float>(m->SceneWidth) * 0.5f;
            co_await waitCamMove([m, x](std::function<void()> done) { m->ZoomOutAndMoveCam({x, 0, 0}, 3.0f, done); });
        }
    }
}

// Lets a task wait for a move that reports its end through a callback. The start function has to
// call what it is given, or the task stays suspended until it is stopped.
eng::Task HOGamePlayController::waitCamMove(std::function<void(std::function<void()>)> start)
{
    eng::Completion<> moved;
    start(moved.Callback());
    co_await moved;
}

// Counts down in whole seconds. A timer that is zero at the start means no countdown, and then
// mSecsInGame does not grow either. When the task is stopped for a pause, the second in progress
// is dropped and the next task begins a new one.
eng::Task HOGamePlayController::timerTask()
{
    if (GlobalGameData::Timer() == 0)
        co_return;
    while (true) {
        co_await eng::WaitSeconds(1.0f);
        // While Pause is set the finished second is held back and booked after the pause, so the
        // flag freezes the count without ending the task.
        while (GlobalGameData::Pause)
            co_await eng::NextFrame();
        mSecsInGame += 1.0f;
        if (GlobalGameData::IsInfiniteTimeMode())
            continue;
        GlobalGameData::SetTimer(GlobalGameData::Timer() - 1);
        // An exact test is enough for steps of one from a positive value; a penalty that takes the
        // timer to zero or below is handled in onMistake.
        if (GlobalGameData::Timer() == 0) {
            finishGame(FinishResults::FailTime);
            co_return;
        }
    }
}

// Looks once a second whether 8 seconds have passed since the last find or nudge. Resetting
// mLastFindTime after a nudge puts the next one at least another 8 seconds away. The clock is real
// time and goes on during a pause, so a nudge can follow soon after continueGame.
eng::Task HOGamePlayController::idleNudgeTask()
{
    while (!mLastItemFound) {
        co_await eng::WaitSeconds(1.0f);
        if (mLastItemFound)
            co_return;
        const eng::DateTime now = eng::Clock::UtcNow();
        if (eng::DateTime::TotalSecondsBetween(mLastFindTime, now) >= 8.0) {
            if (BoosterHintBtn* hint = hintBtn.Get())
                hint->IdleAnim();
            mLastFindTime = now;
        }
    }
}

// StopAllTasks may cut hintTask off before it gives back its button lock, so the lock is returned
// here, and mHintLockTaken keeps it from being returned twice. Input is not touched: the callers
// open or close it themselves.
void HOGamePlayController::stopAllControllerTasks()
{
    StopAllTasks();
    mTimerTask = {};
    if (mHintLockTaken) {
        mHintLockTaken = false;
        if (BoosterHintBtn* hint = hintBtn.Get())
            hint->EnableBtn(true);
    }
}

void HOGamePlayController::vibrate(int milliseconds)
{
    if (GlobalGameData::VibroEnabled() && milliseconds > 0)
        eng::Device::Vibrate(milliseconds);
}

// ---------------------------------------------------------------- found and missed

void HOGamePlayController::onItemFinded(const std::vector<HOGameHiddenItem*>& items)
{
    if (items.empty() || !items.front())
        return;
    HOGameHiddenItem* found = items.front();
    OnGameCorrectMoveEvent.Invoke();
    ++mFoundItemsCnt;
    ++mSuccessClickCnt;
    mLastFindTime = eng::Clock::UtcNow();

    const int points = comboScoreManager ? comboScoreManager->CorrectMatch() : 0;
    if (SuccessIconsPool* pool = successIconsPool.Get())
        pool->ShowSuccessIcon(points);
    GlobalGameData::StarsScoreIncrease(points);

    Analytics::SendEvent__game_complete_step(found->itemName, mFoundItemsCnt);

    // The first find on level 1 ends the tutorial hand, whichever item it was; the tutorial step
    // is reported only if it was the tutorial item.
    if (GlobalGameData::Level() == 1 && HOGameSceneManager::TutorialItem()) {
        if (HOGameSceneManager::TutorialItem() == found)
            Analytics::SendEvent__tutorial_complete_step(Analytics::TutorialStepTypes::tap_to_object,
                                                         GlobalGameData::Level());
        if (TutorHand* hand = tutorHand.Get())
            hand->Hide();
        HOGameSceneManager::SetTutorialItem(nullptr);
    }

    HOGameSceneManager* manager = hogManager.Get();
    // Relies on the scene having counted this item as found before it raised the event; then
    // nothing left to search means this was the last one.
    if (manager && !manager->ExistsItemsToSearch()) {
        eng::Log::Info("Найдены все предметы");
        eng::Log::Info("!ExistsItemsToSearch");
        lastItemHandling();
    } else if (manager) {
        // A find is kept at once: the game may end (a kill, a closed browser tab) before the
        // item's flight lands, and a relaunch must not ask for it again. One write holds both.
        manager->WriteData();
        if (GlobalGameData::LevelDifficulty())
            GlobalGameData::SaveData();
        else
            eng::PlayerPrefs::Save();
    }

    vibrate(GlobalGameData::VibroItemFoundMS());

    eng::Camera* cam = hogCamera.Get();
    ItemsContainer* panel = UIManager::ItemsPreviewContainer();
    if (!cam || !panel || !panel->GetItemPreview(found->itemName)) {
        // Nothing to animate into: the item still has to leave the scene, and a last item still ends the level.
        const bool isFinal = manager != nullptr && !manager->ExistsItemsToSearch();
        found->gameObject()->SetActive(false);
        if (ItemPreviewImage* preview = panel ? panel->GetItemPreview(found->itemName) : nullptr)
            preview->ClosePreview();
        if (manager)
            manager->RemoveFindedItems(items);
        if (isFinal && manager)
            manager->ZoomOutCam([this] { finishGame(FinishResults::Success); });
        return;
    }
    const float canvasHeight = canvasUI ? canvasUI->size().y : 1920.0f;
    // Canvas units for one scene unit. The view is twice orthographicSize high, so with a canvas
    // height of 1920 and a size of 384 this is 1920 / 768 = 2.5, and zoomed in to 192 it is 5.
    const float scale = canvasHeight / (2.0f * cam->orthographicSize);
    flyFoundItem(found, scale, manager != nullptr && !manager->ExistsItemsToSearch());
}

// Freezes play between the last find and the reported win. Stopping the tasks comes first so that
// the timer cannot run out under the win, and mLastItemFound then keeps a later pause, hint or
// bomb from changing the result.
void HOGamePlayController::lastItemHandling()
{
    stopAllControllerTasks();
    HOGameSceneManager::SetCanInput(false);
    mLastItemFound = true;
    if (ComboScoreManager* combo = comboScoreManager.Get())
        combo->StopGame();
    // The level is won with this find: the win and its reward are saved now, not after the last
    // flight and the camera's zoom-out, so a game ended in between starts at the next level.
    GlobalGameData::SaveDataFinishScreen();
}

// Puts a UI copy of the item over its place in the scene, swells it to double size and shrinks it
// to nothing, half a second in all. The item is hidden at once, but RemoveFindedItems, and for a
// final item the end of the level, wait until the copy's animation is over. Camera and panel have
// to exist; onItemFinded checks that.
void HOGamePlayController::flyFoundItem(HOGameHiddenItem* item, float scale, bool isFinalItem)
{
    ItemsContainer* panel = UIManager::ItemsPreviewContainer();
    eng::Camera* cam = hogCamera.Get();
    eng::Camera* hud = eng::Camera::main();

    const eng::Vector3 viewport = cam->WorldToViewportPoint(item->WorldPos());
    // The position passes from the scene camera to the main camera through viewport coordinates,
    // which describe the same relative spot in both views. With one camera for both, or no main
    // camera, the viewport value itself is used.
    eng::Vector3 world = hud && hud != cam ? hud->ViewportToWorldPoint(viewport) : viewport;
    world.z = 0.0f;

    eng::GameObject* copy = nullptr;
    if (eng::GameObject* tmpl = findItemCopyTemplate.Get())
        copy = eng::Object::Instantiate(tmpl, panel->transform(), false);
    else
        copy = eng::GameObject::Create("FoundItemCopy", panel->transform());
    copy->SetActive(true);
    auto* rt = copy->GetComponent<eng::RectTransform>();
    if (!rt)
        rt = copy->AddComponent<eng::RectTransform>();
    auto* img = copy->GetComponent<eng::Image>();
    if (!img)
        img = copy->AddComponent<eng::Image>();
    rt->SetPosition(world);
    const std::shared_ptr<eng::Sprite> sprite = item->GetSprite();
    img->sprite = sprite;
    img->raycastTarget = false;
    const eng::Vector2 size = sprite ? eng::Vector2(sprite->rect().width, sprite->rect().height) : eng::Vector2(0, 0);
    rt->SetSizeDelta(size);
    // The item's pivot is its bottom-left corner, so the copy is moved by half its scaled size: a
    // 100 x 60 sprite at scale 2.5 shifts by 125 and 75.
    rt->SetAnchoredPosition(rt->anchoredPosition() + size * 0.5f * scale);
    rt->SetLocalScale({scale, scale, scale});

    eng::Tweens::KillTarget(item->transform());
    item->gameObject()->SetActive(false);
    if (isFinalItem)
        eng::Log::Info("isFinalItem");
    if (ItemPreviewImage* preview = panel->GetItemPreview(item->itemName))
        preview->ClosePreview();

    eng::Ref<eng::GameObject> copyRef = copy;
    eng::Ref<HOGameHiddenItem> itemRef = item;
    // Holds the sequence's own handle for its end handler, which uses it to find and drop this
    // flight in mFindSeqsList. Several flights can run at once, so the handler cannot simply empty
    // the list.
    auto seqId = std::make_shared<eng::Sequence>();
    eng::Sequence s = eng::Sequence::Create();
    s.Append(eng::Tweens::Scale(rt, eng::Vector3(2 * scale, 2 * scale, 2 * scale), 0.25f).SetEase(eng::Ease::OutQuad));
    s.Append(eng::Tweens::Scale(rt, eng::Vector3::zero(), 0.25f).SetEase(eng::Ease::OutQuart));
    s.OnComplete([this, copyRef, itemRef, isFinalItem, seqId] {
        if (HOGameHiddenItem* it = itemRef.Get())
            it->gameObject()->SetActive(false);
        if (HOGameSceneManager* manager = hogManager.Get()) {
            manager->RemoveFindedItems({itemRef.Get()});
            if (isFinalItem)
                manager->ZoomOutCam([this] { finishGame(FinishResults::Success); });
        }
        if (eng::GameObject* c = copyRef.Get())
            eng::Object::Destroy(c);
        std::erase_if(mFindSeqsList, [&](const eng::Sequence& q) { return q == *seqId; });
    });
    *seqId = s;
    mFindSeqsList.push_back(s);
}

void HOGamePlayController::onMistake()
{
    OnGameWrongMoveEvent.Invoke();
    // The first miss of a level is free, since mMissClickCnt is still zero. The icon is told
    // whether this miss costs time.
    const bool penalty = mMissClickCnt > 0 && !GlobalGameData::IsInfiniteTimeMode();
    if (MissIconsPool* pool = missIconsPool.Get())
        pool->ShowMissIcon(penalty);
    if (ComboScoreManager* combo = comboScoreManager.Get())
        combo->FailedMatch();
    vibrate(GlobalGameData::VibroMistakeMS());
    if (penalty) {
        GlobalGameData::SetTimer(GlobalGameData::Timer() - GlobalGameData::MissClickTimePenalty());
        // With 8 seconds left and a penalty of 10 the level is lost here; timerTask tests for
        // exactly zero and could miss a value below it.
        if (GlobalGameData::Timer() <= 0) {
            ++mMissClickCnt;
            finishGame(FinishResults::FailTime);
            return;
        }
    }
    ++mMissClickCnt;
}

// ---------------------------------------------------------------- hint

void HOGamePlayController::onHintClick()
{
    if (mLastItemFound || GlobalGameData::CurrentGameState == GlobalGameData::GameStates::Other)
        return;
    StartTask(hintTask());
}

// Locks the button and input, spends one hint, picks an item and shakes it, then unlocks both. The
// tutorial's named item is tried first; otherwise a random one is taken and the camera moves to
// it. If the task is stopped half-way, stopAllControllerTasks returns the button lock.
eng::Task HOGamePlayController::hintTask()
{
    BoosterHintBtn* hint = hintBtn.Get();
    if (hint) {
        hint->EnableBtn(false);
        mHintLockTaken = true;
    }
    HOGameSceneManager::SetCanInput(false);

    auto releaseLock = [this] {
        if (mHintLockTaken) {
            mHintLockTaken = false;
            if (BoosterHintBtn* h = hintBtn.Get())
                h->EnableBtn(true);
        }
    };

    // No hints left: the refill screen opens and this request ends when it closes, so hints gained
    // there need a new press. Pause holds back timerTask meanwhile.
    if (GlobalGameData::BoosterHintCount() <= 0) {
        GlobalGameData::Pause = true;
        eng::Completion<> refillClosed;
        UIManager::LifeRefillScreenShow(LifeRefillScreenPanelTypes::Hints, [](LifeRefillScreenStates) {},
                                        refillClosed.Callback(), false, false);
        co_await refillClosed;
        GlobalGameData::Pause = false;
        HOGameSceneManager::SetCanInput(true);
        releaseLock();
        co_return;
    }
    GlobalGameData::DecreaseBoosterHint();

    ++mHintUsed;
    HOGameSceneManager* manager = hogManager.Get();
    eng::Ref<HOGameHiddenItem> target;
    if (manager && !mTutorHintItemName.empty())
        target = manager->FindItemContainName(mTutorHintItemName);
    if (manager && !target) {
        target = manager->FindRandomItem();
        if (target) {
            const eng::Vector3 pos = target->LocalPos();
            co_await waitCamMove([manager, pos](std::function<void()> done) { manager->ZoomOutAndMoveCam(pos, 0.3f, done); });
        }
    }
    // Read again because the scene may have been destroyed during the camera move; target is
    // tested again for the same reason.
    manager = hogManager.Get();
    if (manager && target && manager->FindAndShakeAnimItemContainName(target->itemName)) {
        if (eng::GameObject* particles = hintParticlesGO.Get()) {
            // Switched off and on again so that the effect is activated afresh at the new place if
            // the last hint left it active.
            particles->SetActive(false);
            particles->transform()->SetPosition(target->CenteredWorldPos());
            particles->SetActive(true);
        }
    }
    HOGameSceneManager::SetCanInput(true);
    releaseLock();
}

// ---------------------------------------------------------------- bomb

void HOGamePlayController::onBombStarted(HOGameHiddenItem* item)
{
    eng::Log::Info("bomb started");
    if (ItemsContainer* panel = UIManager::ItemsPreviewContainer())
        if (ItemPreviewImage* preview = panel->GetItemPreview(item->itemName))
            preview->UpdateBombProgress(0.0f);
}

void HOGamePlayController::onBombProgress(HOGameHiddenItem* item, float progressValue)
{
    if (ItemsContainer* panel = UIManager::ItemsPreviewContainer())
        if (ItemPreviewImage* preview = panel->GetItemPreview(item->itemName))
            preview->UpdateBombProgress(progressValue);
}

void HOGamePlayController::onBombExploded(const std::vector<HOGameHiddenItem*>& items)
{
    eng::Log::Info("bomb exploded");
    if (!items.empty() && items.front())
        if (ItemsContainer* panel = UIManager::ItemsPreviewContainer())
            if (ItemPreviewImage* preview = panel->GetItemPreview(items.front()->itemName))
                preview->ResetBomb();
    // The fuse can still run out in the tick after the last find, when the win is already on its way:
    // the player beat the bomb, and a bomb popup now would give the level a second result.
    if (mLastItemFound)
        return;
    finishGame(FinishResults::FailBomb);
}

// ---------------------------------------------------------------- pause and focus

void HOGamePlayController::onPauseClick(bool clicked)
{
    // Once the last item is tapped the level only plays out its win: a pause now (button, back key
    // or lost focus) would reopen input and restart the timer under the finish.
    if (mLastItemFound)
        return;
    // A false value means the pause came from lost focus, which is not reported as a pause made by
    // the player.
    if (clicked)
        Analytics::SendEvent__level_state(Analytics::LevelStates::pause);
    // Ends the timer, the idle check and a running hint; continueGame starts new tasks on Play.
    // CurrentGameState is not changed, so leaving the app from the pause screen still saves the
    // level.
    stopAllControllerTasks();
    HOGameSceneManager::SetCanInput(false);
    UIManager::StartPauseScreenShow(
        StartPauseScreen::ScreenType::Pause,
        [this] {
            if (!GlobalGameData::TimerEnabled()) {
                if (mTimerTask)
                    StopTask(mTimerTask);
                mTimerTask = {};
                GlobalGameData::SetTimer(0);
                UIManager::UpdateStageUI();
            }
        },
        [this](StartPauseScreen::BtnTypes btn) {
            if (btn == StartPauseScreen::BtnTypes::Play) {
                Analytics::SendEvent__level_state(Analytics::LevelStates::resume);
                continueGame();
            } else {
                finishGame(FinishResults::RestartByPause);
            }
        });
}

void HOGamePlayController::OnApplicationFocus(bool hasFocus)
{
    Analytics::SendEvent__activity(hasFocus ? Analytics::ActivityStatus::active : Analytics::ActivityStatus::idle);
    if (hasFocus)
        return;
    // saveForLeaving stands first so that it runs whatever the other tests say. The pause screen
    // is not opened over an ad, over itself or while Pause is set, as it is during the hint refill
    // screen.
    if (saveForLeaving() && !AdsManager::NowShow() && !StartPauseScreen::IsShowing() && !GlobalGameData::Pause)
        onPauseClick(false);
}

// Quitting (window closed, terminated, end of autoplay) saves what going to the background saves.
void HOGamePlayController::OnApplicationQuit()
{
    saveForLeaving();
}

// Saves the counters and, while a level is being played, the level in progress; returns whether
// a level is being played.
bool HOGamePlayController::saveForLeaving()
{
    GlobalGameData::SaveImportant();
    if (mLastItemFound)
        return false; // won and saved as won: there is no level in progress to keep
    const bool startOrFinishShowing =
        StartPauseScreen::IsShowing() && StartPauseScreen::CurrentType() != StartPauseScreen::ScreenType::Pause;
    if (startOrFinishShowing || FinishScreen::IsActive() ||
        GlobalGameData::CurrentGameState == GlobalGameData::GameStates::Other)
        return false;
    GlobalGameData::SaveData();
    if (HOGameSceneManager* manager = hogManager.Get())
        manager->SaveData();
    return true;
}

void HOGamePlayController::continueGame()
{
    GlobalGameData::CurrentGameState = GlobalGameData::GameStates::InGame;
    HOGameSceneManager::SetCanInput(true);
    if (HOGameSceneManager* manager = hogManager.Get())
        manager->ContinueGame();
    // Old tasks are stopped before new ones start; two timer tasks at once would take two seconds
    // off for each second played.
    stopAllControllerTasks();
    mTimerTask = StartTask(timerTask());
    StartTask(idleNudgeTask());
    if (ComboScoreManager* combo = comboScoreManager.Get())
        combo->Continue();
}

// ---------------------------------------------------------------- finish

void HOGamePlayController::report(FinishResults res)
{
    if (mFinishCallback)
        mFinishCallback(res);
}

// Freezes the level first and then handles the result. Lost time and a bomb do not end the level
// yet: their screens offer an ad that leads back to continueGame, and the finish event and the
// report go out when the player declines. The combo is paused rather than stopped so that it can
// go on after an ad.
void HOGamePlayController::finishGame(FinishResults res)
{
    stopAllControllerTasks();
    HOGameSceneManager::SetCanInput(false);
    GlobalGameData::CurrentGameState = GlobalGameData::GameStates::Other;
    if (ComboScoreManager* combo = comboScoreManager.Get())
        combo->PauseGame();

    using R = Analytics::LevelFinishResultTypes;
    using Why = Analytics::LevelFinishReasonTypes;
    switch (res) {
    case FinishResults::FailTime:
        UIManager::AddTimeScreenShow([this](AddTimeScreen::BtnTypes btn) {
            if (btn == AddTimeScreen::BtnTypes::AdsBtn) {
                // With no ad ready the press does nothing and the screen stays open.
                if (!AdsManager::AdIsReady(PlacementId::add_time))
                    return;
                AdsManager::ShowAd(
                    PlacementId::add_time,
                    [this](AdShowResTypes result) {
                        if (result == AdShowResTypes::Watched || result == AdShowResTypes::Clicked)
                            onAddTimeAdWatched();
                    },
                    -1);
                return;
            }
            UIManager::AddTimeScreenHide([this] {
                SendFinishEvent(static_cast<int>(R::lose), static_cast<int>(Why::time_up));
                report(FinishResults::RestartByTime);
            });
        });
        break;
    case FinishResults::FailBomb:
        UIManager::BombScreenShow([this](BombScreen::BtnTypes btn) {
            if (btn == BombScreen::BtnTypes::AdBtn) {
                if (!AdsManager::AdIsReady(PlacementId::no_bomb))
                    return;
                AdsManager::ShowAd(
                    PlacementId::no_bomb,
                    [this](AdShowResTypes result) {
                        if (result == AdShowResTypes::Watched || result == AdShowResTypes::Clicked)
                            onNoBombAdWatched();
                    },
                    -1);
                return;
            }
            UIManager::BombScreenHide([this] {
                SendFinishEvent(static_cast<int>(R::lose), static_cast<int>(Why::bomb));
                report(FinishResults::RestartByBomb);
            });
        });
        break;
    case FinishResults::RestartByPause:
        SendFinishEvent(static_cast<int>(R::restart), static_cast<int>(Why::restart));
        report(FinishResults::RestartByPause);
        break;
    case FinishResults::Success:
        // The win is kept at once: the finish animation takes a moment, and a game killed in it
        // (the level's report already on its way to analytics) must not make the player win again.
        GlobalGameData::SaveDataFinishScreen();
        SendFinishEvent(static_cast<int>(R::win), static_cast<int>(Why::win));
        // The caller learns of the win after the panel's animation; without a panel the report
        // goes out directly, so the session does not wait for an end that cannot come.
        if (ItemsContainer* panel = UIManager::ItemsPreviewContainer())
            panel->ShowFinishAnim([this] { report(FinishResults::Success); });
        else
            report(FinishResults::Success);
        break;
    case FinishResults::Next:
        report(FinishResults::Next);
        break;
    default:
        report(res);
        break;
    }
}

// Adds the time and hints of the current mode, bomb or otherwise, and then resumes. With 0 seconds
// left and a reward of 30 the player goes on with 30. mAdsTimeUpSaved records the rescue for the
// finish event.
void HOGamePlayController::onAddTimeAdWatched()
{
    mAdsTimeUpSaved = true;
    const bool bomb = CurrentMode == ModeTypes::bomb;
    GlobalGameData::SetTimer(GlobalGameData::Timer() +
                             (bomb ? GlobalGameData::RewardTimeBombMode() : GlobalGameData::RewardTimeStandartMode()));
    GlobalGameData::SetBoosterHintCount(GlobalGameData::BoosterHintCount() +
                                        (bomb ? GlobalGameData::RewardHintBombMode()
                                              : GlobalGameData::RewardHintStandartMode()));
    UIManager::AddTimeScreenHide([this] {
        // continueGame has to come first: onHintClick ignores a press while the state is still
        // Other. The hint that follows uses up one of those in stock.
        continueGame();
        onHintClick();
    });
}

// Takes the bombs out of play before the level resumes: first in the scene, then on the panel's
// badges. No time is added, since the bomb and not the timer ended play.
void HOGamePlayController::onNoBombAdWatched()
{
    mAdsBombSaved = true;
    GlobalGameData::SetBoosterHintCount(GlobalGameData::BoosterHintCount() + GlobalGameData::RewardHintBombMode());
    UIManager::BombScreenHide([this] {
        if (HOGameSceneManager* manager = hogManager.Get())
            manager->DeactivateClosedWordsMode();
        if (ItemsContainer* panel = UIManager::ItemsPreviewContainer())
            panel->ResetBombs();
        continueGame();
        onHintClick();
    });
}

void HOGamePlayController::SendFinishEvent(int result, int reason)
{
    using R = Analytics::LevelFinishResultTypes;
    const auto res = static_cast<R>(result);
    // Five finds count as the whole level, so 3 found items give 60.
    const int progress = roundEven(static_cast<double>(mFoundItemsCnt) / 5.0 * 100.0);
    const int taps = mMissClickCnt + mSuccessClickCnt;
    // One miss and 7 hits give 12.5, which rounds to 12; with no taps the rate is 0, which avoids
    // a division by zero.
    const int wrongRate = taps == 0 ? 0 : roundEven(static_cast<double>(mMissClickCnt) / taps * 100.0);
    std::shared_ptr<LevelDiff> diff = GlobalGameData::LevelDifficulty();
    Analytics::LevelFinishVideAdsLevelSaveTypes saved = Analytics::LevelFinishVideAdsLevelSaveTypes::none;
    if (mAdsTimeUpSaved && mAdsBombSaved)
        saved = Analytics::LevelFinishVideAdsLevelSaveTypes::time_up_and_bomb;
    else if (mAdsTimeUpSaved)
        saved = Analytics::LevelFinishVideAdsLevelSaveTypes::time_up;
    else if (mAdsBombSaved)
        saved = Analytics::LevelFinishVideAdsLevelSaveTypes::bomb;
    Analytics::TopWrongTaps top;
    if (mMissClickCnt > 0)
        if (HOGameSceneManager* manager = hogManager.Get())
            for (const auto& e : manager->TopWrongItemsList())
                top.emplace_back(e.Name, e.WrongCounter);
    // Stars and coins are sent as 0 unless the level was won, even if points were collected.
    const bool win = res == R::win;
    Analytics::SendEvent__level_finish(GlobalGameData::Level(), res, roundEven(mSecsInGame), progress, mHintUsed,
                                       wrongRate, diff ? diff->GetSceneName() : std::string(),
                                       diff ? diff->GetMode() : ModeTypes::standart, diff ? diff->GetLayout() : 0,
                                       static_cast<Analytics::LevelFinishReasonTypes>(reason),
                                       win ? GlobalGameData::StarsScore() : 0,
                                       win ? GlobalGameData::RewardCoinsForLevel() : 0, saved, top);
}

// ---------------------------------------------------------------- unload

void HOGamePlayController::UnloadUnUsed(std::function<void()> completeCallback)
{
    std::function<void()> complete = once(std::move(completeCallback));
    // Whatever goes wrong while releasing, the session goes on to the next level.
    StartTask(unloadTask(complete), [complete](std::exception_ptr) { complete(); });
}

// Without a scene to remove it goes straight to the sweep of unused assets. hogManager is cleared
// right after Destroy, because the object itself lives on until the end of the frame.
eng::Task HOGamePlayController::unloadTask(std::function<void()> completeCallback)
{
    if (HOGameSceneManager* manager = hogManager.Get()) {
        eng::Object::Destroy(manager->gameObject());
        hogManager = nullptr;
        if (ItemsContainer* panel = UIManager::ItemsPreviewContainer())
            panel->Clear();
        co_await eng::NextFrame();
    }
    // The scene copy is gone at the end of the last frame; its template and the textures only
    // they held go now.
    const int released = eng::Resources::UnloadUnusedAssets();
    if (released > 0)
        eng::Log::Info(eng::Format("[HOGamePlayController::UnloadUnUsed] released {0} unused assets", released));
    co_await eng::NextFrame();
    if (completeCallback)
        completeCallback();
}
