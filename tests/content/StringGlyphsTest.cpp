/*
 * Walks the string table of each language listed in lang_ids.json and asks the text engine, for
 * two font families, which characters have no glyph and whether the first line renders. Problems
 * are collected in one string and compared at the end, so a single run reports them together
 * instead of stopping at the first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/core/StaticState.h"
#include "engine/text/TextEngine.h"

using namespace eng;

namespace {

nlohmann::json ReadJson(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions off, a missing or malformed file gives a discarded value, which the callers'
    // is_object() checks reject.
    return nlohmann::json::parse(ss.str(), nullptr, false);
}

std::string Hex(char32_t cp)
{
    std::ostringstream os;
    // There is no zero padding: the letter A prints as U+41.
    os << "U+" << std::hex << std::uppercase << static_cast<unsigned>(cp);
    return os.str();
}

}  // namespace

// Every string of every language, with numbers in its placeholders, set in each face the game's
// labels use: a character none of the game's fonts has would show as a box.
TEST(StringGlyphsTest, EveryStringOfEveryLanguageHasAGlyphForEveryCharacter)
{
    StaticState::ResetAll();
    HeadlessPlatform platform;
    TextEngine* engine = TextEngine::Current();
    ASSERT_NE(engine, nullptr);
    const std::string loca = std::string(SEEKCOZY_SOURCE_DIR) + "/content/resources/loca/";
    const nlohmann::json ids = ReadJson(loca + "lang_ids.json");
    ASSERT_TRUE(ids.is_object() && ids.contains("IDS"));
    // Matches both {0} and {0:N2}. The replacement holds all ten digits, so each digit's glyph is
    // checked wherever a number can appear.
    const std::regex placeholder(R"(\{\d+(:[^}]*)?\})");
    int strings = 0;
    std::string faults;
    for (const auto& id : ids["IDS"]) {
        const std::string file = id.value("localization_file", "");
        const nlohmann::json table = ReadJson(loca + file + ".json");
        ASSERT_TRUE(table.is_object() && table.contains("Keys")) << file;
        const bool rtl = id.value("language_code", "") == "ar";
        for (const auto& entry : table["Keys"]) {
            const std::string key = entry.value("key", "");
            const std::string text = std::regex_replace(entry.value("value", ""), placeholder, "1234567890");
            for (const char* family : {"default", "bold"}) {
                FontStyle style;
                style.family = family;
                style.pixelSize = 40;
                style.rightToLeft = rtl;
                for (char32_t cp : engine->MissingGlyphs(style, text))
                    faults += file + " " + key + " (" + family + "): no glyph for " + Hex(cp) + "\n";
                const std::string firstLine = text.substr(0, text.find('\n'));
                PixelBuffer px;
                // Without a line break, find gives npos and substr keeps the whole text. Empty or
                // blank first lines are skipped because they have nothing to draw.
                if (firstLine.find_first_not_of(' ') != std::string::npos && !engine->RenderLine(style, firstLine, px))
                    faults += file + " " + key + " (" + family + "): renders nothing\n";
            }
            ++strings;
        }
    }
    // Without this floor, empty tables would leave no faults and the test would pass having
    // checked nothing.
    EXPECT_GT(strings, 300) << "every language's strings were read";
    EXPECT_EQ(faults, "");
    StaticState::ResetAll();
}
