#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ContentValidator.h"
#include "HudBands.h"
#include "OpeningView.h"
#include "LevelHudBuilder.h"
#include "ui/SceneShifter.h"

#include "engine/backend/headless/HeadlessSession.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

using baker::ContentValidator;
using baker::HudBands;
using json = nlohmann::json;

namespace {

// The baker's picture of the HUD against the HUD the game builds: on each screen shape, the rows of the level
// picture that lie under the top and bottom containers, seen through a gameplay camera that shows the whole
// picture height, with the picture raised as the scene shifter raises it. A notched phone's safe-area insets
// (screen pixels) move the bars in; the opening view keeps clear of them all the same.
TEST(HudBands, MatchTheLevelHudOnEverySupportedScreen) {
    const struct {
        const char* name;
        int width, height;
        int notch = 0, homeBar = 0;
    } screens[] = {{"4:3", 1440, 1920},
                   {"16:9", 1080, 1920},
                   {"19.5:9", 1080, 2340},
                   {"19.5:9 with a notch and a home bar", 1170, 2532, 141, 102},
                   {"the browser check's notched phone", 1082, 2402, 126, 89}};
    const baker::OpeningView opening = baker::OpeningView::ForScene(2048);
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        eng::StaticState::ResetAll();
        eng::Paths::SetContentDir(SEEKCOZY_CONTENT_DIR);
        eng::SafeArea::SetInsets(0, screen.notch, 0, screen.homeBar);
        eng::HeadlessPlatform::Options options;
        options.width = screen.width;
        options.height = screen.height;
        auto session = std::make_unique<eng::HeadlessSession>(options);
        eng::GameObject* root = eng::GameObject::Create("Root");
        eng::GameObject* world = eng::GameObject::Create("World", root);
        const LevelHudBuilder::Hud hud = LevelHudBuilder::Build(root->transform(), world->transform());
        eng::GameObject* camGo = eng::GameObject::Create("Gameplay Camera", root);
        auto* cam = camGo->AddComponent<eng::Camera>();
        cam->orthographicSize = static_cast<float>(HudBands::kPictureHeight / 2);
        camGo->transform()->SetPosition({1024, static_cast<float>(HudBands::kPictureHeight / 2), -10});
        session->RunFrames(1);

        const float canvasHeight = hud.canvas->GetComponent<eng::RectTransform>()->rect().height;
        const float raise = hud.sceneShifter->SceneShiftY();
        auto pictureRow = [&](float canvasY) {
            const float screenY = canvasY / canvasHeight * static_cast<float>(screen.height);
            return cam->ScreenToWorldPoint({0, screenY, 0}).y - raise;
        };
        eng::Vector3 top[4], bottom[4];
        hud.topContainer->GetWorldCorners(top);
        hud.bottomContainer->GetWorldCorners(bottom);
        const double canvasUnitsPerPixel = HudBands::kCanvasWidth / screen.width;
        const HudBands bands = HudBands::ForScreen(static_cast<double>(screen.height) / screen.width,
                                                   screen.notch * canvasUnitsPerPixel, screen.homeBar * canvasUnitsPerPixel);
        EXPECT_NEAR(pictureRow(top[0].y), bands.coveredAbove, 0.5);
        EXPECT_NEAR(pictureRow(bottom[1].y), bands.coveredBelow, 0.5);
        // what the baker keeps clear of every bar covers this screen too, and the rows a level opens on are clear
        if (screen.notch == 0) {
            EXPECT_LE(HudBands::Supported().coveredAbove, bands.coveredAbove + 1e-6);
            EXPECT_GE(HudBands::Supported().coveredBelow, bands.coveredBelow - 1e-6);
        }
        EXPECT_LE(opening.rows.coveredAbove, bands.coveredAbove + 1e-6);
        EXPECT_GE(opening.rows.coveredBelow, bands.coveredBelow - 1e-6);
        session.reset();
    }
    eng::SafeArea::SetInsets(0, 0, 0, 0);
    eng::StaticState::ResetAll();
}

// A scene template with one hidden item: its outline spans rows [low, high] of the picture, placed under a parent
// raised by `parentY`.
std::string SceneWithItem(double low, double high, double parentY = 0, bool outline = true) {
    // The parent's height is taken off here and comes back through the hierarchy, so the item ends
    // up at `low` whatever `parentY` is. With low 600 and parentY 500 the local position is 100.
    json item = {{"name", "ticket_item01_diff2_layout_0"},
                 {"transform", {{"position", {400, low - parentY, 0}}}},
                 {"components", json::array({{{"type", "HOGameHiddenItem"}, {"fields", {{"itemName", "ticket"}}}}})}};
    if (outline)
    {
        // Outline points are relative to the item's own position: the ring starts at 0 and is high
        // - low tall, so its top edge lands on row `high`.
        const json ring = json::array({json::array({0, 0}), json::array({80, 0}), json::array({80, high - low}),
                                       json::array({0, high - low})});
        item["components"].push_back({{"type", "PolygonCollider2D"}, {"fields", {{"paths", json::array({ring})}}}});
    }
    json scene = {{"name", "Train"},
                  {"components", {{{"type", "HOGameSceneManager"}, {"fields", json::object()}}}},
                  {"children", {{{"name", "Items"}, {"transform", {{"position", {0, parentY, 0}}}}, {"children", {item}}}}}};
    return scene.dump();
}

TEST(HudBands, ValidatorRefusesHiddenItemsUnderTheBars) {
    // Most cases are placed relative to these limits and follow them if the HUD changes. The case
    // with rows 1363 and 1436 is fixed, since its expected message spells out the row. The raised
    // item only reaches the top bar if the validator adds the parent's 500 to its position.
    const HudBands bands = HudBands::Supported();
    const struct {
        const char* name;
        std::string scene;
        std::vector<std::string> expected;  // a piece of each error line, in order; none when the scene is fine
    } cases[] = {
        {"in the clear", SceneWithItem(bands.coveredBelow + 1, bands.coveredAbove - 1), {}},
        {"top edge under the top bar", SceneWithItem(1363, 1436),
         {"Train: hidden item \"ticket\" (ticket_item01_diff2_layout_0) reaches up to row 1436 of 1536, under the level "
          "HUD's top bar"}},
        {"raised by its parent into the top bar", SceneWithItem(bands.coveredAbove - 60, bands.coveredAbove + 20, 500),
         {"under the level HUD's top bar"}},
        {"bottom edge under the bottom bar", SceneWithItem(40, 150), {"reaches down to row 40, under the level HUD's bottom bar"}},
        {"taller than the picture between the bars", SceneWithItem(bands.coveredBelow - 5, bands.coveredAbove + 5),
         {"top bar", "bottom bar"}},
        {"no outline to tap", SceneWithItem(600, 700, 0, false), {"has no hit outline"}},
        {"not a template", "[1, 2", {"Train: scene.json is not a JSON object"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto errors = ContentValidator::ItemsUnderHud("Train", c.scene);
        // The exact count catches surplus errors as well as lost ones, and stopping here keeps the
        // loop below from indexing past the expected list.
        ASSERT_EQ(errors.size(), c.expected.size());
        for (size_t i = 0; i < errors.size(); ++i) EXPECT_NE(errors[i].find(c.expected[i]), std::string::npos) << errors[i];
    }
}

// The object a level's pointing hand shows must be on the screen when the level opens, on the narrowest phone
// as on the squattest: a bake that puts it anywhere else is refused.
TEST(OpeningView, ValidatorRefusesTutorialItemsOutsideTheOpeningView) {
    const double sceneWidth = 2048;
    const baker::OpeningView view = baker::OpeningView::ForScene(sceneWidth);
    // the ticket's outline is 80 columns wide from `left` in its parent, rows 600..700 (clear of the bars); the
    // parent stands at `parentX`
    auto scene = [&](double left, double parentX = 0, double low = 600, double high = 700) {
        json doc = json::parse(SceneWithItem(low, high));
        doc["components"][0]["fields"] = {{"SceneWidth", sceneWidth}, {"SceneHeight", 1536}};
        doc["children"][0]["transform"]["position"] = {parentX, 0, 0};
        doc["children"][0]["children"][0]["transform"]["position"][0] = left;
        return doc.dump();
    };
    const struct {
        const char* name;
        std::string scene;
        std::set<std::string> words;
        std::vector<std::string> expected;
    } cases[] = {
        {"in the middle of the picture", scene(sceneWidth / 2 - 40), {"ticket"}, {}},
        {"on the left edge of the view", scene(view.left), {"ticket"}, {}},
        {"on the right edge of the view", scene(view.right - 80), {"ticket"}, {}},
        {"on the left wall", scene(150), {"ticket"},
         {"Train: tutorial item \"ticket\" (ticket_item01_diff2_layout_0) spans columns 150..230"}},
        {"one column past the right edge", scene(view.right - 79), {"ticket"}, {"the level opens on columns"}},
        {"moved out by its parent", scene(sceneWidth / 2 - 40, 700), {"ticket"}, {"spans columns 1684..1764"}},
        {"under the top bar", scene(sceneWidth / 2, 0, view.rows.coveredAbove - 50, view.rows.coveredAbove + 10), {"ticket"},
         {"tutorial item \"ticket\""}},
        {"under a notched phone's top bar only", scene(sceneWidth / 2, 0, 1200, HudBands::Supported().coveredAbove - 1),
         {"ticket"}, {"tutorial item \"ticket\""}},
        {"just below a notched phone's top bar", scene(sceneWidth / 2, 0, 1200, view.rows.coveredAbove - 0.5), {"ticket"}, {}},
        {"a word the scene does not hide", scene(sceneWidth / 2), {"knife"}, {"tutorial item \"knife\" is not a hidden item"}},
        {"no tutorial item: nothing to check", scene(150), {}, {}},
        {"no scene width", SceneWithItem(600, 700), {"ticket"}, {"has no SceneWidth"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto errors = ContentValidator::TutorialItemsOutOfView("Train", c.scene, c.words);
        ASSERT_EQ(errors.size(), c.expected.size()) << (errors.empty() ? "" : errors[0]);
        for (size_t i = 0; i < errors.size(); ++i) EXPECT_NE(errors[i].find(c.expected[i]), std::string::npos) << errors[i];
    }
}

// A scene no level can be won in is refused when it is baked: the game would only lose lives on it.
TEST(SceneValidation, ASceneWithoutItemsOrWithoutAUsableSizeIsRefused) {
    // Rewrites a scene whose item is well placed, so just the manager's fields and the presence of
    // the item vary. Index 0 is the HOGameSceneManager component and the "Items" group, as
    // SceneWithItem lays them out.
    auto scene = [](json managerFields, bool withItem) {
        json doc = json::parse(SceneWithItem(600, 700));
        doc["components"][0]["fields"] = std::move(managerFields);
        if (!withItem) doc["children"][0]["children"] = json::array();
        return doc.dump();
    };
    const json sized = {{"SceneWidth", 2048}, {"SceneHeight", 1536}};
    const struct {
        const char* name;
        std::string scene;
        std::vector<std::string> expected;
    } cases[] = {
        {"sized with an item", scene(sized, true), {}},
        {"no hidden item", scene(sized, false), {"Train: the scene has no hidden item"}},
        {"a width that is a word", scene({{"SceneWidth", "wide"}, {"SceneHeight", 1536}}, true),
         {"Train: SceneWidth must be a positive whole number of scene units, not \"wide\""}},
        {"no size at all", scene(json::object(), true), {"SceneWidth must be", "SceneHeight must be"}},
        {"a zero height", scene({{"SceneWidth", 2048}, {"SceneHeight", 0}}, true), {"SceneHeight must be"}},
        {"no scene manager", R"({"name": "Train", "children": []})", {"no HOGameSceneManager", "no hidden item"}},
        {"not a template", "[1, 2", {"Train: scene.json is not a JSON object"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto errors = ContentValidator::SceneCannotBeWon("Train", c.scene);
        // Expected pieces are matched by position, so the order of the errors counts: width before
        // height, and the missing manager before the missing item. A missing manager must not
        // bring size errors along, or the count would be off.
        ASSERT_EQ(errors.size(), c.expected.size());
        for (size_t i = 0; i < errors.size(); ++i) EXPECT_NE(errors[i].find(c.expected[i]), std::string::npos) << errors[i];
    }
}

}  // namespace
