/*
 * Works out from the pictures' pixels, positions and drawing order how well the hidden objects
 * blend into a scene, then compares the figures with fixed bars. Measure reduces pictures to
 * Shapes through Solid, first to count clutter and check resting places, then again for each
 * hidden object, whose neighbours, lookalikes and covered pixels it counts. Shortfalls and Summary
 * work from the Figures alone, so Measure has to run before them.
 */
#include "SceneSurvey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace baker {

namespace {

constexpr int kSolid = 180; // alpha above which a pixel is the object itself, not its soft contact shadow

struct Shape {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0; // picture pixels of the solid part
    double r = 0, g = 0, b = 0;            // mean straight colour of the solid part
    double fill = 0;                       // solid pixels over the box they span
    int solid = 0;
    double Size() const { return std::max(x1 - x0, y1 - y0); }
    double Aspect() const { return (x1 - x0) / std::max(1.0, y1 - y0); }
    double Cx() const { return (x0 + x1) / 2; }
    double Cy() const { return (y0 + y1) / 2; }
};

// Scans the whole picture for pixels above kSolid and sums their colour, then moves the box into
// scene coordinates by adding the object's left and top. A picture with no solid pixel returns a
// zeroed Shape at the origin, which also avoids dividing by zero.
Shape Solid(const SceneSurvey::Object& o)
{
    const Image& img = *o.image;
    img.Flush();
    const uint32_t* px = img.Pixels();
    const int stride = img.StridePixels();
    int minX = img.Width(), minY = img.Height(), maxX = -1, maxY = -1;
    Shape s;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            const uint32_t p = px[y * stride + x];
            const uint32_t a = p >> 24;
            if (a <= kSolid)
                continue;
            ++s.solid;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            // Channels are stored multiplied by alpha, so dividing by alpha restores the plain
            // colour on a 0 to 1 scale: alpha 200 with red 100 adds 0.5. The kSolid test above
            // rules out an alpha of 0.
            s.r += ((p >> 16) & 255) / double(a);
            s.g += ((p >> 8) & 255) / double(a);
            s.b += (p & 255) / double(a);
        }
    if (s.solid == 0)
        return s;
    s.r /= s.solid;
    s.g /= s.solid;
    s.b /= s.solid;
    s.x0 = o.left + minX;
    s.y0 = o.top + minY;
    // The far edges are exclusive: solid columns 3 to 7 give a width of 5, not 4.
    s.x1 = o.left + maxX + 1;
    s.y1 = o.top + maxY + 1;
    s.fill = s.solid / ((s.x1 - s.x0) * (s.y1 - s.y0));
    return s;
}

bool Lookalike(const Shape& a, const Shape& b)
{
    const double colour = std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
    // A difference of 0.1 in all three channels is a distance of about 0.17 and counts as alike.
    // Two empty shapes are both black and return here, before the aspect division could become 0
    // by 0.
    if (colour < 0.2)
        return true;
    const double aspect = std::fabs(a.Aspect() - b.Aspect()) / std::max(a.Aspect(), b.Aspect());
    return aspect < 0.15 && std::fabs(a.fill - b.fill) < 0.08;
}

double VisibleShare(const SceneSurvey::Object& item, const std::vector<SceneSurvey::Object>& all)
{
    const Image& img = *item.image;
    std::vector<const SceneSurvey::Object*> covers;
    for (const auto& o : all) {
        if (&o == &item || o.order <= item.order)
            continue;
        if (o.left >= item.left + img.Width() || o.left + o.image->Width() <= item.left ||
            o.top >= item.top + img.Height() || o.top + o.image->Height() <= item.top)
            continue;
        covers.push_back(&o);
    }
    int total = 0, hidden = 0;
    // Every second pixel in both directions is sampled, which cuts the work of the loop over the
    // covers to about a quarter.
    for (int py = 0; py < img.Height(); py += 2)
        for (int px = 0; px < img.Width(); px += 2) {
            if (img.AlphaAt(px, py) <= kSolid)
                continue;
            ++total;
            for (const auto* c : covers) {
                const int x = static_cast<int>(item.left + px - c->left), y = static_cast<int>(item.top + py - c->top);
                // The alpha needed to hide is lower than kSolid, so the softer edge of a cover
                // hides too. The break counts a pixel once, however many covers lie over it.
                if (x >= 0 && y >= 0 && x < c->image->Width() && y < c->image->Height() &&
                    c->image->AlphaAt(x, y) > 128) {
                    ++hidden;
                    break;
                }
            }
        }
    // An object with no solid sample gets 0, which Measure then treats as covered.
    return total ? 1.0 - double(hidden) / total : 0.0;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

SceneSurvey::Figures SceneSurvey::Measure(const std::vector<Object>& objects, const std::vector<Surface>* surfaces)
{
    Figures f;
    std::vector<Shape> clutter;
    std::map<std::string, int> copies;
    int placed = 0, upper = 0;
    if (surfaces)
        f.offSurface = 0;
    for (const auto& o : objects) {
        // Fronts and patches are not counted or checked for resting, but they stay in the full
        // list passed to VisibleShare and so can cover hidden objects.
        if (o.kind != Kind::Clutter && o.kind != Kind::Hidden)
            continue;
        const Shape s = Solid(o);
        if (o.kind == Kind::Clutter) {
            clutter.push_back(s);
            ++f.clutter;
            ++copies[o.word];
        }
        ++placed;
        // Judged by the bottom edge, so the whole solid part must lie above the middle: with a
        // height of 1536, a bottom at 700 counts and one at 800 does not.
        if (s.y1 < o.pictureHeight * 0.5)
            ++upper;
        if (!surfaces)
            continue;
        const bool rests = std::any_of(surfaces->begin(), surfaces->end(), [&](const Surface& r) {
            return s.Cx() >= r.x0 - kRestTolerance && s.Cx() <= r.x1 + kRestTolerance &&
                   s.y1 >= std::min(r.yBack, r.yFront) - kRestTolerance &&
                   s.y1 <= std::max(r.yBack, r.yFront) + kRestTolerance;
        });
        if (!rests) {
            ++f.offSurface;
            f.floating.push_back(o.word);
        }
    }
    f.kinds = static_cast<int>(copies.size());
    // The map is in word order and the test is strict, so on a tie the alphabetically first word
    // is reported.
    for (const auto& [word, n] : copies)
        if (n > f.maxCopies) {
            f.maxCopies = n;
            f.mostCopied = word;
        }
    f.upperShare = placed ? double(upper) / placed : 0;
    std::vector<double> areas[4];
    int counted[4] = {0, 0, 0, 0}, covered[4] = {0, 0, 0, 0};
    // A large start value lets the first item set the minimum. It is put back to 0 below when
    // there are no hidden objects.
    f.fewestDistractors = 1 << 30;
    for (const auto& o : objects) {
        if (o.kind != Kind::Hidden)
            continue;
        const Shape s = Solid(o);
        Item item;
        item.word = o.word;
        item.difficulty = std::clamp(o.difficulty, 0, 3);
        item.layouts = o.layouts;
        item.size = s.Size();
        item.screenArea = s.solid * kScreenScale * kScreenScale;
        item.visibleShare = VisibleShare(o, objects);
        item.covered = item.visibleShare < kCoveredBelow;
        // Side of a square with the visible area. At 6000 visible points the side is about 77.5,
        // which is over 62 and passes for a well visible object, but with a share below 0.7 the
        // limit rises to 86.8 and the object needs a zoom.
        const double visibleSide = std::sqrt(item.screenArea * item.visibleShare);
        item.needsZoom = visibleSide < kZoomSide || (item.visibleShare < 0.7 && visibleSide < kZoomSide * 1.4);
        for (const Shape& c : clutter) {
            if (std::hypot(c.Cx() - s.Cx(), c.Cy() - s.Cy()) > 2 * item.size)
                continue;
            ++item.distractors;
            if (Lookalike(s, c))
                ++item.lookalikes;
        }
        f.fewestDistractors = std::min(f.fewestDistractors, item.distractors);
        if (item.lookalikes == 0)
            ++f.itemsWithoutLookalike;
        areas[item.difficulty].push_back(item.screenArea);
        ++counted[item.difficulty];
        covered[item.difficulty] += item.covered ? 1 : 0;
        f.needZoom[item.difficulty] += item.needsZoom ? 1 : 0;
        f.items.push_back(item);
    }
    if (f.items.empty())
        f.fewestDistractors = 0;
    for (int d = 1; d <= 3; ++d) {
        f.medianArea[d] = Median(areas[d]);
        f.coveredShare[d] = counted[d] ? double(covered[d]) / counted[d] : 0;
    }
    return f;
}

std::vector<std::string> SceneSurvey::Shortfalls(const std::string& scene, const Figures& f)
{
    std::vector<std::string> out;
    auto add = [&](const std::string& what) { out.push_back(scene + ": " + what); };
    if (f.clutter < kMinClutter)
        add(std::to_string(f.clutter) + " pieces of clutter, a scene needs " + std::to_string(kMinClutter));
    if (f.kinds < kMinKinds)
        add(std::to_string(f.kinds) + " kinds of clutter, a scene needs " + std::to_string(kMinKinds));
    if (f.maxCopies > kMaxCopies)
        add(std::to_string(f.maxCopies) + " pieces of \"" + f.mostCopied + "\", no kind may be seen more than " +
            std::to_string(kMaxCopies) + " times");
    if (f.upperShare < kMinUpperShare) {
        char line[160];
        std::snprintf(line, sizeof line, "only %.0f%% of the objects in the upper half of the picture, needs %.0f%%",
                      f.upperShare * 100, kMinUpperShare * 100);
        add(line);
    }
    if (f.offSurface > 0) {
        std::string words;
        for (const auto& w : f.floating)
            words += (words.empty() ? "" : ", ") + w;
        add(std::to_string(f.offSurface) + " objects rest on no surface: " + words);
    }
    for (const Item& i : f.items) {
        if (i.distractors < kMinDistractors)
            add("\"" + i.word + "\" has " + std::to_string(i.distractors) +
                " pieces of clutter within two of its sizes, needs " + std::to_string(kMinDistractors));
    }
    // More than a quarter is too many: of 30 hidden objects, 7 pass and 8 are reported.
    if (f.itemsWithoutLookalike * 4 > static_cast<int>(f.items.size()))
        add(std::to_string(f.itemsWithoutLookalike) +
            " hidden objects have no clutter of similar colour or outline near them");
    if (f.medianArea[1] <= 0 || f.medianArea[3] > kMaxHardToEasyArea * f.medianArea[1]) {
        char line[160];
        std::snprintf(line, sizeof line, "hard objects are not small enough: median %.0f against %.0f of the easy ones",
                      f.medianArea[3], f.medianArea[1]);
        add(line);
    }
    for (int d = 2; d <= 3; ++d) {
        // every level's set, not only the difficulty as a whole
        for (int layout = 0; layout < 3; ++layout) {
            int n = 0, covered = 0;
            for (const Item& i : f.items)
                if (i.difficulty == d && std::find(i.layouts.begin(), i.layouts.end(), layout) != i.layouts.end()) {
                    ++n;
                    covered += i.covered ? 1 : 0;
                }
            // Sets with no object are skipped. A set of five needs two covered, since 0.4 * 5 is
            // 2, and an object shared by two layouts counts in both.
            if (n && covered < kMinCoveredShare * n)
                add("difficulty " + std::to_string(d) + " layout " + std::to_string(layout) + ": only " +
                    std::to_string(covered) + " of " + std::to_string(n) + " objects are partly covered");
        }
    }
    if (f.needZoom[3] == 0)
        add("no difficulty-3 object needs a zoom");
    return out;
}

// The ratio in brackets is the hard median over the easy one, or 0 when there is no easy area. An
// offSurface of -1 prints as 0, so the line does not tell whether surfaces were given.
std::string SceneSurvey::Summary(const Figures& f)
{
    char line[400];
    std::snprintf(line, sizeof line,
                  "clutter %d of %d kinds (at most %d of one), upper half %.0f%%, off a surface %d, distractors >= %d, "
                  "no lookalike %d, median area d1/d2/d3 %.0f/%.0f/%.0f (%.2f), covered d2 %.0f%% d3 %.0f%%, "
                  "need zoom d2 %d d3 %d",
                  f.clutter, f.kinds, f.maxCopies, f.upperShare * 100, std::max(0, f.offSurface), f.fewestDistractors,
                  f.itemsWithoutLookalike, f.medianArea[1], f.medianArea[2], f.medianArea[3],
                  f.medianArea[1] > 0 ? f.medianArea[3] / f.medianArea[1] : 0.0, f.coveredShare[2] * 100,
                  f.coveredShare[3] * 100, f.needZoom[2], f.needZoom[3]);
    return line;
}

} // namespace baker
