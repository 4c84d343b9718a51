/*
 * Tests the parts of the UI and debug tools that work without a scene: the bend of a flying
 * object's path, the plural key of a button, the frame rate meter and the level typed into the
 * debug panel. Apart from the meter, the tests call static functions directly and compare the
 * results with expected values. The button and meter tests also reset the static state, because
 * their results depend on the device language or on a meter registered earlier.
 */
#include <gtest/gtest.h>

#include "ui/AddTimeScreen.h"
#include "ui/FlyingObject.h"
#include "tools/DebugPanel.h"
#include "tools/FPSCounterLight.h"

#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include <cstdlib>

#include <string>

namespace {

struct BendCase {
    const char* name;
    eng::Vector3 start;
    eng::Vector3 end;
    bool revert;
    bool expectA;
};

TEST(FlyingObjectTest, BendPointIsChosenByTheFlightDirection)
{
    // Without the revert flag a flight to the left takes point A and the others take B. The flag
    // swaps the choice for flights that go up and to one side, but changes nothing for flights
    // going down. A flight straight up stays with B even when reverted.
    const BendCase cases[] = {
        {"up and right", {100, 100, 0}, {500, 900, 0}, false, false},
        {"up and right, reverted", {100, 100, 0}, {500, 900, 0}, true, true},
        {"lower middle to upper left", {540, 300, 0}, {100, 1800, 0}, false, true},
        {"up and left, reverted", {540, 300, 0}, {100, 1800, 0}, true, false},
        {"down and right", {100, 900, 0}, {500, 100, 0}, false, false},
        {"down and right, reverted", {100, 900, 0}, {500, 100, 0}, true, false},
        {"down and left", {500, 900, 0}, {100, 100, 0}, false, true},
        {"down and left, reverted", {500, 900, 0}, {100, 100, 0}, true, true},
        {"same height", {100, 500, 0}, {900, 500, 0}, false, false},
        {"same column", {300, 100, 0}, {300, 900, 0}, true, false},
    };
    for (const BendCase& c : cases)
        EXPECT_EQ(FlyingObject::PrefersPointA(c.start, c.end, c.revert), c.expectA) << c.name;
}

TEST(FlyingObjectTest, CandidatesAreTheHalfVectorTurnedAboutTheMidpoint)
{
    // S (0,0), E (200,0): M (100,0), v = (-100, 0)
    const auto p = FlyingObject::CandidateBendPoints({0, 0, 0}, {200, 0, 0}, 1.0f);
    // The two points mirror each other across the flight line: A is (144.8, 89.4) and B is (144.8,
    // -89.4). Both lie 100 from the midpoint, half the length of the flight.
    EXPECT_NEAR(p.a.x, 100 + (-0.44807363f * -100), 1e-3);
    EXPECT_NEAR(p.a.y, 0 - 0.89399666f * -100, 1e-3);
    EXPECT_NEAR(p.b.x, 100 + (-0.44807363f * -100), 1e-3);
    EXPECT_NEAR(p.b.y, 0 + 0.89399666f * -100, 1e-3);
    // twice the offset power doubles the distance from the midpoint
    const auto far = FlyingObject::CandidateBendPoints({0, 0, 0}, {200, 0, 0}, 2.0f);
    // The midpoint has y = 0, so y is the pure offset and can be compared directly; x would
    // include the midpoint's 100.
    EXPECT_NEAR(far.a.y, 2 * p.a.y, 1e-3);
}

// The word form of the seconds by the device language's own rule.
TEST(AddTimeScreenTest, ButtonKeyFollowsThePluralFormOfTheSeconds)
{
    struct Case {
        const char* device;
        int secs;
        const char* key;
    };
    // The same number gives different keys by language: 21 takes form 1 in Russian but form 3 in
    // English, where 1 alone is singular. In Arabic 5 belongs to the small plural and 30 does not.
    const Case cases[] = {
        {"ru_RU.UTF-8", 21, "key_addtimescreen_get_btn_1"}, {"ru_RU.UTF-8", 12, "key_addtimescreen_get_btn_3"},
        {"ru_RU.UTF-8", 3, "key_addtimescreen_get_btn_2"},  {"ru_RU.UTF-8", 30, "key_addtimescreen_get_btn_3"},
        {"ru_RU.UTF-8", 1, "key_addtimescreen_get_btn_1"},  {"ru_RU.UTF-8", 111, "key_addtimescreen_get_btn_1"},
        {"en_US.UTF-8", 1, "key_addtimescreen_get_btn_1"},  {"en_US.UTF-8", 21, "key_addtimescreen_get_btn_3"},
        {"ar_EG.UTF-8", 5, "key_addtimescreen_get_btn_2"},  {"ar_EG.UTF-8", 30, "key_addtimescreen_get_btn_3"},
    };
    for (const Case& c : cases) {
        // Each row starts from a clean state, so that a language settled for the row before cannot
        // answer for this one.
        eng::StaticState::ResetAll();
        eng::Paths::SetContentDir(SEEKCOZY_CONTENT_DIR);
        setenv("LANG", c.device, 1);
        EXPECT_EQ(AddTimeScreen::AdsButtonKey(c.secs), c.key) << c.device << " " << c.secs;
    }
    // The environment belongs to the whole process; later tests should not inherit the last row's
    // Arabic.
    unsetenv("LANG");
    eng::StaticState::ResetAll();
}

TEST(FPSCounterLightTest, SamplesRoundToTheNearestAndTheSessionAverageIsWholeFrames)
{
    eng::StaticState::ResetAll();
    EXPECT_EQ(FPSCounterLight::SessionFPS(), 0) << "no meter";
    FPSCounterLight meter;
    EXPECT_EQ(FPSCounterLight::SessionFPS(), 0) << "no sample yet";
    // A sample is a number of frames and the seconds they took: 30 / 0.5 = 60.
    meter.AddSample(30, 0.5);
    EXPECT_EQ(meter.sessionFpsSum, 60);
    meter.AddSample(29, 0.5); // 58
    meter.AddSample(31, 0.5); // 62
    meter.AddSample(15, 0.5); // 30
    // The sum is 210 over four samples; 52.5 is cut to 52 by whole-number division. With no
    // samples the result is 0, as checked above, and not a division by zero.
    EXPECT_EQ(FPSCounterLight::SessionFPS(), (60 + 58 + 62 + 30) / 4);
    EXPECT_EQ(meter.fpsSumCnt, 0) << "the long average is only kept when asked for";
    meter.needCountAverage = true;
    // More samples than the long average keeps, so the count has to stop at its limit.
    for (int i = 0; i < 600; ++i)
        meter.AddSample(30, 0.5);
    EXPECT_EQ(meter.fpsSumCnt, FPSCounterLight::kMaxAverageSamples);
}

TEST(DebugPanelTest, LevelJumpReadsWholeNumbersAndNeverGoesBelowOne)
{
    // Zero means the text is not a whole number, which keeps it apart from low levels raised to 1.
    // A leading space is accepted, but trailing letters as in "4x" spoil the whole text.
    const std::pair<const char*, int> cases[] = {{"0", 1}, {"1", 1}, {"7", 7}, {"-3", 1}, {" 12", 12},
                                                 {"abc", 0}, {"", 0}, {"4x", 0}};
    for (const auto& [text, level] : cases)
        EXPECT_EQ(DebugPanel::ParseLevel(text), level) << '"' << text << '"';
}

} // namespace
