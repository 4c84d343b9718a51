#include <gtest/gtest.h>

#include <string>

#include "engine/text/TextRuns.h"

using namespace eng;

namespace {

// Font 1 has the Arabic letters, font 0 everything else (as Noto Sans and Noto Sans Arabic).
int ArabicInFontOne(char32_t cp, int preferred)
{
    if (TextRuns::IsRightToLeftLetter(cp)) return 1;
    if (TextRuns::IsNeutral(cp) && preferred >= 0) return preferred;
    return 0;
}

// Runs in visual order as "[text font dir]"; Arabic letters show as 'A'.
std::string Describe(const std::vector<TextRun>& runs)
{
    std::string out;
    for (const TextRun& r : runs) {
        std::string text;
        for (char32_t cp : TextRuns::DecodeUtf8(r.utf8)) {
            if (TextRuns::IsRightToLeftLetter(cp)) text += 'A';
            else TextRuns::AppendUtf8(text, cp);
        }
        out += "[" + text + " " + std::to_string(r.font) + (r.rightToLeft ? " rtl]" : " ltr]");
    }
    return out;
}

}  // namespace

TEST(TextRunsTest, MixedScriptsSplitByFontAndReadInVisualOrder)
{
    const std::string ar = "\xD8\xAB\xD8\xA7\xD9\x86\xD9\x8A\xD8\xA9";  // five Arabic letters
    struct Case {
        const char* what;
        std::string text;
        bool rtlLine;
        const char* runs;
    };
    const Case cases[] = {
        {"plain Latin stays one run", "Combo x4", false, "[Combo x4 0 ltr]"},
        {"plain Arabic stays one run", ar + " " + ar, true, "[AAAAA AAAAA 1 rtl]"},
        // The add-time button: the sign reads first, so it sits at the right end, then the number.
        {"sign and number before Arabic", "+30 " + ar, true, "[AAAAA 1 rtl][  0 rtl][30 0 ltr][+ 0 rtl]"},
        {"Latin word inside Arabic", ar + " x4", true, "[x4 0 ltr][AAAAA  1 rtl]"},
        {"two Latin words keep their order", ar + " ab cd", true, "[ab cd 0 ltr][AAAAA  1 rtl]"},
        {"a number keeps its digit order", ar + " 12", true, "[12 0 ltr][AAAAA  1 rtl]"},
        {"Arabic inside a left-to-right line", "ab " + ar + " cd", false, "[ab  0 ltr][AAAAA 1 rtl][  1 ltr][cd 0 ltr]"},
        {"a time keeps its colon between its digits", ar + " 1:30", true, "[1:30 0 ltr][AAAAA  1 rtl]"},
        // Two numbers apart read right to left like the words around them, each in its own order.
        {"a decimal and a thousands separator", ar + " 2.5 1,000", true, "[1,000 0 ltr][  0 rtl][2.5 0 ltr][AAAAA  1 rtl]"},
        // The sentence's "!" closes it on the left; the isolated number keeps its place beside it.
        {"an isolated number before the full stop", ar + " \u20682\u2069!", true, "[! 0 rtl][2 0 ltr][AAAAA  1 rtl]"},
        {"an isolated signed number stays whole", ar + " \u2068+5\u2069", true, "[+ 1 ltr][5 0 ltr][AAAAA  1 rtl]"},
        {"an isolated Latin phrase keeps its order", ar + " \u2066ab cd\u2069", true, "[ab cd 0 ltr][AAAAA  1 rtl]"},
        {"isolated Arabic in a left-to-right line", "ab \u2068" + ar + "\u2069 cd", false,
         "[ab  0 ltr][AAAAA 1 rtl][  1 ltr][cd 0 ltr]"},
        {"empty text", "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Describe(TextRuns::Itemise(c.text, c.rtlLine, ArabicInFontOne)), c.runs);
    }
}

TEST(TextRunsTest, DamagedUtf8CostsOneCharacterNotTheLine)
{
    const std::u32string cps = TextRuns::DecodeUtf8("a\xD8" "b\xE2\x82");
    EXPECT_EQ(cps, (std::u32string{U'a', U'\uFFFD', U'b', U'\uFFFD', U'\uFFFD'}));
}
