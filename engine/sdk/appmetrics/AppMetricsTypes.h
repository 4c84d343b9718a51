#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

using AppMetricsValue = std::variant<int64_t, double, bool, std::string>;
// Event parameters in the order they were given.
using AppMetricsParams = std::vector<std::pair<std::string, AppMetricsValue>>;

struct AppMetricsConfig {
    std::string apiKey;
    std::string appVersion; // reported with the activation; a change since the last one is an update
    unsigned sessionTimeoutSec = 10;
    bool logs = false;
    bool handleFirstActivationAsUpdate = false;
    bool statisticsSending = true;
    bool locationTracking = false;
    bool crashReporting = false;
};

} // namespace eng
