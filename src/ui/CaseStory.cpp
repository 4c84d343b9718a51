/*
 * Finds the title and one-line story of a scene. ForScene lowercases the scene name and asks the
 * localization first; when either text is missing, it falls back to the strings inside the scene's
 * asset bundle. Those are kept in a map shared by all calls, and the registered state reset
 * empties it.
 */
#include "ui/CaseStory.h"

#include "core/FileUtils.h"
#include "core/GlobalGameData.h"
#include "core/LevelDiff.h"
#include "game/HOGamePlayController.h"
#include "localization/LocalizationManager.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/resources/AssetBundle.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <map>

namespace {
// Read from a bundle only once per scene and process: the menus ask on every opening.
std::map<std::string, CaseStory>& bundleLines()
{
    static std::map<std::string, CaseStory> lines;
    return lines;
}

const bool kResetRegistered = [] {
    eng::StaticState::Register([] { bundleLines().clear(); });
    return true;
}();

} // namespace

// From the package's bundles or the downloaded ones.
CaseStory CaseStory::FromBundle(const std::string& sceneName)
{
    CaseStory line;
    const std::string relative = HOGamePlayController::ScenePath(sceneName);
    if (!eng::AssetBundle::IsValidBundleName(relative))
        return line;
    // The local folder is tried before the downloaded one, and the first bundle that loads ends
    // the search, even if it lacks a name or story.
    for (const std::string& dir : {FileUtils::GetLocalPathBundles(), FileUtils::GetDLCPathBundles()}) {
        std::shared_ptr<eng::AssetBundle> bundle = eng::AssetBundle::LoadFromFile(dir + relative);
        if (!bundle)
            continue;
        if (const auto* scene = static_cast<const nlohmann::json*>(bundle->SceneJson())) {
            const auto name = scene->find("name");
            const auto story = scene->find("story");
            // The iterator must be compared with end before it is read, and the type check keeps
            // get<std::string> from throwing on a value that is not text.
            if (name != scene->end() && name->is_string())
                line.name = CaseStory::TitleFromRootName(name->get<std::string>());
            if (story != scene->end() && story->is_string())
                line.story = story->get<std::string>();
        }
        // The texts have been copied into line by now, so nothing returned depends on the bundle.
        bundle->Unload(false);
        break;
    }
    return line;
}

CaseStory CaseStory::ForCurrentLevel()
{
    const std::shared_ptr<LevelDiff> level = GlobalGameData::LevelDifficulty();
    return level ? ForScene(level->GetSceneName()) : CaseStory{};
}

CaseStory CaseStory::ForScene(const std::string& sceneName)
{
    std::string scene = sceneName;
    // std::tolower is undefined for negative values, which a plain char can hold, hence the cast
    // to unsigned char.
    for (char& c : scene)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    CaseStory out;
    if (scene.empty())
        return out;
    out.name = LocalizationManager::GetLocaByKey(eng::Format(kNameKey, scene));
    out.story = LocalizationManager::GetLocaByKey(eng::Format(kStoryKey, scene));
    if (!out.name.empty() && !out.story.empty())
        return out;
    auto cached = bundleLines().find(scene);
    if (cached == bundleLines().end()) {
        eng::Log::Warning("[CaseStory] no strings for the scene " + scene + "; its bundle's own line is shown");
        // The result is stored even when it is empty, so a bundle that cannot be read is not tried
        // again, nor the warning repeated, until the map is cleared.
        cached = bundleLines().emplace(scene, FromBundle(scene)).first;
    }
    // Each text falls back on its own: a translated name is kept even when the story has to come
    // from the bundle.
    if (out.name.empty())
        out.name = cached->second.name;
    if (out.story.empty())
        out.story = cached->second.story;
    return out;
}

std::string CaseStory::TitleFromRootName(const std::string& rootName)
{
    std::string title;
    for (size_t i = 0; i < rootName.size(); ++i) {
        const auto c = static_cast<unsigned char>(rootName[i]);
        // A space goes in only where a capital follows a lowercase letter: "HarbourWarehouse"
        // becomes "Harbour Warehouse", while "HQRoom" stays whole. In "Old_Mill" the M follows an
        // underscore, so the underscore alone gives the single space.
        if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(rootName[i - 1])))
            title += ' ';
        title += rootName[i] == '_' ? ' ' : rootName[i];
    }
    return title;
}
