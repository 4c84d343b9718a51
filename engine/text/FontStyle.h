#pragma once

#include <string>

namespace eng {

// Which face, at which pixel size, shaped in which direction. A family is a name the text engine
// knows ("default", "bold", "arabic") or a path to a .ttf file.
struct FontStyle {
    std::string family = "default";
    int pixelSize = 32;
    bool rightToLeft = false;

    bool operator==(const FontStyle&) const = default;
};

}  // namespace eng
