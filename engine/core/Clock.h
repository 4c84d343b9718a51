#pragma once
// Wall-clock dates. Tests pin the clock with SetOverride and move it with Advance; the local time
// zone offset can be pinned too.
#include "engine/core/DateTime.h"

namespace eng {

class Clock {
public:
    static DateTime UtcNow();
    static DateTime LocalNow();

    // From now on UtcNow() returns `utc` (until moved or cleared).
    static void SetOverride(DateTime utc);
    static void ClearOverride();
    static bool HasOverride();
    // Moves an overridden clock forward (or back, for negative seconds). Without an override it
    // first pins the clock at the current time.
    static void Advance(double seconds);

    // Local time = UTC + this offset. By default the system's offset for the current moment.
    static void SetLocalOffsetOverride(double seconds);
    static void ClearLocalOffsetOverride();
    static TimeSpan LocalOffset();
};

} // namespace eng
