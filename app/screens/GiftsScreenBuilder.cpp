/*
 * Builds the gifts window: a row of boxes, a collect button and a close button. BuildBox makes
 * three overlapping looks for a box, hands them to the box's component and sets the closed state,
 * after which the component switches between them. BuildGiftsScreen collects the boxes from left
 * to right and passes them to the screen, along with a canvas group on the root for fading and the
 * caller's target for the hint flight.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "retention/GiftsScreen.h"
#include "retention/GiftsScreenGiftBtn.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace eng;
using namespace screenkit;

namespace {

// Also used to centre the row. Three boxes take 2 * 290 + 250 = 830 of the 960-wide window; a
// fourth would need 1120, so raising this calls for a new spacing or a wider window.
constexpr int kBoxes = 3;
constexpr Vector2 kBoxSize{250, 330};

// One box: a closed look (the gift, with an ad badge for the paid ones), an opened look (the
// reward on a glow with its count) and a collected look (the gift dimmed under a star).
GiftsScreenGiftBtn* BuildBox(Transform* parent, int index)
{
    // IconButton takes a single side length, so the box starts as a square of 250 and gets its
    // real height of 330 just below.
    Button* button = IconButton("GiftBox", parent, "button_dark.png", "icon_gift.png", kBoxSize.x, 10);
    RectTransform* rt = button->GetComponent<RectTransform>();
    rt->SetSizeDelta(kBoxSize);
    // Offsets are counted from the middle box: indexes 0, 1 and 2 give -290, 0 and 290. With boxes
    // 250 wide, that leaves 40 between neighbours.
    Center(rt, {(index - (kBoxes - 1) * 0.5f) * 290.0f, 20}, kBoxSize);
    // The button's built-in icon would show under all three looks, so it is switched off and the
    // closed look brings its own gift.
    rt->Find("Icon")->gameObject()->SetActive(false);

    RectTransform* closed = Ui("Closed", rt);
    Stretch(closed);
    Image* gift = Img("Gift", closed, "icon_gift.png");
    Center(gift->rectTransform(), {0, 35}, {190, 190});
    TextLabel* free = LocText("FreeTag", closed, "key_free_btn", 44, kGold);
    Place(free->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 24}, {230, 64});
    RectTransform* adTag = Ui("AdTag", closed);
    // The same spot as the free tag. The two are alternatives, which is why the box gets each as a
    // separate object to switch.
    Place(adTag, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 24}, {230, 64});
    // The badge sits on the gift like a sticker, so "Watch" keeps the whole width below it.
    RectTransform* ad = AdBadge(adTag, 56);
    Place(ad, {0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0, 4}, ad->sizeDelta());
    TextLabel* watch = LocText("Watch", adTag, "key_watch_btn", 40, kInk);
    Stretch(watch->rectTransform());

    RectTransform* opened = Ui("Opened", rt);
    Stretch(opened);
    Image* glow = Img("Glow", opened, "particle_glow.png");
    Center(glow->rectTransform(), {0, 35}, {260, 260});
    glow->color = Color(1.0f, 0.85f, 0.45f, 0.8f);
    // The coin is only a starting picture. The box receives this image together with the hint,
    // life and coin sprites to choose from.
    Image* reward = Img("RewardIcon", opened, "icon_coin.png");
    Center(reward->rectTransform(), {0, 35}, {150, 150});
    TextLabel* count = Text("RewardCount", opened, 60, kGold);
    Place(count->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 18}, {230, 80});

    RectTransform* disabled = Ui("Collected", rt);
    Stretch(disabled);
    Image* dim = Img("Gift", disabled, "icon_gift.png");
    Center(dim->rectTransform(), {0, 35}, {180, 180});
    dim->color = Color(0.55f, 0.55f, 0.6f, 0.45f);
    Image* star = Img("Done", disabled, "icon_star.png");
    Center(star->rectTransform(), {0, 35}, {110, 110});

    auto* box = rt->gameObject()->AddComponent<GiftsScreenGiftBtn>();
    box->closedGO = closed->gameObject();
    box->openedGO = opened->gameObject();
    box->disabledGO = disabled->gameObject();
    box->adIconGO = adTag->gameObject();
    box->freeTagGO = free->gameObject();
    box->rewardIcon = reward;
    box->rewardCountText = count;
    box->btn = button;
    box->hintSprite = Art("icon_hint.png");
    box->lifeSprite = Art("icon_heart.png");
    box->coinsSprite = Art("icon_coin.png");
    // Comes after the assignments above, so the state change does not meet a field that is still
    // null.
    box->UpdateState(GiftsScreenBtnStates::ClosedDefault);
    return box;
}

} // namespace

GiftsScreen* BuildGiftsScreen(Transform* parent, GameObject* hintFlightTarget)
{
    Frame f = MakeFrame("GiftsScreen", parent, {960, 800}, "key_gifts_title");
    auto* group = f.root->AddComponent<CanvasGroup>();

    TextLabel* descr = LocText("Descr", f.window, "key_gifts_descr", 46);
    Center(descr->rectTransform(), {0, 250}, {820, 100});

    RectTransform* row = Ui("Boxes", f.window);
    Stretch(row);
    std::vector<Ref<GiftsScreenGiftBtn>> boxes;
    // The order matters to code that addresses giftBtns by index: entry 0 is the leftmost box.
    for (int i = 0; i < kBoxes; ++i)
        boxes.emplace_back(BuildBox(row, i));

    Button* collect = TextButton("CollectBtn", f.window, "button_gold.png", "key_collect_btn", {480, 130});
    Place(collect->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 45}, {480, 130});
    collect->gameObject()->SetActive(false);

    Button* close = IconButton("CloseBtn", f.window, "button_dark.png", "icon_close.png", kMinTapSize + 4, 68);
    Place(close->GetComponent<RectTransform>(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {kMinTapSize + 4, kMinTapSize + 4});

    auto* screen = f.root->AddComponent<GiftsScreen>();
    // The collect button is what the screen knows as backBtn; closeBtn is the separate cross in
    // the corner.
    screen->backBtn = collect;
    screen->closeBtn = close;
    screen->giftBtns = std::move(boxes);
    screen->fadeGroup = group;
    screen->descrText = descr;
    screen->flightTarget = hintFlightTarget;
    return screen;
}
