#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What a soak checks in the game's data folder after every run of the game, killed or not:
//   - prefs.json parses as our store; every *.jsonl journal line is a whole JSON object (a torn last line
//     left by a kill is counted, and must be gone by the next check);
//   - no file was moved aside as damaged or too large;
//   - the saved level and the session counters never go back, and the saved level is past every
//     level the journal reports as won;
//   - journal sequence numbers run 1, 2, 3, ... with no duplicate, gap or step back, and what an
//     earlier check saw of a journal is still there (no line lost);
//   - session numbers in the journal only grow;
//   - every paid transaction is credited exactly once: each payment the store charged and no longer
//     holds as pending is in the game's purchase ledger (the store was told only after the credit was
//     recorded), the ledger holds each transaction once, coins the ledger owes are paid within a few
//     runs, no transaction is logged as paid twice, and the in-app coins in a journal never exceed
//     what the ledger has paid.
// Journals are read from where the previous check stopped, so a check stays cheap as they grow.
class SoakDataCheck
{
public:
    explicit SoakDataCheck(std::string dataDir);

    // Problems found since the last check; empty when all holds.
    std::vector<std::string> Check();

    int savedLevel() const { return mLevel; }
    int64_t savedSessions() const { return mSessions; }
    int64_t journalLines() const;
    int64_t coinsEarned() const;
    int64_t coinsSpent() const;
    int journalRepairsLogged() const { return mRepairsLogged; }
    // Journal ends seen torn by a kill (not a problem by itself: the game must repair them).
    int tornTails() const { return mTornTails; }
    // Payments the store charged, and those the game has paid (coins in the balance), so far.
    int paidTransactions() const { return static_cast<int>(mOrders.size()); }
    int creditedTransactions() const { return mCredited; }

private:
    struct Journal {
        int64_t size = 0;        // bytes checked so far
        int64_t lastLineStart = 0;
        std::string lastLine;    // the last whole line seen, to find it again where it was
        int64_t lines = 0;
        int64_t lastSeq = 0;
        int64_t lastSession = 0;
        int64_t coinsPlus = 0;
        int64_t coinsMinus = 0;
        int maxWonLevel = 0;
        int64_t inappCoins = 0;  // coins_plus of "inapp_purchase" increases
        int64_t dropped = 0;     // the cursor's count of lines the game dropped to keep the journal in bounds
    };

    void checkPrefs(std::vector<std::string>& problems);
    void checkJournal(const std::string& path, Journal& journal, std::vector<std::string>& problems);
    // After the game dropped the journal's oldest lines: true when what is left continues what was seen.
    bool followDroppedFront(const std::string& path, int64_t size, Journal& journal, std::vector<std::string>& problems);
    void account(const std::string& path, const nlohmann::json& line, Journal& journal, std::vector<std::string>& problems);
    void checkAsideFiles(std::vector<std::string>& problems);
    void countRepairs();
    void checkPurchases(std::vector<std::string>& problems);
    void countCreditLines(const std::string& added, std::vector<std::string>& problems);

    std::string mDir;
    int mLevel = 0;
    int64_t mSessions = 0;
    int64_t mMetricsSessions = 0;
    std::map<std::string, Journal> mJournals;
    int64_t mLogSize = 0;
    int mRepairsLogged = 0;
    int mTornTails = 0;
    std::map<std::string, std::string> mOrders;    // transaction -> product, every payment seen
    std::map<std::string, int> mOwedFor;           // transaction -> checks it has been owed
    std::map<std::string, int> mCreditLines;       // transaction -> "credited" log lines seen
    int mCredited = 0;
};
