#pragma once
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SceneTheme.h"

namespace baker {

// The hidden objects of one scene as the level code sees them: scene-object names (which carry the set markers)
// and item names. Built from a theme for baking and validation, or read back from a bundle's scene.json.
class SceneIndex {
public:
    struct Item {
        std::string objectName;
        std::string itemName;
        bool closed = false;
    };
    using PairSet = std::set<std::pair<int, int>>; // (difficulty, layout) pairs

    std::vector<Item> items;

    static std::string StandardPattern(int difficulty, int layout);
    static std::string SilhouettePattern(int difficulty, int layout);
    // Members (0..9 within a difficulty's ten) of each silhouette set; a set not listed takes its layout's members.
    using SilhouetteMembers = std::map<std::pair<int, int>, std::vector<int>>;
    // The object name of the theme's i-th hidden object: its word followed by one marker per set it belongs to.
    static std::string ObjectName(const SceneTheme& theme, int index, const PairSet& silhouettePairs,
                                  const SilhouetteMembers* silhouetteMembers = nullptr);
    static SceneIndex FromTheme(const SceneTheme& theme, const PairSet& silhouettePairs,
                                const SilhouetteMembers* silhouetteMembers = nullptr);
    // Reads the hidden items of a scene template; false with a reason when the text is not one.
    static bool FromSceneJson(const std::string& text, SceneIndex& out, std::string& error);

    // Items whose lower-cased object name contains the pattern, as the scene manager selects them.
    std::vector<const Item*> Select(const std::string& pattern) const;
};

} // namespace baker
