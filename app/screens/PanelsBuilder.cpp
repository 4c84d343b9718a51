/*
 * Builds the lives and coins panels that slide in from above the top edge. Plate makes the shared
 * background in its hidden position, and Increment adds the small label that shows a change in the
 * count. Each builder switches its plate off before adding content and returns it still inactive,
 * so the caller gets a fully wired panel that has yet to be shown.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/CoinsPanel.h"
#include "ui/IncrementAnim.h"
#include "ui/LifePanel.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace eng;
using namespace screenkit;

namespace {
// The label hangs below the plate and its animation range runs from -10 to -110, so it travels 100
// units down. startAnimPos repeats the placed position; change both together or the label will
// jump when the animation starts.
IncrementAnim* Increment(RectTransform* parent)
{
    TextLabel* label = Text("Increment", parent, 52, kInk);
    Place(label->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -10}, {240, 70});
    label->gameObject()->SetActive(false);
    auto* anim = label->gameObject()->AddComponent<IncrementAnim>();
    anim->counterText = label;
    anim->startAnimPos = {0, -10};
    anim->endAnimPos = {0, -110};
    return anim;
}

// The pivot follows the anchor's x, so one function serves both corners: x = 24 insets from the
// left and x = -24 from the right. At y = 220 the 150-tall plate has its lower edge 70 above the
// parent's top, out of view.
RectTransform* Plate(const char* name, Transform* parent, Vector2 anchor, float x)
{
    Image* plate = Img(name, parent, "panel.png", {36, 36, 36, 36});
    plate->color = Color(0.18f, 0.12f, 0.16f, 0.95f);
    plate->raycastTarget = true;
    Place(plate->rectTransform(), anchor, anchor, {anchor.x, 1}, {x, 220}, {470, 150});
    return plate->rectTransform();
}
} // namespace

LifePanel* BuildLifePanel(Transform* parent)
{
    RectTransform* rt = Plate("LifePanel", parent, {0, 1}, 24);
    rt->gameObject()->SetActive(false);
    Image* heart = Img("Heart", rt, "icon_heart.png");
    Place(heart->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {120, 120});
    // Parented to the heart and stretched over it, so the number stays on the icon wherever that
    // is moved.
    TextLabel* count = Text("Count", heart->rectTransform(), 54, kInk);
    Stretch(count->rectTransform());
    TextLabel* timer = Text("Timer", rt, 44, kInk);
    Place(timer->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {2, 0}, {-284, -30});
    // finger-sized: the plus is the panel's own button
    Button* plus = IconButton("PlusBtn", rt, "button_gold.png", "icon_heart.png", kMinTapSize + 4, 66);
    Place(plus->GetComponent<RectTransform>(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-14, 0}, {kMinTapSize + 4, kMinTapSize + 4});
    TextLabel* plusSign = Text("Plus", plus->GetComponent<RectTransform>(), 60, kDarkInk);
    Stretch(plusSign->rectTransform());
    plusSign->SetText("+");
    // the whole plate opens the refill screen too; it is not tinted when locked
    Button* back = rt->gameObject()->AddComponent<Button>();
    // White multiplies to no change, so the large plate keeps its colour while pressed or locked.
    back->pressedColor = Color::white();
    back->disabledColor = Color::white();
    auto* panel = rt->gameObject()->AddComponent<LifePanel>();
    panel->lifeCounterText = count;
    panel->timerText = timer;
    panel->plusBtn = plus;
    panel->backBtn = back;
    panel->incrementAnim = Increment(rt);
    // Must agree with the x given to Plate and its y of 220, otherwise the panel would shift
    // sideways or jump when it first moves. Shown at -200, it covers 200 to 350 below the top.
    panel->hidePos = {24, 220};
    panel->showPos = {24, -200};
    return panel;
}

CoinsPanel* BuildCoinsPanel(Transform* parent)
{
    RectTransform* rt = Plate("CoinsPanel", parent, {1, 1}, -24);
    rt->gameObject()->SetActive(false);
    Image* coin = Img("Coin", rt, "icon_coin.png");
    Place(coin->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {120, 120});
    TextLabel* count = Text("Count", rt, 58, kGold);
    // Between the icon, which ends at 14 + 120 = 134, and the button: the text is 470 - 284 = 186
    // wide and, shifted by 2, runs from 144 to 330.
    Place(count->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {2, 0}, {-284, -30});
    Button* plus = IconButton("ShopBtn", rt, "button_gold.png", "icon_coin.png", kMinTapSize + 4, 66);
    Place(plus->GetComponent<RectTransform>(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-14, 0}, {kMinTapSize + 4, kMinTapSize + 4});
    TextLabel* plusSign = Text("Plus", plus->GetComponent<RectTransform>(), 60, kDarkInk);
    Stretch(plusSign->rectTransform());
    plusSign->SetText("+");
    auto* panel = rt->gameObject()->AddComponent<CoinsPanel>();
    // Only the plus reacts here; unlike the lives panel, the plate gets no Button of its own.
    panel->btn = plus;
    panel->countText = count;
    panel->CoinsIconGO = coin->gameObject();
    panel->incrementAnim = Increment(rt);
    panel->hidePos = {-24, 220};
    panel->showPos = {-24, -200};
    return panel;
}
