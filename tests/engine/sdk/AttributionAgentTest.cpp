// The local attribution SDK: its key check, its device id and its tracking switch.

#include <gtest/gtest.h>

#include "ReturnsWithoutWaiting.h"

#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/sdk/attribution/AttributionAgent.h"
#include "engine/sdk/local/attribution/LocalAttributionControls.h"
#include "engine/sdk/local/journal/AnalyticsJournal.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

using eng::AttributionAgent;
using eng::LocalAttributionControls;

namespace {

// Runs the attribution SDK against a fresh temporary data folder, with the static state reset
// before and after each test. LocalAttributionControls::Reset plays the part of a new launch: what
// is still there afterwards has to come from disk. Recording depends on an order of calls: a key
// is accepted by InitSDK, StartSDK switches recording on, and StopTracking can pause and resume
// it. The journal and the captured log are then read to see what was recorded and what was written
// out.
class AttributionAgentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        mDir = eng::Paths::UseTemporaryDataDir();
    }
    void TearDown() override { eng::StaticState::ResetAll(); }

    std::string mDir;
};

TEST_F(AttributionAgentTest, TheDeviceIdStaysTheSameAcrossLaunchesAndADamagedOneIsReplaced)
{
    const std::string id = AttributionAgent::GetDeviceId();
    EXPECT_EQ(id.size(), 33u);
    LocalAttributionControls::Reset(); // next launch
    EXPECT_EQ(AttributionAgent::GetDeviceId(), id);

    // The temporary stream closes at the end of the statement, so the bad text is on disk before
    // the reset. It opens only because the folder already exists by then; a stream does not create
    // folders.
    std::ofstream(mDir + "/analytics/attribution_device_id", std::ios::trunc) << "../../etc";
    LocalAttributionControls::Reset();
    const std::string fresh = AttributionAgent::GetDeviceId();
    EXPECT_NE(fresh, id);
    EXPECT_EQ(fresh.size(), 33u);
}

TEST_F(AttributionAgentTest, EventsAreRecordedOnlyWhileStartedAndTracking)
{
    // The refused key has 9 characters, the one accepted below has 22.
    EXPECT_FALSE(AttributionAgent::InitSDK("too-short", "org.example", {}));
    AttributionAgent::StartSDK();
    EXPECT_FALSE(AttributionAgent::Started()) << "a refused key keeps the SDK off";

    std::string conversion;
    ASSERT_TRUE(AttributionAgent::InitSDK("AbCdEfGhIjKlMnOpQrStU1", "org.example",
                                          {[&](const std::string& p) { conversion = p; }, nullptr, nullptr, nullptr}));
    EXPECT_FALSE(AttributionAgent::SendEvent("early", {})) << "not started yet";
    AttributionAgent::StartSDK();
    // The callback has already run when StartSDK returns, so its payload can be read without
    // waiting.
    EXPECT_NE(conversion.find("af_status"), std::string::npos);
    EXPECT_TRUE(AttributionAgent::SendEvent("one", {{"k", "v"}}));
    EXPECT_TRUE(LocalAttributionControls::Journal().PostingAllowed());

    AttributionAgent::StopTracking(true);
    EXPECT_FALSE(AttributionAgent::SendEvent("while_stopped", {}));
    EXPECT_FALSE(LocalAttributionControls::Journal().PostingAllowed());
    AttributionAgent::StopTracking(false);
    EXPECT_TRUE(AttributionAgent::SendEvent("two", {}));
    // Four events were sent but "early" and "while_stopped" were refused and used up no number:
    // "one" is 1 and "two" is 2.
    EXPECT_EQ(LocalAttributionControls::Journal().LastSequenceNumber(), 2);
}

// The device id is an identifier of the player's device: it goes into recorded events only, never
// into the log, whether tracking runs or not.
TEST_F(AttributionAgentTest, TheDeviceIdNeverReachesTheLog)
{
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "tracking stopped" : "tracking");
        LocalAttributionControls::Reset();
        // The capture has to exist before InitSDK, or lines logged during the start would be
        // missed.
        eng::LogCapture log(true);
        ASSERT_TRUE(AttributionAgent::InitSDK("AbCdEfGhIjKlMnOpQrStU1", "org.example", {}));
        AttributionAgent::StartSDK();
        AttributionAgent::StopTracking(stopped);
        AttributionAgent::SendEvent("one", {});
        const std::string id = AttributionAgent::GetDeviceId();
        ASSERT_FALSE(id.empty());
        EXPECT_EQ(log.Count(id), 0) << "the device id was logged";
        // The first 16 of the 33 characters are searched for too, so a shortened id also fails the
        // test.
        EXPECT_EQ(log.Count(id.substr(0, 16)), 0);
    }
}

// A pipe in place of the id file is refused without waiting, and a fresh id is made in a real file.
TEST_F(AttributionAgentTest, APipeInPlaceOfTheDeviceIdFileIsRefusedWithoutWaiting)
{
    const std::string dir = mDir + "/analytics";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/attribution_device_id";
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    eng::LogCapture log(true);
    std::string id;
    // The path is handed over so that the helper can open both ends and free a blocked reader
    // instead of hanging the run.
    EXPECT_TRUE(testsupport::ReturnsWithoutWaiting([&] { id = AttributionAgent::GetDeviceId(); }, {path}));
    EXPECT_EQ(id.size(), 33u);
    EXPECT_GE(log.Count(eng::LogLevel::Error, "[BoundedFile] refused"), 1);
    LocalAttributionControls::Reset();
    EXPECT_EQ(AttributionAgent::GetDeviceId(), id) << "kept in a real file now";
}
} // namespace
