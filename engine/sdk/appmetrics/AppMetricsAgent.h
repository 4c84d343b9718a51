#pragma once

#include "engine/sdk/appmetrics/AppMetricsTypes.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

// The local app-metrics SDK: reports are buffered in memory and written as JSON lines to
// <data dir>/analytics/app_metrics.jsonl when the buffer is sent (on request, once it holds
// BufferLimit reports, and when the session pauses). Each line holds a sequence number, the kind
// ("event" or "revenue") and the report; a line reaches the file whole or not at all.
// Safe to call from any thread.
class AppMetricsAgent {
public:
    static constexpr size_t BufferLimit = 20;

    AppMetricsAgent() = default;
    AppMetricsAgent(const AppMetricsAgent&) = delete;
    AppMetricsAgent& operator=(const AppMetricsAgent&) = delete;

    // Opens the journal (repairing a line torn by a crash) and continues its sequence numbers.
    void Activate(const AppMetricsConfig& config);
    bool activated() const;
    const AppMetricsConfig& config() const { return mConfig; }

    void ReportEvent(const std::string& name, const AppMetricsParams& params);
    void ReportRevenue(double price, const std::string& currency);
    // Writes every buffered report now. False when the journal could not be written (the reports
    // stay buffered for the next attempt).
    bool SendEventsBuffer();

    void PauseSession();
    void ResumeSession();
    // With statistics sending off, reports are dropped.
    void SetStatisticsSending(bool enabled);

    size_t BufferedCount() const;
    int64_t LastSequenceNumber() const;
    std::string JournalPath() const;

private:
    void Buffer(std::string lineBody);
    bool FlushLocked();

    mutable std::mutex mMutex;
    AppMetricsConfig mConfig;
    bool mActivated = false;
    bool mPaused = false;
    int64_t mSequence = 0;
    std::vector<std::string> mBuffer; // line bodies without the sequence number
    std::string mJournalPath;
};

} // namespace eng
