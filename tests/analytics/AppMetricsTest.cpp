/*
 * Drives the game's analytics through to the local metrics SDK and checks the journal it leaves on
 * disk. Static calls on GameEventsAnalyticsManager queue an event, the next engine frame delivers
 * it to AppMetricsManager, and that hands it to the SDK, which buffers reports until something
 * sends them as one JSON line each. Most tests therefore raise an event, run a frame, send the
 * buffer and read the file, in that order. The fixture starts this chain under a fixed clock, and
 * its subclasses change what happens before the first frame. Several tests open further SDK agents
 * on the same journal to play a later launch.
 */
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
#include "engine/device/Application.h"
#include "engine/objects/World.h"
#include "engine/objects/GameObject.h"
#include "engine/sdk/local/appmetrics/LocalAppMetricsAgent.h"
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using json = nlohmann::ordered_json;
using M = GameEventsAnalyticsManager;

namespace {

// The game holds the SDK through its interface; these tests read the local SDK's own counters.
eng::LocalAppMetricsAgent& LocalMetrics()
{
    // The cast is not checked at run time: it holds only as long as the module hands out the local
    // SDK.
    return static_cast<eng::LocalAppMetricsAgent&>(AppMetricsLifeCycleModule::Instance());
}

}  // namespace

namespace {

// The JSON type here keeps keys in the order they were written, which the level_finish test
// compares. A missing file gives no lines; a damaged line throws, so tests that damage the journal
// read it only before the damage or after the repair.
std::vector<json> ReadJournalLines(const std::string& path)
{
    std::vector<json> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(json::parse(line));
    return lines;
}

bool IsLifecycleLine(const json& line)
{
    // The rfind from position 0 means "starts with", so session_start, session_pause and
    // session_resume all match. A line without a type gives an empty string and counts as a
    // report.
    const std::string type = line.value("type", "");
    return type == "activation" || type.rfind("session_", 0) == 0;
}

// The event and revenue lines (activation and session lines left out).
std::vector<json> ReadJournal(const std::string& path)
{
    std::vector<json> reports;
    // The list is a temporary that lives until the loop ends, so its lines can be moved out
    // instead of copied.
    for (json& line : ReadJournalLines(path))
        if (!IsLifecycleLine(line))
            reports.push_back(std::move(line));
    return reports;
}

// The lines that ReadJournal leaves out, still in file order, so that the newest launch is at the
// end.
std::vector<json> Lifecycle(const std::vector<json>& lines)
{
    std::vector<json> out;
    for (const json& line : lines)
        if (IsLifecycleLine(line))
            out.push_back(line);
    return out;
}

// Keys in stored order, so that comparing the list also checks the order.
std::vector<std::string> Keys(const EventParams& p)
{
    std::vector<std::string> keys;
    for (const auto& [k, v] : p)
        keys.push_back(k);
    return keys;
}

} // namespace

// Starts the scene as the game would and leaves the SDK activated, with its first session open and
// its buffer empty. Subclasses hook in before the scene is made or just before its first frame.
class AppMetricsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        mDataDir = eng::Paths::UseTemporaryDataDir();
        eng::PlayerPrefs::Reload();
        // Runs after the preferences were read from the new folder, so what a subclass stores is
        // kept, and before the module exists, so the module sees it from the start.
        BeforeStart();
        // With the clock fixed, times in the journal can be compared exactly; they move only when
        // a test advances the clock.
        eng::Clock::SetOverride(eng::DateTime::FromDate(2026, 1, 2));
        auto* root = eng::GameObject::Create("Analytics");
        mModule = root->AddComponent<AppMetricsLifeCycleModule>();
        // Set before the first frame, because the activation in that frame takes its settings from
        // the component.
        mModule->ApiKey = "local-key";
        mSink = root->AddComponent<AppMetricsManager>();
        mEvents = root->AddComponent<M>();
        mEvents->SetupDI({mSink});
        AfterCreate();
        mEngine.RunFrames(2); // activation and the manager's first frame
        // Sent now so that the tests count buffered reports from zero.
        LocalMetrics().SendEventsBuffer(); // the activation and session start
    }

    void TearDown() override
    {
        eng::StaticState::ResetAll();
        // The clock override is taken off separately so that tests after this one do not run at
        // the fixed date.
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
    // Built together with the fixture object, so it already listens when SetUp runs.
    eng::LogCapture mLog{true};
};

TEST_F(AppMetricsTest, MergeKeepsTheEventsOwnValueOnAClash)
{
    // "coins" is in both lists. The event's 7 wins over the common 99 and keeps its place, and
    // only the timestamp is added at the end.
    const EventParams merged = AppMetricsManager::Merge({{"level", int32_t{4}}, {"coins", int32_t{7}}},
                                                        {{"event_timestamp", int64_t{1}}, {"coins", int32_t{99}}});
    EXPECT_EQ(Keys(merged), (std::vector<std::string>{"level", "coins", "event_timestamp"}));
    EXPECT_EQ(std::get<int32_t>(*merged.Find("coins")), 7);
}

TEST_F(AppMetricsTest, ActivationUsesTheSceneSettings)
{
    ASSERT_TRUE(AppMetricsLifeCycleModule::IsInitialized());
    const auto& config = LocalMetrics().config();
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
    // Nobody sends the buffer here: finishing a level does so itself once the frame has delivered
    // it.
    ASSERT_EQ(lines.size(), 1u);
    const json& line = lines[0];
    // Numbers run over all lines of the journal, so the unfiltered count is used. With the
    // activation and the session start written before it, this event is number 3.
    EXPECT_EQ(line["seq"], static_cast<int>(ReadJournalLines(Journal()).size())) << "numbered after the lines before it";
    EXPECT_EQ(line["type"], "event");
    EXPECT_EQ(line["event"], "level_finish");
    std::vector<std::string> keys;
    for (auto it = line["params"].begin(); it != line["params"].end(); ++it)
        keys.push_back(it.key());
    // The event's own parameters come first, then the time and the player's state. "coins_earned"
    // belongs to the event, "coins" to the common part.
    EXPECT_EQ(keys, (std::vector<std::string>{"level", "result", "time", "progress", "hints_find", "wrong_image_rate",
                                              "scene", "mode", "layout", "reason", "scores", "coins_earned",
                                              "event_timestamp", "level_number", "level_id", "lifes", "coins"}));
    EXPECT_EQ(line["params"]["coins_earned"], 14);
    EXPECT_EQ(LocalMetrics().BufferedCount(), 0u);
}

TEST_F(AppMetricsTest, DeviceOnlyEventsNeverReachTheSdk)
{
    M::SendEvent__session(60, 1);
    M::SendEvent__activity(M::ActivityStatus::idle);
    M::SendEvent__game_started("en", "", "", "en");
    M::SendEvent_user_props_debug(1, 0, 2, 2.17, false, false, 3, "1.0", false, "");
    // An ordinary event goes last as a control: without it an empty buffer would also fit a chain
    // that delivers nothing.
    M::SendEvent__shop_open();
    mEngine.RunFrames(1);
    auto& agent = LocalMetrics();
    EXPECT_EQ(agent.BufferedCount(), 1u) << "only shop_open is buffered";
    agent.SendEventsBuffer();
    const auto lines = ReadJournal(Journal());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "shop_open");
}

TEST_F(AppMetricsTest, FlushEventsAndTheBufferLimit)
{
    auto& agent = LocalMetrics();
    struct Case
    {
        std::function<void()> raise;
        bool flushes;
    };
    // The first three kinds send the buffer as soon as they are delivered; the last two wait for
    // something else to send it.
    const Case cases[] = {
        {[] { M::SendEvent__level_start(1, "a", 0, ModeTypes::bomb, 60); }, true},
        {[] { M::SendEvent__tutorial_complete_step(M::TutorialStepTypes::object_bomb, 2); }, true},
        {[] { M::SendEvent__ab_group_main(M::ABGroupActionTypes::Add, "x:A"); }, true},
        {[] { M::SendEvent__shop_close(); }, false},
        {[] { M::SendEvent__game_complete_step("cup", 1); }, false},
    };
    for (const Case& c : cases) {
        // Clears what the case before may have left. Without it the last case would count 2, since
        // shop_close stays in the buffer.
        agent.SendEventsBuffer();
        c.raise();
        mEngine.RunFrames(1);
        EXPECT_EQ(agent.BufferedCount(), c.flushes ? 0u : 1u);
    }
    agent.SendEventsBuffer();
    // Counted after the leftover of the last case is written, so the later difference is exactly
    // the twenty reports raised below.
    const size_t before = ReadJournal(Journal()).size();
    // One short of the limit, to show that the buffer holds until the twentieth report.
    for (int i = 0; i < 19; ++i)
        M::SendEvent__shop_open();
    mEngine.RunFrames(1);
    EXPECT_EQ(agent.BufferedCount(), 19u);
    M::SendEvent__shop_open();
    mEngine.RunFrames(1);
    EXPECT_EQ(agent.BufferedCount(), 0u) << "the twentieth report sends the buffer";
    EXPECT_EQ(ReadJournal(Journal()).size(), before + 20);

    // A single event that would wait by itself, so an empty buffer afterwards is due to the pause.
    M::SendEvent__shop_open();
    mEngine.RunFrames(1);
    mEngine.SetApplicationPause(true);
    EXPECT_EQ(agent.BufferedCount(), 0u) << "a session pause sends the buffer";
}

TEST_F(AppMetricsTest, RevenueIsReportedOnItsOwnLine)
{
    M::SendEvent_app_revenue("USD", DecimalValue{4.99});
    mEngine.RunFrames(1);
    auto& agent = LocalMetrics();
    agent.SendEventsBuffer();
    const auto lines = ReadJournal(Journal());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["type"], "revenue");
    EXPECT_DOUBLE_EQ(lines[0]["price"].get<double>(), 4.99);
    // The currency was raised as "USD" and is reported in lower case.
    EXPECT_EQ(lines[0]["currency"], "usd");

    // A revenue record without a price cannot be reported.
    mSink->SendEvent(GameEventsNames::app_revenue, {{"currency", std::string("usd")}}, {});
    // The sink was called directly, so no frame is needed to see the outcome: nothing is buffered
    // and a message is logged.
    EXPECT_EQ(agent.BufferedCount(), 0u);
    EXPECT_TRUE(mLog.Contains("app_revenue without a price"));
}

TEST_F(AppMetricsTest, TheJournalContinuesAfterItsLastWholeLineAndDropsATornOrDamagedEnd)
{
    struct Case {
        const char* what;
        std::string tail; // written after the whole lines, as a crash or a bad disk would leave it
        int dropped;      // lines the repair cuts off
    };
    const std::string bigGarbage(200UL * 1024, 'x'); // longer than one read of the tail
    // A line counts as whole only if it parses and has a usable number, so valid JSON without
    // "seq" or with -5 is cut off too. The sixth case loses three pieces: "oops", an unfinished
    // object and a last piece without a line end.
    const Case cases[] = {
        {"half a line", "{\"seq\":99,\"type\":\"ev", 1},
        {"a damaged whole line", "{\"seq\":7,\"type\"::}\n", 1},
        {"garbage bytes", "\x01\xff\xfe garbage\n", 1},
        {"a line without a number", "{\"type\":\"event\"}\n", 1},
        {"a negative number", "{\"seq\":-5}\n", 1},
        {"two damaged lines and a torn one", "oops\n{\"seq\":\n{\"se", 3},
        {"a long damaged line", bigGarbage + "\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with no journal, so its numbers start from 1 again.
        std::filesystem::remove(Journal());
        mLog.Clear();
        eng::LocalAppMetricsAgent first;
        first.Activate(LocalMetrics().config());
        first.ReportEvent("a", {});
        first.ReportEvent("b", {{"n", int64_t{2}}});
        ASSERT_TRUE(first.SendEventsBuffer());
        // Counted before the damage is added, because the reader throws on a broken line. The
        // activation, a and b make 3.
        const int whole = static_cast<int>(ReadJournalLines(Journal()).size());
        // Appended in binary, so the bytes arrive unchanged, and closed by the end of the
        // statement before the next agent opens the file.
        std::ofstream(Journal(), std::ios::app | std::ios::binary) << c.tail;

        eng::LocalAppMetricsAgent restarted;
        // The activation does the repair: the last number is right straight after it, before
        // anything is reported.
        restarted.Activate(first.config());
        EXPECT_EQ(restarted.LastSequenceNumber(), whole);
        EXPECT_TRUE(mLog.Contains("dropped " + std::to_string(c.dropped) + " torn or damaged line(s)"));
        EXPECT_TRUE(mLog.Contains("the sequence continues after " + std::to_string(whole)));
        // The long case would otherwise put 200 KiB of garbage into one log message.
        for (const auto& line : mLog.Lines())
            EXPECT_LT(line.text.size(), 400u) << "the damaged bytes are not echoed whole";
        restarted.ReportEvent("c", {});
        ASSERT_TRUE(restarted.SendEventsBuffer());
        const auto all = ReadJournalLines(Journal());
        ASSERT_EQ(all.size(), static_cast<size_t>(whole + 2)) << "the damaged end is gone; the activation and c follow";
        // The numbers must run on with no gap and no repeat: 1 to 3 from the first agent, 4 for
        // the new activation and 5 for c.
        for (size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(all[i]["seq"], static_cast<int>(i + 1));
        EXPECT_EQ(all.back()["event"], "c");
    }
}

TEST_F(AppMetricsTest, AJournalWithoutAnyReportOfOursInItsTailIsMovedAside)
{
    std::filesystem::remove(Journal());
    // The only report with a number sits before 5 MiB of garbage, farther from the end than the
    // search for a whole line goes.
    std::ofstream(Journal(), std::ios::binary) << "{\"seq\":1,\"type\":\"event\"}\n" << std::string(5UL * 1024 * 1024, '#') << "\n";
    eng::LocalAppMetricsAgent restarted;
    restarted.Activate(LocalMetrics().config());
    // The old numbers stay with the file that was moved aside, so the count starts again.
    EXPECT_EQ(restarted.LastSequenceNumber(), 0);
    EXPECT_TRUE(mLog.Contains("without a whole report; moved aside"));
    int aside = 0;
    // The folder is searched because only the beginning of the new name is known; rfind at
    // position 0 compares just that beginning.
    for (const auto& e : std::filesystem::directory_iterator(mDataDir + "/analytics"))
        aside += static_cast<int>(e.path().filename().string().rfind("app_metrics.jsonl.damaged-", 0) == 0);
    // The damaged journal is kept under another name and not deleted.
    EXPECT_EQ(aside, 1);
    restarted.ReportEvent("c", {});
    ASSERT_TRUE(restarted.SendEventsBuffer());
    const auto all = ReadJournalLines(Journal());
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front()["seq"], 1);
}

// The fuzzer found a last line whose "seq" was 4.9e24: it was cast to an integer unchecked. A
// sequence number that is not a whole number in range is no number; what the journal continues
// from is then decided without it, and the activation goes on.
TEST_F(AppMetricsTest, ADamagedSequenceNumberOnTheLastLineIsNotCast)
{
    // One value for each way to be no number: too large, negative, text and null.
    // 18446744073709551615 is the largest unsigned 64-bit value and would turn into -1 if it were
    // forced into a signed one.
    for (const char* seq : {"4.93155e+24", "-7", "18446744073709551615", "\"12\"", "null"}) {
        SCOPED_TRACE(seq);
        std::filesystem::remove(Journal());
        std::ofstream(Journal()) << "{\"seq\":" << seq << ",\"type\":\"event\"}\n";
        eng::LocalAppMetricsAgent restarted;
        restarted.Activate(LocalMetrics().config());
        // Only a sane range is required; the test leaves open which number the journal goes on
        // from.
        EXPECT_GE(restarted.LastSequenceNumber(), 0);
        EXPECT_LT(restarted.LastSequenceNumber(), 1'000'000);
        const int64_t before = restarted.LastSequenceNumber();
        restarted.ReportEvent("c", {});
        ASSERT_TRUE(restarted.SendEventsBuffer());
        // Whatever the starting point was, new reports must still move the sequence forward.
        EXPECT_GT(restarted.LastSequenceNumber(), before);
    }
}

TEST_F(AppMetricsTest, AnUnwritableJournalKeepsTheReports)
{
    eng::LocalAppMetricsAgent agent;
    eng::AppMetricsConfig config;
    // Reported before Activate: the agent has nowhere to write yet, but must hold on to the
    // report.
    agent.ReportEvent("early", {});
    EXPECT_FALSE(agent.SendEventsBuffer()) << "nothing can be written before activation";
    EXPECT_EQ(agent.BufferedCount(), 1u);
    std::filesystem::remove_all(mDataDir + "/analytics");
    // A plain file under the folder's name makes it impossible to open anything below that path,
    // whatever rights the user running the test has.
    std::ofstream(mDataDir + "/analytics") << "a file where the folder belongs";
    agent.Activate(config);
    // A failed send must leave the buffer as it was, so that a later try can still write the
    // reports.
    EXPECT_FALSE(agent.SendEventsBuffer());
    EXPECT_EQ(agent.BufferedCount(), 2u) << "the early report and the activation wait";

    agent.SetStatisticsSending(false);
    agent.ReportEvent("off", {});
    // After sending is turned off the two waiting reports are gone as well, and the new one is not
    // taken in: the count goes from 2 to 0.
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
    EXPECT_TRUE(LocalMetrics().config().statisticsSending)
        << "the scene's setting decides; consent is applied before the sink";

    M::SendEvent__shop_open();
    mEngine.RunFrames(1); // dropped at delivery: no consent yet
    // Raised while consent is still off, but only queued. Consent is given before the frame that
    // delivers it, and delivery is what counts, so this event is reported and shop_open is not.
    M::SendEvent__shop_close();
    GDPRManager::SetAnalyticsAccepted(true);
    mEngine.RunFrames(1);
    auto& agent = LocalMetrics();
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
        // Init has to answer within the call, since no frame runs in between. A failed assertion
        // here leaves only this method, and SetUp goes on.
        ASSERT_TRUE(done);
        // The version key is written by now, so the game no longer sees an install. A module that
        // asked only at its activation, which is still to come, would take this launch for an
        // update.
        ASSERT_FALSE(GlobalGameData::IsInstallSession());
    }
};

TEST_F(AppMetricsInstallLaunchTest, TheInstallLaunchIsNotHandledAsAnUpdate)
{
    ASSERT_TRUE(AppMetricsLifeCycleModule::IsInitialized());
    EXPECT_FALSE(LocalMetrics().config().handleFirstActivationAsUpdate);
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
    // Same chain as in the install launch; only the version stored before the start differs.
    EXPECT_TRUE(LocalMetrics().config().handleFirstActivationAsUpdate);
}

namespace {

// Milliseconds since 1970, as the journal writes them. The whole-number division cuts off any part
// of a millisecond.
int64_t UnixMillis(eng::DateTime date)
{
    return (date.Ticks() - eng::DateTime::UnixEpochTicks) / (eng::DateTime::TicksPerSecond / 1000);
}

// The raw text is needed to see how a number was written, which is lost once the JSON is parsed. A
// missing file gives an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// The journal tells launches and sessions apart: the activation (install, update or launch, with
// the app version), then session start, pause and resume, each line with its time and the player's
// level, coins and cohort as events carry them.
TEST_F(AppMetricsTest, TheJournalHoldsTheActivationAndTheSessions)
{
    auto& agent = LocalMetrics();
    // The clock has not moved since SetUp, so this is also the time of the activation and the
    // first session start, which are already in the file.
    const eng::DateTime start = eng::Clock::UtcNow();
    eng::Clock::Advance(3);
    mEngine.SetApplicationPause(true);
    eng::Clock::Advance(4); // back within the session timeout (10 s)
    mEngine.SetApplicationPause(false);
    eng::Clock::Advance(30);
    mEngine.SetApplicationPause(true);
    eng::Clock::Advance(11); // away longer than the timeout: a new session
    mEngine.SetApplicationPause(false);
    agent.SendEventsBuffer();

    struct Expected {
        const char* type;
        double atSeconds;
        int session;
    };
    // The times add up the advances: pause at 3, resume at 3 + 4 = 7, pause at 7 + 30 = 37, and
    // after 11 more seconds a new session at 48. The pause of 4 seconds keeps session 1, the one
    // of 11 begins session 2.
    const Expected expected[] = {
        {"activation", 0, 0}, {"session_start", 0, 1}, {"session_pause", 3, 1},
        {"session_resume", 7, 1}, {"session_pause", 37, 1}, {"session_start", 48, 2},
    };
    const auto lines = ReadJournalLines(Journal());
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(expected[i].type);
        const json& line = lines[i];
        EXPECT_EQ(line["type"], expected[i].type);
        EXPECT_EQ(line["timestamp"], UnixMillis(start.AddSeconds(expected[i].atSeconds)));
        // The activation comes before any session, so its session field is not checked.
        if (i > 0) {
            EXPECT_EQ(line["session"], expected[i].session);
        }
        ASSERT_TRUE(line["params"].is_object());
        for (const char* key : {"level_number", "level_id", "lifes", "coins"})
            EXPECT_TRUE(line["params"].contains(key)) << key;
        EXPECT_FALSE(line["params"].contains("event_timestamp")) << "the line has its own time";
    }
    EXPECT_EQ(lines[0]["activation"], "install");
    EXPECT_EQ(lines[0]["app_version"], eng::Application::version());
    // Paused at 3 and back at 7, so 4 seconds away.
    EXPECT_EQ(lines[3]["paused_seconds"], 4.0);
    EXPECT_EQ(agent.SessionNumber(), 2);
}

// What the activation is called on later launches, from what the SDK remembers of earlier ones.
TEST_F(AppMetricsTest, LaterActivationsAreLaunchesOrUpdatesAndSessionsKeepCounting)
{
    struct Case {
        const char* name;
        const char* version;
        bool keepState;
        bool handleFirstAsUpdate;
        const char* activation;
        int session;
    };
    // Kept in a named string because the table below stores a pointer into it.
    const std::string current = LocalMetrics().config().appVersion;
    // The rows build on each other, so their order matters. The first goes on from the fixture's
    // session 1 under the same version; the second finds that version remembered and brings
    // another, hence an update with session 3. The last two begin with nothing remembered, where
    // the flag alone decides between update and install.
    const Case cases[] = {
        {"same_version", current.c_str(), true, false, "launch", 2},
        {"new_version", "9.9.9", true, false, "update", 3},
        {"first_handled_as_update", "9.9.9", false, true, "update", 1},
        {"first_install", "9.9.9", false, false, "install", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.keepState)
            std::filesystem::remove_all(mDataDir + "/analytics");
        eng::AppMetricsConfig config;
        config.appVersion = c.version;
        config.handleFirstActivationAsUpdate = c.handleFirstAsUpdate;
        eng::LocalAppMetricsAgent relaunched;
        relaunched.Activate(config);
        // The activation alone opens no session; this call writes the session_start that is
        // checked last.
        relaunched.ResumeSession();
        ASSERT_TRUE(relaunched.SendEventsBuffer());
        const auto lines = Lifecycle(ReadJournalLines(Journal()));
        // Guards the index below: with fewer than two lines, size() - 2 would wrap round to a huge
        // number.
        ASSERT_GE(lines.size(), 2u);
        // Lines of earlier rows may still be in the journal, so only the last two belong to this
        // launch.
        const json& activation = lines[lines.size() - 2];
        EXPECT_EQ(activation["type"], "activation");
        EXPECT_EQ(activation["activation"], c.activation);
        EXPECT_EQ(activation["app_version"], c.version);
        EXPECT_EQ(lines.back()["type"], "session_start");
        EXPECT_EQ(lines.back()["session"], c.session);
    }
}

// Revenue lines carry their time and the player's state like events, and a price keeps the
// decimal it was given, single precision included.
TEST_F(AppMetricsTest, RevenueCarriesItsTimeAndStateAndThePriceAsGiven)
{
    struct Case {
        const char* name;
        EventValue price;
        const char* written;
    };
    // Widened to double, 0.99f is about 0.9900000095, and that must not show in the journal. The
    // comma in the searched text rules out such extra digits. A whole price is written as a
    // decimal too, so 3 becomes 3.0.
    const Case cases[] = {
        {"float", 0.99f, "\"price\":0.99,"},
        {"decimal", DecimalValue{4.99}, "\"price\":4.99,"},
        {"float_cents", 19.95f, "\"price\":19.95,"},
        {"int", int32_t{3}, "\"price\":3.0,"},
    };
    auto& agent = LocalMetrics();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed so that the text search and the count see only the line of this case.
        std::filesystem::remove(Journal());
        // The sink is called directly, so the time and state that the events manager would add are
        // passed by hand.
        mSink->SendEvent(GameEventsNames::app_revenue, {{"currency", std::string("usd")}, {"price", c.price}},
                         GameEventsAnalyticsManager::BuildCommonParams());
        ASSERT_TRUE(agent.SendEventsBuffer());
        const std::string text = ReadText(Journal());
        EXPECT_NE(text.find(c.written), std::string::npos) << text;
        const auto lines = ReadJournal(Journal());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["type"], "revenue");
        EXPECT_EQ(lines[0]["timestamp"], UnixMillis(eng::Clock::UtcNow()));
        for (const char* key : {"event_timestamp", "level_number", "level_id", "lifes", "coins"})
            EXPECT_TRUE(lines[0]["params"].contains(key)) << key;
        // The price belongs to the line itself and is not repeated among the parameters.
        EXPECT_FALSE(lines[0]["params"].contains("price"));
    }
}

// Every line of a run, whatever its kind, says when it happened.
TEST_F(AppMetricsTest, EveryLineHasATimestamp)
{
    M::SendEvent__shop_open();
    M::SendEvent_app_revenue("USD", DecimalValue{1.99});
    mEngine.RunFrames(1);
    mEngine.SetApplicationPause(true);
    mEngine.SetApplicationPause(false);
    // No test code sends the buffer here, so whatever is still waiting must be written by the quit
    // itself.
    eng::World::BroadcastApplicationQuit();
    const auto lines = ReadJournalLines(Journal());
    // The activation, the session start, the event, the revenue and the two pauses already make
    // six.
    ASSERT_GE(lines.size(), 6u);
    for (const json& line : lines)
        EXPECT_TRUE(line.contains("timestamp") && line["timestamp"].is_number_integer()) << line.dump();
    EXPECT_EQ(lines.back()["type"], "session_pause") << "quitting ends the session";
}
