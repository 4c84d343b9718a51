/*
 * Builds the UI objects that the screens are assembled from. Ui makes a named object with a
 * rectangle, Img and Text put a picture or a label on one, and the button and badge functions
 * combine those; Place is where anchors, pivot, size and position are normally written. MakeFrame
 * stacks the same pieces into a switched-off popup, and UseFrame then passes its fader and window
 * to the screen component. The one state kept between calls is the sprite cache inside Art.
 */
#include "ScreenKit.h"

#include "core/NoInternetBtnHelper.h"
#include "localization/LocalizationManager.h"
#include "ui/BaseScreen.h"
#include "ui/FinishScreenRewardRows.h"
#include "ui/ButtonAnim.h"
#include "ui/MainCanvas.h"
#include "ui/ManualScaler.h"
#include "ui/SoundClickOnBtn.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <map>

using namespace eng;

namespace screenkit {

const Color kInk(0.98f, 0.95f, 0.88f, 1.0f);
const Color kDarkInk(0.22f, 0.13f, 0.08f, 1.0f);
const Color kGold(1.0f, 0.84f, 0.32f, 1.0f);
const Color kPanel(1.0f, 0.9f, 0.86f, 1.0f);

// Returns null when the picture cannot be loaded, so the caller's image stays without a sprite.
std::shared_ptr<Sprite> Art(const std::string& file, Vector4 border)
{
    // The cache holds shared pointers for the whole run, so a sprite once loaded is never freed.
    // The map has no lock; call Art from one thread.
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    // The border is part of the key because it is baked into the sprite: a picture used both plain
    // and with borders of 40 gets two entries.
    const std::string key = file + "|" + std::to_string(border.x) + "," + std::to_string(border.y);
    // A null entry does not count as a hit, so a missing file is tried again, and warned about
    // again, on each call.
    if (auto it = cache.find(key); it != cache.end() && it->second)
        return it->second;
    std::shared_ptr<Sprite> sprite;
    if (auto texture = Texture::LoadFromFile(Paths::Join(Paths::Join(Paths::ContentDir(), "ui"), file)))
        sprite = Sprite::Create(texture, {0.5f, 0.5f}, border);
    else
        Log::Warning("[ScreenKit] missing ui art " + file);
    cache[key] = sprite;
    return sprite;
}

// The rectangle keeps the component's default layout until the caller uses Place, Stretch or
// Center.
RectTransform* Ui(const char* name, Transform* parent)
{
    return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}

Canvas* ScreensCanvas(Transform* parent)
{
    RectTransform* rt = Ui("MainCanvas", parent);
    auto* canvas = rt->gameObject()->AddComponent<Canvas>();
    canvas->sortOrder = 10;
    rt->gameObject()->AddComponent<CanvasScaler>();
    rt->gameObject()->AddComponent<MainCanvas>();
    // Refresh comes last, when the sort order is set and the scaler and MainCanvas are already on
    // the object.
    canvas->Refresh();
    return canvas;
}

// Size and position are read relative to the anchors. With anchors together, size is the real
// size; with anchors apart, it is the difference from the parent's span, so {-40, -20} under full
// stretch means 40 narrower and 20 lower than the parent.
void Place(RectTransform* rt, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 pos, Vector2 size)
{
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
}

void Stretch(RectTransform* rt)
{
    Place(rt, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

void Center(RectTransform* rt, Vector2 pos, Vector2 size)
{
    Place(rt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

Image* Img(const char* name, Transform* parent, const std::string& file, Vector4 border)
{
    RectTransform* rt = Ui(name, parent);
    auto* img = rt->gameObject()->AddComponent<Image>();
    if (!file.empty())
        img->sprite = Art(file, border);
    // border.x alone decides slicing, so a border with a zero x leaves the image at its default
    // type.
    if (border.x > 0)
        img->type = Image::Type::Sliced;
    // Pictures ignore touches unless the caller turns this back on, so decoration cannot block a
    // button beneath it.
    img->raycastTarget = false;
    return img;
}

TextLabel* Text(const char* name, Transform* parent, int size, Color color, bool bold)
{
    RectTransform* rt = Ui(name, parent);
    auto* label = rt->gameObject()->AddComponent<TextLabel>();
    label->fontSize = size;
    label->maxFontSize = size;
    // Half the size, but not below the text floor: 76 may shrink to 38, while 54 stops at 32
    // instead of 27. The outer min keeps the minimum from passing the maximum when the size itself
    // is under 32.
    label->minFontSize = std::min(size, std::max(kMinTextSize, size / 2));
    label->autoSize = true;
    label->fontFamily = bold ? "bold" : "default";
    label->horizontalAlign = HorizontalAlign::Center;
    label->verticalAlign = VerticalAlign::Middle;
    label->wrap = true;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

TextLabel* LocText(const char* name, Transform* parent, const std::string& key, int size, Color color,
                   std::vector<std::string> params)
{
    TextLabel* label = Text(name, parent, size, color);
    LocalizationManager::SetLoca(label, key, std::move(params));
    return label;
}

// The label takes the width that the icon or badge leaves. textLeft is where the text area begins,
// and it stays 24 when there is no icon.
Button* TextButton(const char* name, Transform* parent, const std::string& back, const std::string& key, Vector2 size,
                   const std::string& icon, Color ink)
{
    Image* bg = Img(name, parent, back, {40, 40, 40, 40});
    // The background is the part that takes touches; the icon and the label leave them to it.
    bg->raycastTarget = true;
    RectTransform* rt = bg->rectTransform();
    rt->SetSizeDelta(size);
    // no state tint: the press animation shows the touch, and a locked button keeps its colours
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->pressedColor = Color::white();
    button->disabledColor = Color::white();
    rt->gameObject()->AddComponent<ButtonAnim>();
    rt->gameObject()->AddComponent<SoundClickOnBtn>();
    float textLeft = 24.0f;
    if (icon == "icon_ad.png") {
        RectTransform* badge = AdBadge(rt, std::clamp(size.y * 0.5f, 56.0f, 76.0f));
        // AdBadge returns the badge centred, so it is moved to the left edge here. Its size is
        // untouched, which lets its width be added to textLeft below.
        badge->SetAnchors({0, 0.5f}, {0, 0.5f});
        badge->SetPivot({0, 0.5f});
        badge->SetAnchoredPosition({size.y * 0.22f, 0});
        textLeft = size.y * 0.22f + badge->sizeDelta().x + 12.0f;
    } else if (!icon.empty()) {
        const float iconSize = size.y * 0.62f;
        Image* ic = Img("Icon", rt, icon);
        Place(ic->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {size.y * 0.25f, 0}, {iconSize, iconSize});
        // For a button 120 high the icon is 74.4 wide and starts at 30, so the text starts at
        // 112.4.
        textLeft = size.y * 0.25f + iconSize + 8.0f;
    }
    // The child's name matters: the shop builder finds the label by "Label" to set its price text.
    TextLabel* label = Text("Label", rt, static_cast<int>(size.y * 0.42f), ink);
    // Insets the label by textLeft on the left and 24 on the right. With textLeft at 112.4 the
    // width drops by 136.4 and the centre moves right by 44.2, which gives exactly those two
    // margins.
    Place(label->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {(textLeft - 24.0f) * 0.5f, 2},
          {-(textLeft + 24.0f), -16});
    // A longer word in another language shrinks to fit rather than run past the button's edge.
    label->autoSize = true;
    label->maxFontSize = label->fontSize;
    label->minFontSize = std::min(label->fontSize, std::max(kMinTextSize, label->fontSize / 2));
    // With an empty key no text is set here; the caller fills the label.
    if (!key.empty())
        LocalizationManager::SetLoca(label, key);
    return button;
}

Button* IconButton(const char* name, Transform* parent, const std::string& back, const std::string& icon, float size,
                   float iconSize)
{
    Image* bg = Img(name, parent, back, {40, 40, 40, 40});
    bg->raycastTarget = true;
    RectTransform* rt = bg->rectTransform();
    rt->SetSizeDelta({size, size});
    // no state tint: the press animation shows the touch, and a locked button keeps its colours
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->pressedColor = Color::white();
    button->disabledColor = Color::white();
    rt->gameObject()->AddComponent<ButtonAnim>();
    rt->gameObject()->AddComponent<SoundClickOnBtn>();
    // The icon keeps its touches off, so a tap on it reaches the button's background.
    Image* ic = Img("Icon", rt, icon);
    Center(ic->rectTransform(), {0, 0}, {iconSize, iconSize});
    return button;
}

// Fills one entry per screen shape in a ManualScaler. Only 4:3 and 3:2 have a scale under 1, and
// extraShrink multiplies every entry: 0.9 turns the 4:3 scale of 0.78 into 0.702. The offset is
// not multiplied.
void FitBelowPanels(RectTransform* holder, float extraShrink)
{
    auto* scaler = holder->gameObject()->AddComponent<ManualScaler>();
    auto set = [extraShrink](ManualScaler::RatioSetts& r, float scale, float y) {
        r.ScaleMultiplierKoeff = scale * extraShrink;
        r.PositionAddon = {0, y};
    };
    set(scaler->Ratio_4_x_3, 0.78f, -165);
    set(scaler->Ratio_3_x_2, 0.9f, -165);
    set(scaler->Ratio_5_x_3, 1.0f, -165);
    set(scaler->Ratio_16_x_9, 1.0f, -150);
    set(scaler->Ratio_19_5_x_10, 1.0f, -150);
    set(scaler->Ratio_18_x_9, 1.0f, -150);
    set(scaler->Ratio_18_5_x_9, 1.0f, -150);
    set(scaler->Ratio_18_7_x_9, 1.0f, -150);
    set(scaler->Ratio_19_x_9, 1.0f, -150);
    set(scaler->Ratio_19_3_x_9, 1.0f, -150);
    set(scaler->Ratio_19_5_x_9, 1.0f, -150);
}

Frame MakeFrame(const char* name, Transform* parent, Vector2 windowSize, const std::string& titleKey, float extraShrink)
{
    Frame f;
    RectTransform* root = Ui(name, parent);
    Stretch(root);
    // Switched off before anything is added, so a half-built popup is never shown. Showing it is
    // left to the screen's own code.
    root->gameObject()->SetActive(false);
    f.root = root->gameObject();

    // An empty file name gives an image without a sprite, which serves as a plain coloured sheet.
    f.fader = Img("Fader", root, "");
    Stretch(f.fader->rectTransform());
    f.fader->color = Color(0.02f, 0.01f, 0.03f, BaseScreen::mBackFadeValue);
    f.fader->raycastTarget = true; // the level behind does not take taps

    // the window sits below the lives and coins panels and shrinks on the short screens
    // ...and inside the safe area (the fader still dims the whole screen)
    RectTransform* safe = Ui("SafeArea", root);
    Stretch(safe);
    safe->gameObject()->AddComponent<SafeAreaFitter>();
    // The holder separates two jobs: the safe area sets the outer bounds, while the scaler shifts
    // and shrinks the holder. The window inside keeps the size the caller asked for, so its
    // contents can be laid out in fixed units.
    RectTransform* holder = Ui("WindowHolder", safe);
    Stretch(holder);
    FitBelowPanels(holder, extraShrink);
    Image* window = Img("Window", holder, "panel.png", {48, 48, 48, 48});
    Center(window->rectTransform(), {0, 0}, windowSize);
    window->color = kPanel;
    window->raycastTarget = true;
    f.window = window->rectTransform();

    // Without a title key no plate is made and f.title stays null.
    if (!titleKey.empty()) {
        Image* ribbon = Img("TitlePlate", f.window, "button_gold.png", {40, 40, 40, 40});
        // The plate straddles the window's top edge: its centre is 10 below the edge and it is 120
        // high, so it rises 50 above and reaches 70 below.
        Place(ribbon->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -10}, {windowSize.x * 0.72f, 120});
        f.title = LocText("Title", ribbon->rectTransform(), titleKey, 54, kDarkInk);
        Place(f.title->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {-40, -20});
    }
    return f;
}

// Only hands the rows and both heights to a FinishScreenRewardRows on the window; nothing is
// hidden or moved at this point.
void HideTimeRowWithoutTimer(RectTransform* window, RectTransform* starsRow, RectTransform* timeRow, float starsY,
                             float starsAloneY)
{
    auto* rows = window->gameObject()->AddComponent<FinishScreenRewardRows>();
    rows->starsRow = starsRow;
    rows->timeRowGroup = timeRow->gameObject()->AddComponent<CanvasGroup>();
    rows->starsRowY = starsY;
    rows->starsRowAloneY = starsAloneY;
}

void UseFrame(BaseScreen* screen, const Frame& frame, bool popup)
{
    screen->backgroundFaderImg = frame.fader;
    screen->windowRt = frame.window;
    screen->isPopup = popup;
}

RectTransform* AdBadge(Transform* parent, float height)
{
    // A gold rim round a dark plate, as the kit's other badges.
    Image* rim = Img("AdBadge", parent, "panel_inner.png", {30, 30, 30, 30});
    rim->color = kGold;
    RectTransform* rt = rim->rectTransform();
    // Raises a low badge so that text at the floor size still has 24 units to spare: a height of
    // 40 becomes 56, with a width of 86.8.
    const float h = std::max(height, static_cast<float>(kMinTextSize) + 24.0f);
    Center(rt, {0, 0}, {h * 1.55f, h});
    Image* plate = Img("Plate", rt, "panel_inner.png", {30, 30, 30, 30});
    // Being 8 smaller each way leaves a 4-unit gold rim on every side.
    Place(plate->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
    plate->color = Color(0.07f, 0.05f, 0.05f, 1.0f);
    TextLabel* text = Text("Text", rt, std::max(kMinTextSize, static_cast<int>(h * 0.52f)), kGold);
    Stretch(text->rectTransform());
    text->wrap = false;
    // The text is sized from the badge's height, so it must not be shrunk again.
    text->autoSize = false;
    text->SetText("AD");
    return rt;
}

// Accepts null, and calling it twice on one button still adds a single helper.
void NeedsInternet(Button* button)
{
    if (button && !button->GetComponent<NoInternetBtnHelper>())
        button->gameObject()->AddComponent<NoInternetBtnHelper>();
}

} // namespace screenkit
