#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using eng::PlayerPrefs;

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        dir = eng::Paths::UseTemporaryDataDir();
    }
    void TearDown() override
    {
        eng::StaticState::ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void WriteFile(const std::string& bytes)
    {
        std::ofstream(PlayerPrefs::FilePath(), std::ios::binary) << bytes;
    }
    int FilesMovedAside() const
    {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            n += e.path().filename().string().find("prefs.json.damaged-") == 0 ? 1 : 0;
        return n;
    }
    std::string dir;
};

TEST_F(PlayerPrefsTest, ValuesRoundTripThroughTheFile)
{
    std::string big;
    for (int i = 0; big.size() < (1u << 20); ++i)
        big += "żółw 🐢 " + std::to_string(i) + " ";
    const std::pair<const char*, std::string> strings[] = {
        {"empty", ""},
        {"quotes", "say \"hi\" \\ back\\slash / {json}"},
        {"lines", "one\ntwo\r\nthree\ttab"},
        {"arabic", "مرحبا بالعالم"},
        {"emoji", "👩‍👩‍👧 🇫🇷 e\u0301"},
        {"nul", std::string("a\0b", 3)},
        {"big", big},
    };
    const std::pair<const char*, int> ints[] = {{"zero", 0}, {"neg", -7}, {"max", 2147483647}, {"min", -2147483647 - 1}};
    const std::pair<const char*, float> floats[] = {{"f1", 0.1f}, {"f2", -3.5e-7f}, {"f3", 1e30f}, {"f4", 1.0f / 3.0f}};
    for (const auto& [k, v] : strings)
        PlayerPrefs::SetString(k, v);
    for (const auto& [k, v] : ints)
        PlayerPrefs::SetInt(k, v);
    for (const auto& [k, v] : floats)
        PlayerPrefs::SetFloat(k, v);
    PlayerPrefs::SetString("ключ ✓", "unicode key");
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::Reload();
    for (const auto& [k, v] : strings)
        EXPECT_EQ(PlayerPrefs::GetString(k), v) << k;
    for (const auto& [k, v] : ints)
        EXPECT_EQ(PlayerPrefs::GetInt(k), v) << k;
    for (const auto& [k, v] : floats)
        EXPECT_EQ(PlayerPrefs::GetFloat(k), v) << k;
    EXPECT_EQ(PlayerPrefs::GetString("ключ ✓"), "unicode key");
    EXPECT_EQ(PlayerPrefs::keyCount(), 16);
}

TEST_F(PlayerPrefsTest, TypesKeysAndDefaults)
{
    PlayerPrefs::SetInt("level", 4);
    EXPECT_TRUE(PlayerPrefs::HasKey("level"));
    EXPECT_EQ(PlayerPrefs::GetFloat("level", -1), -1); // stored as an int
    EXPECT_EQ(PlayerPrefs::GetString("level", "none"), "none");
    PlayerPrefs::SetString("level", "five"); // a new type replaces the old value
    EXPECT_EQ(PlayerPrefs::GetInt("level", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("level"), "five");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 3), 3);
    PlayerPrefs::DeleteKey("level");
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(PlayerPrefs::keyCount(), 0);
}

TEST_F(PlayerPrefsTest, UnsavedValuesAreGoneAfterAReload)
{
    PlayerPrefs::SetInt("coins", 10);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("coins", 99);
    PlayerPrefs::SetInt("extra", 1);
    PlayerPrefs::Reload(); // what a crash would do
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
    EXPECT_FALSE(PlayerPrefs::HasKey("extra"));
}

TEST_F(PlayerPrefsTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty)
{
    const std::string damaged[] = {
        "",
        "\x00\x00\x00\x00",
        "{\"format\":\"seekcozy-prefs\",\"version\":1,\"values\":{\"coins\":{\"i\":5}",
        "[1,2,3]",
        "{\"format\":\"other\",\"values\":{}}",
        "{\"format\":\"seekcozy-prefs\",\"version\":1,\"values\":{\"coins\":{\"i\":\"five\"}}}",
        "{\"format\":\"seekcozy-prefs\",\"version\":1,\"values\":{\"coins\":{\"q\":1}}}",
        "{\"format\":\"seekcozy-prefs\",\"version\":1,\"values\":{\"s\":{\"s\":\"\xff\xfe\"}}}",
    };
    int expectedAside = 0;
    for (const std::string& bytes : damaged) {
        WriteFile(bytes);
        eng::LogCapture log(true);
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::keyCount(), 0) << bytes;
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "[PlayerPrefs::Load] damaged file"), 1) << bytes;
        EXPECT_EQ(FilesMovedAside(), ++expectedAside) << bytes;
        // Names of moved files carry the time in seconds; keep them apart.
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().find("prefs.json.damaged-") == 0 && e.path().extension() != ".kept")
                std::filesystem::rename(e.path(), e.path().string() + "." + std::to_string(expectedAside) + ".kept");
    }
    PlayerPrefs::SetInt("fresh", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
}

TEST_F(PlayerPrefsTest, SaveFailureIsReportedAndKeepsMemory)
{
    PlayerPrefs::SetInt("coins", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    // A folder where the temporary file should go makes the write fail.
    std::filesystem::create_directory(PlayerPrefs::FilePath() + ".tmp");
    PlayerPrefs::SetInt("coins", 4);
    eng::LogCapture log(true);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "[PlayerPrefs::Save]"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 4);
    std::filesystem::remove(PlayerPrefs::FilePath() + ".tmp");
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
}

// A child saves generation after generation, every key carrying the generation number, until it
// is killed without warning. Whatever moment the kill hits, the file must hold one whole
// generation: never a mix, never unreadable.
TEST_F(PlayerPrefsTest, KilledInTheMiddleOfSavesLeavesOldOrNewValues)
{
    std::mt19937 rng(1234);
    int lastGeneration = -1;
    for (int round = 0; round < 6; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            eng::PlayerPrefs::Reload();
            for (int gen = std::max(0, lastGeneration + 1);; ++gen) {
                PlayerPrefs::SetInt("generation", gen);
                for (int k = 0; k < 200; ++k)
                    PlayerPrefs::SetString("key" + std::to_string(k), "value of generation " + std::to_string(gen) + std::string(64, 'x'));
                PlayerPrefs::SetFloat("half", gen * 0.5f);
                PlayerPrefs::Save();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + rng() % 60));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        eng::LogCapture log(true);
        PlayerPrefs::Reload();
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "damaged"), 0) << "round " << round;
        const int gen = PlayerPrefs::GetInt("generation", -1);
        if (lastGeneration >= 0) {
            EXPECT_GE(gen, lastGeneration) << "round " << round;
        }
        if (gen < 0)
            continue; // killed before the first save finished
        const std::string expected = "value of generation " + std::to_string(gen) + std::string(64, 'x');
        for (int k = 0; k < 200; ++k)
            ASSERT_EQ(PlayerPrefs::GetString("key" + std::to_string(k)), expected) << "round " << round << " key " << k;
        EXPECT_EQ(PlayerPrefs::GetFloat("half"), gen * 0.5f);
        lastGeneration = gen;
    }
    EXPECT_GT(lastGeneration, 0); // the child did get saves done
}

} // namespace
