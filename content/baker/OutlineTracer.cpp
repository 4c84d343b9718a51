/*
 * Labels connected blobs of opaque pixels, walks the pixel edges round the larger ones and thins
 * the resulting rings until together they fit a corner budget. Trace drives the work: its flood
 * fill writes a label grid, TraceBoundary reads that grid to follow one label, and SimplifyRing
 * thins a ring with a tolerance that grows until the ring fits its share. Rings are handled from
 * the largest blob down, and what a ring really used is taken off the budget before the next one
 * gets its share. Nothing is kept between calls.
 */
#include "OutlineTracer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace baker {

namespace {

// Projects p onto the line through a and b and clamps the foot to the segment, so a point beyond
// an end is measured to that end. A segment of zero length gives t = 0, the distance to a.
double DistanceToSegment(const Point& p, const Point& a, const Point& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// Marks in keep the points between first and last that the chord cannot stand in for. The caller
// must have marked both ends already; the recursion splits at the farthest point and stops when
// nothing lies more than eps away.
void Reduce(const std::vector<Point>& pts, size_t first, size_t last, double eps, std::vector<bool>& keep)
{
    if (last <= first + 1)
        return;
    double best = -1;
    size_t index = first;
    for (size_t i = first + 1; i < last; ++i) {
        const double d = DistanceToSegment(pts[i], pts[first], pts[last]);
        if (d > best) {
            best = d;
            index = i;
        }
    }
    if (best > eps) {
        keep[index] = true;
        Reduce(pts, first, index, eps, keep);
        Reduce(pts, index, last, eps, keep);
    }
}

// A closed ring has no natural ends, so ring[0] and the point farthest from it serve as fixed
// ones. Rings of up to four points come back untouched; a longer one keeps at least those two
// points.
std::vector<Point> SimplifyWith(const std::vector<Point>& ring, double eps)
{
    const size_t n = ring.size();
    if (n <= 4)
        return ring;
    // Split the ring at the point farthest from the first one, reduce both halves.
    size_t far = 0;
    double best = -1;
    for (size_t i = 1; i < n; ++i) {
        const double d = std::hypot(ring[i].x - ring[0].x, ring[i].y - ring[0].y);
        if (d > best) {
            best = d;
            far = i;
        }
    }
    // Repeating the first point at the end lets the second half run back to the start as an
    // ordinary open line. The output loop leaves this copy out again.
    std::vector<Point> closed(ring);
    closed.push_back(ring[0]);
    std::vector<bool> keep(closed.size(), false);
    keep[0] = keep[far] = keep[closed.size() - 1] = true;
    Reduce(closed, 0, far, eps, keep);
    Reduce(closed, far, closed.size() - 1, eps, keep);
    std::vector<Point> out;
    for (size_t i = 0; i + 1 < closed.size(); ++i)
        if (keep[i])
            out.push_back(closed[i]);
    return out;
}

double Perimeter(const std::vector<Point>& ring)
{
    double sum = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Point& a = ring[i];
        const Point& b = ring[(i + 1) % ring.size()];
        sum += std::hypot(b.x - a.x, b.y - a.y);
    }
    return sum;
}

} // namespace

std::vector<Point> OutlineTracer::SimplifyRing(const std::vector<Point>& ring, int maxPoints)
{
    // Corners of a 45-degree pixel staircase lie about 0.71 off a chord through the opposite
    // corners, so 0.6 still keeps them; the first loosening, to 0.72, flattens them.
    double eps = 0.6;
    std::vector<Point> out = SimplifyWith(ring, eps);
    // maxPoints must be at least 4, because SimplifyWith hands small rings back unchanged. Each
    // round starts from the full ring again, so errors of earlier rounds do not add up.
    while (static_cast<int>(out.size()) > maxPoints) {
        eps *= 1.2;
        out = SimplifyWith(ring, eps);
    }
    return out;
}

// Counts the edges crossed by a ray going right from the point. Comparing both ends with the same
// strict test counts a shared corner once and skips level edges, which also keeps the division
// away from zero. An empty polygon contains nothing.
bool OutlineTracer::Contains(const std::vector<Point>& poly, double x, double y)
{
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > y) != (poly[j].y > y) &&
            x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            inside = !inside;
    }
    return inside;
}

// Walks the pixel edges around one blob keeping the blob on the right-hand side (y down), so diagonal neighbours
// belong to the same outline, matching the 8-connected labelling.
std::vector<Point> OutlineTracer::TraceBoundary(const std::vector<int>& labels, int width, int height, int label,
                                                int startX, int startY)
{
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && labels[y * width + x] == label;
    };
    // Ordered clockwise on screen, so adding 1 to dir turns right and adding 3 turns left.
    static const int dx[4] = {1, 0, -1, 0}; // E S W N
    static const int dy[4] = {0, 1, 0, -1};
    std::vector<Point> corners;
    // Trace passes the blob's first pixel in row order, so nothing of the blob lies above it or to
    // its left. Its top edge is therefore outline, and going east along it has the blob on the
    // right.
    int x = startX, y = startY, dir = 0;
    corners.push_back({double(x), double(y)});
    // The first step is taken before the loop, which would otherwise end at once on the start
    // corner.
    x += 1;
    const size_t limit = static_cast<size_t>(4) * (width + 1) * (height + 1);
    while (!(x == startX && y == startY) && corners.size() < limit) {
        // The two pixels ahead of the current corner, left and right of the heading. Heading east
        // at corner (3, 2) they are (3, 1) and (3, 2).
        int flx, fly, frx, fry;
        switch (dir) {
        case 0:
            flx = x;
            fly = y - 1;
            frx = x;
            fry = y;
            break;
        case 1:
            flx = x;
            fly = y;
            frx = x - 1;
            fry = y;
            break;
        case 2:
            flx = x - 1;
            fly = y;
            frx = x - 1;
            fry = y - 1;
            break;
        default:
            flx = x - 1;
            fly = y - 1;
            frx = x;
            fry = y - 1;
            break;
        }
        int next;
        // Asking for the left pixel first is what joins diagonal neighbours: the walk turns onto
        // such a pixel even when the right one is empty.
        if (in(flx, fly))
            next = (dir + 3) % 4;
        else if (in(frx, fry))
            next = dir;
        else
            next = (dir + 1) % 4;
        // Straight runs add no points, so the ring holds the start and the turns.
        if (next != dir)
            corners.push_back({double(x), double(y)});
        dir = next;
        x += dx[dir];
        y += dy[dir];
    }
    return corners;
}

std::vector<std::vector<Point>> OutlineTracer::Trace(const Mask& mask, int maxVertices, uint8_t threshold)
{
    const int w = mask.width, h = mask.height;
    std::vector<int> labels(static_cast<size_t>(w) * h, 0);
    struct Blob {
        int label, startX, startY, area;
    };
    std::vector<Blob> blobs;
    std::vector<int> stack;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (labels[y * w + x] || !mask.Inside(x, y, threshold))
                continue;
            const int label = static_cast<int>(blobs.size()) + 1;
            Blob blob{label, x, y, 0};
            stack.assign(1, y * w + x);
            // Labelled when pushed, not when popped, so a pixel enters the stack once and is
            // counted once in the area.
            labels[y * w + x] = label;
            while (!stack.empty()) {
                const int p = stack.back();
                stack.pop_back();
                ++blob.area;
                const int px = p % w, py = p / w;
                for (int oy = -1; oy <= 1; ++oy)
                    for (int ox = -1; ox <= 1; ++ox) {
                        const int nx = px + ox, ny = py + oy;
                        if ((ox || oy) && mask.Inside(nx, ny, threshold) && !labels[ny * w + nx]) {
                            labels[ny * w + nx] = label;
                            stack.push_back(ny * w + nx);
                        }
                    }
            }
            blobs.push_back(blob);
        }
    }
    if (blobs.empty())
        return {};
    const int total = std::accumulate(blobs.begin(), blobs.end(), 0, [](int s, const Blob& b) { return s + b.area; });
    std::vector<Blob> kept;
    // A blob must reach 24 pixels and a twenty-fifth of the opaque total: 400 of 10000, but 24 of
    // 500, where the share would be 20.
    for (const Blob& b : blobs)
        if (b.area >= std::max(24, total / 25))
            kept.push_back(b);
    std::sort(kept.begin(), kept.end(), [](const Blob& a, const Blob& b) { return a.area > b.area; });
    // Each blob needs at least a quad; small crumbs beyond what the budget allows are dropped.
    while (static_cast<int>(kept.size()) * 4 > maxVertices)
        kept.pop_back();

    std::vector<std::vector<Point>> rings;
    double perimeterSum = 0;
    for (const Blob& b : kept) {
        rings.push_back(TraceBoundary(labels, w, h, b.label, b.startX, b.startY));
        perimeterSum += Perimeter(rings.back());
    }
    std::vector<std::vector<Point>> out;
    int budgetLeft = maxVertices;
    for (size_t i = 0; i < rings.size(); ++i) {
        const int others = static_cast<int>(rings.size() - i - 1);
        int share = static_cast<int>(std::floor(maxVertices * Perimeter(rings[i]) / perimeterSum));
        // The upper bound holds back four corners for every ring still to come, so the clamp range
        // stays valid. With 40 corners and perimeters 300 and 100 the first ring may use 30; if it
        // uses 22, the second gets 10 of the 18 left.
        share = std::clamp(share, 4, budgetLeft - 4 * others);
        out.push_back(SimplifyRing(rings[i], share));
        budgetLeft -= static_cast<int>(out.back().size());
    }
    return out;
}

} // namespace baker
