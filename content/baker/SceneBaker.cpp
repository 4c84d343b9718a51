#include "SceneBaker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "ContentValidator.h"
#include "HudBands.h"
#include "ObjectSizes.h"
#include "OpeningView.h"
#include "OutlineTracer.h"
#include "Pen.h"
#include "Rng.h"
#include "RoomPainter.h"
#include "SceneSurvey.h"
#include "ZipWriter.h"
#include "engine/render/PackedPicture.h"

namespace baker {

namespace {

using ojson = nlohmann::ordered_json;

struct Rect {
    double x0, y0, x1, y1;
    double Area() const { return std::max(0.0, x1 - x0) * std::max(0.0, y1 - y0); }
    double Overlap(const Rect& o) const
    {
        return Rect{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}.Area();
    }
};

// An object picture ready to be placed: rotated, scaled, tinted, with its contact shadow under it.
struct Sprite {
    Image image;
    double restY = 0;                        // row of the sprite where the object touches its surface
    Rect opaque{};                           // visible pixels of the object (sprite pixels)
    std::vector<std::vector<Point>> outline; // sprite pixels, y down
};

struct Placed {
    std::string objectName, word, file;
    Sprite sprite;
    double left = 0, top = 0; // picture pixels of the sprite's top-left corner
    int order = 0;
    int difficulty = 0;
    int patch = -1;
    int support = -1;            // the surface it rests on (index into the room's supports)
    double restX = 0, restY = 0; // where it touches that surface
    double size = 0;             // the size it was drawn at
    Rect Bounds() const
    {
        return {left + sprite.opaque.x0, top + sprite.opaque.y0, left + sprite.opaque.x1, top + sprite.opaque.y1};
    }
};

void Tint(Image& img, const Color& tint)
{
    img.Flush();
    uint32_t* px = img.Pixels();
    const int stride = img.StridePixels();
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            uint32_t& p = px[y * stride + x];
            const uint32_t a = p >> 24;
            const uint32_t r = static_cast<uint32_t>(((p >> 16) & 255) * tint.r);
            const uint32_t g = static_cast<uint32_t>(((p >> 8) & 255) * tint.g);
            const uint32_t b = static_cast<uint32_t>((p & 255) * tint.b);
            p = (a << 24) | (std::min(r, a) << 16) | (std::min(g, a) << 8) | std::min(b, a);
        }
    img.MarkDirty();
}

// Where an object's contact shadow falls: away from the scene's main light, and in that light's dark.
struct ShadowCast {
    double shift = 0; // picture pixels along x, + to the right
    Color colour{0, 0, 0, 1};
};

Sprite MakeSprite(const Image& glyph, double size, double angleDeg, const Color& tint, bool shadow, bool trace,
                  const ShadowCast& cast = {}, double flatten = 1.0)
{
    const double s = size / std::max(glyph.Width(), glyph.Height());
    const double a = angleDeg * M_PI / 180.0;
    const double gw = glyph.Width() * s, gh = glyph.Height() * s * flatten;
    const double rw = std::fabs(gw * std::cos(a)) + std::fabs(gh * std::sin(a));
    const double rh = std::fabs(gw * std::sin(a)) + std::fabs(gh * std::cos(a));
    const int pad = shadow ? 4 + static_cast<int>(std::ceil(std::fabs(cast.shift) * 1.6)) : 4,
              shadowPad = shadow ? 14 : 0;
    const int w = static_cast<int>(std::ceil(rw)) + 2 * pad, hObj = static_cast<int>(std::ceil(rh)) + 2 * pad;
    Image body(w, hObj);
    {
        Pen pen(body);
        cairo_translate(pen.cr(), w / 2.0, hObj / 2.0);
        cairo_rotate(pen.cr(), a);
        cairo_scale(pen.cr(), s, s * flatten);
        cairo_set_source_surface(pen.cr(), glyph.Surface(), -glyph.Width() / 2.0, -glyph.Height() / 2.0);
        cairo_pattern_set_filter(cairo_get_source(pen.cr()), CAIRO_FILTER_GOOD);
        cairo_paint(pen.cr());
    }
    Tint(body, tint);
    body.Flush();
    Sprite out;
    // visible extent and the row it rests on
    int minX = w, maxX = -1, minY = hObj, maxY = -1;
    for (int y = 0; y < hObj; ++y)
        for (int x = 0; x < w; ++x)
            if (body.AlphaAt(x, y) > 96) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    out.opaque = {double(minX), double(minY), double(maxX + 1), double(maxY + 1)};
    out.restY = maxY + 1;
    if (trace) {
        OutlineTracer::Mask mask;
        mask.width = w;
        mask.height = hObj;
        mask.alpha.resize(static_cast<size_t>(w) * hObj);
        for (int y = 0; y < hObj; ++y)
            for (int x = 0; x < w; ++x)
                mask.alpha[y * w + x] = body.AlphaAt(x, y);
        out.outline = OutlineTracer::Trace(mask, 40);
    }
    out.image = Image(w, hObj + shadowPad);
    {
        Pen pen(out.image);
        if (shadow) {
            // contact shadow: widest near the resting row
            int bandMin = w, bandMax = -1;
            for (int y = std::max(0, maxY - 10); y <= maxY; ++y)
                for (int x = 0; x < w; ++x)
                    if (body.AlphaAt(x, y) > 96) {
                        bandMin = std::min(bandMin, x);
                        bandMax = std::max(bandMax, x);
                    }
            const double cx = (bandMin + bandMax) / 2.0 + cast.shift, rx = (bandMax - bandMin) / 2.0 + 12;
            pen.Glow(cx, maxY + 1, rx, 10, cast.colour.WithAlpha(0.55));
            pen.Glow((minX + maxX) / 2.0 + cast.shift * 1.6, maxY - (maxY - minY) * 0.1, (maxX - minX) * 0.55, 12,
                     cast.colour.WithAlpha(0.2));
        }
        pen.DrawImage(body, 0, 0);
    }
    out.image.Flush();
    return out;
}

// Cover pictures that hide part of an object.
Image MakeCloth(double w, double h, const Color& c, Rng& rng)
{
    Image img(static_cast<int>(w) + 8, static_cast<int>(h) + 8);
    Pen pen(img);
    std::vector<Point> pts;
    const int n = 9;
    for (int i = 0; i <= n; ++i)
        pts.push_back({4 + w * i / n, 4 + rng.Range(0, h * 0.18)});
    pts.push_back({4 + w, 4 + h * rng.Range(0.75, 1.0)});
    for (int i = n; i >= 0; --i)
        pts.push_back({4 + w * i / n, 4 + h - rng.Range(0, h * 0.15)});
    pen.Polygon(pts);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r * 1.15, c.g * 1.15, c.b * 1.15, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r * 0.7, c.g * 0.7, c.b * 0.7, 1);
    cairo_set_source(pen.cr(), p);
    cairo_fill_preserve(pen.cr());
    cairo_pattern_destroy(p);
    pen.Source(c.Scaled(0.5).WithAlpha(0.6));
    cairo_set_line_width(pen.cr(), 2);
    cairo_stroke(pen.cr());
    for (int i = 0; i < 4; ++i) {
        const double x = 4 + w * rng.Range(0.1, 0.9);
        pen.Line(x, 4 + h * 0.15, x + rng.Range(-20, 20), 4 + h * 0.9, c.Scaled(0.6).WithAlpha(0.5), 3);
    }
    img.Flush();
    return img;
}

Image MakePaper(double w, double h, Rng& rng)
{
    const double a = rng.Range(-0.25, 0.25);
    const int size = static_cast<int>(std::hypot(w, h)) + 8;
    Image img(size, size);
    Pen pen(img);
    cairo_translate(pen.cr(), size / 2.0, size / 2.0);
    cairo_rotate(pen.cr(), a);
    pen.FillRect(-w / 2 + 5, -h / 2 + 6, w, h, Color{0, 0, 0, 0.3});
    pen.FillRect(-w / 2, -h / 2, w, h, Color::Hex(0xEFE8D6));
    for (double y = -h / 2 + 18; y < h / 2 - 10; y += 14)
        pen.Line(-w / 2 + 10, y, w / 2 - 10 - rng.Range(0, w * 0.3), y, Color::Hex(0x6A6A7A, 0.6), 2);
    img.Flush();
    return img;
}

Image MakeShade(double w, double h)
{
    Image img(static_cast<int>(w), static_cast<int>(h));
    Pen pen(img);
    pen.Glow(w / 2, h / 2, w / 2, h / 2, Color{0.02, 0.02, 0.05, 0.85});
    img.Flush();
    return img;
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

ojson SpriteRendererJson(const std::string& file, int order)
{
    return ojson{{"type", "SpriteRenderer"},
                 {"fields",
                  {{"sprite", file},
                   {"pivot", {0, 0}},
                   {"color", {1, 1, 1, 1}},
                   {"sortingOrder", order},
                   {"material", "default"}}}};
}

ojson TransformJson(double x, double y)
{
    return ojson{{"position", {std::round(x), std::round(y), 0}}, {"rotation", {0, 0, 0}}, {"scale", {1, 1, 1}}};
}

// Drawing order follows depth: the lower an object rests on the picture, the nearer it is.
constexpr int kDepthOrderBase = 1000;
constexpr int kPatchOrder = 4000;
// The share of a hidden object's pixels that must stay uncovered by patches, clutter and furniture fronts.
constexpr double kMinVisibleShare = 0.4;
// Pieces of clutter a room gets (distractors included), a little above what the survey asks for: burying clutter
// may be taken away again.
constexpr int kClutterTarget = 64;
constexpr int kRoomClutter = 10; // pieces placed anywhere in the room after the distractors
// Harder sets draw their objects a little smaller than life, the easy ones a little larger.
constexpr double kDifficultyScale[3] = {1.08, 0.96, 0.86};
constexpr double kLongestHidden = 200; // front-row scene units
// No kind of clutter is seen more than this often in one scene: a room, not a stock of one thing.
constexpr int kMaxCopies = 3;

// Two things side by side keep the order of their real sizes when these clearly differ: a die is never drawn larger
// than the mug beside it.
// Sizes are compared as at the front row (`near` = drawn size over the perspective scale), so a far chair may look
// smaller than a near cup.
struct Sized {
    double cx, cy, size, near, cm;
};
bool SizeOrderKept(const std::vector<Sized>& placed, double cx, double cy, double size, double near, double cm)
{
    for (const Sized& o : placed) {
        if (std::hypot(o.cx - cx, o.cy - cy) > 1.5 * std::max(size, o.size))
            continue;
        if (o.cm > cm * 1.5 && o.near < near * 0.95)
            return false;
        if (o.cm * 1.5 < cm && o.near * 0.95 > near)
            return false;
    }
    return true;
}

// Which of a difficulty's ten objects get a patch over them. The harder sets have three or more covered objects in
// each of their layouts (0-4, 5-9 and 0, 2, 5, 7, 9); clutter in front covers more.
bool PatchedMember(int difficulty, int member)
{
    constexpr bool o = false, x = true;
    static const bool patched[3][10] = {
        {o, o, o, x, o, o, x, o, o, o}, {x, o, x, x, o, x, o, x, o, x}, {o, x, o, x, x, x, o, x, o, x}};
    return patched[std::clamp(difficulty, 1, 3) - 1][member];
}
int DepthOrder(double restY) { return kDepthOrderBase + static_cast<int>(std::lround(restY)); }

// The row that decides what is drawn over what: on the floor the resting row itself; on furniture the floor row
// under the piece, nudged back by how far behind the front edge the object stands.
double OrderRow(const RoomLayout::Support& sup, double restY)
{
    return sup.floor ? restY : sup.depthRow - 1 - (sup.yFront - restY) * 0.2;
}

// A floor spot is fine in the open, or behind a piece of furniture when most of the object still shows over it
// (the piece's front is drawn over its lower part).
bool FloorSpotOk(const RoomLayout& layout, double xa, double xb, double restY, double size, Rng& rng)
{
    const auto* a = layout.FrontAt(xa, restY);
    const auto* b = layout.FrontAt(xb, restY);
    if (!a && !b)
        return !layout.BehindFurniture(xa, restY) && !layout.BehindFurniture(xb, restY);
    if (a != b)
        return false;
    return restY > a->top + 8 && restY - a->top <= 0.25 * size && rng.Chance(0.5);
}

// Sprites stay wholly on the picture, shadows included, so nothing pokes out past the background's outline.
bool InsidePicture(double left, double top, const Image& img, int width, int height)
{
    return left >= 0 && top >= 0 && left + img.Width() <= width && top + img.Height() <= height;
}

// Lowest and highest picture row (y up) a placed sprite's hit outline and visible pixels reach.
std::pair<double, double> SceneRows(const Sprite& s, double top, int height)
{
    double y0 = s.opaque.y0, y1 = s.opaque.y1;
    for (const auto& ring : s.outline)
        for (const Point& p : ring) {
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    return {height - (top + y1), height - (top + y0)};
}

// Leftmost and rightmost picture column a placed sprite's hit outline and visible pixels reach.
std::pair<double, double> SceneColumns(const Sprite& s, double left)
{
    double x0 = s.opaque.x0, x1 = s.opaque.x1;
    for (const auto& ring : s.outline)
        for (const Point& p : ring) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
        }
    return {left + x0, left + x1};
}

size_t Decoded(const Image& img) { return static_cast<size_t>(img.Width()) * img.Height() * 4; }

// Scene pictures ship packed (zstd over raw RGBA): several times faster to load than PNG and a
// little smaller. Decoding costs the same at any level; level 19 packs about 13 % smaller than 12 but
// takes four to five times as long, and 9 packs the twenty scenes under 1 % larger than 12 in three
// quarters of the bake's time, which the bake's budget on two workers wants.
constexpr const char* kPictureExt = eng::PackedPicture::Extension;
constexpr const char* kBackgroundFile = "background.pix";
constexpr int kPictureLevel = 9;
std::vector<uint8_t> Packed(const eng::PixelBuffer& pixels)
{
    return eng::PackedPicture::Encode(pixels, kPictureLevel);
}

} // namespace

std::string SceneBaker::BundleName(const std::string& sceneName) { return Lower(sceneName); }

std::vector<std::string> SceneBaker::WordsFor(const SceneTheme& theme)
{
    std::vector<std::string> words = theme.hidden;
    words.insert(words.end(), theme.clutter.begin(), theme.clutter.end());
    words.push_back("leaf");
    words.push_back("fallenleaf");
    return words;
}

SilhouetteSets::Choice SceneBaker::Silhouettes(const SceneTheme& theme,
                                               const SceneIndex::PairSet& silhouettePairs) const
{
    return SilhouetteSets::Choose(theme, {silhouettePairs.begin(), silhouettePairs.end()},
                                  [this](const std::string& w) -> const Image& { return mEmoji.Glyph(w); });
}

SceneBaker::Result SceneBaker::Bake(const SceneTheme& theme, const SceneIndex::PairSet& silhouettePairs,
                                    const std::string& bundlePath, const std::string& previewPath,
                                    const std::set<std::string>& inOpeningView) const
{
    // a silhouette level needs outlines a player can tell apart
    if (const auto choice = Silhouettes(theme, silhouettePairs); !choice.alike.empty()) {
        Result refused;
        for (const auto& line : choice.alike)
            refused.error += (refused.error.empty() ? "" : "; ") + line;
        return refused;
    }
    // The room is painted once. A placement that misses the bar (an object without enough clutter around it, one
    // buried too deep) is made again from the next stream of the same seed, so the bake stays the same for the seed.
    Rng roomRng(mSeed, theme.name);
    const RoomLayout layout = RoomPainter::Plan(theme, roomRng);
    const Image background = RoomPainter::Paint(layout, roomRng);
    Result result;
    for (int attempt = 0; attempt < kPlanAttempts; ++attempt) {
        Rng rng = roomRng;
        if (attempt > 0)
            rng = Rng(mSeed, theme.name + "/" + std::to_string(attempt));
        result = BakeAttempt(theme, silhouettePairs, bundlePath, previewPath, inOpeningView, layout, background, rng);
        result.attempts = attempt + 1;
        if (result.ok)
            break;
    }
    return result;
}

SceneBaker::Result SceneBaker::BakeAttempt(const SceneTheme& theme, const SceneIndex::PairSet& silhouettePairs,
                                           const std::string& bundlePath, const std::string& previewPath,
                                           const std::set<std::string>& inOpeningView, const RoomLayout& layout,
                                           const Image& background, Rng& rng) const
{
    Result result;
    const int W = layout.width, H = layout.height;

    auto tintAt = [&](double x, double y) {
        const Color l = RoomPainter::LightAt(layout, x, y);
        // objects keep most of their own colour so they stay findable, but take the room's light
        return Color{0.3 + 0.75 * l.r, 0.3 + 0.75 * l.g, 0.3 + 0.75 * l.b, 1};
    };
    // The main light is the strongest lamp: contact shadows lean away from it, darkened in its colour.
    const RoomLayout::Lamp* mainLamp = nullptr;
    for (const auto& l : layout.lamps)
        if (!mainLamp || l.strength * l.radius > mainLamp->strength * mainLamp->radius)
            mainLamp = &l;
    auto castAt = [&](double x, double y) {
        ShadowCast c;
        if (!mainLamp)
            return c;
        const double dx = x - mainLamp->x, dy = std::max(40.0, y - mainLamp->y);
        c.shift = std::clamp(12.0 * dx / std::hypot(dx, dy), -10.0, 10.0);
        c.colour = Color{mainLamp->color.r * 0.12, mainLamp->color.g * 0.08, mainLamp->color.b * 0.1, 1};
        return c;
    };
    // Things further back look smaller. What stands on furniture or a shelf is as far away as the floor under it.
    auto depthScale = [&](const RoomLayout::Support& sup, double restY) {
        const double row = sup.floor ? restY : sup.depthRow;
        return std::clamp(0.74 + 0.42 * (row - layout.backBottom) / (H - layout.backBottom), 0.74, 1.16);
    };

    double supportTotal = 0;
    for (const auto& s : layout.supports)
        supportTotal += s.weight;
    double upperTotal = 0;
    for (const auto& s : layout.supports)
        if (s.yFront < H * 0.5)
            upperTotal += s.weight;
    // `upperOnly` keeps to the surfaces of the upper half of the picture (when it has any)
    auto pickSupport = [&](bool floorBias, bool upperOnly = false) -> const RoomLayout::Support& {
        upperOnly = upperOnly && upperTotal > 0;
        double r = rng.Range(0, upperOnly ? upperTotal : supportTotal);
        for (const auto& s : layout.supports) {
            if (upperOnly && s.yFront >= H * 0.5)
                continue;
            const double w = upperOnly ? s.weight : s.weight * (floorBias && s.floor ? 1.4 : 1.0);
            if (r < w)
                return s;
            r -= w;
        }
        return layout.supports.back();
    };

    const SilhouetteSets::Choice silhouettes = Silhouettes(theme, silhouettePairs);
    // ---- hidden objects, kept out of the rows the level HUD's bars cover ----
    const HudBands hud = HudBands::Supported();
    // what a level's pointing hand shows must be on the screen when the level opens
    const OpeningView opening = OpeningView::ForScene(W, hud);
    std::vector<Placed> hidden;
    std::vector<Sized> sized; // every object placed so far, for the order of real sizes
    auto cmOf = [](const std::string& word) {
        return ObjectSizes::Knows(word) ? ObjectSizes::Centimetres(word) : 20.0;
    };
    for (int i = 0; i < static_cast<int>(theme.hidden.size()); ++i) {
        const int d = i / SceneTheme::kItemsPerDifficulty;
        const std::string& word = theme.hidden[i];
        Placed best;
        double bestRow = 0;
        bool placed = false;
        const bool shelfSized = !ObjectSizes::For(word).noShelf;
        const bool inView = inOpeningView.count(Lower(word)) > 0;
        for (int attempt = 0; attempt < 700 && !placed; ++attempt) {
            // the smaller objects are hidden up high as often as low down
            const auto& sup = pickSupport(d == 0, shelfSized && attempt % 2 == 0);
            const double restY = rng.Range(sup.yBack, sup.yFront);
            // its real size, a little smaller the harder its set, and never below what a finger can still tap
            const auto range = ObjectSizes::For(word);
            if (range.noShelf && sup.shelf)
                continue;
            // (the longest things, a bow or a ladder, are searched for lying across a corner of the room, not across
            // it)
            const double size = std::max(ObjectSizes::kMinTapSize,
                                         std::min(kLongestHidden, rng.Range(range.lo, range.hi) * kDifficultyScale[d]) *
                                             depthScale(sup, restY));
            double angle = rng.Range(-12, 12) * (d + 1);
            if (d == 2 && rng.Chance(0.25))
                angle = rng.Chance(0.5) ? 90 : -90;
            // probe the footprint before paying for the sprite
            const double probeW = size * 1.1;
            if (sup.x1 - sup.x0 < probeW * 0.6)
                continue;
            double x0 = sup.x0, x1 = sup.x1;
            if (sup.floor) {
                x0 = std::max(x0, layout.FloorLeft(restY) + 10);
                x1 = std::min(x1, layout.FloorRight(restY) - 10);
                if (x1 - x0 < probeW)
                    continue;
            }
            if (inView) {
                x0 = std::max(x0, opening.left);
                x1 = std::min(x1, opening.right);
                if (x1 - x0 < probeW)
                    continue;
            }
            const double left = rng.Range(x0 - probeW * 0.2, std::max(x0, x1 - probeW * 0.8));
            Rect probe{left, restY - size, left + probeW, restY};
            if (probe.x0 < 12 || probe.x1 > W - 12 || probe.y0 < 20)
                continue;
            // resting under the top bar, or half sunk into the bottom one: no sprite can fit there
            if (H - restY > hud.coveredAbove || H - (restY - size * 0.5) < hud.coveredBelow)
                continue;
            if (sup.floor && !FloorSpotOk(layout, left + probeW * 0.2, left + probeW * 0.8, restY, size, rng))
                continue;
            bool clash = false;
            for (const Placed& o : hidden) {
                const Rect ob = o.Bounds();
                if (probe.Overlap(ob) > 0.06 * std::min(probe.Area(), ob.Area())) {
                    clash = true;
                    break;
                }
            }
            if (clash)
                continue;
            if (!SizeOrderKept(sized, left + probeW / 2, restY - size / 2, size, size / depthScale(sup, restY),
                               cmOf(word)))
                continue;
            Sprite sprite = MakeSprite(mEmoji.Glyph(word), size, angle, tintAt(left + size / 2, restY - size / 2), true,
                                       true, castAt(left + size / 2, restY));
            const double top = std::round(restY - sprite.restY);
            if (!InsidePicture(std::round(left), top, sprite.image, W, H))
                continue;
            // behind a piece of furniture, most of what the object really is (a lying cigarette is low) must show
            if (const auto* front = layout.FrontAt(left + probeW / 2, restY);
                front && restY - front->top > 0.3 * (sprite.opaque.y1 - sprite.opaque.y0))
                continue;
            const auto [lowRow, highRow] = SceneRows(sprite, top, H);
            if (!hud.Clear(lowRow, highRow))
                continue;
            if (inView) {
                const auto [firstColumn, lastColumn] = SceneColumns(sprite, std::round(left));
                if (!opening.Holds(firstColumn, lastColumn, lowRow, highRow))
                    continue;
            }
            // the real extent of the rotated picture, not the probe, must keep clear of the others
            const Rect real{std::round(left) + sprite.opaque.x0, top + sprite.opaque.y0,
                            std::round(left) + sprite.opaque.x1, top + sprite.opaque.y1};
            bool overlaps = false;
            for (const Placed& o : hidden)
                if (real.Overlap(o.Bounds()) > 0.06 * std::min(real.Area(), o.Bounds().Area()))
                    overlaps = true;
            if (overlaps)
                continue;
            best.sprite = std::move(sprite);
            best.support = static_cast<int>(&sup - layout.supports.data());
            best.restX = left + probeW / 2;
            best.restY = restY;
            best.size = size;
            best.left = std::round(left);
            best.top = top;
            bestRow = OrderRow(sup, restY);
            placed = true;
        }
        if (!placed) {
            result.error = theme.name + ": no room left for \"" + word + "\"";
            return result;
        }
        best.word = word;
        sized.push_back({best.restX, best.restY - best.size / 2, best.size,
                         best.size / depthScale(layout.supports[best.support], best.restY), cmOf(word)});
        best.difficulty = d + 1;
        best.objectName = SceneIndex::ObjectName(theme, i, silhouettePairs, &silhouettes.members);
        best.file = "items/" + word + kPictureExt;
        best.order = DepthOrder(bestRow);
        hidden.push_back(std::move(best));
    }

    // ---- patches over some of them ----
    struct Patch {
        std::string name, file;
        Image image;
        double left, top;
        int order;
        bool dropped = false; // taken away again because its object was too hidden
    };
    std::vector<Patch> patches;
    for (size_t i = 0; i < hidden.size(); ++i) {
        const int member = static_cast<int>(i) % SceneTheme::kItemsPerDifficulty;
        if (!PatchedMember(hidden[i].difficulty, member))
            continue;
        Placed& item = hidden[i];
        const Rect b = item.Bounds();
        const double bw = b.x1 - b.x0, bh = b.y1 - b.y0;
        const int kind = rng.Int(0, 3);
        Patch p;
        const bool fromRight = rng.Chance(0.5);
        if (kind == 0) {
            p.image = MakeCloth(bw * 0.6, bh * 0.75, theme.fabric.Scaled(0.9), rng);
        } else if (kind == 1) {
            // One draw at a time: arguments are evaluated in an order the compiler picks.
            const double turn = rng.Range(-40, 40);
            const char* word = rng.Chance(0.5) ? "leaf" : "fallenleaf";
            const Sprite leaf =
                MakeSprite(mEmoji.Glyph(word), std::max(bw, bh) * 0.62, turn, tintAt(b.x0, b.y0), false, false);
            p.image = Image(leaf.image.Width(), leaf.image.Height());
            Pen(p.image).DrawImage(leaf.image, 0, 0);
        } else if (kind == 2) {
            p.image = MakePaper(bw * 0.55, bh * 0.6, rng);
        } else {
            p.image = MakeShade(bw * 0.8, bh * 0.8);
        }
        if (kind != 3)
            Tint(p.image, tintAt(b.x0 + bw / 2, b.y0 + bh / 2));
        // The cover hides roughly a third of the object from one side: it reaches over the middle of the object's
        // pixels in that third (a thin slanted object has none in the middle of its box).
        double sx = 0, sy = 0;
        int n = 0;
        {
            const Image& img = item.sprite.image;
            const double cut = fromRight ? b.x1 - bw / 3 : b.x0 + bw / 3;
            for (int y = 0; y < img.Height(); y += 2)
                for (int x = 0; x < img.Width(); x += 2) {
                    const double px = item.left + x;
                    if (img.AlphaAt(x, y) <= 180 || (fromRight ? px < cut : px > cut))
                        continue;
                    sx += px;
                    sy += item.top + y;
                    ++n;
                }
        }
        const double ax = n ? sx / n : (fromRight ? b.x1 - bw / 6 : b.x0 + bw / 6), ay = n ? sy / n : b.y0 + bh / 2;
        p.left = std::round(fromRight ? ax - p.image.Width() * 0.3 : ax - p.image.Width() * 0.7);
        p.top = std::round(ay - p.image.Height() / 2.0);
        p.left = std::clamp(p.left, 0.0, double(W - p.image.Width()));
        p.top = std::clamp(p.top, 0.0, double(H - p.image.Height()));
        p.name = item.word + "_patch";
        p.file = "patches/" + item.word + kPictureExt;
        p.order = kPatchOrder + static_cast<int>(patches.size());
        item.patch = static_cast<int>(patches.size());
        patches.push_back(std::move(p));
    }

    // ---- clutter: first the distractors each hidden object needs near it, lookalikes first, then the rest of the room
    // ----
    std::vector<Placed> passive;
    struct Look {
        double r = 0, g = 0, b = 0, aspect = 1, fill = 0;
    };
    auto lookOf = [&](const Image& img) {
        img.Flush();
        Look l;
        int n = 0;
        int x0 = img.Width(), x1 = -1, y0 = img.Height(), y1 = -1;
        for (int y = 0; y < img.Height(); y += 2)
            for (int x = 0; x < img.Width(); x += 2) {
                const uint32_t p = img.Pixels()[y * img.StridePixels() + x];
                const uint32_t al = p >> 24;
                if (al <= 180)
                    continue;
                ++n;
                l.r += ((p >> 16) & 255) / double(al);
                l.g += ((p >> 8) & 255) / double(al);
                l.b += (p & 255) / double(al);
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        if (n == 0)
            return l;
        l.r /= n;
        l.g /= n;
        l.b /= n;
        l.aspect = double(x1 - x0 + 2) / (y1 - y0 + 2);
        l.fill = n * 4.0 / ((x1 - x0 + 2) * (y1 - y0 + 2));
        return l;
    };
    std::vector<Look> clutterLooks;
    for (const auto& w : theme.clutter)
        clutterLooks.push_back(lookOf(mEmoji.Glyph(w)));
    auto unlike = [](const Look& a, const Look& b) {
        const double colour =
            std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
        const double aspect = std::fabs(a.aspect - b.aspect) / std::max(a.aspect, b.aspect);
        return std::min(colour / 0.2, std::max(aspect / 0.15, std::fabs(a.fill - b.fill) / 0.08));
    };
    std::vector<Look> passiveLooks; // of each piece in `passive`, as placed
    double nearOverlap = 0.5;       // how much a distractor may overlap other clutter
    int clutterNumber = 0;
    std::map<std::string, int> copies; // pieces of clutter placed, by word
    std::map<std::string, int> misses; // spots tried in vain for a word, in the fill of the room
    // Tries one spot for a piece of clutter; `near` (when set) keeps its centre within reach of a hidden object.
    auto tryClutter = [&](const std::string& word, const RoomLayout::Support& sup, double restY, double centreX,
                          const Placed* near, double reach, bool inFront) -> bool {
        const auto range = ObjectSizes::For(word);
        const bool shelf = sup.shelf;
        if ((range.floorOnly && !sup.floor) || (range.noShelf && shelf))
            return false;
        const double size = std::max(ObjectSizes::kMinTapSize, rng.Range(range.lo, range.hi) * depthScale(sup, restY));
        double x0 = sup.x0, x1 = sup.x1;
        if (sup.floor) {
            x0 = std::max(x0, layout.FloorLeft(restY) + 10);
            x1 = std::min(x1, layout.FloorRight(restY) - 10);
        }
        // it rests on the surface: the middle of its footprint stands on it
        if (centreX < x0 + size * 0.2 || centreX > x1 - size * 0.2)
            return false;
        const double left = centreX - size / 2;
        Rect probe{left, restY - size, left + size, restY};
        if (probe.x0 < 0 || probe.x1 > W || probe.y0 < 10)
            return false;
        if (near) {
            const Rect nb = near->Bounds();
            const double dx = (probe.x0 + probe.x1) / 2 - (nb.x0 + nb.x1) / 2,
                         dy = (probe.y0 + probe.y1) / 2 - (nb.y0 + nb.y1) / 2;
            if (std::hypot(dx, dy) > reach)
                return false;
        }
        if (sup.floor && !FloorSpotOk(layout, left + size * 0.2, left + size * 0.8, restY, size, rng))
            return false;
        const int order = DepthOrder(OrderRow(sup, restY));
        bool touchesNear = false;
        for (const Placed& o : hidden) {
            const Rect ob = o.Bounds();
            // in front of an object it may only nibble at it; behind, it may not swallow it either
            const bool front = order > o.order;
            const double share = probe.Overlap(ob) / ob.Area();
            if (share > (front ? 0.2 : 0.45))
                return false;
            if (&o == near && front && share > 0.05)
                touchesNear = true;
        }
        if (inFront && !touchesNear)
            return false;
        if (copies[word] >= kMaxCopies)
            return false;
        if (!SizeOrderKept(sized, centreX, restY - size / 2, size, size / depthScale(sup, restY), cmOf(word)))
            return false;
        // a heap of things around an object is fine, a pile of clutter on clutter elsewhere is not
        for (const Placed& o : passive)
            if (probe.Overlap(o.Bounds()) > (near ? nearOverlap : 0.35) * std::min(probe.Area(), o.Bounds().Area()))
                return false;
        Placed c;
        const bool flat = ObjectSizes::LiesFlat(word) && !sup.shelf;
        c.sprite = MakeSprite(mEmoji.Glyph(word), size, flat ? rng.Range(-6, 6) : rng.Range(-15, 15),
                              tintAt(left + size / 2, restY - size / 2), true, false, castAt(centreX, restY),
                              flat ? 0.45 : 1.0);
        c.left = std::round(left);
        c.top = std::round(restY - c.sprite.restY);
        if (!InsidePicture(c.left, c.top, c.sprite.image, W, H))
            return false;
        c.word = word;
        char num[16];
        std::snprintf(num, sizeof num, "%02d", ++clutterNumber);
        c.objectName = std::string("passive_") + num + "_" + word;
        c.file = "passive/" + std::string(num) + "_" + word + kPictureExt;
        c.order = order;
        c.support = static_cast<int>(&sup - layout.supports.data());
        c.restX = centreX;
        c.restY = restY;
        c.size = size;
        ++copies[word];
        sized.push_back({centreX, restY - size / 2, size, size / depthScale(sup, restY), cmOf(word)});
        passiveLooks.push_back(lookOf(c.sprite.image));
        passive.push_back(std::move(c));
        return true;
    };
    // A second pass goes back to the objects still short of distractors (small ones on crowded shelves) and lets
    // the pieces around them lean on each other more.
    for (int pass = 0; pass < 2; ++pass)
        for (const Placed& item : hidden) {
            nearOverlap = pass == 0 ? 0.5 : 0.75;
            const Rect b = item.Bounds();
            const double size = std::max(b.x1 - b.x0, b.y1 - b.y0), cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
            const double reach =
                1.7 * size; // the survey counts up to two sizes; the sprite's real box differs a little
            auto nearby = [&]() {
                int n = 0;
                for (const Placed& c : passive) {
                    const Rect r = c.Bounds();
                    // a margin under the two sizes the survey counts: its box is of the solid pixels only
                    if (std::hypot((r.x0 + r.x1) / 2 - cx, (r.y0 + r.y1) / 2 - cy) <= 1.75 * size)
                        ++n;
                }
                return n;
            };
            std::vector<const RoomLayout::Support*> supports;
            for (const auto& sup : layout.supports)
                if (sup.x1 > cx - 2 * size && sup.x0 < cx + 2 * size && sup.yFront > cy - 2 * size &&
                    sup.yBack < cy + 3 * size)
                    supports.push_back(&sup);
            if (supports.empty())
                continue;
            // the clutter words in order of likeness to this object
            const Look mine = lookOf(mEmoji.Glyph(item.word));
            std::vector<int> byLikeness(theme.clutter.size());
            for (size_t w = 0; w < byLikeness.size(); ++w)
                byLikeness[w] = static_cast<int>(w);
            std::stable_sort(byLikeness.begin(), byLikeness.end(), [&](int p, int q) {
                return unlike(mine, clutterLooks[p]) < unlike(mine, clutterLooks[q]);
            });
            // only words that can stand near it at a believable size
            byLikeness.erase(std::remove_if(byLikeness.begin(), byLikeness.end(),
                                            [&](int w) {
                                                return ObjectSizes::For(theme.clutter[w]).lo >
                                                       std::max(1.6 * size, 110.0);
                                            }),
                             byLikeness.end());
            if (byLikeness.empty())
                continue;
            auto wordsNear = [&]() {
                std::set<std::string> words;
                for (const Placed& c : passive) {
                    const Rect r = c.Bounds();
                    if (std::hypot((r.x0 + r.x1) / 2 - cx, (r.y0 + r.y1) / 2 - cy) <= 2 * size)
                        words.insert(c.word);
                }
                return words;
            };
            auto alikeNearby = [&]() {
                for (size_t c = 0; c < passive.size(); ++c) {
                    const Rect r = passive[c].Bounds();
                    if (std::hypot((r.x0 + r.x1) / 2 - cx, (r.y0 + r.y1) / 2 - cy) <= 2 * size &&
                        unlike(mine, passiveLooks[c]) < 0.8)
                        return true;
                }
                return false;
            };
            // enough of them, and a lookalike among them when one can be had in a few tries
            const int wanted = SceneSurvey::kMinDistractors;
            if (pass == 1 && nearby() >= wanted)
                continue;
            for (int k = 0; k < 10 && (nearby() < wanted || (k < 4 && !alikeNearby())); ++k) {
                const bool inFront = k == 1 && item.difficulty >= 2;
                bool done = false;
                for (int attempt = 0; attempt < 200 && !done; ++attempt) {
                    // the likeliest words first, but not a second copy of one already next to it
                    int pick = k != 1 && k < 4 ? (attempt / 50) % static_cast<int>(byLikeness.size())
                                               : rng.Int(0, static_cast<int>(byLikeness.size()) - 1);
                    for (size_t step = 0;
                         step < byLikeness.size() && wordsNear().contains(theme.clutter[byLikeness[pick]]); ++step)
                        pick = (pick + 1) % static_cast<int>(byLikeness.size());
                    const std::string& word = theme.clutter[byLikeness[pick]];
                    const auto& sup = *supports[rng.Int(0, static_cast<int>(supports.size()) - 1)];
                    // a thin top may have its back edge drawn below its front one
                    const double back = std::min(sup.yBack, sup.yFront), front = std::max(sup.yBack, sup.yFront);
                    const double lo = std::max(back, inFront ? b.y1 + 4 : b.y1 - 1.5 * size);
                    const double hi = std::min(front, inFront ? b.y1 + 0.6 * size : b.y1 + 1.5 * size);
                    if (hi < lo)
                        continue;
                    double x = 0;
                    if (inFront) {
                        const double away = rng.Range(0.55, 0.95) * size;
                        x = cx + away * (rng.Chance(0.5) ? 1 : -1);
                    } else {
                        x = cx + rng.Range(-reach, reach);
                    }
                    done = tryClutter(word, sup, rng.Range(lo, hi), x, &item, reach, inFront && attempt < 120);
                }
            }
        }
    // the rest of the room gets its share too, not only the spots around the hidden objects
    const int aroundObjects = clutterNumber;
    auto enoughKinds = [&]() {
        int kinds = 0;
        for (const auto& [w, n] : copies)
            kinds += n > 0 ? 1 : 0;
        return kinds >= SceneSurvey::kMinKinds + 4;
    };
    for (int attempt = 0;
         (clutterNumber < kClutterTarget || clutterNumber < aroundObjects + kRoomClutter || !enoughKinds()) &&
         attempt < kClutterTarget * 120;
         ++attempt) {
        // the kinds seen least so far first, so the room shows many different things
        size_t pick = (clutterNumber + attempt / 40) % theme.clutter.size();
        for (size_t k = 0; k < theme.clutter.size(); ++k) {
            const size_t w = (clutterNumber + attempt / 40 + k) % theme.clutter.size();
            const bool stuck = misses[theme.clutter[pick]] >= 60; // no spot found for it: let the others have a go
            if (misses[theme.clutter[w]] < 60 && (stuck || copies[theme.clutter[w]] < copies[theme.clutter[pick]]))
                pick = w;
        }
        const std::string& word = theme.clutter[pick];
        // pieces go up high while the upper half of the room holds less than the floor
        int upper = 0;
        for (const Placed& p : hidden)
            upper += p.restY < H * 0.5 ? 1 : 0;
        for (const Placed& p : passive)
            upper += p.support >= 0 && p.restY < H * 0.5 ? 1 : 0;
        const bool lowOnTop = upper < 0.45 * (hidden.size() + clutterNumber);
        const auto& sup = pickSupport(ObjectSizes::For(word).floorOnly,
                                      (lowOnTop || attempt % 2 == 1) && !ObjectSizes::For(word).noShelf);
        if (ObjectSizes::For(word).floorOnly && !sup.floor)
            continue;
        const double restY = rng.Range(sup.yBack, sup.yFront);
        double x0 = sup.x0, x1 = sup.x1;
        if (sup.floor) {
            x0 = std::max(x0, layout.FloorLeft(restY) + 10);
            x1 = std::min(x1, layout.FloorRight(restY) - 10);
        }
        if (x1 <= x0)
            continue;
        if (!tryClutter(word, sup, restY, rng.Range(x0, x1), nullptr, 0, false))
            ++misses[word];
    }

    // ---- furniture fronts cut out of the picture, drawn over whatever stands behind them ----
    int occluders = 0;
    for (const auto& b : layout.blocks) {
        if (!layout.Hides(b))
            continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(b.x))),
                  y0 = std::max(0, static_cast<int>(std::floor(b.top)));
        const int x1 = std::min(W, static_cast<int>(std::ceil(b.x + b.w))),
                  y1 = std::min(H, static_cast<int>(std::ceil(b.top + b.h)));
        if (x1 - x0 < 8 || y1 - y0 < 8)
            continue;
        Placed o;
        o.sprite.image = Image(x1 - x0, y1 - y0);
        Pen(o.sprite.image).DrawImage(background, -x0, -y0);
        o.sprite.image.Flush();
        o.sprite.restY = y1 - y0;
        o.sprite.opaque = {0, 0, double(x1 - x0), double(y1 - y0)};
        o.left = x0;
        o.top = y0;
        char num[16];
        std::snprintf(num, sizeof num, "%02d", ++occluders);
        o.word = "front";
        o.objectName = std::string("front_") + num;
        o.file = std::string("passive/front_") + num + kPictureExt;
        o.order = DepthOrder(b.top + b.h);
        passive.push_back(std::move(o));
    }

    // ---- every hidden object must stay findable: clutter that buries one is taken away again; what patches and
    // furniture fronts leave must still be enough ----
    auto visibleShare = [&](const Placed& item) {
        const Image& img = item.sprite.image;
        struct Cover {
            const Image* img;
            double x, y;
        };
        std::vector<Cover> covers;
        const Rect b = item.Bounds();
        auto consider = [&](const Image& other, double ox, double oy, int order) {
            const Rect r{ox, oy, ox + other.Width(), oy + other.Height()};
            if (order > item.order && r.Overlap(b) > 0)
                covers.push_back({&other, ox, oy});
        };
        for (const Placed& o : hidden)
            if (&o != &item)
                consider(o.sprite.image, o.left, o.top, o.order);
        for (const Placed& o : passive)
            consider(o.sprite.image, o.left, o.top, o.order);
        for (const Patch& p : patches)
            if (!p.dropped)
                consider(p.image, p.left, p.top, p.order);
        int total = 0, covered = 0;
        for (int py = 0; py < img.Height(); py += 2)
            for (int px = 0; px < img.Width(); px += 2) {
                if (img.AlphaAt(px, py) <= 160)
                    continue;
                ++total;
                for (const Cover& c : covers) {
                    const int x = static_cast<int>(item.left + px - c.x), y = static_cast<int>(item.top + py - c.y);
                    if (x >= 0 && y >= 0 && x < c.img->Width() && y < c.img->Height() && c.img->AlphaAt(x, y) > 128) {
                        ++covered;
                        break;
                    }
                }
            }
        return total ? 1.0 - double(covered) / total : 0.0;
    };
    for (Placed& item : hidden) {
        double visible = visibleShare(item);
        if (visible < kMinVisibleShare && item.patch >= 0) {
            patches[item.patch].dropped = true;
            item.patch = -1;
            visible = visibleShare(item);
        }
        if (visible < kMinVisibleShare) {
            const Rect b = item.Bounds();
            passive.erase(std::remove_if(passive.begin(), passive.end(),
                                         [&](const Placed& c) {
                                             return c.objectName.rfind("passive_", 0) == 0 && c.order > item.order &&
                                                    c.Bounds().Overlap(b) > 0;
                                         }),
                          passive.end());
            visible = visibleShare(item);
        }
        result.leastVisibleShare = std::min(result.leastVisibleShare, visible);
        if (visible < kMinVisibleShare) {
            result.error = theme.name + ": \"" + item.word + "\" is only " + std::to_string(int(visible * 100)) +
                           "% visible; objects must stay findable";
            return result;
        }
    }
    {
        std::vector<SceneSurvey::Object> seen;
        for (const Placed& item : hidden) {
            SceneSurvey::Object o{
                SceneSurvey::Kind::Hidden, item.word, item.difficulty, {}, item.left, item.top, item.order,
                &item.sprite.image};
            const int member = static_cast<int>(&item - hidden.data()) % SceneTheme::kItemsPerDifficulty;
            for (int l = 0; l < SceneTheme::kLayouts; ++l) {
                const auto& set = SceneTheme::LayoutMembers(l);
                if (std::find(set.begin(), set.end(), member) != set.end())
                    o.layouts.push_back(l);
            }
            seen.push_back(o);
        }
        for (const Placed& c : passive)
            seen.push_back(
                {c.objectName.rfind("passive_", 0) == 0 ? SceneSurvey::Kind::Clutter : SceneSurvey::Kind::Front,
                 c.word,
                 0,
                 {},
                 c.left,
                 c.top,
                 c.order,
                 &c.sprite.image});
        for (const Patch& p : patches)
            if (!p.dropped)
                seen.push_back({SceneSurvey::Kind::Patch, "", 0, {}, p.left, p.top, p.order, &p.image});
        std::vector<SceneSurvey::Surface> surfaces;
        for (const auto& sup : layout.supports)
            surfaces.push_back({sup.x0, sup.x1, sup.yBack, sup.yFront});
        for (auto& o : seen)
            o.pictureHeight = H;
        result.survey = SceneSurvey::Measure(seen, &surfaces);
        for (const auto& line : SceneSurvey::Shortfalls(theme.name, result.survey))
            result.error += (result.error.empty() ? "" : "; ") + line;
        if (!result.error.empty())
            return result;
    }
    for (const Placed& p : hidden)
        result.resting.push_back({p.word, true, p.restX, p.restY, p.size, p.support});
    for (const Placed& p : passive)
        if (p.support >= 0)
            result.resting.push_back({p.word, false, p.restX, p.restY, p.size, p.support});
    result.layout = layout;

    // ---- scene.json ----
    auto localPaths = [](const Sprite& s) {
        ojson paths = ojson::array();
        const double h = s.image.Height();
        for (const auto& ring : s.outline) {
            ojson path = ojson::array();
            for (const Point& p : ring)
                path.push_back({p.x, h - p.y});
            paths.push_back(path);
        }
        return paths;
    };
    auto sceneY = [&](double top, const Image& img) { return H - (top + img.Height()); };

    ojson manager = {{"hogCamera", {{"ref", "Camera"}}}, {"SceneWidth", W}, {"SceneHeight", H}};
    ojson hiddenRefs = ojson::array(), passiveRefs = ojson::array(), patchRefs = ojson::array();
    ojson itemNodes = ojson::array(), passiveNodes = ojson::array(), patchNodes = ojson::array();
    for (const Placed& item : hidden) {
        hiddenRefs.push_back({{"ref", "Items/" + item.objectName}});
        int silD = -1, silL = -1;
        for (int l = 0; l < SceneTheme::kLayouts && silD < 0; ++l)
            if (item.objectName.find(SceneIndex::SilhouettePattern(item.difficulty, l)) != std::string::npos) {
                silD = item.difficulty;
                silL = l;
            }
        ojson fields = {{"itemName", item.word},
                        {"standardGroup", item.difficulty},
                        {"bombGroup", item.difficulty},
                        {"silhouetteDiff", silD},
                        {"silhouetteLayout", silL}};
        if (item.patch >= 0)
            fields["patchItemGO"] = {{"ref", "Patches/" + patches[item.patch].name}};
        fields["isClosed"] = false;
        itemNodes.push_back(
            {{"name", item.objectName},
             {"transform", TransformJson(item.left, sceneY(item.top, item.sprite.image))},
             {"components",
              {SpriteRendererJson(item.file, item.order),
               {{"type", "PolygonCollider2D"}, {"fields", {{"paths", localPaths(item.sprite)}, {"enabled", true}}}},
               {{"type", "HOGameHiddenItem"}, {"fields", fields}}}}});
        int vertices = 0;
        for (const auto& ring : item.sprite.outline)
            vertices += static_cast<int>(ring.size());
        result.maxOutlineVertices = std::max(result.maxOutlineVertices, vertices);
    }
    for (const Placed& c : passive) {
        passiveRefs.push_back({{"ref", "Passive/" + c.objectName}});
        passiveNodes.push_back(
            {{"name", c.objectName},
             {"transform", TransformJson(c.left, sceneY(c.top, c.sprite.image))},
             {"components",
              {SpriteRendererJson(c.file, c.order), {{"type", "HOGamePassiveItem"}, {"fields", ojson::object()}}}}});
    }
    for (const Patch& p : patches) {
        if (p.dropped)
            continue;
        patchRefs.push_back({{"ref", "Patches/" + p.name}});
        patchNodes.push_back({{"name", p.name},
                              {"transform", TransformJson(p.left, sceneY(p.top, p.image))},
                              {"components",
                               {SpriteRendererJson(p.file, p.order),
                                {{"type", "HOGameHiddenItemPatch"}, {"fields", ojson::object()}}}}});
    }
    manager["hiddenItems"] = hiddenRefs;
    manager["backgroundItem"] = {{"ref", "Background"}};
    manager["passiveItems"] = passiveRefs;
    manager["patchItems"] = patchRefs;

    ojson root = {{"name", theme.name},
                  {"story", theme.story}, // the case in a line, for the people who read the bundle (the game skips it)
                  {"active", true},
                  {"transform", TransformJson(0, 0)},
                  {"components", {{{"type", "HOGameSceneManager"}, {"fields", manager}}}},
                  {"children",
                   {{{"name", "Camera"},
                     {"transform", {{"position", {W / 2, H / 2, -10}}, {"rotation", {0, 0, 0}}, {"scale", {1, 1, 1}}}},
                     {"components", {{{"type", "Camera"}, {"fields", {{"orthographicSize", H / 2}}}}}}},
                    {{"name", "Background"},
                     {"transform", TransformJson(0, 0)},
                     {"components",
                      {SpriteRendererJson(kBackgroundFile, 0),
                       {{"type", "PolygonCollider2D"},
                        {"fields", {{"paths", {{{0, 0}, {W, 0}, {W, H}, {0, H}}}}, {"enabled", true}}}},
                       {{"type", "HOGameBackground"}, {"fields", ojson::object()}}}}},
                    {{"name", "Passive"}, {"children", passiveNodes}},
                    {{"name", "Items"}, {"children", itemNodes}},
                    {{"name", "Patches"}, {"children", patchNodes}}}}};

    // ---- bundle ----
    const std::string sceneText = root.dump(1);
    std::vector<std::string> refused = ContentValidator::SceneCannotBeWon(theme.name, sceneText);
    for (const auto& line : ContentValidator::ItemsUnderHud(theme.name, sceneText, hud))
        refused.push_back(line);
    for (const auto& line : ContentValidator::TutorialItemsOutOfView(theme.name, sceneText, inOpeningView, hud))
        refused.push_back(line);
    if (!refused.empty()) {
        for (const auto& line : refused)
            result.error += (result.error.empty() ? "" : "; ") + line;
        return result;
    }
    ZipWriter zip;
    zip.Add("scene.json", sceneText);
    {
        // the picture is opaque: flattened as its PNG used to be, alpha 255 everywhere
        cairo_surface_t* opaque = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
        cairo_t* cr = cairo_create(opaque);
        cairo_set_source_surface(cr, background.Surface(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        zip.Add(kBackgroundFile, Packed(Image::StraightPixels(opaque)));
        cairo_surface_destroy(opaque);
        result.decodedTextureBytes += Decoded(background);
    }
    for (const Placed& item : hidden) {
        zip.Add(item.file, Packed(item.sprite.image.StraightPixels()));
        result.decodedTextureBytes += Decoded(item.sprite.image);
    }
    for (const Placed& c : passive) {
        zip.Add(c.file, Packed(c.sprite.image.StraightPixels()));
        result.decodedTextureBytes += Decoded(c.sprite.image);
    }
    for (const Patch& p : patches) {
        if (p.dropped)
            continue;
        zip.Add(p.file, Packed(p.image.StraightPixels()));
        result.decodedTextureBytes += Decoded(p.image);
    }
    if (!zip.Write(bundlePath, result.error))
        return result;

    // ---- preview: everything composed in drawing order, half size ----
    if (!previewPath.empty()) {
        struct Draw {
            int order;
            const Image* img;
            double x, y;
        };
        std::vector<Draw> draws;
        for (const Placed& c : passive)
            draws.push_back({c.order, &c.sprite.image, c.left, c.top});
        for (const Placed& i : hidden)
            draws.push_back({i.order, &i.sprite.image, i.left, i.top});
        for (const Patch& p : patches)
            if (!p.dropped)
                draws.push_back({p.order, &p.image, p.left, p.top});
        std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) { return a.order < b.order; });
        Image full(W, H);
        {
            Pen pen(full);
            pen.DrawImage(background, 0, 0);
            for (const Draw& d : draws)
                pen.DrawImage(*d.img, d.x, d.y);
        }
        if (!full.Scaled(0.5).WritePng(previewPath)) {
            result.error = "cannot write " + previewPath;
            return result;
        }
        if (!mOutlineDir.empty()) {
            Pen pen(full);
            for (const Placed& i : hidden)
                for (const auto& ring : i.sprite.outline) {
                    std::vector<Point> pts;
                    for (const Point& p : ring)
                        pts.push_back({i.left + p.x, i.top + p.y});
                    pen.Polygon(pts);
                    pen.Source(Color{1, 0.1, 0.3, 0.9});
                    cairo_set_line_width(pen.cr(), 2);
                    cairo_stroke(pen.cr());
                }
            full.WritePng(mOutlineDir + "/" + BundleName(theme.name) + ".outlines.png");
        }
    }

    FILE* f = std::fopen(bundlePath.c_str(), "rb");
    if (f) {
        std::fseek(f, 0, SEEK_END);
        result.bundleBytes = static_cast<size_t>(std::ftell(f));
        std::fclose(f);
    }
    result.hiddenCount = static_cast<int>(hidden.size());
    result.passiveCount = static_cast<int>(passive.size());
    result.patchCount =
        static_cast<int>(std::count_if(patches.begin(), patches.end(), [](const Patch& p) { return !p.dropped; }));
    result.ok = true;
    return result;
}

} // namespace baker
