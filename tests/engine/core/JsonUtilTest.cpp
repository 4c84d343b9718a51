#include "engine/core/JsonUtil.h"
#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

namespace {

struct Reward {
    std::string type = "Coins";
    int count = 1;
};

void FromJson(const nlohmann::json& j, Reward& r)
{
    eng::JsonUtil::Read(j, "type", r.type);
    eng::JsonUtil::Read(j, "count", r.count);
}

struct LevelsData {
    int version = 3;
    float timeScale = 1.5f;
    bool tutorial = true;
    std::string name = "default";
    std::vector<int> stars{1, 2};
    std::vector<Reward> rewards;
};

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
    EXPECT_EQ(r->name, "twolines");
    EXPECT_EQ(r->version, 2);
}

TEST(JsonUtil, NumbersConvertBetweenIntAndFloat)
{
    const auto r = eng::JsonUtil::CreateFromJSON<LevelsData>(R"({"version": 4.0, "timeScale": 2, "tutorial": 0})", "LevelsData");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->version, 4);
    EXPECT_FLOAT_EQ(r->timeScale, 2.0f);
    EXPECT_FALSE(r->tutorial);
}

TEST(JsonUtil, BadTextGivesNoRecordAndTheTaggedLine)
{
    const char* bad[] = {"", "{", "not json", "[1, 2]", R"({"version": "seven"})", R"({"stars": [1, "x"]})",
                         R"({"rewards": [{"count": []}]})"};
    for (const char* text : bad) {
        eng::LogCapture log(true);
        EXPECT_FALSE(eng::JsonUtil::CreateFromJSON<LevelsData>(text, "LevelsData").has_value()) << text;
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "[LevelsData::CreateFromJSON] Wrong json format!!!"), 1) << text;
    }
}

} // namespace
