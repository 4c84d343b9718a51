#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameStringKeys.h"
#include "HudBands.h"
#include "LevelProgression.h"
#include "SceneIndex.h"

namespace baker {

// Checks the text content against what the game will do with it: level tables against the scenes' item sets,
// the catalogue against the store's products, every string key in every language with the same placeholders.
// Each problem becomes one line "<resource>: <what is wrong>"; an empty list means the content is shippable.
class ContentValidator {
public:
    using SceneMap = std::map<std::string, SceneIndex>;

    explicit ContentValidator(std::string resourcesDir) : mDir(std::move(resourcesDir)) {}

    // The (difficulty, layout) pairs the base file marks as usable in silhouette mode; read before baking because
    // the scenes name their silhouette sets after them. Empty when the base file is missing or broken.
    SceneIndex::PairSet SilhouettePairs() const;

    bool Validate(const SceneMap& scenes, const std::vector<GameStringKeys::Key>& requiredKeys);
    const std::vector<std::string>& Errors() const { return mErrors; }
    // The levels 1..300 as most players read them (no cohort variants), collected by Validate.
    const std::vector<LevelProgression::Level>& Levels() const { return mLevels; }
    // By scene: the (lower-case) items a level's pointing hand shows on it, in any cohort, collected by Validate.
    // The baker puts them where the level opens.
    const std::map<std::string, std::set<std::string>>& TutorialItems() const { return mTutorialItems; }

    // A baked scene template against the level HUD: one line "<scene>: ..." for every hidden item whose hit outline
    // reaches into the rows a bar covers (or that has no outline at all), one for a template that cannot be read.
    static std::vector<std::string> ItemsUnderHud(const std::string& sceneName, const std::string& sceneJson,
                                                  const HudBands& bands = HudBands::Supported());

    // A baked scene template against the levels that open on it with a pointing hand: one line "<scene>: ..." for
    // every item of `words` whose hit outline is not wholly inside the opening view on every screen shape
    // (OpeningView), or that is no hidden item of the scene.
    static std::vector<std::string> TutorialItemsOutOfView(const std::string& sceneName, const std::string& sceneJson,
                                                           const std::set<std::string>& words,
                                                           const HudBands& bands = HudBands::Supported());

    // A baked scene template that no level could be won in: one line "<scene>: ..." when its root has no
    // HOGameSceneManager, when its SceneWidth or SceneHeight is not a positive whole number, or when it holds no
    // hidden item at all.
    static std::vector<std::string> SceneCannotBeWon(const std::string& sceneName, const std::string& sceneJson);

    // Placeholder indices of a composite format string: "{0} of {1:D2}" gives {0, 1}.
    static std::set<int> Placeholders(const std::string& text);
    static const std::vector<std::string>& StoreProducts();
    static constexpr int kPanelSlots = 5;

private:
    void Error(const std::string& where, const std::string& what);
    bool Load(const std::string& path, void* out); // out: nlohmann::json*
    void CheckConfig();
    void CheckLevels(const SceneMap& scenes);
    void CheckBase(const SceneMap& scenes);
    void CheckShop();
    // The local store's catalogue in platform.json (product ids); each broken product is reported.
    std::set<std::string> StoreCatalogue();
    void CheckShopLayout(const std::map<int, std::string>& storeTypes);
    void CheckGifts();
    void CheckPush(std::set<std::string>& pushKeys, std::set<std::string>& levelKeys);
    void CheckStrings(const std::vector<GameStringKeys::Key>& required, const std::set<std::string>& pushKeys,
                      const std::set<std::string>& levelKeys);
    // The scene set a level plays with; reports what is wrong with it under `where`.
    void CheckLevelSet(const std::string& where, const SceneMap& scenes, const std::string& scene,
                       const std::string& mode, int diff, int layout, int bombIndex, const std::string& tutorItem,
                       const std::string& hintItem, bool hintTutorial, bool bombTutorial, bool silhouetteTutorial);

    std::string mDir;
    std::vector<std::string> mErrors;
    std::vector<LevelProgression::Level> mLevels;
    std::map<std::string, std::set<std::string>> mTutorialItems;
};

} // namespace baker
