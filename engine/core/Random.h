#pragma once
// One seedable uniform random source for the whole game (xoshiro128**: the same seed gives the
// same numbers on every platform). Main thread only.
#include <cstdint>

namespace eng {

class Random {
public:
    static void InitState(uint32_t seed);
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive] (arguments in either order).
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float Value();
    static uint32_t NextUInt();

    // The seed a reset (and the process start) uses.
    static constexpr uint32_t DefaultSeed = 0x5eec02u;
};

} // namespace eng
