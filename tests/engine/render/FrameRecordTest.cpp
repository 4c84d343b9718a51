// The frame record: a fill hidden under an opaque picture is dropped (and only then), and the
// rectangles where two frames differ cover what changed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/FrameRecord.h"
#include "engine/render/Texture.h"

using namespace eng;

namespace {

// Only the alpha bytes are written, every fourth one from offset 3; the colour bytes keep what
// PixelBuffer starts with. The alpha is the same in every texel, so one value decides whether the
// whole texture counts as opaque.
std::shared_ptr<Texture> Flat(int w, int h, std::uint8_t alpha)
{
    PixelBuffer px(w, h);
    for (std::size_t i = 3; i < px.rgba.size(); i += 4) px.rgba[i] = alpha;
    return Texture::FromPixels(std::move(px), "flat");
}

// Adds an axis-aligned rectangle as two triangles sharing the corner 0 to 2 diagonal. The
// texture's v runs from 1 at y0 to 0 at y1. A null texture makes it a plain fill, and alpha fades
// the vertex colour, not the texels.
void AddQuad(FrameRecord& record, const Texture* texture, float x0, float y0, float x1, float y1, float alpha = 1)
{
    const Color c(1, 1, 1, alpha);
    const Vertex q[4] = {{x0, y0, c, 0, 1}, {x1, y0, c, 1, 1}, {x1, y1, c, 1, 0}, {x0, y1, c, 0, 0}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    record.AddBatch(texture, TextureVariant::Normal, q, 4, idx, 6);
}

}  // namespace

TEST(FrameRecordTest, AFillIsDroppedOnlyWhenAnOpaquePictureCoversAllOfIt)
{
    const auto opaque = Flat(64, 64, 255);
    const auto translucent = Flat(64, 64, 200);
    const PixelRect view{0, 0, 100, 100};
    const PixelRect other{0, 0, 50, 100};
    struct Case {
        const char* what;
        const Texture* over;
        float x0, y0, x1, y1, alpha;
        const PixelRect* overClip;
        bool dropped;
    };
    // The fill is always 0,0 to 100,100 under the full view. Each refused case breaks one
    // condition only: a right edge at 99 leaves the last column bare, and the 50 wide clip leaves
    // half the fill visible although the quad itself is larger.
    const std::vector<Case> cases = {
        {"opaque, larger than the fill", opaque.get(), -20, -10, 130, 110, 1, &view, true},
        {"opaque, exactly the fill", opaque.get(), 0, 0, 100, 100, 1, &view, true},
        {"opaque, a pixel short", opaque.get(), 0, 0, 99, 100, 1, &view, false},
        {"translucent texels", translucent.get(), -20, -10, 130, 110, 1, &view, false},
        {"opaque but faded", opaque.get(), -20, -10, 130, 110, 0.5f, &view, false},
        {"opaque under another clip", opaque.get(), -20, -10, 130, 110, 1, &other, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameRecord record;
        record.Reset(100, 100, Color::black());
        record.SetClip(&view);
        AddQuad(record, nullptr, 0, 0, 100, 100);
        record.SetClip(c.overClip);
        AddQuad(record, c.over, c.x0, c.y0, c.x1, c.y1, c.alpha);
        record.DropCoveredFills();
        ASSERT_EQ(record.batches().size(), c.dropped ? 1u : 2u);
        // The picture is the last batch either way: the only one left when the fill went, the
        // second of two when it stayed. This catches a drop that removes the wrong batch.
        EXPECT_EQ(record.batches().back().texture, c.over);
    }
}

TEST(FrameRecordTest, ChangedRectanglesCoverWhatMovedBeforeAndAfter)
{
    const auto opaque = Flat(16, 16, 255);
    FrameRecord before, after;
    for (FrameRecord* r : {&before, &after}) {
        r->Reset(200, 200, Color::black());
        AddQuad(*r, opaque.get(), 0, 0, 200, 200);
    }
    // The frames share their background, so the 16 pixel square moved 30 to the right is the only
    // difference.
    AddQuad(before, opaque.get(), 10, 10, 26, 26);
    AddQuad(after, opaque.get(), 40, 10, 56, 26);
    std::vector<PixelRect> rects;
    ASSERT_TRUE(after.ChangedRects(before, rects));
    const auto covers = [&](int x, int y) {
        for (const PixelRect& r : rects)
            if (r.Contains(static_cast<float>(x), static_cast<float>(y))) return true;
        return false;
    };
    // The right and bottom edges are exclusive: a square from 10 to 26 has its last pixel at 25.
    EXPECT_TRUE(covers(10, 10) && covers(25, 25)) << "where it was";
    EXPECT_TRUE(covers(40, 10) && covers(55, 25)) << "where it is";
    // Without this check a single rectangle over the whole frame would pass the two above.
    EXPECT_FALSE(covers(150, 150)) << "the rest of the frame is left alone";
    EXPECT_TRUE(after.SameAs(after));
    EXPECT_FALSE(after.SameAs(before));
}

// Under a turned picture (not a blit, so a software renderer draws it differently when cut) a
// small change takes in all of it; a device whose clip cuts without changing pixels redraws
// only the change.
TEST(FrameRecordTest, ExactClipsKeepAPartialFrameToWhatChanged)
{
    const auto opaque = Flat(16, 16, 255);
    FrameRecord before, after;
    for (FrameRecord* r : {&before, &after}) {
        r->Reset(200, 200, Color::black());
        const Color c = Color::white();
        // A square turned by 45 degrees around the centre at 100,100, its corners 120 away and so
        // 20 outside the frame on each side.
        const Vertex turned[4] = {{100, -20, c, 0, 1}, {220, 100, c, 1, 1}, {100, 220, c, 1, 0}, {-20, 100, c, 0, 0}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        r->AddBatch(opaque.get(), TextureVariant::Normal, turned, 4, idx, 6);
    }
    AddQuad(before, opaque.get(), 90, 90, 96, 96);
    AddQuad(after, opaque.get(), 92, 90, 98, 96);
    std::vector<PixelRect> rects;
    const bool partial = after.ChangedRects(before, rects);
    std::int64_t area = 0;
    for (const PixelRect& r : rects) area += static_cast<std::int64_t>(r.w) * r.h;
    // Both answers are accepted: no partial redraw at all, or rectangles that add up to far more
    // than the small change.
    EXPECT_TRUE(!partial || area > 100L * 100) << "a software cut of the turned picture is taken in whole";

    ASSERT_TRUE(after.ChangedRects(before, rects, true));
    area = 0;
    for (const PixelRect& r : rects) area += static_cast<std::int64_t>(r.w) * r.h;
    EXPECT_GT(area, 0);
    // The square's old and new places together span 90 to 98 by 90 to 96, which is 8 x 6 pixels.
    // The bound of 144 leaves room for a margin of a few pixels, but not for the turned picture.
    EXPECT_LE(area, 12 * 12) << "only the moved square and its margin";
}
