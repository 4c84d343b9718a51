/*
 * Runs the game as one long coroutine: consent, player state and splash first, then an endless
 * loop that sets up a level, plays it and acts on its result. Waits on screens and managers go
 * through an eng::Completion, whose callback is handed out and which the coroutine then awaits.
 * The result branches steer the next pass through mNeedShowStartScreen, while needRestore asks for
 * saved progress on a single setup. OnEnable starts the coroutine through init; focus changes feed
 * the session count, which resets the rate-prompt state the loop reads.
 */
#include "core/MainController.h"

#include "ads/AdsManager.h"
#include "analytics/adstargeting/AdsTargetingAnalyticsManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "core/LevelDiff.h"
#include "core/ModeTypes.h"
#include "engine/objects/SingleInstance.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Completion.h"
#include "engine/ui/Canvas.h"
#include "game/HOGameSceneManager.h"
#include "game/HOGamePlayController.h"
#include "localization/LocalizationManager.h"
#include "retention/DailyHintManager.h"
#include "services/GDPRManager.h"
#include "tools/FPSCounterLight.h"
#include "tools/ZephTools.h"
#include "ui/BackCurtainAnimation.h"
#include "ui/FinishScreen.h"
#include "ui/PreloaderScreen.h"
#include "ui/RateGameScreen.h"
#include "ui/StartPauseScreen.h"
#include "ui/UIManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"

#include <string>

MainController* MainController::instance = nullptr;
eng::Event<FinishResults> MainController::OnLevelFinishedEvent;
eng::Event<> MainController::OnLevelStartedEvent;

namespace {
// Registers the reset during static initialization; the returned true exists just to give the
// constant a value. The reset drops the instance pointer and the subscribers, which would
// otherwise outlive the objects they refer to.
const bool kResetRegistered = [] {
    eng::StaticState::Register([] {
        MainController::instance = nullptr;
        MainController::OnLevelFinishedEvent.Clear();
        MainController::OnLevelStartedEvent.Clear();
    });
    return true;
}();

using Analytics = GameEventsAnalyticsManager;

// A scene without the prompt goes straight on.
void showRatePrompt(std::function<void()> onHide)
{
    // One of the two paths must call onHide, because mainTask stays suspended until it is called.
    if (RateGameScreen* screen = UIManager::GetRateGameScreen())
        screen->Show(std::move(onHide));
    else
        onHide();
}

void sendLevelCompletedMilestone(int level)
{
    // Takes the number of the level just won, so mainTask calls it before LevelIncrease. Levels
    // without a case send nothing.
    switch (level) {
    case 1: AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_1(); break;
    case 3: AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_3(); break;
    case 7: AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_7(); break;
    case 14: AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_14(); break;
    case 30: AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_30(); break;
    case 60: AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_60(); break;
    default: break;
    }
}
} // namespace

MainController::MainController()
{
    eng::SingleInstance<MainController>::Take(instance, this);
    // Forty minutes back is 2400 seconds, past the 1800 of kNewSessionSeconds, so the first
    // IncrementSession after creation counts a session.
    lastUnfocusTime = eng::Clock::UtcNow().AddMinutes(-40);
}

// Carries over the component base and the two scene references. Counters, flags and the life-loss
// manager start from their defaults, so a copy needs its own SetupDI call and can start its own
// main task.
MainController::MainController(const MainController& other)
    : eng::Component(other), gamePlayController(other.gamePlayController), gdprManager(other.gdprManager)
{
    eng::SingleInstance<MainController>::Take(instance, this);
    lastUnfocusTime = eng::Clock::UtcNow().AddMinutes(-40);
}

MainController::~MainController()
{
    eng::SingleInstance<MainController>::Release(instance, this);
}

void MainController::Awake()
{
    eng::Time::SetTargetFrameRate(60);
    eng::Tweens::SetCapacity(200, 125);
}

void MainController::SetupDI(ILifeLoseOnFailManager* lifeLoseManager)
{
    // The pointer is borrowed and must stay valid while the loop runs. mainTask reads it afresh at
    // each bomb or time failure.
    mLifeLoseManager = lifeLoseManager;
}

void MainController::OnEnable()
{
    // A component can be enabled repeatedly, but launch work belongs to the first time; later
    // enables change nothing.
    if (mFirstEnableDone)
        return;
    mFirstEnableDone = true;
    // Comes before the launch event, whose arguments are read from LocalizationManager.
    LocalizationManager::Init();
    IncrementSession();
    Analytics::SendEvent__game_started(LocalizationManager::DeviceLanguageCode(),
                                       LocalizationManager::DeviceScriptCode(),
                                       LocalizationManager::DeviceRegionCode(),
                                       LocalizationManager::SelectedLanguageFileName());
    init();
}

void MainController::init()
{
    // init is public as well as called from OnEnable, so this flag keeps a second call from
    // starting a second level loop beside the first.
    if (mMainTaskStarted)
        return;
    mMainTaskStarted = true;
    StartTask(mainTask());
}

void MainController::IncrementSession()
{
    const eng::DateTime now = eng::Clock::UtcNow();
    // Returning after 29 minutes gives 1740 seconds and the session continues; at 1800 or more a
    // new one is counted.
    if (eng::DateTime::TotalSecondsBetween(lastUnfocusTime, now) < kNewSessionSeconds)
        return;
    const int count = GlobalGameData::SessionsCount();
    eng::PlayerPrefs::SetInt(kSessionsCounterKey, count + 1);
    eng::PlayerPrefs::Save();
    // The logged number is the count before the increment: when the stored value goes from 4 to 5,
    // this prints 4.
    eng::Log::Info("new Session!!! SessionCounts:" + std::to_string(count));
    // Restarts the measurement, so a focus event arriving right after OnEnable does not count the
    // same launch twice.
    lastUnfocusTime = now;
    mWinCntForRateGameShow = 0;
    // This is where the rate prompt becomes available again after mainTask has used it up.
    mCanShowRateGame = true;
}

void MainController::OnApplicationFocus(bool hasFocus)
{
    if (hasFocus) {
        IncrementSession();
        return;
    }
    // The time is stamped even when an advertisement took the focus; just the session event is
    // held back in that case.
    lastUnfocusTime = eng::Clock::UtcNow();
    if (!AdsManager::NowShow())
        Analytics::SendEvent__session(static_cast<float>(FPSCounterLight::SessionFPS()), mWinCntForRateGameShow);
}

// Turns the callback-style hide into something mainTask can await.
eng::Task MainController::HideGamePreStartScreen()
{
    eng::Completion<> hidden;
    UIManager::HideGamePrestartScreen(hidden.Callback());
    co_await hidden;
}

// Fills the second half of the splash bar over one second of frame time, whatever is really
// loading. For example, 0.25 seconds in, the bar stands at 0.5 + 0.25 * 0.5 = 0.625.
eng::Task MainController::waitAndShowFakeProgress()
{
    constexpr float kBase = 0.5f;
    constexpr float kDuration = 1.0f;
    float elapsed = 0.0f;
    UIManager::GamePrestartScreenSetProgress(kBase);
    while (true) {
        co_await eng::NextFrame();
        elapsed += eng::Time::deltaTime();
        // Leaving before the bar is set keeps a long last frame from pushing it above 1; the line
        // after the loop sets the exact end.
        if (elapsed >= kDuration)
            break;
        UIManager::GamePrestartScreenSetProgress(kBase + elapsed / kDuration * (1.0f - kBase));
    }
    UIManager::GamePrestartScreenSetProgress(1.0f);
}

eng::Task MainController::showCurtainAndWait()
{
    eng::Completion<> shown;
    BackCurtainAnimation::Show(shown.Callback());
    co_await shown;
}

void MainController::showRestartBusyIndicator()
{
    if (PreloaderScreen* preloader = UIManager::GetPreloaderScreen())
        preloader->Show(1.0f, -1.0f);
}

// Shared ending of the failure branches, run once the curtain is up. True replays the level at
// once, after an advertisement if one is ready; false leads to the start screen without one.
eng::Task MainController::restartTail(bool restartLevel)
{
    showRestartBusyIndicator();
    mNeedShowStartScreen = !restartLevel;
    if (restartLevel && AdsManager::AdIsReady(PlacementId::game_restart)) {
        eng::Completion<> adDone;
        AdsManager::ShowAd(PlacementId::game_restart, adDone.Callback(), -1);
        co_await adDone;
    }
    // Runs after the advertisement and for both outcomes, so the next setup sees the updated
    // layout. The level number is left alone.
    GlobalGameData::UpdateLevelDiffLayout();
}

eng::Task MainController::mainTask()
{
    // 1. consent
    const bool installSession = GlobalGameData::IsInstallSession();
    // The curtain stays up through the whole launch, until step 15 of the first pass hides it.
    BackCurtainAnimation::ShowNow();
    eng::Completion<> consentDone;
    if (GDPRManager* consent = gdprManager.Get()) {
        consent->CheckGDPR(consentDone.Callback());
    } else {
        eng::Log::Error("[MainController] no consent manager in the scene; consent counts as settled");
        // Completing by hand lets the await below pass; without it the launch would stop here.
        consentDone.Complete();
    }
    co_await consentDone;

    // 2. player state and configuration
    eng::Completion<> stateDone;
    // Level, purchases, saves and difficulty are read below, so nothing further runs until this
    // reports completion.
    GlobalGameData::Init(stateDone.Callback());
    co_await stateDone;

    // 3.
    if (installSession) {
        const bool paying = GlobalGameData::NoAdsIsPurchased();
        Analytics::SendEvent_user_props_debug(
            GlobalGameData::Level(), AdsManager::AdsViewsCount(), GlobalGameData::BoosterHintCount(),
            zephtools::ZephTools::GetCurRatioDouble(), GlobalGameData::MusicEnabled(), GlobalGameData::SoundsEnabled(),
            GlobalGameData::LifeCount(), GlobalGameData::AppVersion(), paying,
            GlobalGameData::AvailableCohortGroupString());
    }
    eng::Log::Info(eng::Format("[LANG] langcode:[{0}]; regioncode:[{1}]; scriptcode:[{2}]",
                               LocalizationManager::DeviceLanguageCode(), LocalizationManager::DeviceRegionCode(),
                               LocalizationManager::DeviceScriptCode()));

    // 4.-5. resume a level that was in progress?
    bool needRestore = GlobalGameData::CurrentGameState == GameStates::InGame;
    // The old state has been copied into needRestore above, so it can be reset here; swapping the
    // two would lose the resume.
    GlobalGameData::CurrentGameState = GameStates::Other;
    if (GlobalGameData::SavesDisabled())
        needRestore = false;
    // Level 1 goes straight into play without a start screen, unless a level is being resumed,
    // which brings the screen back.
    mNeedShowStartScreen = GlobalGameData::Level() != 1;
    if (needRestore)
        mNeedShowStartScreen = true;

    // 6.
    co_await waitAndShowFakeProgress();

    // 7.
    bool needShowBanner = true;
    // Stands before the loop so that it runs once per launch and not once per level.
    DailyHintManager::Init();
    bool needSendStartLevelEvent = true;

    while (true) {
        // 8. loop top
        eng::Completion<> playClicked;
        if (mNeedShowStartScreen) {
            if (PreloaderScreen* preloader = UIManager::GetPreloaderScreen())
                preloader->Hide(nullptr);
            UIManager::StartPauseScreenShow(StartPauseScreen::ScreenType::Start, nullptr,
                                            playClicked.Callback());
        } else {
            // Already completed, so the await in step 11 passes at once and both cases share the
            // same code below.
            playClicked.Complete();
        }

        // 9.
        eng::Completion<> released;
        // Unused content is released while the start screen is already showing. A Play press
        // during this time is kept by the completion and picked up at step 11.
        if (HOGamePlayController* gameplay = gamePlayController.Get())
            gameplay->UnloadUnUsed(released.Callback());
        else
            released.Complete();
        co_await released;

        // 10.-11.
        co_await HideGamePreStartScreen();
        co_await playClicked;

        // 12.
        showRestartBusyIndicator();
        // The banner is requested once per launch, after the first Play press or directly when the
        // start screen is skipped.
        if (needShowBanner) {
            needShowBanner = false;
            AdsManager::ShowBannerAd();
        }

        // 13.
        needSendStartLevelEvent = !needRestore;
        eng::Completion<> levelReady;
        if (HOGamePlayController* gameplay = gamePlayController.Get())
            gameplay->Init(needRestore, levelReady.Callback());
        // The request is cleared before the wait so that later levels start fresh; the copy lets
        // the no-network branch ask for the restore again.
        const bool restoreWanted = needRestore;
        needRestore = false;
        co_await levelReady;
        // Tested before the general failure below, which would also match this case and send the
        // player to the start screen.
        if (HOGamePlayController* gameplay = gamePlayController.Get();
            gameplay && gameplay->LoadFailed() && gameplay->LoadUnreachable()) {
            // The level's picture needs the network: the player is asked for it, and the same level
            // (with its saved progress) is set up again once a check finds it.
            if (PreloaderScreen* preloader = UIManager::GetPreloaderScreen())
                preloader->Hide(nullptr);
            eng::Completion<> online;
            UIManager::ShowNoInternetRetryScreen(online.Callback());
            co_await online;
            needRestore = restoreWanted;
            // Play was already pressed for this level, so the retry goes directly to setup.
            mNeedShowStartScreen = false;
            continue;
        }
        if (HOGamePlayController* gameplay = gamePlayController.Get(); gameplay && gameplay->LoadFailed()) {
            // No level could be set up: say so, then back to the start screen, whose Play tries again.
            if (PreloaderScreen* preloader = UIManager::GetPreloaderScreen())
                preloader->Hide(nullptr);
            eng::Completion<> errorClosed;
            UIManager::ShowLoadErrorScreen(errorClosed.Callback());
            co_await errorClosed;
            mNeedShowStartScreen = true;
            continue;
        }

        // 14.
        if (PreloaderScreen* preloader = UIManager::GetPreloaderScreen())
            preloader->Hide(nullptr);
        eng::Completion<> internetChecked;
        UIManager::ShowCheckInternetWarningScreen(internetChecked.Callback());
        co_await internetChecked;

        // 15.
        eng::Completion<> curtainHidden;
        // The game starts after the curtain has fully gone, so no level time passes behind it.
        BackCurtainAnimation::Hide(curtainHidden.Callback());
        co_await curtainHidden;

        // 16.
        eng::Completion<FinishResults> levelDone;
        if (HOGamePlayController* gameplay = gamePlayController.Get())
            gameplay->StartGame(levelDone.Callback());

        // 17.
        eng::PlayerPrefs::SetInt(kGameplayShowedKey, 1);
        eng::PlayerPrefs::Save();
        GlobalGameData::UpdateColdStartLevelNumber();
        if (needSendStartLevelEvent)
            Analytics::SendEvent__game_start_level();
        // Unlike the event above, this one is also sent for a resumed level; it is skipped when
        // there is no difficulty record to describe.
        if (auto diff = GlobalGameData::LevelDifficulty())
            Analytics::SendEvent__level_start(GlobalGameData::Level(), diff->GetSceneName(), diff->GetLayout(),
                                              diff->GetMode(), GlobalGameData::LevelTime());
        OnLevelStartedEvent.Invoke();

        // 18.
        const FinishResults result = co_await levelDone;
        OnLevelFinishedEvent.Invoke(result);

        switch (result) {
        case FinishResults::RestartByPause:
            Analytics::SendEvent__game_fail_level();
            co_await showCurtainAndWait();
            // A restart from pause skips the life-loss step and replays the same level number.
            co_await restartTail(true);
            break;
        case FinishResults::RestartByBomb:
        case FinishResults::RestartByTime: {
            Analytics::SendEvent__game_fail_level();
            eng::Completion<LifeLoseOnFailManagerResultTypes> lifeDone;
            const auto request = result == FinishResults::RestartByBomb ? LifeLoseOnFailManagerRequestTypes::Bomb
                                                                        : LifeLoseOnFailManagerRequestTypes::AddTime;
            // With no manager wired in, the failure acts as a plain restart, and the await below
            // still gets a value.
            if (mLifeLoseManager)
                mLifeLoseManager->StartLifeLose(request, lifeDone.Callback());
            else
                lifeDone.Complete(LifeLoseOnFailManagerResultTypes::RestartLevel);
            const LifeLoseOnFailManagerResultTypes lifeResult = co_await lifeDone;
            co_await showCurtainAndWait();
            // Any answer other than RestartLevel takes the player to the start screen, still on
            // the same level.
            co_await restartTail(lifeResult == LifeLoseOnFailManagerResultTypes::RestartLevel);
            break;
        }
        case FinishResults::Success: {
            // Taken before LevelIncrease at the end of this branch, so the milestone and the rate
            // check see the level that was won.
            const int wonLevel = GlobalGameData::Level();
            ++GlobalGameData::LevelsPerSessionFinished;
            needSendStartLevelEvent = true;
            Analytics::SendEvent__game_complete_level();
            sendLevelCompletedMilestone(wonLevel);
            ++mWinCntForRateGameShow;
            GlobalGameData::SaveDataFinishScreen();
            // The prompt opens on the configured level or from the fourth counted win, at most
            // once per session. The win was added above, so counts of 1, 2 and 3 pass by and 4
            // opens it.
            if (mCanShowRateGame &&
                (wonLevel == GlobalGameData::RatePopupShowLevel() || mWinCntForRateGameShow >= 4)) {
                mCanShowRateGame = false;
                mWinCntForRateGameShow = 0;
                eng::Completion<> rateClosed;
                showRatePrompt(rateClosed.Callback());
                co_await rateClosed;
            }
            eng::Completion<> finishDone;
            UIManager::FinishScreenShow(finishDone.Callback(), [] {});
            co_await finishDone;
            // Comes after the finish screen closes, so that screen still works with the won
            // level's number.
            GlobalGameData::LevelIncrease();
            mNeedShowStartScreen = true;
            break;
        }
        // Moves to the next level without the finish screen, the win count or the milestone event,
        // and goes straight into play.
        case FinishResults::Next:
            co_await showCurtainAndWait();
            GlobalGameData::LevelIncrease();
            mNeedShowStartScreen = false;
            break;
        // Other results change nothing, so the loop runs again with the start-screen choice as it
        // stands.
        default:
            break;
        }
    }
}
