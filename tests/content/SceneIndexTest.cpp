/*
 * Checks item lookup by name pattern on an index filled by hand, on indexes generated for each
 * theme, and on one read back from scene JSON. The theme test passes the same set of pairs to the
 * generator and to its own expectations, so the two must agree on which sets have silhouettes.
 */
#include <gtest/gtest.h>

#include "SceneIndex.h"
#include "SceneTheme.h"

using baker::SceneIndex;
using baker::SceneTheme;

TEST(SceneIndex, SelectionIsACaseInsensitiveSubstringTest) {
    SceneIndex index;
    index.items = {{"Vase_Item01_Diff2_Layout_3", "vase", false},
                   {"vase_item01_diff2_layout_31", "vase2", false},
                   {"vase_item02_diff2_layout_3", "vase3", false}};
    // Capitals do not matter, and layout_31 is found too because it begins with layout_3. The
    // third name differs only in item02 and is left out.
    const auto found = index.Select(SceneIndex::StandardPattern(2, 3));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->itemName, "vase");
    EXPECT_EQ(found[1]->itemName, "vase2");
}

TEST(SceneIndex, EveryThemeHasFiveUniqueItemsPerSetAndSilhouettesOnlyWhereMarked) {
    // Each pair is {difficulty, layout}; difficulties count from 1 and layouts from 0.
    const SceneIndex::PairSet silhouettes = {{1, 0}, {2, 2}};
    for (const SceneTheme& theme : SceneTheme::All()) {
        const SceneIndex index = SceneIndex::FromTheme(theme, silhouettes);
        std::set<std::string> names;
        // The set spans the whole theme, so a name repeated in another difficulty or layout also
        // fails.
        for (const auto& item : index.items) EXPECT_TRUE(names.insert(item.itemName).second) << theme.name << " " << item.itemName;
        for (int d = 1; d <= SceneTheme::kDifficulties; ++d)
            for (int l = 0; l < SceneTheme::kLayouts; ++l) {
                EXPECT_EQ(index.Select(SceneIndex::StandardPattern(d, l)).size(), 5u) << theme.name << " " << d << "/" << l;
                const size_t expected = silhouettes.count({d, l}) ? 5u : 0u;
                EXPECT_EQ(index.Select(SceneIndex::SilhouettePattern(d, l)).size(), expected) << theme.name << " " << d << "/" << l;
            }
    }
}

TEST(SceneIndex, ReadsHiddenItemsBackFromASceneTemplate) {
    const std::string text = R"({"name":"Tiny","children":[{"name":"Items","children":[
        {"name":"key_item01_diff1_layout_0","components":[{"type":"HOGameHiddenItem","fields":{"itemName":"key","isClosed":true}}]},
        {"name":"passive_01","components":[{"type":"HOGamePassiveItem","fields":{}}]}]}]})";
    SceneIndex index;
    std::string error;
    ASSERT_TRUE(SceneIndex::FromSceneJson(text, index, error)) << error;
    // Only the HOGameHiddenItem child becomes an entry; the passive one is skipped.
    ASSERT_EQ(index.items.size(), 1u);
    EXPECT_EQ(index.items[0].itemName, "key");
    EXPECT_TRUE(index.items[0].closed);
    EXPECT_FALSE(SceneIndex::FromSceneJson("not json", index, error));
}
