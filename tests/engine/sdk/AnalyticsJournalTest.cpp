// The shared journal of the analytics SDKs: lines on disk, batches posted to a collector on
// 127.0.0.1 that answers, fails and hangs, undelivered lines kept across a restart.

#include <gtest/gtest.h>

#include "engine/net/LocalHttpServer.h"
#include "ReturnsWithoutWaiting.h"

#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/sdk/local/journal/AnalyticsJournal.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using eng::AnalyticsJournal;
using eng::CollectorSettings;
using testsupport::LocalHttpServer;
using testsupport::ReturnsWithoutWaiting;

namespace {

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

    // What the cursor file says about the journal (acknowledged, dropped), as a collector's sync would read it.
    nlohmann::json Cursor(const std::string& source) const
    {
        std::ifstream in(eng::Paths::Join(dir, source + ".sent"));
        return nlohmann::json::parse(in, nullptr, false);
    }

    std::string dir;
};

std::vector<nlohmann::json> ReadLines(const std::string& path)
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}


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
    ASSERT_TRUE(PumpUntil(*second, 0, [&] { return second->AcknowledgedSequenceNumber() == 3; }));
    second.reset();

    auto third = Open(server.Url());
    AppendEvents(*third, 1);
    ASSERT_TRUE(PumpUntil(*third, 0, [&] { return third->AcknowledgedSequenceNumber() == 4; }));
    // the batch that failed before the kill goes again as it was (same lines, same id), then the new line
    using Seqs = std::vector<std::vector<int64_t>>;
    EXPECT_EQ(PostedSeqs(server), (Seqs{{1, 2}, {1, 2}, {3}, {4}}));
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

// With no collector (the default) a journal still has bounds: past its size the oldest lines go,
// as do lines older than its age limit, and every dropped line is counted where a collector sees it.
TEST_F(AnalyticsJournalTest, AJournalStaysWithinItsBoundsDroppingTheOldestAndCountingThem)
{
    const std::string padding(900, 'p');
    {
        AnalyticsJournal journal;
        ASSERT_TRUE(journal.Open(dir, "app_metrics"));
        CollectorSettings settings;  // no address: nothing is ever posted
        settings.maxBytes = 20UL * 1024;
        journal.SetCollector(settings);
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(journal.Append(nlohmann::json{{"event", "e" + std::to_string(i)}, {"pad", padding}}.dump()));

        EXPECT_LE(std::filesystem::file_size(journal.Path()), settings.maxBytes);
        const std::vector<nlohmann::json> lines = ReadLines(journal.Path());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().at("seq"), 200) << "the newest line is kept";
        const int64_t first = lines.front().at("seq").get<int64_t>();
        EXPECT_GT(first, 1) << "the oldest lines went";
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].at("seq").get<int64_t>(), first + static_cast<int64_t>(i)) << "only from the front";
        EXPECT_EQ(Cursor("app_metrics").value("dropped", -1), first - 1);
        EXPECT_EQ(journal.LastSequenceNumber(), 200);
    }

    // Old lines (a report's own time, 60 days ago) go at the next start; young ones stay.
    AnalyticsJournal journal;
    ASSERT_TRUE(journal.Open(dir, "social"));
    const int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch()).count();
    const int64_t dayMs = 86400LL * 1000;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(journal.Append(nlohmann::json{{"event", "old"}, {"timestamp", nowMs - 60 * dayMs}}.dump()));
    ASSERT_TRUE(journal.Append(nlohmann::json{{"event", "young"}, {"timestamp", nowMs - dayMs}}.dump()));
    ASSERT_TRUE(journal.Append(nlohmann::json{{"event", "new"}}.dump()));
    EXPECT_EQ(Cursor("social").value("dropped", -1), 3) << "checked as lines are written";
    const std::vector<nlohmann::json> lines = ReadLines(journal.Path());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at("event"), "young");
    EXPECT_EQ(lines[1].at("seq"), 5);

    // The count survives a restart and travels with the next post.
    LocalHttpServer server(200, "{}");
    AnalyticsJournal again;
    ASSERT_TRUE(again.Open(dir, "social"));
    CollectorSettings settings;
    settings.url = server.Url();
    again.SetCollector(settings);
    again.SetPostingAllowed(true);
    ASSERT_TRUE(PumpUntil(again, 0, [&] { return again.AcknowledgedSequenceNumber() == 5; }));
    ASSERT_EQ(server.Bodies().size(), 1u);
    const auto post = nlohmann::json::parse(server.Bodies()[0]);
    EXPECT_EQ(post.at("dropped"), 3);
    EXPECT_EQ(post.at("lines").size(), 2u);
}

// Lines the collector already acknowledged are no loss when they go: only the others are counted.
TEST_F(AnalyticsJournalTest, OnlyLinesNeverDeliveredCountAsDropped)
{
    LocalHttpServer server(200, "{}");
    AnalyticsJournal journal;
    ASSERT_TRUE(journal.Open(dir, "attribution"));
    CollectorSettings settings;
    settings.url = server.Url();
    settings.maxBytes = 20UL * 1024;
    journal.SetCollector(settings);
    journal.SetPostingAllowed(true);
    const std::string padding(900, 'p');
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(journal.Append(nlohmann::json{{"event", "sent"}, {"pad", padding}}.dump()));
    ASSERT_TRUE(PumpUntil(journal, 0, [&] { return journal.AcknowledgedSequenceNumber() == 10; }));
    journal.SetPostingAllowed(false);  // the rest waits, and the journal fills up
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(journal.Append(nlohmann::json{{"event", "waiting"}, {"pad", padding}}.dump()));

    const std::vector<nlohmann::json> lines = ReadLines(journal.Path());
    ASSERT_FALSE(lines.empty());
    const int64_t first = lines.front().at("seq").get<int64_t>();
    ASSERT_GT(first, 11) << "delivered and undelivered lines went";
    EXPECT_EQ(Cursor("attribution").value("dropped", -1), first - 1 - 10);
}

// A collector can drop duplicates: every post names the install and its batch, a batch posted
// again (failed, timed out, or cut by a kill) keeps its id, and a new batch gets a new one.
TEST_F(AnalyticsJournalTest, EveryPostCarriesTheInstallIdAndABatchIdThatARetryKeeps)
{
    LocalHttpServer server(500, "no");
    std::string installId;
    {
        auto journal = Open(server.Url(), 2);
        AppendEvents(*journal, 3);
        ASSERT_TRUE(PumpUntil(*journal, 0, [&] { return server.Requests().size() == 1 && !journal->PostInFlight(); }));
        ASSERT_TRUE(PumpUntil(*journal, 2, [&] { return server.Requests().size() == 2 && !journal->PostInFlight(); }));
    } // killed with the batch unacknowledged
    server.SetStatus(200);
    auto journal = Open(server.Url(), 50);  // and started again with a larger batch size
    ASSERT_TRUE(PumpUntil(*journal, 0, [&] { return journal->AcknowledgedSequenceNumber() == 3; }));

    std::vector<std::string> batchIds;
    std::vector<std::vector<int64_t>> seqs = PostedSeqs(server);
    for (const std::string& body : server.Bodies()) {
        const auto post = nlohmann::json::parse(body);
        if (installId.empty())
            installId = post.value("install_id", "");
        EXPECT_EQ(post.value("install_id", ""), installId);
        batchIds.push_back(post.value("batch_id", ""));
    }
    using Seqs = std::vector<std::vector<int64_t>>;
    ASSERT_EQ(seqs, (Seqs{{1, 2}, {1, 2}, {1, 2}, {3}}));
    EXPECT_EQ(batchIds[0], batchIds[1]);
    EXPECT_EQ(batchIds[0], batchIds[2]) << "the batch cut by the kill goes again under its id";
    EXPECT_NE(batchIds[2], batchIds[3]);
    EXPECT_EQ(installId.size(), 32u);
    EXPECT_FALSE(batchIds[0].empty());
    std::ifstream idFile(eng::Paths::Join(dir, "install_id"));
    std::string saved;
    std::getline(idFile, saved);
    EXPECT_EQ(saved, installId) << "one install id for the data folder, the other journals' too";
}

// A sequence number no journal could reach, in a line or in the cursor, is damage: the line costs
// only itself, the numbers go on from the last good line, and nothing of the previous session is lost.
TEST_F(AnalyticsJournalTest, ASequenceNumberPastAnySaneCountIsDamageNotANumberToContinueFrom)
{
    struct Case {
        const char* what;
        const char* lastLine;  // appended after two good lines
        const char* cursor;    // the .sent file, or nullptr
    };
    const Case cases[] = {
        {"largest 64-bit seq", "{\"seq\":9223372036854775807,\"event\":\"x\"}\n", nullptr},
        {"seq past 64 bits", "{\"seq\":18446744073709551615,\"event\":\"x\"}\n", nullptr},
        {"seq past 2^53", "{\"seq\":9007199254740993,\"event\":\"x\"}\n", nullptr},
        {"seq as a huge float", "{\"seq\":1e300,\"event\":\"x\"}\n", nullptr},
        {"negative seq", "{\"seq\":-4,\"event\":\"x\"}\n", nullptr},
        {"cursor 1e300", "", "{\"acked_seq\":1e300}\n"},
        {"cursor largest 64-bit", "", "{\"acked_seq\":9223372036854775807}\n"},
        {"cursor negative", "", "{\"acked_seq\":-9223372036854775807}\n"},
        {"cursor a text", "", "{\"acked_seq\":\"1\"}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::StaticState::ResetAll();
        dir = eng::Paths::Join(eng::Paths::UseTemporaryDataDir(), "analytics");
        {
            AnalyticsJournal first;
            ASSERT_TRUE(first.Open(dir, "attribution"));
            AppendEvents(first, 2);
            std::ofstream(first.Path(), std::ios::app) << c.lastLine;
            if (c.cursor)
                std::ofstream(eng::Paths::Join(dir, "attribution.sent"), std::ios::trunc) << c.cursor;
        }
        LocalHttpServer server(200, "{}");
        auto journal = Open(server.Url());
        EXPECT_EQ(journal->LastSequenceNumber(), 2);
        EXPECT_EQ(journal->AcknowledgedSequenceNumber(), 0);
        AppendEvents(*journal, 1);
        ASSERT_TRUE(PumpUntil(*journal, 0, [&] { return journal->AcknowledgedSequenceNumber() == 3; }));
        using Seqs = std::vector<std::vector<int64_t>>;
        EXPECT_EQ(PostedSeqs(server), (Seqs{{1, 2, 3}})) << "the previous session's lines are posted";
    }
}

// A pipe in place of the journal, its cursor, the install id or a temporary file is refused and
// logged; the journal never waits on it.
TEST_F(AnalyticsJournalTest, APipeInPlaceOfAnyOfItsFilesIsRefusedWithoutWaiting)
{
    for (const char* name : {"attribution.jsonl", "attribution.sent", "install_id", "attribution.sent.tmp",
                             "install_id.tmp"}) {
        SCOPED_TRACE(name);
        eng::StaticState::ResetAll();
        dir = eng::Paths::Join(eng::Paths::UseTemporaryDataDir(), "analytics");
        std::filesystem::create_directories(dir);
        const std::string fifo = eng::Paths::Join(dir, name);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        LocalHttpServer server(200, "{}");
        const bool journalIsThePipe = std::string(name) == "attribution.jsonl";
        eng::LogCapture log(true);
        EXPECT_TRUE(ReturnsWithoutWaiting(
            [&] {
                auto journal = Open(server.Url());
                for (int i = 0; i < 2; ++i)
                    EXPECT_NE(journal->Append("{\"event\":\"e\"}"), journalIsThePipe);
                if (!journalIsThePipe) {
                    EXPECT_TRUE(PumpUntil(*journal, 0, [&] { return journal->AcknowledgedSequenceNumber() == 2; }));
                }
            },
            {fifo}));
        // a leftover temporary file is simply replaced; a pipe in place of a kept file is worth a line
        if (std::string_view(name).find(".tmp") == std::string_view::npos) {
            EXPECT_GE(log.Count(eng::LogLevel::Error, "[BoundedFile] refused"), 1);
        }
    }
}
} // namespace
