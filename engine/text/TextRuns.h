#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A piece of a line set in one font and one direction.
struct TextRun {
    std::string utf8;
    int font = 0;             // index into the family's font list
    bool rightToLeft = false; // shape this run right to left
};

// Splits a line into runs of one font and one direction and puts them in visual order (left to
// right on screen), so a right-to-left line can hold numbers, "+" and Latin words set by another
// font. The direction rules are a small subset of the Unicode bidirectional algorithm: Arabic and
// Hebrew letters are right-to-left, other letters and digits left-to-right, and spaces and
// punctuation take the direction of their neighbours when both agree, else the line's.
class TextRuns {
public:
    // fontFor(cp, preferred) gives the font index to set cp in; preferred is the font of the
    // character before it (-1 at the start), which a font that has the character should keep.
    using FontFor = std::function<int(char32_t cp, int preferred)>;

    static std::vector<TextRun> Itemise(std::string_view utf8, bool rightToLeftLine, const FontFor& fontFor);

    static std::u32string DecodeUtf8(std::string_view utf8);
    static void AppendUtf8(std::string& out, char32_t cp);
    static bool IsRightToLeftLetter(char32_t cp);
    // Spaces, punctuation and symbols: they follow the text around them.
    static bool IsNeutral(char32_t cp);
    static bool IsDigit(char32_t cp) { return cp >= '0' && cp <= '9'; }
    // Characters that draw nothing (controls, joiners, variation selectors).
    static bool IsInvisible(char32_t cp);
};

}  // namespace eng
