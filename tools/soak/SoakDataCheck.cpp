/*
 * Audits the game's data folder between runs and returns each broken rule as a line of text. One
 * object has to live through the whole soak, because most rules compare the folder with what
 * earlier checks saw: levels, session counts, journal positions, orders and log size. Check()
 * reads the journals first, and the later steps set their totals against the saved preferences,
 * the purchase ledger and the log. Each journal is read onward from the last complete line seen,
 * so a check costs only what was added, unless the journal's front was dropped.
 */
#include "SoakDataCheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr const char* kLevelKey = "qiullmoss_seekcozy_level";
constexpr const char* kSessionsKey = "quillmoss_sessions_counter";
// A larger prefs.json is reported by its size and not parsed.
constexpr std::uintmax_t kMaxPrefsBytes = 4UL * 1024 * 1024;
// Holds the ledger sequence number up to which the coins are already in the saved balance; higher
// entries are still owed.
constexpr const char* kCreditedKey = "seekcozy_purchases_credited_seq";
// Has to stay equal to the text the game logs: if it differs, no credit line is found and
// countCreditLines has nothing to count.
constexpr const char* kCreditLine = "[StorePurchaser::CreditOwedCoins] credited ";
// Coins a run owes from the ledger must be paid by then: a run gets to the point of paying them in
// far less than the shortest run of a kill soak, so this is a few runs, not a guess at timing.
constexpr int kOwedChecksAllowed = 6;

// Returns fewer bytes than asked when the file ends early, and an empty string when it cannot be
// opened or count is not positive. Callers lean on this: an empty text makes json::parse throw, so
// an unreadable file ends up in their parse error branch.
std::string ReadRange(const std::string& path, int64_t from, int64_t count)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(from);
    std::string text(static_cast<size_t>(std::max<int64_t>(0, count)), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

// Makes a damaged line fit for a report: at most 80 bytes, with control and non-ASCII bytes shown
// as '?', since a torn write can leave anything in it.
std::string Short(const std::string& s)
{
    std::string out;
    for (char c : s.substr(0, 80))
        out += (c >= 32 && c < 127) ? c : '?';
    return s.size() > 80 ? out + "..." : out;
}

} // namespace

SoakDataCheck::SoakDataCheck(std::string dataDir) : mDir(std::move(dataDir)) {}

// The three totals below cover all journals together. A journal reported as shrunk starts again
// from an empty record, so its earlier share leaves the sums.
int64_t SoakDataCheck::journalLines() const
{
    int64_t n = 0;
    for (const auto& [path, j] : mJournals)
        n += j.lines;
    return n;
}

int64_t SoakDataCheck::coinsEarned() const
{
    int64_t n = 0;
    for (const auto& [path, j] : mJournals)
        n += j.coinsPlus;
    return n;
}

int64_t SoakDataCheck::coinsSpent() const
{
    int64_t n = 0;
    for (const auto& [path, j] : mJournals)
        n += j.coinsMinus;
    return n;
}

// The game must have ended before this is called, as KillSoak does with Kill and Wait: file sizes
// are taken first and the contents read after, so a running writer would upset the comparison.
std::vector<std::string> SoakDataCheck::Check()
{
    std::vector<std::string> problems;
    checkAsideFiles(problems);
    std::error_code ec;
    // A journal met for the first time gets an empty record from the map and is read from byte 0.
    // An error while walking the folder ends the loop.
    for (fs::recursive_directory_iterator it(mDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".jsonl")
            checkJournal(it->path().string(), mJournals[it->path().string()], problems);
    }
    // Needs the journals read first: it compares the saved level with the highest level they
    // report as won.
    checkPrefs(problems);
    checkPurchases(problems);
    // Must stay last, because it moves mLogSize to the end of the log. Run before checkPurchases,
    // it would leave that step no new text to search for credit lines.
    countRepairs();
    return problems;
}

// Such a file stays in the folder, so every later check reports it again.
void SoakDataCheck::checkAsideFiles(std::vector<std::string>& problems)
{
    std::error_code ec;
    for (fs::recursive_directory_iterator it(mDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.find(".damaged-") != std::string::npos || name.find(".too-large-") != std::string::npos)
            problems.push_back("a file was moved aside: " + it->path().string());
    }
}

void SoakDataCheck::checkPrefs(std::vector<std::string>& problems)
{
    const std::string path = (fs::path(mDir) / "prefs.json").string();
    std::error_code ec;
    if (!fs::exists(path, ec))
        return; // killed before the first save
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxPrefsBytes) {
        problems.push_back("prefs.json cannot be read or is " + std::to_string(size) + " bytes");
        return;
    }
    json doc;
    try {
        doc = json::parse(ReadRange(path, 0, static_cast<int64_t>(size)));
    } catch (const std::exception& e) {
        problems.push_back(std::string("prefs.json does not parse: ") + e.what());
        return;
    }
    // The is_object test has to come first: value() throws on anything that is not an object.
    if (!doc.is_object() || doc.value("format", "") != "seekcozy-prefs" || !doc.contains("values") ||
        !doc["values"].is_object()) {
        problems.push_back("prefs.json is not a store of ours");
        return;
    }
    const json& values = doc["values"];
    // Numbers are stored as an object with the value under "i". A missing key or another shape
    // reads as 0, so a level that vanishes after having been saved shows up as going back.
    auto intValue = [&](const char* key) -> int64_t {
        const auto v = values.find(key);
        if (v == values.end() || !v->is_object() || !v->contains("i") || !(*v)["i"].is_number_integer())
            return 0;
        return (*v)["i"].get<int64_t>();
    };
    const int level = static_cast<int>(intValue(kLevelKey));
    const int64_t sessions = intValue(kSessionsKey);
    if (level < mLevel)
        problems.push_back("the saved level went back from " + std::to_string(mLevel) + " to " + std::to_string(level));
    if (sessions < mSessions)
        problems.push_back("the session counter went back from " + std::to_string(mSessions) + " to " +
                           std::to_string(sessions));
    int wonInJournal = 0;
    for (const auto& [p, j] : mJournals)
        wonInJournal = std::max(wonInJournal, j.maxWonLevel);
    // The saved level is the one to play next, so it must lie above every won one: with level 12
    // won, a saved 13 passes and a saved 12 is reported. Level 0 means none was saved and is
    // skipped.
    if (level > 0 && wonInJournal >= level)
        problems.push_back("the journal reports level " + std::to_string(wonInJournal) +
                           " won but the saved level is " + std::to_string(level));
    // Keeps the highest value seen, so after a step back the next checks still measure against the
    // old peak.
    mLevel = std::max(mLevel, level);
    mSessions = std::max(mSessions, sessions);

    const std::string statePath = (fs::path(mDir) / "analytics" / "app_metrics_state.json").string();
    if (fs::exists(statePath, ec)) {
        try {
            const json state = json::parse(ReadRange(statePath, 0, 64UL * 1024));
            const int64_t n = state.value("sessions", int64_t{0});
            if (n < mMetricsSessions)
                problems.push_back("the app-metrics session count went back from " + std::to_string(mMetricsSessions) +
                                   " to " + std::to_string(n));
            mMetricsSessions = std::max(mMetricsSessions, n);
        } catch (const std::exception& e) {
            problems.push_back(std::string("app_metrics_state.json does not parse: ") + e.what());
        }
    }
}

// Resumes at j.size, the end of the last complete line read, and uses the last parsed line as an
// anchor: finding it unchanged at its old offset shows that the file was only appended to.
void SoakDataCheck::checkJournal(const std::string& path, Journal& j, std::vector<std::string>& problems)
{
    std::error_code ec;
    const int64_t size = static_cast<int64_t>(fs::file_size(path, ec));
    if (ec)
        return;
    // A file that lost its front and then grew can be as long as before, so size alone is not
    // enough and the anchor's bytes are compared too.
    const bool moved = size < j.size || (!j.lastLine.empty() && ReadRange(path, j.lastLineStart, static_cast<int64_t>(
                                                                      j.lastLine.size())) != j.lastLine);
    if (moved && followDroppedFront(path, size, j, problems)) {
        // the front went; the check goes on after the last line seen
    } else if (size < j.size) {
        problems.push_back(path + " shrank from " + std::to_string(j.size) + " to " + std::to_string(size) +
                           " bytes: lines were lost");
        // Forgets the journal after reporting the loss, so the next check reads it from the start
        // instead of repeating the same message.
        j = Journal{};
        return;
    }
    // Tested again because a successful followDroppedFront has moved or cleared the anchor. It
    // fails only where the file was changed in place without getting shorter.
    if (!j.lastLine.empty() && ReadRange(path, j.lastLineStart, static_cast<int64_t>(j.lastLine.size())) != j.lastLine) {
        problems.push_back(path + ": a line seen before is no longer where it was");
    }
    const std::string added = ReadRange(path, j.size, size - j.size);
    size_t pos = 0;
    while (pos < added.size()) {
        const size_t nl = added.find('\n', pos);
        if (nl == std::string::npos) {
            // A kill can cut a write at a page boundary; the game cuts such a line off when it starts again.
            // It is looked at again by the next check: left unrepaired, the next line would not parse.
            ++mTornTails;
            break;
        }
        // Lines are counted before parsing, so a bad one has a number too. The count runs over all
        // lines read so far, and after a dropped front it is no longer the position in the file.
        const std::string line = added.substr(pos, nl - pos);
        const int64_t lineStart = j.size + static_cast<int64_t>(pos);
        pos = nl + 1;
        ++j.lines;
        json doc;
        try {
            doc = json::parse(line);
        } catch (const std::exception&) {
            problems.push_back(path + " line " + std::to_string(j.lines) + " does not parse: \"" + Short(line) + "\"");
            continue;
        }
        // Set only for a line that parsed, so an unreadable line never becomes the anchor.
        j.lastLine = line + "\n";
        j.lastLineStart = lineStart;
        if (!doc.is_object())
            continue;
        try {
            account(path, doc, j, problems);
        } catch (const json::exception& e) {
            problems.push_back(path + " line " + std::to_string(j.lines) + " has a value of the wrong kind: " + e.what());
        }
    }
    // Stops before a torn tail. With j.size 1000 and 250 added bytes whose last newline is at
    // offset 199, pos is 200 and j.size becomes 1200; the last 50 bytes are read again next time.
    j.size += static_cast<int64_t>(std::min(pos, added.size()));
}

// Tells an intended trim of the oldest lines from a loss. On true, the record has been moved to
// the new offsets and checkJournal can read on; on false, it goes on to its own loss checks. The
// path must end in ".jsonl", which Check() ensures.
bool SoakDataCheck::followDroppedFront(const std::string& path, int64_t size, Journal& j,
                                       std::vector<std::string>& problems)
{
    // The journal keeps its count of dropped lines in its cursor, <name>.sent beside it.
    const std::string cursorPath = path.substr(0, path.size() - std::string(".jsonl").size()) + ".sent";
    int64_t dropped = 0;
    try {
        dropped = json::parse(ReadRange(cursorPath, 0, 4096)).value("dropped", int64_t{0});
    } catch (const std::exception&) {
        // A missing, empty or unparsable cursor proves no trim.
        return false;
    }
    if (dropped <= j.dropped)
        return false;  // no line was counted as dropped: a loss
    j.dropped = dropped;
    const std::string text = ReadRange(path, 0, size);
    const size_t at = j.lastLine.empty() ? std::string::npos : text.find(j.lastLine);
    if (at != std::string::npos) {
        // Moves the anchor to its new place: a 40-byte line once at offset 5000 and now found at
        // 2000 gives j.size 2040, and reading goes on from there.
        j.lastLineStart = static_cast<int64_t>(at);
        j.size = static_cast<int64_t>(at + j.lastLine.size());
        return true;
    }
    // Every line seen before was dropped: what is left must come after them.
    const size_t nl = text.find('\n');
    if (nl != std::string::npos) {
        // Parses without exceptions; a broken first line gives a non-object and so sequence number
        // 0, which is reported below.
        const json first = json::parse(text.substr(0, nl), nullptr, false);
        const int64_t seq = first.is_object() ? first.value("seq", int64_t{0}) : 0;
        if (seq <= j.lastSeq) {
            problems.push_back(path + ": after its oldest lines were dropped it begins at sequence number " +
                               std::to_string(seq) + ", not after " + std::to_string(j.lastSeq));
            return false;
        }
        // Lets account() accept the first remaining line without calling it a gap: after 120, a
        // file that now begins at 301 sets lastSeq to 300.
        j.lastSeq = seq - 1;
    }
    j.size = 0;
    j.lastLine.clear();
    j.lastLineStart = 0;
    return true;
}

// Adds one parsed line to the journal's totals. A value of the wrong type makes value() throw;
// checkJournal reports that, and what was updated before the throw stays.
void SoakDataCheck::account(const std::string& path, const json& doc, Journal& j, std::vector<std::string>& problems)
{
    {
        if (const auto seq = doc.find("seq"); seq != doc.end() && seq->is_number_integer()) {
            const int64_t n = seq->get<int64_t>();
            // Numbers must rise by exactly one, the first being 1. Taking over n even after a
            // fault keeps one gap to one message: 7 then 10 is reported, 11 is not.
            if (n != j.lastSeq + 1)
                problems.push_back(path + " line " + std::to_string(j.lines) + ": sequence number " + std::to_string(n) +
                                   " after " + std::to_string(j.lastSeq) +
                                   (n <= j.lastSeq ? " (duplicate or out of order)" : " (a gap)"));
            j.lastSeq = n;
        }
        if (doc.value("type", "") == "session_start") {
            const int64_t s = doc.value("session", int64_t{0});
            if (s <= j.lastSession)
                problems.push_back(path + ": session " + std::to_string(s) + " starts after session " +
                                   std::to_string(j.lastSession));
            j.lastSession = std::max(j.lastSession, s);
        }
        const json params = doc.value("params", json::object());
        if (!params.is_object())
            return;
        const std::string event = doc.value("event", "");
        if (event == "game_increase_currency")
            j.coinsPlus += params.value("coins_plus", int64_t{0});
        // Purchased coins count in both totals; this separate one is what checkPurchases holds
        // against the ledger.
        if (event == "game_increase_currency" && params.value("item_name", "") == "inapp_purchase")
            j.inappCoins += params.value("coins_plus", int64_t{0});
        if (event == "game_decrease_currency")
            j.coinsMinus += params.value("coins_minus", int64_t{0});
        else if (event == "level_finish" && params.value("result", "") == "win")
            j.maxWonLevel = std::max(j.maxWonLevel, params.value("level", 0));
    }
}

// Repairs only add to a counter for the summary and are not problems, since a kill is expected to
// tear lines.
void SoakDataCheck::countRepairs()
{
    // The game's own account of what it mended at start-up (a torn journal line, a damaged store).
    const std::string path = (fs::path(mDir) / "seekcozy.log").string();
    std::error_code ec;
    const int64_t size = static_cast<int64_t>(fs::file_size(path, ec));
    if (ec)
        return;
    if (size < mLogSize)
        mLogSize = 0; // a new log
    const std::string added = ReadRange(path, mLogSize, size - mLogSize);
    for (size_t at = added.find("torn or damaged line"); at != std::string::npos; at = added.find("torn or damaged line", at + 1))
        ++mRepairsLogged;
    mLogSize = size;
}

void SoakDataCheck::countCreditLines(const std::string& added, std::vector<std::string>& problems)
{
    // "... credited 1200 coins for item_2 transaction GPA.1f2e..." once per paid transaction, ever
    for (size_t at = added.find(kCreditLine); at != std::string::npos; at = added.find(kCreditLine, at + 1)) {
        const size_t end = added.find('\n', at);
        if (end == std::string::npos)
            break; // a line cut by the kill
        const std::string line = added.substr(at, end - at);
        const size_t t = line.rfind(" transaction ");
        if (t == std::string::npos)
            continue;
        const std::string transaction = line.substr(t + 13);
        // Counts last through the whole soak, so a second credit in a later run is caught.
        // Comparing with exactly 2 reports each transaction once, however often it repeats.
        if (++mCreditLines[transaction] == 2)
            problems.push_back("transaction " + transaction + " was paid twice");
    }
}

// Follows each payment through three files: the store's orders, the game's ledger of what it owes,
// and the number in the preferences up to which the ledger has been paid out.
void SoakDataCheck::checkPurchases(std::vector<std::string>& problems)
{
    // A missing file is no problem here, as a kill may come before its first save. The document
    // then stays null and the is_object tests below skip it.
    const auto readJson = [&](const char* name, json& out) {
        const std::string path = (fs::path(mDir) / name).string();
        std::error_code ec;
        if (!fs::exists(path, ec))
            return false;
        try {
            out = json::parse(ReadRange(path, 0, 4UL * 1024 * 1024));
            return true;
        } catch (const std::exception& e) {
            problems.push_back(std::string(name) + " does not parse: " + e.what());
            return false;
        }
    };
    json store, ledgerDoc, prefs;
    readJson("store.json", store);
    readJson("purchase_ledger.json", ledgerDoc);
    readJson("prefs.json", prefs);

    std::set<std::string> pending;
    if (store.is_object()) {
        for (const json& p : store.value("pending", json::array()))
            if (p.is_object())
                pending.insert(p.value("transaction", ""));
        // Orders are remembered across checks, so one that later leaves store.json must still be
        // pending or in the ledger.
        for (const json& o : store.value("orders", json::array()))
            if (o.is_object() && !o.value("transaction", "").empty())
                mOrders[o.value("transaction", "")] = o.value("product", "");
    }

    std::map<std::string, std::pair<int64_t, int64_t>> ledger; // transaction -> (seq, coins)
    int64_t lastSeq = 0;
    if (ledgerDoc.is_object()) {
        for (const json& e : ledgerDoc.value("entries", json::array())) {
            if (!e.is_object())
                continue;
            const std::string transaction = e.value("transaction", "");
            const int64_t seq = e.value("seq", int64_t{0});
            // A repeated transaction is reported and the first entry kept, so its coins count once
            // in the sums below.
            if (!ledger.emplace(transaction, std::make_pair(seq, e.value("coins", int64_t{0}))).second)
                problems.push_back("the purchase ledger holds transaction " + transaction + " twice");
            if (seq <= lastSeq)
                problems.push_back("the purchase ledger's numbers go back at " + std::to_string(seq));
            lastSeq = std::max(lastSeq, seq);
        }
    }
    int64_t creditedUpTo = 0;
    if (prefs.is_object() && prefs.contains("values") && prefs["values"].is_object()) {
        const json& values = prefs["values"];
        if (const auto v = values.find(kCreditedKey); v != values.end() && v->is_object() && v->contains("i") &&
                                                      (*v)["i"].is_number_integer())
            creditedUpTo = (*v)["i"].get<int64_t>();
    }
    // The balance may lag behind the ledger but never lead it: being ahead means coins were paid
    // for an entry that is not on record.
    if (creditedUpTo > lastSeq)
        problems.push_back("the balance holds ledger entries up to " + std::to_string(creditedUpTo) +
                           " but the ledger ends at " + std::to_string(lastSeq));

    // A payment the store no longer offers was confirmed: its credit must be on record.
    for (const auto& [transaction, product] : mOrders)
        if (!pending.count(transaction) && !ledger.count(transaction))
            problems.push_back("the store was told that " + product + " transaction " + transaction +
                               " is complete, but the game has no record of crediting it");

    int64_t paidCoins = 0;
    // Counted afresh from the whole ledger at each check, so it is the current number of paid
    // entries, not a running sum.
    mCredited = 0;
    for (const auto& [transaction, entry] : ledger) {
        // With entries 1 (1200 coins) and 2 (500 coins) and creditedUpTo 1, paidCoins is 1200 and
        // entry 2 is owed. An entry may be found owed at six checks; the seventh reports it.
        if (entry.first <= creditedUpTo) {
            paidCoins += entry.second;
            ++mCredited;
            mOwedFor.erase(transaction);
        } else if (++mOwedFor[transaction] > kOwedChecksAllowed) {
            problems.push_back("transaction " + transaction + " has been owed for " +
                               std::to_string(mOwedFor[transaction]) + " runs and is still not paid");
        }
    }
    // Only an excess is a fault. A journal with fewer coins than the ledger paid passes, and each
    // journal is compared on its own.
    for (const auto& [path, j] : mJournals)
        if (j.inappCoins > paidCoins)
            problems.push_back(path + " reports " + std::to_string(j.inappCoins) +
                               " in-app coins credited, more than the " + std::to_string(paidCoins) +
                               " the ledger has paid: a transaction was paid twice");

    // the log's account of each payment (read since the last check)
    const std::string path = (fs::path(mDir) / "seekcozy.log").string();
    std::error_code ec;
    const int64_t size = static_cast<int64_t>(fs::file_size(path, ec));
    // Reads from the old mLogSize without moving it; countRepairs goes over the same text next and
    // then moves it.
    if (!ec && size >= mLogSize)
        countCreditLines(ReadRange(path, mLogSize, size - mLogSize), problems);
}
