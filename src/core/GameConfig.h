/*
 * Holds the game's tuning values as plain fields with usable defaults, so a default-constructed
 * object can stand in as the configuration when no document can be read. CreateFromJSON turns text
 * into an object, and the two loaders hand one over as a shared pointer. The selected cohort group
 * is kept by static methods, so it applies to the whole class and not to one object. Set that
 * group before reading a value that has variants, because the getters apply the cohort at the time
 * of the call.
 */
#pragma once

#include "core/ADStartShowOnLevelParams.h"
#include "core/LockGameIfNoInternetFeatureClass.h"
#include "core/ModeTypes.h"
#include "core/ModesTimes.h"
#include "core/ParamGroupTypes.h"
#include "core/StartParams.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The tuning document. Fields carry the document's key names; _B/_C variants of -1 are unset.
// Values with variants are read through the Get... getters, which apply the player's cohort.
class GameConfig
{
public:
    using ParamGroupTypes = ::ParamGroupTypes;

    // Read this through GetRatePopupShowLevel: the bare field holds the base value 2 even for a
    // player whose cohort has its own variant.
    int32_t RatePopupShowLevel = 2, RatePopupShowLevel_B = -1, RatePopupShowLevel_C = -1;
    int32_t RatePopupShowInFirstSession = 1, RatePopupShowInFirstSession_B = -1, RatePopupShowInFirstSession_C = -1;
    int32_t AdShowIntervalInterstitial = 90, AdShowIntervalInterstitial_B = -1, AdShowIntervalInterstitial_C = -1;
    int32_t AdShowIntervalInterstitialByRewarded = 90, AdShowIntervalInterstitialByRewarded_B = -1,
            AdShowIntervalInterstitialByRewarded_C = -1;
    int32_t BannerAdsShowAtLevel = 0, BannerAdsShowAtLevel_B = -1, BannerAdsShowAtLevel_C = -1;
    int32_t TutorEnabled = 0, TutorEnabled_B = -1, TutorEnabled_C = -1;
    int32_t LevelsConfig = 0, LevelsConfig_B = -1, LevelsConfig_C = -1;
    int32_t WinpopupCloseButtonDelay = 1, WinpopupCloseButtonDelay_B = -1, WinpopupCloseButtonDelay_C = -1;
    int32_t ComboScale = 1, ComboScale_B = -1, ComboScale_C = -1;
    int32_t DailyRewards_NextRewardDateSecs = 0, DailyRewards_NextRewardDateSecs_B = -1,
            DailyRewards_NextRewardDateSecs_C = -1;
    int32_t DailyRewardsActive = 0, DailyRewardsActive_B = -1, DailyRewardsActive_C = -1;
    int32_t FreeHintEveryDay = 0, FreeHintEveryDay_B = -1, FreeHintEveryDay_C = -1;
    int32_t SavesDisabled = 0, SavesDisabled_B = -1, SavesDisabled_C = -1;
    int32_t AdGameNextLevelBeforeIsActive = 0;
    // Share of players, in percent, who join a cohort. GlobalGameData::initCohort compares it with
    // a roll that starts at 1, so 0 lets nobody in and 30 lets in the rolls 1 to 30.
    int32_t CohortAllTypes_UsersPercentage = 0;
    // Upper bound for the cohort type drawn in initCohort, which starts counting at 0.
    int32_t CohortMainParamsCount = 0;
    // Coins per star of a finished level; the product is rounded before it is added to the timer's
    // coins.
    float StarsCoeff = 1.0f;
    float TimeCoeff = 1.0f;
    int32_t FinishRewardMultiplierKoeff = 1;
    int32_t Amplitude_UsersPercentage = 0;
    // With the value 1, a change of app or config version repeats the Amplitude_UsersPercentage
    // roll for existing players; otherwise the roll is made in the install session.
    int32_t Amplitude_Clean = 0;
    int32_t ChangeLayoutOnFail = 0;
    int32_t VibroMistakeMS = 5;
    int32_t VibroItemFoundMS = 5;
    int32_t VibroItemPreviewFinisAnimMS = 5;
    // Compared with the number saved at the last launch. Any difference, up or down, ends the
    // level in progress and draws the cohort again.
    int32_t ConfigVersion = 0;
    int32_t AdsInterstitial_ActivityActive_Enabled = 0;
    // Counted from the install date, not from the start of the session.
    int32_t AdsInterstitial_ActivityActive_StartShowAfterHours = 0;
    int32_t DailyRewards_DontLockBtn = 0;
    int32_t DailyRewards_ActivatePush = 0;
    int32_t TimerToggleActive = 0;
    int32_t FinishScreenWithMultiply = 0, FinishScreenWithMultiply_B = -1, FinishScreenWithMultiply_C = -1;
    int32_t FinishScreenMultiplyPanelShowLevel = 0;
    int32_t BoosterForAdsPopupActive = 0;
    LockGameIfNoInternetFeatureClass LockGameIfNoInternetFeature;
    StartParams ParamsOnStart;
    ADStartShowOnLevelParams InterstitialsLevelStart;
    ModesTimes ModesTime;

    // Calls completeCallback once, synchronously: the saved copy when it parses, else the
    // built-in document (none when neither is usable). onUpdatedCallback is kept for a later refresh.
    static void LoadCnfg(const std::function<void(std::shared_ptr<GameConfig>)>& completeCallback,
                         const std::function<void(std::shared_ptr<GameConfig>)>& onUpdatedCallback);
    static std::shared_ptr<GameConfig> loadCnfg();
    static std::shared_ptr<GameConfig> CreateFromJSON(const std::string& jsonString);

    // Must be called before start parameters are copied out of the getters; numbers that were
    // already copied do not follow a later change of group.
    static void SetParamsGroupForCohort(ParamGroupTypes newType);
    static ParamGroupTypes SelectedGroupForCohort();
    std::vector<ParamGroupTypes> GetAvailableParamGroups() const;

    bool GetSavesDisabled() const;
    bool GetFreeHintEveryDay() const;
    bool GetDailyRewardsActive() const;
    bool GetLevelsConfig() const;
    bool GetTutorEnabled() const;
    bool GetWinpopupCloseButtonDelay() const;
    bool GetComboScale() const;
    bool GetFinishScreenWithMultiply() const;
    int32_t GetDailyRewards_NextRewardDateSecs() const;
    int32_t GetRatePopupShowLevel() const;
    int32_t GetRatePopupShowInFirstSession() const;
    int32_t GetAdShowIntervalInterstitial() const;
    int32_t GetAdShowIntervalInterstitialByRewarded() const;
    int32_t GetBannerAdsShowAtLevel() const;
    // Fallback for levels whose own time is negative; see GlobalGameData::LevelTime.
    int32_t GetTimeForMode(ModeTypes mode) const;

    int32_t Getstandart_time() const;
    int32_t Getsilhouette_time() const;
    int32_t Getbomb_time() const;

    int32_t GetCoinsOnStart() const;
    int32_t GetLifeCount() const;
    int32_t GetNextLifeSecs() const;
    int32_t GetMaxLifeCount() const;
    int32_t GetbombSecs() const;
    int32_t GettutorBombSecs() const;
    int32_t GetmissClickPenalty() const;
    int32_t GethintCount() const;
    int32_t GetrewardTime_standartMode() const;
    int32_t GetrewardHint_standartMode() const;
    int32_t GetrewardTime_bombMode() const;
    int32_t GetrewardHint_bombMode() const;

    int32_t GetADStartShowOnLevel_PauseResumeRestart() const;
    int32_t GetADStartShowOnLevel_GameNextLevel() const;
    int32_t GetADStartShowOnLevel_StartLevelStart() const;
    int32_t GetADStartShowOnLevel_GameRestart() const;

    // The cohort choice for one value of group `group`; exposed so records with their own
    // variants use the same rule.
    static int32_t Select(ParamGroupTypes group, int32_t base, int32_t variantB, int32_t variantC);
};
