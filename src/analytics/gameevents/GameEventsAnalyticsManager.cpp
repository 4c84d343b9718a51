/*
 * Turns typed calls from the game into named analytics events and hands them to a set of sinks.
 * Each builder collects its arguments into ordered key/value parameters and passes them to Send,
 * which needs a registered manager. AddEvent attaches the common player parameters and queues the
 * record on the calling thread; Update later drains the queue, checks consent and calls the sinks.
 * The manager pointer and a mutex-guarded snapshot of the common parameters are shared by the
 * whole process. Awake has to run on the main thread, because it records the thread that may read
 * the player's state directly.
 */
#include "analytics/gameevents/GameEventsAnalyticsManager.h"

#include "core/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "services/GDPRManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/objects/SingleInstance.h"
#include "engine/storage/PlayerPrefs.h"

#include <array>
#include <cmath>
#include <mutex>
#include <thread>

using M = GameEventsAnalyticsManager;

// Null until Awake or SetupDI registers a manager; while it is null, Send discards events instead
// of queueing them.
GameEventsAnalyticsManager* GameEventsAnalyticsManager::instance = nullptr;

namespace {

// The player's state lives on the main thread. Builders called from other threads attach the
// common parameters as the main thread last saw them (refreshed every frame).
struct CommonSnapshot
{
    // Guards both fields below. It is not recursive, so no function may call another that locks it
    // while still holding it.
    std::mutex mutex;
    // Replaced as a whole by RefreshCommonSnapshot. Its timestamp dates from that refresh, so a
    // reader has to stamp its own copy again.
    EventParams params;
    // A default-constructed id means that no manager has run Awake yet; BuildCommonParams then
    // treats every caller as the main thread.
    std::thread::id mainThread;
};

CommonSnapshot s_common;

// The callback returns the shared state to its starting values. Clearing the thread id matters as
// much as clearing the pointer: a stale id would send a new main thread down the snapshot path
// until the next Awake.
const bool s_registered = eng::StaticState::Register([] {
    GameEventsAnalyticsManager::instance = nullptr;
    std::lock_guard lock(s_common.mutex);
    s_common.params = EventParams{};
    s_common.mainThread = std::thread::id{};
});

int64_t NowUnixMillis()
{
    // TicksPerSecond / 1000 is the number of ticks in a millisecond, and the integer division
    // drops the remainder. If a second had 10,000,000 ticks, the divisor would be 10,000 and
    // 25,000 ticks past the epoch would give 2.
    return (eng::Clock::UtcNow().Ticks() - eng::DateTime::UnixEpochTicks) / (eng::DateTime::TicksPerSecond / 1000);
}

EventParams ReadCommonParams()
{
    // Reads live game state and preferences, so it belongs on the main thread; other threads go
    // through the snapshot. The keys keep the order in which they are set here.
    EventParams common;
    common.Set("event_timestamp", NowUnixMillis());
    // This key is left out altogether when there is no group, whereas level_number, level_id and
    // lifes stay present with an empty string when their value is unknown.
    const std::string groups = GlobalGameData::AvailableCohortGroupString();
    if (!groups.empty())
        common.Set("ab_group_main", groups);
    const bool gameplayShowed = eng::PlayerPrefs::GetInt("savedata_gameplay_showed", 0) != 0;
    // Until the saved flag is nonzero the level is reported as empty text, so a player who has not
    // reached gameplay is not counted under a level number. The number itself travels as text, not
    // as an integer.
    common.Set("level_number", gameplayShowed ? std::to_string(GlobalGameData::ColdStartLevelNumber()) : std::string());
    const auto diff = GlobalGameData::LevelDifficulty();
    common.Set("level_id", diff ? std::string(ModeTypesName(diff->GetMode())) : std::string());
    const int lives = GlobalGameData::LifeCount();
    // A negative count stands for unknown and becomes empty text; zero is a real value and is sent
    // as "0".
    common.Set("lifes", lives < 0 ? std::string() : std::to_string(lives));
    common.Set("coins", int32_t{GlobalGameData::CoinsCount()});
    return common;
}

// Uses the enumerator's numeric value as an index, so each name list below must follow the numeric
// order of its enum, starting at 0. Inserting or reordering enumerators without changing the list
// would silently report the wrong name.
template <size_t N, typename E>
std::string NameOf(const std::array<const char*, N>& names, E value)
{
    // A negative value wraps to a huge index and so fails the range check as well. With three
    // names, value 2 gives the third name, while 3 gives "3" and -1 gives "-1".
    const auto i = static_cast<size_t>(value);
    return i < N ? names[i] : std::to_string(static_cast<int>(value));
}

std::string Name(M::DailyReward_RewardTypes v) { return NameOf(std::array{"ADS", "Free"}, v); }
std::string Name(M::VideoAdsAvailableResultTypes v)
{
    // These strings are the reported values themselves, so editing one changes what the sinks
    // receive for that result.
    return NameOf(std::array{"success", "not_available", "no_internet", "min_interval_interstitital",
                             "min_interval_rewarded", "game_design"},
                  v);
}
std::string Name(M::VideoAdsStartedResult v) { return NameOf(std::array{"start", "cancel"}, v); }
std::string Name(M::RateUsAnswer v) { return NameOf(std::array{"no", "stars"}, v); }
std::string Name(M::LevelFinishResultTypes v) { return NameOf(std::array{"win", "lose", "restart"}, v); }
std::string Name(M::LevelFinishReasonTypes v) { return NameOf(std::array{"win", "time_up", "bomb", "restart"}, v); }
std::string Name(M::TutorialStepTypes v)
{
    return NameOf(std::array{"tap_to_object", "tap_to_get_help", "object_silhouette", "object_bomb"}, v);
}
std::string Name(M::LifeLoseStatusTypes v) { return NameOf(std::array{"show", "close", "replay"}, v); }
std::string Name(M::PopupShowTypes v)
{
    return NameOf(std::array{"settings", "faq", "gdpr", "watch_ad_to_end", "lives", "hints"}, v);
}
std::string Name(M::PopupShowStatus v) { return NameOf(std::array{"show", "close", "accept"}, v); }
std::string Name(M::LevelLosePopupReasonTypes v) { return NameOf(std::array{"time_up", "bomb"}, v); }
std::string Name(M::OfferShowPopupTypes v)
{
    return NameOf(std::array{"add_time", "no_bomb", "add_life", "hint", "victory_x3", "victory_multiplier", "get_life"}, v);
}
std::string Name(M::LevelStates v) { return NameOf(std::array{"pause", "resume"}, v); }
std::string Name(M::SettingsTypes v) { return NameOf(std::array{"sounds", "music", "vibro", "timer"}, v); }
std::string Name(M::SettingsStatus v) { return NameOf(std::array{"on", "off"}, v); }
std::string Name(M::ActivityStatus v) { return NameOf(std::array{"active", "idle"}, v); }
std::string Name(M::ABGroupActionTypes v) { return NameOf(std::array{"Add", "Remove"}, v); }

// "no_internet" / "no_fill"; nothing for a reason that is not a failure to load.
std::optional<std::string> FailReason(M::VideoAdsAvailableResultTypes reason)
{
    // Only these two results count as load failures. The fail builders send no event when the
    // return is empty, so a success or a minimum-interval result never shows up as a failed ad.
    if (reason == M::VideoAdsAvailableResultTypes::no_internet)
        return "no_internet";
    if (reason == M::VideoAdsAvailableResultTypes::not_available)
        return "no_fill";
    return std::nullopt;
}

// Shared by the started, failed and cancelled events so that their common fields keep the same
// keys, types and order. The completed event builds its own list because receipt_number sits
// between price and screen_name.
EventParams PurchaseParams(const std::string& productId, const std::string& currency, float price,
                           const std::string& screenName, int quantity)
{
    // The braces in int32_t{quantity} pick the 32-bit integer alternative of EventValue and make
    // the compiler reject a narrowing conversion; the other builders rely on the same form.
    return EventParams{{"product_id", productId},
                       {"currency", currency},
                       {"price", price},
                       {"screen_name", screenName},
                       {"quantity", int32_t{quantity}}};
}

// Level 5 gives "Level 5 Finished". Both rating events use this text, so a popup and its answer
// carry the same show_reason.
std::string ShowReason(int level) { return eng::Format("Level {0} Finished", level); }

} // namespace

// ---------------------------------------------------------------- the manager

GameEventsAnalyticsManager::GameEventsAnalyticsManager() = default;

GameEventsAnalyticsManager::~GameEventsAnalyticsManager()
{
    // Nothing is flushed here: events still waiting in the queue are not delivered by the
    // destructor.
    eng::SingleInstance<GameEventsAnalyticsManager>::Release(instance, this);
}

void GameEventsAnalyticsManager::Awake()
{
    // The newest manager takes over, so a scene's manager that goes away later does not leave the
    // game without one.
    eng::SingleInstance<GameEventsAnalyticsManager>::Take(instance, this);
    {
        // The inner scope releases the lock before RefreshCommonSnapshot runs, since that function
        // takes the same mutex and would deadlock if it were still held.
        std::lock_guard lock(s_common.mutex);
        s_common.mainThread = std::this_thread::get_id();
    }
    // Fills the snapshot right away, so that a builder on another thread has player values to
    // attach before the first Update.
    RefreshCommonSnapshot();
    // Events raised during the first frame wait in the queue until the manager is ready.
    StartTask([](GameEventsAnalyticsManager* self) -> eng::Task {
        // The manager arrives as a parameter rather than a capture because a coroutine copies its
        // parameters into its own frame, while captures would live in the temporary lambda object
        // and be gone after the first suspension.
        co_await eng::NextFrame();
        self->mInited = true;
    }(this));
}

void GameEventsAnalyticsManager::Update()
{
    RefreshCommonSnapshot(); // keeps the other threads' view of the player's state fresh
    // Queued events already carry the common parameters from the moment they were raised, so the
    // refresh above does not alter them.
    DeliverQueued();
}

void GameEventsAnalyticsManager::SetupDI(std::vector<IGameEventsAnalytics*> analyticsElems)
{
    // Replaces the previous list of sinks. The pointers are called during delivery and are not
    // deleted here, so every non-null sink must stay alive for as long as it is in the list.
    mAnalyticsElems = std::move(analyticsElems);
    // Only fills a vacancy, unlike Awake, which always takes over. It lets events queue up if
    // setup happens before Awake.
    if (!instance)
        eng::SingleInstance<GameEventsAnalyticsManager>::Take(instance, this);
}

EventParams GameEventsAnalyticsManager::BuildCommonParams()
{
    // A unique_lock rather than a lock_guard, because both paths below let go of the mutex before
    // they finish.
    std::unique_lock lock(s_common.mutex);
    // The unset id counts as the main thread, so events raised before Awake read the live state
    // rather than an empty snapshot.
    const bool onMainThread = s_common.mainThread == std::thread::id{} || s_common.mainThread == std::this_thread::get_id();
    if (!onMainThread) {
        // The copy is made under the lock, since the main thread may replace the snapshot at any
        // moment.
        EventParams common = s_common.params;
        lock.unlock();
        // The player values may be as old as the last refresh, but the time must be that of the
        // event. Set replaces the value in place, so event_timestamp keeps its position among the
        // keys.
        common.Set("event_timestamp", NowUnixMillis());
        return common;
    }
    // The live read does not touch the snapshot, so other threads need not wait for it.
    lock.unlock();
    return ReadCommonParams();
}

void GameEventsAnalyticsManager::RefreshCommonSnapshot()
{
    // Collected before locking, so the mutex is held only for the move and other threads are
    // barely delayed.
    EventParams common = ReadCommonParams();
    std::lock_guard lock(s_common.mutex);
    s_common.params = std::move(common);
}

void GameEventsAnalyticsManager::AddEvent(EventData eventData)
{
    // Attached when the event is raised, not when it is delivered: an event that waits several
    // frames still reports the coins, lives and time of its own moment.
    eventData.AddAdditionalParams(BuildCommonParams());
    mQueueList.Enqueue(std::move(eventData));
}

void GameEventsAnalyticsManager::DeliverQueued()
{
    // Events stay in the queue until the frame after Awake; nothing is lost by calling this early.
    if (!mInited)
        return;
    EventData event;
    // Drains the queue completely in one call, so an event that a sink raises during the loop can
    // still go out in the same pass.
    while (mQueueList.TryDequeue(event)) {
        // Asked again for each event, so a change of consent takes effect in the middle of a
        // batch. A dropped event has already left the queue and is not retried if consent is given
        // later.
        if (!GDPRManager::AnalyticsAccepted())
            continue; // consent is what counts at delivery; without it the event is dropped
        for (IGameEventsAnalytics* sink : mAnalyticsElems) {
            // Null entries in the list are skipped, so one absent sink does not stop the others.
            if (sink)
                sink->SendEvent(event.EventName, event.Parameters, event.AdditionalParams);
        }
        // Written once per event that passed the consent check, even when there are no sinks.
        eng::Log::Debug("[GameEventsAnalyticsManager::SendEvent] " + event.GetJson());
    }
}

void GameEventsAnalyticsManager::Send(GameEventsNames name, const EventParams& parameters)
{
    if (!instance)
        return; // no manager yet: the event is dropped
    // The record is built and queued on the caller's thread; the sinks are called later, from
    // Update.
    instance->AddEvent(EventData(name, parameters));
}

std::string GameEventsAnalyticsManager::FpsBucket(float f)
{
    // The top band starts at 91, not just above 90, so 90.5 falls through to the loop and is
    // reported as "80 - 90 fps". Anything higher, such as 120, also lands in the top band.
    if (f >= 91)
        return "90 - 100 fps";
    for (int upper = 90; upper > 10; upper -= 10) {
        if (f > upper - 10)
            return eng::Format("{0} - {1} fps", upper - 10, upper);
    }
    // Reached by 10 and below, including negative values, and by NaN, for which every comparison
    // above is false.
    return "0 - 10 fps";
}

std::string GameEventsAnalyticsManager::DeviceLang(const std::string& langCode, const std::string& scriptCode,
                                                   const std::string& regionCode)
{
    // Empty parts leave no stray underscore: "zh", "Hans" and "CN" give "zh_Hans_CN", and without
    // the script the result is "zh_CN".
    std::string text = langCode;
    if (!scriptCode.empty())
        text += "_" + scriptCode;
    if (!regionCode.empty())
        text += "_" + regionCode;
    return text;
}

// ---------------------------------------------------------------- builders: ads

void M::SendEvent__video_ads_available(AdTypes adType, PlacementId placement, int level,
                                       VideoAdsAvailableResultTypes result, bool connection)
{
    // Wrapping the enum name in std::string selects the text alternative of EventValue explicitly.
    Send(GameEventsNames::video_ads_available, {{"ad_type", std::string(AdTypesName(adType))},
                                                {"placement", std::string(PlacementIdName(placement))},
                                                {"level", int32_t{level}},
                                                {"result", Name(result)},
                                                {"connection", connection}});
}

void M::SendEvent__video_ads_started(AdTypes adType, PlacementId placement, int level,
                                     VideoAdsStartedResult result, bool connection)
{
    Send(GameEventsNames::video_ads_started, {{"ad_type", std::string(AdTypesName(adType))},
                                              {"placement", std::string(PlacementIdName(placement))},
                                              {"level", int32_t{level}},
                                              {"result", Name(result)},
                                              {"connection", connection}});
}

void M::SendEvent__video_ads_watch(AdTypes adType, PlacementId placement, int level,
                                   AdShowResTypes result, bool connection, int coinsEarned)
{
    EventParams p{{"ad_type", std::string(AdTypesName(adType))},
                  {"placement", std::string(PlacementIdName(placement))},
                  {"level", int32_t{level}},
                  {"result", std::string(AdShowResTypesName(result))},
                  {"connection", connection}};
    // A negative amount means there is nothing to report and omits the key; zero is sent as a real
    // result.
    if (coinsEarned >= 0)
        p.Set("coins_earned", int32_t{coinsEarned});
    Send(GameEventsNames::video_ads_watch, p);
}

// An empty list still produces a full event, because AddEvent attaches the common parameters.
void M::SendEvent__ad_interstitial_start() { Send(GameEventsNames::ad_interstitial_start, {}); }
void M::SendEvent__ad_interstitial_show() { Send(GameEventsNames::ad_interstitial_show, {}); }

void M::SendEvent__ad_interstitial_fail(VideoAdsAvailableResultTypes reason)
{
    // The event is sent only if the reason maps to a load failure; any other reason ends here
    // silently.
    if (auto text = FailReason(reason))
        Send(GameEventsNames::ad_interstitial_fail, {{"fail_reason", *text}});
}

void M::SendEvent__ad_rewarded_start(PlacementId placement)
{
    Send(GameEventsNames::ad_rewarded_start, {{"placement", std::string(PlacementIdName(placement))}});
}

void M::SendEvent__ad_rewarded_show(PlacementId placement)
{
    Send(GameEventsNames::ad_rewarded_show, {{"placement", std::string(PlacementIdName(placement))}});
}

void M::SendEvent__ad_rewarded_fail(PlacementId placement, VideoAdsAvailableResultTypes reason)
{
    if (auto text = FailReason(reason))
        Send(GameEventsNames::ad_rewarded_fail, {{"placement", std::string(PlacementIdName(placement))}, {"fail_reason", *text}});
}

// ---------------------------------------------------------------- builders: purchases

void M::SendEvent__inapp_purchase_started(const std::string& productId, const std::string& currency, float price,
                                          const std::string& screenName, int quantity)
{
    Send(GameEventsNames::inapp_purchase_started, PurchaseParams(productId, currency, price, screenName, quantity));
}

void M::SendEvent__inapp_purchase_failed(const std::string& productId, const std::string& currency, float price,
                                         const std::string& screenName, int quantity, const std::string& failReason)
{
    EventParams p = PurchaseParams(productId, currency, price, screenName, quantity);
    // Added after the shared fields, so it comes last and leaves their order unchanged.
    p.Set("fail_reason", failReason);
    Send(GameEventsNames::inapp_purchase_failed, p);
}

void M::SendEvent__inapp_purchase_cancelled(const std::string& productId, const std::string& currency, float price,
                                            const std::string& screenName, int quantity)
{
    Send(GameEventsNames::inapp_purchase_cancelled, PurchaseParams(productId, currency, price, screenName, quantity));
}

void M::SendEvent__inapp_purchase_completed(const std::string& productId, const std::string& currency, float price,
                                            const std::string& receiptNumber, const std::string& screenName,
                                            int quantity)
{
    Send(GameEventsNames::inapp_purchase_completed, {{"product_id", productId},
                                                     {"currency", currency},
                                                     {"price", price},
                                                     {"receipt_number", receiptNumber},
                                                     {"screen_name", screenName},
                                                     {"quantity", int32_t{quantity}}});
}

void M::SendEvent_app_revenue(const std::string& currency, DecimalValue price)
{
    // DecimalValue gives this price its own variant alternative, so a sink can tell it from the
    // float price of the purchase events.
    Send(GameEventsNames::app_revenue, {{"currency", currency}, {"price", price}});
}

void M::SendEvent__shop_buy(PurchaseLocalProductTypes type, int quantity, int coinsPrice)
{
    Send(GameEventsNames::shop_buy, {{"type", std::string(PurchaseLocalProductTypesName(type))},
                                     {"quantity", int32_t{quantity}},
                                     {"coins_price", int32_t{coinsPrice}}});
}

void M::SendEvent__shop_open() { Send(GameEventsNames::shop_open, {}); }
void M::SendEvent__shop_close() { Send(GameEventsNames::shop_close, {}); }

void M::SendEvent__game_increase_currency(const std::string& itemName, int coinsPlus)
{
    Send(GameEventsNames::game_increase_currency, {{"item_name", itemName}, {"coins_plus", int32_t{coinsPlus}}});
}

void M::SendEvent__game_decrease_currency(const std::string& itemName, int coinsMinus)
{
    Send(GameEventsNames::game_decrease_currency, {{"item_name", itemName}, {"coins_minus", int32_t{coinsMinus}}});
}

// ---------------------------------------------------------------- builders: rating

void M::SendEvent__rate_us_popup_show(int level)
{
    Send(GameEventsNames::rate_us_popup_show, {{"show_reason", ShowReason(level)}});
}

void M::SendEvent__rate_us(int level, RateUsAnswer answer, int stars)
{
    // A star count of zero or less keeps the key but sends empty text; four stars are sent as the
    // text "4".
    Send(GameEventsNames::rate_us, {{"show_reason", ShowReason(level)},
                                    {"answer", Name(answer)},
                                    {"stars", stars > 0 ? std::to_string(stars) : std::string()},
                                    {"is_native_popup", false}});
}

// ---------------------------------------------------------------- builders: levels

void M::SendEvent__level_start(int level, const std::string& scene, int layout, ModeTypes mode, int time)
{
    Send(GameEventsNames::level_start, {{"level", int32_t{level}},
                                        {"scene", scene},
                                        {"layout", int32_t{layout}},
                                        {"mode", std::string(ModeTypesName(mode))},
                                        {"time", int32_t{time}}});
}

void M::SendEvent__level_finish(int level, LevelFinishResultTypes result, int time, int progress, int hintsFind,
                                int wrongImageRate, const std::string& scene, ModeTypes mode, int layout,
                                LevelFinishReasonTypes reason, int scores, int coinsEarned,
                                LevelFinishVideAdsLevelSaveTypes videoAdsLevelSave, const TopWrongTaps& topWrongTaps)
{
    EventParams p{{"level", int32_t{level}},
                  {"result", Name(result)},
                  {"time", int32_t{time}},
                  {"progress", int32_t{progress}},
                  {"hints_find", int32_t{hintsFind}},
                  {"wrong_image_rate", int32_t{wrongImageRate}},
                  {"scene", scene},
                  {"mode", std::string(ModeTypesName(mode))},
                  {"layout", int32_t{layout}},
                  {"reason", Name(reason)}};
    // For a loss or restart the scores and coinsEarned arguments are ignored and their keys are
    // absent, rather than sent as zero.
    if (result == LevelFinishResultTypes::win) {
        p.Set("scores", int32_t{scores});
        p.Set("coins_earned", int32_t{coinsEarned});
    }
    // With none the key is left out; the combined case is one string, "time_up/bomb", not two
    // entries.
    switch (videoAdsLevelSave) {
    case LevelFinishVideAdsLevelSaveTypes::none: break;
    case LevelFinishVideAdsLevelSaveTypes::time_up: p.Set("video_ads_level_save", std::string("time_up")); break;
    case LevelFinishVideAdsLevelSaveTypes::bomb: p.Set("video_ads_level_save", std::string("bomb")); break;
    case LevelFinishVideAdsLevelSaveTypes::time_up_and_bomb:
        p.Set("video_ads_level_save", std::string("time_up/bomb"));
        break;
    }
    // Numbering starts at 1 and follows the order of the list, which is not sorted here: the first
    // pair becomes top1_wrong_image_tap and top1_wrong_image_tap_count. An empty list adds no
    // keys.
    for (size_t i = 0; i < topWrongTaps.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        p.Set(eng::Format("top{0}_wrong_image_tap", n), topWrongTaps[i].first);
        p.Set(eng::Format("top{0}_wrong_image_tap_count", n), int32_t{topWrongTaps[i].second});
    }
    Send(GameEventsNames::level_finish, p);
}

void M::SendEvent__game_start_level() { Send(GameEventsNames::game_start_level, {}); }
void M::SendEvent__game_complete_level() { Send(GameEventsNames::game_complete_level, {}); }

void M::SendEvent__game_complete_step(const std::string& stepName, int stepNumber)
{
    Send(GameEventsNames::game_complete_step, {{"step_name", stepName}, {"step_number", int32_t{stepNumber}}});
}

void M::SendEvent__game_fail_level() { Send(GameEventsNames::game_fail_level, {}); }

void M::SendEvent__tutorial_complete_step(TutorialStepTypes tutorialName, int level)
{
    Send(GameEventsNames::tutorial_complete_step, {{"tutorial_name", Name(tutorialName)}, {"level", int32_t{level}}});
}

void M::SendEvent__life_lose_popup(int level, LifeLoseStatusTypes status)
{
    Send(GameEventsNames::life_lose_popup, {{"level", int32_t{level}}, {"status", Name(status)}});
}

void M::SendEvent__level_lose_popup(int level, LevelLosePopupReasonTypes reason)
{
    Send(GameEventsNames::level_lose_popup, {{"level", int32_t{level}}, {"reason", Name(reason)}});
}

void M::SendEvent__level_state(LevelStates status) { Send(GameEventsNames::level_state, {{"status", Name(status)}}); }

// ---------------------------------------------------------------- builders: screens, settings, session

void M::SendEvent__game_started()
{
    // Fills in the device and selected language, then leaves the joining and sending to the
    // overload below.
    SendEvent__game_started(LocalizationManager::DeviceLanguageCode(), LocalizationManager::DeviceScriptCode(),
                            LocalizationManager::DeviceRegionCode(), LocalizationManager::SelectedLanguageFileName());
}

void M::SendEvent__game_started(const std::string& langCode, const std::string& scriptCode,
                                const std::string& regionCode, const std::string& selectedLang)
{
    Send(GameEventsNames::game_started,
         {{"device_lang", DeviceLang(langCode, scriptCode, regionCode)}, {"selected_lang", selectedLang}});
}

void M::SendEvent__popup_show(PopupShowTypes type, PopupShowStatus status, bool adAccepted)
{
    EventParams p{{"type", Name(type)}, {"status", Name(status)}};
    // The answer has meaning only when the gdpr popup is accepted; for other combinations
    // adAccepted is ignored.
    if (type == PopupShowTypes::gdpr && status == PopupShowStatus::accept)
        p.Set("ad_accepted", adAccepted);
    Send(GameEventsNames::popup_show, p);
}

void M::SendEvent__daily_reward(int level, DailyReward_RewardTypes rewardType, RewardTypes reward, int count)
{
    EventParams p{{"level", int32_t{level}}, {"reward_type", Name(rewardType)}};
    // The kind of reward decides the key under which the count travels, so an event carries at
    // most one of the three.
    switch (reward) {
    case RewardTypes::Hint: p.Set("hint_reward", int32_t{count}); break;
    case RewardTypes::Life: p.Set("life_reward", int32_t{count}); break;
    case RewardTypes::Coins: p.Set("coins_reward", int32_t{count}); break;
    }
    Send(GameEventsNames::daily_reward, p);
}

void M::SendEvent__offer_show_popup(OfferShowPopupTypes popupName)
{
    Send(GameEventsNames::offer_show_popup, {{"popup_name", Name(popupName)}});
}

void M::SendEvent__settings(SettingsTypes type, SettingsStatus status)
{
    Send(GameEventsNames::settings, {{"type", Name(type)}, {"status", Name(status)}});
}

void M::SendEvent__activity(ActivityStatus status) { Send(GameEventsNames::activity, {{"status", Name(status)}}); }

void M::SendEvent__session(float averageFps, int levelsCompleted)
{
    // The average is sent as a band, not a number: 58.3 is reported as "50 - 60 fps".
    Send(GameEventsNames::session, {{"fps", FpsBucket(averageFps)}, {"levels_completed", int32_t{levelsCompleted}}});
}

// ---------------------------------------------------------------- builders: consent, attribution, cohorts

void M::SendEvent__privacy_policy_accepted(const std::string& type)
{
    Send(GameEventsNames::privacy_policy_accepted, {{"type", type}});
}

void M::SendEvent__privacy_settings_saved(const std::string& type, const std::string& source, bool adsAccepted,
                                          bool analyticsAccepted)
{
    // Takes the same queue as other events, so it reaches the sinks only if analytics consent is
    // in force at delivery, whatever analyticsAccepted says.
    Send(GameEventsNames::privacy_settings_saved, {{"type", type},
                                                   {"source", source},
                                                   {"ads_accepted", adsAccepted},
                                                   {"analytics_accepted", analyticsAccepted}});
}

void M::SendEvent__bi_install(const std::string& appsflyerDeviceId)
{
    Send(GameEventsNames::bi_install, {{"appsflyer_device_id", appsflyerDeviceId}});
}

void M::SendEvent__ab_group_main(ABGroupActionTypes action, const std::string& abGroupMainName)
{
    Send(GameEventsNames::ab_group_main, {{"action", Name(action)}, {"ab_group_main_name", abGroupMainName}});
}

void M::SendEvent_user_props_debug(int currentLevel, int adsViewsCount, int hintCount, double screenRatio, bool musicOn,
                                   bool soundsOn, int currentLives, const std::string& version, bool paying,
                                   const std::string& cohortMain)
{
    EventParams p{{"CurrentLevel", int32_t{currentLevel}},
                  {"ADsViewsCount", int32_t{adsViewsCount}},
                  {"HintCount", int32_t{hintCount}},
                  {"ScreenRatio", screenRatio},
                  {"MusicOn", musicOn},
                  {"SoundsOn", soundsOn},
                  {"CurrentLives", int32_t{currentLives}},
                  {"Version", version},
                  {"Paying", paying}};
    // As with the common group parameter, an empty cohort omits the key instead of sending empty
    // text.
    if (!cohortMain.empty())
        p.Set("CohortMain", cohortMain);
    Send(GameEventsNames::user_props_debug, p);
}
