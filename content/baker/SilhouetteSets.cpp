/*
 * Picks, for each requested difficulty and layout, which of the ten objects to show so that their
 * outlines differ. Choose masks all ten glyphs, tabulates their overlaps, then greedily swaps
 * members of the layout's set while the worst overlap falls. A pair that stays above the limit is
 * still returned in the members, with a line in alike to report it.
 */
#include "SilhouetteSets.h"

#include <algorithm>
#include <cstdio>

#include "ShapeOverlap.h"

namespace baker {

SilhouetteSets::Choice SilhouetteSets::Choose(const SceneTheme& theme, const std::vector<Pair>& pairs,
                                              const GlyphOf& glyph)
{
    Choice choice;
    for (const auto& [d, l] : pairs) {
        // A pair out of range, or one whose ten objects the theme does not hold in full, is
        // skipped and gets no entry in members.
        if (d < 1 || d > SceneTheme::kDifficulties || l < 0 || l >= SceneTheme::kLayouts)
            continue;
        // Difficulty 2 gives base 10, so its objects are hidden[10] to hidden[19].
        const int base = (d - 1) * SceneTheme::kItemsPerDifficulty;
        if (base + SceneTheme::kItemsPerDifficulty > static_cast<int>(theme.hidden.size()))
            continue;
        std::vector<std::vector<float>> masks;
        for (int m = 0; m < SceneTheme::kItemsPerDifficulty; ++m)
            masks.push_back(ShapeOverlap::Mask(glyph(theme.hidden[base + m])));
        // The table is symmetric and filled once, so trying a swap costs lookups instead of new
        // mask comparisons.
        std::vector<std::vector<double>> iou(masks.size(), std::vector<double>(masks.size(), 0));
        for (size_t a = 0; a < masks.size(); ++a)
            for (size_t b = a + 1; b < masks.size(); ++b)
                iou[a][b] = iou[b][a] = ShapeOverlap::IoU(masks[a], masks[b]);
        std::vector<int> set = SceneTheme::LayoutMembers(l);
        // Returns the highest overlap in s and sets wa and wb to positions within s, not to object
        // indices. They stay untouched when no pair overlaps, so callers set them first.
        auto worst = [&](const std::vector<int>& s, int& wa, int& wb) {
            double w = 0;
            for (size_t a = 0; a < s.size(); ++a)
                for (size_t b = a + 1; b < s.size(); ++b)
                    if (iou[s[a]][s[b]] > w) {
                        w = iou[s[a]][s[b]];
                        wa = static_cast<int>(a);
                        wb = static_cast<int>(b);
                    }
            return w;
        };
        // swap one of the two most alike for the outsider that lowers the worst overlap most, while that helps
        for (int round = 0; round < 10; ++round) {
            int wa = 0, wb = 0;
            const double w = worst(set, wa, wb);
            if (w <= ShapeOverlap::kMaxSilhouetteIoU)
                break;
            double bestW = w;
            std::vector<int> best;
            for (const int slot : {wa, wb})
                for (int c = 0; c < SceneTheme::kItemsPerDifficulty; ++c) {
                    if (std::find(set.begin(), set.end(), c) != set.end())
                        continue;
                    std::vector<int> trial = set;
                    trial[slot] = c;
                    int ta = 0, tb = 0;
                    const double tw = worst(trial, ta, tb);
                    // The small margin keeps rounding noise from counting as progress, and on a
                    // tie the earlier candidate stays.
                    if (tw < bestW - 1e-9) {
                        bestW = tw;
                        best = trial;
                    }
                }
            if (best.empty())
                break;
            set = best;
        }
        int wa = 0, wb = 0;
        if (const double w = worst(set, wa, wb); w > ShapeOverlap::kMaxSilhouetteIoU) {
            char line[220];
            std::snprintf(line, sizeof line,
                          "%s: silhouettes of difficulty %d layout %d too alike: \"%s\" and \"%s\" overlap %.2f",
                          theme.name.c_str(), d, l, theme.hidden[base + set[wa]].c_str(),
                          theme.hidden[base + set[wb]].c_str(), w);
            choice.alike.push_back(line);
        }
        // Sorting waits until here because wa and wb are positions in the unsorted set.
        std::sort(set.begin(), set.end());
        choice.members[{d, l}] = set;
    }
    return choice;
}

} // namespace baker
