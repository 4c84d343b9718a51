/*
 * Measures a generated table of 300 levels and checks the figures and the shortfall lines that
 * LevelProgression derives from it. Climbing supplies a table that passes; the other tests damage
 * or reorder a fresh copy of it and look at what Measure and Shortfalls then report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "LevelProgression.h"

using baker::LevelProgression;

namespace {

// 300 levels that climb from 1 to 3 over 20 scenes with a breather every fifth level, no set sooner than 60 apart.
std::vector<LevelProgression::Level> Climbing() {
    std::vector<LevelProgression::Level> levels;
    for (int n = 1; n <= 300; ++n) {
        int diff = 1 + (n - 1) / 100;
        // Level 105 drops from 2 to 1, while level 5 stays at 1, the lowest difficulty.
        if (n % 5 == 0 && diff > 1) --diff;
        // The scene comes round every 20 levels and the layout every 60, so levels 12 and 72 are
        // both Scene12 with layout 0 and difficulty 1: a gap of 60.
        levels.push_back({n, "Scene" + std::to_string(n % 20), diff, (n / 20) % 3});
    }
    return levels;
}

// No lines give an empty string, so a clean result can be compared with "", and a failure prints
// the whole report.
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// Each change is applied to a fresh passing table. Vector indexes are one less than level numbers:
// l[71] is level 72.
struct Case {
    const char* name;
    std::function<void(std::vector<LevelProgression::Level>&)> breakIt;
    const char* expected;  // part of a shortfall line
};

}  // namespace

TEST(LevelProgression, AClimbingTableWithBreathersPasses) {
    const auto f = LevelProgression::Measure(Climbing());
    EXPECT_EQ(Joined(LevelProgression::Shortfalls(f)), "");
    EXPECT_EQ(f.smallestGap, 60);
    // Six blocks of 50 levels. The first averages 1.0, the last 2.8, from forty levels at 3 and
    // ten at 2.
    ASSERT_EQ(f.blockMeans.size(), 6u);
    EXPECT_LT(f.blockMeans.front(), f.blockMeans.back());
}

TEST(LevelProgression, ReportsWhatBreaksTheClimb) {
    const Case cases[] = {
        {"set again 12 levels later", [](auto& l) { l[71] = {72, l[59].scene, l[59].diff, l[59].layout}; },
         "level 72 repeats the scene and item set of level 60, 12 levels before"},
        {"exactly 40 apart is too soon", [](auto& l) { l[299] = {300, l[259].scene, l[259].diff, l[259].layout}; },
         "level 300 repeats the scene and item set of level 260, 40 levels before"},
        {"an easier block later", [](auto& l) { for (int i = 200; i < 250; ++i) l[i].diff = 1; },
         "levels 201..250 are easier on average"},
        {"no breathers", [](auto& l) { for (int i = 100; i < 150; ++i) l[i].diff = 2; }, "levels 101..150 have 0 easier levels"},
        {"flat table", [](auto& l) { for (auto& x : l) x.diff = 2; }, "does not climb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto levels = Climbing();
        c.breakIt(levels);
        const std::string report = Joined(LevelProgression::Shortfalls(LevelProgression::Measure(levels)));
        // A search, not an equality: one change may bring further shortfall lines with it.
        EXPECT_NE(report.find(c.expected), std::string::npos) << report;
    }
}

TEST(LevelProgression, LevelsAreReadInNumberOrder) {
    auto levels = Climbing();
    // Now level 300 comes first. Unless levels are ordered by number, the first block would be the
    // hardest and the last comparison would fail.
    std::reverse(levels.begin(), levels.end());
    const auto f = LevelProgression::Measure(levels);
    EXPECT_EQ(f.smallestGap, 60);
    EXPECT_LT(f.blockMeans.front(), f.blockMeans.back());
}
