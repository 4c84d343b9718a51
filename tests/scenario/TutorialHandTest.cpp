// A new player's first level, as it opens on each phone shape the game is laid out for: every level that names an
// object for the pointing hand opens with that object wholly on the screen, clear of the HUD's bars and the items
// panel, and the hand on it. The objects come from the shipped level tables, their places from the shipped scenes.
#include "GameWorld.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "game/HOGameCam.h"
#include "game/HOGameHiddenItem.h"
#include "game/HOGamePlayController.h"
#include "game/gameplay/TutorHand.h"
#include "game/ItemsContainer.h"

#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace scenario {
namespace {

struct ScreenShape {
    const char* name;
    int width, height;
};
void PrintTo(const ScreenShape& shape, std::ostream* os) { *os << shape.name << " " << shape.width << "x" << shape.height; }

// The levels of the shipped tables that hand the scene an object to point at.
std::vector<std::pair<int, std::string>> LevelsWithTutorialItem()
{
    std::vector<std::pair<int, std::string>> levels;
    const std::filesystem::path dir =
        std::filesystem::path(SEEKCOZY_CONTENT_DIR) / "resources" / "platforms" / "android" / "diffs";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("LevelSettings_", 0) != 0)
            continue;
        std::ifstream in(entry.path());
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.contains("LevelsDiff"))
            continue;
        for (const auto& level : doc["LevelsDiff"])
            if (level.value("tutorItem", std::string()) != "")
                levels.emplace_back(level.value("lvl", 0), level.value("tutorItem", std::string()));
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

class TutorialHandTest : public GameWorld, public ::testing::WithParamInterface<ScreenShape>
{
protected:
    // The canvas rectangle of a HUD element in screen pixels: lowest and highest y.
    static std::pair<float, float> ScreenRows(const eng::RectTransform* rt)
    {
        eng::Vector3 c[4];
        rt->GetWorldCorners(c);
        const eng::Canvas* canvas = rt->gameObject()->GetComponentInParent<eng::Canvas>();
        return {canvas->CanvasToScreen({c[0].x, c[0].y}).y, canvas->CanvasToScreen({c[2].x, c[2].y}).y};
    }
};

TEST_P(TutorialHandTest, EachLevelWithAPointingHandOpensWithItsObjectInViewAndTheHandOnIt)
{
    const auto levels = LevelsWithTutorialItem();
    ASSERT_FALSE(levels.empty()) << "the shipped tables name no object for the pointing hand";
    eng::HeadlessPlatform::Options screen;
    screen.width = GetParam().width;
    screen.height = GetParam().height;
    for (const auto& [level, itemName] : levels) {
        SCOPED_TRACE("level " + std::to_string(level) + ", \"" + itemName + "\"");
        TearDown();
        SetUp();
        if (level > 1)
            SavedAtLevel(level);
        Launch(false, screen);
        if (level > 1) {
            ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
            ASSERT_TRUE(Tap(StartPauseScreen::instance->startContinueBtn.Get()));
        }
        const HOGamePlayController* play = nullptr;
        auto handShows = [&] {
            play = HOGamePlayController::instance;
            const TutorHand* hand = play ? play->tutorHand.Get() : nullptr;
            return GlobalGameData::CurrentGameState == GameStates::InGame &&
                   HOGameSceneManager::TutorialItem() != nullptr && hand != nullptr &&
                   hand->gameObject()->activeInHierarchy();
        };
        ASSERT_TRUE(RunUntil(handShows, 60.0f)) << "the pointing hand never showed";
        // the opening camera move (a glide over the picture on the first level) has ended and the view stands
        // still for a second: that is the view the player is asked to tap in
        int stillFrames = 0;
        eng::Vector3 last{};
        ASSERT_TRUE(RunUntil([&] {
            const eng::Camera* cam = HOGameSceneManager::HogCamera();
            const bool moving = !cam || !HOGameCam::Instance || HOGameCam::Instance->nowInZoomOutProcess;
            const eng::Vector3 now = cam ? cam->transform()->position() : eng::Vector3{};
            stillFrames = !moving && now.x == last.x && now.y == last.y ? stillFrames + 1 : 0;
            last = now;
            return stillFrames >= 60;
        }, 15.0f)) << "the camera never came to rest";
        ASSERT_TRUE(handShows());

        HOGameHiddenItem* item = HOGameSceneManager::TutorialItem();
        EXPECT_EQ(item->ItemName(), itemName);
        const eng::Camera* cam = HOGameSceneManager::HogCamera();
        const auto* outline = item->gameObject()->GetComponent<eng::PolygonCollider2D>();
        ASSERT_TRUE(cam && outline);
        float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f;
        for (const auto& path : outline->paths())
            for (const eng::Vector2& p : path) {
                const eng::Vector3 s = cam->WorldToScreenPoint(item->transform()->TransformPoint({p.x, p.y, 0}));
                left = std::min(left, s.x);
                right = std::max(right, s.x);
                low = std::min(low, s.y);
                high = std::max(high, s.y);
            }
        ASSERT_LT(left, right) << "the object has no hit outline";
        const float width = static_cast<float>(eng::Screen::width());
        // y up from the screen's bottom edge: above the bottom bar and the items panel, below the top bar
        const float topBar = ScreenRows(UIManager::instance->mainUITopContainer.Get()).first;
        const float bottomBar = ScreenRows(UIManager::instance->mainUIBottomContainer.Get()).second;
        const float itemsPanel =
            ScreenRows(UIManager::instance->itemsPreviewContainer->gameObject()->GetComponent<eng::RectTransform>()).second;
        EXPECT_GE(left, 0.0f);
        EXPECT_LE(right, width);
        EXPECT_GE(low, std::max(bottomBar, itemsPanel));
        EXPECT_LE(high, topBar);

        // the hand shows on the screen, at the object (as near as the browser smoke test asks: a fifth of the width)
        const eng::Vector3 centre = cam->WorldToScreenPoint(item->CenteredWorldPos());
        const eng::RectTransform* handRt = play->tutorHand->mRT.Get();
        const eng::Camera* hud = eng::Camera::main();
        ASSERT_TRUE(handRt && hud && hud != cam);
        const eng::Vector3 hand = hud->WorldToScreenPoint(handRt->position());
        EXPECT_GE(hand.x, 0.0f);
        EXPECT_LE(hand.x, width);
        EXPECT_LT(std::hypot(hand.x - centre.x, hand.y - centre.y), 0.2f * width)
            << "hand at " << hand.x << "," << hand.y << ", object at " << centre.x << "," << centre.y;
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, TutorialHandTest,
                         ::testing::Values(ScreenShape{"4x3", 1440, 1920}, ScreenShape{"16x9", 1080, 1920},
                                           ScreenShape{"19_5x9", 1080, 2340}),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) { return std::string(info.param.name); });

} // namespace
} // namespace scenario
