/*
 * Numbers report lines, writes them to a file per source and posts the unacknowledged ones to an
 * HTTP collector, one batch at a time. Append does the writing; Pump starts a batch through
 * startBatch or settles an answered one through finishBatch, which moves the cursor on only after
 * a 2xx answer. The state rests on two numbers: mSequence, the last one handed out, and mAcked,
 * the last one settled; what lies between them is pending. Open has to come first, as it rebuilds
 * both from disk and registers the journal for PumpAll. mMutex guards each journal's state, a
 * separate mutex the process-wide list.
 */
#include "engine/sdk/journal/AnalyticsJournal.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/LogExcerpt.h"
#include "engine/core/Paths.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/web/WebRequest.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>

namespace eng {

namespace {

constexpr std::size_t kMaxLineBytes = 64 * 1024;        // a longer line is damaged data, not a report
constexpr std::size_t kMaxCursorBytes = 4 * 1024;
constexpr off_t kCompactAboveBytes = 1024 * 1024;       // an all-delivered journal above this starts afresh
constexpr off_t kJournalChunkBytes = 64 * 1024;         // the first piece of the tail a repair reads
constexpr size_t kMaxJournalScanBytes = 4 * 1024 * 1024; // the most of it a repair reads

std::string tag(const std::string& source) { return "[AnalyticsJournal:" + source + "] "; }

int64_t nowUnixMillis()
{
    return (Clock::UtcNow().Ticks() - DateTime::UnixEpochTicks) / (DateTime::TicksPerSecond / 1000);
}

// Returns true only when the entire line went out; otherwise it cuts the file back to its old
// length. That cut would also remove whatever another writer had added meanwhile, so callers must
// be the sole writer; Append holds mMutex for this.
bool appendWhole(int fd, const std::string& line, const std::string& source)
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
                Log::Error(tag(source) + "cannot undo a partial line: " + std::strerror(errno));
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// Yields -1 for anything that is not a JSON object with an integer "seq". The callers differ on
// the rest: repairJournal accepts only numbers above 0, readUnsent only those above mAcked.
int64_t seqOf(const std::string& line)
{
    if (line.size() > kMaxLineBytes)
        return -1;
    try {
        const auto j = nlohmann::json::parse(line);
        if (!j.is_object())
            return -1;
        const auto it = j.find("seq");
        return it != j.end() && it->is_number_integer() ? it->get<int64_t>() : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

// After a crash the journal may end in a line that is torn (no newline) or damaged (not a report
// of ours). Such lines at the end are cut off and the sequence continues after the last whole
// line's number, so no number is handed out twice. Only the tail is read, however long the file.
int64_t repairJournal(const std::string& path, const std::string& source)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
        ::close(fd);
        return 0;
    }
    const off_t size = st.st_size;
    // The tail, read in growing pieces until a whole line of ours turns up (or the bound is reached).
    std::string tail;
    off_t tailStart = size;
    int64_t lastSeq = 0;
    off_t keep = 0;
    int damagedLines = 0;
    // Each pass doubles the piece and reads it again from the file's end: a 200 KiB file is tried
    // at 64, 128 and then 200 KiB. At 4 MiB the search gives up.
    for (off_t want = std::min<off_t>(size, kJournalChunkBytes);; want = std::min<off_t>(size, want * 2)) {
        tailStart = size - want;
        tail.assign(static_cast<size_t>(want), '\0');
        if (::pread(fd, tail.data(), tail.size(), tailStart) != static_cast<ssize_t>(tail.size())) {
            Log::Error(tag(source) + "cannot read " + path + ": " + std::strerror(errno));
            ::close(fd);
            return 0;
        }
        // Unless the tail is the whole file, its first line may be cut: lines start after its first newline.
        size_t first = 0;
        if (tailStart > 0) {
            const size_t nl = tail.find('\n');
            first = nl == std::string::npos ? tail.size() : nl + 1;
        }
        // Starts over because a larger piece contains the lines already counted in the pass
        // before.
        damagedLines = 0;
        for (size_t end = tail.size(); end > first;) {
            size_t lineStart = first;
            // Looks for the newline before the one that ends this line, hence end - 2. With a tail
            // of "a\nbc\n", end is 5, the search from index 3 finds the newline at 1, and the line
            // is "bc\n" starting at 2.
            if (end >= 2) {
                const size_t nl = tail.rfind('\n', end - 2);
                if (nl != std::string::npos)
                    lineStart = std::max(first, nl + 1);
            }
            const std::string line = tail.substr(lineStart, end - lineStart);
            // Without its newline a line counts as torn even if it would parse, since the next
            // append would be glued to it.
            if (line.back() == '\n') {
                const int64_t seq = seqOf(line.substr(0, line.size() - 1));
                if (seq > 0) {
                    lastSeq = seq;
                    // A position in the file, not in the tail: the first byte after the last good
                    // line, where the cut is made.
                    keep = tailStart + static_cast<off_t>(end);
                    break;
                }
            }
            ++damagedLines;
            end = lineStart;
        }
        if (lastSeq > 0 || want == size || want >= static_cast<off_t>(kMaxJournalScanBytes))
            break;
    }
    // Reached only when the start of the file was not read. A file read in full without a good
    // line falls through instead, with keep at 0, and is emptied.
    if (lastSeq == 0 && tailStart > 0) {
        // Megabytes without one report of ours: not a journal we can continue.
        ::close(fd);
        const std::string aside = path + ".damaged-" + std::to_string(nowUnixMillis());
        if (::rename(path.c_str(), aside.c_str()) != 0)
            Log::Error(tag(source) + "cannot move " + path + " aside: " + std::strerror(errno));
        Log::Error(tag(source) + path + " ends in " + std::to_string(kMaxJournalScanBytes) +
                   " bytes without a whole report; moved aside as " + aside);
        return 0;
    }
    if (keep < size) {
        const std::string_view dropped(tail.data() + (keep - tailStart), static_cast<size_t>(size - keep));
        if (::ftruncate(fd, keep) != 0) {
            Log::Error(tag(source) + "cannot repair " + path + ": " + std::strerror(errno));
        } else {
            Log::Warning(tag(source) + "dropped " + std::to_string(damagedLines) + " torn or damaged line(s), " +
                         std::to_string(size - keep) + " bytes, at the end of " + path + " (\"" + LogExcerpt(dropped) +
                         "\"); the sequence continues after " + std::to_string(lastSeq));
        }
    }
    ::close(fd);
    return lastSeq;
}

bool isHttp(const std::string& url)
{
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// Never destroyed: journals owned by other statics may still unregister while the process exits.
struct Registry {
    std::mutex mutex;
    std::vector<AnalyticsJournal*> journals;
};

Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

// Adding is idempotent, so opening the same journal twice does not get it pumped twice per frame.
void registerJournal(AnalyticsJournal* journal)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (std::find(r.journals.begin(), r.journals.end(), journal) == r.journals.end())
        r.journals.push_back(journal);
}

void unregisterJournal(AnalyticsJournal* journal)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.journals.erase(std::remove(r.journals.begin(), r.journals.end(), journal), r.journals.end());
}

}  // namespace

void AnalyticsJournal::PumpAll(double now)
{
    // Pumps from a copy, with the list's mutex released. Open takes mMutex first and the list's
    // mutex second; holding the list while Pump takes mMutex would reverse that order and could
    // deadlock.
    std::vector<AnalyticsJournal*> journals;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        journals = r.journals;
    }
    for (AnalyticsJournal* journal : journals)
        journal->Pump(now);
}

CollectorSettings CollectorSettings::FromPlatformSettings()
{
    CollectorSettings s;
    s.url = PlatformSettings::GetString("collector.url", "");
    // Clamped while still a double, so a negative or huge setting never reaches the conversion to
    // an unsigned size; 0 becomes a batch of one line.
    s.batchSize = static_cast<std::size_t>(std::clamp(PlatformSettings::GetNumber("collector.batch_size", 50), 1.0, 1000.0));
    s.timeoutSeconds = std::clamp(PlatformSettings::GetNumber("collector.timeout", 10), 0.05, 120.0);
    s.retryMinSeconds = std::clamp(PlatformSettings::GetNumber("collector.retry_min", 2), 0.0, 3600.0);
    // The minimum is the lower bound here, so the back-off ceiling cannot fall below its first
    // step. As the minimum is at most 3600, the bounds stay in the order clamp requires.
    s.retryMaxSeconds = std::clamp(PlatformSettings::GetNumber("collector.retry_max", 300), s.retryMinSeconds, 86400.0);
    return s;
}

AnalyticsJournal::~AnalyticsJournal()
{
    unregisterJournal(this);
    if (mInFlight)
        mInFlight->Abort();
}

bool AnalyticsJournal::Open(const std::string& dir, const std::string& source)
{
    std::lock_guard lock(mMutex);
    mSource = source;
    if (!Paths::EnsureDir(dir)) {
        Log::Error(tag(mSource) + "cannot create " + dir);
        mOpen = false;
        return false;
    }
    mPath = Paths::Join(dir, source + ".jsonl");
    mCursorPath = Paths::Join(dir, source + ".sent");
    std::string cursor;
    mAcked = 0;
    // A missing cursor file is normal for a new journal and leaves mAcked at 0. So does one that
    // cannot be parsed, which means every line still on disk is posted again.
    if (ReadSmallFile(mCursorPath, kMaxCursorBytes, &cursor)) {
        try {
            mAcked = std::max<int64_t>(0, nlohmann::json::parse(cursor).value("acked_seq", int64_t{0}));
        } catch (const std::exception&) {
            Log::Error(tag(mSource) + "damaged " + mCursorPath + "; every line on disk counts as not delivered");
        }
    }
    // Takes the highest number known from any source, so none is reused. If the file ends at 57
    // and the cursor says 40, the next line gets 58 and 41 to 57 are pending. After a compaction
    // the file yields 0 and the cursor alone carries the count on.
    mSequence = std::max({mSequence, mAcked, repairJournal(mPath, mSource)});
    // The cursor file stores no offset, so the first batch scans from the top and readUnsent
    // filters out delivered lines by number.
    mScanOffset = 0;
    mOpen = true;
    registerJournal(this);
    return true;
}

bool AnalyticsJournal::IsOpen() const
{
    std::lock_guard lock(mMutex);
    return mOpen;
}

std::size_t AnalyticsJournal::Append(const std::vector<std::string>& bodies)
{
    std::lock_guard lock(mMutex);
    if (!mOpen || bodies.empty())
        return 0;
    const int fd = ::open(mPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error(tag(mSource) + "cannot open " + mPath + ": " + std::strerror(errno));
        return 0;
    }
    std::size_t written = 0;
    for (const std::string& body : bodies) {
        // Parses without exceptions: bad input, an empty body included, gives a value that is not
        // an object. The check below therefore stops before it calls front() on an empty string.
        const nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
        // The body is spliced as text, so its first character must be the brace itself, with no
        // space before it, and a raw newline would break the one-report-per-line format.
        if (!parsed.is_object() || body.front() != '{' || body.find('\n') != std::string::npos) {
            Log::Error(tag(mSource) + "refused a line that is not a JSON object");
            ++written;  // consumed: it can never be written
            continue;
        }
        // A report that carries its own time keeps it; otherwise the line is stamped as it is written.
        std::string head = "{\"seq\":" + std::to_string(mSequence + 1);
        if (!parsed.contains("timestamp"))
            head += ",\"timestamp\":" + std::to_string(nowUnixMillis());
        const std::string line = head + (parsed.empty() ? "}" : "," + body.substr(1)) + "\n";
        if (!appendWhole(fd, line, mSource)) {
            Log::Error(tag(mSource) + "cannot write " + mPath + ": " + std::strerror(errno));
            break;
        }
        // Moves on only after a whole line is on file, so a failed write leaves its number for the
        // next attempt. The count returned tells the caller which bodies, from the front, not to
        // hand in again.
        ++mSequence;
        ++written;
    }
    // One flush covers all lines of the call, which makes a single call with many bodies cheaper
    // than many calls. A failure is only logged; the lines still count as written.
    if (::fsync(fd) != 0)
        Log::Warning(tag(mSource) + "fsync failed: " + std::strerror(errno));
    ::close(fd);
    return written;
}

void AnalyticsJournal::SetCollector(CollectorSettings settings)
{
    std::lock_guard lock(mMutex);
    if (!settings.url.empty() && !isHttp(settings.url)) {
        Log::Error(tag(mSource) + "collector address must be http:// or https://; delivery stays off");
        settings.url.clear();
    }
    mCollector = std::move(settings);
}

void AnalyticsJournal::SetPostingAllowed(bool allowed)
{
    // Taken out of mInFlight under the lock but aborted after it is released, so Abort never runs
    // while mMutex is held. With mInFlight empty, Pump is free to post the same lines once
    // permission returns.
    std::shared_ptr<WebRequest> abandoned;
    {
        std::lock_guard lock(mMutex);
        mPostingAllowed = allowed;
        if (!allowed)
            abandoned = std::move(mInFlight);
    }
    if (abandoned)
        abandoned->Abort();  // an answer that may still come is ignored: the lines count as not delivered
}

bool AnalyticsJournal::PostingAllowed() const
{
    std::lock_guard lock(mMutex);
    return mPostingAllowed;
}

// Takes at most one step per call: it settles an answered request or starts a new one, never both.
// While a request is pending nothing else is sent, so batches go out in sequence order.
void AnalyticsJournal::Pump(double now)
{
    std::lock_guard lock(mMutex);
    if (!mOpen || mCollector.url.empty() || !mPostingAllowed)
        return;
    if (mInFlight) {
        if (mInFlight->IsDone())
            finishBatch(now);
        return;
    }
    if (now >= mNextAttemptAt && mAcked < mSequence)
        startBatch(now);
}

void AnalyticsJournal::startBatch(double now)
{
    int64_t lastSeq = 0;
    std::streamoff endOffset = 0;
    // Nothing is marked as delivered here. The batch's last number and end offset are only
    // remembered until finishBatch sees the answer, so a failed batch is read from disk again.
    std::vector<std::string> lines = readUnsent(mCollector.batchSize, &lastSeq, &endOffset);
    if (lines.empty()) {
        // What follows the cursor is damaged or missing: skip past it rather than retry for ever.
        mAcked = mSequence;
        mScanOffset = endOffset;
        saveCursor();
        return;
    }
    // The stored lines are already JSON objects and go into the array unchanged; only the source
    // name needs quoting and escaping.
    std::string body = "{\"source\":" + nlohmann::json(mSource).dump() + ",\"lines\":[";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            body += ',';
        body += lines[i];
    }
    body += "]}";
    mInFlightLastSeq = lastSeq;
    mInFlightEndOffset = endOffset;
    mInFlight = WebRequest::Post(mCollector.url, std::move(body), "application/json", mCollector.timeoutSeconds);
    (void)now;
}

void AnalyticsJournal::finishBatch(double now)
{
    // Moving the pointer out empties mInFlight on every path, which lets a later Pump start the
    // next batch.
    std::shared_ptr<WebRequest> request = std::move(mInFlight);
    const long code = request->ResponseCode();
    // Both conditions count: the transfer must have worked and the status must be 200 to 299. A
    // redirect status or a server error goes the way of a network failure.
    if (request->Succeeded() && code >= 200 && code < 300) {
        mAcked = std::max(mAcked, mInFlightLastSeq);
        mScanOffset = mInFlightEndOffset;
        // Saved before compaction, because an emptied journal leaves the cursor as the only record
        // on disk of how far the numbers have come.
        saveCursor();
        mBackoff = 0.0;
        // Due at once, so a backlog drains batch after batch without a pause between successes.
        mNextAttemptAt = now;
        compactIfDelivered();
        return;
    }
    // With the default limits of 2 and 300 seconds, repeated failures wait 2, 4, 8 and so on up to
    // 256, then 300 each time. A success resets this to 0, so the next failure starts at the
    // minimum again.
    mBackoff = mBackoff <= 0.0 ? mCollector.retryMinSeconds : std::min(mBackoff * 2.0, mCollector.retryMaxSeconds);
    mNextAttemptAt = now + mBackoff;
    Log::Warning(tag(mSource) + "post to the collector failed (" +
                 (request->Error().empty() ? "HTTP " + std::to_string(code) : request->Error()) + "); retry in " +
                 std::to_string(static_cast<int>(mBackoff)) + " s");
}

// Collects up to maxLines lines numbered above mAcked, in file order. endOffset is the position
// after the last line looked at, skipped ones included, so an acknowledged batch also moves the
// scan past damaged lines. The caller holds mMutex.
std::vector<std::string> AnalyticsJournal::readUnsent(std::size_t maxLines, int64_t* lastSeq, std::streamoff* endOffset) const
{
    std::vector<std::string> lines;
    *lastSeq = mAcked;
    // Lines before mScanOffset are known to be delivered: no need to read them again.
    std::ifstream in(mPath, std::ios::binary);
    in.seekg(mScanOffset);
    // An offset that cannot be sought falls back to the start of the file. That costs only reading
    // time, as the number check keeps delivered lines out.
    if (!in) {
        in.clear();
        in.seekg(0);
    }
    *endOffset = in.tellg();
    std::string line;
    while (lines.size() < maxLines && std::getline(in, line)) {
        // Gives -1 when the line ended at the end of the file without a newline; endOffset then
        // stays before that line.
        const std::streamoff after = in.tellg();
        const int64_t seq = seqOf(line);
        if (seq < 0) {
            Log::Warning(tag(mSource) + "skipped a damaged line of " + mPath);
        } else if (seq > mAcked) {
            lines.push_back(std::move(line));
            *lastSeq = seq;
        }
        if (after >= 0)
            *endOffset = after;
    }
    return lines;
}

void AnalyticsJournal::saveCursor()
{
    const std::string text = nlohmann::json{{"acked_seq", mAcked}}.dump() + "\n";
    if (!WriteFileAtomically(mCursorPath, text))
        Log::Error(tag(mSource) + "cannot save " + mCursorPath + "; delivered lines may be posted again after a restart");
}

void AnalyticsJournal::compactIfDelivered()
{
    // Emptying the file is allowed only when nothing is pending; a single undelivered line keeps
    // all of it. Below 1 MiB the file is left alone, so small journals are not truncated after
    // every batch.
    if (mAcked < mSequence)
        return;
    struct stat st{};
    if (::stat(mPath.c_str(), &st) != 0 || st.st_size < kCompactAboveBytes)
        return;
    // The cursor keeps the sequence numbers going once the file starts empty.
    if (::truncate(mPath.c_str(), 0) != 0)
        Log::Warning(tag(mSource) + "cannot start " + mPath + " afresh: " + std::strerror(errno));
    else
        mScanOffset = 0;
}

// The getters lock too, since Append may change these values on another thread. The result is a
// snapshot that may be outdated by the time it is used.
int64_t AnalyticsJournal::LastSequenceNumber() const
{
    std::lock_guard lock(mMutex);
    return mSequence;
}

int64_t AnalyticsJournal::AcknowledgedSequenceNumber() const
{
    std::lock_guard lock(mMutex);
    return mAcked;
}

bool AnalyticsJournal::PostInFlight() const
{
    std::lock_guard lock(mMutex);
    return mInFlight != nullptr;
}

double AnalyticsJournal::NextAttemptAt() const
{
    std::lock_guard lock(mMutex);
    return mNextAttemptAt;
}

std::string AnalyticsJournal::Path() const
{
    std::lock_guard lock(mMutex);
    return mPath;
}

std::string AnalyticsJournal::Source() const
{
    std::lock_guard lock(mMutex);
    return mSource;
}

bool WriteFileAtomically(const std::string& path, const std::string& text)
{
    // Beside the target, so the rename stays within one file system, where it replaces the old
    // file in one step. The name is fixed, so two writers of the same path must not run at once.
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t written = 0;
    bool ok = true;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        written += static_cast<size_t>(n);
    }
    // Flushed before the rename; otherwise a crash could leave the new name pointing at content
    // that never reached the disk.
    ok = ok && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool ReadSmallFile(const std::string& path, std::size_t maxBytes, std::string* text)
{
    // Opened at the end so that tellg gives the size, which is checked against the limit before
    // any memory is reserved.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::size_t>(size) > maxBytes) {
        Log::Error("[SdkFiles] " + path + " is larger than " + std::to_string(maxBytes) + " bytes; ignored");
        return false;
    }
    in.seekg(0);
    text->assign(static_cast<size_t>(size), '\0');
    in.read(text->data(), size);
    // An empty file is a success with empty text, so the caller has to cope with that; Open's
    // parse rejects it as a damaged cursor.
    return static_cast<bool>(in) || size == 0;
}

}  // namespace eng
