/*
 * Builds the coin shop popup from a content list. readLayout turns the list into ids and kinds,
 * and BuildShopScreen makes one card for each: an offer goes across the top of the window, other
 * kinds into a two-column grid below. Each card's item component is given its id, labels, coin and
 * button here, and the finished items are handed to the ShopScreen in layout order.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/RewardCoinImg.h"
#include "ui/ShopScreen.h"
#include "ui/ShopScreenItemAd.h"
#include "ui/ShopScreenItemOffer.h"
#include "ui/ShopScreenItemStandard.h"

#include "engine/core/Log.h"
#include "engine/objects/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace eng;
using namespace screenkit;

namespace {

// kind picks the card: "offer" and "ad" have their own, and any other word gives a standard pack.
struct LayoutElement
{
    int id = 0;
    std::string kind;
};

// Which elements the shop holds, and of which kind, is content ("shop/shop_layout"), checked against the
// catalogue when the content is baked.
std::vector<LayoutElement> readLayout()
{
    std::vector<LayoutElement> out;
    const auto text = Resources::LoadText("shop/shop_layout");
    // With exceptions off, text that does not parse gives a discarded value instead of throwing,
    // and that value fails the is_object test below.
    const nlohmann::json doc = nlohmann::json::parse(text.value_or(""), nullptr, false);
    // The contains test must come before the lookup, because doc is const and reading an absent
    // key from a const object is not allowed.
    if (!doc.is_object() || !doc.contains("Elements") || !doc["Elements"].is_array()) {
        Log::Error("[ShopScreenBuilder] shop/shop_layout is missing or damaged; the shop is empty");
        return out;
    }
    for (const auto& e : doc["Elements"]) {
        // is_object goes first since value() throws on anything else. An absent id comes back as
        // null, which is not an integer, so one bad element is skipped and the rest still load.
        if (!e.is_object() || !e.value("id", nlohmann::json()).is_number_integer()) {
            Log::Warning("[ShopScreenBuilder] a shop/shop_layout element without an id is left out");
            continue;
        }
        out.push_back({e["id"].get<int>(), e.value("kind", std::string("standard"))});
    }
    return out;
}

Image* card(const char* name, Transform* parent, Color tint)
{
    Image* plate = Img(name, parent, "panel_inner.png", {30, 30, 30, 30});
    plate->color = tint;
    return plate;
}

// The coin icon that flies to the coins panel once the element is bought.
RewardCoinImg* flyingCoin(Transform* parent, Vector2 pos, float size)
{
    Image* coin = Img("Coin", parent, "icon_coin.png");
    Center(coin->rectTransform(), pos, {size, size});
    return coin->gameObject()->AddComponent<RewardCoinImg>();
}

// A price (or "Free") button along the bottom of a card.
Button* buyButton(Transform* card, const std::string& key, const std::string& icon, Vector2 size, float bottom)
{
    Button* buy = TextButton("BuyBtn", card, "button_gold.png", key, size, icon);
    Place(buy->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, bottom}, size);
    return buy;
}

// Only for buttons made by TextButton, which names its text child "Label"; the result of Find is
// not checked.
TextLabel* labelOf(Button* button)
{
    return button->GetComponent<RectTransform>()->Find("Label")->gameObject()->GetComponent<TextLabel>();
}

// A price on one line that shrinks to the button (the shop lets "Store unavailable" wrap to two).
TextLabel* priceLabelOf(Button* button)
{
    TextLabel* label = labelOf(button);
    label->wrap = false;
    return label;
}

// The coin fills the left part, centred at 170 over its glow, and the texts start at 320 and end
// 20 short of the right edge. With top at -95 and a height of 350 the card ends at -445, just
// above the pack grid, which starts at -455.
ShopScreenItemAbstract* offerCard(Transform* window, int id, float top)
{
    RectTransform* row = Ui("Offer", window);
    Place(row, {0, 1}, {1, 1}, {0.5f, 1}, {0, top}, {-70, 350});
    Image* plate = card("Plate", row, Color(0.46f, 0.22f, 0.12f, 0.95f));
    Stretch(plate->rectTransform());
    Image* glow = Img("Glow", row, "particle_glow.png");
    Place(glow->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {170, 10}, {330, 330});
    auto* item = row->gameObject()->AddComponent<ShopScreenItemOffer>();
    RectTransform* coinHolder = Ui("CoinHolder", row);
    Place(coinHolder, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {170, 10}, {200, 200});
    item->coinIcon = flyingCoin(coinHolder, {0, 0}, 190);
    TextLabel* title = LocText("Title", row, "key_shop_offer_title", 50, kGold);
    title->horizontalAlign = HorizontalAlign::Left;
    Place(title->rectTransform(), {0, 1}, {1, 1}, {0, 1}, {320, -18}, {-340, 60});
    TextLabel* amount = Text("Amount", row, 76, kInk);
    amount->horizontalAlign = HorizontalAlign::Left;
    Place(amount->rectTransform(), {0, 1}, {1, 1}, {0, 1}, {320, -74}, {-340, 84});
    Image* clock = Img("TimerIcon", row, "icon_timer.png");
    Place(clock->rectTransform(), {0, 1}, {0, 1}, {0, 1}, {320, -162}, {46, 46});
    TextLabel* timer = Text("Timer", row, 38, kInk, false);
    timer->horizontalAlign = HorizontalAlign::Left;
    Place(timer->rectTransform(), {0, 1}, {1, 1}, {0, 1}, {378, -156}, {-398, 58});
    // No key, because the label is handed to the item as its priceText.
    Button* buy = TextButton("BuyBtn", row, "button_gold.png", "", {340, kMinTapSize});
    Place(buy->GetComponent<RectTransform>(), {1, 0}, {1, 0}, {1, 0}, {-30, 14}, {340, kMinTapSize});
    item->id = id;
    item->amountText = amount;
    item->timerText = timer;
    item->btn = buy;
    item->priceText = priceLabelOf(buy);
    return item;
}

// slot counts the grid cards from 0, left to right and then down. Slot 3 is the right card of the
// second row, at x 215 and y -387. Rows are 262 apart for cards 244 high, which leaves an 18-unit
// gap; the grid's 800 units hold three rows, so six cards.
ShopScreenItemAbstract* packCard(Transform* grid, int id, bool ad, int slot)
{
    const std::string name = (ad ? "Ad" : "Pack") + std::to_string(id);
    RectTransform* cell = Ui(name.c_str(), grid);
    const float x = (slot % 2 == 0) ? -215.0f : 215.0f;
    const int row = slot / 2; // two cards a row
    const float y = -125.0f - 262.0f * static_cast<float>(row);
    Place(cell, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {x, y}, {410, 244});
    Image* plate = card("Plate", cell, ad ? Color(0.10f, 0.22f, 0.30f, 0.9f) : Color(0.12f, 0.08f, 0.10f, 0.8f));
    Stretch(plate->rectTransform());
    // The two branches give different pointer types, so one is cast to the shared base for the
    // conditional to compile.
    ShopScreenItemAbstract* item = ad ? static_cast<ShopScreenItemAbstract*>(cell->gameObject()->AddComponent<ShopScreenItemAd>())
                                      : cell->gameObject()->AddComponent<ShopScreenItemStandard>();
    // The buy button is finger-sized; the coin and the amount sit above it.
    item->coinIcon = flyingCoin(cell, {-120, 60}, 88);
    TextLabel* amount = Text("Amount", cell, 64, kGold);
    amount->horizontalAlign = HorizontalAlign::Left;
    Place(amount->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {-50, 60}, {240, 88});
    const Vector2 buySize{330, kMinTapSize + 4};
    // The button covers 14 to 134 from the card's bottom, and the coin and amount begin at 138. A
    // larger button or coin would make them touch.
    Button* buy = ad ? buyButton(cell, "key_free_btn", "icon_ad.png", buySize, 14) : buyButton(cell, "", "", buySize, 14);
    if (ad)
        NeedsInternet(buy);
    item->id = id;
    item->amountText = amount;
    item->btn = buy;
    // An ad card has no price; its button already shows the localized free text.
    item->priceText = ad ? nullptr : priceLabelOf(buy);
    return item;
}

} // namespace

ShopScreen* BuildShopScreen(Transform* parent)
{
    Frame f = MakeFrame("ShopScreen", parent, {960, 1440}, "key_shop_title");
    // The group sits on the window, so it covers the shop's contents but not the fader, which lies
    // outside the window.
    auto* content = f.window->gameObject()->AddComponent<CanvasGroup>();
    auto* screen = f.root->AddComponent<ShopScreen>();

    RectTransform* grid = Ui("Packs", f.window);
    Place(grid, {0, 1}, {1, 1}, {0.5f, 1}, {0, -455}, {0, 800});
    // Only grid cards use up a slot, so an offer listed among them leaves no hole. Each offer goes
    // to the same place, so the layout has room for one.
    int slot = 0;
    for (const LayoutElement& e : readLayout()) {
        ShopScreenItemAbstract* item = nullptr;
        if (e.kind == "offer")
            item = offerCard(f.window, e.id, -95);
        else
            item = packCard(grid, e.id, e.kind == "ad", slot++);
        screen->items.push_back(item);
    }

    Button* close = TextButton("CloseBtn", f.window, "button_dark.png", "key_close_btn", {420, 120}, "", kInk);
    // Place writes the size as well as the position, so the button's size is given again.
    Place(close->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 36}, {420, 120});

    UseFrame(screen, f, true);
    screen->closeBtn = close;
    screen->mCg = content;
    return screen;
}
