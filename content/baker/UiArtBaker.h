#pragma once
#include <string>
#include <vector>

#include "EmojiLibrary.h"
#include "Image.h"

namespace baker {

// Paints the interface art in one noir style (charcoal and ink, gold trim): icons, 9-slice panels and buttons,
// curtains, spotlight, particles and rate stars. Writes the PNGs and ui_art.json (file, size, 9-slice borders)
// into the UI folder, and a labelled sheet of all of them for people to look at.
class UiArtBaker {
public:
    struct Piece {
        std::string file;
        Image image;
        int border[4] = {0, 0, 0, 0}; // 9-slice borders left, top, right, bottom (0 = not sliced)
    };

    static std::vector<Piece> Paint(const EmojiLibrary& emoji);
    static bool Bake(const EmojiLibrary& emoji, const std::string& uiDir, const std::string& sheetPath,
                     std::string& error);
    static std::vector<std::string> EmojiWords() { return {"ui_hand"}; }
};

} // namespace baker
