#include "SceneBaker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "ContentValidator.h"
#include "HudBands.h"
#include "OutlineTracer.h"
#include "Pen.h"
#include "RoomPainter.h"
#include "Rng.h"
#include "ZipWriter.h"
#include "engine/render/PackedPicture.h"

namespace baker {

namespace {

using ojson = nlohmann::ordered_json;

struct Rect {
    double x0, y0, x1, y1;
    double Area() const { return std::max(0.0, x1 - x0) * std::max(0.0, y1 - y0); }
    double Overlap(const Rect& o) const {
        return Rect{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}.Area();
    }
};

// An object picture ready to be placed: rotated, scaled, tinted, with its contact shadow under it.
struct Sprite {
    Image image;
    double restY = 0;     // row of the sprite where the object touches its surface
    Rect opaque{};        // visible pixels of the object (sprite pixels)
    std::vector<std::vector<Point>> outline;  // sprite pixels, y down
};

struct Placed {
    std::string objectName, word, file;
    Sprite sprite;
    double left = 0, top = 0;  // picture pixels of the sprite's top-left corner
    int order = 0;
    int difficulty = 0;
    int patch = -1;
    Rect Bounds() const { return {left + sprite.opaque.x0, top + sprite.opaque.y0, left + sprite.opaque.x1, top + sprite.opaque.y1}; }
};

void Tint(Image& img, const Color& tint) {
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

Sprite MakeSprite(const Image& glyph, double size, double angleDeg, const Color& tint, bool shadow, bool trace) {
    const double s = size / std::max(glyph.Width(), glyph.Height());
    const double a = angleDeg * M_PI / 180.0;
    const double gw = glyph.Width() * s, gh = glyph.Height() * s;
    const double rw = std::fabs(gw * std::cos(a)) + std::fabs(gh * std::sin(a));
    const double rh = std::fabs(gw * std::sin(a)) + std::fabs(gh * std::cos(a));
    const int pad = 4, shadowPad = shadow ? 14 : 0;
    const int w = static_cast<int>(std::ceil(rw)) + 2 * pad, hObj = static_cast<int>(std::ceil(rh)) + 2 * pad;
    Image body(w, hObj);
    {
        Pen pen(body);
        cairo_translate(pen.cr(), w / 2.0, hObj / 2.0);
        cairo_rotate(pen.cr(), a);
        cairo_scale(pen.cr(), s, s);
        cairo_set_source_surface(pen.cr(), glyph.Surface(), -glyph.Width() / 2.0, -glyph.Height() / 2.0);
        cairo_pattern_set_filter(cairo_get_source(pen.cr()), CAIRO_FILTER_BEST);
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
            for (int x = 0; x < w; ++x) mask.alpha[y * w + x] = body.AlphaAt(x, y);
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
            const double cx = (bandMin + bandMax) / 2.0, rx = (bandMax - bandMin) / 2.0 + 12;
            pen.Glow(cx, maxY + 1, rx, 10, Color{0, 0, 0, 0.55});
            pen.Glow((minX + maxX) / 2.0, maxY - (maxY - minY) * 0.1, (maxX - minX) * 0.55, 12, Color{0, 0, 0, 0.2});
        }
        pen.DrawImage(body, 0, 0);
    }
    out.image.Flush();
    return out;
}

// Cover pictures that hide part of an object.
Image MakeCloth(double w, double h, const Color& c, Rng& rng) {
    Image img(static_cast<int>(w) + 8, static_cast<int>(h) + 8);
    Pen pen(img);
    std::vector<Point> pts;
    const int n = 9;
    for (int i = 0; i <= n; ++i) pts.push_back({4 + w * i / n, 4 + rng.Range(0, h * 0.18)});
    pts.push_back({4 + w, 4 + h * rng.Range(0.75, 1.0)});
    for (int i = n; i >= 0; --i) pts.push_back({4 + w * i / n, 4 + h - rng.Range(0, h * 0.15)});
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

Image MakePaper(double w, double h, Rng& rng) {
    const double a = rng.Range(-0.25, 0.25);
    const int size = static_cast<int>(std::hypot(w, h)) + 8;
    Image img(size, size);
    Pen pen(img);
    cairo_translate(pen.cr(), size / 2.0, size / 2.0);
    cairo_rotate(pen.cr(), a);
    pen.FillRect(-w / 2 + 5, -h / 2 + 6, w, h, Color{0, 0, 0, 0.3});
    pen.FillRect(-w / 2, -h / 2, w, h, Color::Hex(0xEFE8D6));
    for (double y = -h / 2 + 18; y < h / 2 - 10; y += 14) pen.Line(-w / 2 + 10, y, w / 2 - 10 - rng.Range(0, w * 0.3), y, Color::Hex(0x6A6A7A, 0.6), 2);
    img.Flush();
    return img;
}

Image MakeShade(double w, double h) {
    Image img(static_cast<int>(w), static_cast<int>(h));
    Pen pen(img);
    pen.Glow(w / 2, h / 2, w / 2, h / 2, Color{0.02, 0.02, 0.05, 0.85});
    img.Flush();
    return img;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

ojson SpriteRendererJson(const std::string& file, int order) {
    return ojson{{"type", "SpriteRenderer"},
                 {"fields", {{"sprite", file}, {"pivot", {0, 0}}, {"color", {1, 1, 1, 1}}, {"sortingOrder", order}, {"material", "default"}}}};
}

ojson TransformJson(double x, double y) {
    return ojson{{"position", {std::round(x), std::round(y), 0}}, {"rotation", {0, 0, 0}}, {"scale", {1, 1, 1}}};
}

// Drawing order follows depth: the lower an object rests on the picture, the nearer it is.
constexpr int kDepthOrderBase = 1000;
constexpr int kPatchOrder = 4000;
// The share of a hidden object's pixels that must stay uncovered by patches, clutter and furniture fronts.
constexpr double kMinVisibleShare = 0.4;
int DepthOrder(double restY) { return kDepthOrderBase + static_cast<int>(std::lround(restY)); }

// The row that decides what is drawn over what: on the floor the resting row itself; on furniture the floor row
// under the piece, nudged back by how far behind the front edge the object stands.
double OrderRow(const RoomLayout::Support& sup, double restY) {
    return sup.floor ? restY : sup.depthRow - 1 - (sup.yFront - restY) * 0.2;
}

// A floor spot is fine in the open, or behind a piece of furniture when most of the object still shows over it
// (the piece's front is drawn over its lower part).
bool FloorSpotOk(const RoomLayout& layout, double xa, double xb, double restY, double size, Rng& rng) {
    const auto* a = layout.FrontAt(xa, restY);
    const auto* b = layout.FrontAt(xb, restY);
    if (!a && !b) return !layout.BehindFurniture(xa, restY) && !layout.BehindFurniture(xb, restY);
    if (a != b) return false;
    return restY > a->top + 8 && restY - a->top <= 0.25 * size && rng.Chance(0.5);
}

// Sprites stay wholly on the picture, shadows included, so nothing pokes out past the background's outline.
bool InsidePicture(double left, double top, const Image& img, int width, int height) {
    return left >= 0 && top >= 0 && left + img.Width() <= width && top + img.Height() <= height;
}

// Lowest and highest picture row (y up) a placed sprite's hit outline and visible pixels reach.
std::pair<double, double> SceneRows(const Sprite& s, double top, int height) {
    double y0 = s.opaque.y0, y1 = s.opaque.y1;
    for (const auto& ring : s.outline)
        for (const Point& p : ring) {
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    return {height - (top + y1), height - (top + y0)};
}

size_t Decoded(const Image& img) { return static_cast<size_t>(img.Width()) * img.Height() * 4; }

// Scene pictures ship packed (zstd over raw RGBA): several times faster to load than PNG and a
// little smaller. Level 19 was measured the best size for the same decode speed.
constexpr const char* kPictureExt = eng::PackedPicture::Extension;
constexpr const char* kBackgroundFile = "background.pix";
constexpr int kPictureLevel = 19;
std::vector<uint8_t> Packed(const eng::PixelBuffer& pixels) { return eng::PackedPicture::Encode(pixels, kPictureLevel); }

}  // namespace

std::string SceneBaker::BundleName(const std::string& sceneName) { return Lower(sceneName); }

std::vector<std::string> SceneBaker::WordsFor(const SceneTheme& theme) {
    std::vector<std::string> words = theme.hidden;
    words.insert(words.end(), theme.clutter.begin(), theme.clutter.end());
    words.push_back("leaf");
    words.push_back("fallenleaf");
    return words;
}

SceneBaker::Result SceneBaker::Bake(const SceneTheme& theme, const SceneIndex::PairSet& silhouettePairs,
                                    const std::string& bundlePath, const std::string& previewPath) const {
    Result result;
    Rng rng(mSeed, theme.name);
    const RoomLayout layout = RoomPainter::Plan(theme, rng);
    Image background = RoomPainter::Paint(layout, rng);
    const int W = layout.width, H = layout.height;

    auto tintAt = [&](double x, double y) {
        const Color l = RoomPainter::LightAt(layout, x, y);
        // objects keep most of their own colour so they stay findable, but take the room's light
        return Color{0.3 + 0.75 * l.r, 0.3 + 0.75 * l.g, 0.3 + 0.75 * l.b, 1};
    };
    // things further back look smaller
    auto depthScale = [&](double restY) {
        if (restY < layout.backBottom) return 0.85;
        return std::clamp(0.74 + 0.42 * (restY - layout.backBottom) / (H - layout.backBottom), 0.74, 1.16);
    };

    double supportTotal = 0;
    for (const auto& s : layout.supports) supportTotal += s.weight;
    auto pickSupport = [&](bool floorBias) -> const RoomLayout::Support& {
        double r = rng.Range(0, supportTotal);
        for (const auto& s : layout.supports) {
            const double w = s.weight * (floorBias && s.floor ? 1.4 : 1.0);
            if (r < w) return s;
            r -= w;
        }
        return layout.supports.back();
    };

    // ---- hidden objects, kept out of the rows the level HUD's bars cover ----
    const HudBands hud = HudBands::Supported();
    std::vector<Placed> hidden;
    static const double sizeLo[3] = {135, 100, 64}, sizeHi[3] = {175, 135, 92};
    for (int i = 0; i < static_cast<int>(theme.hidden.size()); ++i) {
        const int d = i / SceneTheme::kItemsPerDifficulty;
        const std::string& word = theme.hidden[i];
        Placed best;
        double bestRow = 0;
        bool placed = false;
        for (int attempt = 0; attempt < 400 && !placed; ++attempt) {
            const auto& sup = pickSupport(d == 0);
            const double restY = rng.Range(sup.yBack, sup.yFront);
            const double size = rng.Range(sizeLo[d], sizeHi[d]) * depthScale(restY);
            double angle = rng.Range(-12, 12) * (d + 1);
            if (d == 2 && rng.Chance(0.25)) angle = rng.Chance(0.5) ? 90 : -90;
            // probe the footprint before paying for the sprite
            const double probeW = size * 1.1;
            if (sup.x1 - sup.x0 < probeW * 0.6) continue;
            double x0 = sup.x0, x1 = sup.x1;
            if (sup.floor) {
                x0 = std::max(x0, layout.FloorLeft(restY) + 10);
                x1 = std::min(x1, layout.FloorRight(restY) - 10);
                if (x1 - x0 < probeW) continue;
            }
            const double left = rng.Range(x0 - probeW * 0.2, std::max(x0, x1 - probeW * 0.8));
            Rect probe{left, restY - size, left + probeW, restY};
            if (probe.x0 < 12 || probe.x1 > W - 12 || probe.y0 < 20) continue;
            // resting under the top bar, or half sunk into the bottom one: no sprite can fit there
            if (H - restY > hud.coveredAbove || H - (restY - size * 0.5) < hud.coveredBelow) continue;
            if (sup.floor && !FloorSpotOk(layout, left + probeW * 0.2, left + probeW * 0.8, restY, size, rng)) continue;
            bool clash = false;
            for (const Placed& o : hidden) {
                const Rect ob = o.Bounds();
                if (probe.Overlap(ob) > 0.06 * std::min(probe.Area(), ob.Area())) {
                    clash = true;
                    break;
                }
            }
            if (clash) continue;
            Sprite sprite = MakeSprite(mEmoji.Glyph(word), size, angle, tintAt(left + size / 2, restY - size / 2), true, true);
            const double top = std::round(restY - sprite.restY);
            if (!InsidePicture(std::round(left), top, sprite.image, W, H)) continue;
            const auto [lowRow, highRow] = SceneRows(sprite, top, H);
            if (!hud.Clear(lowRow, highRow)) continue;
            // the real extent of the rotated picture, not the probe, must keep clear of the others
            const Rect real{std::round(left) + sprite.opaque.x0, top + sprite.opaque.y0, std::round(left) + sprite.opaque.x1,
                            top + sprite.opaque.y1};
            bool overlaps = false;
            for (const Placed& o : hidden)
                if (real.Overlap(o.Bounds()) > 0.06 * std::min(real.Area(), o.Bounds().Area())) overlaps = true;
            if (overlaps) continue;
            best.sprite = std::move(sprite);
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
        best.difficulty = d + 1;
        best.objectName = SceneIndex::ObjectName(theme, i, silhouettePairs);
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
        bool dropped = false;  // taken away again because its object was too hidden
    };
    std::vector<Patch> patches;
    for (size_t i = 0; i < hidden.size(); ++i) {
        const int member = static_cast<int>(i) % SceneTheme::kItemsPerDifficulty;
        if (!(member == 3 || member == 6 || (member == 8 && hidden[i].difficulty > 1))) continue;
        Placed& item = hidden[i];
        const Rect b = item.Bounds();
        const double bw = b.x1 - b.x0, bh = b.y1 - b.y0;
        const int kind = rng.Int(0, 3);
        Patch p;
        const bool fromRight = rng.Chance(0.5);
        if (kind == 0) {
            p.image = MakeCloth(bw * 0.6, bh * 0.75, theme.fabric.Scaled(0.9), rng);
        } else if (kind == 1) {
            const Sprite leaf = MakeSprite(mEmoji.Glyph(rng.Chance(0.5) ? "leaf" : "fallenleaf"), std::max(bw, bh) * 0.62,
                                           rng.Range(-40, 40), tintAt(b.x0, b.y0), false, false);
            p.image = Image(leaf.image.Width(), leaf.image.Height());
            Pen(p.image).DrawImage(leaf.image, 0, 0);
        } else if (kind == 2) {
            p.image = MakePaper(bw * 0.55, bh * 0.6, rng);
        } else {
            p.image = MakeShade(bw * 0.8, bh * 0.8);
        }
        if (kind != 3) Tint(p.image, tintAt(b.x0 + bw / 2, b.y0 + bh / 2));
        // the cover hides roughly a third of the object from one side
        p.left = std::round(fromRight ? b.x1 - bw * 0.38 : b.x0 + bw * 0.38 - p.image.Width());
        p.top = std::round(b.y0 + bh * 0.5 - p.image.Height() / 2.0);
        p.left = std::clamp(p.left, 0.0, double(W - p.image.Width()));
        p.top = std::clamp(p.top, 0.0, double(H - p.image.Height()));
        p.name = item.word + "_patch";
        p.file = "patches/" + item.word + kPictureExt;
        p.order = kPatchOrder + static_cast<int>(patches.size());
        item.patch = static_cast<int>(patches.size());
        patches.push_back(std::move(p));
    }

    // ---- clutter ----
    std::vector<Placed> passive;
    const int clutterCount = std::max(24, static_cast<int>(theme.clutter.size()) * 2);
    for (int i = 0; i < clutterCount; ++i) {
        const std::string& word = theme.clutter[i % theme.clutter.size()];
        for (int attempt = 0; attempt < 200; ++attempt) {
            const auto& sup = pickSupport(false);
            const double restY = rng.Range(sup.yBack, sup.yFront);
            const double size = rng.Range(80, 165) * depthScale(restY);
            double x0 = sup.x0, x1 = sup.x1;
            if (sup.floor) {
                x0 = std::max(x0, layout.FloorLeft(restY) + 10);
                x1 = std::min(x1, layout.FloorRight(restY) - 10);
                if (x1 - x0 < size) continue;
            }
            const double left = rng.Range(x0 - size * 0.2, std::max(x0, x1 - size * 0.8));
            Rect probe{left, restY - size, left + size, restY};
            if (probe.x0 < 0 || probe.x1 > W || probe.y0 < 10) continue;
            if (sup.floor && !FloorSpotOk(layout, left + size * 0.2, left + size * 0.8, restY, size, rng)) continue;
            bool bad = false;
            for (const Placed& o : hidden) {
                const Rect ob = o.Bounds();
                // in front of an object it may only nibble at it; behind, it may not swallow it either
                const bool front = DepthOrder(OrderRow(sup, restY)) > o.order;
                if (probe.Overlap(ob) > (front ? 0.22 : 0.5) * ob.Area()) bad = true;
            }
            for (const Placed& o : passive)
                if (probe.Overlap(o.Bounds()) > 0.35 * std::min(probe.Area(), o.Bounds().Area())) bad = true;
            if (bad) continue;
            Placed c;
            c.sprite = MakeSprite(mEmoji.Glyph(word), size, rng.Range(-15, 15), tintAt(left + size / 2, restY - size / 2), true, false);
            c.left = std::round(left);
            c.top = std::round(restY - c.sprite.restY);
            if (!InsidePicture(c.left, c.top, c.sprite.image, W, H)) continue;
            c.word = word;
            char num[16];
            std::snprintf(num, sizeof num, "%02d", i + 1);
            c.objectName = std::string("passive_") + num + "_" + word;
            c.file = "passive/" + std::string(num) + "_" + word + kPictureExt;
            c.order = DepthOrder(OrderRow(sup, restY));
            passive.push_back(std::move(c));
            break;
        }
    }

    // ---- furniture fronts cut out of the picture, drawn over whatever stands behind them ----
    int occluders = 0;
    for (const auto& b : layout.blocks) {
        if (!layout.Hides(b)) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(b.x))), y0 = std::max(0, static_cast<int>(std::floor(b.top)));
        const int x1 = std::min(W, static_cast<int>(std::ceil(b.x + b.w))), y1 = std::min(H, static_cast<int>(std::ceil(b.top + b.h)));
        if (x1 - x0 < 8 || y1 - y0 < 8) continue;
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
        struct Cover { const Image* img; double x, y; };
        std::vector<Cover> covers;
        const Rect b = item.Bounds();
        auto consider = [&](const Image& other, double ox, double oy, int order) {
            const Rect r{ox, oy, ox + other.Width(), oy + other.Height()};
            if (order > item.order && r.Overlap(b) > 0) covers.push_back({&other, ox, oy});
        };
        for (const Placed& o : hidden)
            if (&o != &item) consider(o.sprite.image, o.left, o.top, o.order);
        for (const Placed& o : passive) consider(o.sprite.image, o.left, o.top, o.order);
        for (const Patch& p : patches)
            if (!p.dropped) consider(p.image, p.left, p.top, p.order);
        int total = 0, covered = 0;
        for (int py = 0; py < img.Height(); py += 2)
            for (int px = 0; px < img.Width(); px += 2) {
                if (img.AlphaAt(px, py) <= 160) continue;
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
                                             return c.objectName.rfind("passive_", 0) == 0 && c.order > item.order && c.Bounds().Overlap(b) > 0;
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
    const auto clutter = std::count_if(passive.begin(), passive.end(), [](const Placed& c) { return c.objectName.rfind("passive_", 0) == 0; });
    if (clutter < 20) {
        result.error = theme.name + ": only " + std::to_string(clutter) + " pieces of clutter left, a scene needs 20";
        return result;
    }

    // ---- scene.json ----
    auto localPaths = [](const Sprite& s) {
        ojson paths = ojson::array();
        const double h = s.image.Height();
        for (const auto& ring : s.outline) {
            ojson path = ojson::array();
            for (const Point& p : ring) path.push_back({p.x, h - p.y});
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
        ojson fields = {{"itemName", item.word}, {"standardGroup", item.difficulty}, {"bombGroup", item.difficulty},
                        {"silhouetteDiff", silD}, {"silhouetteLayout", silL}};
        if (item.patch >= 0) fields["patchItemGO"] = {{"ref", "Patches/" + patches[item.patch].name}};
        fields["isClosed"] = false;
        itemNodes.push_back({{"name", item.objectName},
                             {"transform", TransformJson(item.left, sceneY(item.top, item.sprite.image))},
                             {"components",
                              {SpriteRendererJson(item.file, item.order),
                               {{"type", "PolygonCollider2D"}, {"fields", {{"paths", localPaths(item.sprite)}, {"enabled", true}}}},
                               {{"type", "HOGameHiddenItem"}, {"fields", fields}}}}});
        int vertices = 0;
        for (const auto& ring : item.sprite.outline) vertices += static_cast<int>(ring.size());
        result.maxOutlineVertices = std::max(result.maxOutlineVertices, vertices);
    }
    for (const Placed& c : passive) {
        passiveRefs.push_back({{"ref", "Passive/" + c.objectName}});
        passiveNodes.push_back({{"name", c.objectName},
                                {"transform", TransformJson(c.left, sceneY(c.top, c.sprite.image))},
                                {"components", {SpriteRendererJson(c.file, c.order), {{"type", "HOGamePassiveItem"}, {"fields", ojson::object()}}}}});
    }
    for (const Patch& p : patches) {
        if (p.dropped) continue;
        patchRefs.push_back({{"ref", "Patches/" + p.name}});
        patchNodes.push_back({{"name", p.name},
                              {"transform", TransformJson(p.left, sceneY(p.top, p.image))},
                              {"components", {SpriteRendererJson(p.file, p.order), {{"type", "HOGameHiddenItemPatch"}, {"fields", ojson::object()}}}}});
    }
    manager["hiddenItems"] = hiddenRefs;
    manager["backgroundItem"] = {{"ref", "Background"}};
    manager["passiveItems"] = passiveRefs;
    manager["patchItems"] = patchRefs;

    ojson root = {
        {"name", theme.name},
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
             {{"type", "PolygonCollider2D"}, {"fields", {{"paths", {{{0, 0}, {W, 0}, {W, H}, {0, H}}}}, {"enabled", true}}}},
             {{"type", "HOGameBackground"}, {"fields", ojson::object()}}}}},
          {{"name", "Passive"}, {"children", passiveNodes}},
          {{"name", "Items"}, {"children", itemNodes}},
          {{"name", "Patches"}, {"children", patchNodes}}}}};

    // ---- bundle ----
    const std::string sceneText = root.dump(1);
    if (const auto underHud = ContentValidator::ItemsUnderHud(theme.name, sceneText, hud); !underHud.empty()) {
        for (const auto& line : underHud) result.error += (result.error.empty() ? "" : "; ") + line;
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
        if (p.dropped) continue;
        zip.Add(p.file, Packed(p.image.StraightPixels()));
        result.decodedTextureBytes += Decoded(p.image);
    }
    if (!zip.Write(bundlePath, result.error)) return result;

    // ---- preview: everything composed in drawing order, half size ----
    if (!previewPath.empty()) {
        struct Draw { int order; const Image* img; double x, y; };
        std::vector<Draw> draws;
        for (const Placed& c : passive) draws.push_back({c.order, &c.sprite.image, c.left, c.top});
        for (const Placed& i : hidden) draws.push_back({i.order, &i.sprite.image, i.left, i.top});
        for (const Patch& p : patches)
            if (!p.dropped) draws.push_back({p.order, &p.image, p.left, p.top});
        std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) { return a.order < b.order; });
        Image full(W, H);
        {
            Pen pen(full);
            pen.DrawImage(background, 0, 0);
            for (const Draw& d : draws) pen.DrawImage(*d.img, d.x, d.y);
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
                    for (const Point& p : ring) pts.push_back({i.left + p.x, i.top + p.y});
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
    result.patchCount = static_cast<int>(std::count_if(patches.begin(), patches.end(), [](const Patch& p) { return !p.dropped; }));
    result.ok = true;
    return result;
}

}  // namespace baker
