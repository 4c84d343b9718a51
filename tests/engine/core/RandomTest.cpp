/*
 * Checks the static Random generator: equal seeds repeat a sequence, ranges keep to their bounds,
 * and a static reset returns to the start sequence. The generator's state is shared, so each test
 * seeds or resets it before drawing.
 */
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using eng::Random;

namespace {

TEST(Random, SameSeedSameNumbers)
{
    Random::InitState(7);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(Random::Range(0, 1000));
    Random::InitState(7);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Random::Range(0, 1000), first[static_cast<size_t>(i)]);
    Random::InitState(8);
    int same = 0;
    for (int i = 0; i < 20; ++i)
        same += Random::Range(0, 1000) == first[static_cast<size_t>(i)] ? 1 : 0;
    // A different seed may match by chance, about once in 1,000 draws, so a few hits are allowed.
    EXPECT_LT(same, 5);
}

TEST(Random, IntRangeExcludesMaxAndReachesMin)
{
    Random::InitState(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // The five values are -2 to 2; the upper bound 3 is never returned.
    EXPECT_EQ(seen.size(), 5u);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 1), 5);
}

TEST(Random, FloatRangeIsInclusiveAndSpread)
{
    Random::InitState(2);
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        // Float arguments choose the overload whose upper bound may be returned, unlike the int
        // one.
        const float r = Random::Range(-3.0f, -1.0f);
        ASSERT_GE(r, -3.0f);
        ASSERT_LE(r, -1.0f);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
}

TEST(Random, ResetReturnsToTheStartSequence)
{
    eng::StaticState::ResetAll();
    const int a = Random::Range(0, 1 << 30);
    // Moves the sequence on, so the match below must come from the reset.
    Random::Range(0, 10);
    eng::StaticState::ResetAll();
    EXPECT_EQ(Random::Range(0, 1 << 30), a);
}

} // namespace
