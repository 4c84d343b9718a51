/*
 * Create gives the caller sole ownership of an agent that keeps its configuration in memory.
 * Activate stores it, the getters read it back, and SetStatisticsSending edits that stored copy.
 */
#include "engine/sdk/appmetrics/AppMetricsAgent.h"

// A build without an app-metrics SDK: activation is remembered, every report is dropped.
namespace eng {

namespace {

class NullAppMetricsAgent final : public AppMetricsAgent {
public:
    void Activate(const AppMetricsConfig& config) override
    {
        // The whole configuration is replaced, so a statisticsSending value set before activation
        // gives way to the one in config.
        mConfig = config;
        mActivated = true;
    }
    bool activated() const override { return mActivated; }
    const AppMetricsConfig& config() const override { return mConfig; }
    void ReportEvent(const std::string&, const AppMetricsParams&) override {}
    void ReportRevenue(double, const std::string&, const AppMetricsParams&) override {}
    void SetEnvironment(AppMetricsParams) override {}
    // Answers true although nothing is buffered, so callers see no failed flush.
    bool SendEventsBuffer() override { return true; }
    void PauseSession() override {}
    void ResumeSession() override {}
    void SetStatisticsSending(bool enabled) override { mConfig.statisticsSending = enabled; }

private:
    AppMetricsConfig mConfig;
    bool mActivated = false;
};

}  // namespace

std::unique_ptr<AppMetricsAgent> AppMetricsAgent::Create() { return std::make_unique<NullAppMetricsAgent>(); }

}  // namespace eng
