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

// A room, not a stock of one thing: the survey counts kinds and the most repeated one, how much rests in the upper
// half of the picture, and what stands on none of the surfaces; each missed bar is named.
TEST(SceneSurvey, CountsKindsCopiesUpperHalfAndWhatFloats) {
    Room room;
    room.Hidden(100, 200, 60, 1);  // bottom at 260: upper half, on the shelf
    auto& four = room.Add(SceneSurvey::Kind::Clutter, 300, 200, 40, 40, 0x208020, 900);
    four.word = "mug";
    for (int i = 0; i < 3; ++i) room.Add(SceneSurvey::Kind::Clutter, 400 + 60 * i, 1000, 40, 40, 0x208020, 900).word = "mug";
    room.Add(SceneSurvey::Kind::Clutter, 700, 1000, 40, 40, 0x2020A0, 900).word = "jar";
    // a picture in the air: its bottom at 640 lies on no surface
    room.Add(SceneSurvey::Kind::Clutter, 900, 600, 40, 40, 0xA02020, 900).word = "clock";
    // a patch and a furniture front count for nothing
    room.Add(SceneSurvey::Kind::Patch, 900, 600, 40, 40, 0xA02020, 4000);
    const std::vector<SceneSurvey::Surface> surfaces = {{0, 500, 230, 262}, {0, 2048, 1000, 1060}};

    const auto f = SceneSurvey::Measure(room.objects, &surfaces);
    EXPECT_EQ(f.kinds, 3);
    EXPECT_EQ(f.maxCopies, 4);
    EXPECT_EQ(f.mostCopied, "mug");
    EXPECT_NEAR(f.upperShare, 3.0 / 7.0, 1e-9);  // the object, the first mug and the clock of seven
    EXPECT_EQ(f.offSurface, 1);
    ASSERT_EQ(f.floating.size(), 1u);
    EXPECT_EQ(f.floating[0], "clock");
    std::string all;
    for (const auto& line : SceneSurvey::Shortfalls("Shop", f)) all += line + "\n";
    for (const char* expected : {"Shop: 3 kinds of clutter, a scene needs 40", "4 pieces of \"mug\", no kind may be seen more than 3",
                                 "1 objects rest on no surface: clock"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << " not in\n" << all;
    EXPECT_EQ(all.find("upper half"), std::string::npos) << all;

    // without surfaces nothing is said to float; with everything low the upper half is short
    for (auto& o : room.objects) o.top += 700;
    const auto low = SceneSurvey::Measure(room.objects);
    EXPECT_EQ(low.offSurface, -1);
    EXPECT_DOUBLE_EQ(low.upperShare, 0.0);
    std::string lowLines;
    for (const auto& line : SceneSurvey::Shortfalls("Shop", low)) lowLines += line + "\n";
    EXPECT_NE(lowLines.find("only 0% of the objects in the upper half of the picture, needs 30%"), std::string::npos) << lowLines;
    EXPECT_EQ(lowLines.find("rest on no surface"), std::string::npos) << lowLines;
}
