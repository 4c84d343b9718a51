#include "engine/sdk/local/journal/AnalyticsJournal.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/LogExcerpt.h"
#include "engine/core/Paths.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/net/WebRequest.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string_view>

namespace eng {

namespace {

constexpr std::size_t kMaxLineBytes = 64UL * 1024; // a longer line is damaged data, not a report
constexpr std::size_t kMaxCursorBytes = 4UL * 1024;
constexpr off_t kCompactAboveBytes = 1024L * 1024;         // an all-delivered journal above this starts afresh
constexpr off_t kJournalChunkBytes = 64L * 1024;           // the first piece of the tail a repair reads
constexpr size_t kMaxJournalScanBytes = 4UL * 1024 * 1024; // the most of it a repair reads
constexpr size_t kReadChunkBytes = 256UL * 1024;           // a batch is read a piece at a time
constexpr size_t kMaxBatchLines = 1000;
constexpr size_t kMaxInstallIdBytes = 256;

std::string tag(const std::string& source) { return "[AnalyticsJournal:" + source + "] "; }

int64_t nowUnixMillis()
{
    return (Clock::UtcNow().Ticks() - DateTime::UnixEpochTicks) / (DateTime::TicksPerSecond / 1000);
}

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

// A whole number in 1..MaxSequence, or nothing: a larger one (or a fraction, or 1e300) is damage.
std::optional<int64_t> boundedSeq(const nlohmann::json& value, int64_t min)
{
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(AnalyticsJournal::MaxSequence) && static_cast<int64_t>(v) >= min)
            return static_cast<int64_t>(v);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<int64_t>();
        if (v >= min && v <= AnalyticsJournal::MaxSequence)
            return v;
    }
    return std::nullopt;
}

// The parsed line when it is a report of ours, with its sequence number; nothing for a damaged one.
std::optional<nlohmann::json> parseLine(std::string_view line, int64_t* seq)
{
    if (line.size() > kMaxLineBytes)
        return std::nullopt;
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object())
        return std::nullopt;
    const auto it = j.find("seq");
    if (it == j.end())
        return std::nullopt;
    const std::optional<int64_t> value = boundedSeq(*it, 1);
    if (!value)
        return std::nullopt;
    *seq = *value;
    return j;
}

int64_t seqOf(std::string_view line)
{
    int64_t seq = -1;
    return parseLine(line, &seq) ? seq : -1;
}

// The line's own time (ms since 1970), or 0 when it has none a journal of ours would write.
int64_t timestampOf(std::string_view line)
{
    int64_t seq = 0;
    const std::optional<nlohmann::json> j = parseLine(line, &seq);
    if (!j)
        return 0;
    const auto it = j->find("timestamp");
    return it != j->end() && it->is_number_integer() && it->get<int64_t>() > 0 ? it->get<int64_t>() : 0;
}

// The number a line of ours starts with ({"seq":N,...}) without parsing the rest: -1 for any other line.
int64_t leadingSeq(std::string_view line)
{
    constexpr std::string_view prefix = "{\"seq\":";
    if (line.substr(0, prefix.size()) != prefix)
        return -1;
    int64_t seq = 0;
    const char* first = line.data() + prefix.size();
    const char* last = line.data() + line.size();
    const auto [end, ec] = std::from_chars(first, last, seq);
    if (ec != std::errc() || end == first || seq < 1 || seq > AnalyticsJournal::MaxSequence)
        return -1;
    return seq;
}

std::string randomHex(int bytes)
{
    std::random_device rd;
    std::string out;
    static const char* digits = "0123456789abcdef";
    for (int i = 0; i < bytes; ++i) {
        const unsigned v = rd() & 0xff;
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

bool isHexId(const std::string& text)
{
    if (text.size() != 32)
        return false;
    for (unsigned char c : text)
        if (!std::isxdigit(c))
            return false;
    return true;
}

// One id per data folder, shared by the journals in it; made the first time one is needed.
std::string installIdFor(const std::string& dir, const std::string& source)
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    const std::string path = Paths::Join(dir, "install_id");
    std::string text;
    if (ReadSmallFile(path, kMaxInstallIdBytes, &text)) {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (isHexId(text))
            return text;
        Log::Warning(tag(source) + "damaged " + path + "; a new install id is made");
    }
    const std::string id = randomHex(16);
    if (!WriteFileAtomically(path, id + "\n"))
        Log::Error(tag(source) + "cannot save " + path + "; the install id changes next launch");
    return id;
}

// After a crash the journal may end in a line that is torn (no newline) or damaged (not a report
// of ours). Such lines at the end are cut off and the sequence continues after the last whole
// line's number, so no number is handed out twice. Only the tail is read, however long the file.
int64_t repairJournal(const std::string& path, const std::string& source)
{
    const int fd = BoundedFile::OpenRegular(path, O_RDWR);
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
        damagedLines = 0;
        for (size_t end = tail.size(); end > first;) {
            size_t lineStart = first;
            if (end >= 2) {
                const size_t nl = tail.rfind('\n', end - 2);
                if (nl != std::string::npos)
                    lineStart = std::max(first, nl + 1);
            }
            const std::string line = tail.substr(lineStart, end - lineStart);
            if (line.back() == '\n') {
                const int64_t seq = seqOf(line.substr(0, line.size() - 1));
                if (seq > 0) {
                    lastSeq = seq;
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
    s.batchSize = static_cast<std::size_t>(std::clamp(PlatformSettings::GetNumber("collector.batch_size", 50), 1.0, 1000.0));
    s.timeoutSeconds = std::clamp(PlatformSettings::GetNumber("collector.timeout", 10), 0.05, 120.0);
    s.retryMinSeconds = std::clamp(PlatformSettings::GetNumber("collector.retry_min", 2), 0.0, 3600.0);
    s.retryMaxSeconds = std::clamp(PlatformSettings::GetNumber("collector.retry_max", 300), s.retryMinSeconds, 86400.0);
    s.maxBytes = static_cast<std::size_t>(
        std::clamp(PlatformSettings::GetNumber("collector.max_bytes", static_cast<double>(s.maxBytes)), 16.0 * 1024,
                   256.0 * 1024 * 1024));
    s.maxAgeDays = std::clamp(PlatformSettings::GetNumber("collector.max_age_days", s.maxAgeDays), 0.01, 3650.0);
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
    loadCursor();
    mInstallId = installIdFor(dir, mSource);
    mSequence = std::max({mSequence, mAcked, repairJournal(mPath, mSource)});
    mScanOffset = 0;
    mOpen = true;
    if (const auto head = BoundedFile::ReadTextAt(mPath, 0, kMaxLineBytes + 1); head && !head->empty()) {
        // A first line without a time of its own is damage at the front: the age bound clears it.
        mOldestMs = std::max<int64_t>(1, timestampOf(std::string_view(*head).substr(0, head->find('\n'))));
    }
    enforceBoundsLocked(nowUnixMillis());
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
    std::string error;
    const int fd = BoundedFile::OpenRegular(mPath, O_WRONLY | O_CREAT | O_APPEND, &error);
    if (fd < 0) {
        Log::Error(tag(mSource) + "cannot open " + mPath + " (" + error + "); the lines are not recorded");
        return 0;
    }
    struct stat before{};
    const bool wasEmpty = ::fstat(fd, &before) == 0 && before.st_size == 0;
    std::size_t written = 0;
    int64_t firstLineMs = 0;
    for (const std::string& body : bodies) {
        const nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
        if (!parsed.is_object() || body.front() != '{' || body.find('\n') != std::string::npos) {
            Log::Error(tag(mSource) + "refused a line that is not a JSON object");
            ++written;  // consumed: it can never be written
            continue;
        }
        if (mSequence >= MaxSequence) {
            Log::Error(tag(mSource) + "sequence numbers are used up; nothing more is recorded");
            break;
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
        if (firstLineMs == 0) {
            const auto own = parsed.find("timestamp");
            firstLineMs = own != parsed.end() && own->is_number_integer() && own->get<int64_t>() > 0
                              ? own->get<int64_t>()
                              : nowUnixMillis();
        }
        ++mSequence;
        ++written;
    }
    if (::fsync(fd) != 0)
        Log::Warning(tag(mSource) + "fsync failed: " + std::strerror(errno));
    struct stat after{};
    const bool overSize = ::fstat(fd, &after) == 0 && static_cast<std::uint64_t>(after.st_size) > mCollector.maxBytes;
    ::close(fd);
    const int64_t now = nowUnixMillis();
    if (wasEmpty && firstLineMs > 0)
        mOldestMs = firstLineMs;
    const int64_t maxAgeMs = static_cast<int64_t>(mCollector.maxAgeDays * 86400.0 * 1000.0);
    if (overSize || (mOldestMs > 0 && mOldestMs < now - maxAgeMs))
        enforceBoundsLocked(now);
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
    // A batch posted before (and not acknowledged) goes again with the same lines and the same id.
    const bool retry = !mPendingBatchId.empty() && mPendingLastSeq > mAcked;
    std::vector<std::string> lines = retry ? readUnsent(kMaxBatchLines, mPendingLastSeq, &lastSeq, &endOffset)
                                           : readUnsent(mCollector.batchSize, MaxSequence, &lastSeq, &endOffset);
    if (lines.empty()) {
        mPendingBatchId.clear();
        if (retry) {
            // Its lines were dropped to keep the journal in bounds: nothing of it is left to post.
            mAcked = std::max(mAcked, mPendingLastSeq);
            saveCursor();
            return;
        }
        // What follows the cursor is damaged or missing: skip past it rather than retry for ever.
        mAcked = mSequence;
        mScanOffset = endOffset;
        saveCursor();
        return;
    }
    if (!retry) {
        // The id is on disk before the batch leaves, so a kill during the post cannot give it a new one.
        mPendingBatchId = randomHex(8);
        mPendingLastSeq = lastSeq;
        saveCursor();
    }
    std::string body = "{\"source\":" + nlohmann::json(mSource).dump() +
                       ",\"install_id\":" + nlohmann::json(mInstallId).dump() +
                       ",\"batch_id\":" + nlohmann::json(mPendingBatchId).dump() +
                       ",\"dropped\":" + std::to_string(mDropped) + ",\"lines\":[";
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
    std::shared_ptr<WebRequest> request = std::move(mInFlight);
    const long code = request->ResponseCode();
    if (request->Succeeded() && code >= 200 && code < 300) {
        mAcked = std::max(mAcked, mInFlightLastSeq);
        mScanOffset = mInFlightEndOffset;
        mPendingBatchId.clear();
        mPendingLastSeq = 0;
        saveCursor();
        mBackoff = 0.0;
        mNextAttemptAt = now;
        compactIfDelivered();
        return;
    }
    mBackoff = mBackoff <= 0.0 ? mCollector.retryMinSeconds : std::min(mBackoff * 2.0, mCollector.retryMaxSeconds);
    mNextAttemptAt = now + mBackoff;
    Log::Warning(tag(mSource) + "post to the collector failed (" +
                 (request->Error().empty() ? "HTTP " + std::to_string(code) : request->Error()) + "); retry in " +
                 std::to_string(static_cast<int>(mBackoff)) + " s");
}

std::vector<std::string> AnalyticsJournal::readUnsent(std::size_t maxLines, int64_t upToSeq, int64_t* lastSeq,
                                                      std::streamoff* endOffset) const
{
    std::vector<std::string> lines;
    *lastSeq = mAcked;
    // Lines before mScanOffset are known to be delivered: no need to read them again.
    std::uint64_t offset = static_cast<std::uint64_t>(std::max<std::streamoff>(0, mScanOffset));
    *endOffset = static_cast<std::streamoff>(offset);
    std::string pending;  // the start of a line cut by the end of the piece read
    while (lines.size() < maxLines) {
        std::optional<std::string> piece = BoundedFile::ReadTextAt(mPath, offset, kReadChunkBytes);
        if (!piece || piece->empty())
            break;
        offset += piece->size();
        pending += *piece;
        size_t start = 0;
        for (size_t nl; lines.size() < maxLines && (nl = pending.find('\n', start)) != std::string::npos;
             start = nl + 1) {
            const std::string_view line(pending.data() + start, nl - start);
            const int64_t seq = seqOf(line);
            if (seq > upToSeq)
                return lines;
            if (seq < 0) {
                Log::Warning(tag(mSource) + "skipped a damaged line of " + mPath);
            } else if (seq > mAcked) {
                lines.emplace_back(line);
                *lastSeq = seq;
            }
            *endOffset += static_cast<std::streamoff>(nl + 1 - start);
        }
        pending.erase(0, start);
        if (pending.size() > kMaxLineBytes + 1) {
            // A line longer than any report: damaged; skip it to its end.
            Log::Warning(tag(mSource) + "skipped a damaged line of " + mPath);
            *endOffset += static_cast<std::streamoff>(pending.size());
            pending.clear();
        }
    }
    return lines;
}

void AnalyticsJournal::loadCursor()
{
    mAcked = 0;
    mDropped = 0;
    mPendingBatchId.clear();
    mPendingLastSeq = 0;
    std::string text;
    if (!ReadSmallFile(mCursorPath, kMaxCursorBytes, &text))
        return;
    const nlohmann::json cursor = nlohmann::json::parse(text, nullptr, false);
    const auto field = [&](const char* key) -> const nlohmann::json* {
        if (!cursor.is_object())
            return nullptr;
        const auto it = cursor.find(key);
        return it == cursor.end() ? nullptr : &*it;
    };
    const nlohmann::json* acked = field("acked_seq");
    const std::optional<int64_t> ackedValue = acked ? boundedSeq(*acked, 0) : std::nullopt;
    if (!ackedValue) {
        Log::Error(tag(mSource) + "damaged " + mCursorPath + "; every line on disk counts as not delivered");
        return;
    }
    mAcked = *ackedValue;
    if (const nlohmann::json* dropped = field("dropped"))
        mDropped = boundedSeq(*dropped, 0).value_or(0);
    const nlohmann::json* batch = field("batch_id");
    const nlohmann::json* batchLast = field("batch_last_seq");
    if (batch != nullptr && batch->is_string() && batch->get<std::string>().size() <= 64 && batchLast != nullptr) {
        if (const std::optional<int64_t> last = boundedSeq(*batchLast, 1); last && *last > mAcked) {
            mPendingBatchId = batch->get<std::string>();
            mPendingLastSeq = *last;
        }
    }
}

void AnalyticsJournal::saveCursor()
{
    nlohmann::ordered_json cursor = {{"acked_seq", mAcked}, {"dropped", mDropped}};
    if (!mPendingBatchId.empty()) {
        cursor["batch_id"] = mPendingBatchId;
        cursor["batch_last_seq"] = mPendingLastSeq;
    }
    const std::string text = cursor.dump() + "\n";
    if (!WriteFileAtomically(mCursorPath, text))
        Log::Error(tag(mSource) + "cannot save " + mCursorPath + "; delivered lines may be posted again after a restart");
}

void AnalyticsJournal::compactIfDelivered()
{
    if (mAcked < mSequence)
        return;
    struct stat st{};
    if (::stat(mPath.c_str(), &st) != 0 || st.st_size < kCompactAboveBytes)
        return;
    // The cursor keeps the sequence numbers going once the file starts empty.
    if (::truncate(mPath.c_str(), 0) != 0) {
        Log::Warning(tag(mSource) + "cannot start " + mPath + " afresh: " + std::strerror(errno));
    } else {
        mScanOffset = 0;
        mOldestMs = 0;
    }
}

void AnalyticsJournal::enforceBoundsLocked(int64_t nowMs)
{
    const int fd = BoundedFile::OpenRegular(mPath, O_RDONLY);
    if (fd < 0)
        return;
    struct stat st{};
    const bool statOk = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!statOk || st.st_size == 0) {
        mOldestMs = 0;
        return;
    }
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    const int64_t cutoffMs = nowMs - static_cast<int64_t>(mCollector.maxAgeDays * 86400.0 * 1000.0);
    const bool overSize = size > mCollector.maxBytes;
    if (!overSize && !(mOldestMs > 0 && mOldestMs < cutoffMs))
        return;
    // Where the kept part may begin: the newest three quarters of the bound when the file is over it.
    const std::uint64_t target = mCollector.maxBytes / 4 * 3;
    std::uint64_t keep = overSize ? size - target : 0;
    if (keep > 0) {
        // Lines start after a newline: step to the first line that begins at or after `keep`.
        const auto piece = BoundedFile::ReadTextAt(mPath, keep - 1, kMaxLineBytes + 2);
        const size_t nl = piece ? piece->find('\n') : std::string::npos;
        keep = nl == std::string::npos ? size : keep - 1 + nl + 1;
    }
    // Then past every line older than the age bound (and damaged ones among them), a piece at a time.
    int64_t firstKeptMs = 0;
    for (bool found = false; !found && keep < size;) {
        const auto piece = BoundedFile::ReadTextAt(mPath, keep, kReadChunkBytes);
        if (!piece || piece->empty())
            break;
        size_t start = 0;
        for (size_t nl; (nl = piece->find('\n', start)) != std::string::npos; start = nl + 1) {
            const int64_t ts = timestampOf(std::string_view(*piece).substr(start, nl - start));
            if (ts > 0 && ts >= cutoffMs) {
                firstKeptMs = ts;
                found = true;
                break;
            }
        }
        if (found) {
            keep += start;
        } else if (start == 0) {
            // No newline in a whole piece: a line longer than any report, or a torn end; it goes.
            keep = piece->size() < kReadChunkBytes ? size : keep + piece->size();
        } else {
            keep += start;
        }
    }
    // How many lines go that the collector never acknowledged (delivered ones are no loss), counted
    // a piece at a time from the number each line of ours starts with.
    int64_t droppedLines = 0;
    std::string carry;
    for (std::uint64_t at = 0; at < keep;) {
        const auto piece = BoundedFile::ReadTextAt(mPath, at, static_cast<size_t>(std::min<std::uint64_t>(keep - at, kReadChunkBytes)));
        if (!piece || piece->empty())
            break;
        at += piece->size();
        carry += *piece;
        size_t start = 0;
        for (size_t nl; (nl = carry.find('\n', start)) != std::string::npos; start = nl + 1) {
            const int64_t seq = leadingSeq(std::string_view(carry).substr(start, nl - start));
            if (seq < 0 || seq > mAcked)
                ++droppedLines;
        }
        carry.erase(0, start);
        if (carry.size() > kMaxLineBytes) {
            ++droppedLines;  // a line longer than any report: damage, counted once
            carry.clear();
        }
    }
    const std::optional<std::string> kept =
        keep < size ? BoundedFile::ReadTextAt(mPath, keep, static_cast<size_t>(size - keep)) : std::string();
    if (!kept || !WriteFileAtomically(mPath, *kept)) {
        Log::Error(tag(mSource) + "cannot drop the oldest lines of " + mPath);
        return;
    }
    mDropped = std::min(MaxSequence, mDropped + droppedLines);
    mOldestMs = kept->empty() ? 0 : firstKeptMs;
    mScanOffset = 0;
    mInFlightEndOffset = 0;
    saveCursor();
    Log::Warning(tag(mSource) + "dropped the oldest lines of " + mPath + ", " + std::to_string(droppedLines) +
                 " of them not delivered" +
                 (overSize ? " (over " + std::to_string(mCollector.maxBytes) + " bytes)" : " (older than " +
                  std::to_string(static_cast<int>(mCollector.maxAgeDays)) + " days)") + "; " +
                 std::to_string(mDropped) + " dropped in all");
}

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

int64_t AnalyticsJournal::DroppedCount() const
{
    std::lock_guard lock(mMutex);
    return mDropped;
}

std::string AnalyticsJournal::InstallId() const
{
    std::lock_guard lock(mMutex);
    return mInstallId;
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
    const std::string tmp = path + ".tmp";
    // Whatever a crash (or a curious player) left under the temporary name goes first, and the new
    // one is made afresh, so a pipe or a link there can neither block nor redirect the write.
    ::unlink(tmp.c_str());
    const int fd = BoundedFile::OpenRegular(tmp, O_WRONLY | O_CREAT | O_EXCL);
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
    std::optional<std::string> read = BoundedFile::ReadText(path, maxBytes);
    if (!read)
        return false;
    *text = std::move(*read);
    return true;
}

}  // namespace eng
