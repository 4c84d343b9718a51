#pragma once

#include "core/GameConfig.h"
#include "core/GameStates.h"
#include "core/IGiftRewards.h"
#include "core/LevelDiff.h"
#include "core/RewardData.h"

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class IPurchaseItemsConfig;

// The single static store of the player's state: settings toggles, level and its record, hints,
// coins, lives, stars, timer, the loaded configuration with its derived tuning values, the cohort,
// the level reward and the lives refill clock. Setters change memory and raise the change events;
// only the settings toggles write the preferences store at once, everything else reaches it through
// SaveData, SaveImportant and SaveDataFinishScreen.
class GlobalGameData
{
public:
    using GameStates = ::GameStates;
    using RewardData = ::RewardData;

    // ---- plain public state ----
    static bool Pause;
    static int32_t LevelsPerSessionFinished;
    static GameStates CurrentGameState;
    static std::shared_ptr<GameConfig> cfg;
    static RewardData curRewardData;

    // ---- events ----
    static eng::Event<> OnSettingsChangedEvent;
    static eng::Event<int> OnBoosterHintCountChangedEvent;
    static eng::Event<int> OnLevelChangedEvent;
    static eng::Event<int> OnStarsScoreChangedEvent;
    static eng::Event<int> OnCoinsCountChangedEvent;
    static eng::Event<int> OnLifeCountChangedEvent;
    static eng::Event<double> OnNextLifeSecsChanged;
    static eng::Event<int> OnTimerUpdateEvent;

    // ---- start-up ----
    // Runs the start-up sequence on the shared task runner; completeCallback at its end.
    static void Init(std::function<void()> completeCallback);
    static bool Inited();
    static bool IsInstallSession();
    static int SessionsCount();
    static eng::DateTime GetInstallDate();
    // The running app's version string (the platform's app metadata), compared at start-up to the saved one.
    static std::string AppVersion();

    // ---- settings toggles (written to the store at once) ----
    static bool MusicEnabled();
    static void SetMusicEnabled(bool value);
    static bool SoundsEnabled();
    static void SetSoundsEnabled(bool value);
    static bool VibroEnabled();
    static void SetVibroEnabled(bool value);
    static bool TimerEnabled();
    static void SetTimerEnabled(bool value);

    // ---- start parameters copied from the configuration ----
    static int32_t MissClickTimePenalty();
    static void SetMissClickTimePenalty(int32_t value);
    static int32_t RewardTimeStandartMode();
    static void SetRewardTimeStandartMode(int32_t value);
    static int32_t RewardTimeBombMode();
    static void SetRewardTimeBombMode(int32_t value);
    static int32_t RewardHintStandartMode();
    static void SetRewardHintStandartMode(int32_t value);
    static int32_t RewardHintBombMode();
    static void SetRewardHintBombMode(int32_t value);
    static int32_t BombSecs();

    // ---- counters ----
    // A setter ignores a value equal to the stored one; any other value is stored, clamped (level to
    // 1 and up, coins, lives and timer to 0 and up) and raised with the stored result. A value below
    // the clamp therefore raises the event even when the stored number stays the same.
    static int32_t BoosterHintCount();
    static void SetBoosterHintCount(int32_t value);
    static void DecreaseBoosterHint();
    static void IncreaseBoosterHint();
    static void IncreaseBoosterHint(int addVal);

    static int32_t Level();
    static void SetLevel(int32_t value);
    static void LevelIncrease();

    static int32_t StarsScore();
    static void SetStarsScore(int32_t value);
    static void StarsScoreIncrease(int addValue);
    static void StarsScoreReset();

    static int32_t CoinsCount();
    static void SetCoinsCount(int32_t value);
    static void IncreaseCoins(int addVal, const std::string& comment);
    static bool DecreaseCoins(int decreaseval, const std::string& comment);

    static int32_t Timer();
    static void SetTimer(int32_t value);

    // ---- lives and the refill clock ----
    static int32_t LifeCount();
    static void SetLifeCount(int32_t value);
    static void IncreaseLifeCount();
    static void IncreaseLifeCount(int addval);
    static void DecreaseLifeCount();
    static int32_t LifeCountMax();
    static void SetLifeCountMax(int32_t value);
    static int32_t NextLifeAddSecsValue();
    static void SetNextLifeAddSecsValue(int32_t value);
    static void NextLifeDateUpdate(bool fromNowDate);
    static double NextLifeCountSecs();
    static eng::DateTime NextLifeDate();
    // One tick of the refill clock (the clock runs it every second).
    static void NextLifeCheckerTick();
    // Starts the refill clock on the shared task runner (done by Init).
    static void StartNextLifeChecker();

    // ---- rewards ----
    static RewardData CalculateRewardData();
    static int RewardCoinsForLevel();
    static int RewardCoinsForDoubleReward();
    // The level reward: a win's save (SaveDataFinishScreen) has already credited the standard
    // reward, so these add only what they pay beyond the coins credited for the same level.
    static void GetReward(bool needDouble);
    static void GetReward(int multiplier);
    // Coins of a level reward credited but not yet shown arriving (the finish screen's flight);
    // the coins panel leaves them out of its count until LevelRewardShown.
    static int CoinsNotShownYet();
    static void LevelRewardShown();
    static void GetReward(const IGiftRewards& needRew);

    // ---- level ----
    static std::shared_ptr<LevelDiff> LevelDifficulty();
    static void SetLevelDifficulty(std::shared_ptr<LevelDiff> diff);
    static void UpdateLevelDiffLayout();
    static int LevelTime();
    static bool IsInfiniteTimeMode();
    static int ColdStartLevelNumber();
    static void UpdateColdStartLevelNumber();

    // ---- cohorts and sampling ----
    static void initCohort(bool versionChanged);
    static void checkAvailableCohortGroups();
    static void checkAmplitude();
    static std::string AvailableCohortGroupString();
    static const std::vector<std::pair<int, int>>& AvailableCohortGroups(); // (group value, cohort value)
    static int CurrentCohortType();
    static int CanSendAmplitude(); // -1 until drawn
    // The developer's choice of cohort for this run (the command line): applied after the saved or
    // drawn one, never saved. A group of not_in_cohort_group clears it.
    static void SetCohortOverride(ParamGroupTypes group, int cohortType);

    // ---- saves ----
    static void SaveData();
    static void SaveImportant();
    // SaveImportant when hints, lives, coins or the next-life date changed since they were last
    // written; nothing before Init has read the saved state. Run once a frame and at quit.
    static void SaveCountersIfChanged();
    // The win: level + 1 with no level in progress, and the level's standard reward credited.
    static void SaveDataFinishScreen();
    static void getSavedData();
    static void DebugSetNewLevel(int newlevel);

    // ---- purchases ----
    static bool NoAdsIsPurchased();
    static std::shared_ptr<IPurchaseItemsConfig> PurchaseItemsCfg();

    // ---- configuration-derived tuning ----
    static int ADStartShowOnLevel_PauseResumeRestart();
    static int ADStartShowOnLevel_GameNextLevel();
    static int ADStartShowOnLevel_GameRestart();
    static int ADStartShowOnLevel_StartLevelStart();
    static int AdsShowInterval_Interstitial();
    static int AdShowIntervalInterstitialByRewarded();
    static bool CanShowBanner();
    static int RatePopupShowLevel();
    static int RatePopupShowInFirstSession();
    static bool TutorEnabled();
    static int FinishRewardMultiplierKoeff();
    static int DailyRewards_NextRewardDateSecs();
    static bool DailyRewardsActive();
    static bool ChangeLayoutOnFail();
    static bool AdsInterstitial_ActivityActive_Enabled();
    static bool AdsInterstitial_ActivityActive_CanShow();
    static bool FreeHintEveryDay();
    static bool SavesDisabled();
    static LockGameIfNoInternetFeatureClass LockGameIfNoInternetFeature();
    static bool TimerToggleActive();
    static bool FinishScreenWithMultiply();
    static bool BoosterForAdsPopupActive();
    static bool AdGameNextLevelBeforeIsActive();
    static bool DailyRewards_DontLockBtn();
    static bool FinishScreenMultiplyPanelActive();
    static int VibroMistakeMS();
    static int VibroItemFoundMS();
    static int VibroItemPreviewFinisAnimMS();
    static bool LevelsConfigCohortEnabled();
    static bool WinpopupCloseButtonDelay();
    static bool ComboScaleShow();
    static bool DailyRewards_ActivatePush();
};
