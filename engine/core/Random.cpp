/*
 * Draws all random numbers from one shared four-word state: the float calls and the integer range
 * each take their bits from NextUInt, so the order of calls decides which caller gets which
 * number. A static initializer seeds the state from DefaultSeed and registers the same seeding as
 * a reset.
 */
#include "engine/core/Random.h"

#include "engine/core/StaticState.h"

namespace eng {
namespace {

uint32_t s_state[4];

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t SplitMix(uint64_t& x)
{
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}

const bool s_seeded = [] {
    Random::InitState(Random::DefaultSeed);
    return StaticState::Register([] { Random::InitState(Random::DefaultSeed); });
}();

} // namespace

void Random::InitState(uint32_t seed)
{
    uint64_t x = seed;
    for (uint32_t& s : s_state)
        s = SplitMix(x);
    // An all-zero state would stay zero forever, since the update uses only xors, shifts and
    // rotations.
    if ((s_state[0] | s_state[1] | s_state[2] | s_state[3]) == 0)
        s_state[0] = 1;
}

uint32_t Random::NextUInt()
{
    const uint32_t result = Rotl(s_state[1] * 5, 7) * 9;
    const uint32_t t = s_state[1] << 9;
    s_state[2] ^= s_state[0];
    s_state[3] ^= s_state[1];
    s_state[1] ^= s_state[2];
    s_state[0] ^= s_state[3];
    s_state[2] ^= t;
    s_state[3] = Rotl(s_state[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive)
{
    // An empty range draws nothing, so the sequence does not advance.
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Widened before subtracting, because INT_MIN to INT_MAX spans 4294967295, which does not fit
    // in an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the bias below 2^-32 for the small ranges a game uses.
    const uint64_t pick = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(pick));
}

float Random::Value()
{
    // 24 random bits spread over [0, 1], both ends included.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive)
{
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

} // namespace eng
