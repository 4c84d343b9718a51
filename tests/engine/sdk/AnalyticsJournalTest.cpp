// The shared journal of the analytics SDKs: lines on disk, batches posted to a collector on
// 127.0.0.1 that answers, fails and hangs, undelivered lines kept across a restart.

#include <gtest/gtest.h>

#include "engine/web/LocalHttpServer.h"

#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/sdk/journal/AnalyticsJournal.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using eng::AnalyticsJournal;
using eng::CollectorSettings;
using testsupport::LocalHttpServer;

namespace {

// Static state is reset on both sides of each test, and the data directory is a temporary one. The
// journal's directory stays fixed within a test, so a second Open() there continues the first
// journal's files; the tests use this to play a restart.
class AnalyticsJournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        dir = eng::Paths::Join(eng::Paths::UseTemporaryDataDir(), "analytics");
    }
    void TearDown() override { eng::StaticState::ResetAll(); }

    // Returns a journal that is ready to post. The open check is an EXPECT because gtest's ASSERT
    // macros need a function returning void.
    std::unique_ptr<AnalyticsJournal> Open(const std::string& url, std::size_t batch = 50, double timeout = 5)
    {
        auto journal = std::make_unique<AnalyticsJournal>();
        EXPECT_TRUE(journal->Open(dir, "attribution"));
        CollectorSettings settings;
        settings.url = url;
        settings.batchSize = batch;
        settings.timeoutSeconds = timeout;
        // These are seconds of the simulated time given to Pump(), not wall time. A first failure
        // at 10 sets the next attempt to 12, and a second at 12 sets it to 16.
        settings.retryMinSeconds = 2;
        settings.retryMaxSeconds = 8;
        journal->SetCollector(settings);
        journal->SetPostingAllowed(true);
        return journal;
    }

    // Event names start again at e0 on each call, so the tests tell lines apart by sequence
    // number. A failed ASSERT leaves only this helper, not the calling test.
    static void AppendEvents(AnalyticsJournal& journal, int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(journal.Append(nlohmann::json{{"event", "e" + std::to_string(i)}}.dump()));
    }

    // Pumps at the simulated time `now` until `done` or 5 s of wall time.
    static bool PumpUntil(AnalyticsJournal& journal, double now, const std::function<bool()>& done)
    {
        // Two clocks are at work: wall time limits the loop, while `now` stands still. A failed
        // post whose next attempt lies after `now` is therefore not repeated within the same call,
        // which lets tests count posts exactly.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            journal.Pump(now);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One last look, since the condition may have come true after the final check in the loop.
        return done();
    }

    // The sequence numbers of every line the collector received, post by post.
    static std::vector<std::vector<int64_t>> PostedSeqs(const LocalHttpServer& server)
    {
        std::vector<std::vector<int64_t>> posts;
        for (const std::string& body : server.Bodies()) {
            const auto j = nlohmann::json::parse(body);
            // The source is the name given to AnalyticsJournal::Open() in the fixture.
            EXPECT_EQ(j.at("source"), "attribution");
            std::vector<int64_t> seqs;
            for (const auto& line : j.at("lines"))
                seqs.push_back(line.at("seq").get<int64_t>());
            posts.push_back(seqs);
        }
        return posts;
    }

    std::string dir;
};

// With a batch size of 2, three lines leave as {1, 2} and {3}. A line appended later goes out
// alone as {4}, because everything up to the acknowledged number counts as delivered.
TEST_F(AnalyticsJournalTest, BatchesAreAcknowledgedOnceAndOnlyNewLinesFollow)
{
    LocalHttpServer server(200, "{}");
    auto journal = Open(server.Url("/collect"), 2);
    AppendEvents(*journal, 3);

    ASSERT_TRUE(PumpUntil(*journal, 0, [&] { return journal->AcknowledgedSequenceNumber() == 3; }));
    // Nothing new: pumping more posts nothing.
    for (int i = 0; i < 20; ++i)
        journal->Pump(1.0 + i);
    AppendEvents(*journal, 1);
    ASSERT_TRUE(PumpUntil(*journal, 30, [&] { return journal->AcknowledgedSequenceNumber() == 4; }));

    using Seqs = std::vector<std::vector<int64_t>>;
    // Each inner list is one post, so this checks the batch borders and the order as well as the
    // absence of repeats.
    EXPECT_EQ(PostedSeqs(server), (Seqs{{1, 2}, {3}, {4}}));
    for (const std::string& request : server.Requests())
        EXPECT_EQ(request, "POST /collect HTTP/1.1");
}

TEST_F(AnalyticsJournalTest, AFailedPostIsRetriedAfterABackOffThatDoubles)
{
    LocalHttpServer server(500, "no");
    auto journal = Open(server.Url());
    AppendEvents(*journal, 2);

    // Both conditions are needed: the server may have noted the request before the journal has
    // taken in the result, and NextAttemptAt() is only meaningful after that.
    ASSERT_TRUE(PumpUntil(*journal, 10, [&] { return server.Requests().size() == 1 && !journal->PostInFlight(); }));
    EXPECT_EQ(journal->AcknowledgedSequenceNumber(), 0);
    EXPECT_DOUBLE_EQ(journal->NextAttemptAt(), 12.0);
    journal->Pump(11.9); // still backing off
    EXPECT_FALSE(journal->PostInFlight());

    // Pumping at exactly 12 must be enough, so the attempt time itself already counts as due.
    ASSERT_TRUE(PumpUntil(*journal, 12, [&] { return server.Requests().size() == 2 && !journal->PostInFlight(); }));
    EXPECT_DOUBLE_EQ(journal->NextAttemptAt(), 16.0) << "the second failure waits twice as long";

    // Changed only once the second failure is settled; otherwise that post could succeed and the
    // doubled wait would not be seen.
    server.SetStatus(200);
    ASSERT_TRUE(PumpUntil(*journal, 16, [&] { return journal->AcknowledgedSequenceNumber() == 2; }));
    using Seqs = std::vector<std::vector<int64_t>>;
    EXPECT_EQ(PostedSeqs(server), (Seqs{{1, 2}, {1, 2}, {1, 2}})) << "the same lines until one post is acknowledged";
}

// In Silent mode the request arrives but the post does not succeed, so the 0.3 s timeout has to
// end it, well inside the 5 s that PumpUntil() allows.
TEST_F(AnalyticsJournalTest, AHangingCollectorTimesOutAndTheLinesWait)
{
    LocalHttpServer server(200, "{}", LocalHttpServer::Mode::Silent);
    auto journal = Open(server.Url(), 50, 0.3);
    AppendEvents(*journal, 1);

    ASSERT_TRUE(PumpUntil(*journal, 0, [&] { return server.Requests().size() == 1 && !journal->PostInFlight(); }));
    EXPECT_EQ(journal->AcknowledgedSequenceNumber(), 0);
    EXPECT_GT(journal->NextAttemptAt(), 0.0);

    server.SetMode(LocalHttpServer::Mode::Answer);
    // Time 100 lies far beyond the longest back-off of 8 s, so the waiting line is due whatever
    // delay the timeout set.
    ASSERT_TRUE(PumpUntil(*journal, 100, [&] { return journal->AcknowledgedSequenceNumber() == 1; }));
}

// Three journals in turn open the same files. The first leaves two undelivered lines and a torn
// one, the second delivers, and the third must know what was delivered.
TEST_F(AnalyticsJournalTest, UndeliveredLinesSurviveAKillAndDeliveredOnesAreNotPostedAgain)
{
    LocalHttpServer server(500, "no");
    {
        auto first = Open(server.Url());
        AppendEvents(*first, 2);
        ASSERT_TRUE(PumpUntil(*first, 0, [&] { return server.Requests().size() == 1 && !first->PostInFlight(); }));
        // a crash while writing the third line leaves half of it
        std::ofstream(first->Path(), std::ios::app) << "{\"seq\":3,\"timestamp\":1,\"ev";
    } // killed

    server.SetStatus(200);
    auto second = Open(server.Url());
    EXPECT_EQ(second->LastSequenceNumber(), 2) << "the torn line is dropped";
    AppendEvents(*second, 1);
    // Pumping at 0 works although the first journal failed at 0: the back-off belongs to the
    // journal object and does not outlive it.
    ASSERT_TRUE(PumpUntil(*second, 0, [&] { return second->AcknowledgedSequenceNumber() == 3; }));
    // Closed before the third journal opens the same files.
    second.reset();

    auto third = Open(server.Url());
    AppendEvents(*third, 1);
    ASSERT_TRUE(PumpUntil(*third, 0, [&] { return third->AcknowledgedSequenceNumber() == 4; }));
    using Seqs = std::vector<std::vector<int64_t>>;
    EXPECT_EQ(PostedSeqs(server), (Seqs{{1, 2}, {1, 2, 3}, {4}}));
}

TEST_F(AnalyticsJournalTest, ADamagedLineCostsOnlyThatLine)
{
    LocalHttpServer server(200, "{}");
    auto journal = Open(server.Url());
    AppendEvents(*journal, 1);
    std::ofstream(journal->Path(), std::ios::app) << "not json at all\n";
    AppendEvents(*journal, 1);
    ASSERT_TRUE(PumpUntil(*journal, 0, [&] { return journal->AcknowledgedSequenceNumber() == 2; }));
    using Seqs = std::vector<std::vector<int64_t>>;
    EXPECT_EQ(PostedSeqs(server), (Seqs{{1, 2}}));
}

// Posting needs both permission and a collector address; each half of the test takes away one of
// them. Lines are recorded either way.
TEST_F(AnalyticsJournalTest, WithoutPermissionOrAddressNothingIsPosted)
{
    LocalHttpServer server(200, "{}");
    auto journal = Open(server.Url());
    journal->SetPostingAllowed(false);
    AppendEvents(*journal, 2);
    // Simulated time advances and real time passes too, so a post started by mistake would have a
    // chance to reach the server.
    for (int i = 0; i < 50; ++i) {
        journal->Pump(i);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(server.Requests().empty());

    // Uses its own directory and name, which keeps its line out of the first journal.
    auto offByDefault = std::make_unique<AnalyticsJournal>();
    ASSERT_TRUE(offByDefault->Open(eng::Paths::Join(dir, "other"), "social"));
    offByDefault->SetCollector(CollectorSettings::FromPlatformSettings());
    offByDefault->SetPostingAllowed(true);
    ASSERT_TRUE(offByDefault->Append("{\"event\":\"x\"}"));
    offByDefault->Pump(100);
    EXPECT_FALSE(offByDefault->PostInFlight()) << "no collector address is set by default";

    journal->SetPostingAllowed(true);
    // Lines appended while posting was forbidden were kept, and they go out once it is allowed.
    ASSERT_TRUE(PumpUntil(*journal, 100, [&] { return journal->AcknowledgedSequenceNumber() == 2; }));
}

TEST_F(AnalyticsJournalTest, EveryLineCarriesSequenceAndTimestampAndAnAddressOtherThanHttpIsRefused)
{
    // Only the posting is refused: the journal opens and records as usual, which the file check
    // below relies on.
    auto journal = Open("file:///etc/passwd");
    AppendEvents(*journal, 2);
    journal->Pump(0);
    EXPECT_FALSE(journal->PostInFlight());

    std::ifstream in(journal->Path());
    std::string line;
    int64_t expected = 1;
    while (std::getline(in, line)) {
        const auto j = nlohmann::json::parse(line);
        EXPECT_EQ(j.at("seq"), expected++);
        EXPECT_GT(j.at("timestamp").get<int64_t>(), 0);
        EXPECT_TRUE(j.contains("event"));
    }
    // Two lines move the counter from 1 to 3. Without this check an empty file would pass, as the
    // loop would never run.
    EXPECT_EQ(expected, 3);
}

} // namespace
