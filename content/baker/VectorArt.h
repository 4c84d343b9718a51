#pragma once
#include <map>
#include <string>
#include <vector>

#include "Image.h"

namespace baker {

// Objects drawn from vector clip art (public-domain SVG files of Debian's openclipart-svg), rendered once per bake
// with librsvg at a size above any the scenes draw them at, so they only ever shrink and stay sharp. The table is
// curated: things a room holds, no logos, brands or flags.
class VectorArt {
public:
    struct Source {
        std::string word; // the object's word in the scenes
        std::string file; // path under the clip-art folder
    };
    static const std::vector<Source>& Sources();
    static bool Knows(const std::string& word);
    // Longest side, in pixels, the pictures are rendered at.
    static constexpr int kRenderSize = 320;

    // Renders every source found under `dir` into `out` (word -> picture trimmed to its visible pixels); false with
    // the first file that is missing or does not render in `error`.
    static bool Render(const std::string& dir, std::map<std::string, Image>& out, std::string& error);
};

} // namespace baker
