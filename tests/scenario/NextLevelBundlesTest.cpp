// Which bundles a browser page is told to keep for the coming levels: the level tables decide.
#include "GameWorld.h"

#include "NextLevelBundles.h"

#include "core/FileUtils.h"
#include "core/LevelSettings.h"
#include "game/HOGamePlayController.h"

#include <algorithm>

using namespace scenario;

namespace {

class NextLevelBundlesTest : public GameWorld {};

std::string BundleOf(int level)
{
    const auto record = LevelSettings::GetLevel(level);
    return record ? FileUtils::GetDLCPathBundles() + HOGamePlayController::ScenePath(record->GetSceneName()) : std::string();
}

} // namespace

TEST_F(NextLevelBundlesTest, TheLevelInPlayAndTheNextThreeOrAsManyAsTheTablesName)
{
    struct Case {
        int level;
        int named; // how many levels the tables name from this one on (levels past them are drawn at random)
    };
    for (const Case c : {Case{1, 4}, Case{120, 4}, Case{299, 2}, Case{300, 1}, Case{340, 1}}) {
        SCOPED_TRACE(c.level);
        TearDown();
        SetUp();
        levelsStarted = 0;
        eng::PlatformSettings::MutableAds().interstitial.fillRate = 0.0; // Play brings no advertisement
        SavedAtLevel(c.level);
        Launch();
        // Level 1 opens by itself; later ones wait behind the start screen's Play.
        if (c.level > 1) {
            ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
            ASSERT_TRUE(Tap(StartPauseScreen::instance->startContinueBtn.Get()));
        }
        ASSERT_TRUE(RunUntil([this] { return levelsStarted == 1 && Playable(); }, 60.0f)) << "the level starts";
        ASSERT_EQ(GlobalGameData::Level(), c.level);
        const std::vector<std::string> urls = NextLevelBundles::Addresses();
        ASSERT_FALSE(urls.empty());
        ASSERT_TRUE(GlobalGameData::LevelDifficulty());
        EXPECT_EQ(urls.front(), FileUtils::GetDLCPathBundles() +
                                    HOGamePlayController::ScenePath(GlobalGameData::LevelDifficulty()->GetSceneName()))
            << "the level in play comes first";
        std::vector<std::string> expected{urls.front()};
        for (int next = c.level + 1; next < c.level + c.named; ++next)
            if (const std::string url = BundleOf(next); std::find(expected.begin(), expected.end(), url) == expected.end())
                expected.push_back(url);
        EXPECT_EQ(urls, expected) << "the next levels' bundles in order, none twice";
    }
}
