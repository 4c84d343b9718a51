/*
 * Keeps the player's progress, lives, coins, hints, settings and cohort in memory, in the single
 * State object `s`, and mirrors them to PlayerPrefs. Init runs InitTask, which loads the
 * configuration, settles the cohort, copies the start parameters and reads the save, then starts
 * two endless tasks: one refills lives, the other writes changed counters at each frame. Counter
 * setters skip equal values, update `s` and raise an event; hints, lives and coins also set
 * countersChanged, which the per-frame task turns into a write. Level, stars and timer reach the
 * store through the full saves instead. Rewards of a won level are credited when the win is saved,
 * and the finish screen later pays just the difference.
 */
#include "core/GlobalGameData.h"

#include "analytics/adstargeting/AdsTargetingAnalyticsManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/CohortTypes.h"
#include "core/ConfigsLoader.h"
#include "core/LevelSettings.h"
#include "purchases/StorePurchaser.h"
#include "tools/TaskRunner.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/device/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tasks/Completion.h"
#include "engine/tasks/Task.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <exception>
#include <memory>
#include <sstream>
#include <utility>

using eng::PlayerPrefs;

namespace {

// Saved games are found by these exact strings, so changing the spelling of one makes the value
// stored under it unreadable on existing installs.
constexpr const char* kSessionsCounter = "quillmoss_sessions_counter";
constexpr const char* kMusicOn = "quillmoss_music_on";
constexpr const char* kSoundsOn = "quillmoss_sounds_on";
constexpr const char* kVibroOn = "quillmoss_vibro_on";
constexpr const char* kTimerOn = "quillmoss_timer_on";
constexpr const char* kAppVer = "quillmoss_seekcozy_app_ver";
constexpr const char* kConfigVer = "quillmoss_seekcozy_ver";
constexpr const char* kGameState = "qiullmoss_seekcozy_game_state";
constexpr const char* kLevel = "qiullmoss_seekcozy_level";
constexpr const char* kBoosterHint = "quillmoss_seekcozy_booster_hint";
constexpr const char* kLifeCounter = "savedata_life_counter";
constexpr const char* kCoinsCounter = "savedata_coins_counter";
constexpr const char* kNextLifeDate = "savedata_life_counter_next_date";
constexpr const char* kStars = "quillmoss_seekcozy_stars";
constexpr const char* kTimer = "quillmoss_seekcozy_timer";
constexpr const char* kSceneName = "quillmoss_seekcozy_curgame_scenename";
constexpr const char* kMode = "quillmoss_seekcozy_curgame_mode";
constexpr const char* kDiff = "quillmoss_seekcozy_curgame_diff";
constexpr const char* kLayout = "quillmoss_seekcozy_curgame_layout";
constexpr const char* kColdStartLevel = "savedata_coldstart_level_number";
constexpr const char* kInstallDate = "savedata_install_date";
constexpr const char* kLastDaySession = "savedata_last_day_session";
constexpr const char* kDay1RetentionSent = "savedata_day1_retention_sended";
constexpr const char* kCohortType = "quillmoss_seekcozy_cohortmain_type";
constexpr const char* kCohortGroups = "quillmoss_tilelace2_cohortmain_availablegroups";
constexpr const char* kCohortSelectedGroup = "quillmoss_seekcozy_cohortmain_selectedgroup";
constexpr const char* kCanSendAmplitude = "savedata_can_send_amplitude";

// In the fields that start at -1, that value means "not read or set yet". ReadToggle and the
// first-start seeding in InitTask test for it, so a new default of 0 would pass for a real value.
struct State
{
    // Set at the end of InitTask; until then SaveCountersIfChanged writes nothing, so half-read
    // counters do not replace stored ones.
    bool sInited = false;
    bool countersChanged = false; // hints, lives, coins or the next-life date differ from the store
    int32_t musicEnabled = -1, soundsEnabled = -1, vibroEnabled = -1, timerEnabled = -1;
    int32_t bombSecs = 0, tutorBombSecs = 0;
    int32_t missClickTimePenalty = 0;
    int32_t rewardTimeStandartMode = 0, rewardTimeBombMode = 0;
    int32_t rewardHintStandartMode = 0, rewardHintBombMode = 0;
    int32_t boosterHintCount = -1;
    // Shared with callers through LevelDifficulty(), so an edit made through either pointer shows
    // in both. Stays null until the first level is looked up, and the full and counter saves are
    // skipped while it is null.
    std::shared_ptr<LevelDiff> levelDifficulty;
    int32_t level = 1;
    int32_t mStarsScore = 0;
    int32_t mCoinsCount = -1;
    int32_t lifeCountMax = -1;
    int32_t mLifeCount = -1;
    int32_t nextLifeAddSecsValue = -1;
    eng::DateTime mNextLifeDate;
    int32_t timer = 0;
    eng::DateTime sInstallDate;
    std::shared_ptr<IPurchaseItemsConfig> s_PurchaseItemsConfig;
    std::string mAvailableCohortGroupsStr;
    std::vector<std::pair<int, int>> mAvailableCohortGroups;
    int32_t mCurCohortType = static_cast<int>(CohortTypes::A);
    int32_t mCanSendAmplitude = -1;
    // Any value other than not_in_cohort_group makes initCohort use the override pair for this run
    // in place of the stored cohort.
    ParamGroupTypes mCohortOverrideGroup = ParamGroupTypes::not_in_cohort_group;
    // The reward of a won level is credited when the win is saved, so that nothing the finish
    // screen does (or a kill while it is up) can lose it: the level it was credited for, the coins
    // paid for it so far, and those the coins panel has not shown yet (their flight still to land).
    int32_t rewardLevel = 0;
    // Meaningful only while rewardLevel equals the current level; PayLevelReward subtracts it so
    // the standard part is not added twice.
    int32_t rewardPaid = 0;
    bool rewardSettled = false; // the finish screen has paid it: a further payment is a whole one
    int32_t rewardNotShown = 0;
    int32_t mCohortOverrideType = static_cast<int>(CohortTypes::A);
};

State s;

// Runs once at program start and again whenever StaticState calls it. Subscribers are dropped too,
// so listeners have to subscribe again afterwards.
void ResetState()
{
    s = State{};
    // A provisional date, one minute ahead, so that no life counts as due before NextLifeChecker
    // has read the stored one.
    s.mNextLifeDate = eng::Clock::UtcNow().AddMinutes(1);
    s.sInstallDate = eng::Clock::UtcNow();
    // The public statics are not part of State, so assigning a fresh State does not touch them; a
    // new static needs its own line here.
    GlobalGameData::Pause = false;
    GlobalGameData::LevelsPerSessionFinished = 0;
    GlobalGameData::CurrentGameState = GameStates::Other;
    GlobalGameData::cfg.reset();
    GlobalGameData::curRewardData = RewardData{};
    GlobalGameData::OnSettingsChangedEvent.Clear();
    GlobalGameData::OnBoosterHintCountChangedEvent.Clear();
    GlobalGameData::OnLevelChangedEvent.Clear();
    GlobalGameData::OnStarsScoreChangedEvent.Clear();
    GlobalGameData::OnCoinsCountChangedEvent.Clear();
    GlobalGameData::OnLifeCountChangedEvent.Clear();
    GlobalGameData::OnNextLifeSecsChanged.Clear();
    GlobalGameData::OnTimerUpdateEvent.Clear();
}

// Usable before the configuration is loaded: without one it returns a built-in default object
// instead of failing. The reference does not keep cfg alive, so do not hold it across a point
// where cfg may be replaced.
const GameConfig& Cfg()
{
    static const GameConfig defaults;
    return GlobalGameData::cfg ? *GlobalGameData::cfg : defaults;
}

// A saved date: ticks as decimal text; anything unreadable gives the fallback.
eng::DateTime ReadDate(const char* key, eng::DateTime fallback)
{
    if (!PlayerPrefs::HasKey(key))
        return fallback;
    // A key that exists but does not parse is logged and treated like a missing one, so a damaged
    // date cannot stop start-up.
    if (auto date = eng::DateTime::ParseTicks(PlayerPrefs::GetString(key, "")))
        return *date;
    eng::Log::Warning(std::string("[GlobalGameData] unreadable date in ") + key + "; default used");
    return fallback;
}

void WriteDate(const char* key, eng::DateTime date)
{
    PlayerPrefs::SetString(key, date.ToTicksString());
}

// Reads the store on the first call and answers from the cache afterwards. Only a stored 1 counts
// as on; any other number reads as off. The default is cached but not written back.
bool ReadToggle(int32_t& cache, const char* key, int defaultValue)
{
    if (cache == -1)
        cache = PlayerPrefs::GetInt(key, defaultValue) == 1 ? 1 : 0;
    return cache == 1;
}

// Saves at once and raises the event even when the value is the same as before, unlike the counter
// setters.
void WriteToggle(int32_t& cache, const char* key, bool value)
{
    cache = value ? 1 : 0;
    PlayerPrefs::SetInt(key, cache);
    PlayerPrefs::Save();
    GlobalGameData::OnSettingsChangedEvent.Invoke();
}

// Nearest integer with halves to the even neighbour, saturated to the int range.
int32_t RoundHalfEven(float value)
{
    // NaN would pass both range checks below, and converting it to an integer is undefined, so it
    // becomes 0.
    if (std::isnan(value))
        return 0;
    // nearbyint follows the current rounding mode, which by default sends halves to the even side:
    // 2.5 gives 2 and 3.5 gives 4.
    const float rounded = std::nearbyint(value);
    // 2147483520 is the largest float below 2^31. The next float up no longer fits an int32_t, and
    // converting it would be undefined, so values from here on become INT32_MAX.
    if (rounded >= 2147483520.0f)
        return INT32_MAX;
    if (rounded <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(rounded);
}

// Adds in 64 bits and then clamps, so a counter sticks at its limit instead of wrapping:
// 2147483647 plus 1 stays 2147483647. The second operand is 64-bit so callers can pass a negated
// or subtracted int32_t without overflow.
int32_t SaturatedAdd(int32_t a, int64_t b)
{
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

std::string CohortEntryName(const std::pair<int, int>& entry)
{
    return ParamGroupTypesName(entry.first) + ":" + CohortTypesName(entry.second);
}

void SendCohortEvent(GameEventsAnalyticsManager::ABGroupActionTypes action, const std::string& name)
{
    GameEventsAnalyticsManager::SendEvent__ab_group_main(action, name);
}

// Joins the group numbers with semicolons, so groups 2 and 5 are stored as "2;5".
// checkAvailableCohortGroups splits the same format and must change together with it.
void WriteAvailableGroupsString()
{
    std::string text;
    for (ParamGroupTypes group : Cfg().GetAvailableParamGroups()) {
        if (!text.empty())
            text += ';';
        text += std::to_string(static_cast<int>(group));
    }
    PlayerPrefs::SetString(kCohortGroups, text);
}

// Stores the values the getters give at the moment of saving, not the separate variants of the
// record; getSavedData puts them back into all variants.
void WriteLevelRecordKeys(const LevelDiff& diff)
{
    PlayerPrefs::SetString(kSceneName, diff.GetSceneName());
    PlayerPrefs::SetString(kMode, diff.GetModeString());
    PlayerPrefs::SetInt(kDiff, diff.GetDiff());
    PlayerPrefs::SetInt(kLayout, diff.GetLayout());
}

// Clears the flag because everything it stands for is written here. It does not call Save, so the
// caller has to flush.
void WriteCounters()
{
    s.countersChanged = false;
    PlayerPrefs::SetInt(kBoosterHint, s.boosterHintCount);
    PlayerPrefs::SetInt(kLifeCounter, s.mLifeCount);
    PlayerPrefs::SetInt(kCoinsCounter, s.mCoinsCount);
    WriteDate(kNextLifeDate, s.mNextLifeDate);
}

void WriteFullState(int32_t savedLevel, GameStates state)
{
    PlayerPrefs::SetInt(kGameState, static_cast<int>(state));
    PlayerPrefs::SetInt(kLevel, savedLevel);
    WriteCounters();
    // Stars, timer and the level record matter only for a level that will be resumed. For another
    // state the old keys stay in the store, and getSavedData skips them because it checks the
    // state first.
    if (state == GameStates::InGame) {
        PlayerPrefs::SetInt(kStars, s.mStarsScore);
        PlayerPrefs::SetInt(kTimer, s.timer);
        if (s.levelDifficulty)
            WriteLevelRecordKeys(*s.levelDifficulty);
    }
    PlayerPrefs::Save();
}

eng::Task InitTask(std::function<void()> completeCallback);
eng::Task NextLifeChecker();
eng::Task SaveChangedCountersEachFrame();

} // namespace

bool GlobalGameData::Pause = false;
int32_t GlobalGameData::LevelsPerSessionFinished = 0;
GameStates GlobalGameData::CurrentGameState = GameStates::Other;
std::shared_ptr<GameConfig> GlobalGameData::cfg;
RewardData GlobalGameData::curRewardData;
eng::Event<> GlobalGameData::OnSettingsChangedEvent;
eng::Event<int> GlobalGameData::OnBoosterHintCountChangedEvent;
eng::Event<int> GlobalGameData::OnLevelChangedEvent;
eng::Event<int> GlobalGameData::OnStarsScoreChangedEvent;
eng::Event<int> GlobalGameData::OnCoinsCountChangedEvent;
eng::Event<int> GlobalGameData::OnLifeCountChangedEvent;
eng::Event<double> GlobalGameData::OnNextLifeSecsChanged;
eng::Event<int> GlobalGameData::OnTimerUpdateEvent;

namespace {
// Has to stay below the definitions of the static members: objects in one source file are
// constructed in order of definition, and ResetState clears the events and cfg, which must exist
// by then.
const bool s_registered = [] {
    ResetState();
    eng::StaticState::Register(ResetState);
    return true;
}();
} // namespace

// ---------------------------------------------------------------- start-up

void GlobalGameData::Init(std::function<void()> completeCallback)
{
    // Exactly once: at the end of the task, or when a fault ends it (the game then goes on with
    // what was read so far, the defaults for the rest).
    auto pending = std::make_shared<std::function<void()>>(std::move(completeCallback));
    // Both copies of this lambda share one function object. It is emptied before the call, so if
    // the callback itself throws and the fault handler runs, the handler finds nothing left to
    // call.
    auto complete = [pending] {
        std::function<void()> call = std::exchange(*pending, nullptr);
        if (call)
            call();
    };
    TaskRunner::Run(InitTask(complete), [complete](std::exception_ptr) {
        eng::Log::Error("[GlobalGameData::Init] stopped by a fault; defaults used for the rest");
        complete();
    });
}

namespace {

// Measures elapsed time, not calendar days. With no stored date the last session is taken as 25
// hours ago, so a first launch reports a session; a launch 23 hours after the last report does
// not, and leaves the date unchanged.
void CheckDaySession(eng::DateTime now)
{
    const eng::DateTime lastDaySession = ReadDate(kLastDaySession, now.AddHours(-25));
    if ((now - lastDaySession).TotalHours() >= 24.0) {
        eng::Log::Info("DAY_1_SESSION");
        WriteDate(kLastDaySession, now);
        AdsTargetingAnalyticsManager::LOG_EVENT_DAY1_SESSION();
    }
}

// Reports once per install, and only for a launch from 24 up to but not including 48 hours after
// it. A launch at 30 hours sends the event; if the first check after day one comes at 50 hours,
// nothing is sent.
void CheckDay1Retention(eng::DateTime now)
{
    if (PlayerPrefs::HasKey(kDay1RetentionSent))
        return;
    const double hours = (now - s.sInstallDate).TotalHours();
    std::ostringstream line;
    line << "[DAY1RETENTION_CHECK] now_dt and install_dt hours_diff: " << hours << "; nowDT:" << now.ToString()
         << "; installDT:" << s.sInstallDate.ToString();
    eng::Log::Info(line.str());
    if (hours >= 24.0 && hours < 48.0) {
        PlayerPrefs::SetInt(kDay1RetentionSent, 1);
        AdsTargetingAnalyticsManager::LOG_EVENT_DAY1_RETENTION();
        eng::Log::Info("[DAY1RETENTION_CHECK] send event");
    }
}

// These values are a snapshot: replacing cfg later does not change them until this runs again. The
// tuning getters at the end of the file read the configuration on every call instead.
void CopyStartParams()
{
    const GameConfig& c = Cfg();
    GlobalGameData::SetLifeCountMax(c.GetMaxLifeCount());
    GlobalGameData::SetNextLifeAddSecsValue(c.GetNextLifeSecs());
    s.bombSecs = c.GetbombSecs();
    s.tutorBombSecs = c.GettutorBombSecs();
    GlobalGameData::SetMissClickTimePenalty(c.GetmissClickPenalty());
    GlobalGameData::SetRewardTimeStandartMode(c.GetrewardTime_standartMode());
    GlobalGameData::SetRewardTimeBombMode(c.GetrewardTime_bombMode());
    GlobalGameData::SetRewardHintStandartMode(c.GetrewardHint_standartMode());
    GlobalGameData::SetRewardHintBombMode(c.GetrewardHint_bombMode());
}

eng::Task InitTask(std::function<void()> completeCallback)
{
    // One time stamp serves the install date and both day checks, so they cannot disagree by the
    // time spent between them.
    const eng::DateTime now = eng::Clock::UtcNow();
    if (GlobalGameData::IsInstallSession())
        WriteDate(kInstallDate, now);
    // Read after the write above, so an install session gets the date just stored. With no
    // readable date the install counts as ten seconds old, which keeps the retention event from
    // firing.
    s.sInstallDate = ReadDate(kInstallDate, now.AddSeconds(-10));
    CheckDaySession(now);
    CheckDay1Retention(now);

    // Emptied first so that the null check after the wait tells whether this load delivered
    // anything, not an earlier one.
    GlobalGameData::cfg.reset();
    // The loader may answer after this task is gone: the flag it sets is shared, not on this frame.
    eng::Completion<> configDone;
    GameConfig::LoadCnfg(
        [configDone](std::shared_ptr<GameConfig> loaded) {
            // Stored before Complete, so that the task finds the configuration in place when it
            // resumes.
            GlobalGameData::cfg = std::move(loaded);
            configDone.Complete();
        },
        [](std::shared_ptr<GameConfig>) {});
    co_await configDone;
    // From here on cfg is not null, which the direct uses of cfg->ConfigVersion below rely on.
    if (!GlobalGameData::cfg) {
        eng::Log::Error("[GlobalGameData::Init] no configuration could be read; defaults used");
        GlobalGameData::cfg = std::make_shared<GameConfig>();
    }

    s.s_PurchaseItemsConfig = ConfigsLoader::GetPurchaseItemsConfig();
    eng::Log::Info("[GlobalGameData::Init] cfg loaded ver:" + std::to_string(GlobalGameData::cfg->ConfigVersion));

    // Taken before kAppVer is written further down, since that write ends the install session as
    // far as IsInstallSession can tell.
    const bool installSession = GlobalGameData::IsInstallSession();
    // A new configuration version counts as well as a new application version; either one draws
    // the cohort again.
    const bool versionChanged = PlayerPrefs::GetString(kAppVer, "0.0") != GlobalGameData::AppVersion() ||
                                PlayerPrefs::GetInt(kConfigVer, 0) != GlobalGameData::cfg->ConfigVersion;
    if (versionChanged) {
        // Must come before kAppVer is stored, because checkAmplitude asks IsInstallSession.
        GlobalGameData::checkAmplitude();
        // A level in progress is not resumed across versions. An install session is left out
        // because writing this key would make getSavedData believe a save exists: it would then
        // read the missing hint count as 0 and replace the configured starting hints.
        if (!installSession)
            PlayerPrefs::SetInt(kGameState, static_cast<int>(GameStates::Other));
    }
    // Hands the parameter group to GameConfig before CopyStartParams reads the getters, so any
    // getter that depends on the group gives the right value.
    GlobalGameData::initCohort(versionChanged);

    // Stored only after the work that depends on a version change; if the game is killed before
    // this, the next launch sees the change again.
    PlayerPrefs::SetString(kAppVer, GlobalGameData::AppVersion());
    PlayerPrefs::SetInt(kConfigVer, GlobalGameData::cfg->ConfigVersion);
    PlayerPrefs::Save();

    CopyStartParams();

    // Seeds the counters of a new player. Where a save exists, getSavedData replaces these values
    // right after.
    if (s.level == 1) {
        const GameConfig& c = Cfg();
        if (s.boosterHintCount == -1)
            GlobalGameData::SetBoosterHintCount(c.GethintCount());
        if (s.mLifeCount == -1)
            GlobalGameData::SetLifeCount(c.GetLifeCount());
        if (s.mCoinsCount == -1)
            GlobalGameData::SetCoinsCount(c.GetCoinsOnStart());
    }

    // Called twice on purpose. The first pass finds the saved level, which the lookup between them
    // needs. The second writes the saved picture and layout onto the freshly looked-up record,
    // which would otherwise hold the level's own settings. On level 1 the first pass has no record
    // at all, because SetLevel returns early on an equal value.
    GlobalGameData::getSavedData();
    s.levelDifficulty = LevelSettings::GetLevel(s.level);
    GlobalGameData::getSavedData();

    // Comes after the save is read: setting the life count may start a new refill date, and the
    // checker then replaces it with the stored one. It also needs the interval from
    // CopyStartParams.
    GlobalGameData::StartNextLifeChecker();

    // What was just read is what the store holds; from now on every change is written.
    s.countersChanged = false;
    s.sInited = true;
    TaskRunner::Run(SaveChangedCountersEachFrame());
    if (completeCallback)
        completeCallback();
}

} // namespace

bool GlobalGameData::Inited() { return s.sInited; }

// True until InitTask has stored a version, so the answer changes during the first launch; code
// that needs it later must take a copy first.
bool GlobalGameData::IsInstallSession()
{
    if (!PlayerPrefs::HasKey(kAppVer))
        return true;
    return PlayerPrefs::GetString(kAppVer, "0.0") == "0.0";
}

int GlobalGameData::SessionsCount() { return PlayerPrefs::GetInt(kSessionsCounter, 0); }
eng::DateTime GlobalGameData::GetInstallDate() { return s.sInstallDate; }
std::string GlobalGameData::AppVersion() { return eng::Application::version(); }

// ---------------------------------------------------------------- settings toggles

bool GlobalGameData::MusicEnabled() { return ReadToggle(s.musicEnabled, kMusicOn, 0); }
void GlobalGameData::SetMusicEnabled(bool value) { WriteToggle(s.musicEnabled, kMusicOn, value); }
bool GlobalGameData::SoundsEnabled() { return ReadToggle(s.soundsEnabled, kSoundsOn, 0); }
void GlobalGameData::SetSoundsEnabled(bool value) { WriteToggle(s.soundsEnabled, kSoundsOn, value); }
bool GlobalGameData::VibroEnabled() { return ReadToggle(s.vibroEnabled, kVibroOn, 1); }
void GlobalGameData::SetVibroEnabled(bool value) { WriteToggle(s.vibroEnabled, kVibroOn, value); }
bool GlobalGameData::TimerEnabled() { return ReadToggle(s.timerEnabled, kTimerOn, 1); }
void GlobalGameData::SetTimerEnabled(bool value) { WriteToggle(s.timerEnabled, kTimerOn, value); }

// ---------------------------------------------------------------- start parameters

int32_t GlobalGameData::MissClickTimePenalty() { return s.missClickTimePenalty; }
void GlobalGameData::SetMissClickTimePenalty(int32_t value) { s.missClickTimePenalty = value; }
int32_t GlobalGameData::RewardTimeStandartMode() { return s.rewardTimeStandartMode; }
void GlobalGameData::SetRewardTimeStandartMode(int32_t value) { s.rewardTimeStandartMode = value; }
int32_t GlobalGameData::RewardTimeBombMode() { return s.rewardTimeBombMode; }
void GlobalGameData::SetRewardTimeBombMode(int32_t value) { s.rewardTimeBombMode = value; }
int32_t GlobalGameData::RewardHintStandartMode() { return s.rewardHintStandartMode; }
void GlobalGameData::SetRewardHintStandartMode(int32_t value) { s.rewardHintStandartMode = value; }
int32_t GlobalGameData::RewardHintBombMode() { return s.rewardHintBombMode; }
void GlobalGameData::SetRewardHintBombMode(int32_t value) { s.rewardHintBombMode = value; }

// Levels whose record marks a bomb tutorial use their own bomb time; without a record the normal
// one applies.
int32_t GlobalGameData::BombSecs()
{
    if (s.levelDifficulty && s.levelDifficulty->GetTutorBomb())
        return s.tutorBombSecs;
    return s.bombSecs;
}

// ---------------------------------------------------------------- counters

int32_t GlobalGameData::BoosterHintCount() { return s.boosterHintCount; }

// Does not clamp: DecreaseBoosterHint stops at 0 by itself and getSavedData corrects negative
// stored counts, so other callers must pass a valid count.
void GlobalGameData::SetBoosterHintCount(int32_t value)
{
    if (value == s.boosterHintCount)
        return;
    s.boosterHintCount = value;
    s.countersChanged = true;
    OnBoosterHintCountChangedEvent.Invoke(s.boosterHintCount);
}

void GlobalGameData::DecreaseBoosterHint()
{
    if (s.boosterHintCount > 0)
        SetBoosterHintCount(s.boosterHintCount - 1);
}

void GlobalGameData::IncreaseBoosterHint() { IncreaseBoosterHint(1); }
void GlobalGameData::IncreaseBoosterHint(int addVal) { SetBoosterHintCount(SaturatedAdd(s.boosterHintCount, addVal)); }

int32_t GlobalGameData::Level() { return s.level; }

// Changing the level also looks up its record and clears the stars, so anything restored for a
// level has to be set after this call. Nothing is written to the store here. Values below 1 become
// 1.
void GlobalGameData::SetLevel(int32_t value)
{
    if (value == s.level)
        return;
    s.level = value < 1 ? 1 : value;
    s.rewardNotShown = 0; // whatever was still to be shown of a reward is on the counter now
    s.levelDifficulty = LevelSettings::GetLevel(s.level);
    s.mStarsScore = 0;
    OnLevelChangedEvent.Invoke(s.level);
}

void GlobalGameData::LevelIncrease() { SetLevel(SaturatedAdd(s.level, 1)); }

int32_t GlobalGameData::StarsScore() { return s.mStarsScore; }

void GlobalGameData::SetStarsScore(int32_t value)
{
    if (value == s.mStarsScore)
        return;
    s.mStarsScore = value;
    OnStarsScoreChangedEvent.Invoke(s.mStarsScore);
}

void GlobalGameData::StarsScoreIncrease(int addValue) { SetStarsScore(SaturatedAdd(s.mStarsScore, addValue)); }
void GlobalGameData::StarsScoreReset() { SetStarsScore(0); }

int32_t GlobalGameData::CoinsCount() { return s.mCoinsCount; }

// Negative amounts become 0. The change is written by the per-frame task, so callers need not
// save.
void GlobalGameData::SetCoinsCount(int32_t value)
{
    if (value == s.mCoinsCount)
        return;
    s.mCoinsCount = value < 0 ? 0 : value;
    s.countersChanged = true;
    OnCoinsCountChangedEvent.Invoke(s.mCoinsCount);
}

// The event reports the amount asked for, even when the balance stops at the int32_t limit.
void GlobalGameData::IncreaseCoins(int addVal, const std::string& comment)
{
    SetCoinsCount(SaturatedAdd(s.mCoinsCount, addVal));
    GameEventsAnalyticsManager::SendEvent__game_increase_currency(comment, addVal);
}

// All or nothing: with 50 coins and a price of 80 it returns false, changes nothing and sends no
// event. Callers must check the result before handing over what was bought.
bool GlobalGameData::DecreaseCoins(int decreaseval, const std::string& comment)
{
    if (s.mCoinsCount < decreaseval)
        return false;
    // Widened before the sign change, since the negated lowest int32_t does not fit in 32 bits.
    SetCoinsCount(SaturatedAdd(s.mCoinsCount, -static_cast<int64_t>(decreaseval)));
    GameEventsAnalyticsManager::SendEvent__game_decrease_currency(comment, decreaseval);
    return true;
}

int32_t GlobalGameData::Timer() { return s.timer; }

// Does not set countersChanged: the timer is stored only by a full save of a level in progress,
// not at each tick.
void GlobalGameData::SetTimer(int32_t value)
{
    if (value == s.timer)
        return;
    s.timer = value < 0 ? 0 : value;
    OnTimerUpdateEvent.Invoke(s.timer);
}

// ---------------------------------------------------------------- lives

int32_t GlobalGameData::LifeCount() { return s.mLifeCount; }

// Only the step down from exactly the maximum sets the refill date. With a maximum of 5 and an
// interval of 1800 seconds, going from 5 to 4 at 12:00 makes a life due at 12:30, and a second
// loss at 12:10 leaves that time alone. The count is not capped at the maximum, so gifts may
// exceed it; from 6 to 5 no clock starts.
void GlobalGameData::SetLifeCount(int32_t value)
{
    if (value == s.mLifeCount)
        return;
    // Losing a life from a full count starts the refill clock.
    if (value < s.mLifeCount && s.mLifeCount == s.lifeCountMax)
        s.mNextLifeDate = eng::Clock::UtcNow().AddSeconds(s.nextLifeAddSecsValue);
    s.mLifeCount = value < 0 ? 0 : value;
    s.countersChanged = true;
    OnLifeCountChangedEvent.Invoke(s.mLifeCount);
}

void GlobalGameData::IncreaseLifeCount() { IncreaseLifeCount(1); }
void GlobalGameData::IncreaseLifeCount(int addval) { SetLifeCount(SaturatedAdd(s.mLifeCount, addval)); }
void GlobalGameData::DecreaseLifeCount() { SetLifeCount(SaturatedAdd(s.mLifeCount, -1)); }
int32_t GlobalGameData::LifeCountMax() { return s.lifeCountMax; }
void GlobalGameData::SetLifeCountMax(int32_t value) { s.lifeCountMax = value; }
int32_t GlobalGameData::NextLifeAddSecsValue() { return s.nextLifeAddSecsValue; }
void GlobalGameData::SetNextLifeAddSecsValue(int32_t value) { s.nextLifeAddSecsValue = value; }

// With true, a full interval starts now; with false, one more interval is added to the current
// date, which keeps its phase.
void GlobalGameData::NextLifeDateUpdate(bool fromNowDate)
{
    const eng::DateTime from = fromNowDate ? eng::Clock::UtcNow() : s.mNextLifeDate;
    s.mNextLifeDate = from.AddSeconds(s.nextLifeAddSecsValue);
    s.countersChanged = true;
}

// Negative once the date has passed, for instance when the count is full and the date is no longer
// moved.
double GlobalGameData::NextLifeCountSecs() { return (s.mNextLifeDate - eng::Clock::UtcNow()).TotalSeconds(); }
eng::DateTime GlobalGameData::NextLifeDate() { return s.mNextLifeDate; }

namespace {

// The next life is never more than one refill interval away: a damaged date, or one saved while
// the clock was set forward, would otherwise stop the refill for good.
void BoundNextLifeDate(eng::DateTime now)
{
    // With an interval of 1800 seconds, a date five hours ahead is pulled back to 30 minutes from
    // now. A negative interval counts as 0, so the limit is not earlier than now.
    const eng::DateTime latest = now.AddSeconds(std::max(0, s.nextLifeAddSecsValue));
    if (s.mNextLifeDate <= latest)
        return;
    eng::Log::Warning("[GlobalGameData::NextLifeChecker] next life date " + s.mNextLifeDate.ToTicksString()
                      + " is more than one refill interval away; moved to " + latest.ToTicksString());
    s.mNextLifeDate = latest;
}

} // namespace

// Example with a maximum of 5, 2 lives, an interval of 1800 seconds and a date 2000 seconds ago:
// the first pass adds a life and moves the date to 200 seconds ago, the second adds another and
// moves it to 1600 seconds ahead. The loop ends with 4 lives and the event reports 1600 seconds.
void GlobalGameData::NextLifeCheckerTick()
{
    // At a full count the date is left as it is and no event is raised; SetLifeCount sets a new
    // date when a life is lost.
    if (s.mLifeCount >= s.lifeCountMax)
        return;
    const eng::DateTime now = eng::Clock::UtcNow();
    BoundNextLifeDate(now);
    // Lives due while the app was closed all arrive now; the clock keeps its phase.
    while (s.mNextLifeDate <= now && s.mLifeCount < s.lifeCountMax) {
        IncreaseLifeCount();
        const eng::DateTime next = s.mNextLifeDate.AddSeconds(s.nextLifeAddSecsValue);
        if (next <= s.mNextLifeDate) { // a non-positive interval cannot move the clock
            // Without this the loop would hand out lives up to the maximum at once; now each tick
            // gives at most one.
            s.mNextLifeDate = now.AddSeconds(1);
            break;
        }
        s.mNextLifeDate = next;
        s.countersChanged = true;
    }
    // If the count filled up while the date was still in the past, there is no countdown to
    // report.
    if (s.mNextLifeDate > now)
        OnNextLifeSecsChanged.Invoke((s.mNextLifeDate - now).TotalSeconds());
}

namespace {

eng::Task NextLifeChecker()
{
    // With no stored date, the wait starts with a full interval. Lives that fell due while the
    // game was closed are given by the first tick, a second later.
    s.mNextLifeDate = ReadDate(kNextLifeDate, eng::Clock::UtcNow().AddSeconds(s.nextLifeAddSecsValue));
    BoundNextLifeDate(eng::Clock::UtcNow());
    for (;;) {
        co_await eng::WaitRealSeconds(1.0f);
        GlobalGameData::NextLifeCheckerTick();
    }
}

} // namespace

// Each call starts another endless loop that also reads the stored date again, so one call per
// start-up is enough.
void GlobalGameData::StartNextLifeChecker() { TaskRunner::Run(NextLifeChecker()); }

namespace {

// A coin, life or hint earned or spent is on disk by the end of its frame, long before the next
// screen has opened, and a crash or kill right after loses nothing.
eng::Task SaveChangedCountersEachFrame()
{
    for (;;) {
        // Several changes in one frame lead to a single write, because they share one flag.
        co_await eng::NextFrame();
        GlobalGameData::SaveCountersIfChanged();
    }
}

} // namespace

// ---------------------------------------------------------------- rewards

namespace {

// Each part is rounded by itself before they are added, so 2.5 for stars and 2.5 for time give 2 +
// 2 = 4, not 5. Changes no state.
RewardData ComputeReward()
{
    const GameConfig& c = Cfg();
    const float forStars = c.StarsCoeff * static_cast<float>(s.mStarsScore);
    const float forTimer = c.TimeCoeff * static_cast<float>(s.timer);
    return RewardData{RoundHalfEven(forStars), RoundHalfEven(forTimer)};
}

int RewardSum(const RewardData& r)
{
    return SaturatedAdd(r.CoinsForStars, r.CoinsForTimer);
}

// Multiplies in 64 bits and clamps: 2000000000 times 3 gives 2147483647 instead of a wrapped
// negative.
int Multiplied(int sum, int multiplier)
{
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(sum) * multiplier, INT32_MIN, INT32_MAX));
}

} // namespace

// Fixes the reward in curRewardData, from which the GetReward calls for a level pay. Later changes
// to stars or timer do not alter it until it is computed again.
RewardData GlobalGameData::CalculateRewardData()
{
    curRewardData = ComputeReward();
    return curRewardData;
}

// Works from the current stars and timer and leaves curRewardData alone, so it can differ from
// what GetReward will pay.
int GlobalGameData::RewardCoinsForLevel() { return RewardSum(ComputeReward()); }

// Uses the stored reward and the same multiplier as GetReward(true), so the amount offered matches
// the amount paid.
int GlobalGameData::RewardCoinsForDoubleReward()
{
    return Multiplied(RewardSum(curRewardData), FinishRewardMultiplierKoeff());
}

namespace {

// The level's reward comes to `total`: of it only what the win's save has not credited yet is
// added. The event reports the whole reward, as it always has.
void PayLevelReward(int total, const std::string& comment)
{
    // Example: the win's save credited 40 coins and the player then takes the triple reward, so
    // total is 120. Already is 40, the balance grows by 80, and the event reports 120. A second
    // payment on the same level finds rewardSettled true and adds its whole total.
    const bool credited = s.rewardLevel == s.level && !s.rewardSettled;
    const int already = credited ? s.rewardPaid : 0;
    s.rewardLevel = s.level;
    s.rewardPaid = total;
    s.rewardSettled = true;
    // Set before SetCoinsCount, whose event may lead a listener to ask CoinsNotShownYet for the
    // part still to be shown.
    s.rewardNotShown = total;
    // When the standard reward is taken after the win was saved, the difference is 0 and
    // SetCoinsCount returns without an event; LevelRewardShown raises it later.
    GlobalGameData::SetCoinsCount(SaturatedAdd(s.mCoinsCount, static_cast<int64_t>(total) - already));
    GameEventsAnalyticsManager::SendEvent__game_increase_currency(comment, total);
}

} // namespace

void GlobalGameData::GetReward(bool needDouble)
{
    const int sum = RewardSum(curRewardData);
    if (needDouble)
        PayLevelReward(Multiplied(sum, FinishRewardMultiplierKoeff()), "victory_x3");
    else
        PayLevelReward(sum, "victory_standard");
}

void GlobalGameData::GetReward(int multiplier)
{
    PayLevelReward(Multiplied(RewardSum(curRewardData), multiplier), eng::Format("multiplier_x{0}", multiplier));
}

int GlobalGameData::CoinsNotShownYet() { return s.rewardNotShown; }

// The balance itself does not change here; the event is raised so listeners can show the coins
// held back until now. Further calls do nothing.
void GlobalGameData::LevelRewardShown()
{
    if (s.rewardNotShown == 0)
        return;
    s.rewardNotShown = 0;
    OnCoinsCountChangedEvent.Invoke(s.mCoinsCount);
}

// Gift coins go straight to the balance and send no currency event, unlike IncreaseCoins. They do
// not touch the level reward bookkeeping.
void GlobalGameData::GetReward(const IGiftRewards& needRew)
{
    switch (needRew.RewardType()) {
    case RewardTypes::Hint: IncreaseBoosterHint(needRew.RewardCount()); break;
    case RewardTypes::Life: IncreaseLifeCount(needRew.RewardCount()); break;
    case RewardTypes::Coins: SetCoinsCount(SaturatedAdd(s.mCoinsCount, needRew.RewardCount())); break;
    }
}

// ---------------------------------------------------------------- level

std::shared_ptr<LevelDiff> GlobalGameData::LevelDifficulty() { return s.levelDifficulty; }
void GlobalGameData::SetLevelDifficulty(std::shared_ptr<LevelDiff> diff) { s.levelDifficulty = std::move(diff); }

void GlobalGameData::UpdateLevelDiffLayout()
{
    if (ChangeLayoutOnFail() && s.levelDifficulty)
        s.levelDifficulty = LevelSettings::GetUpdatedLayoutDiff(s.levelDifficulty);
}

// The level's own time wins, including 0, which IsInfiniteTimeMode reads as no limit. A negative
// time means the level sets none, and the configured time for its mode is used.
int GlobalGameData::LevelTime()
{
    if (!s.levelDifficulty)
        return 0;
    const int own = s.levelDifficulty->GetTime();
    if (own >= 0)
        return own;
    return Cfg().GetTimeForMode(s.levelDifficulty->GetMode());
}

// Also true while no level is loaded, because LevelTime is 0 then. Otherwise the player's timer
// setting decides.
bool GlobalGameData::IsInfiniteTimeMode()
{
    if (LevelTime() == 0)
        return true;
    return !TimerEnabled();
}

// The first call stores the saved level, and later calls return that same number until
// UpdateColdStartLevelNumber replaces it. It reads the level from the store, not from `s`, so it
// gives the saved level even before Init has loaded it.
int GlobalGameData::ColdStartLevelNumber()
{
    const int saved = PlayerPrefs::GetInt(kColdStartLevel, -1);
    if (saved != -1 && PlayerPrefs::HasKey(kColdStartLevel))
        return saved;
    const int level = PlayerPrefs::GetInt(kLevel, 1);
    PlayerPrefs::SetInt(kColdStartLevel, level);
    PlayerPrefs::Save();
    return level;
}

void GlobalGameData::UpdateColdStartLevelNumber()
{
    PlayerPrefs::SetInt(kColdStartLevel, s.level);
    PlayerPrefs::Save();
}

// ---------------------------------------------------------------- cohorts

void GlobalGameData::checkAvailableCohortGroups()
{
    s.mAvailableCohortGroups.clear();
    s.mAvailableCohortGroupsStr.clear();
    const std::string groups = PlayerPrefs::GetString(kCohortGroups, "");
    const int selectedGroup = PlayerPrefs::GetInt(kCohortSelectedGroup, -1);
    if (groups.empty())
        return;

    auto find = [](int group) {
        return std::find_if(s.mAvailableCohortGroups.begin(), s.mAvailableCohortGroups.end(),
                            [group](const auto& e) { return e.first == group; });
    };
    // With "2;5" stored, group 5 selected and type 1, this builds (2, A) and then (5, A), and the
    // selected entry is changed to (5, 1) below.
    size_t start = 0;
    while (start <= groups.size()) {
        // For the last part find returns npos, which min turns into the length; start then moves
        // past the length and ends the loop.
        const size_t end = std::min(groups.find(';', start), groups.size());
        const std::string_view part(groups.data() + start, end - start);
        unsigned value = 0;
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The whole part must be a number from 0 to 255, so "5x", "-1" and an empty part are
        // skipped with a warning, while the rest of the list is still used. Repeated groups are
        // kept once.
        if (ec != std::errc{} || ptr != part.data() + part.size() || value > 255)
            eng::Log::Warning("[COHORT] skipped a damaged part of the saved groups: " + std::string(part));
        else if (find(static_cast<int>(value)) == s.mAvailableCohortGroups.end())
            s.mAvailableCohortGroups.emplace_back(static_cast<int>(value), static_cast<int>(CohortTypes::A));
        start = end + 1;
    }
    if (s.mAvailableCohortGroups.empty())
        return;

    const int cohortType = PlayerPrefs::GetInt(kCohortType, -1);
    // Only the selected group takes the stored type; without a stored type, all entries stay at A.
    if (cohortType >= 0) {
        auto it = find(selectedGroup);
        // A selected group that is not in the stored list is still added, so the type drawn for
        // the player is not lost.
        if (it == s.mAvailableCohortGroups.end())
            s.mAvailableCohortGroups.emplace_back(selectedGroup, cohortType);
        else
            it->second = cohortType;
    }
    for (const auto& entry : s.mAvailableCohortGroups) {
        if (!s.mAvailableCohortGroupsStr.empty())
            s.mAvailableCohortGroupsStr += '/';
        s.mAvailableCohortGroupsStr += CohortEntryName(entry);
    }
}

void GlobalGameData::initCohort(bool versionChanged)
{
    // Read before the keys are deleted, because the Remove events below need the names of the old
    // groups.
    checkAvailableCohortGroups();
    if (versionChanged) {
        PlayerPrefs::DeleteKey(kCohortType);
        PlayerPrefs::DeleteKey(kCohortGroups);
        PlayerPrefs::SetInt(kCohortSelectedGroup, 0);
        PlayerPrefs::Save();
        for (const auto& entry : s.mAvailableCohortGroups) {
            const std::string name = CohortEntryName(entry);
            SendCohortEvent(GameEventsAnalyticsManager::ABGroupActionTypes::Remove, name);
            eng::Log::Info("[COHORT] Main removed; last name:" + name);
        }
        s.mAvailableCohortGroups.clear();
        s.mAvailableCohortGroupsStr.clear();

        const GameConfig& c = Cfg();
        // The index draw below relies on the upper bound being left out, so r runs from 1 to 100.
        // A share of 30 accepts 1 to 30, a share of 0 nobody and 100 everybody.
        const int r = eng::Random::Range(1, 101);
        const bool joined = c.CohortAllTypes_UsersPercentage >= r;
        if (joined) {
            PlayerPrefs::SetInt(kCohortType, eng::Random::Range(0, c.CohortMainParamsCount));
            const std::vector<ParamGroupTypes> groups = c.GetAvailableParamGroups();
            // Needs at least one available group, since the drawn number is used directly as an
            // index.
            const ParamGroupTypes selected = groups[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(groups.size())))];
            PlayerPrefs::SetInt(kCohortSelectedGroup, static_cast<int>(selected));
            WriteAvailableGroupsString();
            PlayerPrefs::Save();
        } else if (c.CohortAllTypes_UsersPercentage >= 1) {
            // A player outside the cohort still gets the groups but no type, so each is listed and
            // reported as A. With a share of 0 no groups are stored and no Add events follow.
            WriteAvailableGroupsString();
            PlayerPrefs::Save();
        }

        // Reads back what was just stored, so a first run and a later launch build the list by the
        // same path.
        checkAvailableCohortGroups();
        for (const auto& entry : s.mAvailableCohortGroups) {
            const std::string name = CohortEntryName(entry);
            SendCohortEvent(GameEventsAnalyticsManager::ABGroupActionTypes::Add, name);
            eng::Log::Info("[COHORT] Main Added; new name:" + name);
        }
    }
    s.mCurCohortType = PlayerPrefs::GetInt(kCohortType, static_cast<int>(CohortTypes::A));
    GameConfig::SetParamsGroupForCohort(static_cast<ParamGroupTypes>(PlayerPrefs::GetInt(kCohortSelectedGroup, 0)));
    // The override replaces the values for this run only and is not stored. The events above still
    // describe the stored cohort.
    if (s.mCohortOverrideGroup != ParamGroupTypes::not_in_cohort_group) {
        s.mCurCohortType = s.mCohortOverrideType;
        GameConfig::SetParamsGroupForCohort(s.mCohortOverrideGroup);
        eng::Log::Info("[COHORT] overridden for this run: " +
                       CohortEntryName({static_cast<int>(s.mCohortOverrideGroup), s.mCohortOverrideType}));
    }
}

// Takes effect when initCohort next runs, so it has to be called before start-up reaches that
// step.
void GlobalGameData::SetCohortOverride(ParamGroupTypes group, int cohortType)
{
    s.mCohortOverrideGroup = group;
    s.mCohortOverrideType = cohortType;
}

// Draws again on an install session or when the configuration asks for it with Amplitude_Clean
// equal to 1; otherwise the earlier choice in the store stays. A share of 10 accepts draws 1 to 10
// out of 100. The caller flushes the store.
void GlobalGameData::checkAmplitude()
{
    const GameConfig& c = Cfg();
    if (c.Amplitude_Clean != 1 && !IsInstallSession())
        return;
    const int r = eng::Random::Range(1, 101);
    const bool canSend = c.Amplitude_UsersPercentage >= r;
    s.mCanSendAmplitude = canSend ? 1 : 0;
    PlayerPrefs::SetInt(kCanSendAmplitude, s.mCanSendAmplitude);
}

std::string GlobalGameData::AvailableCohortGroupString() { return s.mAvailableCohortGroupsStr; }
const std::vector<std::pair<int, int>>& GlobalGameData::AvailableCohortGroups() { return s.mAvailableCohortGroups; }
int GlobalGameData::CurrentCohortType() { return s.mCurCohortType; }
int GlobalGameData::CanSendAmplitude() { return s.mCanSendAmplitude; }

// ---------------------------------------------------------------- saves

void GlobalGameData::SaveData()
{
    if (!s.levelDifficulty)
        return;
    WriteFullState(s.level, CurrentGameState);
}

// Writes the counters alone and leaves the saved level and game state as they are, so it can run
// at any moment of a level.
void GlobalGameData::SaveImportant()
{
    if (!s.levelDifficulty)
        return;
    WriteCounters();
    PlayerPrefs::Save();
}

void GlobalGameData::SaveCountersIfChanged()
{
    // If SaveImportant returns early because no level is loaded, the flag stays set and the next
    // frame tries again.
    if (s.sInited && s.countersChanged)
        SaveImportant();
}

void GlobalGameData::SaveDataFinishScreen()
{
    // The win is saved with its standard reward in the same write; the finish screen only pays
    // what a watched video adds. The saved game is never a level in progress: the won level is
    // over, and its keys would otherwise be resumed as the next level's.
    if (s.rewardLevel != s.level) {
        curRewardData = ComputeReward();
        s.rewardLevel = s.level;
        s.rewardPaid = RewardSum(curRewardData);
        s.rewardSettled = false;
        // As in PayLevelReward, set before the balance changes so a listener sees the pending
        // amount together with the new count.
        s.rewardNotShown = s.rewardPaid;
        SetCoinsCount(SaturatedAdd(s.mCoinsCount, s.rewardPaid));
    }
    // After winning level 7 the store says 8 while s.level stays 7, so a restart from here opens
    // level 8. A repeated call finds the reward already credited and only writes the state again.
    WriteFullState(SaturatedAdd(s.level, 1), GameStates::Other);
}

void GlobalGameData::getSavedData()
{
    // The game state key marks that a full save exists; without it the seeded starting values stay
    // in place.
    if (!PlayerPrefs::HasKey(kGameState))
        return;
    const GameConfig& c = Cfg();
    CurrentGameState = PlayerPrefs::GetInt(kGameState, 1) == static_cast<int>(GameStates::InGame) ? GameStates::InGame
                                                                                                 : GameStates::Other;
    // Has to come before the stars are read, because a level change resets them to 0.
    SetLevel(PlayerPrefs::GetInt(kLevel, 0));
    SetLifeCount(PlayerPrefs::GetInt(kLifeCounter, c.GetLifeCount()));
    SetCoinsCount(PlayerPrefs::GetInt(kCoinsCounter, c.GetCoinsOnStart()));
    const int hints = PlayerPrefs::GetInt(kBoosterHint, 0);
    SetBoosterHintCount(hints < 0 ? 0 : hints); // a negative count can only come from a damaged store
    // Outside a level in progress the stars, timer and level keys may be left over from an earlier
    // one, so they are not read.
    if (CurrentGameState != GameStates::InGame)
        return;
    SetStarsScore(PlayerPrefs::GetInt(kStars, 0));
    SetTimer(PlayerPrefs::GetInt(kTimer, 0));

    // The resumed level keeps the picture and layout that were being played, whatever the cohort.
    const std::string sceneName = PlayerPrefs::GetString(kSceneName, "");
    const std::string modeName = PlayerPrefs::GetString(kMode, "");
    // Without a complete record the level keeps the settings that were looked up for it.
    if (!s.levelDifficulty || sceneName.empty() || modeName.empty())
        return;
    const int diff = PlayerPrefs::GetInt(kDiff, 1);
    const int layout = PlayerPrefs::GetInt(kLayout, 0);
    LevelDiff& d = *s.levelDifficulty;
    // All three variants get the saved values, so the getters return the same picture and layout
    // whichever variant they choose.
    d.scene = d.scene_B = d.scene_C = sceneName;
    d.mode = d.mode_B = d.mode_C = modeName;
    d.diff = d.diff_B = d.diff_C = diff;
    d.layout = d.layout_B = d.layout_C = layout;
}

// Stores s.level rather than the argument, because SetLevel raises values below 1 to 1. The state
// becomes Other so that the next launch does not try to resume the dropped level.
void GlobalGameData::DebugSetNewLevel(int newlevel)
{
    SetLevel(newlevel);
    PlayerPrefs::SetInt(kGameState, static_cast<int>(GameStates::Other));
    PlayerPrefs::SetInt(kLevel, s.level);
    // Only the level in progress is dropped; the hints are the player's and stay.
    for (const char* key : {kStars, kTimer, kSceneName, kMode, kDiff, kLayout})
        PlayerPrefs::DeleteKey(key);
    PlayerPrefs::Save();
}

// ---------------------------------------------------------------- purchases

bool GlobalGameData::NoAdsIsPurchased() { return StorePurchaser::ProductIsPurchased("no_ads"); }
// Null until InitTask has fetched the store items, so early callers must check it.
std::shared_ptr<IPurchaseItemsConfig> GlobalGameData::PurchaseItemsCfg() { return s.s_PurchaseItemsConfig; }

// ---------------------------------------------------------------- configuration-derived tuning

int GlobalGameData::ADStartShowOnLevel_PauseResumeRestart() { return Cfg().GetADStartShowOnLevel_PauseResumeRestart(); }
int GlobalGameData::ADStartShowOnLevel_GameNextLevel() { return Cfg().GetADStartShowOnLevel_GameNextLevel(); }
int GlobalGameData::ADStartShowOnLevel_GameRestart() { return Cfg().GetADStartShowOnLevel_GameRestart(); }
int GlobalGameData::ADStartShowOnLevel_StartLevelStart() { return Cfg().GetADStartShowOnLevel_StartLevelStart(); }
int GlobalGameData::AdsShowInterval_Interstitial() { return Cfg().GetAdShowIntervalInterstitial(); }
int GlobalGameData::AdShowIntervalInterstitialByRewarded() { return Cfg().GetAdShowIntervalInterstitialByRewarded(); }
// The configured level itself already shows the banner: with 5, levels 5 and up do.
bool GlobalGameData::CanShowBanner() { return s.level >= Cfg().GetBannerAdsShowAtLevel(); }
int GlobalGameData::RatePopupShowLevel() { return Cfg().GetRatePopupShowLevel(); }
int GlobalGameData::RatePopupShowInFirstSession() { return Cfg().GetRatePopupShowInFirstSession(); }
bool GlobalGameData::TutorEnabled() { return Cfg().GetTutorEnabled(); }
int GlobalGameData::FinishRewardMultiplierKoeff() { return Cfg().FinishRewardMultiplierKoeff; }
int GlobalGameData::DailyRewards_NextRewardDateSecs() { return Cfg().GetDailyRewards_NextRewardDateSecs(); }
bool GlobalGameData::DailyRewardsActive() { return Cfg().GetDailyRewardsActive(); }
bool GlobalGameData::ChangeLayoutOnFail() { return Cfg().ChangeLayoutOnFail == 1; }
bool GlobalGameData::AdsInterstitial_ActivityActive_Enabled() { return Cfg().AdsInterstitial_ActivityActive_Enabled == 1; }

// With an install at 10:00 and a delay of 12 hours, the answer turns true at 22:00, provided the
// feature is enabled.
bool GlobalGameData::AdsInterstitial_ActivityActive_CanShow()
{
    return AdsInterstitial_ActivityActive_Enabled() &&
           s.sInstallDate.AddHours(Cfg().AdsInterstitial_ActivityActive_StartShowAfterHours) <= eng::Clock::UtcNow();
}

bool GlobalGameData::FreeHintEveryDay() { return Cfg().GetFreeHintEveryDay(); }
bool GlobalGameData::SavesDisabled() { return Cfg().GetSavesDisabled(); }
LockGameIfNoInternetFeatureClass GlobalGameData::LockGameIfNoInternetFeature() { return Cfg().LockGameIfNoInternetFeature; }
bool GlobalGameData::TimerToggleActive() { return Cfg().TimerToggleActive == 1; }
bool GlobalGameData::FinishScreenWithMultiply() { return Cfg().GetFinishScreenWithMultiply(); }
bool GlobalGameData::BoosterForAdsPopupActive() { return Cfg().BoosterForAdsPopupActive == 1; }
bool GlobalGameData::AdGameNextLevelBeforeIsActive() { return Cfg().AdGameNextLevelBeforeIsActive == 1; }
bool GlobalGameData::DailyRewards_DontLockBtn() { return Cfg().DailyRewards_DontLockBtn == 1; }
bool GlobalGameData::FinishScreenMultiplyPanelActive() { return s.level >= Cfg().FinishScreenMultiplyPanelShowLevel; }
int GlobalGameData::VibroMistakeMS() { return Cfg().VibroMistakeMS; }
int GlobalGameData::VibroItemFoundMS() { return Cfg().VibroItemFoundMS; }
int GlobalGameData::VibroItemPreviewFinisAnimMS() { return Cfg().VibroItemPreviewFinisAnimMS; }
bool GlobalGameData::LevelsConfigCohortEnabled() { return Cfg().GetLevelsConfig(); }
bool GlobalGameData::WinpopupCloseButtonDelay() { return Cfg().GetWinpopupCloseButtonDelay(); }
// Tests cfg directly instead of going through Cfg(): before a configuration is loaded the answer
// is true, whatever the built-in default says.
bool GlobalGameData::ComboScaleShow() { return !cfg || cfg->GetComboScale(); }
// Here a missing configuration means false, so no push is activated before the configuration has
// arrived.
bool GlobalGameData::DailyRewards_ActivatePush() { return cfg && cfg->DailyRewards_ActivatePush == 1; }
