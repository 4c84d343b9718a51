#pragma once

#include <cstdint>
#include <string>
#include <variant>

// The boxed parameter value of a queued marketing event: nothing, a 32- or 64-bit integer, a
// double or text.
using AnalyticsParamValue = std::variant<std::monostate, int32_t, int64_t, double, std::string>;

// The value as text, as the services receive it; doubles use '.' as the decimal separator.
std::string AnalyticsParamValueText(const AnalyticsParamValue& value);
