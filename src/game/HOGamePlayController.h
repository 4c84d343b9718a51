#pragma once

#include "core/FinishResults.h"
#include "core/ModeTypes.h"
#include "game/gameplay/ILevelController_Tutorial.h"

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Button;
class Camera;
class Canvas;
class GameObject;
} // namespace eng
class BoosterHintBtn;
class ComboScoreManager;
class HOGameHiddenItem;
class HOGameSceneManager;
class ITutorialManager;
class MissIconsPool;
class SceneShifter;
class SuccessIconsPool;
class TutorHand;

// Runs one hidden-object level from loading to its single result: timer, misses, hints, found
// items, bomb popups, pause and focus, and the level-finish analytics. Lives for the whole run;
// the level's scene object comes and goes under it.
class HOGamePlayController : public eng::Component, public ILevelController_Tutorial
{
public:
    using FinishResults = ::FinishResults;

    static HOGamePlayController* instance;

    // ---- wired in the main scene ----
    eng::Ref<eng::Camera> hogCamera;
    eng::Ref<eng::Canvas> canvasUI;
    eng::Ref<eng::GameObject> findItemCopyTemplate;
    eng::Ref<MissIconsPool> missIconsPool;
    eng::Ref<SuccessIconsPool> successIconsPool;
    eng::Ref<BoosterHintBtn> hintBtn;
    eng::Ref<eng::Button> pauseBtn;
    eng::Ref<TutorHand> tutorHand;
    eng::Ref<SceneShifter> sceneShifter;
    eng::Ref<eng::GameObject> hintParticlesGO;
    eng::Ref<ComboScoreManager> comboScoreManager;

    // ---- run time ----
    eng::Ref<HOGameSceneManager> hogManager;
    eng::Event<> OnGameCorrectMoveEvent;
    eng::Event<> OnGameWrongMoveEvent;
    bool mLastItemFound = false;
    eng::DateTime mLastFindTime;
    std::string mTutorHintItemName;
    std::function<void(FinishResults)> mFinishCallback;
    ModeTypes CurrentMode = ModeTypes::standart;
    float mSecsInGame = 0.0f;
    int32_t mHintUsed = 0;
    int32_t mFoundItemsCnt = 0;
    int32_t mMissClickCnt = 0;
    int32_t mSuccessClickCnt = 0;
    bool mAdsBombSaved = false;
    bool mAdsTimeUpSaved = false;
    bool mNeedRestore = false;
    eng::TaskHandle mTimerTask;
    std::vector<eng::Sequence> mFindSeqsList;
    ITutorialManager* mTutorManager = nullptr;

    HOGamePlayController();
    HOGamePlayController(const HOGamePlayController& other);

    HOGameSceneManager* HogManager() const;

    void SetupDI(ITutorialManager* tutorManager);
    void Init(bool needRestore, std::function<void()> completeCallback);
    // After Init's callback: no level could be set up (no record, no loadable picture, even after
    // the generated fallback); StartGame would then only report RestartByPause.
    bool LoadFailed() const { return mLoadFailed; }
    // The failed load wanted a bundle from a server it could not reach (the network is gone).
    bool LoadUnreachable() const { return mLoadUnreachable; }
    void StartGame(std::function<void(FinishResults)> finishCallback);
    void UnloadUnUsed(std::function<void()> completeCallback);

    void TutorialSetTutorHintItemName(const std::string& itemname) override;
    // The object the tutorial points at; empty when it points at none.
    const std::string& TutorHintItemName() const { return mTutorHintItemName; }

    virtual void AddCorrectMoveListener(const void* owner, std::function<void()> handler);
    virtual void RemoveCorrectMoveListener(const void* owner);
    virtual void AddWrongMoveListener(const void* owner, std::function<void()> handler);
    virtual void RemoveWrongMoveListener(const void* owner);

    // Public for the HUD wiring and for tests that drive the level.
    void onPauseClick(bool clicked);
    void onHintClick();

    // The scene name the loader asks for, lower-cased ("crimescenes/<scene>").
    static std::string ScenePath(const std::string& sceneName);

    // Why a set-up scene cannot be won (no hidden item selected, no usable size); empty when it can.
    static std::string unwinnableReason(const HOGameSceneManager& manager);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

private:
    bool saveForLeaving();
    eng::Task loadingTask(std::function<void()> completeCallback);
    eng::Task startTask();
    eng::Task timerTask();
    eng::Task idleNudgeTask();
    eng::Task hintTask();
    eng::Task unloadTask(std::function<void()> completeCallback);
    eng::Task waitCamMove(std::function<void(std::function<void()>)> start);
    HOGameSceneManager* setupScene(eng::GameObject* sceneTemplate);

    void subscribeScene(HOGameSceneManager* manager);
    void onItemFinded(const std::vector<HOGameHiddenItem*>& items);
    void onMistake();
    void onBombStarted(HOGameHiddenItem* item);
    void onBombProgress(HOGameHiddenItem* item, float progressValue);
    void onBombExploded(const std::vector<HOGameHiddenItem*>& items);
    void lastItemHandling();
    void flyFoundItem(HOGameHiddenItem* item, float scale, bool isFinalItem);
    void continueGame();
    void finishGame(FinishResults res);
    void report(FinishResults res);
    void onAddTimeAdWatched();
    void onNoBombAdWatched();
    void SendFinishEvent(int result, int reason);
    // Stops every task of the controller; a hint cut short gives its button lock back.
    void stopAllControllerTasks();
    void vibrate(int milliseconds);

    bool mHintLockTaken = false;
    bool mLoadFallbackTried = false;
    bool mLoadFailed = false;
    bool mLoadUnreachable = false;
};
