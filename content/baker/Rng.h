#pragma once
#include <cstdint>
#include <string_view>

namespace baker {

// Small deterministic generator (splitmix64): the same seed paints the same scene on every machine.
class Rng {
public:
    explicit Rng(uint64_t seed) : mState(seed) {}
    Rng(uint64_t seed, std::string_view salt) : mState(seed)
    {
        for (char c : salt)
            mState = (mState ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
        Next();
    }

    uint64_t Next()
    {
        uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // Uniform integer in [lo, hi] (both inclusive).
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
    bool Chance(double p) { return Unit() < p; }

private:
    uint64_t mState;
};

} // namespace baker
