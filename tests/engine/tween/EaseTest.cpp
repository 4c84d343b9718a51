/*
 * Checks the easing curves as pure functions of time from 0 to 1: known values inside the range,
 * exact values at both ends, and the effect of the overshoot parameter on OutBack.
 */
#include "engine/tween/EaseCurve.h"

#include <gtest/gtest.h>

namespace {

using eng::Ease;
using eng::EaseCurve;

TEST(Ease, SamplePoints)
{
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Reference values of the standard curves.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 0.29289322f},     {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f}, {Ease::InOutSine, 0.75f, 0.85355339f},
        {Ease::InQuad, 0.5f, 0.25f},           {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},      {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},         {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},    {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},   {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::OutBack, 0.5f, 1.0876975f},     {Ease::InBack, 0.5f, -0.0876975f},
    };
    // The InOut curves are sampled in both halves because each half has its own formula: quad
    // gives 2 * 0.25 * 0.25 = 0.125, then 1 - 0.125 = 0.875.
    for (const Case& c : cases)
        EXPECT_NEAR(EaseCurve::Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne)
{
    // Walks the enum by number up to InOutBack, so a curve placed after it would not be checked.
    // The ends are compared without tolerance.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBack); ++e) {
        EXPECT_EQ(EaseCurve::Evaluate(static_cast<Ease>(e), 0.0f), 0.0f);
        EXPECT_EQ(EaseCurve::Evaluate(static_cast<Ease>(e), 1.0f), 1.0f);
    }
}

TEST(Ease, OutBackOvershootsByItsParameter)
{
    // Overshoot 10 (the items panel uses it) goes far past the end before settling.
    EXPECT_NEAR(EaseCurve::Evaluate(Ease::OutBack, 0.5f, 10.0f), 2.125f, 1e-5f);
    // OutBack at 0.5 equals 0.875 + overshoot / 8, hence 2.125 for 10. The peak of about 2.22
    // comes earlier, near 0.39, so it is searched for in steps of 0.01.
    float peak = 0;
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, EaseCurve::Evaluate(Ease::OutBack, i / 100.0f, 10.0f));
    EXPECT_GT(peak, 2.0f);
    EXPECT_LT(EaseCurve::Evaluate(Ease::OutBack, 0.99f, 10.0f), 1.01f);
}

} // namespace
