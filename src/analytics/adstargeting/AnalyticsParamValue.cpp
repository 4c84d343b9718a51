#include "analytics/adstargeting/AnalyticsParamValue.h"

#include <charconv>

std::string AnalyticsParamValueText(const AnalyticsParamValue& value)
{
    struct Visitor
    {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const
        {
            // Shortest round-trip form, never the locale's decimal comma.
            char buf[64];
            const auto result = std::to_chars(buf, buf + sizeof buf, v);
            return std::string(buf, result.ptr);
        }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}
