/*
 * Checks how platform settings stack up: built-in values lie at the bottom, then the shipped
 * platform.json of the content folder, then the one in the data folder, and on top the overrides
 * given by key or on the command line. The fixture tests put small JSON texts into a temporary
 * tree or load them directly, then read the typed values back through the static PlatformSettings
 * calls. The settings are static state shared by the whole process, so the fixture resets them
 * before and after each test. Refused input is checked through the captured log or the returned
 * error text.
 */
#include "engine/sdk/PlatformSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/net/WebRequest.h"

using eng::PlatformSettings;
namespace fs = std::filesystem;

namespace {

class PlatformSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        // The process id keeps test programs that run side by side out of each other's files.
        // Tests of one process share the path, which works because TearDown removes the tree.
        mDir = fs::temp_directory_path() / ("seekcozy_platform_" + std::to_string(::getpid()));
        fs::create_directories(mDir / "content" / "resources");
        fs::create_directories(mDir / "data");
    }
    void TearDown() override
    {
        eng::StaticState::ResetAll();
        fs::remove_all(mDir);
    }
    // The stream is a temporary, so the file is closed and complete when the statement ends and
    // can be loaded on the next line. Only folders made in SetUp can be written to.
    void write(const fs::path& rel, const std::string& text) { std::ofstream(mDir / rel) << text; }
    std::string dir(const char* rel) const { return (mDir / rel).string(); }

    fs::path mDir;
};

}  // namespace

TEST_F(PlatformSettingsTest, DataFolderFileOverridesShippedDefaultsKeyByKey)
{
    write("content/resources/platform.json",
          R"({"ads":{"seed":5,"rewarded":{"fill_rate":0.5,"load_latency":2}},
              "internet":{"probe_url":"https://probe.invalid/"}, "store":{"currency":"EUR"}})");
    // The two files share one key, ads.rewarded.fill_rate, so the checks below can tell merging by
    // key from replacing a whole object.
    write("data/platform.json", R"({"ads":{"rewarded":{"fill_rate":0.25}}, "offline": true})");

    PlatformSettings::LoadDefaultsAndUser(dir("content"), dir("data"));

    EXPECT_EQ(PlatformSettings::Ads().seed, 5u);
    EXPECT_DOUBLE_EQ(PlatformSettings::Ads().rewarded.fillRate, 0.25);
    // The data folder's "rewarded" object names no latency, and the shipped 2 survives beside the
    // replaced fill rate.
    EXPECT_DOUBLE_EQ(PlatformSettings::Ads().rewarded.loadLatency, 2.0);
    // Neither file mentions the interstitial, so this is the built-in value.
    EXPECT_DOUBLE_EQ(PlatformSettings::Ads().interstitial.fillRate, 1.0);
    EXPECT_EQ(PlatformSettings::Internet().probeUrl, "https://probe.invalid/");
    EXPECT_TRUE(PlatformSettings::Offline());
    // The offline setting must also reach the network layer, not just be readable here.
    EXPECT_TRUE(eng::WebRequest::NetworkDisabled());
    EXPECT_EQ(PlatformSettings::GetString("store.currency", "USD"), "EUR");
    EXPECT_EQ(PlatformSettings::GetString("store.missing", "USD"), "USD");
}

TEST_F(PlatformSettingsTest, FirstUseReadsTheFilesOfTheGameFolders)
{
    write("content/resources/platform.json", R"({"ads":{"seed":5,"interstitial":{"fill_rate":0.5}}})");
    write("data/platform.json", R"({"ads":{"interstitial":{"load_latency":3}}})");
    eng::Paths::SetContentDir(dir("content"));
    eng::Paths::SetDataDir(dir("data"));
    // Nothing is loaded by hand in this test, so the values below can come only from the two
    // folders set just before.
    PlatformSettings::LoadOnFirstUse();

    EXPECT_EQ(PlatformSettings::Ads().seed, 5u);
    EXPECT_DOUBLE_EQ(PlatformSettings::Ads().interstitial.fillRate, 0.5);
    EXPECT_DOUBLE_EQ(PlatformSettings::Ads().interstitial.loadLatency, 3.0);
    // An override given before any use still lands on top of the files.
    PlatformSettings::LoadOnFirstUse();
    PlatformSettings::ApplyOverride("ads.interstitial.fill_rate", "0.1");
    // The override beats the shipped 0.5 for its own key, while the latency of 3 from the data
    // folder stays.
    EXPECT_DOUBLE_EQ(PlatformSettings::Ads().interstitial.fillRate, 0.1);
    EXPECT_DOUBLE_EQ(PlatformSettings::Ads().interstitial.loadLatency, 3.0);

    eng::StaticState::ResetAll();  // a reset starts from the built-in values, files unread
    // Both files are still on disk and say 5, so a 0 shows that the reset also forgets the request
    // to read them.
    EXPECT_EQ(PlatformSettings::Ads().seed, 0u);
}

TEST_F(PlatformSettingsTest, DamagedOrMistypedFilesAreLoggedAndChangeNothing)
{
    write("content/resources/platform.json", R"({"ads":{"seed":5,"banner":{"fill_rate":0.5}}})");
    write("data/platform.json", "{\"ads\": {\"banner\": ");  // torn file
    eng::LogCapture log(true);

    PlatformSettings::LoadDefaultsAndUser(dir("content"), dir("data"));
    EXPECT_DOUBLE_EQ(PlatformSettings::Ads().banner.fillRate, 0.5);
    EXPECT_TRUE(log.Contains("platform.json is not a JSON object"));

    // The text is a proper JSON object, so loading reports success although single values in it
    // are unusable.
    EXPECT_TRUE(PlatformSettings::LoadText(R"({"ads":{"banner":{"fill_rate":"lots","load_latency":-4},
                                                  "interstitial":{"fill_rate":7}}})", "test"));
    EXPECT_DOUBLE_EQ(PlatformSettings::Ads().banner.fillRate, 1.0);  // the mistyped value is dropped
    EXPECT_TRUE(log.Contains("ads.banner.fill_rate is not a number"));
    // Numbers outside the range do not pass through: the latency of -4 reads as 0 and the fill
    // rate of 7 as 1.
    EXPECT_DOUBLE_EQ(PlatformSettings::Ads().banner.loadLatency, 0.0);
    EXPECT_DOUBLE_EQ(PlatformSettings::Ads().interstitial.fillRate, 1.0);

    EXPECT_TRUE(PlatformSettings::LoadFile(dir("data/absent.json")));  // a missing file is fine
}

TEST_F(PlatformSettingsTest, CommandLineOverridesApplyAfterFilesAndPassOtherArguments)
{
    PlatformSettings::LoadText(R"({"ads":{"seed":5}})", "test");
    eng::LogCapture log(true);
    // Known options are taken out together with their values, and the rest comes back in its old
    // order. The option --ads-show-fail stands last on purpose, so that it finds no value to take.
    const auto rest = PlatformSettings::ApplyCommandLine({"--headless", "--ads-fill", "0.3", "--platform",
                                                         "ads.banner.load_latency=4.5", "--offline", "--platform",
                                                         "ads.rewarded.colour=red", "--frames", "10",
                                                         "--platform", "internet.probe_url=http://127.0.0.1:9/",
                                                         "--ads-show-fail"});

    EXPECT_EQ(rest, (std::vector<std::string>{"--headless", "--frames", "10"}));
    // One --ads-fill sets all three ad units.
    for (const auto* unit : {&PlatformSettings::Ads().rewarded, &PlatformSettings::Ads().interstitial,
                             &PlatformSettings::Ads().banner})
        EXPECT_DOUBLE_EQ(unit->fillRate, 0.3);
    EXPECT_DOUBLE_EQ(PlatformSettings::Ads().banner.loadLatency, 4.5);
    EXPECT_EQ(PlatformSettings::Internet().probeUrl, "http://127.0.0.1:9/");
    EXPECT_TRUE(PlatformSettings::Offline());
    // An unknown key is logged, yet its two arguments are still consumed: neither is in the
    // returned list.
    EXPECT_TRUE(log.Contains("unknown setting 'ads.rewarded.colour'"));
    EXPECT_TRUE(log.Contains("--ads-show-fail needs a value"));
    EXPECT_EQ(PlatformSettings::Ads().seed, 5u);
}

TEST_F(PlatformSettingsTest, CommandLineGivenBeforeTheFilesAreReadStaysOnTopOfThem)
{
    // The game applies its command line before it knows its folders, then reads the files.
    PlatformSettings::LoadOnFirstUse();
    // --seed is not a settings option, so it is handed back with its 4 and must not touch
    // ads.seed, which is 5 from the file further down.
    const auto rest = PlatformSettings::ApplyCommandLine(
        {"--ads-fill", "0.2", "--platform", "internet.probe_url=http://127.0.0.1:9/", "--seed", "4"});
    EXPECT_EQ(rest, (std::vector<std::string>{"--seed", "4"}));
    // Offline set by a call ranks as an override too, so the "offline": false in the data file
    // below cannot undo it.
    PlatformSettings::SetOffline(true);

    write("content/resources/platform.json",
          R"({"ads":{"seed":5,"rewarded":{"fill_rate":0.5,"load_latency":2}},
              "internet":{"probe_url":"https://probe.invalid/"}})");
    write("data/platform.json", R"({"ads":{"rewarded":{"fill_rate":0.9}}, "offline": false})");
    PlatformSettings::LoadDefaultsAndUser(dir("content"), dir("data"));

    // Three layers name this key: 0.5 shipped, 0.9 in the data folder and 0.2 on the command line,
    // which wins although it was given first.
    EXPECT_DOUBLE_EQ(PlatformSettings::Ads().rewarded.fillRate, 0.2);
    EXPECT_DOUBLE_EQ(PlatformSettings::Ads().rewarded.loadLatency, 2.0) << "keys the command line left alone";
    EXPECT_EQ(PlatformSettings::Ads().seed, 5u);
    EXPECT_EQ(PlatformSettings::Internet().probeUrl, "http://127.0.0.1:9/");
    EXPECT_TRUE(PlatformSettings::Offline()) << "a data-folder file does not switch --offline off";
    EXPECT_TRUE(eng::WebRequest::NetworkDisabled());

    // a file read after that still lands under the overrides
    EXPECT_TRUE(PlatformSettings::LoadText(R"({"ads":{"rewarded":{"fill_rate":1}}, "offline": false})", "late"));
    EXPECT_DOUBLE_EQ(PlatformSettings::Ads().rewarded.fillRate, 0.2);
    EXPECT_TRUE(PlatformSettings::Offline());
}

TEST_F(PlatformSettingsTest, OverridesRefuseValuesOfTheWrongKind)
{
    struct Case {
        const char* key;
        const char* value;
        bool accepted;
    };
    // Number, boolean and text keys each appear with a value. Eight digits are refused for
    // ads.app_key although they look like lower-case hex, and a key with an empty part between two
    // dots is refused like an unknown one.
    const Case cases[] = {
        {"ads.rewarded.fill_rate", "0.5", true},  {"ads.rewarded.fill_rate", "half", false},
        {"ads.reward_after_close", "true", true}, {"ads.reward_after_close", "maybe", false},
        {"ads.app_key", "12345678", false},        {"ads.nothing", "1", false},
        {"store.price_currency", "EUR", true},    {"ads..fill_rate", "1", false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(PlatformSettings::ApplyOverride(c.key, c.value, &error), c.accepted) << c.key << "=" << c.value;
        // The error text must be filled exactly when the override is refused; it starts empty for
        // each case.
        EXPECT_EQ(error.empty(), c.accepted) << c.key;
    }
    EXPECT_EQ(PlatformSettings::GetString("store.price_currency", ""), "EUR");
}

TEST(PlatformSettingsAppKey, OnlyEightLowerCaseHexCharacters)
{
    EXPECT_TRUE(PlatformSettings::IsValidAppKey("0a1b2c3d"));
    EXPECT_TRUE(PlatformSettings::IsValidAppKey("ffffffff"));
    // Each string breaks one rule: empty, seven characters, nine characters, upper case, a letter
    // past f, and a space inside eight characters.
    for (const char* bad : {"", "0a1b2c3", "0a1b2c3d4", "0A1B2C3D", "0a1b2c3g", "0a1b 2c3"})
        EXPECT_FALSE(PlatformSettings::IsValidAppKey(bad)) << bad;
}
