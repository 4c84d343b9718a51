#pragma once

#include "analytics/adstargeting/AnalyticsParamValue.h"

#include <string>

// A social app event waiting for the SDK.
struct SocialEvent
{
    std::string eventName;
    std::string paramName; // empty when the event has no parameter
    AnalyticsParamValue paramValue;
    float valueToSum = 0.0f; // passed only when greater than 0
};
