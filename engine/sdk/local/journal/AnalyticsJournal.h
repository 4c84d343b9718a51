#pragma once

#include <cstddef>
#include <cstdint>
#include <ios>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class WebRequest;

// Where and how a journal's lines are posted. An empty address keeps delivery off.
struct CollectorSettings {
    std::string url;             // http:// or https:// only
    std::size_t batchSize = 50;  // lines per post
    double timeoutSeconds = 10.0;
    double retryMinSeconds = 2.0;  // first back-off after a failed post; doubles up to retryMaxSeconds
    double retryMaxSeconds = 300.0;
    // A journal is kept whether or not anything collects it, so it has a bound of its own: past
    // maxBytes, or once its oldest line is older than maxAgeDays, the oldest lines are dropped
    // (down to three quarters of maxBytes) and counted.
    std::size_t maxBytes = 2UL * 1024 * 1024;
    double maxAgeDays = 30.0;

    // From the platform settings: collector.url, collector.batch_size, collector.timeout,
    // collector.retry_min, collector.retry_max, collector.max_bytes, collector.max_age_days.
    static CollectorSettings FromPlatformSettings();
};

// The journal-and-post component the local analytics SDKs share. Lines go to disk first, as JSON
// lines in <dir>/<name>.jsonl: each starts with its sequence number and carries a timestamp (ms
// since 1970: the report's own "timestamp", or the time it was written) ({"seq":12,"timestamp":
// 1766620800123,...}); a line reaches the file whole or not at all. When a collector is
// set, the lines not yet acknowledged are posted in batches; the sequence number acknowledged last
// is kept in <dir>/<name>.sent (replaced atomically), so undelivered lines survive a restart and an
// acknowledged line is never posted again. A failed post (network error, HTTP error, time-out) is
// retried after a back-off that doubles.
// Each post is {"source":..,"install_id":..,"batch_id":..,"dropped":N,"lines":[..]}: the install id
// is made once per data folder (<dir>/install_id), the batch id once per batch and kept in the
// cursor until the batch is acknowledged, so a batch posted again after a kill, a time-out or a
// slow answer carries the same id and the collector can drop the copy; "dropped" counts every line
// this journal ever dropped unposted to stay within its bounds (also kept in the cursor).
// A sequence number above MaxSequence is damage, never a number to continue from.
// Every file is opened through BoundedFile: a pipe or device in place of one is refused, not waited on.
// Appending is safe from any thread; Pump runs on the main thread.
class AnalyticsJournal {
public:
    // Collectors read numbers as doubles: beyond 2^53 two sequence numbers could not be told apart.
    static constexpr int64_t MaxSequence = (int64_t{1} << 53) - 1;

    AnalyticsJournal() = default;
    ~AnalyticsJournal();
    AnalyticsJournal(const AnalyticsJournal&) = delete;
    AnalyticsJournal& operator=(const AnalyticsJournal&) = delete;

    // Opens (creating the folder), drops a line torn by a crash and continues the sequence numbers.
    // `source` names the journal in what is posted ("app_metrics", "attribution", "social").
    bool Open(const std::string& dir, const std::string& source);
    bool IsOpen() const;

    // Appends lines whose bodies are JSON objects ("{...}"); stops at the first one that cannot be
    // written. Returns how many bodies were consumed from the front (a body that is not an object
    // is refused, logged and counted as consumed).
    std::size_t Append(const std::vector<std::string>& bodies);
    bool Append(const std::string& body) { return Append(std::vector<std::string>{body}) == 1; }

    void SetCollector(CollectorSettings settings);
    // Without permission (no consent) nothing is posted and a post in flight is abandoned; the
    // lines stay on disk.
    void SetPostingAllowed(bool allowed);
    bool PostingAllowed() const;
    // Starts a due batch and collects the answer of the one in flight. `now` is a clock in seconds.
    void Pump(double now);

    // Pumps every open journal of the process; run once per frame by the SDKs' host object
    // (AnalyticsJournalHost, which the SDKs create when they start).
    static void PumpAll(double now);

    int64_t LastSequenceNumber() const;
    int64_t AcknowledgedSequenceNumber() const;
    // Lines dropped, over the journal's life, to keep it within its bounds.
    int64_t DroppedCount() const;
    std::string InstallId() const;
    bool PostInFlight() const;
    double NextAttemptAt() const;
    std::string Path() const;
    std::string Source() const;

private:
    void startBatch(double now);
    void finishBatch(double now);
    std::vector<std::string> readUnsent(std::size_t maxLines, int64_t upToSeq, int64_t* lastSeq,
                                        std::streamoff* endOffset) const;
    void loadCursor();
    void saveCursor();
    void compactIfDelivered();
    void enforceBoundsLocked(int64_t nowMs);

    mutable std::mutex mMutex;
    std::string mPath;
    std::string mCursorPath;
    std::string mSource;
    bool mOpen = false;
    int64_t mSequence = 0;
    int64_t mAcked = 0;
    int64_t mDropped = 0;
    int64_t mOldestMs = 0;          // the first line's time (0: the file is empty or unknown)
    std::string mInstallId;
    std::string mPendingBatchId;    // the batch posted and not yet acknowledged ...
    int64_t mPendingLastSeq = 0;    // ... and the last line it holds
    CollectorSettings mCollector;
    bool mPostingAllowed = false;
    std::shared_ptr<WebRequest> mInFlight;
    int64_t mInFlightLastSeq = 0;
    std::streamoff mInFlightEndOffset = 0;
    std::streamoff mScanOffset = 0;  // where the lines not yet delivered begin (0: unknown)
    double mNextAttemptAt = 0.0;
    double mBackoff = 0.0;
};

// Writes `text` to `path` through a temporary file that is flushed and renamed over it, so a crash
// leaves the old or the new content, never a torn file.
bool WriteFileAtomically(const std::string& path, const std::string& text);
// The whole file when it exists and is at most maxBytes long.
bool ReadSmallFile(const std::string& path, std::size_t maxBytes, std::string* text);

}  // namespace eng
