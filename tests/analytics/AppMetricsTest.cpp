#include "analytics/AppMetricsLifeCycleModule.h"
#include "analytics/AppMetricsManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "services/GDPRManager.h"

#include "engine/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/sdk/appmetrics/AppMetricsAgent.h"
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using json = nlohmann::ordered_json;
using M = GameEventsAnalyticsManager;

namespace {

std::vector<json> ReadJournal(const std::string& path)
{
    std::vector<json> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(json::parse(line));
    return lines;
}

std::vector<std::string> Keys(const EventParams& p)
{
    std::vector<std::string> keys;
    for (const auto& [k, v] : p)
        keys.push_back(k);
    return keys;
}

} // namespace

class AppMetricsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        mDataDir = eng::Paths::UseTemporaryDataDir();
        eng::PlayerPrefs::Reload();
        BeforeStart();
        eng::Clock::SetOverride(eng::DateTime::FromDate(2026, 1, 2));
        auto* root = eng::GameObject::Create("Analytics");
        mModule = root->AddComponent<AppMetricsLifeCycleModule>();
        mModule->ApiKey = "local-key";
        mSink = root->AddComponent<AppMetricsManager>();
        mEvents = root->AddComponent<M>();
        mEvents->SetupDI({mSink});
        AfterCreate();
        mEngine.RunFrames(2); // activation and the manager's first frame
    }

    void TearDown() override
    {
        eng::StaticState::ResetAll();
        eng::Clock::ClearOverride();
    }

    // What the store holds when the game starts.
    virtual void BeforeStart() {}
    // What runs between the creation of the scene and its first frame.
    virtual void AfterCreate() {}

    std::string Journal() const { return mDataDir + "/analytics/app_metrics.jsonl"; }

    eng::Engine mEngine;
    std::string mDataDir;
    AppMetricsLifeCycleModule* mModule = nullptr;
    AppMetricsManager* mSink = nullptr;
    M* mEvents = nullptr;
    eng::LogCapture mLog{true};
};

TEST_F(AppMetricsTest, MergeKeepsTheEventsOwnValueOnAClash)
{
    const EventParams merged = AppMetricsManager::Merge({{"level", int32_t{4}}, {"coins", int32_t{7}}},
                                                        {{"event_timestamp", int64_t{1}}, {"coins", int32_t{99}}});
    EXPECT_EQ(Keys(merged), (std::vector<std::string>{"level", "coins", "event_timestamp"}));
    EXPECT_EQ(std::get<int32_t>(*merged.Find("coins")), 7);
}

TEST_F(AppMetricsTest, ActivationUsesTheSceneSettings)
{
    ASSERT_TRUE(AppMetricsLifeCycleModule::IsInitialized());
    const auto& config = AppMetricsLifeCycleModule::Instance().config();
    EXPECT_EQ(config.apiKey, "local-key");
    EXPECT_FALSE(config.logs);
    EXPECT_FALSE(config.handleFirstActivationAsUpdate) << "a fresh store is the install session";
}

TEST_F(AppMetricsTest, LevelFinishIsReportedWithTheCommonParametersAndFlushed)
{
    M::SendEvent__level_finish(3, M::LevelFinishResultTypes::win, 50, 100, 0, 0, "kitchen", ModeTypes::standart, 1,
                               M::LevelFinishReasonTypes::win, 9, 14, M::LevelFinishVideAdsLevelSaveTypes::none, {});
    mEngine.RunFrames(1);
    const auto lines = ReadJournal(Journal());
    ASSERT_EQ(lines.size(), 1u);
    const json& line = lines[0];
    EXPECT_EQ(line["seq"], 1);
    EXPECT_EQ(line["type"], "event");
    EXPECT_EQ(line["event"], "level_finish");
    std::vector<std::string> keys;
    for (auto it = line["params"].begin(); it != line["params"].end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"level", "result", "time", "progress", "hints_find", "wrong_image_rate",
                                              "scene", "mode", "layout", "reason", "scores", "coins_earned",
                                              "event_timestamp", "level_number", "level_id", "lifes", "coins"}));
    EXPECT_EQ(line["params"]["coins_earned"], 14);
    EXPECT_EQ(AppMetricsLifeCycleModule::Instance().BufferedCount(), 0u);
}

TEST_F(AppMetricsTest, DeviceOnlyEventsNeverReachTheSdk)
{
    M::SendEvent__session(60, 1);
    M::SendEvent__activity(M::ActivityStatus::idle);
    M::SendEvent__game_started("en", "", "", "en");
    M::SendEvent_user_props_debug(1, 0, 2, 2.17, false, false, 3, "1.0", false, "");
    M::SendEvent__shop_open();
    mEngine.RunFrames(1);
    auto& agent = AppMetricsLifeCycleModule::Instance();
    EXPECT_EQ(agent.BufferedCount(), 1u) << "only shop_open is buffered";
    agent.SendEventsBuffer();
    const auto lines = ReadJournal(Journal());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "shop_open");
}

TEST_F(AppMetricsTest, FlushEventsAndTheBufferLimit)
{
    auto& agent = AppMetricsLifeCycleModule::Instance();
    struct Case
    {
        std::function<void()> raise;
        bool flushes;
    };
    const Case cases[] = {
        {[] { M::SendEvent__level_start(1, "a", 0, ModeTypes::bomb, 60); }, true},
        {[] { M::SendEvent__tutorial_complete_step(M::TutorialStepTypes::object_bomb, 2); }, true},
        {[] { M::SendEvent__ab_group_main(M::ABGroupActionTypes::Add, "x:A"); }, true},
        {[] { M::SendEvent__shop_close(); }, false},
        {[] { M::SendEvent__game_complete_step("cup", 1); }, false},
    };
    for (const Case& c : cases) {
        agent.SendEventsBuffer();
        c.raise();
        mEngine.RunFrames(1);
        EXPECT_EQ(agent.BufferedCount(), c.flushes ? 0u : 1u);
    }
    agent.SendEventsBuffer();
    const size_t before = ReadJournal(Journal()).size();
    for (int i = 0; i < 19; ++i)
        M::SendEvent__shop_open();
    mEngine.RunFrames(1);
    EXPECT_EQ(agent.BufferedCount(), 19u);
    M::SendEvent__shop_open();
    mEngine.RunFrames(1);
    EXPECT_EQ(agent.BufferedCount(), 0u) << "the twentieth report sends the buffer";
    EXPECT_EQ(ReadJournal(Journal()).size(), before + 20);

    M::SendEvent__shop_open();
    mEngine.RunFrames(1);
    mEngine.SetApplicationPause(true);
    EXPECT_EQ(agent.BufferedCount(), 0u) << "a session pause sends the buffer";
}

TEST_F(AppMetricsTest, RevenueIsReportedOnItsOwnLine)
{
    M::SendEvent_app_revenue("USD", DecimalValue{4.99});
    mEngine.RunFrames(1);
    auto& agent = AppMetricsLifeCycleModule::Instance();
    agent.SendEventsBuffer();
    const auto lines = ReadJournal(Journal());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["type"], "revenue");
    EXPECT_DOUBLE_EQ(lines[0]["price"].get<double>(), 4.99);
    EXPECT_EQ(lines[0]["currency"], "usd");

    // A revenue record without a price cannot be reported.
    mSink->SendEvent(GameEventsNames::app_revenue, {{"currency", std::string("usd")}}, {});
    EXPECT_EQ(agent.BufferedCount(), 0u);
    EXPECT_TRUE(mLog.Contains("app_revenue without a price"));
}

TEST_F(AppMetricsTest, TheJournalContinuesItsSequenceAndDropsATornLine)
{
    auto& agent = AppMetricsLifeCycleModule::Instance();
    agent.ReportEvent("a", {});
    agent.ReportEvent("b", {{"n", int64_t{2}}});
    ASSERT_TRUE(agent.SendEventsBuffer());
    // A crash in the middle of a write left half a line behind.
    std::ofstream(Journal(), std::ios::app) << "{\"seq\":3,\"type\":\"ev";

    eng::AppMetricsAgent restarted;
    restarted.Activate(agent.config());
    EXPECT_EQ(restarted.LastSequenceNumber(), 2);
    restarted.ReportEvent("c", {});
    ASSERT_TRUE(restarted.SendEventsBuffer());
    const auto lines = ReadJournal(Journal());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]["seq"], 3);
    EXPECT_EQ(lines[2]["event"], "c");
}

TEST_F(AppMetricsTest, AnUnwritableJournalKeepsTheReports)
{
    eng::AppMetricsAgent agent;
    eng::AppMetricsConfig config;
    agent.ReportEvent("early", {});
    EXPECT_FALSE(agent.SendEventsBuffer()) << "nothing can be written before activation";
    EXPECT_EQ(agent.BufferedCount(), 1u);
    std::filesystem::remove_all(mDataDir + "/analytics");
    std::ofstream(mDataDir + "/analytics") << "a file where the folder belongs";
    agent.Activate(config);
    EXPECT_FALSE(agent.SendEventsBuffer());
    EXPECT_EQ(agent.BufferedCount(), 1u);

    agent.SetStatisticsSending(false);
    agent.ReportEvent("off", {});
    EXPECT_EQ(agent.BufferedCount(), 0u);
}

// A player who had analytics turned off when the game started.
class AppMetricsConsentOffAtStartTest : public AppMetricsTest
{
protected:
    void BeforeStart() override { GDPRManager::SetAnalyticsAccepted(false); }
};

TEST_F(AppMetricsConsentOffAtStartTest, AnEventDeliveredAfterALateConsentIsReported)
{
    ASSERT_TRUE(AppMetricsLifeCycleModule::IsInitialized());
    EXPECT_TRUE(AppMetricsLifeCycleModule::Instance().config().statisticsSending)
        << "the scene's setting decides; consent is applied before the sink";

    M::SendEvent__shop_open();
    mEngine.RunFrames(1); // dropped at delivery: no consent yet
    M::SendEvent__shop_close();
    GDPRManager::SetAnalyticsAccepted(true);
    mEngine.RunFrames(1);
    auto& agent = AppMetricsLifeCycleModule::Instance();
    agent.SendEventsBuffer();
    const auto lines = ReadJournal(Journal());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "shop_close");
}

// The start-up sequence writes the version key in the first frame, before the module's
// activation runs: the install launch must still be reported as an install.
class AppMetricsInstallLaunchTest : public AppMetricsTest
{
protected:
    void AfterCreate() override
    {
        bool done = false;
        GlobalGameData::Init([&done] { done = true; });
        ASSERT_TRUE(done);
        ASSERT_FALSE(GlobalGameData::IsInstallSession());
    }
};

TEST_F(AppMetricsInstallLaunchTest, TheInstallLaunchIsNotHandledAsAnUpdate)
{
    ASSERT_TRUE(AppMetricsLifeCycleModule::IsInitialized());
    EXPECT_FALSE(AppMetricsLifeCycleModule::Instance().config().handleFirstActivationAsUpdate);
}

// A later launch (the version key already written by an earlier one) is an update for the SDK.
class AppMetricsLaterLaunchTest : public AppMetricsTest
{
protected:
    void BeforeStart() override { eng::PlayerPrefs::SetString("quillmoss_seekcozy_app_ver", "0.0.9"); }
};

TEST_F(AppMetricsLaterLaunchTest, ALaterLaunchIsHandledAsAnUpdate)
{
    ASSERT_TRUE(AppMetricsLifeCycleModule::IsInitialized());
    EXPECT_TRUE(AppMetricsLifeCycleModule::Instance().config().handleFirstActivationAsUpdate);
}
