/*
 * Converts a boxed parameter value to text by visiting the variant with one overload for each type
 * it can hold.
 */
#include "analytics/adstargeting/AnalyticsParamValue.h"

#include "engine/core/FloatChars.h"

std::string AnalyticsParamValueText(const AnalyticsParamValue& value)
{
    struct Visitor
    {
        // Nothing becomes empty text, so a caller that must tell it from an empty string has to
        // test the variant first.
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const
        {
            // Shortest round-trip form, never the locale's decimal comma.
            return eng::FloatChars::Shortest(v);
        }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}
