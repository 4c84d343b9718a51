#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "Color.h"
#include "Image.h"
#include "Pen.h"
#include "SceneSurvey.h"

using baker::SceneSurvey;

namespace {

// A few flat shapes on an empty picture: enough to see what the survey counts.
struct Room {
    std::deque<baker::Image> images;  // stable addresses
    std::vector<SceneSurvey::Object> objects;

    SceneSurvey::Object& Add(SceneSurvey::Kind kind, double x, double y, int w, int h, uint32_t rgb, int order, bool round = false) {
        images.emplace_back(w, h);
        {
            baker::Pen pen(images.back());
            if (round) {
                pen.Ellipse(w / 2.0, h / 2.0, w / 2.0, h / 2.0);
                pen.Source(baker::Color::Hex(rgb));
                cairo_fill(pen.cr());
            } else {
                pen.FillRect(0, 0, w, h, baker::Color::Hex(rgb));
            }
        }
        images.back().Flush();
        SceneSurvey::Object o;
        o.kind = kind;
        o.left = x;
        o.top = y;
        o.order = order;
        o.image = &images.back();
        objects.push_back(o);
        return objects.back();
    }
    SceneSurvey::Object& Hidden(double x, double y, int size, int difficulty, uint32_t rgb = 0xD02020) {
        auto& o = Add(SceneSurvey::Kind::Hidden, x, y, size, size, rgb, 1000);
        o.word = "item" + std::to_string(objects.size());
        o.difficulty = difficulty;
        o.layouts = {0};
        return o;
    }
};

}  // namespace

TEST(SceneSurvey, CountsClutterWithinTwoSizesAndTheLookalikesAmongThem) {
    Room room;
    room.Hidden(1000, 700, 60, 1);  // centre (1030, 730), two sizes = 120
    // same red, 100 to the right: a lookalike distractor
    room.Add(SceneSurvey::Kind::Clutter, 1100, 700, 60, 60, 0xD02222, 900);
    // blue and round, 110 below: a distractor, not alike
    room.Add(SceneSurvey::Kind::Clutter, 1000, 810, 60, 30, 0x2040E0, 900, true);
    // red again but 130 to the left: too far to count
    room.Add(SceneSurvey::Kind::Clutter, 870, 700, 60, 60, 0xD02020, 900);
    // a furniture front and a patch nearby are not clutter
    room.Add(SceneSurvey::Kind::Front, 1000, 600, 60, 60, 0xD02020, 900);
    room.Add(SceneSurvey::Kind::Patch, 900, 760, 60, 60, 0xD02020, 100);

    const auto f = SceneSurvey::Measure(room.objects);
    ASSERT_EQ(f.items.size(), 1u);
    EXPECT_EQ(f.clutter, 3);
    EXPECT_EQ(f.items[0].distractors, 2);
    EXPECT_EQ(f.items[0].lookalikes, 1);
    EXPECT_DOUBLE_EQ(f.items[0].size, 60);
}

TEST(SceneSurvey, OnlyWhatIsDrawnLaterCoversAnObject) {
    struct Case {
        const char* name;
        int patchOrder;
        double patchLeft;  // the patch is 30 wide over a 100 wide object at x 500
        double visible;
        bool covered;
    };
    const Case cases[] = {
        {"patch drawn over a third", 4000, 500, 0.7, true},
        {"patch drawn under it", 500, 500, 1.0, false},
        {"patch beside it", 4000, 620, 1.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Room room;
        room.Hidden(500, 500, 100, 2);
        room.Add(SceneSurvey::Kind::Patch, c.patchLeft, 480, 30, 140, 0x303030, c.patchOrder);
        const auto f = SceneSurvey::Measure(room.objects);
        ASSERT_EQ(f.items.size(), 1u);
        EXPECT_NEAR(f.items[0].visibleShare, c.visible, 0.03);
        EXPECT_EQ(f.items[0].covered, c.covered);
    }
}

TEST(SceneSurvey, ShortfallsNameWhatTheSceneLacks) {
    Room room;
    // an easy and a hard object of nearly the same size, nothing covered, nothing around them
    room.Hidden(200, 400, 120, 1);
    room.Hidden(800, 400, 110, 3);
    const auto f = SceneSurvey::Measure(room.objects);
    std::string all;
    for (const auto& line : SceneSurvey::Shortfalls("Tiny", f)) all += line + "\n";
    for (const char* expected : {"Tiny: 0 pieces of clutter, a scene needs 60", "has 0 pieces of clutter within two of its sizes",
                                 "hard objects are not small enough", "difficulty 3 layout 0: only 0 of 1 objects are partly covered",
                                 "no difficulty-3 object needs a zoom"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << " not in\n" << all;

    // a tiny hard object wants a zoom; a quarter-size one passes the area rule
    Room small;
    small.Hidden(200, 400, 120, 1);
    small.Hidden(800, 400, 40, 3);
    const auto g = SceneSurvey::Measure(small.objects);
    EXPECT_EQ(g.needZoom[3], 1);
    EXPECT_EQ(g.needZoom[1], 0);
    EXPECT_LE(g.medianArea[3], SceneSurvey::kMaxHardToEasyArea * g.medianArea[1]);
}
