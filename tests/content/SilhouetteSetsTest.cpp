/*
 * Draws plain dark shapes in memory and uses them to pin down how two outlines are compared and
 * how a set of five is chosen from a theme's ten objects. The helpers at the top each return a
 * finished, flushed picture. The first test feeds pairs of them straight to the overlap measure.
 * The second stores ten under names, gives the chooser a lookup by name, and checks the chosen
 * indexes against the same overlap limit.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Color.h"
#include "Image.h"
#include "Pen.h"
#include "ShapeOverlap.h"
#include "SilhouetteSets.h"

using baker::ShapeOverlap;

namespace {

baker::Image Rect(int w, int h) {
    baker::Image img(w, h);
    baker::Pen(img).FillRect(0, 0, w, h, baker::Color::Hex(0x202020));
    img.Flush();
    return img;
}

baker::Image Disc(int d) {
    baker::Image img(d, d);
    {
        baker::Pen pen(img);
        pen.Ellipse(d / 2.0, d / 2.0, d / 2.0, d / 2.0);
        pen.Source(baker::Color::Hex(0x202020));
        cairo_fill(pen.cr());
    }
    img.Flush();
    return img;
}

baker::Image Cross(int d) {
    baker::Image img(d, d);
    {
        baker::Pen pen(img);
        pen.FillRect(d * 0.4, 0, d * 0.2, d, baker::Color::Hex(0x202020));
        pen.FillRect(0, d * 0.4, d, d * 0.2, baker::Color::Hex(0x202020));
    }
    img.Flush();
    return img;
}

}  // namespace

// The overlap ignores size and position (both are scaled to the same box) but not shape.
TEST(ShapeOverlap, MeasuresShapeNotSize) {
    // Both are 4:3, so after scaling only edge pixels can differ; the tolerance is for those.
    EXPECT_NEAR(ShapeOverlap::IoU(Rect(40, 30), Rect(160, 120)), 1.0, 0.03);
    EXPECT_GT(ShapeOverlap::IoU(Disc(50), Disc(200)), 0.95);
    EXPECT_GT(ShapeOverlap::IoU(Rect(100, 80), Rect(100, 70)), ShapeOverlap::kMaxSilhouetteIoU);  // two rounded-off slabs
    EXPECT_LT(ShapeOverlap::IoU(Disc(100), Cross(100)), 0.5);
    EXPECT_LT(ShapeOverlap::IoU(Rect(100, 100), Rect(100, 12)), 0.2);  // a tile and a ruler
    // Two empty pictures score 0, not 1: having no outline does not make them alike.
    EXPECT_DOUBLE_EQ(ShapeOverlap::IoU(baker::Image(), baker::Image()), 0.0);
}

// A layout whose five include two look-alikes shows another object of its difficulty instead of one of them; when
// every object of the difficulty has the same outline, the set is refused with the pair named.
TEST(SilhouetteSets, SwapsLookAlikesOutAndNamesWhatCannotBeMended) {
    std::map<std::string, baker::Image> pictures;
    pictures.emplace("slab", Rect(100, 80));
    // Against the first slab the overlap is about 72 / 80 = 0.9, closer than the 70 / 80 pair that
    // already exceeds the limit above.
    pictures.emplace("slab2", Rect(100, 72));
    pictures.emplace("disc", Disc(100));
    pictures.emplace("cross", Cross(100));
    pictures.emplace("pole", Rect(12, 100));
    pictures.emplace("ruler", Rect(100, 12));
    pictures.emplace("ring", [] {
        baker::Image img(100, 100);
        baker::Pen pen(img);
        pen.Ellipse(50, 50, 46, 46);
        pen.Source(baker::Color::Hex(0x202020));
        // Eight wide around a radius of 46, the stroke covers 42 to 50 and just reaches the
        // picture's edges.
        cairo_set_line_width(pen.cr(), 8);
        cairo_stroke(pen.cr());
        img.Flush();
        return img;
    }());
    pictures.emplace("tri", [] {
        baker::Image img(100, 100);
        baker::Pen(img).FillPolygon({{50, 0}, {100, 100}, {0, 100}}, baker::Color::Hex(0x202020));
        img.Flush();
        return img;
    }());
    pictures.emplace("l", [] {
        baker::Image img(100, 100);
        baker::Pen pen(img);
        pen.FillRect(0, 0, 25, 100, baker::Color::Hex(0x202020));
        pen.FillRect(0, 75, 100, 25, baker::Color::Hex(0x202020));
        img.Flush();
        return img;
    }());
    pictures.emplace("half", [] {
        baker::Image img(100, 50);
        baker::Pen pen(img);
        // The centre lies on the bottom edge, so only the upper half of the disc falls inside the
        // picture.
        pen.Ellipse(50, 50, 50, 50);
        pen.Source(baker::Color::Hex(0x202020));
        cairo_fill(pen.cr());
        img.Flush();
        return img;
    }());
    auto glyph = [&](const std::string& w) -> const baker::Image& { return pictures.at(w); };

    baker::SceneTheme theme;
    theme.name = "Shapes";
    // layout 0 is members 0-4: the two slabs are among them
    theme.hidden = {"slab", "slab2", "disc", "cross", "pole", "ruler", "ring", "tri", "l", "half"};
    const auto choice = baker::SilhouetteSets::Choose(theme, {{1, 0}}, glyph);
    // The streamed front() is evaluated only when the check fails, that is when the list has an
    // entry.
    EXPECT_TRUE(choice.alike.empty()) << choice.alike.front();
    const auto& set = choice.members.at({1, 0});
    ASSERT_EQ(set.size(), 5u);
    EXPECT_FALSE(std::count(set.begin(), set.end(), 0) && std::count(set.begin(), set.end(), 1)) << "both slabs kept";
    for (size_t a = 0; a < set.size(); ++a)
        for (size_t b = a + 1; b < set.size(); ++b)
            EXPECT_LE(ShapeOverlap::IoU(glyph(theme.hidden[set[a]]), glyph(theme.hidden[set[b]])), ShapeOverlap::kMaxSilhouetteIoU);
    // a set already unlike stays as it was
    const auto kept = baker::SilhouetteSets::Choose(theme, {{1, 1}}, glyph);
    // Layout 1 starts from members 5 to 9, and their order is kept too.
    EXPECT_EQ(kept.members.at({1, 1}), (std::vector<int>{5, 6, 7, 8, 9}));

    // Every index now leads to the same picture, so no swap can help.
    theme.hidden.assign(10, "slab");
    const auto refused = baker::SilhouetteSets::Choose(theme, {{1, 2}}, glyph);
    // One line for the whole set, although each pair in it clashes.
    ASSERT_EQ(refused.alike.size(), 1u);
    EXPECT_NE(refused.alike[0].find("Shapes: silhouettes of difficulty 1 layout 2 too alike: \"slab\" and \"slab\""), std::string::npos)
        << refused.alike[0];
}
