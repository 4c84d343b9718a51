#pragma once

#include "engine/sdk/appmetrics/AppMetricsTypes.h"

#include <memory>
#include <string>

namespace eng {

// An app-metrics SDK, as the game reaches it: activation with the app's configuration, events,
// revenue, sessions and the consent switch for sending statistics. Safe to call from any thread.
// Create() makes the one implementation linked in: the local stand-in (engine/sdk/local/appmetrics)
// or the null SDK (engine/sdk/null), which drops every report.
class AppMetricsAgent {
public:
    static std::unique_ptr<AppMetricsAgent> Create();

    AppMetricsAgent() = default;
    AppMetricsAgent(const AppMetricsAgent&) = delete;
    AppMetricsAgent& operator=(const AppMetricsAgent&) = delete;
    virtual ~AppMetricsAgent() = default;

    virtual void Activate(const AppMetricsConfig& config) = 0;
    virtual bool activated() const = 0;
    virtual const AppMetricsConfig& config() const = 0;

    virtual void ReportEvent(const std::string& name, const AppMetricsParams& params) = 0;
    virtual void ReportRevenue(double price, const std::string& currency, const AppMetricsParams& params) = 0;
    // Values (level, coins, cohort, ...) attached to the activation and session reports from now on.
    virtual void SetEnvironment(AppMetricsParams environment) = 0;
    // Sends every buffered report now; false when they could not be sent (they stay buffered).
    virtual bool SendEventsBuffer() = 0;

    virtual void PauseSession() = 0;
    virtual void ResumeSession() = 0;
    // With statistics sending off, reports are dropped and nothing is sent.
    virtual void SetStatisticsSending(bool enabled) = 0;
};

}  // namespace eng
