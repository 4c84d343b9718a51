/*
 * Paints the interface's sprites with cairo and writes them out as PNG files with a JSON manifest.
 * Each painter returns a finished Image, Paint gathers them in a fixed order with file names and
 * 9-slice borders, and Bake saves them and can also compose a preview sheet. The painters share a
 * gold palette and a few path helpers, and they depend on cairo's current path: FillGold leaves it
 * in place, while Outline uses it up. Shapes are layered back to front, so the order of calls
 * within a painter decides what covers what.
 */
#include "UiArtBaker.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

#include "Pen.h"

namespace baker {

namespace {

const Color kGold = Color::Hex(0xE2BC5A), kGoldDark = Color::Hex(0x8C6420), kGoldLight = Color::Hex(0xFFE9A8);
const Color kInk = Color::Hex(0x16141C), kCharcoal = Color::Hex(0x2A2632), kRed = Color::Hex(0xC8283A);

// Light at y0, plain gold at 45% of the way, dark at y1. The caller owns the returned pattern and
// must destroy it. Passing a y0 larger than y1 turns the shading upside down, as Coin does for its
// inner disc.
cairo_pattern_t* GoldGradient(double y0, double y1)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, kGoldLight.r, kGoldLight.g, kGoldLight.b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, kGold.r, kGold.g, kGold.b);
    cairo_pattern_add_color_stop_rgb(p, 1, kGoldDark.r, kGoldDark.g, kGoldDark.b);
    return p;
}

// Fills the current path and keeps it, so that Outline can stroke the same shape next. A painter
// that goes on without an outline calls cairo_new_path first, or the old shape could join the next
// fill.
void FillGold(const Pen& pen, double y0, double y1)
{
    cairo_pattern_t* p = GoldGradient(y0, y1);
    cairo_set_source(pen.cr(), p);
    cairo_fill_preserve(pen.cr());
    // Dropping our reference here is fine because the context holds its own on the source pattern.
    cairo_pattern_destroy(p);
}

// Strokes the current path and clears it. Half of the width falls outside the shape, so a path
// needs that much room to the image edge. Round joins keep the sharp points of stars from growing
// long spikes.
void Outline(const Pen& pen, const Color& c, double width)
{
    pen.Source(c);
    cairo_set_line_width(pen.cr(), width);
    cairo_set_line_join(pen.cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(pen.cr());
}

void StarPath(const Pen& pen, double cx, double cy, double ro, double ri)
{
    cairo_new_path(pen.cr());
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart alternate between the outer and the inner radius. Cairo's y
        // axis points down, so starting at -90 degrees puts the first point straight above the
        // centre, at cy - ro.
        const double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2) ? ri : ro;
        if (i == 0)
            cairo_move_to(pen.cr(), cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(pen.cr(), cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(pen.cr());
}

void HeartPath(const Pen& pen, double cx, double cy, double s)
{
    cairo_t* cr = pen.cr();
    cairo_new_path(cr);
    // The tip lies 0.42 s below cy and the notch 0.3 s above it; two mirrored curves join them.
    // With cy 70 and s 100, as Heart calls it, the tip is at y 112, the notch at y 40, and the
    // sides bulge about 52 pixels from the middle.
    cairo_move_to(cr, cx, cy + s * 0.42);
    cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.15, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.75, cx + s * 0.9, cy - s * 0.15, cx, cy + s * 0.42);
    cairo_close_path(cr);
}

// A dark disc with a gold ring: the base of the round icons.
void Badge(const Pen& pen, double cx, double cy, double r)
{
    pen.Glow(cx, cy + 4, r + 6, r + 6, Color{0, 0, 0, 0.5});
    pen.Ellipse(cx, cy, r, r);
    FillGold(pen, cy - r, cy + r);
    // Forgets the outer disc that FillGold kept, so the dark fill covers only the smaller one and
    // leaves a gold ring 7 pixels wide.
    cairo_new_path(pen.cr());
    pen.Ellipse(cx, cy, r - 7, r - 7);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.24, 0.22, 0.29);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.09, 0.08, 0.12);
    cairo_set_source(pen.cr(), p);
    cairo_fill(pen.cr());
    cairo_pattern_destroy(p);
}

Image Coin()
{
    Image img(128, 128);
    Pen pen(img);
    pen.Glow(64, 70, 62, 62, Color{0, 0, 0, 0.45});
    pen.Ellipse(64, 64, 54, 54);
    FillGold(pen, 10, 118);
    Outline(pen, kGoldDark, 3);
    pen.Ellipse(64, 64, 42, 42);
    // The swapped ends make this disc dark at the top and light at the bottom, against the rim's
    // shading, so the face looks sunken.
    cairo_pattern_t* p = GoldGradient(110, 20);
    cairo_set_source(pen.cr(), p);
    cairo_fill(pen.cr());
    cairo_pattern_destroy(p);
    // The star is painted twice: first dark, one pixel right and two down, as a shadow, then in
    // gold over it.
    StarPath(pen, 64, 66, 26, 11);
    pen.Source(kGoldDark.WithAlpha(0.85));
    cairo_fill(pen.cr());
    StarPath(pen, 63, 64, 26, 11);
    FillGold(pen, 38, 90);
    cairo_new_path(pen.cr());
    // The screen operator can only brighten, so the highlight never dulls the gold beneath it.
    pen.Glow(44, 40, 16, 10, kGoldLight.WithAlpha(0.8), CAIRO_OPERATOR_SCREEN);
    return img;
}

Image Heart()
{
    Image img(128, 128);
    Pen pen(img);
    pen.Glow(64, 72, 60, 56, Color{0, 0, 0, 0.45});
    HeartPath(pen, 64, 70, 100);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 20, 0, 115);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.42, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.05, 0.12);
    cairo_set_source(pen.cr(), p);
    cairo_fill_preserve(pen.cr());
    cairo_pattern_destroy(p);
    Outline(pen, kGoldDark, 4);
    pen.Glow(44, 42, 14, 9, Color{1, 1, 1, 0.75}, CAIRO_OPERATOR_SCREEN);
    return img;
}

Image Magnifier(int size = 128)
{
    Image img(size, size);
    Pen pen(img);
    // All coordinates below are in a 128-unit square, and this scale fits them to whatever size
    // was asked for.
    cairo_scale(pen.cr(), size / 128.0, size / 128.0);
    pen.Line(80, 80, 114, 114, Color{0, 0, 0, 0.4}, 22);
    pen.Line(78, 78, 110, 110, Color::Hex(0x3A2A1A), 18);
    pen.Line(78, 78, 110, 110, Color::Hex(0x6A4A2A), 10);
    // The handle starts at (78, 78), about 36.8 from the lens centre and so inside its radius of
    // 38. Painting the lens after the handle hides that end under the rim.
    pen.Ellipse(52, 52, 38, 38);
    FillGold(pen, 14, 90);
    cairo_new_path(pen.cr());
    pen.Ellipse(52, 52, 28, 28);
    pen.Source(Color::Hex(0x9FC8E8, 0.85));
    cairo_fill(pen.cr());
    pen.Glow(42, 40, 14, 10, Color{1, 1, 1, 0.9}, CAIRO_OPERATOR_SCREEN);
    return img;
}

Image Timer()
{
    Image img(128, 128);
    Pen pen(img);
    pen.FillRect(54, 8, 20, 14, kGold);
    pen.Line(64, 20, 64, 28, kGoldDark, 8);
    // The badge's rim begins at y 24, so painting it after the stem covers the stem's foot, which
    // runs down to 28.
    Badge(pen, 64, 72, 48);
    for (int i = 0; i < 12; ++i) {
        // Twelve ticks at 30 degree steps. Every third one, at the quarter hours, is 4 wide
        // instead of 2.
        const double a = i * M_PI / 6;
        pen.Line(64 + 30 * std::cos(a), 72 + 30 * std::sin(a), 64 + 36 * std::cos(a), 72 + 36 * std::sin(a), kGold,
                 i % 3 ? 2 : 4);
    }
    pen.Line(64, 72, 64, 44, kGoldLight, 5);
    pen.Line(64, 72, 84, 82, kGoldLight, 4);
    pen.Ellipse(64, 72, 5, 5);
    pen.Source(kGold);
    cairo_fill(pen.cr());
    return img;
}

Image Star(int size, bool full)
{
    Image img(size, size);
    Pen pen(img);
    // All measures follow from size, so the 128 and 192 pixel stars have the same proportions.
    const double c = size / 2.0, ro = size * 0.46, ri = size * 0.2;
    pen.Glow(c, c + size * 0.05, ro, ro, Color{0, 0, 0, 0.4});
    // A five-pointed star reaches ro above its centre but only about 0.81 ro below, and the small
    // downward shift evens that out. At size 128 the path spans roughly y 9 to 115.
    StarPath(pen, c, c + size * 0.03, ro, ri);
    if (full) {
        FillGold(pen, c - ro, c + ro);
        Outline(pen, kGoldDark, size * 0.03);
        pen.Glow(c - ro * 0.25, c - ro * 0.3, ro * 0.3, ro * 0.18, kGoldLight.WithAlpha(0.8), CAIRO_OPERATOR_SCREEN);
    } else {
        // The empty star uses the same path as the full one, so the two line up when one replaces
        // the other.
        pen.Source(kCharcoal);
        cairo_fill_preserve(pen.cr());
        Outline(pen, kGoldDark, size * 0.035);
    }
    return img;
}

Image Gift()
{
    Image img(128, 128);
    Pen pen(img);
    pen.Glow(64, 112, 56, 12, Color{0, 0, 0, 0.5});
    pen.FillRect(20, 52, 88, 60, Color::Hex(0x5A1E3A));
    // A translucent wash from white to black shades the box without a second set of box colours.
    // The lid and ribbon come later and stay unshaded.
    pen.FillRectVertical(20, 52, 88, 60, Color{1, 1, 1, 0.1}, Color{0, 0, 0, 0.3});
    pen.FillRect(14, 40, 100, 20, Color::Hex(0x7A2A4E));
    pen.FillRect(56, 40, 16, 72, kGold);
    pen.FillRect(14, 46, 100, 8, kGold.Scaled(0.9));
    // side mirrors one bow loop about x 64: the right loop returns to the lid at x 86, the left
    // one at x 42.
    for (int side : {-1, 1}) {
        cairo_new_path(pen.cr());
        cairo_move_to(pen.cr(), 64, 40);
        cairo_curve_to(pen.cr(), 64 + side * 10, 10, 64 + side * 44, 14, 64 + side * 22, 40);
        cairo_close_path(pen.cr());
        FillGold(pen, 10, 40);
        Outline(pen, kGoldDark, 2);
    }
    return img;
}

Image AdBadge(bool crossed)
{
    Image img(128, 128);
    Pen pen(img);
    pen.Glow(64, 68, 60, 44, Color{0, 0, 0, 0.45});
    pen.RoundRect(10, 28, 108, 72, 16);
    FillGold(pen, 28, 100);
    Outline(pen, kGoldDark, 3);
    pen.RoundRect(18, 36, 92, 56, 10);
    pen.Source(kInk);
    cairo_fill(pen.cr());
    cairo_new_path(pen.cr());
    cairo_move_to(pen.cr(), 28, 50);
    cairo_line_to(pen.cr(), 46, 64);
    cairo_line_to(pen.cr(), 28, 78);
    cairo_close_path(pen.cr());
    pen.Source(kGold);
    cairo_fill(pen.cr());
    pen.Text(80, 64, "AD", 34, kGoldLight, true, 0, true);
    // The crossed variant is the plain badge with a ring and a slash on top. The slash ends about
    // 53.7 from the centre, within the ring's stroke of 51 to 61, so the two merge.
    if (crossed) {
        pen.Ellipse(64, 64, 56, 56);
        Outline(pen, kRed, 10);
        pen.Line(26, 102, 102, 26, kRed, 10);
    }
    return img;
}

Image Lock()
{
    Image img(128, 128);
    Pen pen(img);
    cairo_new_path(pen.cr());
    // With y pointing down, the arc from pi to 2 pi runs over the top, from (38, 52) to (90, 52),
    // and the line then adds the right leg. The left leg needs its own path because the arc begins
    // there.
    cairo_arc(pen.cr(), 64, 52, 26, M_PI, 2 * M_PI);
    cairo_line_to(pen.cr(), 90, 62);
    Outline(pen, Color::Hex(0x9A9AA6), 12);
    cairo_new_path(pen.cr());
    cairo_move_to(pen.cr(), 38, 62);
    cairo_line_to(pen.cr(), 38, 52);
    Outline(pen, Color::Hex(0x9A9AA6), 12);
    pen.Glow(64, 112, 48, 10, Color{0, 0, 0, 0.5});
    // The body starts at y 58 and is painted after the shackle, so it hides the leg ends at y 62.
    pen.RoundRect(24, 58, 80, 56, 10);
    FillGold(pen, 58, 114);
    Outline(pen, kGoldDark, 3);
    pen.Ellipse(64, 80, 8, 8);
    pen.Source(kInk);
    cairo_fill(pen.cr());
    pen.FillRect(61, 82, 6, 18, kInk);
    return img;
}

Image Gear()
{
    Image img(128, 128);
    Pen pen(img);
    pen.Glow(64, 68, 58, 58, Color{0, 0, 0, 0.45});
    cairo_new_path(pen.cr());
    const int teeth = 8;
    // Sixteen arcs of 22.5 degrees alternate between radius 52 for a tooth and 40 for a gap.
    // cairo_arc draws a line from the current point to the start of each new arc, and those lines
    // form the sides of the teeth.
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = i * M_PI / teeth, a1 = (i + 1) * M_PI / teeth;
        const double r = (i % 2) ? 40 : 52;
        cairo_arc(pen.cr(), 64, 64, r, a0, a1);
    }
    cairo_close_path(pen.cr());
    FillGold(pen, 12, 116);
    Outline(pen, kGoldDark, 3);
    // The hub is painted in dark ink, not cut out, so the background does not show through it.
    pen.Ellipse(64, 64, 18, 18);
    pen.Source(kInk);
    cairo_fill(pen.cr());
    return img;
}

Image Glyphed(const char* text, double size)
{
    Image img(128, 128);
    Pen pen(img);
    Badge(pen, 64, 64, 54);
    pen.Text(64, 66, text, size, kGoldLight, true, 0, true);
    return img;
}

Image Close()
{
    Image img(128, 128);
    Pen pen(img);
    Badge(pen, 64, 64, 52);
    pen.Line(44, 44, 84, 84, kGoldLight, 11);
    pen.Line(84, 44, 44, 84, kGoldLight, 11);
    return img;
}

Image Pause()
{
    Image img(128, 128);
    Pen pen(img);
    Badge(pen, 64, 64, 52);
    // The bars span x 44 to 58 and 70 to 84, which balances them about the badge's centre at 64.
    pen.RoundRect(44, 40, 14, 48, 4);
    pen.Source(kGoldLight);
    cairo_fill(pen.cr());
    pen.RoundRect(70, 40, 14, 48, 4);
    pen.Source(kGoldLight);
    cairo_fill(pen.cr());
    return img;
}

Image Bomb()
{
    Image img(128, 128);
    Pen pen(img);
    pen.Glow(60, 112, 44, 10, Color{0, 0, 0, 0.5});
    pen.Ellipse(58, 74, 42, 42);
    // The gradient's inner circle sits up and to the left of the ball's centre, which places the
    // shine there. Its outer radius of 46 exceeds the ball's 42, so the rim never quite reaches
    // the darkest stop.
    cairo_pattern_t* p = cairo_pattern_create_radial(44, 58, 4, 58, 74, 46);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.45, 0.52);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.05, 0.08);
    cairo_set_source(pen.cr(), p);
    cairo_fill(pen.cr());
    cairo_pattern_destroy(p);
    pen.RoundRect(70, 30, 22, 18, 4);
    pen.Source(kGoldDark);
    cairo_fill(pen.cr());
    cairo_new_path(pen.cr());
    cairo_move_to(pen.cr(), 82, 32);
    cairo_curve_to(pen.cr(), 90, 14, 104, 22, 108, 12);
    Outline(pen, Color::Hex(0xC8B896), 4);
    // The spark sits on (108, 12), where the fuse curve ends, so both must move together.
    pen.Glow(108, 12, 16, 16, Color::Hex(0xFFB040, 0.95), CAIRO_OPERATOR_SCREEN);
    pen.Glow(108, 12, 6, 6, Color{1, 1, 0.9, 1});
    return img;
}

Image Arrow()
{
    Image img(128, 192);
    Pen pen(img);
    // points up; the tutorial rotates and mirrors it
    const std::vector<Point> shape = {{64, 8}, {118, 72}, {84, 72}, {84, 180}, {44, 180}, {44, 72}, {10, 72}};
    pen.Polygon(shape);
    pen.Source(Color{0, 0, 0, 0.35});
    cairo_fill(pen.cr());
    // The first polygon stays behind as the shadow. Everything after this is drawn 3 left and 4
    // up, including the gradient, since FillGold's coordinates are shifted too.
    cairo_translate(pen.cr(), -3, -4);
    pen.Polygon(shape);
    FillGold(pen, 8, 180);
    Outline(pen, kGoldDark, 4);
    return img;
}

Image Hand(const EmojiLibrary& emoji)
{
    const Image& glyph = emoji.Glyph("ui_hand");
    Image img(160, 160);
    Pen pen(img);
    // Scales the longer side of the glyph to 140. A 100 x 200 glyph gets 0.7, becomes 70 x 140 and
    // is placed at x 45, y 8, ending just above the ground shadow.
    const double s = 140.0 / std::max(glyph.Width(), glyph.Height());
    pen.Glow(84, 150, 40, 8, Color{0, 0, 0, 0.4});
    pen.DrawImage(glyph, (160 - glyph.Width() * s) / 2, 8, s);
    return img;
}

Image Panel(int size, int radius, bool inner)
{
    Image img(size, size);
    Pen pen(img);
    // The shadow shape ends at size - 2 and the body at size - 6, so 4 pixels of shadow show along
    // the bottom.
    pen.RoundRect(4, 6, size - 8, size - 8, radius);
    pen.Source(Color{0, 0, 0, 0.45});
    cairo_fill(pen.cr());
    pen.RoundRect(2, 2, size - 4, size - 8, radius);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, size);
    // The inner panel is lighter towards the bottom and the outer one lighter towards the top, so
    // one reads as sunken and the other as raised.
    if (inner) {
        cairo_pattern_add_color_stop_rgb(p, 0, 0.10, 0.09, 0.13);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.15, 0.13, 0.19);
    } else {
        cairo_pattern_add_color_stop_rgb(p, 0, 0.20, 0.18, 0.24);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.09, 0.08, 0.12);
    }
    cairo_set_source(pen.cr(), p);
    cairo_fill_preserve(pen.cr());
    cairo_pattern_destroy(p);
    cairo_pattern_t* g = GoldGradient(0, size);
    cairo_set_source(pen.cr(), g);
    cairo_set_line_width(pen.cr(), inner ? 3 : 6);
    cairo_stroke(pen.cr());
    cairo_pattern_destroy(g);
    if (!inner) {
        // This frame and the diamonds must stay within the 9-slice border given in Paint. The
        // diamonds reach 29 pixels in from the left and top, well inside the border of 60, so they
        // keep their shape when the panel is stretched.
        pen.RoundRect(14, 14, size - 28, size - 32, radius - 8);
        Outline(pen, kGold.WithAlpha(0.45), 2);
        // small diamonds in the corners
        for (double cx : {22.0, size - 22.0})
            for (double cy : {22.0, size - 26.0}) {
                pen.FillPolygon({{cx, cy - 7}, {cx + 7, cy}, {cx, cy + 7}, {cx - 7, cy}}, kGold);
            }
    }
    return img;
}

Image Button(int w, int h, int kind)
{ // 0 gold, 1 dark, 2 disabled
    Image img(w, h);
    Pen pen(img);
    // The corner radius follows the height: 112 gives about 35.8, which fits in the 44 pixel
    // border that Paint assigns to buttons.
    const double r = h * 0.32;
    pen.RoundRect(3, 8, w - 6, h - 10, r);
    pen.Source(Color{0, 0, 0, 0.45});
    cairo_fill(pen.cr());
    pen.RoundRect(3, 3, w - 6, h - 11, r);
    if (kind == 0) {
        FillGold(pen, 3, h - 8);
        Outline(pen, kGoldDark, 3);
        // The gloss covers only the upper part of the button: at height 112 it is about 38.6 tall,
        // from y 9 to y 47.6.
        pen.RoundRect(12, 9, w - 24, (h - 20) * 0.42, r * 0.7);
        pen.Source(Color{1, 1, 1, 0.22});
        cairo_fill(pen.cr());
    } else {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 3, 0, h - 8);
        // The disabled button is the dark one with its colours at 70% and a grey rim in place of
        // the gold.
        const double k = kind == 2 ? 0.7 : 1.0;
        cairo_pattern_add_color_stop_rgb(p, 0, 0.27 * k, 0.25 * k, 0.32 * k);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.12 * k, 0.11 * k, 0.15 * k);
        cairo_set_source(pen.cr(), p);
        cairo_fill_preserve(pen.cr());
        cairo_pattern_destroy(p);
        Outline(pen, kind == 2 ? Color::Hex(0x55525C) : kGold, 3);
    }
    return img;
}

Image Curtain(bool left)
{
    const int w = 300, h = 960;
    Image img(w, h);
    Pen pen(img);
    // velvet folds: alternating light and shadow bands, narrower towards the gathered edge
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    const int folds = 7;
    // The loop includes its upper bound, giving 15 evenly spaced stops about 21.4 pixels apart.
    // Even stops are the light ones, so both side edges of the cloth end on a light fold.
    for (int i = 0; i <= folds * 2; ++i) {
        const double t = double(i) / (folds * 2);
        const double k = (i % 2) ? 0.35 : 0.85;
        cairo_pattern_add_color_stop_rgb(p, t, 0.42 * k, 0.05 * k, 0.08 * k);
    }
    cairo_rectangle(pen.cr(), 0, 0, w, h);
    cairo_set_source(pen.cr(), p);
    cairo_fill(pen.cr());
    cairo_pattern_destroy(p);
    pen.FillRectVertical(0, 0, w, 120, Color{0, 0, 0, 0.6}, Color{0, 0, 0, 0});
    pen.FillRectVertical(0, h - 80, w, 80, Color{0, 0, 0, 0}, Color{0, 0, 0, 0.5});
    // gold fringe on the inner edge and the hem
    const double edge = left ? w - 10 : 10;
    cairo_new_path(pen.cr());
    cairo_rectangle(pen.cr(), left ? w - 16 : 0, 0, 16, h);
    FillGold(pen, 0, h);
    cairo_new_path(pen.cr());
    for (double y = 6; y < h; y += 12)
        pen.Line(edge, y, edge + (left ? -6 : 6), y + 6, kGoldDark.WithAlpha(0.6), 2);
    cairo_new_path(pen.cr());
    // The hem goes on last, so it covers the lower end of the fringe and its stitches.
    cairo_rectangle(pen.cr(), 0, h - 22, w, 22);
    FillGold(pen, h - 22, h);
    return img;
}

Image Spotlight()
{
    Image img(256, 256);
    Pen pen(img);
    // The fade reaches zero exactly at radius 128, the middle of each side. Beyond that cairo
    // extends the last stop, so the corners stay fully transparent.
    cairo_pattern_t* p = cairo_pattern_create_radial(128, 128, 0, 128, 128, 128);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.55, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_rectangle(pen.cr(), 0, 0, 256, 256);
    cairo_set_source(pen.cr(), p);
    cairo_fill(pen.cr());
    cairo_pattern_destroy(p);
    return img;
}

Image Particle(int kind)
{
    // kind must be 0, 1 or 2. The last branch takes any other value, but its glow is centred at
    // (32, 32) and fits only the 64 pixel image that kind 2 gets.
    const int s = kind == 2 ? 64 : 32;
    Image img(s, s);
    Pen pen(img);
    if (kind == 0) { // spark
        pen.Glow(16, 16, 16, 16, kGoldLight.WithAlpha(0.9));
        pen.Line(16, 2, 16, 30, Color{1, 1, 0.9, 0.9}, 2);
        pen.Line(2, 16, 30, 16, Color{1, 1, 0.9, 0.9}, 2);
    } else if (kind == 1) { // star
        StarPath(pen, 16, 17, 15, 6);
        FillGold(pen, 1, 31);
        cairo_new_path(pen.cr());
    } else { // soft glow
        pen.Glow(32, 32, 32, 32, Color{1, 0.95, 0.8, 0.9});
    }
    return img;
}

Image Confetti(const Color& c)
{
    Image img(16, 24);
    Pen pen(img);
    pen.RoundRect(1, 1, 14, 22, 3);
    pen.Source(c);
    cairo_fill(pen.cr());
    pen.FillRect(2, 2, 12, 6, Color{1, 1, 1, 0.3});
    return img;
}

Image Toggle(bool on)
{
    Image img(160, 80);
    Pen pen(img);
    pen.RoundRect(4, 8, 152, 64, 32);
    pen.Source(on ? kGold.Scaled(0.75) : kCharcoal);
    cairo_fill_preserve(pen.cr());
    Outline(pen, on ? kGoldLight : Color::Hex(0x55525C), 3);
    // Both knob positions are 38 from the middle at x 80, so the knob mirrors exactly when the
    // state flips.
    const double x = on ? 118 : 42;
    pen.Glow(x, 44, 30, 30, Color{0, 0, 0, 0.4});
    pen.Ellipse(x, 40, 26, 26);
    pen.Source(on ? kGoldLight : Color::Hex(0x8A8694));
    cairo_fill(pen.cr());
    return img;
}

Image Bar(bool fill)
{
    Image img(64, 32);
    Pen pen(img);
    // Track and fill share this outline, so a fill laid over the track at the same place and
    // height covers it edge to edge.
    pen.RoundRect(1, 1, 62, 30, 14);
    if (fill) {
        FillGold(pen, 1, 31);
        cairo_new_path(pen.cr());
    } else {
        pen.Source(kInk);
        cairo_fill_preserve(pen.cr());
        Outline(pen, kGoldDark, 2);
    }
    return img;
}

} // namespace

// The order of the calls below is the order of the manifest entries and of the cells on the
// preview sheet. File names must be unique, because they become paths on disk and Bake looks some
// pieces up by name.
std::vector<UiArtBaker::Piece> UiArtBaker::Paint(const EmojiLibrary& emoji)
{
    std::vector<Piece> pieces;
    // Takes ownership of the image and applies one border to all four sides. A border of 0 marks a
    // piece that is not meant for 9-slicing.
    auto add = [&](const char* file, Image img, int border = 0) {
        Piece p;
        p.file = file;
        p.image = std::move(img);
        for (int& b : p.border)
            b = border;
        pieces.push_back(std::move(p));
    };
    add("icon_coin.png", Coin());
    add("icon_heart.png", Heart());
    add("icon_hint.png", Magnifier());
    add("icon_timer.png", Timer());
    add("icon_star.png", Star(128, true));
    add("icon_star_empty.png", Star(128, false));
    add("icon_gift.png", Gift());
    add("icon_ad.png", AdBadge(false));
    add("icon_noads.png", AdBadge(true));
    add("icon_lock.png", Lock());
    add("icon_options.png", Gear());
    add("icon_help.png", Glyphed("?", 72));
    add("icon_close.png", Close());
    add("icon_bomb.png", Bomb());
    add("icon_pause.png", Pause());
    add("tutor_hand.png", Hand(emoji));
    add("tutor_arrow.png", Arrow());
    add("panel.png", Panel(192, 34, false), 60);
    add("panel_inner.png", Panel(96, 18, true), 28);
    add("cell.png", Panel(128, 22, true), 32);
    // A border of 44 leaves 24 of the 112 rows and 168 of the 256 columns to stretch. Changing a
    // painter's size or corner radius means checking the border here.
    add("button_gold.png", Button(256, 112, 0), 44);
    add("button_dark.png", Button(256, 112, 1), 44);
    add("button_disabled.png", Button(256, 112, 2), 44);
    add("curtain_left.png", Curtain(true));
    add("curtain_right.png", Curtain(false));
    add("spotlight.png", Spotlight());
    add("particle_spark.png", Particle(0));
    add("particle_star.png", Particle(1));
    add("particle_glow.png", Particle(2));
    add("confetti_gold.png", Confetti(kGold));
    add("confetti_red.png", Confetti(kRed));
    add("confetti_teal.png", Confetti(Color::Hex(0x3AB4A8)));
    add("confetti_white.png", Confetti(Color::Hex(0xF2EEE6)));
    add("rate_star_full.png", Star(192, true));
    add("rate_star_empty.png", Star(192, false));
    add("toggle_on.png", Toggle(true));
    add("toggle_off.png", Toggle(false));
    add("bar_back.png", Bar(false), 14);
    add("bar_fill.png", Bar(true), 14);
    // Runs after all painting is done and before Bake reads the images for the PNG files and the
    // sheet.
    for (auto& p : pieces)
        p.image.Flush();
    return pieces;
}

// Stops at the first failure with a message in error and returns false; files written before that
// stay on disk. The manifest comes after all the PNGs, so a failed image leaves it unwritten.
bool UiArtBaker::Bake(const EmojiLibrary& emoji, const std::string& uiDir, const std::string& sheetPath,
                      std::string& error)
{
    const std::vector<Piece> pieces = Paint(emoji);
    // The ordered type keeps keys as inserted, so each entry reads file, size, border instead of
    // being sorted by name.
    nlohmann::ordered_json manifest = nlohmann::ordered_json::array();
    for (const Piece& p : pieces) {
        if (!p.image.WritePng(uiDir + "/" + p.file)) {
            error = "cannot write " + uiDir + "/" + p.file;
            return false;
        }
        manifest.push_back({{"file", p.file},
                            {"size", {p.image.Width(), p.image.Height()}},
                            {"border", {p.border[0], p.border[1], p.border[2], p.border[3]}}});
    }
    {
        const std::string text = nlohmann::ordered_json{{"sprites", manifest}}.dump(1);
        // Binary mode stops Windows from changing line ends, so the same text gives the same bytes
        // on each platform.
        FILE* f = std::fopen((uiDir + "/ui_art.json").c_str(), "wb");
        if (!f) {
            error = "cannot write " + uiDir + "/ui_art.json";
            return false;
        }
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // An empty sheetPath means no preview is wanted, and the bake counts as done.
    if (sheetPath.empty())
        return true;
    // the sheet: every piece on a noir backdrop, 9-slices also shown stretched the way screens use them
    const int cell = 230, cols = 8;
    // Rounds up, so a partly filled last row still counts: 39 pieces in 8 columns need 5 rows. The
    // sheet's extra 300 pixels hold the mock popup below them.
    const int rows = static_cast<int>((pieces.size() + cols - 1) / cols);
    Image sheet(cols * cell, rows * cell + 300);
    Pen pen(sheet);
    pen.FillRectVertical(0, 0, sheet.Width(), sheet.Height(), Color::Hex(0x201C26), Color::Hex(0x0E0C12));
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        const size_t column = i % cols, row = i / cols; // whole cells of the sheet
        const double x = column * cell, y = row * cell;
        // Shrinks a piece to fit 190 x 180 but never enlarges it. A 300 x 960 curtain gets 0.1875
        // and shows as about 56 x 180, while the small particles keep their real size.
        const double s = std::min(1.0, std::min(190.0 / p.image.Width(), 180.0 / p.image.Height()));
        pen.DrawImage(p.image, x + (cell - p.image.Width() * s) / 2, y + 10 + (180 - p.image.Height() * s) / 2, s);
        pen.Text(x + cell / 2.0, y + 210, p.file.c_str(), 13, Color::Hex(0xC8C0B0), false, 0, true);
    }
    // a mock popup built from the 9-slice panel and buttons
    const double py = rows * cell + 20;
    // Draws a piece as nine tiles: corners keep their size, edges stretch one way, the centre both
    // ways. The 192 pixel panel with border 60, drawn 620 wide, stretches its middle 72 columns to
    // 500. The border must be above 0 and under half the image, or a source tile has no width to
    // divide by, and the target must be larger than two borders.
    auto nine = [&](const Piece& p, double x, double y, double w, double h) {
        const int b = p.border[0];
        const double sw = p.image.Width(), sh = p.image.Height();
        const double xs[4] = {0, double(b), sw - b, sw}, ys[4] = {0, double(b), sh - b, sh};
        const double dx[4] = {x, x + b, x + w - b, x + w}, dy[4] = {y, y + b, y + h - b, y + h};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                // A cairo clip can only shrink, so each tile's clip must be undone by the restore
                // before the next one is set.
                cairo_save(pen.cr());
                cairo_rectangle(pen.cr(), dx[c], dy[r], dx[c + 1] - dx[c], dy[r + 1] - dy[r]);
                cairo_clip(pen.cr());
                // Move first, then scale: the source offsets after this are in the piece's own
                // pixels, which puts the tile's source corner on its target corner.
                cairo_translate(pen.cr(), dx[c], dy[r]);
                cairo_scale(pen.cr(), (dx[c + 1] - dx[c]) / (xs[c + 1] - xs[c]),
                            (dy[r + 1] - dy[r]) / (ys[r + 1] - ys[r]));
                cairo_set_source_surface(pen.cr(), p.image.Surface(), -xs[c], -ys[r]);
                cairo_paint(pen.cr());
                cairo_restore(pen.cr());
            }
    };
    // Names must match those given in Paint, letter for letter.
    auto find = [&](const char* name) -> const Piece& {
        for (const Piece& p : pieces)
            if (p.file == name)
                return p;
        return pieces.front();
    };
    nine(find("panel.png"), 40, py, 620, 250);
    pen.Text(350, py + 70, "LEVEL 12 COMPLETE", 34, Color::Hex(0xE2BC5A), true, 0, true);
    nine(find("button_gold.png"), 90, py + 130, 240, 90);
    pen.Text(210, py + 170, "PLAY", 30, Color::Hex(0x2A1C08), true, 0, true);
    nine(find("button_dark.png"), 370, py + 130, 240, 90);
    pen.Text(490, py + 170, "x2", 30, Color::Hex(0xE2BC5A), true, 0, true);
    nine(find("cell.png"), 720, py + 40, 140, 140);
    nine(find("cell.png"), 880, py + 40, 140, 140);
    // The fill goes over the track at the same origin, 320 of 500 wide, which shows a bar 64%
    // full.
    nine(find("bar_back.png"), 1060, py + 90, 500, 34);
    nine(find("bar_fill.png"), 1060, py + 90, 320, 34);
    sheet.Flush();
    if (!sheet.WritePng(sheetPath)) {
        error = "cannot write " + sheetPath;
        return false;
    }
    return true;
}

} // namespace baker
