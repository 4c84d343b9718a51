/*
 * Tests SoakDataCheck, which reads a game's data folder after each run and returns the problems it
 * finds as texts, none when all is well. The tests play the game's part: they write the prefs,
 * journal, store, ledger and log files by hand into a temporary folder. A first Check() sets the
 * baseline, then the files are changed and a second one must accept the change or name the fault.
 * The same checker object has to be kept between the two, because it remembers what it saw before.
 */
#include "SoakDataCheck.h"

#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Makes a complete prefs file; a test that wants a broken one writes the text itself.
std::string Prefs(int level, int sessions)
{
    return "{\"format\":\"seekcozy-prefs\",\"values\":{\"qiullmoss_seekcozy_level\":{\"i\":" + std::to_string(level) +
           "},\"quillmoss_sessions_counter\":{\"i\":" + std::to_string(sessions) + "}},\"version\":1}";
}

// The newline at the end marks a finished line. Text left without one counts as a torn end, which
// the checker treats differently from a finished line that does not parse.
std::string Line(int seq, const std::string& rest = "\"type\":\"event\",\"event\":\"x\"")
{
    return "{\"seq\":" + std::to_string(seq) + "," + rest + "}\n";
}

// The members are public because the case tables hold functions that take this class by reference
// and call Write and Journal from a derived test class, where protected access would not compile.
class SoakDataCheckTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // Clears what an earlier test left in static state before this one gets its folder.
        eng::StaticState::ResetAll();
        mDir = eng::Paths::UseTemporaryDataDir();
        // Opening a file for writing does not create its folder, so this must exist before the
        // first journal is written.
        fs::create_directories(mDir + "/analytics");
    }
    void Write(const std::string& name, const std::string& text, bool append = false)
    {
        // The stream is a temporary that closes at the end of the statement, so the text is in the
        // file before the next Check(). Binary mode keeps the bytes as given.
        std::ofstream(mDir + "/" + name, append ? std::ios::app | std::ios::binary : std::ios::trunc | std::ios::binary)
            << text;
    }
    std::string Journal() const { return "analytics/app_metrics.jsonl"; }
    std::string mDir;
};

TEST_F(SoakDataCheckTest, ATornEndRepairedByTheNextLaunchPasses)
{
    SoakDataCheck check(mDir);
    Write("prefs.json", Prefs(3, 1));
    // Two whole lines and a third cut off in the middle, as a kill during writing would leave it.
    Write(Journal(), Line(1) + Line(2) + "{\"seq\":3,\"ty");
    EXPECT_TRUE(check.Check().empty());
    EXPECT_EQ(check.tornTails(), 1);
    // The game's repair: the torn bytes cut off, the sequence continued.
    Write(Journal(), Line(1) + Line(2) + Line(3) + Line(4));
    EXPECT_TRUE(check.Check().empty());
    EXPECT_EQ(check.journalLines(), 4);
}

TEST_F(SoakDataCheckTest, AGrowingJournalAndAdvancingProgressPass)
{
    SoakDataCheck check(mDir);
    Write("prefs.json", Prefs(3, 1));
    Write(Journal(), Line(1, "\"type\":\"session_start\",\"session\":1") + Line(2));
    EXPECT_TRUE(check.Check().empty());
    Write("prefs.json", Prefs(4, 2));
    // Appended, so the lines already checked stay where they were; the checker reports a line that
    // has moved or changed.
    Write(Journal(), Line(3, "\"type\":\"session_start\",\"session\":2") +
                         Line(4, "\"type\":\"event\",\"event\":\"game_increase_currency\",\"params\":{\"coins_plus\":50}"),
          true);
    EXPECT_TRUE(check.Check().empty());
    EXPECT_EQ(check.journalLines(), 4);
    EXPECT_EQ(check.coinsEarned(), 50);
    EXPECT_EQ(check.savedLevel(), 4);
}

// The game keeps each journal within bounds by dropping its oldest lines and counting them in the
// cursor: a journal that lost its front that way is no loss; one that lost it uncounted is.
TEST_F(SoakDataCheckTest, AJournalWhoseOldestLinesWereDroppedAndCountedPasses)
{
    SoakDataCheck check(mDir);
    Write("prefs.json", Prefs(3, 1));
    Write(Journal(), Line(1) + Line(2) + Line(3) + Line(4));
    EXPECT_TRUE(check.Check().empty());

    Write(Journal(), Line(3) + Line(4) + Line(5) + Line(6));
    Write("analytics/app_metrics.sent", "{\"acked_seq\":0,\"dropped\":2}\n");
    EXPECT_TRUE(check.Check().empty());
    // Counts the lines the checker has seen over all checks, not those now in the file: four at
    // first, then 5 and 6.
    EXPECT_EQ(check.journalLines(), 6);

    // everything seen before dropped, the newest lines kept
    Write(Journal(), Line(9) + Line(10));
    Write("analytics/app_metrics.sent", "{\"acked_seq\":0,\"dropped\":8}\n");
    EXPECT_TRUE(check.Check().empty());
    EXPECT_EQ(check.journalLines(), 8);

    // and a front that went without being counted is a loss
    Write(Journal(), Line(10));
    const std::vector<std::string> problems = check.Check();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("shrank"), std::string::npos) << problems[0];
}

// Each case starts from a good first check, then leaves the folder as a fault would.
TEST_F(SoakDataCheckTest, EachBrokenPromiseIsReported)
{
    struct Case {
        const char* what;
        std::function<void(SoakDataCheckTest&)> damage;
        // Part of the problem text to look for; null marks the torn line, which is no problem at
        // the first check after it.
        const char* expected;
    };
    const Case cases[] = {
        {"the saved level goes back", [](SoakDataCheckTest& t) { t.Write("prefs.json", Prefs(2, 1)); },
         "the saved level went back from 3 to 2"},
        {"the session counter goes back", [](SoakDataCheckTest& t) { t.Write("prefs.json", Prefs(3, 0)); },
         "the session counter went back"},
        {"prefs do not parse", [](SoakDataCheckTest& t) { t.Write("prefs.json", "{\"format\":"); },
         "prefs.json does not parse"},
        {"a damaged store was moved aside", [](SoakDataCheckTest& t) { t.Write("prefs.json.damaged-123", "x"); },
         "a file was moved aside"},
        {"a duplicate sequence number", [](SoakDataCheckTest& t) { t.Write(t.Journal(), Line(2), true); },
         "sequence number 2 after 2 (duplicate or out of order)"},
        {"a gap in the sequence", [](SoakDataCheckTest& t) { t.Write(t.Journal(), Line(5), true); },
         "sequence number 5 after 2 (a gap)"},
        {"a line lost", [](SoakDataCheckTest& t) { t.Write(t.Journal(), Line(1)); }, "shrank"},
        {"a line rewritten", [](SoakDataCheckTest& t) { t.Write(t.Journal(), Line(1, "\"type\":\"session_start\",\"session\":1") + Line(2, "\"type\":\"event\",\"event\":\"y\"")); },
         "no longer where it was"},
        {"a damaged line", [](SoakDataCheckTest& t) { t.Write(t.Journal(), "{\"seq\":3,\n", true); }, "does not parse"},
        {"a torn line left unrepaired", [](SoakDataCheckTest& t) { t.Write(t.Journal(), "{\"seq\":3,", true); },
         nullptr},
        {"a session number again", [](SoakDataCheckTest& t) {
             // The sequence number 3 is correct here, so only the repeated session number can be
             // at fault.
             t.Write(t.Journal(), Line(3, "\"type\":\"session_start\",\"session\":1"), true);
         }, "session 1 starts after session 1"},
        {"a win the saved level does not show", [](SoakDataCheckTest& t) {
             // Winning level 3 should have moved the saved level past 3, but prefs still hold 3.
             t.Write(t.Journal(), Line(3, "\"type\":\"event\",\"event\":\"level_finish\",\"params\":{\"level\":3,\"result\":\"win\"}"), true);
         }, "the journal reports level 3 won but the saved level is 3"},
        {"a value of the wrong kind", [](SoakDataCheckTest& t) {
             t.Write(t.Journal(), Line(3, "\"type\":\"session_start\",\"session\":\"two\""), true);
         }, "wrong kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A file left by the case before, such as the one moved aside, would otherwise be reported
        // again.
        fs::remove_all(mDir);
        fs::create_directories(mDir + "/analytics");
        Write("prefs.json", Prefs(3, 1));
        Write(Journal(), Line(1, "\"type\":\"session_start\",\"session\":1") + Line(2));
        // A new checker for each case, so nothing remembered from the last one counts. It must
        // check the intact files before the damage is done.
        SoakDataCheck check(mDir);
        ASSERT_TRUE(check.Check().empty());
        c.damage(*this);
        if (!c.expected) {
            // A torn end is the kill's, not yet a fault: the next launch must cut it off before writing on.
            EXPECT_TRUE(check.Check().empty());
            EXPECT_EQ(check.tornTails(), 1);
            // The new line lands directly behind the torn bytes, so the file now holds one
            // finished line beginning {"seq":3,{"seq":3, which cannot be parsed.
            Write(Journal(), Line(3), true); // written on without the repair
            const std::vector<std::string> later = check.Check();
            ASSERT_FALSE(later.empty());
            EXPECT_NE(later.front().find("does not parse"), std::string::npos) << later.front();
            continue;
        }
        const std::vector<std::string> problems = check.Check();
        ASSERT_FALSE(problems.empty());
        bool found = false;
        // One kind of damage may raise several problems, so the expected text may be in any of
        // them.
        for (const std::string& p : problems)
            found = found || p.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << problems.front();
    }
}

// The purchase promises: a store that was told has a credit on record, each transaction paid once.
std::string StoreJson(const std::string& pendingTransaction, std::initializer_list<const char*> orders)
{
    // The pending list holds at most one purchase, while orders lists every transaction passed in.
    // A transaction in orders but not in pending is one the store has been told about.
    std::string out = "{\"format\":\"seekcozy-store\",\"owned\":{},\"pending\":[";
    if (!pendingTransaction.empty())
        out += "{\"product\":\"item_2\",\"transaction\":\"" + pendingTransaction + "\",\"receipt\":\"r\"}";
    out += "],\"orders\":[";
    bool first = true;
    for (const char* t : orders) {
        out += std::string(first ? "" : ",") + "{\"product\":\"item_2\",\"transaction\":\"" + t + "\"}";
        first = false;
    }
    return out + "]}";
}

std::string LedgerJson(std::initializer_list<const char*> transactions)
{
    std::string out = "{\"format\":\"seekcozy-purchase-ledger\",\"entries\":[";
    int seq = 0;
    for (const char* t : transactions) {
        // The counter is tested before it is raised and printed after, so entries are numbered
        // from 1 and the last number equals the count of entries. Only the first goes without a
        // comma.
        if (seq++ > 0)
            out += ",";
        out += "{\"seq\":" + std::to_string(seq) + ",\"transaction\":\"" + t +
               "\",\"product\":\"item_2\",\"coins\":1200}";
    }
    return out + "]}";
}

std::string PrefsCredited(int creditedUpTo)
{
    // Same level and session as Prefs(3, 1), so writing this over the baseline changes only how
    // far the ledger counts as credited.
    return "{\"format\":\"seekcozy-prefs\",\"values\":{\"qiullmoss_seekcozy_level\":{\"i\":3},"
           "\"quillmoss_sessions_counter\":{\"i\":1},\"seekcozy_purchases_credited_seq\":{\"i\":" +
           std::to_string(creditedUpTo) + "}},\"version\":1}";
}

std::string CreditLog(const char* transaction)
{
    // Has the shape of the game's own log line; the checker finds payments by this text, so its
    // wording must match what the checker looks for.
    return std::string("2027-01-01 00:00:00.000 I [StorePurchaser::CreditOwedCoins] credited 1200 coins for item_2 "
                       "transaction ") + transaction + "\n";
}

TEST_F(SoakDataCheckTest, APaidTransactionMustBeCreditedExactlyOnce)
{
    // The amount equals one ledger entry of 1200 coins, so one such event balances one entry and a
    // second one is too many.
    const std::string inapp =
        "\"type\":\"event\",\"event\":\"game_increase_currency\",\"params\":{\"item_name\":\"inapp_purchase\",\"coins_plus\":1200}";
    struct Case {
        const char* what;
        std::function<void(SoakDataCheckTest&)> state;
        const char* expected;  // null: all holds
    };
    const Case cases[] = {
        {"paid, recorded and credited", [&](SoakDataCheckTest& t) {
             t.Write("store.json", StoreJson("", {"GPA.1"}));
             t.Write("purchase_ledger.json", LedgerJson({"GPA.1"}));
             t.Write("prefs.json", PrefsCredited(1));
             t.Write("seekcozy.log", CreditLog("GPA.1"));
             // Brings the journal's in-app coins to 1200, the same as the ledger, so all the
             // records agree.
             t.Write(t.Journal(), Line(3, inapp), true);
         }, nullptr},
        {"still pending at the store, nothing recorded yet", [](SoakDataCheckTest& t) {
             // The order is known but still pending, so the store has not been told and a missing
             // credit is no fault yet.
             t.Write("store.json", StoreJson("GPA.1", {"GPA.1"}));
         }, nullptr},
        {"the store was told but no credit is on record", [](SoakDataCheckTest& t) {
             t.Write("store.json", StoreJson("", {"GPA.1"}));
         }, "the game has no record of crediting it"},
        {"paid twice by the log", [](SoakDataCheckTest& t) {
             t.Write("store.json", StoreJson("", {"GPA.1"}));
             t.Write("purchase_ledger.json", LedgerJson({"GPA.1"}));
             t.Write("prefs.json", PrefsCredited(1));
             // One ledger entry but two payment lines for it in the log.
             t.Write("seekcozy.log", CreditLog("GPA.1") + CreditLog("GPA.1"));
         }, "transaction GPA.1 was paid twice"},
        {"more in-app coins in the journal than the ledger paid", [&](SoakDataCheckTest& t) {
             t.Write("store.json", StoreJson("", {"GPA.1"}));
             t.Write("purchase_ledger.json", LedgerJson({"GPA.1"}));
             t.Write("prefs.json", PrefsCredited(1));
             // Two events make 2400 coins against the 1200 of the single ledger entry.
             t.Write(t.Journal(), Line(3, inapp) + Line(4, inapp), true);
         }, "more than the 1200 the ledger has paid"},
        {"a transaction twice in the ledger", [](SoakDataCheckTest& t) {
             t.Write("purchase_ledger.json", LedgerJson({"GPA.1", "GPA.1"}));
             // Credited up to 2, the ledger's last number, so the repeated transaction is the only
             // fault in this state.
             t.Write("prefs.json", PrefsCredited(2));
         }, "holds transaction GPA.1 twice"},
        {"a balance beyond the ledger", [](SoakDataCheckTest& t) {
             t.Write("purchase_ledger.json", LedgerJson({"GPA.1"}));
             // Credited up to entry 4 while the ledger holds only entry 1.
             t.Write("prefs.json", PrefsCredited(4));
         }, "but the ledger ends at 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(mDir);
        fs::create_directories(mDir + "/analytics");
        Write("prefs.json", Prefs(3, 1));
        Write(Journal(), Line(1, "\"type\":\"session_start\",\"session\":1") + Line(2));
        // The first check sees the folder without any purchase files, so everything the case
        // writes is new to it.
        SoakDataCheck check(mDir);
        ASSERT_TRUE(check.Check().empty());
        c.state(*this);
        const std::vector<std::string> problems = check.Check();
        if (!c.expected) {
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        bool found = false;
        for (const std::string& p : problems)
            found = found || p.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << (problems.empty() ? std::string("no problem reported") : problems.front());
    }
}

TEST_F(SoakDataCheckTest, CoinsTheLedgerOwesMustBePaidWithinAFewRuns)
{
    // Credited up to 0 with the ledger ending at 1: the 1200 coins of one entry are owed.
    Write("prefs.json", PrefsCredited(0));
    Write("store.json", StoreJson("", {"GPA.1"}));
    Write("purchase_ledger.json", LedgerJson({"GPA.1"}));
    SoakDataCheck check(mDir);
    // The checker counts the checks in which a debt stays open: six in a row are accepted and the
    // seventh reports it.
    for (int run = 1; run <= 6; ++run)
        EXPECT_TRUE(check.Check().empty()) << run;  // a kill before the credit is no fault by itself
    const std::vector<std::string> problems = check.Check();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("is still not paid"), std::string::npos) << problems[0];

    // Raising the credited number to 1 settles the debt, and the same checker must then stop
    // reporting it.
    Write("prefs.json", PrefsCredited(1));
    EXPECT_TRUE(check.Check().empty());
    EXPECT_EQ(check.paidTransactions(), 1);
    // No log is written in this test, so the credit has to be read from the other files.
    EXPECT_EQ(check.creditedTransactions(), 1);
}

} // namespace
