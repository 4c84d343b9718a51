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

namespace {
struct RewardRow {
    RectTransform* row = nullptr;
    TextLabel* count = nullptr;
    FinishScreenRewardCoinsCountText* coins = nullptr;
    RewardCoinImg* coin = nullptr;
};

RewardRow Row(RectTransform* window, const char* name, const char* icon, float y)
{
    RewardRow r;
    RectTransform* row = Ui(name, window);
    r.row = row;
    Place(row, {0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {-120, 170});
    Image* plate = Img("Plate", row, "panel_inner.png", {30, 30, 30, 30});
    Stretch(plate->rectTransform());
    plate->color = Color(0.12f, 0.08f, 0.1f, 0.8f);
    Image* ic = Img("Icon", row, icon);
    Place(ic->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {30, 0}, {120, 120});
    r.count = Text("Count", row, 64, kGold);
    r.count->horizontalAlign = HorizontalAlign::Left;
    Place(r.count->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {170, 0}, {220, 100});
    TextLabel* coinsText = Text("Coins", row, 60, kInk);
    coinsText->horizontalAlign = HorizontalAlign::Right;
    Place(coinsText->rectTransform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-160, 0}, {240, 100});
    r.coins = coinsText->gameObject()->AddComponent<FinishScreenRewardCoinsCountText>();
    r.coins->text = coinsText;
    Image* coin = Img("Coin", row, "icon_coin.png");
    Place(coin->rectTransform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-30, 0}, {110, 110});
    r.coin = coin->gameObject()->AddComponent<RewardCoinImg>();
    return r;
}
} // namespace

FinishScreen* BuildFinishScreen(Transform* parent, Transform* flyLayer)
{
    // Tall enough that the double-reward button keeps clear of the time row above it.
    Frame f = MakeFrame("FinishScreen", parent, {940, 1220}, "key_finishscreen_title");
    TextLabel* descr = Text("Descr", f.window, 52, kInk);
    Place(descr->rectTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -110}, {-100, 90});
    Image* stamp = Img("Stars", f.window, "icon_star.png");
    Place(stamp->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -280}, {170, 170});
    TextLabel* rewardTitle = LocText("RewardTitle", f.window, "key_finishscreen_reward", 42, kGold);
    Place(rewardTitle->rectTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -374}, {-100, 74});
    RewardRow stars = Row(f.window, "StarsRow", "icon_star.png", -450);
    RewardRow time = Row(f.window, "TimeRow", "icon_timer.png", -640);
    HideTimeRowWithoutTimer(f.window, stars.row, time.row, -450, -545);

    Button* dbl = TextButton("DoubleBtn", f.window, "button_gold.png", "", {700, 170});
    Place(dbl->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 210}, {700, 170});
    RectTransform* dblRt = dbl->GetComponent<RectTransform>();
    TextLabel* koeff = dblRt->Find("Label")->gameObject()->GetComponent<TextLabel>();
    koeff->SetText("x2");
    Place(koeff->rectTransform(), {0, 0}, {0, 1}, {0, 0.5f}, {40, 0}, {150, -20});
    RectTransform* adIcon = AdBadge(dblRt, 72);
    Place(adIcon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, 0}, adIcon->sizeDelta());
    TextLabel* count = Text("Reward", dblRt, 64, kDarkInk);
    Place(count->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {-20, 0}, {220, 110});
    count->horizontalAlign = HorizontalAlign::Left;
    Image* icon = Img("Coin", dblRt, "icon_coin.png");
    Place(icon->rectTransform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {100, 100});
    auto* coinIcon = icon->gameObject()->AddComponent<RewardCoinImg>();
    NeedsInternet(dbl);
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
    screen->descrText = descr;
    screen->doubleRewardBtn = dblWidget;
    screen->closeBtn = closeWidget;
    screen->starsCountText = stars.count;
    screen->starsRewardCoinsText = stars.coins;
    screen->timerCountText = time.count;
    screen->timerRewardCoinsText = time.coins;
    screen->starCoinsImgTr = stars.coin;
    screen->timerCoinsImgTr = time.coin;
    screen->flyParent = flyLayer;
    return screen;
}
