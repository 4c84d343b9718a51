#pragma once
#include <cairo.h>
#include <initializer_list>
#include <utility>
#include <vector>

#include "Color.h"
#include "Image.h"

namespace baker {

struct Point {
    double x = 0, y = 0;
};

// A cairo context on an Image with the few drawing moves the painters repeat.
class Pen {
public:
    explicit Pen(Image& target);
    ~Pen();
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;

    cairo_t* cr() const { return mCr; }

    void Source(const Color& c) const;
    void Polygon(const std::vector<Point>& points) const;
    void FillPolygon(const std::vector<Point>& points, const Color& c) const;
    void FillRect(double x, double y, double w, double h, const Color& c) const;
    void RoundRect(double x, double y, double w, double h, double radius) const;
    void Ellipse(double cx, double cy, double rx, double ry) const;
    // Vertical gradient over a rectangle (top colour to bottom colour).
    void FillRectVertical(double x, double y, double w, double h, const Color& top, const Color& bottom) const;
    // A soft round light or shadow: colour at the centre fading to transparent at the radius.
    void Glow(double cx, double cy, double rx, double ry, const Color& c,
              cairo_operator_t op = CAIRO_OPERATOR_OVER) const;
    void Line(double x0, double y0, double x1, double y1, const Color& c, double width) const;
    void Text(double x, double y, const char* utf8, double size, const Color& c, bool bold = true, double angle = 0.0,
              bool centred = false) const;
    void DrawImage(const Image& image, double x, double y, double scale = 1.0, double alpha = 1.0) const;

private:
    cairo_t* mCr;
};

} // namespace baker
