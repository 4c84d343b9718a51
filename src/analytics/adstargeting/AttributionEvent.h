#pragma once

#include "analytics/adstargeting/AnalyticsParamValue.h"

#include <string>

// An attribution milestone waiting for the SDK.
struct AttributionEvent
{
    std::string eventName;
    std::string paramName; // empty when the event has no parameter
    AnalyticsParamValue paramValue;
};
