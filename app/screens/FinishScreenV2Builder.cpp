#include "FinishRewardLayout.h"
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/FinishScreenDoubleRewardBtnV2.h"
#include "ui/FinishScreenMultiplyPanel.h"
#include "ui/FinishScreenMultiplyPanelCursor.h"
#include "ui/FinishScreenMultiplyPanelZone.h"
#include "ui/FinishScreenRewardCoinsCountText.h"
#include "ui/FinishScreenV2.h"
#include "ui/RewardCoinImg.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <string>

using namespace eng;
using namespace screenkit;

namespace {
// The bar: five zones x2 x3 x5 x3 x2 along a track, and the cursor sweeping over them. Drawn in
// the kit's gold: a dark framed track, gold plates that brighten towards the x5 in the middle.
FinishScreenMultiplyPanel* BuildMultiplyPanel(RectTransform* window)
{
    RectTransform* bar = Ui("MultiplyPanel", window);
    Place(bar, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 380}, {820, 150});
    auto* panel = bar->gameObject()->AddComponent<FinishScreenMultiplyPanel>();

    Image* trackPlate = Img("TrackPlate", bar, "button_dark.png", {40, 40, 40, 40});
    Place(trackPlate->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {820, 120});
    RectTransform* track = Ui("Track", bar);
    Place(track, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 10}, {780, 100});
    const int multipliers[] = {2, 3, 5, 3, 2};
    const float widths[] = {160, 156, 148, 156, 160};
    const Color tints[] = {Color(0.72f, 0.6f, 0.5f, 1), Color(0.86f, 0.76f, 0.62f, 1), Color(1, 1, 1, 1),
                           Color(0.86f, 0.76f, 0.62f, 1), Color(0.72f, 0.6f, 0.5f, 1)};
    float x = 0.0f;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Zone" + std::to_string(i + 1);
        Image* zoneImg = Img(name.c_str(), track, "button_gold.png", {40, 40, 40, 40});
        Place(zoneImg->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {x + 3, 0}, {widths[i] - 6, 90});
        zoneImg->color = tints[i];
        TextLabel* label = Text("Label", zoneImg->rectTransform(), i == 2 ? 54 : 46, kDarkInk);
        Stretch(label->rectTransform());
        label->SetText("x" + std::to_string(multipliers[i]));
        auto* zone = zoneImg->gameObject()->AddComponent<FinishScreenMultiplyPanelZone>();
        zone->mMultiplier = multipliers[i];
        panel->mZones.emplace_back(zone);
        x += widths[i];
    }

    Image* cursorImg = Img("Cursor", track, "tutor_arrow.png");
    // The arrow's tip is the cursor's point: flipped about it, the art points down and the tip
    // dips into the zones, where the zone test looks.
    Place(cursorImg->rectTransform(), {0, 1}, {0, 1}, {0.5f, 1}, {0, -14}, {70, 70});
    cursorImg->transform()->SetLocalScale({1, -1, 1});
    auto* cursor = cursorImg->gameObject()->AddComponent<FinishScreenMultiplyPanelCursor>();
    panel->mCursor = cursor;
    panel->mCursorMoveZoneRT = track;
    bar->gameObject()->SetActive(false);
    return panel;
}
} // namespace

FinishScreenV2* BuildFinishScreenV2(Transform* parent, Transform* flyLayer)
{
    // Short enough, and a little smaller on every shape, that with the bar the window and its title
    // stay below the lives and coins panels even on a 4:3 screen.
    const Vector2 defSize{940, 1000};
    const Vector2 multiplierSize{940, 1250};
    Frame f = MakeFrame("FinishScreenV2", parent, multiplierSize, "key_finishscreen_title", 0.96f);
    const FinishRewardLayout rewards = FinishRewardLayout::Build(
        f.window, {.descrY = -100, .stampY = -250, .stampSize = 110, .titleY = -308, .starsY = -385, .timeY = -550,
                   .starsAloneY = -467, .rowHeight = 150, .iconSize = 110, .countFont = 62, .countX = 160,
                   .coinsFont = 58, .coinsX = -150, .coinsWidth = 260, .coinSize = 100});

    FinishScreenMultiplyPanel* panel = BuildMultiplyPanel(f.window);

    // Without the bar the window loses its lower part and only the collect button stays, centred.
    Button* multiply = TextButton("MultiplyBtn", f.window, "button_gold.png", "", {560, 140});
    Place(multiply->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 215}, {560, 140});
    RectTransform* multiplyRt = multiply->GetComponent<RectTransform>();
    TextLabel* label = multiplyRt->Find("Label")->gameObject()->GetComponent<TextLabel>();
    label->fontSize = 70;
    Place(label->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {50, 0}, {-120, -20});
    Image* adIcon = AdBadge(multiplyRt, 72)->gameObject()->GetComponent<Image>();
    Place(adIcon->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 0}, adIcon->rectTransform()->sizeDelta());
    NeedsInternet(multiply);
    auto* multiplyWidget = multiply->gameObject()->AddComponent<FinishScreenDoubleRewardBtnV2>();
    multiplyWidget->rewardCountText = label;
    multiplyWidget->iconImg = adIcon;
    multiply->gameObject()->SetActive(false);

    Button* close = TextButton("CloseBtn", f.window, "button_dark.png", "key_collect_btn", {460, 130}, "", kInk);
    Place(close->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {460, 130});
    close->gameObject()->SetActive(false);

    auto* screen = f.root->AddComponent<FinishScreenV2>();
    UseFrame(screen, f, true);
    rewards.WireInto(screen, flyLayer);
    screen->doubleRewardBtn = multiplyWidget;
    screen->closeBtn = close;
    screen->mMultiplyPanel = panel;
    screen->m_DefSize = defSize;
    screen->m_MultiplierSize = multiplierSize;
    return screen;
}
