#pragma once

#include "core/FinishResults.h"
#include "ui/ILifeLoseOnFailManager.h"

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

class GDPRManager;
class HOGamePlayController;

// Owns the run of the game: consent, player state, the launch splash, then the endless level loop
// with its finish-result branches (finish screen, rate prompt, life loss, restart advertisement).
// Also counts app sessions.
class MainController : public eng::Component
{
public:
    static MainController* instance;

    eng::Ref<HOGamePlayController> gamePlayController;
    eng::Ref<GDPRManager> gdprManager;

    int32_t mWinCntForRateGameShow = 0;
    bool mCanShowRateGame = true;
    eng::DateTime lastUnfocusTime;
    ILifeLoseOnFailManager* mLifeLoseManager = nullptr;

    // Raised with each level's finish result as the loop receives it (tools and tests watch it).
    static eng::Event<FinishResults> OnLevelFinishedEvent;
    // Raised when a level starts playing.
    static eng::Event<> OnLevelStartedEvent;

    static constexpr const char* kSessionsCounterKey = "quillmoss_sessions_counter";
    static constexpr const char* kGameplayShowedKey = "savedata_gameplay_showed";
    static constexpr double kNewSessionSeconds = 30.0 * 60.0;

    MainController();
    MainController(const MainController& other);
    ~MainController() override;

    void SetupDI(ILifeLoseOnFailManager* lifeLoseManager);
    void init();
    void IncrementSession();
    eng::Task HideGamePreStartScreen();
    eng::Task waitAndShowFakeProgress();

    bool MainTaskStarted() const { return mMainTaskStarted; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    eng::Task mainTask();
    eng::Task showCurtainAndWait();
    eng::Task restartTail(bool restartLevel);
    void showRestartBusyIndicator();

    bool mFirstEnableDone = false;
    bool mMainTaskStarted = false;
    bool mNeedShowStartScreen = true;
};
