/*
 * Wraps a cairo context in short drawing calls that take picture coordinates and colours. Polygon,
 * RoundRect and Ellipse leave a path for the caller to fill, stroke or clip, while the Fill calls,
 * Glow, Line, Text and DrawImage put pixels down at once. Calls that move or scale the axes
 * restore them before returning, but Source and the line width stay set on the shared context.
 */
#include "Pen.h"

#include <cmath>

namespace baker {

Pen::Pen(Image& target) : mCr(cairo_create(target.Surface())) { cairo_set_antialias(mCr, CAIRO_ANTIALIAS_GOOD); }

Pen::~Pen() { cairo_destroy(mCr); }

void Pen::Source(const Color& c) const { cairo_set_source_rgba(mCr, c.r, c.g, c.b, c.a); }

// Drops any path left over, then leaves the closed outline as the current path.
void Pen::Polygon(const std::vector<Point>& points) const
{
    cairo_new_path(mCr);
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            cairo_move_to(mCr, points[i].x, points[i].y);
        else
            cairo_line_to(mCr, points[i].x, points[i].y);
    }
    cairo_close_path(mCr);
}

void Pen::FillPolygon(const std::vector<Point>& points, const Color& c) const
{
    Polygon(points);
    Source(c);
    cairo_fill(mCr);
}

// The rectangle joins the current path and filling clears it, so a path still pending would be
// filled along with it.
void Pen::FillRect(double x, double y, double w, double h, const Color& c) const
{
    cairo_rectangle(mCr, x, y, w, h);
    Source(c);
    cairo_fill(mCr);
}

void Pen::RoundRect(double x, double y, double w, double h, double r) const
{
    // Larger radii would make opposite corner arcs overlap, so half the shorter side is the limit.
    // Cairo joins the four arcs with straight sides.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(mCr);
    cairo_arc(mCr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(mCr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(mCr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(mCr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(mCr);
}

void Pen::Ellipse(double cx, double cy, double rx, double ry) const
{
    cairo_save(mCr);
    cairo_translate(mCr, cx, cy);
    cairo_scale(mCr, rx, ry);
    cairo_new_path(mCr);
    cairo_arc(mCr, 0, 0, 1, 0, 2 * M_PI);
    // Scaling is undone while the path stays, so a later stroke has the same thickness all round.
    cairo_restore(mCr);
}

void Pen::FillRectVertical(double x, double y, double w, double h, const Color& top, const Color& bottom) const
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_rectangle(mCr, x, y, w, h);
    cairo_set_source(mCr, p);
    cairo_fill(mCr);
    cairo_pattern_destroy(p);
}

void Pen::Glow(double cx, double cy, double rx, double ry, const Color& c, cairo_operator_t op) const
{
    // A zero scale would put the cairo context into an error state, after which it draws nothing
    // more.
    if (rx <= 0 || ry <= 0)
        return;
    cairo_save(mCr);
    cairo_set_operator(mCr, op);
    cairo_translate(mCr, cx, cy);
    cairo_scale(mCr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    // This stop lies on the straight line from full to nothing, 1 - 0.45 = 0.55, so the fade is
    // linear in the radius.
    cairo_pattern_add_color_stop_rgba(p, 0.45, c.r, c.g, c.b, c.a * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(mCr, p);
    cairo_arc(mCr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(mCr);
    cairo_pattern_destroy(p);
    cairo_restore(mCr);
}

void Pen::Line(double x0, double y0, double x1, double y1, const Color& c, double width) const
{
    cairo_new_path(mCr);
    cairo_move_to(mCr, x0, y0);
    cairo_line_to(mCr, x1, y1);
    cairo_set_line_width(mCr, width);
    Source(c);
    cairo_stroke(mCr);
}

void Pen::Text(double x, double y, const char* utf8, double size, const Color& c, bool bold, double angle,
               bool centred) const
{
    cairo_save(mCr);
    cairo_select_font_face(mCr, "Noto Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(mCr, size);
    cairo_translate(mCr, x, y);
    cairo_rotate(mCr, angle);
    if (centred) {
        cairo_text_extents_t ext;
        // Centres the inked box instead of the baseline: the bearings say where the ink starts
        // relative to the pen position. Uncentred text has its baseline start at (x, y).
        cairo_text_extents(mCr, utf8, &ext);
        cairo_move_to(mCr, -ext.width / 2 - ext.x_bearing, -ext.height / 2 - ext.y_bearing);
    } else {
        cairo_move_to(mCr, 0, 0);
    }
    Source(c);
    cairo_show_text(mCr, utf8);
    cairo_restore(mCr);
}

void Pen::DrawImage(const Image& image, double x, double y, double scale, double alpha) const
{
    cairo_save(mCr);
    cairo_translate(mCr, x, y);
    cairo_scale(mCr, scale, scale);
    cairo_set_source_surface(mCr, image.Surface(), 0, 0);
    // The filter belongs to the current source pattern, so it has to follow the call that sets the
    // source.
    cairo_pattern_set_filter(cairo_get_source(mCr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(mCr, alpha);
    cairo_restore(mCr);
}

} // namespace baker
