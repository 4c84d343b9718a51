/*
 * Checks how JsonUtil::CreateFromJSON turns text into a record, and which faults cost the whole
 * record and which just one field. Each record type has a FromJson overload that hands its fields
 * to JsonUtil::Read; a list of rewards reaches the overload for Reward in the same way. Text that
 * does not parse, or a value of the wrong type, gives no record. A number out of range leaves the
 * field at its default and the record is still returned. The name passed as second argument
 * becomes the tag of the log lines.
 */
#include "engine/core/JsonUtil.h"
#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Reward {
    std::string type = "Coins";
    int count = 1;
};

// Read fills the field by reference and leaves it alone when the key is absent, so the member
// initializers serve as the defaults.
void FromJson(const nlohmann::json& j, Reward& r)
{
    eng::JsonUtil::Read(j, "type", r.type);
    eng::JsonUtil::Read(j, "count", r.count);
}

// Most defaults differ from zero or empty, so that a field left alone can be told from one that
// was cleared.
struct LevelsData {
    int version = 3;
    float timeScale = 1.5f;
    bool tutorial = true;
    std::string name = "default";
    std::vector<int> stars{1, 2};
    std::vector<Reward> rewards;
};

// Only the keys named here reach the record, which is why unknown ones do no harm.
void FromJson(const nlohmann::json& j, LevelsData& r)
{
    eng::JsonUtil::Read(j, "version", r.version);
    eng::JsonUtil::Read(j, "timeScale", r.timeScale);
    eng::JsonUtil::Read(j, "tutorial", r.tutorial);
    eng::JsonUtil::Read(j, "name", r.name);
    eng::JsonUtil::Read(j, "stars", r.stars);
    eng::JsonUtil::Read(j, "rewards", r.rewards);
}

TEST(JsonUtil, AbsentKeysKeepDefaultsAndUnknownKeysAreIgnored)
{
    const auto r = eng::JsonUtil::CreateFromJSON<LevelsData>(
        R"({"version": 7, "unknown": {"deep": [1, 2]}, "rewards": [{"count": 5}, {"type": "Hint"}]})", "LevelsData");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->version, 7);
    EXPECT_FLOAT_EQ(r->timeScale, 1.5f);
    EXPECT_TRUE(r->tutorial);
    EXPECT_EQ(r->name, "default");
    EXPECT_EQ(r->stars, (std::vector<int>{1, 2}));
    // A list element starts from the defaults of its own type: the first reward keeps "Coins" and
    // the second keeps the count 1.
    ASSERT_EQ(r->rewards.size(), 2u);
    EXPECT_EQ(r->rewards[0].type, "Coins");
    EXPECT_EQ(r->rewards[0].count, 5);
    EXPECT_EQ(r->rewards[1].type, "Hint");
    EXPECT_EQ(r->rewards[1].count, 1);
}

TEST(JsonUtil, NewlinesAreRemovedBeforeParsing)
{
    // A raw line break inside a string is not JSON; once removed the text parses.
    const auto r = eng::JsonUtil::CreateFromJSON<LevelsData>("{\n\"name\": \"two\nlines\",\r\n\"version\": 2}\n", "LevelsData");
    ASSERT_TRUE(r.has_value());
    // The break is dropped and not turned into a space, so the two halves join.
    EXPECT_EQ(r->name, "twolines");
    EXPECT_EQ(r->version, 2);
}

TEST(JsonUtil, NumbersConvertBetweenIntAndFloat)
{
    // None of these values has the exact type of its field: a float goes into an int, an integer
    // into a float and a number into a bool.
    const auto r = eng::JsonUtil::CreateFromJSON<LevelsData>(R"({"version": 4.0, "timeScale": 2, "tutorial": 0})", "LevelsData");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->version, 4);
    EXPECT_FLOAT_EQ(r->timeScale, 2.0f);
    EXPECT_FALSE(r->tutorial);
}

TEST(JsonUtil, BadTextGivesNoRecordAndTheTaggedLine)
{
    // Three kinds of fault: text that is not JSON, JSON whose top level is not an object, and a
    // value of the wrong type. The last rejects the whole record even deep inside a list.
    const char* bad[] = {"", "{", "not json", "[1, 2]", R"({"version": "seven"})", R"({"stars": [1, "x"]})",
                         R"({"rewards": [{"count": []}]})"};
    for (const char* text : bad) {
        // A new capture for each text keeps the expected count at one.
        eng::LogCapture log(true);
        EXPECT_FALSE(eng::JsonUtil::CreateFromJSON<LevelsData>(text, "LevelsData").has_value()) << text;
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "[LevelsData::CreateFromJSON] Wrong json format!!!"), 1) << text;
    }
}

// The fields cover several widths, and an unsigned one, to give each its own range. The number
// defaults are not zero, so a wrapped or cleared value would show.
struct Limits {
    std::string name;
    int time = -1;
    float scale = 1.0f;
    long long ticks = 5;
    unsigned char group = 3;
    std::vector<int> stars{1, 2};
    std::vector<Reward> rewards;
};

void FromJson(const nlohmann::json& j, Limits& r)
{
    eng::JsonUtil::Read(j, "name", r.name);
    eng::JsonUtil::Read(j, "time", r.time);
    eng::JsonUtil::Read(j, "scale", r.scale);
    eng::JsonUtil::Read(j, "ticks", r.ticks);
    eng::JsonUtil::Read(j, "group", r.group);
    eng::JsonUtil::Read(j, "stars", r.stars);
    eng::JsonUtil::Read(j, "rewards", r.rewards);
}

// A number too big for its field is never cast (that is undefined behaviour for floats): the
// field keeps its default, the key is logged, and the rest of the record still loads.
TEST(JsonUtil, ANumberOutOfItsFieldsRangeKeepsTheDefaultAndIsLogged)
{
    // The key that the log line must name, which for a nested value is the inner one.
    struct Case {
        const char* field;
        const char* json;
    };
    // Many cases lie just past an edge: 2147483648 is one above the largest 32-bit int, and
    // 9223372036854775808 one above the largest signed 64-bit value. If cast, 256 would become 0
    // in an unsigned char and -1 would become 255.
    const Case cases[] = {
        {"time", R"("time": 1e300)"},
        {"time", R"("time": -1e300)"},
        {"time", R"("time": 99999999999)"},
        {"time", R"("time": 2147483648)"},
        {"time", R"("time": -2147483649)"},
        {"time", R"("time": 2147483648.0)"},
        {"time", R"("time": 18446744073709551615)"},
        {"scale", R"("scale": 1e39)"},
        {"scale", R"("scale": -3.5e38)"},
        {"ticks", R"("ticks": 9223372036854775808)"},
        {"ticks", R"("ticks": 1e19)"},
        {"ticks", R"("ticks": -1e19)"},
        {"group", R"("group": 256)"},
        {"group", R"("group": -1)"},
        {"group", R"("group": -1.0)"},
        {"stars", R"("stars": [1, 1e41])"},
        {"count", R"("rewards": [{"type": "Hint", "count": 1e41}])"},
    };
    for (const Case& c : cases) {
        eng::LogCapture log(true);
        // Completes an object such as {"name": "kept", "time": 1e300}; the name shows that the
        // other fields still load.
        const auto r = eng::JsonUtil::CreateFromJSON<Limits>(std::string(R"({"name": "kept", )") + c.json + "}", "LevelsData");
        ASSERT_TRUE(r.has_value()) << c.json;
        EXPECT_EQ(r->name, "kept") << c.json;
        // An untouched record supplies the expected values, so the fields next to the bad one are
        // checked as well.
        const Limits d;
        EXPECT_EQ(r->time, d.time) << c.json;
        EXPECT_EQ(r->scale, d.scale) << c.json;
        EXPECT_EQ(r->ticks, d.ticks) << c.json;
        EXPECT_EQ(r->group, d.group) << c.json;
        // One bad element gives up the whole list: [1, 1e41] leaves the default {1, 2}, not a list
        // with just the 1.
        EXPECT_EQ(r->stars, d.stars) << c.json;
        // In a list of records the bad number costs only its own field; the reward stays, with its
        // type read and its count at the default.
        if (std::string(c.field) == "count") {
            ASSERT_EQ(r->rewards.size(), 1u);
            EXPECT_EQ(r->rewards[0].type, "Hint");
            EXPECT_EQ(r->rewards[0].count, 1);
        }
        EXPECT_EQ(log.Count(eng::LogLevel::Error, std::string("[LevelsData::CreateFromJSON] \"") + c.field + "\" is out of range"), 1)
            << c.json;
        EXPECT_EQ(log.Count("Wrong json format"), 0) << c.json;
    }
}

// The edges themselves are numbers like any other.
TEST(JsonUtil, NumbersAtTheEdgesOfTheirFieldsAreRead)
{
    eng::LogCapture log(true);
    const auto r = eng::JsonUtil::CreateFromJSON<Limits>(
        R"({"time": -2147483648, "scale": 3.4e38, "ticks": -9223372036854775808, "group": 255, "stars": [2147483647, 2147483647.0]})",
        "LevelsData");
    ASSERT_TRUE(r.has_value());
    // Written as a subtraction because 2147483648 does not fit an int, so the plain literal would
    // have a wider type.
    EXPECT_EQ(r->time, -2147483647 - 1);
    EXPECT_FLOAT_EQ(r->scale, 3.4e38f);
    EXPECT_EQ(r->ticks, std::numeric_limits<long long>::min());
    EXPECT_EQ(r->group, 255);
    // A whole number written with a decimal point is accepted up to the same edge.
    EXPECT_EQ(r->stars, (std::vector<int>{2147483647, 2147483647}));
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "out of range"), 0);
}

// A garbled document reaches the log as a short escaped excerpt, never the raw token.
TEST(JsonUtil, AParseFailureLogsAShortEscapedExcerpt)
{
    // The string is never closed and ends in two bytes that cannot occur in UTF-8, so the faulty
    // token is over 100,000 bytes long.
    const std::string text = "{\"name\": \"" + std::string(100000, 'z') + "\xff\xfe";
    eng::LogCapture log(true);
    EXPECT_FALSE(eng::JsonUtil::CreateFromJSON<LevelsData>(text, "LevelsData").has_value());
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "[LevelsData::CreateFromJSON] Wrong json format!!!"), 1);
    EXPECT_EQ(log.Count("not JSON at byte"), 1);
    for (const auto& line : log.Lines()) {
        EXPECT_LT(line.text.size(), 300u);
        // Only printable ASCII may pass. Where char is signed, a raw 0xff is negative and fails
        // the first test; where it is unsigned, it fails the second.
        for (const char c : line.text)
            ASSERT_TRUE(c >= 0x20 && c < 0x7f) << "raw byte in " << line.text.substr(0, 120);
    }
}

} // namespace
