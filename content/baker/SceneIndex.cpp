/*
 * Turns a theme's hidden words, or a baked scene.json, into the same flat list of items, so that a
 * set can be picked by searching names for its marker. FromTheme builds each name through
 * ObjectName, which appends the markers made by the two pattern methods, and FromSceneJson reads
 * such names back from the object tree. Select matches on those markers, so changing a pattern's
 * text breaks the match with names already written to bundles.
 */
#include "SceneIndex.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace baker {

std::string SceneIndex::StandardPattern(int d, int l)
{
    return "_item01_diff" + std::to_string(d) + "_layout_" + std::to_string(l);
}

std::string SceneIndex::SilhouettePattern(int d, int l)
{
    return "_silhouette_" + std::to_string(d) + "_" + std::to_string(l);
}

std::string SceneIndex::ObjectName(const SceneTheme& theme, int index, const PairSet& silhouettePairs,
                                   const SilhouetteMembers* silhouetteMembers)
{
    // The position in the hidden list decides the markers: with ten words per difficulty, index 17
    // gives difficulty 2 and member 7, which is in layouts 1 and 2, so the word gets two standard
    // markers.
    const int difficulty = index / SceneTheme::kItemsPerDifficulty + 1;
    const int member = index % SceneTheme::kItemsPerDifficulty;
    std::string name = theme.hidden[index];
    std::string silhouettes;
    for (int layout = 0; layout < SceneTheme::kLayouts; ++layout) {
        const auto& set = SceneTheme::LayoutMembers(layout);
        if (std::find(set.begin(), set.end(), member) != set.end())
            name += StandardPattern(difficulty, layout);
        if (!silhouettePairs.contains({difficulty, layout}))
            continue;
        const std::vector<int>* shown = &set;
        if (silhouetteMembers)
            if (const auto it = silhouetteMembers->find({difficulty, layout}); it != silhouetteMembers->end())
                shown = &it->second;
        if (std::find(shown->begin(), shown->end(), member) != shown->end())
            silhouettes += SilhouettePattern(difficulty, layout);
    }
    // Silhouette markers are gathered apart so that they all follow the standard ones, whichever
    // layout they come from.
    return name + silhouettes;
}

SceneIndex SceneIndex::FromTheme(const SceneTheme& theme, const PairSet& silhouettePairs,
                                 const SilhouetteMembers* silhouetteMembers)
{
    SceneIndex index;
    for (int i = 0; i < static_cast<int>(theme.hidden.size()); ++i)
        index.items.push_back({ObjectName(theme, i, silhouettePairs, silhouetteMembers), theme.hidden[i], false});
    return index;
}

static void CollectHidden(const nlohmann::json& node, SceneIndex& out)
{
    if (!node.is_object())
        return;
    if (node.contains("components") && node["components"].is_array()) {
        for (const auto& c : node["components"]) {
            if (!c.is_object() || c.value("type", "") != "HOGameHiddenItem")
                continue;
            const nlohmann::json fields = c.value("fields", nlohmann::json::object());
            SceneIndex::Item item;
            item.objectName = node.value("name", "");
            item.itemName = fields.value("itemName", "");
            item.closed = fields.value("isClosed", false);
            out.items.push_back(item);
        }
    }
    if (node.contains("children") && node["children"].is_array())
        for (const auto& child : node["children"])
            CollectHidden(child, out);
}

bool SceneIndex::FromSceneJson(const std::string& text, SceneIndex& out, std::string& error)
{
    // Exceptions are off, so bad text comes back as a discarded value. The output is cleared only
    // after this check and keeps its old items on failure.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "scene.json is not a JSON object";
        return false;
    }
    out.items.clear();
    CollectHidden(doc, out);
    return true;
}

std::vector<const SceneIndex::Item*> SceneIndex::Select(const std::string& pattern) const
{
    // The pointers go into items, so they hold only until that vector changes. The pattern is not
    // lower-cased here and must already be lower case to match.
    std::vector<const Item*> found;
    for (const Item& item : items) {
        std::string lower = item.objectName;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower.find(pattern) != std::string::npos)
            found.push_back(&item);
    }
    return found;
}

} // namespace baker
