#include "localization/LocaHelper.h"
#include "localization/LocaleIDsManager.h"
#include "localization/LocalizationManager.h"

#include "engine/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using Device = LocaleIDsManager::DeviceLocaleData;

// Holds one entry for each fallback level: pt with and without a region, zh with and without a
// script, and en as the default. Swedish and French are left out so that tests can ask for a
// language that isn't listed.
constexpr const char* kIndex = R"({"IDS": [
  {"language_code": "pt", "region_code": "BR", "script_code": "", "localization_file": "pt_br"},
  {"language_code": "pt", "region_code": "", "script_code": "", "localization_file": "pt"},
  {"language_code": "zh", "region_code": "", "script_code": "Hant", "localization_file": "zh_hant"},
  {"language_code": "zh", "region_code": "", "script_code": "", "localization_file": "zh"},
  {"language_code": "en", "region_code": "", "script_code": "", "localization_file": "en", "is_default": 1},
  {"language_code": "ar", "region_code": "", "script_code": "", "localization_file": "ar", "tos": 1},
  {"language_code": "de", "region_code": "", "script_code": "", "localization_file": "de"}
]})";

} // namespace

class LocalizationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset comes first, so that a table loaded by an earlier test can't answer in this
        // one.
        eng::StaticState::ResetAll();
        const std::string data = eng::Paths::UseTemporaryDataDir();
        mContent = data + "/content";
        eng::Paths::SetContentDir(mContent);
        Write("loca/lang_ids", kIndex);
        // k_hello appears twice on purpose, to show which copy is kept.
        Write("loca/en", "{\"Keys\": [{\"key\": \"k_hello\", \"value\": \"Hello\"},\n"
                         "{\"key\": \"k_time\", \"value\": \"{0} seconds, {1} left\"},\n"
                         "{\"key\": \"k_hello\", \"value\": \"second copy\"}]}");
        Write("loca/ar", R"({"Keys": [{"key": "k_time", "value": "{0} ثانية {1}"}, {"key": "k_hello", "value": "مرحبا"}]})");
        // The JSON is cut off in the middle, so choosing German leads to a file that can't be
        // parsed.
        Write("loca/de", R"({"Keys": [ {"key": "k_hello" )");
        // On POSIX systems these two variables take precedence over LANG, and an empty value
        // counts as unset. Clearing them lets UseDevice decide the locale whatever the machine
        // running the tests has set.
        setenv("LC_ALL", "", 1);
        setenv("LC_MESSAGES", "", 1);
    }

    void TearDown() override { eng::StaticState::ResetAll(); }

    // Takes a resource path without its extension, creates missing folders and replaces an
    // existing file, so a test can overwrite what SetUp wrote.
    void Write(const std::string& path, const std::string& text)
    {
        const auto file = std::filesystem::path(mContent) / "resources" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    void UseDevice(const char* lang) { setenv("LANG", lang, 1); }

    std::string mContent;
    eng::LogCapture mLog{true};
};

// The device pt-PT finds no entry for its region and falls to plain pt; zh-Hans finds no entry for
// its script and falls to plain zh; sv matches nothing and gets the default, en. Codes are
// compared without regard to case, so PT-br still finds pt_br.
TEST_F(LocalizationTest, LanguageEntryFallsBackInThreeLevelsThenToTheDefault)
{
    const auto ids = LocaleIDsManager::LangIds::CreateFromJSON(kIndex);
    ASSERT_TRUE(ids);
    struct Case
    {
        Device device;
        const char* file;
    };
    const Case cases[] = {
        {{"pt", "", "BR"}, "pt_br"},  {{"pt", "", "PT"}, "pt"},     {{"zh", "Hant", "TW"}, "zh_hant"},
        {{"zh", "Hans", "CN"}, "zh"}, {{"PT", "", "br"}, "pt_br"},  {{"ZH", "hant", ""}, "zh_hant"},
        {{"sv", "", "SE"}, "en"},     {{"", "", ""}, "en"},
    };
    for (const Case& c : cases) {
        const auto* entry = ids->GetLangData(c.device);
        ASSERT_TRUE(entry) << c.device.LangCode;
        EXPECT_EQ(entry->localization_file, c.file) << c.device.LangCode << "-" << c.device.ScriptCode << "-"
                                                    << c.device.RegionCode;
    }
    // With neither a match nor a default the result is null, so callers have to check it.
    LocaleIDsManager::LangIds noDefault;
    noDefault.IDS = {{"de", "", "", "de", 0, 0}};
    EXPECT_EQ(noDefault.GetLangData({"fr", "", ""}), nullptr);
}

TEST_F(LocalizationTest, StringsTableFirstOccurrenceWinsAndMissingKeys)
{
    UseDevice("en_US.UTF-8");
    LocalizationManager::Init();
    EXPECT_EQ(LocalizationManager::SelectedLanguageFileName(), "en");
    EXPECT_EQ(LocalizationManager::GetLocaByKey("k_hello"), "Hello");
    // The plain lookup returns an empty string for a missing key, while the formatted one below
    // returns a visible marker with the key in it.
    EXPECT_EQ(LocalizationManager::GetLocaByKey("k_nope"), "");
    EXPECT_EQ(LocalizationManager::GetFormattedLoca("k_time", {"12", "3"}), "12 seconds, 3 left");
    EXPECT_EQ(LocalizationManager::GetFormattedLoca("k_nope", {}), "key_not_found: k_nope");
    EXPECT_EQ(LocalizationManager::FormatPlusValue("+", "50"), "+50");
    EXPECT_FALSE(LocalizationManager::TOSisActiveForCurLocale());
    EXPECT_TRUE(mLog.Contains("[LocalizationManager inited] DeviceLangCode:en; DeviceRegionCode:US; DeviceScriptCode:; LoadedFile:en"));
    LocalizationManager::Init();
    EXPECT_EQ(mLog.Count("[LocalizationManager inited]"), 1) << "the table is loaded once per process";
}

TEST_F(LocalizationTest, ArabicKeepsParametersAndTurnsLabelsRightToLeft)
{
    UseDevice("ar_EG.UTF-8");
    eng::Engine engine;
    auto* label = eng::GameObject::Create("Label")->AddComponent<eng::TextLabel>();
    std::vector<std::string> params{"123", "7"};
    LocalizationManager::SetLoca(label, "k_time", params);
    EXPECT_EQ(label->text(), "\u2068123\u2069 ثانية \u20687\u2069")
        << "numbers go in as they are, each isolated: the text engine orders digits itself";
    EXPECT_TRUE(label->rightToLeft);
    EXPECT_EQ(params[0], "123") << "the caller's values stay as they were";
    EXPECT_EQ(LocalizationManager::FormatPlusValue("+", "50"), "50+");
    EXPECT_TRUE(LocalizationManager::TOSisActiveForCurLocale());

    auto* fixed = eng::GameObject::Create("Fixed");
    auto* fixedLabel = fixed->AddComponent<eng::TextLabel>();
    auto* helper = fixed->AddComponent<LocaHelper>();
    helper->needKey = "k_hello";
    helper->alignToRightIfArab = true;
    helper->autoSizeIfArab = true;
    engine.RunFrames(1);
    EXPECT_EQ(fixedLabel->text(), "مرحبا");
    EXPECT_TRUE(fixedLabel->rightToLeft);
    EXPECT_EQ(fixedLabel->horizontalAlign, eng::HorizontalAlign::Right);
    EXPECT_TRUE(fixedLabel->autoSize);
}

TEST_F(LocalizationTest, LeftToRightLabelsStayLeftToRight)
{
    UseDevice("en_GB.UTF-8");
    eng::Engine engine;
    auto* label = eng::GameObject::Create("Label")->AddComponent<eng::TextLabel>();
    // A missing key shows its marker on the label, and the direction still follows the chosen
    // language.
    LocalizationManager::SetLoca(label, "k_missing");
    EXPECT_EQ(label->text(), "key_not_found: k_missing");
    EXPECT_FALSE(label->rightToLeft);
}

TEST_F(LocalizationTest, DamagedFilesLeaveAnEmptyTableAndTheGameRunning)
{
    UseDevice("de_DE.UTF-8");
    // No Init call comes first: the first lookup chooses the language and loads the table by
    // itself.
    EXPECT_EQ(LocalizationManager::GetLocaByKey("k_hello"), "");
    EXPECT_TRUE(mLog.Contains("[LocalizationManager::CreateFromJSON] Wrong json format!!!"));

    // The failed German table would otherwise stay in place, as it is loaded once. The content
    // folder is set again after the reset so that the lookup reads the temporary files.
    eng::StaticState::ResetAll();
    eng::Paths::SetContentDir(mContent);
    Write("loca/lang_ids", "{\"IDS\": [");
    // The device is still German, but a damaged index offers no entries to match, so the name
    // falls back to en and the intact English file loads.
    EXPECT_EQ(LocalizationManager::SelectedLanguageFileName(), "en");
    EXPECT_EQ(LocalizationManager::GetLocaByKey("k_hello"), "Hello");
}

TEST_F(LocalizationTest, NoMatchAndNoDefaultLoadsEnglish)
{
    // This index has neither French nor a default, and doesn't list English either, so the en
    // below can only come from the built-in fallback.
    Write("loca/lang_ids", R"({"IDS": [{"language_code": "de", "localization_file": "de"}]})");
    UseDevice("fr_FR.UTF-8");
    EXPECT_EQ(LocalizationManager::GetLocaByKey("k_hello"), "Hello");
    EXPECT_EQ(LocalizationManager::SelectedLanguageFileName(), "en");
}

// The device codes are filled in when the file name is chosen. Asked earlier, they are empty and
// an error is logged; after GetLocalizationFileName the region reads BR.
TEST_F(LocalizationTest, DeviceCodesBeforeTheChoiceAreReportedAsAnError)
{
    LocaleIDsManager manager;
    EXPECT_EQ(manager.GetDeviceLanguageCode(), "");
    EXPECT_TRUE(mLog.Contains("[LocaleIDsManager] Not Initialized!!!"));
    UseDevice("pt_BR.UTF-8");
    EXPECT_EQ(manager.GetLocalizationFileName(), "pt_br");
    EXPECT_EQ(manager.GetDeviceRegionCode(), "BR");
}

TEST_F(LocalizationTest, TheGamesStringsLoadForEveryIndexedLanguage)
{
    eng::Paths::SetContentDir(SEEKCOZY_CONTENT_DIR);
    const auto text = eng::Resources::LoadText("loca/lang_ids");
    ASSERT_TRUE(text);
    const auto ids = LocaleIDsManager::LangIds::CreateFromJSON(*text);
    ASSERT_TRUE(ids);
    // An empty index would let the loop below pass without checking anything.
    ASSERT_FALSE(ids->IDS.empty());
    for (const auto& entry : ids->IDS) {
        if (!entry.script_code.empty())
            continue; // the device variable below carries no script
        // Each language needs a reset, because Init does nothing once a table is loaded. The log
        // is cleared too, so a message from one language isn't blamed on the next.
        eng::StaticState::ResetAll();
        eng::Paths::SetContentDir(SEEKCOZY_CONTENT_DIR);
        mLog.Clear();
        // An entry without a region gets the made-up region XX, which forces the fallback to the
        // language alone: pt_XX must give pt and not pt_br.
        UseDevice((entry.language_code + "_" + (entry.region_code.empty() ? "XX" : entry.region_code)).c_str());
        LocalizationManager::Init();
        EXPECT_FALSE(mLog.Contains("Wrong json format")) << entry.localization_file;
        EXPECT_EQ(LocalizationManager::SelectedLanguageFileName(), entry.localization_file);
    }
}

// Keys with a count come in word forms; each language picks its form by its own rule.
TEST(LocalizationPluralTest, CountsTakeTheWordFormOfTheirLanguage)
{
    struct Case {
        const char* device;
        const char* key;
        int count;
        const char* text;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "key_shop_hints", 1, "1 hint"},
        {"en_US.UTF-8", "key_shop_hints", 21, "21 hints"},
        {"en_US.UTF-8", "key_shop_lives", 1, "1 life"},
        {"ru_RU.UTF-8", "key_shop_hints", 1, "1 подсказка"},
        {"ru_RU.UTF-8", "key_shop_hints", 3, "3 подсказки"},
        {"ru_RU.UTF-8", "key_shop_hints", 12, "12 подсказок"},
        {"ru_RU.UTF-8", "key_shop_hints", 21, "21 подсказка"},
        {"ru_RU.UTF-8", "key_addtimescreen_helpdescr", 1, "Посмотрите короткое видео и получите больше времени и 1 подсказку!"},
        {"de_DE.UTF-8", "key_shop_hints", 1, "1 Tipp"},
        {"de_DE.UTF-8", "key_shop_hints", 5, "5 Tipps"},
        {"fr_FR.UTF-8", "key_shop_lives", 0, "0 vie"},
        // In right-to-left text the number comes isolated (FSI .. PDI).
        {"ar_EG.UTF-8", "key_shop_hints", 1, "\u20681\u2069 تلميح"},
        {"ar_EG.UTF-8", "key_shop_hints", 5, "\u20685\u2069 تلميحات"},
        {"ar_EG.UTF-8", "key_shop_hints", 12, "\u206812\u2069 تلميحًا"},
        {"en_US.UTF-8", "key_continue_btn", 2, "Continue"},  // a key without forms stays itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + c.key + " " + std::to_string(c.count));
        eng::StaticState::ResetAll();
        eng::Paths::SetContentDir(SEEKCOZY_CONTENT_DIR);
        setenv("LC_ALL", "", 1);
        setenv("LANG", c.device, 1);
        const std::string key = LocalizationManager::PluralKey(c.key, c.count);
        if (std::string(c.key) == "key_continue_btn") {
            EXPECT_EQ(key, c.key);
            continue;
        }
        EXPECT_EQ(LocalizationManager::GetFormattedLoca(key, {std::to_string(c.count)}), c.text);
    }
    unsetenv("LANG");
    eng::StaticState::ResetAll();
}
