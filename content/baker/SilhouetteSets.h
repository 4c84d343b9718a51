#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Image.h"
#include "SceneTheme.h"

namespace baker {

// Which of a difficulty's ten hidden objects a silhouette level shows: the layout's five when their outlines are
// unlike enough, otherwise the layout's set with the look-alikes swapped for other objects of the same difficulty,
// until no two of the five overlap more than ShapeOverlap::kMaxSilhouetteIoU. Deterministic for a theme.
class SilhouetteSets {
public:
    using Pair = std::pair<int, int>;                 // (difficulty 1..3, layout 0..2)
    using Members = std::map<Pair, std::vector<int>>; // member indices 0..9 within the difficulty's ten
    using GlyphOf = std::function<const Image&(const std::string&)>;

    struct Choice {
        Members members;
        std::vector<std::string> alike; // one line per pair still too alike after the swaps (empty when all are fine)
    };
    static Choice Choose(const SceneTheme& theme, const std::vector<Pair>& pairs, const GlyphOf& glyph);
};

} // namespace baker
