/*
 * Builds the refill window, where a lives tab and a hints tab share one area. Each tab has a panel
 * of three offer rows made by Offer, and the rows of both panels go into the screen's single
 * elements list. The panels lie on the same spot, with the hints one switched off at the start.
 * The screen component is added before the rows because they are pushed straight into it; the
 * remaining fields are wired at the end.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/LifeHintsShopElement.h"
#include "ui/LifeRefillScreen.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <string>

using namespace eng;
using namespace screenkit;

namespace {
// One offer row: the amount with its icon, a buy-for-coins button, and an optional video button.
LifeHintsShopElement* Offer(RectTransform* panel, int itemId, const char* icon, float y, bool withAd)
{
    // The item id makes the name unique within the window and is stored again in ItemID below, so
    // the widget knows which item the row sells.
    const std::string name = "Offer" + std::to_string(itemId);
    RectTransform* row = Ui(name.c_str(), panel);
    Place(row, {0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {0, 170});
    Image* plate = Img("Plate", row, "panel_inner.png", {30, 30, 30, 30});
    Stretch(plate->rectTransform());
    plate->color = Color(0.12f, 0.08f, 0.1f, 0.8f);
    Image* ic = Img("Icon", row, icon);
    Place(ic->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {24, 0}, {110, 110});
    TextLabel* amount = Text("Amount", row, 58, kGold);
    amount->horizontalAlign = HorizontalAlign::Left;
    Place(amount->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {146, 0}, {104, 100});
    Button* buy = TextButton("BuyBtn", row, "button_gold.png", "", {240, 120}, "icon_coin.png");
    Place(buy->GetComponent<RectTransform>(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {240, 120});
    // An empty key leaves the price to be filled in later through priceText. The lookup depends on
    // TextButton naming its text child "Label".
    TextLabel* price = buy->GetComponent<RectTransform>()->Find("Label")->gameObject()->GetComponent<TextLabel>();
    // Stays null in rows without a video offer and is stored that way, so code that uses adBtn has
    // to check it first.
    Button* ad = nullptr;
    if (withAd) {
        // wide enough for "Free" in its longest languages beside the icon
        ad = TextButton("AdBtn", row, "button_dark.png", "key_free_btn", {360, 120}, "icon_ad.png", kInk);
        // Sits to the left of the buy button, whose left edge is 20 + 240 = 260 from the row's
        // right side; 272 leaves a gap of 12. In an 880-wide row this button then starts at 880 -
        // 272 - 360 = 248, so there is no room to widen the amount.
        Place(ad->GetComponent<RectTransform>(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-272, 0}, {360, 120});
        NeedsInternet(ad);
    }
    auto* element = row->gameObject()->AddComponent<LifeHintsShopElement>();
    element->ItemID = itemId;
    element->amountText = amount;
    element->priceText = price;
    element->adBtn = ad;
    element->buyBtn = buy;
    return element;
}
} // namespace

LifeRefillScreen* BuildLifeRefillScreen(Transform* parent)
{
    Frame f = MakeFrame("LifeRefillScreen", parent, {960, 1240}, "key_liferefill_title");
    const Vector2 tab{380, kMinTapSize + 4};
    Button* lifesTab = TextButton("LivesTab", f.window, "button_dark.png", "key_liferefill_tab_lives", tab,
                                  "icon_heart.png", kInk);
    // The pivots do the mirroring: this tab hangs by its top right corner 10 left of the centre
    // line, the other by its top left corner 10 right of it, so the gap stays 20 whatever the tab
    // width.
    Place(lifesTab->GetComponent<RectTransform>(), {0.5f, 1}, {0.5f, 1}, {1, 1}, {-10, -96}, tab);
    Button* hintsTab = TextButton("HintsTab", f.window, "button_dark.png", "key_liferefill_tab_hints", tab,
                                  "icon_hint.png", kInk);
    Place(hintsTab->GetComponent<RectTransform>(), {0.5f, 1}, {0.5f, 1}, {0, 1}, {10, -96}, tab);

    TextLabel* timer = Text("Timer", f.window, 46, kInk);
    Place(timer->rectTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -232}, {-100, 70});
    TextLabel* hints = Text("HintCount", f.window, 40, kGold);
    // The hints in hand take the timer's place on the hints tab.
    Place(hints->rectTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -232}, {-100, 70});

    RectTransform* lifes = Ui("LivesPanel", f.window);
    // Holds three rows 170 tall at steps of 190: the last one ends at 380 + 170 = 550, inside the
    // 560 height. A fourth row would need a taller panel and window.
    Place(lifes, {0, 1}, {1, 1}, {0.5f, 1}, {0, -370}, {-80, 560});
    RectTransform* hintPanel = Ui("HintsPanel", f.window);
    Place(hintPanel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -370}, {-80, 560});

    auto* screen = f.root->AddComponent<LifeRefillScreen>();
    // lives are items 4..6 of the catalogue, hints 1..3; the single ones also come for a video
    screen->elements.push_back(Offer(lifes, 4, "icon_heart.png", 0, true));
    screen->elements.push_back(Offer(lifes, 5, "icon_heart.png", -190, false));
    screen->elements.push_back(Offer(lifes, 6, "icon_heart.png", -380, false));
    // Goes into the same list after the lives, so elements 0 to 2 are lives and 3 to 5 are hints;
    // the list order differs from the order of the ids.
    screen->elements.push_back(Offer(hintPanel, 1, "icon_hint.png", 0, true));
    screen->elements.push_back(Offer(hintPanel, 2, "icon_hint.png", -190, false));
    screen->elements.push_back(Offer(hintPanel, 3, "icon_hint.png", -380, false));
    // Matches the lives tab being the one open at first, and keeps the two panels from showing on
    // top of each other.
    hintPanel->gameObject()->SetActive(false);

    Button* close = TextButton("CloseBtn", f.window, "button_dark.png", "key_close_btn", {420, 120}, "", kInk);
    Place(close->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {420, 120});

    UseFrame(screen, f, true);
    screen->titleText = f.title;
    screen->timerText = timer;
    screen->hintCountText = hints;
    screen->closeBtn = close;
    screen->lifesPanelToggleBtn = lifesTab;
    screen->hintsPanelToggleBtn = hintsTab;
    screen->lifesPanel = lifes->gameObject();
    screen->hintsPanel = hintPanel->gameObject();
    return screen;
}
