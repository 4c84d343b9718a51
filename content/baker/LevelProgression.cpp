/*
 * Measures a level table and checks the figures against the progression rules. Measure sorts the
 * levels, finds the closest repeat of an item set and gathers mean difficulty and easier levels
 * per block. Shortfalls and Summary read only the resulting Figures, so one measurement serves
 * both.
 */
#include "LevelProgression.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

namespace baker {

LevelProgression::Figures LevelProgression::Measure(std::vector<Level> levels)
{
    std::sort(levels.begin(), levels.end(), [](const Level& a, const Level& b) { return a.lvl < b.lvl; });
    Figures f;
    f.levels = static_cast<int>(levels.size());
    std::map<std::tuple<std::string, int, int>, int> lastPlay;
    for (const Level& l : levels) {
        const auto key = std::make_tuple(l.scene, l.diff, l.layout);
        if (const auto it = lastPlay.find(key); it != lastPlay.end()) {
            const int gap = l.lvl - it->second;
            // A smallestGap of 0 means no repeat so far, so the first one is taken. The strict
            // comparison keeps the earliest level among equal gaps.
            if (f.smallestGap == 0 || gap < f.smallestGap) {
                f.smallestGap = gap;
                f.gapLevel = l.lvl;
            }
        }
        // Only the latest play is kept, since the nearest earlier one gives the smallest gap. This
        // relies on the sort above.
        lastPlay[key] = l.lvl;
    }
    for (size_t b = 0; b < levels.size(); b += kBlock) {
        // The last block may be short: 120 levels make blocks of 50, 50 and 20, and the mean
        // divides by the real size.
        const size_t e = std::min(levels.size(), b + kBlock);
        double sum = 0;
        for (size_t i = b; i < e; ++i)
            sum += levels[i].diff;
        const double mean = sum / (e - b);
        int easier = 0;
        // With a mean of 3.2 the limit is 2.7, so levels of difficulty 1 and 2 count.
        for (size_t i = b; i < e; ++i)
            easier += levels[i].diff <= mean - kBreatherDrop ? 1 : 0;
        f.blockMeans.push_back(mean);
        f.breathers.push_back(easier);
    }
    return f;
}

std::vector<std::string> LevelProgression::Shortfalls(const Figures& f)
{
    std::vector<std::string> out;
    if (f.smallestGap != 0 && f.smallestGap < kMinGap)
        out.push_back("level " + std::to_string(f.gapLevel) + " repeats the scene and item set of level " +
                      std::to_string(f.gapLevel - f.smallestGap) + ", " + std::to_string(f.smallestGap) +
                      " levels before; the table needs " + std::to_string(kMinGap));
    char line[160];
    for (size_t b = 1; b < f.blockMeans.size(); ++b) {
        // The small tolerance keeps rounding noise between equal means from being reported as a
        // drop.
        if (f.blockMeans[b] + 1e-9 < f.blockMeans[b - 1]) {
            std::snprintf(line, sizeof line, "levels %zu..%zu are easier on average (%.2f) than the %d before (%.2f)",
                          b * kBlock + 1, (b + 1) * kBlock, f.blockMeans[b], kBlock, f.blockMeans[b - 1]);
            out.push_back(line);
        }
        // a block still at the easiest difficulty has nothing to breathe from
        if (f.blockMeans[b] >= 1 + kBreatherDrop && f.breathers[b] < kMinBreathers) {
            std::snprintf(line, sizeof line, "levels %zu..%zu have %d easier levels to breathe, need %d",
                          b * kBlock + 1, (b + 1) * kBlock, f.breathers[b], kMinBreathers);
            out.push_back(line);
        }
    }
    // Fewer than two blocks cannot show a climb. Testing that first also keeps back() and front()
    // off an empty vector.
    if (f.blockMeans.size() < 2 || f.blockMeans.back() < f.blockMeans.front() + kMinClimb)
        out.push_back("the difficulty does not climb across the table");
    return out;
}

std::string LevelProgression::Summary(const Figures& f)
{
    std::string s = std::to_string(f.levels) + " levels, smallest repeat gap " +
                    (f.smallestGap ? std::to_string(f.smallestGap) + " (at level " + std::to_string(f.gapLevel) + ")"
                                   : std::string("none")) +
                    ", mean difficulty by " + std::to_string(kBlock) + " levels";
    char part[48];
    for (size_t b = 0; b < f.blockMeans.size(); ++b) {
        std::snprintf(part, sizeof part, " %.2f/%d", f.blockMeans[b], f.breathers[b]);
        s += part;
    }
    return s + " (mean/breathers)";
}

} // namespace baker
