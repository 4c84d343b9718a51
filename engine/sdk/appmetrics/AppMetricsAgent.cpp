/*
 * Collects analytics reports as JSON lines in memory and appends them to a journal file under the
 * data directory, each with a growing sequence number. Report calls build a body and pass it to
 * Buffer, which drops it, keeps it or triggers FlushLocked; SendEventsBuffer and PauseSession
 * flush on demand. Activate has to run before anything is written, because it sets the journal
 * path and picks up the last sequence number. One mutex guards this state, and FlushLocked expects
 * its caller to hold it.
 */
#include "engine/sdk/appmetrics/AppMetricsAgent.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <type_traits>

namespace eng {

namespace {

constexpr size_t kMaxBuffered = 1000; // before activation nothing can be written; keep memory bounded

// Each value keeps its JSON type, so an int64_t becomes a number and a bool becomes true or false.
// When a key repeats, the last value wins.
nlohmann::ordered_json ToJson(const AppMetricsParams& params)
{
    nlohmann::ordered_json obj = nlohmann::ordered_json::object();
    for (const auto& entry : params) {
        const auto& key = entry.first;
        std::visit([&obj, &key](const auto& v) { obj[key] = v; }, entry.second);
    }
    return obj;
}

// Indent -1 keeps the report on one line, which the journal format depends on. Invalid UTF-8 is
// replaced, where the default handler would throw.
std::string Dump(const nlohmann::ordered_json& j)
{
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Drops a trailing partial line (left by a crash in the middle of a write) and returns the
// sequence number of the last whole line.
int64_t RepairJournal(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 0;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // A whole line ends with a newline, so text after the last one is cut: with 120 bytes and the
    // last newline at index 99, the first 100 bytes stay.
    if (!content.empty() && content.back() != '\n') {
        const size_t lastNewline = content.rfind('\n');
        const size_t keep = lastNewline == std::string::npos ? 0 : lastNewline + 1;
        if (::truncate(path.c_str(), static_cast<off_t>(keep)) != 0)
            Log::Error("[AppMetrics] cannot repair " + path + ": " + std::strerror(errno));
        else
            Log::Warning("[AppMetrics] dropped a torn line at the end of " + path);
        content.resize(keep);
    }
    if (content.empty())
        return 0;
    const size_t end = content.size() - 1;
    const size_t start = content.rfind('\n', end - 1);
    const std::string last = content.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
    try {
        const auto j = nlohmann::json::parse(last);
        return j.value("seq", int64_t{0});
    } catch (const std::exception&) {
        return 0;
    }
}

// Writes the whole line or, on failure, cuts the file back to its old end, so that a later flush
// can append the same report again.
bool AppendWhole(int fd, const std::string& line)
{
    const off_t before = ::lseek(fd, 0, SEEK_END);
    size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Never leave half a line behind.
            if (before >= 0 && ::ftruncate(fd, before) != 0)
                Log::Error(std::string("[AppMetrics] cannot undo a partial line: ") + std::strerror(errno));
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

void AppMetricsAgent::Activate(const AppMetricsConfig& config)
{
    std::lock_guard lock(mMutex);
    mConfig = config;
    const std::string dir = Paths::Join(Paths::DataDir(), "analytics");
    if (!Paths::EnsureDir(dir))
        Log::Error("[AppMetrics] cannot create " + dir);
    mJournalPath = Paths::Join(dir, "app_metrics.jsonl");
    // The maximum keeps the numbering from going backwards when Activate runs again: 12 in memory
    // and 9 in the file continues with 13.
    mSequence = std::max(mSequence, RepairJournal(mJournalPath));
    mActivated = true;
    mPaused = false;
    if (mConfig.logs)
        Log::Info("[AppMetrics] activated; journal " + mJournalPath);
}

bool AppMetricsAgent::activated() const
{
    std::lock_guard lock(mMutex);
    return mActivated;
}

void AppMetricsAgent::ReportEvent(const std::string& name, const AppMetricsParams& params)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["type"] = "event";
    body["event"] = name;
    body["params"] = ToJson(params);
    Buffer(Dump(body));
}

void AppMetricsAgent::ReportRevenue(double price, const std::string& currency)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["type"] = "revenue";
    body["price"] = price;
    body["currency"] = currency;
    Buffer(Dump(body));
}

void AppMetricsAgent::Buffer(std::string lineBody)
{
    std::lock_guard lock(mMutex);
    if (!mConfig.statisticsSending)
        return;
    // Keeps the newest kMaxBuffered reports: the 1001st pushes out the first.
    if (mBuffer.size() >= kMaxBuffered) {
        Log::Warning("[AppMetrics] buffer full; the oldest report is dropped");
        mBuffer.erase(mBuffer.begin());
    }
    mBuffer.push_back(std::move(lineBody));
    if (mActivated && mBuffer.size() >= BufferLimit)
        FlushLocked();
}

bool AppMetricsAgent::SendEventsBuffer()
{
    std::lock_guard lock(mMutex);
    return FlushLocked();
}

bool AppMetricsAgent::FlushLocked()
{
    if (mBuffer.empty())
        return true;
    if (!mActivated)
        return false;
    const int fd = ::open(mJournalPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("[AppMetrics] cannot open " + mJournalPath + ": " + std::strerror(errno));
        return false;
    }
    size_t sent = 0;
    bool ok = true;
    // Bodies come from ReportEvent or ReportRevenue and are never empty objects, so cutting the
    // first brace and adding a comma gives valid JSON. With mSequence at 41, a body starting
    // {"type" becomes {"seq":42,"type".
    for (const std::string& body : mBuffer) {
        // The sequence number goes first: {"seq":N, ...body}
        const std::string line = "{\"seq\":" + std::to_string(mSequence + 1) + "," + body.substr(1) + "\n";
        if (!AppendWhole(fd, line)) {
            Log::Error("[AppMetrics] cannot write " + mJournalPath + ": " + std::strerror(errno));
            ok = false;
            break;
        }
        // Advances only after a whole line is written, so a failed report takes the same number on
        // the next flush.
        ++mSequence;
        ++sent;
    }
    // A failed fsync is only logged: the lines are already in the file, and keeping the reports
    // would write them twice.
    if (::fsync(fd) != 0 && ok)
        Log::Warning(std::string("[AppMetrics] fsync failed: ") + std::strerror(errno));
    ::close(fd);
    // Removes just the written prefix; the failed report and those after it stay in order for the
    // next attempt.
    mBuffer.erase(mBuffer.begin(), mBuffer.begin() + static_cast<std::ptrdiff_t>(sent));
    return ok;
}

void AppMetricsAgent::PauseSession()
{
    std::lock_guard lock(mMutex);
    mPaused = true;
    FlushLocked();
}

void AppMetricsAgent::ResumeSession()
{
    std::lock_guard lock(mMutex);
    mPaused = false;
}

void AppMetricsAgent::SetStatisticsSending(bool enabled)
{
    std::lock_guard lock(mMutex);
    mConfig.statisticsSending = enabled;
    // Reports still waiting are discarded too, so nothing collected before the switch is written
    // later.
    if (!enabled)
        mBuffer.clear();
}

size_t AppMetricsAgent::BufferedCount() const
{
    std::lock_guard lock(mMutex);
    return mBuffer.size();
}

int64_t AppMetricsAgent::LastSequenceNumber() const
{
    std::lock_guard lock(mMutex);
    return mSequence;
}

std::string AppMetricsAgent::JournalPath() const
{
    std::lock_guard lock(mMutex);
    return mJournalPath;
}

} // namespace eng
