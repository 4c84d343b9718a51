// Marketing milestones: the wire names of both services, consent at delivery, the social SDK's
// initialisation and the attribution controller.

#include "analytics/adstargeting/AdsTargetingAnalyticsManager.h"
#include "analytics/adstargeting/AttributionAnalyticsProvider.h"
#include "analytics/adstargeting/AttributionController.h"
#include "analytics/adstargeting/SocialAnalyticsProvider.h"
#include "analytics/adstargeting/SocialSdkInitializer.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "analytics/gameevents/IGameEventsAnalytics.h"
#include "services/GDPRManager.h"

#include "engine/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/sdk/attribution/AttributionAgent.h"
#include "engine/sdk/local/attribution/LocalAttributionControls.h"
#include "engine/sdk/local/journal/AnalyticsJournal.h"
#include "engine/sdk/social/SocialAgent.h"
#include "engine/sdk/local/social/LocalSocialControls.h"
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using json = nlohmann::json;
using M = AdsTargetingAnalyticsManager;

namespace {

// Parses one JSON value per line. A missing file gives an empty list, so "nothing was recorded"
// holds whether or not the journal was created. A blank or torn line makes the parser throw and
// fails the test.
std::vector<json> ReadLines(const std::string& path)
{
    std::vector<json> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(json::parse(line));
    return lines;
}

// Event names in the order they were written. The social SDK writes activate_app when it starts,
// so it is left out unless a test passes false to count it.
std::vector<std::string> Events(const std::string& path, bool skipActivation = true)
{
    std::vector<std::string> names;
    for (const json& line : ReadLines(path))
        if (!skipActivation || line.at("event") != "activate_app")
            names.push_back(line.at("event"));
    return names;
}

// Takes the place of a game event service and keeps only the device id of each bi_install. The "?"
// stands for an event that came without an id, so it cannot be confused with no event at all.
class Recorder : public IGameEventsAnalytics
{
public:
    void SendEvent(GameEventsNames name, const EventParams& params, const EventParams&) override
    {
        if (name == GameEventsNames::bi_install)
            deviceIds.push_back(params.Find("appsflyer_device_id") ? EventValueToString(*params.Find("appsflyer_device_id"))
                                                                   : std::string("?"));
    }
    std::vector<std::string> deviceIds;
};

class AdsTargetingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset has to come first: the data folder, the preferences and the override set below
        // are all static state that it would wipe again.
        eng::StaticState::ResetAll();
        mDataDir = eng::Paths::UseTemporaryDataDir();
        // The preferences are read again after the folder has changed, so that nothing held from
        // the previous folder carries over into this test.
        eng::PlayerPrefs::Reload();
        // With no latency the social SDK is ready within the few frames that the tests run. Tests
        // that need a wait or a failure override the settings again.
        ASSERT_TRUE(eng::PlatformSettings::ApplyOverride("social.init_latency", "0"));
    }
    void TearDown() override { eng::StaticState::ResetAll(); }

    // The manager on its own object; it makes its providers when first enabled.
    M* StartManager()
    {
        auto* manager = eng::GameObject::Create("AdsTargeting")->AddComponent<M>();
        mEngine.RunFrames(3); // the attribution start and the social initialisation
        return manager;
    }

    // The path is put together at each call, so a test that switches mDataDir halfway reads the
    // journal of the new folder.
    std::string Attribution() const { return mDataDir + "/analytics/attribution.jsonl"; }
    std::string Social() const { return mDataDir + "/analytics/social.jsonl"; }

    eng::Engine mEngine;
    std::string mDataDir;
};

// Every operation, with what each service receives.
TEST_F(AdsTargetingTest, EachOperationQueuesTheWireNamesOfBothServices)
{
    struct Case
    {
        // The operation takes the provider interface, so one entry drives both services with the
        // same call.
        std::function<void(IAnlyticsProvider&)> op;
        const char* attribution;
        const char* social;
        // Checked for the social service alone.
        float valueToSum;
        const char* param; // "" when none
    };
    // The services get different names only for the counted ad views: ad_performed_inter_N for
    // attribution, custom_ads_views_count_N for social. The value to sum is 0 for the day-one
    // events and the single ad view, and 1 for the rest.
    const std::vector<Case> cases = {
        {[](IAnlyticsProvider& p) { p.LOG_EVENT_DAY1_SESSION(); }, "day_1_session", "day_1_session", 0, ""},
        {[](IAnlyticsProvider& p) { p.LOG_EVENT_DAY1_RETENTION(); }, "day_1_retention", "day_1_retention", 0, ""},
        {[](IAnlyticsProvider& p) { p.LOG_EVENT_TUTORIAL_END(); }, "custom_tutorial_end", "custom_tutorial_end", 1, ""},
        {[](IAnlyticsProvider& p) { p.LOG_EVENT_ADS_VIEWS_COUNT_1(); }, "ad_performed_inter_1", "custom_ads_views_count_1", 1, ""},
        {[](IAnlyticsProvider& p) { p.LOG_EVENT_ADS_VIEWS_COUNT_5(); }, "ad_performed_inter_5", "custom_ads_views_count_5", 1, ""},
        {[](IAnlyticsProvider& p) { p.LOG_EVENT_ADS_VIEWS_COUNT_10(); }, "ad_performed_inter_10", "custom_ads_views_count_10", 1, ""},
        {[](IAnlyticsProvider& p) { p.LOG_EVENT_ADS_VIEWS_COUNT_20(); }, "ad_performed_inter_20", "custom_ads_views_count_20", 1, ""},
        {[](IAnlyticsProvider& p) { p.LOG_EVENT_ADS_VIEWS_COUNT_30(); }, "ad_performed_inter_30", "custom_ads_views_count_30", 1, ""},
        {[](IAnlyticsProvider& p) { p.LOG_EVENT_ADS_VIEWS_COUNT_50(); }, "ad_performed_inter_50", "custom_ads_views_count_50", 1, ""},
        {[](IAnlyticsProvider& p) { p.LOG_EVENT_ADS_VIEWS_COUNT_100(); }, "ad_performed_inter_100", "custom_ads_views_count_100", 1, ""},
        {[](IAnlyticsProvider& p) { p.LOG_EVENT_ADS_VIEW(7); }, "custom_ad_view", "custom_ad_view", 0, "count"},
        {[](IAnlyticsProvider& p) { p.LOG_EVENT_LEVEL_COMPLETED_1(); }, "level_1_finished", "level_1_finished", 1, ""},
        {[](IAnlyticsProvider& p) { p.LOG_EVENT_LEVEL_COMPLETED_3(); }, "level_3_finished", "level_3_finished", 1, ""},
        {[](IAnlyticsProvider& p) { p.LOG_EVENT_LEVEL_COMPLETED_7(); }, "level_7_finished", "level_7_finished", 1, ""},
        {[](IAnlyticsProvider& p) { p.LOG_EVENT_LEVEL_COMPLETED_14(); }, "level_14_finished", "level_14_finished", 1, ""},
        {[](IAnlyticsProvider& p) { p.LOG_EVENT_LEVEL_COMPLETED_30(); }, "level_30_finished", "level_30_finished", 1, ""},
        {[](IAnlyticsProvider& p) { p.LOG_EVENT_LEVEL_COMPLETED_60(); }, "level_60_finished", "level_60_finished", 1, ""},
    };
    eng::GameObject* go = eng::GameObject::Create("Providers");
    go->SetActive(false); // queues only: nothing is sent
    auto* attribution = go->AddComponent<AttributionAnalyticsProvider>();
    auto* social = go->AddComponent<SocialAnalyticsProvider>();
    for (const Case& c : cases) {
        c.op(*attribution);
        c.op(*social);
        // These must stop the test on failure, since front() on an empty queue is undefined.
        ASSERT_EQ(attribution->queueEvents.size(), 1u) << c.attribution;
        ASSERT_EQ(social->queueEvents.size(), 1u) << c.social;
        const AttributionEvent& a = attribution->queueEvents.front();
        const SocialEvent& s = social->queueEvents.front();
        EXPECT_EQ(a.eventName, c.attribution);
        EXPECT_EQ(s.eventName, c.social);
        EXPECT_FLOAT_EQ(s.valueToSum, c.valueToSum) << c.social;
        EXPECT_EQ(a.paramName, c.param) << c.attribution;
        EXPECT_EQ(s.paramName, c.param) << c.social;
        // An empty string starts with its end mark, so cases without a parameter skip this. The 7
        // is the argument given to LOG_EVENT_ADS_VIEW in the table.
        if (*c.param) {
            EXPECT_EQ(AnalyticsParamValueText(a.paramValue), "7");
            EXPECT_EQ(AnalyticsParamValueText(s.paramValue), "7");
        }
        // Emptied by hand because nothing is delivered here; otherwise the next case would find
        // two events.
        attribution->queueEvents.clear();
        social->queueEvents.clear();
    }
}

TEST_F(AdsTargetingTest, MilestonesReachBothJournalsWithTheirValuesAndParameters)
{
    M* first = StartManager();
    eng::GameObject::Create("SecondScene")->AddComponent<M>(); // a later scene's manager leaves the first in place
    mEngine.RunFrames(1);
    EXPECT_EQ(M::instance, first);
    M::LOG_EVENT_LEVEL_COMPLETED_3();
    M::LOG_EVENT_ADS_VIEW(12);
    mEngine.RunFrames(2);

    const auto attribution = ReadLines(Attribution());
    // Exactly two lines also shows that the second manager does not deliver the events once more.
    ASSERT_EQ(attribution.size(), 2u);
    EXPECT_EQ(attribution[0]["event"], "level_3_finished");
    // The value to sum goes to the social service only, so the same milestone has no values here.
    EXPECT_TRUE(attribution[0]["values"].empty());
    // The count is passed as text, "12", and not as a number.
    EXPECT_EQ(attribution[1]["values"], (json{{"count", "12"}}));
    EXPECT_EQ(attribution[1]["device_id"], eng::AttributionAgent::GetDeviceId());

    // Whole lines are needed below, so the activation is filtered here and not through Events,
    // which returns names only.
    std::vector<json> social;
    for (const json& line : ReadLines(Social()))
        if (line["event"] != "activate_app")
            social.push_back(line);
    ASSERT_EQ(social.size(), 2u);
    EXPECT_EQ(social[0]["value_to_sum"], 1.0);
    EXPECT_FALSE(social[1].contains("value_to_sum")) << "a value to sum of 0 is not passed";
    EXPECT_EQ(social[1]["params"], (json{{"count", "12"}}));
}

TEST_F(AdsTargetingTest, WithoutConsentOperationsAreQueuedButDroppedAtDelivery)
{
    StartManager();
    // Consent is withdrawn after both services have started, so a missing event can only be due to
    // the check at delivery.
    GDPRManager::SetAnalyticsAccepted(false);
    M::LOG_EVENT_LEVEL_COMPLETED_1();
    EXPECT_EQ(M::QueuedCount(), 1u) << "the static operation only enqueues";
    mEngine.RunFrames(1);
    // The frame takes the event off the queue even though it may not be sent, so it is not kept
    // for a later consent.
    EXPECT_EQ(M::QueuedCount(), 0u);

    GDPRManager::SetAnalyticsAccepted(true); // consent given later in the same run
    M::LOG_EVENT_LEVEL_COMPLETED_7();
    mEngine.RunFrames(2);
    // level_1_finished is absent from both journals: giving consent does not bring back what was
    // dropped before.
    EXPECT_EQ(Events(Attribution()), (std::vector<std::string>{"level_7_finished"}));
    EXPECT_EQ(Events(Social()), (std::vector<std::string>{"level_7_finished"}));
}

TEST_F(AdsTargetingTest, AFailedSocialInitKeepsItsEventsQueuedWhileAttributionSends)
{
    // Has to be set before StartManager, whose frames already run the initialisation.
    ASSERT_TRUE(eng::PlatformSettings::ApplyOverride("social.init_fails", "true"));
    M* manager = StartManager();
    M::LOG_EVENT_LEVEL_COMPLETED_1();
    M::LOG_EVENT_LEVEL_COMPLETED_3();
    mEngine.RunFrames(5);

    auto* social = manager->gameObject()->GetComponentInChildren<SocialAnalyticsProvider>();
    ASSERT_NE(social, nullptr);
    EXPECT_FALSE(social->inited);
    // Events meant for an SDK that never came up stay in the provider's queue, oldest first.
    ASSERT_EQ(social->queueEvents.size(), 2u);
    EXPECT_EQ(social->queueEvents[0].eventName, "level_1_finished");
    EXPECT_TRUE(Events(Social()).empty());
    // Each provider has its own queue, so the stuck social one does not hold back attribution.
    EXPECT_EQ(Events(Attribution()), (std::vector<std::string>{"level_1_finished", "level_3_finished"}));
}

TEST_F(AdsTargetingTest, SocialEventsWaitForTheSdkAndGoOutInOrder)
{
    ASSERT_TRUE(eng::PlatformSettings::ApplyOverride("social.init_latency", "0.5"));
    // Made directly and not by StartManager, so that the events are raised before the manager has
    // had a frame.
    eng::GameObject::Create("AdsTargeting")->AddComponent<M>();
    M::LOG_EVENT_DAY1_SESSION();
    M::LOG_EVENT_LEVEL_COMPLETED_1();
    // Five frames end before the half second of latency is over; the 40 after them go well past
    // it.
    mEngine.RunFrames(5);
    EXPECT_TRUE(Events(Social()).empty());
    EXPECT_FALSE(eng::SocialAgent::IsInitialized());

    mEngine.RunFrames(40);
    EXPECT_TRUE(eng::SocialAgent::IsInitialized());
    EXPECT_EQ(Events(Social()), (std::vector<std::string>{"day_1_session", "level_1_finished"}));
}

TEST_F(AdsTargetingTest, SocialInitialisationRunsOnceForEveryCallerAndItsOverlayStopsGameTime)
{
    int calls = 0;
    std::vector<bool> results;
    SocialSdkInitializer::InitSdk([&](bool ok) { ++calls; results.push_back(ok); });
    // The second call comes while the first is still running. It must join that run and not start
    // another, and both callbacks get the result.
    SocialSdkInitializer::InitSdk([&](bool ok) { ++calls; results.push_back(ok); });
    EXPECT_TRUE(SocialSdkInitializer::initInProcess);
    mEngine.RunFrames(4);
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    SocialSdkInitializer::InitSdk([&](bool ok) { ++calls; results.push_back(ok); });
    EXPECT_EQ(calls, 3) << "an initialised SDK answers at once";
    // The false keeps activate_app in the list; a second initialisation would show up as a second
    // entry.
    EXPECT_EQ(Events(Social(), false), (std::vector<std::string>{"activate_app"})) << "the app is activated once";

    eng::LocalSocialControls::SimulateGameHidden(true);
    // While the social overlay hides the game its time stands still, and closing the overlay must
    // bring the scale back to 1.
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    eng::LocalSocialControls::SimulateGameHidden(false);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(AdsTargetingTest, BiInstallIsReportedOnlyInTheInstallSessionWithTheSdkDeviceId)
{
    for (const bool install : {true, false}) {
        SCOPED_TRACE(install ? "install session" : "later session");
        // Each round is a new launch, so it repeats the steps of SetUp in the same order: reset,
        // new folder, preferences read from it.
        eng::StaticState::ResetAll();
        mDataDir = eng::Paths::UseTemporaryDataDir();
        eng::PlayerPrefs::Reload();
        // A stored version is what marks a later launch. It must be there before the controller
        // gets its first frame.
        if (!install)
            eng::PlayerPrefs::SetString("quillmoss_seekcozy_app_ver", "1.0");
        Recorder recorder;
        auto* root = eng::GameObject::Create("Analytics");
        root->AddComponent<GameEventsAnalyticsManager>()->SetupDI({&recorder});
        root->AddComponent<AttributionController>();
        eng::GameObject::Create("Second")->AddComponent<AttributionController>(); // stays out of the way
        mEngine.RunFrames(3);

        // The SDK starts in both kinds of session; only the bi_install event depends on the
        // install.
        EXPECT_TRUE(eng::AttributionAgent::Started());
        // A list of exactly one id also shows that the second controller did not report the
        // install again.
        if (install)
            EXPECT_EQ(recorder.deviceIds, (std::vector<std::string>{eng::AttributionAgent::GetDeviceId()}));
        else
            EXPECT_TRUE(recorder.deviceIds.empty());
    }
}

TEST_F(AdsTargetingTest, PurchasesUseADotAndTheSdkStaysOffWithoutAProperKeyOrConsent)
{
    AttributionController::StartSDK();
    AttributionController::StartSDK(); // once per run
    mEngine.RunFrames(1);
    // The price comes with a decimal comma, as some regions write it, and must arrive as "1.99".
    AttributionController::LogPurchase("EUR", "1,99");
    const auto lines = ReadLines(Attribution());
    // One line in all: starting the SDK, even twice, writes nothing to this journal itself.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "inapp_purchase_completed");
    EXPECT_EQ(lines[0]["values"], (json{{"af_currency", "EUR"}, {"af_quantity", "1"}, {"af_revenue", "1.99"}}));

    // A player without analytics consent: tracking stops at start and nothing is recorded.
    eng::StaticState::ResetAll();
    // A new folder, so that the purchase recorded above cannot be counted below.
    mDataDir = eng::Paths::UseTemporaryDataDir();
    eng::PlayerPrefs::Reload();
    GDPRManager::SetAnalyticsAccepted(false);
    AttributionController::StartSDK();
    mEngine.RunFrames(1);
    EXPECT_TRUE(eng::AttributionAgent::IsTrackingStopped());
    AttributionController::LogPurchase("EUR", "2.49");
    EXPECT_TRUE(ReadLines(Attribution()).empty());

    // The third key has 22 characters but one is a hyphen; the fourth has only letters and digits
    // but 23 of them. Length and characters are thus tested apart.
    for (const char* key : {"", "short", "AbCdEfGhIjKlMnOpQrSt-1", "AbCdEfGhIjKlMnOpQrStU12"})
        EXPECT_FALSE(eng::LocalAttributionControls::IsValidDevKey(key)) << key;
}

// The developer key is the build's: a data folder's settings file that names another (here one the SDK
// refuses) changes nothing, and the events still reach the SDK.
TEST_F(AdsTargetingTest, TheSdkStartsWithTheBuildsKeyWhateverTheDataFolderSays)
{
    std::ofstream(mDataDir + "/platform.json") << R"({"attribution":{"dev_key":"short"},"app":{"bundle_id":"x"}})";
    eng::PlatformSettings::LoadDefaultsAndUser(SEEKCOZY_CONTENT_DIR, mDataDir);
    // Makes sure that the foreign key was really loaded. Without this the test would also pass if
    // the file had been ignored.
    ASSERT_EQ(eng::PlatformSettings::GetString("attribution.dev_key", ""), "short");

    AttributionController::StartSDK();
    mEngine.RunFrames(1);
    EXPECT_TRUE(eng::AttributionAgent::Started());
    AttributionController::LogPurchase("EUR", "0.99");
    // The start alone would not prove that the key is good, so a purchase must reach the journal
    // too.
    EXPECT_EQ(ReadLines(Attribution()).size(), 1u);
}

} // namespace
