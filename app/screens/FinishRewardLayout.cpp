/*
 * Builds the upper part of a finish window out of kit pieces and returns pointers to the parts a
 * screen needs later. Build lays out the level line, the stamp and the title, then calls BuildRow
 * once for the stars and once for the time. Positions come from the caller's Measures, so windows
 * of different sizes share this code. The result only points at objects parented under the window;
 * WireInto later copies those pointers into the screen component.
 */
#include "FinishRewardLayout.h"
#include "ScreenKit.h"

#include "ui/FinishScreenRewardCoinsCountText.h"
#include "ui/RewardCoinImg.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace eng;
using namespace screenkit;

namespace {
FinishRewardLayout::Row BuildRow(RectTransform* window, const char* name, const char* icon, float y,
                                 const FinishRewardLayout::Measures& m)
{
    FinishRewardLayout::Row r;
    RectTransform* row = Ui(name, window);
    r.row = row;
    // Anchored across the window's top edge, so -120 is an inset rather than a width: a 940-wide
    // window gives an 820-wide row.
    Place(row, {0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {-120, m.rowHeight});
    Image* plate = Img("Plate", row, "panel_inner.png", {30, 30, 30, 30});
    Stretch(plate->rectTransform());
    plate->color = Color(0.12f, 0.08f, 0.1f, 0.8f);
    Image* ic = Img("Icon", row, icon);
    Place(ic->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {30, 0}, {m.iconSize, m.iconSize});
    r.count = Text("Count", row, m.countFont, kGold);
    r.count->horizontalAlign = HorizontalAlign::Left;
    Place(r.count->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {m.countX, 0}, {220, 100});
    TextLabel* coinsText = Text("Coins", row, m.coinsFont, kInk);
    coinsText->horizontalAlign = HorizontalAlign::Right;
    // coinsX and coinSize have to be changed together. With a 110 coin ending 30 from the right
    // edge, the coin's left side is at -140, so a coinsX of -160 leaves a gap of 20.
    Place(coinsText->rectTransform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {m.coinsX, 0}, {m.coinsWidth, 100});
    r.coins = coinsText->gameObject()->AddComponent<FinishScreenRewardCoinsCountText>();
    r.coins->text = coinsText;
    Image* coin = Img("Coin", row, "icon_coin.png");
    Place(coin->rectTransform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-30, 0}, {m.coinSize, m.coinSize});
    r.coin = coin->gameObject()->AddComponent<RewardCoinImg>();
    return r;
}
} // namespace

FinishRewardLayout FinishRewardLayout::Build(RectTransform* window, const Measures& m)
{
    FinishRewardLayout l;
    l.descr = Text("Descr", window, 52, kInk);
    Place(l.descr->rectTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, m.descrY}, {-100, 90});
    Image* stamp = Img("Stars", window, "icon_star.png");
    Place(stamp->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, m.stampY}, {m.stampSize, m.stampSize});
    TextLabel* rewardTitle = LocText("RewardTitle", window, "key_finishscreen_reward", 42, kGold);
    Place(rewardTitle->rectTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, m.titleY}, {-100, 74});
    l.stars = BuildRow(window, "StarsRow", "icon_star.png", m.starsY, m);
    l.time = BuildRow(window, "TimeRow", "icon_timer.png", m.timeY, m);
    // Needs both rows to exist, since it may hide one and move the other from starsY to
    // starsAloneY.
    HideTimeRowWithoutTimer(window, l.stars.row, l.time.row, m.starsY, m.starsAloneY);
    return l;
}
