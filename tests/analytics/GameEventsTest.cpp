/*
 * Checks how game events are built, queued and handed to sinks. Each test raises events through
 * static SendEvent__ calls, lets the engine run frames so that the manager in the scene delivers
 * its queue, and reads what a recording sink received. The fixture shares one engine, manager and
 * sink per test, with a fixed clock and a temporary data directory. Expected values therefore
 * depend on the state set before an event is raised, and on consent as it stands when frames run.
 */
#include "analytics/gameevents/EventData.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "services/GDPRManager.h"

#include "engine/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <thread>

using M = GameEventsAnalyticsManager;

namespace {

// One delivery as the sink saw it, held by value so that a test can still inspect it after the
// queue has moved on. The event's own parameters and the common ones stay apart, because different
// rules apply to them.
struct Delivered
{
    GameEventsNames name;
    EventParams params;
    EventParams common;
};

struct Sink : IGameEventsAnalytics
{
    std::vector<Delivered> events;
    void SendEvent(GameEventsNames n, const EventParams& p, const EventParams& c) override { events.push_back({n, p, c}); }
};

// Returns the value as text, or "<absent>" when the key is missing. That marker lets a test tell a
// parameter sent as an empty string, such as level_number before the first level, from one that
// was not sent at all.
std::string Str(const EventParams& params, const std::string& key)
{
    const EventValue* v = params.Find(key);
    return v ? EventValueToString(*v) : "<absent>";
}

// Collects the keys in iteration order, so comparing the result with a vector checks the order of
// the parameters as well as which ones are present.
std::vector<std::string> Keys(const EventParams& params)
{
    std::vector<std::string> keys;
    for (const auto& [k, v] : params)
        keys.push_back(k);
    return keys;
}

} // namespace

class GameEventsTest : public ::testing::Test
{
protected:
    // The order matters: static state is cleared first, then the data directory is switched, and
    // only then are the prefs reloaded, so they come from the fresh directory. The clock is fixed
    // before the manager exists, which makes event_timestamp predictable.
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        mDataDir = eng::Paths::UseTemporaryDataDir();
        eng::PlayerPrefs::Reload();
        eng::Clock::SetOverride(eng::DateTime::FromDate(2026, 1, 2, 3, 4, 5));
        mManager = eng::GameObject::Create("Events")->AddComponent<M>();
        mManager->SetupDI({&mSink});
    }

    void TearDown() override
    {
        eng::StaticState::ResetAll();
        eng::Clock::ClearOverride();
    }

    // Empties the sink before running frames, so the result holds just the events delivered by
    // this call. Two frames are run because a new manager delivers nothing until one frame after
    // its creation.
    std::vector<Delivered> Deliver()
    {
        mSink.events.clear();
        mEngine.RunFrames(2);
        return mSink.events;
    }

    Delivered DeliverOne()
    {
        auto events = Deliver();
        EXPECT_EQ(events.size(), 1u);
        // EXPECT_EQ does not stop the test, so an empty result is replaced by a default Delivered;
        // the caller's checks then fail on missing values instead of indexing an empty vector.
        return events.empty() ? Delivered{} : events[0];
    }

    eng::Engine mEngine;
    // Kept so that a test can point the engine back at the same directory after a static reset and
    // read what was saved there.
    std::string mDataDir;
    Sink mSink;
    M* mManager = nullptr;
    eng::LogCapture mLog{true};
};

TEST_F(GameEventsTest, KeysAndStringValuesAreLowerCasedExceptReceipts)
{
    // The mixed-case Receipt_Encoded shows that the exemption for receipts holds whatever the case
    // of the key passed in: the key itself becomes receipt_encoded while its value keeps its
    // capitals.
    EventData e(GameEventsNames::user_props_debug,
                {{"CurrentLevel", int32_t{3}}, {"Result", std::string("Watched")},
                 {"receipt_number", std::string("GPA.12-AbC")}, {"Receipt_Encoded", std::string("QmFzZTY0")},
                 {"Flag", true}});
    EXPECT_EQ(Keys(e.Parameters),
              (std::vector<std::string>{"currentlevel", "result", "receipt_number", "receipt_encoded", "flag"}));
    EXPECT_EQ(Str(e.Parameters, "result"), "watched");
    EXPECT_EQ(Str(e.Parameters, "receipt_number"), "GPA.12-AbC");
    EXPECT_EQ(Str(e.Parameters, "receipt_encoded"), "QmFzZTY0");
    e.AddAdditionalParams({{"AB_Group", std::string("RatePopupShowLevel_group:B")}, {"receipt_number", std::string("X")}});
    EXPECT_EQ(Str(e.AdditionalParams, "ab_group"), "ratepopupshowlevel_group:b");
    EXPECT_EQ(Str(e.AdditionalParams, "receipt_number"), "x") << "common parameters have no exception";
}

TEST_F(GameEventsTest, LowerCasingCoversLettersBeyondAsciiAndKeepsOtherBytes)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // In the last row the literal is split before "B" because a hex escape takes in every hex
    // digit that follows; written together, \xc3B would be read as one escape.
    const Case cases[] = {
        {"\u00c9TAG\u00c8RE", "\u00e9tag\u00e8re"},              // Latin-1 capitals
        {"\u0141\u00d3D\u0179", "\u0142\u00f3d\u017a"},          // Latin Extended-A, both pair layouts
        {"\u0178\u00d7\u00df", "\u00ff\u00d7\u00df"},            // the one capital outside its block; signs stay
        {"\u03a9\u0386\u0394", "\u03c9\u03ac\u03b4"},            // Greek
        {"\u0414\u0401\u0462", "\u0434\u0451\u0463"},            // Cyrillic
        {"\u1e9e\uff21", "\u00df\uff41"},                          // capital sharp s, full-width A
        {"\u65e5\u672c \U0001F600", "\u65e5\u672c \U0001F600"}, // no case: unchanged
        {"A\xff\xc3" "B", "a\xff\xc3" "b"},                              // bytes that are not UTF-8 are copied
    };
    for (const Case& c : cases) {
        EventData e(GameEventsNames::game_complete_step, {{"Step_Name", std::string(c.in)}});
        EXPECT_EQ(Str(e.Parameters, "step_name"), c.out) << c.in;
    }
}

TEST_F(GameEventsTest, DebugJsonOfAnEventWithoutParameters)
{
    EventData empty(GameEventsNames::shop_open, {});
    EXPECT_EQ(empty.GetJson(), "{\"EventName\":\"shop_open\",\"Params\":,\"AdditionalParams\":}");
    // Strings are printed in quotes and integers bare, so coins appears as 5 and not "5".
    EventData one(GameEventsNames::settings, {{"type", std::string("music")}});
    one.AddAdditionalParams({{"coins", int32_t{5}}});
    EXPECT_EQ(one.GetJson(), "{\"EventName\":\"settings\",\"Params\":{\"type\":\"music\"},\"AdditionalParams\":{\"coins\":5}}");
}

// The debug line is written to the log: the install report's device id is not in it, while the
// sinks still receive it.
TEST_F(GameEventsTest, TheDebugLineOfAnEventHidesTheDeviceId)
{
    // The id has no capitals, so lower-casing leaves it as it is and the stored parameter can be
    // compared with it directly.
    const std::string id = "0123456789abcdef-fedcba9876543210";
    EventData install(GameEventsNames::bi_install, {{"appsflyer_device_id", id}});
    EXPECT_EQ(Str(install.Parameters, "appsflyer_device_id"), id);
    EXPECT_EQ(install.GetJson().find(id), std::string::npos) << install.GetJson();
    EXPECT_NE(install.GetJson().find("\"appsflyer_device_id\":\"(hidden)\""), std::string::npos);
}

TEST_F(GameEventsTest, CommonParametersInOrderBeforeAndAfterTheFirstLevel)
{
    M::SendEvent__shop_open();
    auto first = DeliverOne();
    // Without a cohort ab_group_main is left out altogether, whereas level_number, level_id and
    // lifes are present with empty values.
    EXPECT_EQ(Keys(first.common), (std::vector<std::string>{"event_timestamp", "level_number", "level_id", "lifes", "coins"}));
    // This is the fixture's clock, 2026-01-02 03:04:05 taken as UTC, in milliseconds since 1970:
    // 1767323045 seconds times 1000.
    EXPECT_EQ(Str(first.common, "event_timestamp"), "1767323045000");
    EXPECT_EQ(Str(first.common, "level_number"), "");
    EXPECT_EQ(Str(first.common, "level_id"), "");
    EXPECT_EQ(Str(first.common, "lifes"), "") << "lives not initialised yet";
    EXPECT_EQ(Str(first.common, "coins"), "-1");

    eng::PlayerPrefs::SetString("quillmoss_tilelace2_cohortmain_availablegroups", "3;5");
    eng::PlayerPrefs::SetInt("quillmoss_seekcozy_cohortmain_selectedgroup", 5);
    eng::PlayerPrefs::SetInt("quillmoss_seekcozy_cohortmain_type", 1);
    // The cohort prefs are written before this call. Afterwards ab_group_main is expected between
    // event_timestamp and level_number, with its groups joined by a slash and lower-cased like
    // other values.
    GlobalGameData::initCohort(false);
    eng::PlayerPrefs::SetInt("savedata_gameplay_showed", 1);
    eng::PlayerPrefs::SetInt("savedata_coldstart_level_number", 12);
    auto diff = std::make_shared<LevelDiff>();
    diff->mode = "silhouette";
    // The mode of this difficulty is what comes out as level_id below, while level_number is the
    // 12 stored in the prefs.
    GlobalGameData::SetLevelDifficulty(diff);
    GlobalGameData::SetLifeCount(2);
    GlobalGameData::SetCoinsCount(40);
    M::SendEvent__shop_close();
    auto later = DeliverOne();
    EXPECT_EQ(Keys(later.common),
              (std::vector<std::string>{"event_timestamp", "ab_group_main", "level_number", "level_id", "lifes", "coins"}));
    EXPECT_EQ(Str(later.common, "ab_group_main"), "ratepopupshowlevel_group:a/adshowintervalinterstitial_group:c");
    EXPECT_EQ(Str(later.common, "level_number"), "12");
    EXPECT_EQ(Str(later.common, "level_id"), "silhouette");
    EXPECT_EQ(Str(later.common, "lifes"), "2");
    EXPECT_EQ(Str(later.common, "coins"), "40");
}

TEST_F(GameEventsTest, FpsBuckets)
{
    // Upper bounds belong to the lower bucket: 10 gives "0 - 10 fps" and 11 gives "10 - 20 fps".
    // Everything above 90 shares the last bucket, so 150 is still "90 - 100 fps".
    const std::pair<float, const char*> cases[] = {
        {0, "0 - 10 fps"},     {10, "0 - 10 fps"},    {11, "10 - 20 fps"},   {20, "10 - 20 fps"},
        {21, "20 - 30 fps"},   {55, "50 - 60 fps"},   {60, "50 - 60 fps"},   {61, "60 - 70 fps"},
        {90, "80 - 90 fps"},   {91, "90 - 100 fps"},  {150, "90 - 100 fps"},
    };
    for (const auto& [fps, label] : cases)
        EXPECT_EQ(M::FpsBucket(fps), label) << fps;
    M::SendEvent__session(59.5f, 4);
    auto e = DeliverOne();
    EXPECT_EQ(Str(e.params, "fps"), "50 - 60 fps");
    EXPECT_EQ(Str(e.params, "levels_completed"), "4");
}

TEST_F(GameEventsTest, LevelFinishShapes)
{
    // A lost level reports the ad offer and the wrongly tapped images, numbered from 1 in the
    // order given. The 33 and 50 passed here get no key, since scores and coins_earned belong to a
    // won level.
    M::SendEvent__level_finish(8, M::LevelFinishResultTypes::lose, 61, 40, 1, 25, "Attic", ModeTypes::bomb, 2,
                               M::LevelFinishReasonTypes::time_up, 33, 50,
                               M::LevelFinishVideAdsLevelSaveTypes::time_up_and_bomb, {{"Lamp", 3}, {"cup", 1}});
    auto lost = DeliverOne();
    EXPECT_EQ(Keys(lost.params),
              (std::vector<std::string>{"level", "result", "time", "progress", "hints_find", "wrong_image_rate", "scene",
                                        "mode", "layout", "reason", "video_ads_level_save", "top1_wrong_image_tap",
                                        "top1_wrong_image_tap_count", "top2_wrong_image_tap",
                                        "top2_wrong_image_tap_count"}));
    EXPECT_EQ(Str(lost.params, "video_ads_level_save"), "time_up/bomb");
    EXPECT_EQ(Str(lost.params, "result"), "lose");
    EXPECT_EQ(Str(lost.params, "reason"), "time_up");
    EXPECT_EQ(Str(lost.params, "scene"), "attic");
    EXPECT_EQ(Str(lost.params, "top1_wrong_image_tap"), "lamp");
    EXPECT_EQ(Str(lost.params, "top2_wrong_image_tap_count"), "1");

    // For a win the ad and tap keys disappear and the last two numbers are used: the 17 arrives as
    // coins_earned.
    M::SendEvent__level_finish(9, M::LevelFinishResultTypes::win, 40, 100, 0, 0, "kitchen", ModeTypes::standart, 0,
                               M::LevelFinishReasonTypes::win, 12, 17, M::LevelFinishVideAdsLevelSaveTypes::none, {});
    auto won = DeliverOne();
    EXPECT_EQ(Keys(won.params), (std::vector<std::string>{"level", "result", "time", "progress", "hints_find",
                                                          "wrong_image_rate", "scene", "mode", "layout", "reason",
                                                          "scores", "coins_earned"}));
    EXPECT_EQ(Str(won.params, "coins_earned"), "17");
}

TEST_F(GameEventsTest, AdFailuresSendOnlyLoadFailures)
{
    using R = M::VideoAdsAvailableResultTypes;
    // A null text means that this reason must produce no event at all. Only no_internet and
    // not_available are reported, the latter under the name "no_fill".
    const std::pair<R, const char*> cases[] = {{R::no_internet, "no_internet"}, {R::not_available, "no_fill"},
                                               {R::success, nullptr},           {R::min_interval_interstitital, nullptr},
                                               {R::min_interval_rewarded, nullptr}, {R::game_design, nullptr}};
    for (const auto& [reason, text] : cases) {
        M::SendEvent__ad_rewarded_fail(PlacementId::add_time, reason);
        M::SendEvent__ad_interstitial_fail(reason);
        auto events = Deliver();
        if (!text) {
            EXPECT_TRUE(events.empty()) << static_cast<int>(reason);
            continue;
        }
        // ASSERT_EQ leaves the test on a mismatch, which keeps the indexing below within range.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].name, GameEventsNames::ad_rewarded_fail);
        EXPECT_EQ(Str(events[0].params, "placement"), "add_time");
        EXPECT_EQ(Str(events[0].params, "fail_reason"), text);
        EXPECT_EQ(Str(events[1].params, "fail_reason"), text);
    }
}

TEST_F(GameEventsTest, BuildersWithRules)
{
    // A coin amount of -1 leaves coins_earned out, while the 0 in the next call is a real amount
    // and is sent as "0".
    M::SendEvent__video_ads_watch(AdTypes::Rewarded, PlacementId::Activity_Active, 3, AdShowResTypes::Watched, true, -1);
    M::SendEvent__video_ads_watch(AdTypes::Rewarded, PlacementId::hint, 3, AdShowResTypes::Clicked, false, 0);
    M::SendEvent__rate_us(14, M::RateUsAnswer::stars, 0);
    M::SendEvent__rate_us(14, M::RateUsAnswer::no, 4);
    M::SendEvent__popup_show(M::PopupShowTypes::gdpr, M::PopupShowStatus::accept, false);
    M::SendEvent__popup_show(M::PopupShowTypes::gdpr, M::PopupShowStatus::show, true);
    M::SendEvent__daily_reward(5, M::DailyReward_RewardTypes::ADS, RewardTypes::Life, 2);
    M::SendEvent__game_started("zh", "Hans", "CN", "zh");
    M::SendEvent__game_started("en", "", "", "en");
    M::SendEvent__ab_group_main(M::ABGroupActionTypes::Remove, "RatePopupShowLevel_group:B");
    M::SendEvent__shop_buy(PurchaseLocalProductTypes::Life, 3, 90);
    auto e = Deliver();
    // The events are read by position from here on, so e[0] to e[10] follow the order of the calls
    // above; a new call in between shifts every later index.
    ASSERT_EQ(e.size(), 11u);
    EXPECT_EQ(Str(e[0].params, "placement"), "activity_active");
    EXPECT_EQ(Str(e[0].params, "result"), "watched");
    EXPECT_FALSE(e[0].params.Contains("coins_earned"));
    EXPECT_EQ(Str(e[1].params, "coins_earned"), "0");
    EXPECT_EQ(Str(e[2].params, "show_reason"), "level 14 finished");
    // Zero stars still sends the key, but with an empty value; a missing key would read
    // "<absent>".
    EXPECT_EQ(Str(e[2].params, "stars"), "");
    EXPECT_EQ(Str(e[3].params, "stars"), "4");
    EXPECT_EQ(Str(e[3].params, "is_native_popup"), "false");
    EXPECT_EQ(Str(e[4].params, "ad_accepted"), "false");
    EXPECT_FALSE(e[5].params.Contains("ad_accepted"));
    EXPECT_EQ(Str(e[6].params, "reward_type"), "ads");
    EXPECT_EQ(Str(e[6].params, "life_reward"), "2");
    EXPECT_EQ(Str(e[7].params, "device_lang"), "zh_hans_cn");
    // Empty script and region add no underscores, so the result is plain "en".
    EXPECT_EQ(Str(e[8].params, "device_lang"), "en");
    EXPECT_EQ(Str(e[9].params, "action"), "remove");
    EXPECT_EQ(Str(e[9].params, "ab_group_main_name"), "ratepopupshowlevel_group:b");
    EXPECT_EQ(Str(e[10].params, "type"), "life");
    // DeviceLang itself keeps the capitals; the "zh_hans_cn" seen in the event comes from the
    // lower-casing of parameter values.
    EXPECT_EQ(M::DeviceLang("zh", "Hans", "CN"), "zh_Hans_CN");
}

TEST_F(GameEventsTest, ConsentIsTestedAtDelivery)
{
    GDPRManager::SetAnalyticsAccepted(false);
    M::SendEvent__shop_open();
    GDPRManager::SetAnalyticsAccepted(true);
    EXPECT_EQ(Deliver().size(), 1u) << "raised without consent, delivered with it: sent";

    M::SendEvent__shop_open();
    GDPRManager::SetAnalyticsAccepted(false);
    EXPECT_TRUE(Deliver().empty());
    GDPRManager::SetAnalyticsAccepted(true);
    EXPECT_TRUE(Deliver().empty()) << "a dropped event is gone";
    // The fallback of -1 would show up if the flag had not been stored, so this proves that
    // accepting writes a 1 to the prefs.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("savedata_gdpr_analytics_accepted", -1), 1);
}

TEST_F(GameEventsTest, EventsWaitForTheFirstFrameAndKeepTheirOrder)
{
    M::SendEvent__game_complete_step("Cup", 1);
    // Called directly before any frame has run. The event must stay queued rather than be lost,
    // because it is counted among the 200 below.
    mManager->DeliverQueued();
    EXPECT_TRUE(mSink.events.empty()) << "the manager is ready one frame after it was created";
    std::thread producer([] {
        for (int i = 2; i <= 200; ++i)
            M::SendEvent__game_complete_step("cup", i);
    });
    // Joining before delivery means all 199 events from the thread are queued behind the first
    // one, so index i must hold step i + 1.
    producer.join();
    auto events = Deliver();
    ASSERT_EQ(events.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(Str(events[static_cast<size_t>(i)].params, "step_number"), std::to_string(i + 1));
    EXPECT_TRUE(mLog.Contains("[GameEventsAnalyticsManager::SendEvent] {\"EventName\":\"game_complete_step\""));
}

TEST_F(GameEventsTest, WithoutAManagerEventsAreDropped)
{
    // Destroying the manager clears the static instance, and mManager must not be used after this
    // point.
    eng::Object::DestroyImmediate(mManager->gameObject());
    EXPECT_EQ(M::instance, nullptr);
    M::SendEvent__shop_open(); // must not crash
    auto* second = eng::GameObject::Create("Events2")->AddComponent<M>();
    EXPECT_EQ(M::instance, second);
    // The event raised while no manager existed was not kept for the next one.
    EXPECT_EQ(second->QueuedCount(), 0u);
}

TEST_F(GameEventsTest, ANewManagerTakesOverBeforeTheOldOneGoes)
{
    // The next scene's manager wakes while the previous scene still stands.
    auto* next = eng::GameObject::Create("Events2")->AddComponent<M>();
    Sink nextSink;
    next->SetupDI({&nextSink});
    EXPECT_EQ(M::instance, next);
    eng::Object::DestroyImmediate(mManager->gameObject());
    // The old manager may clear the instance only while it still points to itself; otherwise its
    // late destruction would cut off the new scene's events.
    EXPECT_EQ(M::instance, next);
    M::SendEvent__shop_open();
    mEngine.RunFrames(2);
    ASSERT_EQ(nextSink.events.size(), 1u);
    EXPECT_EQ(nextSink.events[0].name, GameEventsNames::shop_open);
}

TEST_F(GameEventsTest, ConsentFlagsCountAsGrantedUntilSavedOtherwise)
{
    EXPECT_TRUE(GDPRManager::GdprAccepted());
    EXPECT_TRUE(GDPRManager::AdsAccepted());
    EXPECT_TRUE(GDPRManager::AnalyticsAccepted());
    eng::PlayerPrefs::SetInt("savedata_gdpr_ads_accepted", 0);
    eng::PlayerPrefs::SetInt("savedata_gdpr_analytics_accepted", 5);
    // Must come before the reset, since the reload below can only bring back what was written to
    // the data directory.
    eng::PlayerPrefs::Save();
    eng::StaticState::ResetAll(); // a new process reads the saved flags
    eng::Paths::SetDataDir(mDataDir);
    eng::PlayerPrefs::Reload();
    EXPECT_TRUE(GDPRManager::GdprAccepted());
    EXPECT_FALSE(GDPRManager::AdsAccepted());
    EXPECT_FALSE(GDPRManager::AnalyticsAccepted()) << "only 1 counts as given";
}

TEST_F(GameEventsTest, OtherThreadsAttachTheStateOfTheLastFrame)
{
    GlobalGameData::SetCoinsCount(40);
    // This frame captures 40 as the state for other threads. The 50 set afterwards, with no frame
    // in between, is visible only to events raised on the main thread.
    mEngine.RunFrames(1);
    GlobalGameData::SetCoinsCount(50);
    // The thread is joined at once, so its event is certain to be queued ahead of shop_close.
    std::thread([] { M::SendEvent__shop_open(); }).join();
    M::SendEvent__shop_close();
    auto events = Deliver();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Str(events[0].common, "coins"), "40");
    EXPECT_EQ(Str(events[1].common, "coins"), "50");
    EXPECT_EQ(Str(events[0].common, "event_timestamp"), Str(events[1].common, "event_timestamp"));
}
