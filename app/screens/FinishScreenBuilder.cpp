/*
 * Assembles the finish window with a fixed double-reward button and a collect button, and returns
 * its screen component. The frame comes first, then the shared reward rows, then the two buttons
 * with their widgets, and the screen component is added to the frame's root last. By then the
 * parts exist, so the wiring at the end is plain pointer assignment. Both buttons start hidden.
 */
#include "FinishRewardLayout.h"
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/FinishScreen.h"
#include "ui/FinishScreenCloseBtn.h"
#include "ui/FinishScreenDoubleRewardBtn.h"
#include "ui/FinishScreenRewardCoinsCountText.h"
#include "ui/RewardCoinImg.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace eng;
using namespace screenkit;

FinishScreen* BuildFinishScreen(Transform* parent, Transform* flyLayer)
{
    // Tall enough that the double-reward button keeps clear of the time row above it.
    Frame f = MakeFrame("FinishScreen", parent, {940, 1220}, "key_finishscreen_title");
    // Designated initializers must follow the field order of Measures, and a field left out
    // silently becomes zero. starsAloneY is the midpoint of the two rows: (-450 - 640) / 2 = -545,
    // which keeps a lone row centred in the space of the pair.
    const FinishRewardLayout rewards = FinishRewardLayout::Build(
        f.window, {.descrY = -110, .stampY = -280, .stampSize = 170, .titleY = -374, .starsY = -450, .timeY = -640,
                   .starsAloneY = -545, .rowHeight = 170, .iconSize = 120, .countFont = 64, .countX = 170,
                   .coinsFont = 60, .coinsX = -160, .coinsWidth = 240, .coinSize = 110});

    Button* dbl = TextButton("DoubleBtn", f.window, "button_gold.png", "", {700, 170});
    // Measured from the bottom, the button spans 210 to 380. The time row ends 640 + 170 = 810
    // below the top of the 1220 window, or 410 above its bottom, which leaves 30 between them.
    Place(dbl->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 210}, {700, 170});
    RectTransform* dblRt = dbl->GetComponent<RectTransform>();
    // The button is made with an empty text key, and its own label is reused for the multiplier.
    // The lookup relies on TextButton naming that child "Label".
    TextLabel* koeff = dblRt->Find("Label")->gameObject()->GetComponent<TextLabel>();
    koeff->SetText("x2");
    Place(koeff->rectTransform(), {0, 0}, {0, 1}, {0, 0.5f}, {40, 0}, {150, -20});
    RectTransform* adIcon = AdBadge(dblRt, 72);
    // Place sets the size as well, so the badge's current size is passed back to keep it.
    Place(adIcon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, 0}, adIcon->sizeDelta());
    TextLabel* count = Text("Reward", dblRt, 64, kDarkInk);
    Place(count->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {-20, 0}, {220, 110});
    count->horizontalAlign = HorizontalAlign::Left;
    Image* icon = Img("Coin", dblRt, "icon_coin.png");
    Place(icon->rectTransform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {100, 100});
    auto* coinIcon = icon->gameObject()->AddComponent<RewardCoinImg>();
    NeedsInternet(dbl);
    // Hidden before the widget is added, so its three fields are filled in by the time the button
    // is first shown.
    dbl->gameObject()->SetActive(false);
    auto* dblWidget = dbl->gameObject()->AddComponent<FinishScreenDoubleRewardBtn>();
    dblWidget->rewardKoeffText = koeff;
    dblWidget->rewardCountText = count;
    dblWidget->iconImg = coinIcon;

    Button* close = TextButton("CloseBtn", f.window, "button_dark.png", "key_collect_btn", {460, 130}, "", kInk);
    Place(close->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {460, 130});
    close->gameObject()->SetActive(false);
    auto* closeWidget = close->gameObject()->AddComponent<FinishScreenCloseBtn>();

    auto* screen = f.root->AddComponent<FinishScreen>();
    UseFrame(screen, f, true);
    rewards.WireInto(screen, flyLayer);
    screen->doubleRewardBtn = dblWidget;
    screen->closeBtn = closeWidget;
    return screen;
}
