// The whole game on a damaged install: every way a level can fail to load ends on a screen the
// player can act on, never on the loading curtain for ever.
#include "GameWorld.h"

#include "ui/LoadErrorScreen.h"

#include "engine/core/Paths.h"
#include "engine/ui/TextLabel.h"

#include <filesystem>
#include <fstream>

using namespace scenario;

namespace {

namespace fs = std::filesystem;

class DamagedContentTest : public GameWorld {
protected:
    // A content folder made of the game's own, with the resources folder copied (so it can be
    // damaged) or left out.
    void UseContent(bool withResources)
    {
        const fs::path game = SEEKCOZY_CONTENT_DIR;
        const fs::path content = fs::path(dataDir) / "damaged_content";
        fs::create_directories(content);
        for (const char* part : {"audio", "bundles", "ui"})
            fs::create_directory_symlink(game / part, content / part);
        if (withResources)
            fs::copy(game / "resources", content / "resources", fs::copy_options::recursive);
        eng::Paths::SetContentDir(content.string());
        mContent = content.string();
    }

    void WriteResource(const std::string& path, const std::string& text)
    {
        std::ofstream(fs::path(mContent) / "resources" / path, std::ios::binary) << text;
    }

    static LoadErrorScreen* ErrorScreen() { return UIManager::instance ? UIManager::instance->loadErrorScreenUI.Get() : nullptr; }
    static bool ErrorShown()
    {
        LoadErrorScreen* screen = ErrorScreen();
        return screen != nullptr && Opened(screen, screen->okBtn.Get());
    }

    std::string mContent;
};

} // namespace

// No resources folder at all: no tables, no configuration, no strings. The first level cannot be
// set up, so the error screen says so (in English, as no strings could be read); OK and Back both
// close it and lead to the start screen, whose Play tries again.
TEST_F(DamagedContentTest, WithoutAResourcesFolderTheErrorScreenLeadsBackToTheStartScreen)
{
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "Back" : "OK");
        TearDown();
        SetUp();
        levelsStarted = 0;
        results.clear();
        UseContent(false);
        Launch();
        ASSERT_TRUE(RunUntil([] { return ErrorShown(); })) << "the first level ends on the error screen";
        EXPECT_EQ(levelsStarted, 0);
        EXPECT_EQ(ErrorScreen()->descrLabel->text().rfind("The game's files are damaged or missing.", 0), 0u);
        if (back)
            session->script().Back();
        else
            ASSERT_TRUE(Tap(ErrorScreen()->okBtn.Get()));
        ASSERT_TRUE(RunUntil([] { return MenuLive(); })) << "closing it leads to the start screen";
        EXPECT_FALSE(ErrorScreen()->gameObject()->activeSelf());
        EXPECT_EQ(levelsStarted, 0);
        EXPECT_TRUE(results.empty());
    }
}

// A saved level past the hand-made tables with a base table that is missing, empty or cut short:
// the level is played as one of the hand-made ones, with its own number.
TEST_F(DamagedContentTest, ALevelPastTheTablesIsPlayedWhenTheBaseTableIsDamaged)
{
    const std::string base = "platforms/android/diffs/LevelSettingsBase.json";
    struct Case {
        const char* what;
        const char* text; // nullptr: the file is removed
    };
    for (const Case c : {Case{"missing", nullptr}, Case{"empty", ""}, Case{"truncated", "{\"SceneNames\": [\"kit"}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        UseContent(true);
        if (c.text)
            WriteResource(base, c.text);
        else
            fs::remove(fs::path(mContent) / "resources" / base);
        levelsStarted = 0;
        eng::PlatformSettings::MutableAds().interstitial.fillRate = 0.0; // Play at this level brings none
        SavedAtLevel(350);
        Launch();
        ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
        Tap(StartPauseScreen::instance->startContinueBtn.Get());
        ASSERT_TRUE(RunUntil([this] { return levelsStarted == 1 && Playable(); }, 60.0f)) << "the level starts";
        EXPECT_EQ(GlobalGameData::Level(), 350);
        ASSERT_TRUE(GlobalGameData::LevelDifficulty());
        EXPECT_EQ(GlobalGameData::LevelDifficulty()->lvl, 350);
        EXPECT_FALSE(ErrorScreen()->gameObject()->activeSelf());
    }
}
