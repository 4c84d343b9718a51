/*
 * Turns typed game moments into named events and passes them to a set of IGameEventsAnalytics
 * sinks. A static builder takes the arguments of one event, the event waits in the queue, and
 * Update later empties that queue through DeliverQueued, so reporting a moment and delivering it
 * are separate steps. The builders have no object of their own, while the queue and the sink list
 * belong to the component; the static instance pointer links the two. Sinks arrive through SetupDI
 * as raw pointers and must stay alive as long as delivery can run.
 */
#pragma once

#include "analytics/gameevents/EventData.h"
#include "analytics/gameevents/IGameEventsAnalytics.h"
#include "ads/AdShowResTypes.h"
#include "ads/AdTypes.h"
#include "ads/PlacementId.h"
#include "core/ModeTypes.h"
#include "core/RewardTypes.h"
#include "purchases/PurchaseLocalProductTypes.h"

#include "engine/core/ConcurrentQueue.h"
#include "engine/objects/Component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The game's analytics front. Every reported moment calls one static builder (SendEvent__<event>);
// the event gets the common parameters of the player's state, waits in a thread-safe queue and is
// handed to every sink once per frame, when the player has accepted analytics at that moment.
class GameEventsAnalyticsManager : public eng::Component
{
public:
    enum class DailyReward_RewardTypes { ADS = 0, Free = 1 };
    // Shared by video_ads_available and by both ad fail builders, so a new value has to make sense
    // in all three. The minimum interval has one value per ad kind, which keeps the two limits
    // apart in reports.
    enum class VideoAdsAvailableResultTypes
    {
        success = 0,
        not_available = 1,
        no_internet = 2,
        min_interval_interstitital = 3,
        min_interval_rewarded = 4,
        game_design = 5,
    };
    enum class VideoAdsStartedResult { start = 0, cancel = 1 };
    // Tells only which kind of answer was given; the number of stars travels in its own argument
    // of SendEvent__rate_us.
    enum class RateUsAnswer { no = 0, stars = 1 };
    enum class LevelFinishResultTypes { win = 0, lose = 1, restart = 2 };
    // The numbers do not line up with LevelFinishResultTypes, so never cast between them: restart
    // is 2 there and 3 here, and a cast lose (1) would read as time_up.
    enum class LevelFinishReasonTypes { win = 0, time_up = 1, bomb = 2, restart = 3 };
    // The values combine like bits: time_up (1) together with bomb (2) gives time_up_and_bomb (3).
    enum class LevelFinishVideAdsLevelSaveTypes { none = 0, time_up = 1, bomb = 2, time_up_and_bomb = 3 };
    enum class TutorialStepTypes { tap_to_object = 0, tap_to_get_help = 1, object_silhouette = 2, object_bomb = 3 };
    enum class LifeLoseStatusTypes { show = 0, close = 1, replay = 2 };
    enum class PopupShowTypes { settings = 0, faq = 1, gdpr = 2, watch_ad_to_end = 3, lives = 4, hints = 5 };
    enum class PopupShowStatus { show = 0, close = 1, accept = 2 };
    // Starts at time_up = 0, while LevelFinishReasonTypes has time_up = 1, so the two need an
    // explicit mapping rather than a cast.
    enum class LevelLosePopupReasonTypes { time_up = 0, bomb = 1 };
    enum class OfferShowPopupTypes
    {
        add_time = 0,
        no_bomb = 1,
        add_life = 2,
        hint = 3,
        victory_x3 = 4,
        victory_multiplier = 5,
        get_life = 6,
    };
    enum class LevelStates { pause = 0, resume = 1 };
    enum class SettingsTypes { sounds = 0, music = 1, vibro = 2, timer = 3 };
    // Here on is 0 and off is 1, so casting a bool would invert it: true would become off. Choose
    // the value with a condition instead.
    enum class SettingsStatus { on = 0, off = 1 };
    enum class ActivityStatus { active = 0, idle = 1 };
    enum class ABGroupActionTypes { Add = 0, Remove = 1 };

    // (item name, wrong-tap count), most mis-tapped first.
    using TopWrongTaps = std::vector<std::pair<std::string, int>>;

    // Static functions have no this, so this pointer is the declared way from the builders to the
    // live component's queue.
    static GameEventsAnalyticsManager* instance;

    GameEventsAnalyticsManager();
    ~GameEventsAnalyticsManager() override;

    void Awake() override;
    void Update() override;

    // The vector is passed by value but holds raw pointers, so the list is copied or moved while
    // the sinks themselves are shared with the caller.
    void SetupDI(std::vector<IGameEventsAnalytics*> analyticsElems);
    // Takes the event by value, so the caller's own event object need not outlive the call.
    void AddEvent(EventData eventData);
    // Hands every queued event to the sinks (or drops it without consent); Update runs it each frame.
    void DeliverQueued();
    bool Inited() const { return mInited; }
    void SetInited(bool inited) { mInited = inited; }
    // A momentary figure: another thread can add an event right after the count is taken, so do
    // not use it to decide that the queue will stay empty.
    size_t QueuedCount() const { return mQueueList.Count(); }

    // The common parameters of the player's current state, before normalisation. Off the main
    // thread they are the state as the main thread saw it at its last frame.
    static EventParams BuildCommonParams();
    // Renews the state that BuildCommonParams gives to callers off the main thread; if it stopped
    // running, their events would carry old values.
    static void RefreshCommonSnapshot();

    // ---- builders ----
    static void SendEvent__video_ads_available(AdTypes adType, PlacementId placement, int level,
                                               VideoAdsAvailableResultTypes result, bool connection);
    // Shares ad type, placement, level and connection with the available and watch builders, so
    // the stages of one showing can be matched; each stage has its own result type.
    static void SendEvent__video_ads_started(AdTypes adType, PlacementId placement, int level,
                                             VideoAdsStartedResult result, bool connection);
    static void SendEvent__video_ads_watch(AdTypes adType, PlacementId placement, int level,
                                           AdShowResTypes result, bool connection, int coinsEarned);
    static void SendEvent__ad_interstitial_start();
    static void SendEvent__ad_interstitial_show();
    static void SendEvent__ad_interstitial_fail(VideoAdsAvailableResultTypes reason);
    // The rewarded builders name a placement, which the three interstitial ones do not take.
    static void SendEvent__ad_rewarded_start(PlacementId placement);
    static void SendEvent__ad_rewarded_show(PlacementId placement);
    static void SendEvent__ad_rewarded_fail(PlacementId placement, VideoAdsAvailableResultTypes reason);
    // Opens a purchase report; the failed, cancelled and completed builders repeat its product,
    // currency, price, screen and quantity, so an outcome can be matched with its start.
    static void SendEvent__inapp_purchase_started(const std::string& productId, const std::string& currency, float price,
                                                  const std::string& screenName, int quantity);
    static void SendEvent__inapp_purchase_failed(const std::string& productId, const std::string& currency, float price,
                                                 const std::string& screenName, int quantity,
                                                 const std::string& failReason);
    static void SendEvent__inapp_purchase_cancelled(const std::string& productId, const std::string& currency,
                                                    float price, const std::string& screenName, int quantity);
    // Here receiptNumber sits between price and screenName. Both are strings, so the compiler
    // accepts them swapped; check the order at each call.
    static void SendEvent__inapp_purchase_completed(const std::string& productId, const std::string& currency,
                                                    float price, const std::string& receiptNumber,
                                                    const std::string& screenName, int quantity);
    static void SendEvent__rate_us_popup_show(int level);
    static void SendEvent__rate_us(int level, RateUsAnswer answer, int stars);
    static void SendEvent__level_start(int level, const std::string& scene, int layout, ModeTypes mode, int time);
    // Time, progress, hintsFind and wrongImageRate are adjacent ints that can be swapped without a
    // compile error. Mode comes before layout here but after it in SendEvent__level_start.
    static void SendEvent__level_finish(int level, LevelFinishResultTypes result, int time, int progress, int hintsFind,
                                        int wrongImageRate, const std::string& scene, ModeTypes mode, int layout,
                                        LevelFinishReasonTypes reason, int scores, int coinsEarned,
                                        LevelFinishVideAdsLevelSaveTypes videoAdsLevelSave,
                                        const TopWrongTaps& topWrongTaps);
    // Takes no level, so a level on this event can come only from the player's state and not from
    // the caller.
    static void SendEvent__game_start_level();
    static void SendEvent__game_complete_level();
    static void SendEvent__game_complete_step(const std::string& stepName, int stepNumber);
    static void SendEvent__game_fail_level();
    static void SendEvent__tutorial_complete_step(TutorialStepTypes tutorialName, int level);
    static void SendEvent__life_lose_popup(int level, LifeLoseStatusTypes status);
    static void SendEvent__level_lose_popup(int level, LevelLosePopupReasonTypes reason);
    static void SendEvent__shop_buy(PurchaseLocalProductTypes type, int quantity, int coinsPrice);
    // Device codes and the selected strings file from the localization manager.
    static void SendEvent__game_started();
    // Takes the codes explicitly instead of asking for them; the first three follow the argument
    // order of DeviceLang.
    static void SendEvent__game_started(const std::string& langCode, const std::string& scriptCode,
                                        const std::string& regionCode, const std::string& selectedLang);
    // The default of false lets popups that offer no ad leave the last argument out.
    static void SendEvent__popup_show(PopupShowTypes type, PopupShowStatus status, bool adAccepted = false);
    static void SendEvent__daily_reward(int level, DailyReward_RewardTypes rewardType, RewardTypes reward, int count);
    static void SendEvent__offer_show_popup(OfferShowPopupTypes popupName);
    static void SendEvent__shop_open();
    static void SendEvent__shop_close();
    static void SendEvent__game_increase_currency(const std::string& itemName, int coinsPlus);
    static void SendEvent__game_decrease_currency(const std::string& itemName, int coinsMinus);
    static void SendEvent__level_state(LevelStates status);
    static void SendEvent__settings(SettingsTypes type, SettingsStatus status);
    static void SendEvent__activity(ActivityStatus status);
    static void SendEvent__session(float averageFps, int levelsCompleted);
    static void SendEvent__privacy_policy_accepted(const std::string& type);
    static void SendEvent__privacy_settings_saved(const std::string& type, const std::string& source, bool adsAccepted,
                                                  bool analyticsAccepted);
    static void SendEvent__bi_install(const std::string& appsflyerDeviceId);
    static void SendEvent__ab_group_main(ABGroupActionTypes action, const std::string& abGroupMainName);
    // This builder and the next have a single underscore after SendEvent, so a search for the
    // double form misses them. The price is a DecimalValue, not the float of the purchase
    // builders.
    static void SendEvent_app_revenue(const std::string& currency, DecimalValue price);
    static void SendEvent_user_props_debug(int currentLevel, int adsViewsCount, int hintCount, double screenRatio,
                                           bool musicOn, bool soundsOn, int currentLives, const std::string& version,
                                           bool paying, const std::string& cohortMain);

    // Label of an average frame rate: "0 - 10 fps" .. "90 - 100 fps".
    static std::string FpsBucket(float averageFps);
    // "zh_Hans_CN" from language, script and region (empty parts left out).
    static std::string DeviceLang(const std::string& langCode, const std::string& scriptCode,
                                  const std::string& regionCode);

private:
    // Private, so outside code reports through a builder or hands a ready EventData to AddEvent.
    static void Send(GameEventsNames name, const EventParams& parameters);

    bool mInited = false;
    // Concurrent because builders may run off the main thread while Update is emptying it.
    eng::ConcurrentQueue<EventData> mQueueList;
    // Destroying this vector does not destroy the sinks, because it holds plain pointers.
    std::vector<IGameEventsAnalytics*> mAnalyticsElems;
};
