/*
 * Loads the game's settings from JSON and answers each tunable one with the value for the player's
 * cohort. LoadCnfg prefers the saved text and falls back to the built-in resource; both pass
 * through CreateFromJSON, and the FromJson overloads fill the fields. Later each tunable getter
 * goes through Select, which combines the field's base, B and C values with the current cohort and
 * one process-wide selected group. Until SetParamsGroupForCohort picks a group, the getters give
 * base values, so the group has to be set before cohort values are expected.
 */
#include "core/GameConfig.h"

#include "core/CohortTypes.h"
#include "core/CohortVariants.h"
#include "core/GlobalGameData.h"

#include "engine/core/JsonUtil.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"

using eng::JsonUtil::Json;
using eng::JsonUtil::Read;

namespace {

// Shared by all GameConfig objects, so loading another configuration does not change which group
// is under test.
ParamGroupTypes s_selectedGroupForCohort = ParamGroupTypes::not_in_cohort_group;

// The bool exists only so that its initialiser runs at program start and registers the reset.
// Without the reset, the chosen group would survive when the other static state is cleared.
const bool s_registered = [] {
    eng::StaticState::Register([] { s_selectedGroupForCohort = ParamGroupTypes::not_in_cohort_group; });
    return true;
}();

} // namespace

void FromJson(const Json& j, StartParams& p)
{
    // The field name is also the JSON key: this line reads "bombSecs", "bombSecs_B" and
    // "bombSecs_C". Renaming a field therefore changes the keys it is read from.
    SC_READ_COHORT_VARIANTS(j, p, bombSecs);
    SC_READ_COHORT_VARIANTS(j, p, tutorBombSecs);
    SC_READ_COHORT_VARIANTS(j, p, missClickPenalty);
    SC_READ_COHORT_VARIANTS(j, p, hintCount);
    SC_READ_COHORT_VARIANTS(j, p, rewardTime_standartMode);
    SC_READ_COHORT_VARIANTS(j, p, rewardHint_standartMode);
    SC_READ_COHORT_VARIANTS(j, p, rewardTime_bombMode);
    SC_READ_COHORT_VARIANTS(j, p, rewardHint_bombMode);
    SC_READ_COHORT_VARIANTS(j, p, LifeCount);
    SC_READ_COHORT_VARIANTS(j, p, NextLifeSecs);
    SC_READ_COHORT_VARIANTS(j, p, MaxLifeCount);
    SC_READ_COHORT_VARIANTS(j, p, CoinsOnStart);
}

void FromJson(const Json& j, ADStartShowOnLevelParams& p)
{
    SC_READ_COHORT_VARIANTS(j, p, ADStartShowOnLevel_PauseResumeRestart);
    SC_READ_COHORT_VARIANTS(j, p, ADStartShowOnLevel_GameNextLevel);
    SC_READ_COHORT_VARIANTS(j, p, ADStartShowOnLevel_GameRestart);
    SC_READ_COHORT_VARIANTS(j, p, ADStartShowOnLevel_StartLevelStart);
}

void FromJson(const Json& j, ModesTimes& p)
{
    SC_READ_COHORT_VARIANTS(j, p, standart_time);
    SC_READ_COHORT_VARIANTS(j, p, silhouette_time);
    SC_READ_COHORT_VARIANTS(j, p, bomb_time);
}

// Read without cohort variants, so these values are the same for every player.
void FromJson(const Json& j, LockGameIfNoInternetFeatureClass& p)
{
    Read(j, "Active", p.Active);
    Read(j, "StartAfterSeconds", p.StartAfterSeconds);
    Read(j, "AvailableLevelsCountPerSession", p.AvailableLevelsCountPerSession);
}

void FromJson(const Json& j, GameConfig& c)
{
    SC_READ_COHORT_VARIANTS(j, c, RatePopupShowLevel);
    SC_READ_COHORT_VARIANTS(j, c, RatePopupShowInFirstSession);
    SC_READ_COHORT_VARIANTS(j, c, AdShowIntervalInterstitial);
    SC_READ_COHORT_VARIANTS(j, c, AdShowIntervalInterstitialByRewarded);
    SC_READ_COHORT_VARIANTS(j, c, BannerAdsShowAtLevel);
    SC_READ_COHORT_VARIANTS(j, c, TutorEnabled);
    SC_READ_COHORT_VARIANTS(j, c, LevelsConfig);
    SC_READ_COHORT_VARIANTS(j, c, WinpopupCloseButtonDelay);
    SC_READ_COHORT_VARIANTS(j, c, ComboScale);
    SC_READ_COHORT_VARIANTS(j, c, DailyRewards_NextRewardDateSecs);
    SC_READ_COHORT_VARIANTS(j, c, DailyRewardsActive);
    SC_READ_COHORT_VARIANTS(j, c, FreeHintEveryDay);
    SC_READ_COHORT_VARIANTS(j, c, SavesDisabled);
    // Settings read with plain Read have no _B or _C value, so a cohort cannot change them. To
    // make one tunable, add the two fields, switch to the macro and give it a getter that uses
    // Select.
    Read(j, "AdGameNextLevelBeforeIsActive", c.AdGameNextLevelBeforeIsActive);
    Read(j, "CohortAllTypes_UsersPercentage", c.CohortAllTypes_UsersPercentage);
    Read(j, "CohortMainParamsCount", c.CohortMainParamsCount);
    Read(j, "StarsCoeff", c.StarsCoeff);
    Read(j, "TimeCoeff", c.TimeCoeff);
    Read(j, "FinishRewardMultiplierKoeff", c.FinishRewardMultiplierKoeff);
    Read(j, "Amplitude_UsersPercentage", c.Amplitude_UsersPercentage);
    Read(j, "Amplitude_Clean", c.Amplitude_Clean);
    Read(j, "ChangeLayoutOnFail", c.ChangeLayoutOnFail);
    Read(j, "VibroMistakeMS", c.VibroMistakeMS);
    Read(j, "VibroItemFoundMS", c.VibroItemFoundMS);
    Read(j, "VibroItemPreviewFinisAnimMS", c.VibroItemPreviewFinisAnimMS);
    Read(j, "ConfigVersion", c.ConfigVersion);
    Read(j, "AdsInterstitial_ActivityActive_Enabled", c.AdsInterstitial_ActivityActive_Enabled);
    Read(j, "AdsInterstitial_ActivityActive_StartShowAfterHours", c.AdsInterstitial_ActivityActive_StartShowAfterHours);
    Read(j, "DailyRewards_DontLockBtn", c.DailyRewards_DontLockBtn);
    Read(j, "DailyRewards_ActivatePush", c.DailyRewards_ActivatePush);
    Read(j, "TimerToggleActive", c.TimerToggleActive);
    SC_READ_COHORT_VARIANTS(j, c, FinishScreenWithMultiply);
    Read(j, "FinishScreenMultiplyPanelShowLevel", c.FinishScreenMultiplyPanelShowLevel);
    Read(j, "BoosterForAdsPopupActive", c.BoosterForAdsPopupActive);
    // The last four keys are records of their own, each with a FromJson overload above.
    Read(j, "LockGameIfNoInternetFeature", c.LockGameIfNoInternetFeature);
    Read(j, "ParamsOnStart", c.ParamsOnStart);
    Read(j, "InterstitialsLevelStart", c.InterstitialsLevelStart);
    Read(j, "ModesTime", c.ModesTime);
}

// Calls completeCallback once, before returning, if one is given. The callback must accept a null
// pointer, because the built-in configuration may fail to load too.
void GameConfig::LoadCnfg(const std::function<void(std::shared_ptr<GameConfig>)>& completeCallback,
                          const std::function<void(std::shared_ptr<GameConfig>)>& onUpdatedCallback)
{
    (void)onUpdatedCallback; // reserved for a later remote refresh; never called
    const std::string saved = eng::PlayerPrefs::GetString("savedata_firebase_gameconfig", "");
    if (!saved.empty()) {
        // Saved text that cannot be parsed falls through to the built-in configuration, so a
        // damaged save does not leave the game without settings.
        if (auto doc = CreateFromJSON(saved)) {
            if (completeCallback)
                completeCallback(doc);
            // Leaves here so that the callback is not called a second time with the built-in
            // configuration.
            return;
        }
    }
    auto builtIn = loadCnfg();
    if (completeCallback)
        completeCallback(builtIn);
}

// A missing resource becomes an empty string and ends in a null result, the same as an empty file;
// text that does not parse also gives null.
std::shared_ptr<GameConfig> GameConfig::loadCnfg()
{
    const std::string text = eng::JsonUtil::StripNewlines(eng::Resources::LoadText("platforms/android/GameConfig").value_or(""));
    eng::Log::Info("got GameConfig.json:" + text);
    if (text.empty())
        return nullptr;
    return CreateFromJSON(text);
}

std::shared_ptr<GameConfig> GameConfig::CreateFromJSON(const std::string& jsonString)
{
    auto cfg = eng::JsonUtil::CreateFromJSON<GameConfig>(jsonString, "LevelsData");
    // Moves the parsed value into shared ownership, or passes a parse failure on as null.
    return cfg ? std::make_shared<GameConfig>(std::move(*cfg)) : nullptr;
}

// Takes effect at once for every configuration object, as getters look the group up on each call.
// The variable has no lock, so set it on the thread that reads the settings.
void GameConfig::SetParamsGroupForCohort(ParamGroupTypes newType)
{
    s_selectedGroupForCohort = newType;
}

ParamGroupTypes GameConfig::SelectedGroupForCohort()
{
    return s_selectedGroupForCohort;
}

// Picks one value out of three. With base 3, B 5 and C -1 in the selected group, cohort B gets 5,
// cohort C gets 3 because its variant is not set, and cohort A gets 3. If another group is
// selected, everyone gets 3.
int32_t GameConfig::Select(ParamGroupTypes group, int32_t base, int32_t variantB, int32_t variantC)
{
    // Only one group is under test at a time, so variants in the other groups are ignored even for
    // B and C players.
    if (s_selectedGroupForCohort != group)
        return base;
    int32_t picked = base;
    switch (GlobalGameData::CurrentCohortType()) {
    case static_cast<int>(CohortTypes::C): picked = variantC; break;
    case static_cast<int>(CohortTypes::B): picked = variantB; break;
    default: picked = base; break;
    }
    // Only -1 means not set. A variant of 0 is a real value, which lets a cohort switch off a flag
    // whose base is 1.
    return picked == -1 ? base : picked;
}

// Lists the groups this configuration can test. A group qualifies when at least one of the B
// values checked for it is 0 or more; C values are not looked at, so a C variant alone does not
// add its group.
std::vector<ParamGroupTypes> GameConfig::GetAvailableParamGroups() const
{
    std::vector<ParamGroupTypes> groups;
    // Returns from the lambda at the first set value, so a group is added at most once: {-1, 0, 5}
    // adds it at the 0 and never reaches the 5.
    auto addIf = [&groups](ParamGroupTypes g, std::initializer_list<int32_t> variantsB) {
        for (int32_t v : variantsB) {
            if (v >= 0) {
                groups.push_back(g);
                return;
            }
        }
    };
    const StartParams& p = ParamsOnStart;
    addIf(ParamGroupTypes::ParamsOnStart_group,
          {p.hintCount_B, p.bombSecs_B, p.missClickPenalty_B, p.rewardHint_bombMode_B, p.rewardHint_standartMode_B,
           p.rewardTime_bombMode_B, p.rewardTime_standartMode_B, p.tutorBombSecs_B});
    const ADStartShowOnLevelParams& a = InterstitialsLevelStart;
    addIf(ParamGroupTypes::ADStartShowOnLevelParams_group,
          {a.ADStartShowOnLevel_PauseResumeRestart_B, a.ADStartShowOnLevel_GameNextLevel_B,
           a.ADStartShowOnLevel_GameRestart_B, a.ADStartShowOnLevel_StartLevelStart_B});
    addIf(ParamGroupTypes::RatePopupShowLevel_group, {RatePopupShowLevel_B});
    addIf(ParamGroupTypes::RatePopupShowInFirstSession_group, {RatePopupShowInFirstSession_B});
    addIf(ParamGroupTypes::AdShowIntervalInterstitial_group, {AdShowIntervalInterstitial_B});
    addIf(ParamGroupTypes::AdShowIntervalInterstitialByRewarded_group, {AdShowIntervalInterstitialByRewarded_B});
    addIf(ParamGroupTypes::BannerAdsShowAtLevel_group, {BannerAdsShowAtLevel_B});
    // The three mode times form one group, so they are tested together rather than one by one.
    addIf(ParamGroupTypes::ModesTime_group, {ModesTime.bomb_time_B, ModesTime.silhouette_time_B, ModesTime.standart_time_B});
    addIf(ParamGroupTypes::WinpopupCloseButtonDelay_group, {WinpopupCloseButtonDelay_B});
    addIf(ParamGroupTypes::ComboScale_group, {ComboScale_B});
    addIf(ParamGroupTypes::TutorEnabled_group, {TutorEnabled_B});
    addIf(ParamGroupTypes::LevelsConfig_group, {LevelsConfig_B});
    addIf(ParamGroupTypes::DailyRewards_NextRewardDateSecs_group, {DailyRewards_NextRewardDateSecs_B});
    addIf(ParamGroupTypes::DailyRewardsActive_group, {DailyRewardsActive_B});
    addIf(ParamGroupTypes::FreeHintEveryDay_group, {FreeHintEveryDay_B});
    addIf(ParamGroupTypes::SavesDisabled_group, {SavesDisabled_B});
    addIf(ParamGroupTypes::FinishScreenWithMultiply_group, {FinishScreenWithMultiply_B});
    // Keeps the result from being empty, so a caller can pick an element without a check.
    // Selecting this fallback leaves all getters on their base values.
    if (groups.empty())
        groups.push_back(ParamGroupTypes::not_in_cohort_group);
    return groups;
}

// The rec argument is pasted as a plain prefix: empty for a field of GameConfig itself, or a
// member with its dot for a nested record. With "ModesTime." and bomb_time it passes
// ModesTime.bomb_time, ModesTime.bomb_time_B and ModesTime.bomb_time_C to Select.
#define SC_SELECT(group, rec, name) Select(ParamGroupTypes::group, rec name, rec name##_B, rec name##_C)

// Flags are kept as integers so that -1 can mark an unset variant. Only 1 counts as true; 0 and
// any other number give false.
bool GameConfig::GetSavesDisabled() const { return SC_SELECT(SavesDisabled_group, , SavesDisabled) == 1; }
bool GameConfig::GetFreeHintEveryDay() const { return SC_SELECT(FreeHintEveryDay_group, , FreeHintEveryDay) == 1; }
bool GameConfig::GetDailyRewardsActive() const { return SC_SELECT(DailyRewardsActive_group, , DailyRewardsActive) == 1; }
bool GameConfig::GetLevelsConfig() const { return SC_SELECT(LevelsConfig_group, , LevelsConfig) == 1; }
bool GameConfig::GetFinishScreenWithMultiply() const
{
    return SC_SELECT(FinishScreenWithMultiply_group, , FinishScreenWithMultiply) == 1;
}
bool GameConfig::GetTutorEnabled() const { return SC_SELECT(TutorEnabled_group, , TutorEnabled) == 1; }
// The setting is used as an on/off flag, not as a length of time.
bool GameConfig::GetWinpopupCloseButtonDelay() const
{
    return SC_SELECT(WinpopupCloseButtonDelay_group, , WinpopupCloseButtonDelay) == 1;
}
bool GameConfig::GetComboScale() const { return SC_SELECT(ComboScale_group, , ComboScale) == 1; }
int32_t GameConfig::GetDailyRewards_NextRewardDateSecs() const
{
    return SC_SELECT(DailyRewards_NextRewardDateSecs_group, , DailyRewards_NextRewardDateSecs);
}
int32_t GameConfig::GetRatePopupShowLevel() const { return SC_SELECT(RatePopupShowLevel_group, , RatePopupShowLevel); }
// Gives the raw number rather than a bool, so the caller interprets it.
int32_t GameConfig::GetRatePopupShowInFirstSession() const
{
    return SC_SELECT(RatePopupShowInFirstSession_group, , RatePopupShowInFirstSession);
}
int32_t GameConfig::GetAdShowIntervalInterstitial() const
{
    return SC_SELECT(AdShowIntervalInterstitial_group, , AdShowIntervalInterstitial);
}
int32_t GameConfig::GetAdShowIntervalInterstitialByRewarded() const
{
    return SC_SELECT(AdShowIntervalInterstitialByRewarded_group, , AdShowIntervalInterstitialByRewarded);
}
int32_t GameConfig::GetBannerAdsShowAtLevel() const
{
    return SC_SELECT(BannerAdsShowAtLevel_group, , BannerAdsShowAtLevel);
}

// Goes through the getters below rather than the fields, so a cohort's times apply here too.
int32_t GameConfig::GetTimeForMode(ModeTypes mode) const
{
    switch (mode) {
    case ModeTypes::standart: return Getstandart_time();
    case ModeTypes::bomb: return Getbomb_time();
    case ModeTypes::silhouette: return Getsilhouette_time();
    }
    // Reached only by a value outside the three modes, which then gets a time of 0.
    return 0;
}

int32_t GameConfig::Getstandart_time() const { return SC_SELECT(ModesTime_group, ModesTime., standart_time); }
int32_t GameConfig::Getsilhouette_time() const { return SC_SELECT(ModesTime_group, ModesTime., silhouette_time); }
int32_t GameConfig::Getbomb_time() const { return SC_SELECT(ModesTime_group, ModesTime., bomb_time); }

// The ParamsOnStart getters share one group and so switch together, yet each falls back alone:
// with hintCount_B set and LifeCount_B at -1, cohort B gets its own hint count and the base life
// count.
int32_t GameConfig::GetCoinsOnStart() const { return SC_SELECT(ParamsOnStart_group, ParamsOnStart., CoinsOnStart); }
int32_t GameConfig::GetLifeCount() const { return SC_SELECT(ParamsOnStart_group, ParamsOnStart., LifeCount); }
int32_t GameConfig::GetNextLifeSecs() const { return SC_SELECT(ParamsOnStart_group, ParamsOnStart., NextLifeSecs); }
int32_t GameConfig::GetMaxLifeCount() const { return SC_SELECT(ParamsOnStart_group, ParamsOnStart., MaxLifeCount); }
int32_t GameConfig::GetbombSecs() const { return SC_SELECT(ParamsOnStart_group, ParamsOnStart., bombSecs); }
int32_t GameConfig::GettutorBombSecs() const { return SC_SELECT(ParamsOnStart_group, ParamsOnStart., tutorBombSecs); }
int32_t GameConfig::GetmissClickPenalty() const
{
    return SC_SELECT(ParamsOnStart_group, ParamsOnStart., missClickPenalty);
}
int32_t GameConfig::GethintCount() const { return SC_SELECT(ParamsOnStart_group, ParamsOnStart., hintCount); }
int32_t GameConfig::GetrewardTime_standartMode() const
{
    return SC_SELECT(ParamsOnStart_group, ParamsOnStart., rewardTime_standartMode);
}
int32_t GameConfig::GetrewardHint_standartMode() const
{
    return SC_SELECT(ParamsOnStart_group, ParamsOnStart., rewardHint_standartMode);
}
int32_t GameConfig::GetrewardTime_bombMode() const
{
    return SC_SELECT(ParamsOnStart_group, ParamsOnStart., rewardTime_bombMode);
}
int32_t GameConfig::GetrewardHint_bombMode() const
{
    return SC_SELECT(ParamsOnStart_group, ParamsOnStart., rewardHint_bombMode);
}

// These four getters also share one group. With a GameNextLevel base of 2, B at 4 and C at -1,
// cohort B starts at level 4 and cohort C at level 2.
int32_t GameConfig::GetADStartShowOnLevel_PauseResumeRestart() const
{
    return SC_SELECT(ADStartShowOnLevelParams_group, InterstitialsLevelStart., ADStartShowOnLevel_PauseResumeRestart);
}
int32_t GameConfig::GetADStartShowOnLevel_GameNextLevel() const
{
    return SC_SELECT(ADStartShowOnLevelParams_group, InterstitialsLevelStart., ADStartShowOnLevel_GameNextLevel);
}
int32_t GameConfig::GetADStartShowOnLevel_StartLevelStart() const
{
    return SC_SELECT(ADStartShowOnLevelParams_group, InterstitialsLevelStart., ADStartShowOnLevel_StartLevelStart);
}
int32_t GameConfig::GetADStartShowOnLevel_GameRestart() const
{
    return SC_SELECT(ADStartShowOnLevelParams_group, InterstitialsLevelStart., ADStartShowOnLevel_GameRestart);
}

#undef SC_SELECT
