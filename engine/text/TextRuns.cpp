/*
 * Turns a line of UTF-8 in reading order into runs ready for shaping, in screen order. Itemise
 * decodes the line, gives each character a direction class, settles numbers, isolates and
 * neutrals, and turns the outcome into a level: even reads left to right, odd right to left. Fonts
 * are then chosen, neighbours with equal level and font are joined into runs, and the runs are
 * reversed level by level. The text inside a run stays in reading order; its rightToLeft flag
 * tells the shaper which way to set it.
 */
#include "engine/text/TextRuns.h"

#include <algorithm>

namespace eng {

namespace {
// N is neutral. Digit is kept apart from L because a number on a right-to-left line influences its
// neighbours differently from a Latin word.
enum class Dir { L, R, N, Digit };

struct Item {
    char32_t cp;
    int level;
    int font;
};
}  // namespace

// Builds each code point from the lead byte's low bits plus six bits per following byte: C3 A9
// gives 3 << 6 | 0x29 = U+00E9.
std::u32string TextRuns::DecodeUtf8(std::string_view s)
{
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // A stray continuation byte, or a lead byte from 0xF8 up, also gets length 1; the ok test
        // below tells it from ASCII.
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 1 || c < 0x80;
        for (int k = 1; k < len; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        // A damaged sequence costs one replacement character, not the rest of the line.
        out.push_back(ok ? cp : U'\uFFFD');
        // After a failure just one byte is skipped, so a good character behind it survives: C3 41
        // gives U+FFFD and then "A".
        i += ok ? static_cast<size_t>(len) : 1;
    }
    return out;
}

// The inverse of the decoding above: U+20AC falls in the three-byte branch and becomes E2 82 AC.
void TextRuns::AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool TextRuns::IsRightToLeftLetter(char32_t cp)
{
    // Whole blocks are taken, so marks and punctuation within them count as letters too; the two
    // upper ranges hold presentation forms.
    return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
}

bool TextRuns::IsNeutral(char32_t cp)
{
    if (cp < 0x80) return !((cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'));
    // The signs U+00D7 and U+00F7 are named singly because they sit among the Latin-1 letters.
    return (cp >= 0x00A0 && cp <= 0x00BF) || cp == 0x00D7 || cp == 0x00F7 || (cp >= 0x2000 && cp <= 0x2BFF) ||
           (cp >= 0x3000 && cp <= 0x303F) || IsInvisible(cp);
}

bool TextRuns::IsInvisible(char32_t cp)
{
    return cp < 0x20 || cp == 0x7F || cp == 0x061C || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2069) || (cp >= 0xFE00 && cp <= 0xFE0F) ||
           cp == 0xFEFF;
}

std::vector<TextRun> TextRuns::Itemise(std::string_view utf8, bool rtlLine, const FontFor& fontFor)
{
    const std::u32string cps = DecodeUtf8(utf8);
    const size_t n = cps.size();
    std::vector<Dir> dir(n);
    for (size_t i = 0; i < n; ++i) {
        const char32_t cp = cps[i];
        // The order of the tests matters where sets overlap: U+061C is both in the right-to-left
        // range and invisible, and counts as R here.
        dir[i] = IsRightToLeftLetter(cp) ? Dir::R : IsDigit(cp) ? Dir::Digit : IsNeutral(cp) ? Dir::N : Dir::L;
    }
    // A separator or sign between two digits belongs to the number ("1:30", "2.5", "1,000", "3-4").
    for (size_t i = 1; i + 1 < n; ++i) {
        const char32_t cp = cps[i];
        const bool joins = cp == ':' || cp == '.' || cp == ',' || cp == '/' || cp == '+' || cp == '-' || cp == 0x00A0;
        if (joins && dir[i - 1] == Dir::Digit && dir[i + 1] == Dir::Digit) dir[i] = Dir::Digit;
    }
    // Isolates: the text between LRI, RLI or FSI and its PDI is laid out on its own, in one
    // direction (FSI: that of its first letter, left to right for a bare number), and from outside
    // counts as one neutral. The controls themselves draw nothing and leave the runs.
    constexpr char32_t kLri = 0x2066, kRli = 0x2067, kFsi = 0x2068, kPdi = 0x2069;
    std::vector<int> isolatedLevel(n, -1);
    std::vector<bool> control(n, false);
    for (size_t i = 0; i < n; ++i) {
        const char32_t cp = cps[i];
        if (cp == kPdi) control[i] = true;
        if (cp != kLri && cp != kRli && cp != kFsi) continue;
        size_t end = i + 1;
        // Depth pairs the opener with its own PDI across nested isolates. Without a closing PDI,
        // end reaches n and the isolate takes the rest of the line.
        for (int depth = 1; end < n; ++end) {
            if (cps[end] == kLri || cps[end] == kRli || cps[end] == kFsi) ++depth;
            if (cps[end] == kPdi && --depth == 0) break;
        }
        bool rtl = cp == kRli;
        if (cp == kFsi) {
            for (size_t k = i + 1; k < end; ++k) {
                if (dir[k] == Dir::L || dir[k] == Dir::R) {
                    rtl = dir[k] == Dir::R;
                    break;
                }
            }
        }
        // Left-to-right text needs level 2 on a right-to-left line, so that the second reversal
        // undoes the first. Nested isolates are flattened: everything up to the outer PDI gets
        // this one level.
        const int level = rtl ? 1 : (rtlLine ? 2 : 0);
        control[i] = true;
        for (size_t k = i + 1; k < end; ++k) {
            isolatedLevel[k] = level;
            if (cps[k] == kLri || cps[k] == kRli || cps[k] == kFsi || cps[k] == kPdi) control[k] = true;
        }
        if (end < n) control[end] = true;
        // Continues behind the closing PDI, so inner openers do not overwrite the level just set.
        i = end;
    }
    // Digits read left to right but, on a right-to-left line, side with the letters before them.
    std::vector<Dir> strength(n);
    Dir lastStrong = rtlLine ? Dir::R : Dir::L;
    for (size_t i = 0; i < n; ++i) {
        if (isolatedLevel[i] >= 0 || control[i]) {
            strength[i] = Dir::N;
            continue;
        }
        if (dir[i] == Dir::L || dir[i] == Dir::R) lastStrong = dir[i];
        // On a right-to-left line the space in "abc 12" sees L on both sides and stays with the
        // Latin text, whereas between an Arabic letter and 12 it sees R on both sides.
        strength[i] = dir[i] == Dir::Digit ? (rtlLine ? lastStrong : Dir::L) : dir[i];
    }
    // Neighbours for the neutrals: an isolate's inside does not count, the isolate as a whole is
    // one neutral.
    auto outside = [&](size_t k) { return isolatedLevel[k] < 0 && !control[k]; };
    const Dir lineDir = rtlLine ? Dir::R : Dir::L;
    std::vector<Item> items;
    items.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (control[i]) continue;
        if (isolatedLevel[i] >= 0) {
            items.push_back({cps[i], isolatedLevel[i], 0});
            continue;
        }
        Dir d = strength[i];
        if (d == Dir::N) {
            // The ends of the line count as the line's direction. In "abc!" on a right-to-left
            // line the "!" has L before and R after, so it gets R and lands to the left of the
            // word.
            Dir before = lineDir, after = lineDir;
            for (size_t k = i; k-- > 0;) {
                if (outside(k) && strength[k] != Dir::N) {
                    before = strength[k];
                    break;
                }
            }
            for (size_t k = i + 1; k < n; ++k) {
                if (outside(k) && strength[k] != Dir::N) {
                    after = strength[k];
                    break;
                }
            }
            d = before == after ? before : lineDir;
        }
        int level = d == Dir::R ? 1 : 0;
        if (rtlLine && d != Dir::R) level = 2;
        // A number after an Arabic letter carries strength R for its neighbours' sake, but its own
        // digits must still read left to right.
        if (dir[i] == Dir::Digit) level = rtlLine ? 2 : 0;
        items.push_back({cps[i], level, 0});
    }
    // Fonts are chosen in reading order, before any reversal, so "the character before" means the
    // one read before; isolate controls are already gone.
    int prevFont = -1;
    for (Item& it : items) {
        it.font = fontFor(it.cp, prevFont);
        prevFont = it.font;
    }
    std::vector<TextRun> runs;
    // Runs parallel to runs, one level per run, and must be reordered with it.
    std::vector<int> levels;
    for (const Item& it : items) {
        if (runs.empty() || levels.back() != it.level || runs.back().font != it.font) {
            runs.push_back({"", it.font, (it.level % 2) == 1});
            levels.push_back(it.level);
        }
        AppendUtf8(runs.back().utf8, it.cp);
    }
    // Reverse every stretch of runs at or above each level, from the highest level down to 1.
    const int maxLevel = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    // Example: runs A, X, Y with levels 1, 2, 2 become A, Y, X at level 2 and X, Y, A at level 1,
    // so X and Y keep their order while the line reads from the right. A line whose levels are all
    // 0 skips the loop.
    for (int level = maxLevel; level >= 1; --level) {
        for (size_t i = 0; i < runs.size();) {
            if (levels[i] < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && levels[j] >= level) ++j;
            std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
            std::reverse(levels.begin() + static_cast<long>(i), levels.begin() + static_cast<long>(j));
            i = j;
        }
    }
    return runs;
}

}  // namespace eng
