/*
 * Converts seconds to ticks, rounding to the nearest tick instead of truncating.
 */
#include "engine/core/TimeSpan.h"

#include <cmath>

namespace eng {

TimeSpan TimeSpan::FromSeconds(double seconds)
{
    return TimeSpan(static_cast<int64_t>(std::llround(seconds * TicksPerSecond)));
}

} // namespace eng
