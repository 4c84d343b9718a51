#include "NextLevelBundles.h"

#include "core/FileUtils.h"
#include "core/GlobalGameData.h"
#include "core/LevelSettings.h"
#include "game/HOGamePlayController.h"

#include <algorithm>

std::vector<std::string> NextLevelBundles::Addresses(int ahead)
{
    std::vector<std::string> urls;
    const std::string folder = FileUtils::GetDLCPathBundles();
    auto add = [&urls, &folder](const std::shared_ptr<LevelDiff>& level) {
        if (!level || level->GetSceneName().empty())
            return;
        const std::string url = folder + HOGamePlayController::ScenePath(level->GetSceneName());
        if (std::find(urls.begin(), urls.end(), url) == urls.end())
            urls.push_back(url);
    };
    // The record in play, which may differ from the table's (a stand-in for a level that would not load).
    add(GlobalGameData::LevelDifficulty());
    const int level = GlobalGameData::Level();
    for (int next = level + 1; next <= level + ahead && next <= LevelSettings::HandMadeLevels; ++next)
        add(LevelSettings::GetLevel(next));
    return urls;
}
