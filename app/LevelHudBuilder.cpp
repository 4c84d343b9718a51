/*
 * Builds the HUD of a level in code, as a tree of UI objects, and ties the game's components to
 * it. Build makes the canvas, the two bars, the icon pools, the tutorial layer, the hint sparkles
 * and the audio, and collects pointers to them in a Hud. The order of its steps counts: the
 * tutorial layer and the SceneShifter copy pointers that the bars have put into the Hud, and the
 * tutorial layer is made after the other HUD parts so that it is drawn above them. Once the
 * controller and the UIManager exist, the Connect functions hand them the pointers from that same
 * Hud.
 */
#include "LevelHudBuilder.h"

#include "screens/ScreenKit.h"

#include "game/BombContainer.h"
#include "game/BoosterHintBtn.h"
#include "game/CamScroll.h"
#include "game/CamZoomInfo.h"
#include "game/ComboIndicator.h"
#include "game/ComboScoreManager.h"
#include "game/HOGamePlayController.h"
#include "game/ItemPreviewImage.h"
#include "game/ItemsContainer.h"
#include "game/LevelText.h"
#include "game/MissIconsPool.h"
#include "game/StarsScoreText.h"
#include "game/SuccessIcon.h"
#include "game/SuccessIconsPool.h"
#include "game/TimerText.h"
#include "game/gameplay/TutorArrow.h"
#include "game/gameplay/TutorContinueBtn.h"
#include "game/gameplay/TutorFocusControl.h"
#include "game/gameplay/TutorHand.h"
#include "game/gameplay/TutorInfoText.h"
#include "game/gameplay/TutorialGameUI.h"
#include "game/gameplay/TutorialManager.h"
#include "game/missIcon.h"
#include "ui/BannerSafeArea.h"
#include "ui/ButtonAnim.h"
#include "ui/GlowText.h"
#include "ui/ManualScaler.h"
#include "ui/SceneShifter.h"
#include "ui/MusicController.h"
#include "ui/SoundClickOnBtn.h"
#include "ui/SoundsController.h"
#include "ui/UIManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/objects/GameObject.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

#include <memory>
#include <string>

using namespace eng;

namespace {

// Art, rectangles and images come from the screens' kit; the HUD's labels and buttons are its own
// (single-line labels, buttons that tint when pressed).
using screenkit::Art;
using screenkit::Img;
using screenkit::Place;
using screenkit::Stretch;
using screenkit::Ui;

// Labels take no taps, so a label on a button does not swallow the press meant for the button. The
// label is only created here; the caller has to place or stretch it.
TextLabel* Text(const char* name, Transform* parent, const std::string& text, int size, HorizontalAlign align,
                Color color = Color::white())
{
    RectTransform* rt = Ui(name, parent);
    auto* label = rt->gameObject()->AddComponent<TextLabel>();
    label->SetText(text);
    label->fontSize = size;
    label->fontFamily = "bold";
    label->horizontalAlign = align;
    label->verticalAlign = VerticalAlign::Middle;
    label->wrap = false;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

// A label with a brighter copy behind it for the glow flash.
GlowText* Glowing(const char* name, Transform* parent, int size, HorizontalAlign align, Color color)
{
    RectTransform* rt = Ui(name, parent);
    // The glow is created before the main text so that it lies behind it, and it is 6 points
    // larger so that it shows around the edges: a 44 point count gets a 50 point glow. It stays
    // inactive until a flash is wanted.
    TextLabel* glow = Text("Glow", rt, "", size + 6, align, Color(1.0f, 0.95f, 0.6f, 1.0f));
    Stretch(glow->rectTransform());
    glow->gameObject()->SetActive(false);
    TextLabel* main = Text("Text", rt, "", size, align, color);
    Stretch(main->rectTransform());
    // The component sits on the holder of both labels, so a caller that places the returned
    // GlowText's RectTransform moves the text and its glow together.
    auto* g = rt->gameObject()->AddComponent<GlowText>();
    g->mainText = main;
    g->glowText = glow;
    return g;
}

// Makes a square button with a centred icon, the press animation and the click sound. The caller
// still has to place it, and passes the size again when it does.
Button* IconButton(const char* name, Transform* parent, const std::string& back, const std::string& icon, float size,
                   float iconSize)
{
    Image* bg = Img(name, parent, back, {40, 40, 40, 40});
    // The background is what catches the taps for the whole button, and as targetGraphic it is
    // also what gets tinted.
    bg->raycastTarget = true;
    RectTransform* rt = bg->rectTransform();
    rt->SetSizeDelta({size, size});
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->targetGraphic = bg;
    rt->gameObject()->AddComponent<ButtonAnim>();
    rt->gameObject()->AddComponent<SoundClickOnBtn>();
    Image* ic = Img("Icon", rt, icon);
    Place(ic->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {iconSize, iconSize});
    return button;
}

// Fills in the top half of the Hud: container, bar, timer, combo and pause button. Everything on
// the bar is anchored to its left edge, its middle or its right edge, so the groups keep their
// distance from those points when the width changes.
void BuildTopBar(LevelHudBuilder::Hud& hud, RectTransform* root)
{
    const Color ink(0.98f, 0.95f, 0.88f, 1.0f);
    RectTransform* container = Ui("TopContainer", root);
    // Place takes the lower and upper anchor, the pivot, the offset and the size. Where the
    // anchors lie apart the size is added to the parent's, so this strip is as wide as its parent
    // and kTopBarHeight high.
    Place(container, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, LevelHudBuilder::kTopBarHeight});
    hud.topContainer = container;

    Image* bar = Img("TopBar", container, "panel.png", {36, 36, 36, 36});
    // Being 24 smaller than the container in both directions, the bar leaves a margin of 12 on
    // every side.
    Place(bar->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, -24});
    bar->color = Color(0.22f, 0.16f, 0.2f, 0.92f);
    bar->raycastTarget = true; // a tap on the bar is not a miss on the picture behind it
    hud.topBar = bar->rectTransform();
    container->gameObject()->AddComponent<ManualScaler>();

    // Level number, top left.
    TextLabel* level = Text("LevelText", bar->rectTransform(), "", 40, HorizontalAlign::Left, ink);
    Place(level->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {36, 34}, {260, 56});
    level->gameObject()->AddComponent<LevelText>()->text = level;

    // Stars under it.
    RectTransform* stars = Ui("Stars", bar->rectTransform());
    Place(stars, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {30, -34}, {240, 64});
    Image* starIcon = Img("Icon", stars, "icon_star.png");
    Place(starIcon->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {60, 60});
    GlowText* starsText = Glowing("Count", stars, 44, HorizontalAlign::Left, Color(1.0f, 0.86f, 0.35f, 1.0f));
    // Stretched over the 240 wide row, the count is 240 - 70 = 170 wide and starts at 70, which
    // keeps it clear of the 60 wide star.
    Place(starsText->GetComponent<RectTransform>(), {0, 0}, {1, 1}, {0, 0.5f}, {70, 0}, {-70, 0});
    auto* starsScore = stars->gameObject()->AddComponent<StarsScoreText>();
    starsScore->starsText = starsText;
    starsScore->icon = starIcon;

    // Timer in the middle, on a darker plate.
    Image* timerPlate = Img("TimerPanel", bar->rectTransform(), "panel_inner.png", {30, 30, 30, 30});
    Place(timerPlate->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-10, 22}, {300, 94});
    timerPlate->color = Color(0.1f, 0.07f, 0.1f, 0.85f);
    Image* tutorBack = Img("TutorBack", timerPlate->rectTransform(), "particle_glow.png");
    // Reaches 40 beyond the plate on each side, 380x174 around a 300x94 plate, so the glow shows
    // around it. It is a child of the plate and starts hidden; TimerText gets the pointer to it.
    Place(tutorBack->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {80, 80});
    tutorBack->gameObject()->SetActive(false);
    Image* clock = Img("Icon", timerPlate->rectTransform(), "icon_timer.png");
    Place(clock->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {18, 0}, {76, 76});
    GlowText* timerText = Glowing("Time", timerPlate->rectTransform(), 58, HorizontalAlign::Center, Color::white());
    // The text box is 300 - 90 = 210 wide and its centre is moved 40 to the right, to make room
    // for the clock on the left.
    Place(timerText->GetComponent<RectTransform>(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 0}, {-90, 0});
    auto* timer = timerPlate->gameObject()->AddComponent<TimerText>();
    timer->icon = clock;
    timer->text = timerText;
    timer->tutorBackImg = tutorBack;
    hud.timer = timer;
    hud.timerPanel = timerPlate->gameObject();

    // Combo under the timer: multiplier and its draining bar, inside the bar's border.
    RectTransform* combo = Ui("Combo", bar->rectTransform());
    // The timer above spans -25 to 69 around the bar's middle and this row spans -61 to -29, so
    // only 4 units separate them. Making either one taller means moving the other.
    Place(combo, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-10, -45}, {300, 32});
    // One group covers the bar and the multiplier, so the indicator can fade both with a single
    // value.
    auto* comboGroup = combo->gameObject()->AddComponent<CanvasGroup>();
    Image* comboBack = Img("BarBack", combo, "bar_back.png", {12, 12, 12, 12});
    // The bar is 300 - 100 = 200 wide with its centre at 190, so it runs from 90 to 290. The
    // multiplier label below runs from -6 to 90 and ends exactly where the bar begins.
    Place(comboBack->rectTransform(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {40, 0}, {-100, 18});
    Image* comboFill = Img("BarFill", comboBack->rectTransform(), "bar_fill.png");
    Stretch(comboFill->rectTransform());
    // A filled image is cut off at fillAmount instead of being resized, so the bar drains from
    // right to left without squeezing its art. It starts empty.
    comboFill->type = Image::Type::Filled;
    comboFill->fillMethod = FillMethod::Horizontal;
    comboFill->fillOrigin = FillOrigin::Left;
    comboFill->fillAmount = 0.0f;
    // Clear of the text floor (12 CSS pixels on a phone), not on it.
    GlowText* multiplier = Glowing("Multiplier", combo, 38, HorizontalAlign::Left, Color::white());
    Place(multiplier->GetComponent<RectTransform>(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {-6, 0}, {96, 46});
    auto* indicator = combo->gameObject()->AddComponent<ComboIndicator>();
    indicator->progressImg = comboFill;
    indicator->multiplierText = multiplier;
    indicator->mCG = comboGroup;
    hud.combo = indicator;

    // Pause, top right.
    Button* pause = IconButton("PauseBtn", bar->rectTransform(), "button_dark.png", "icon_pause.png", 120, 72);
    // Anchor and pivot are both on the right, so the button's right edge stays 30 inside the bar
    // at any width.
    Place(pause->GetComponent<RectTransform>(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-30, 0}, {120, 120});
    hud.pauseBtn = pause;
}

// Builds one cell of the items panel, centred at x. The cell is only the frame; the picture, the
// bomb badge and the fuse all belong to the Item object inside it, which also carries the
// ItemPreviewImage that is returned.
ItemPreviewImage* BuildSlot(Transform* parent, int index, float x, const std::shared_ptr<Material>& silhouette)
{
    const std::string name = "Slot" + std::to_string(index);
    Image* cell = Img(name.c_str(), parent, "cell.png", {24, 24, 24, 24});
    Place(cell->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {x, 0}, {150, 150});

    RectTransform* slotRt = Ui("Item", cell->rectTransform());
    Stretch(slotRt);
    auto* picture = slotRt->gameObject()->AddComponent<Image>();
    picture->raycastTarget = false;
    Place(slotRt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {124, 124});

    // The bomb badge and its fuse.
    Image* badge = Img("Bomb", slotRt, "icon_bomb.png");
    Place(badge->rectTransform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-6, -6}, {64, 64});
    badge->gameObject()->AddComponent<BombContainer>();
    Image* track = Img("Fuse", slotRt, "bar_back.png", {10, 10, 10, 10});
    // The fuse is 124 - 16 = 108 wide and starts 14 below the picture. The picture's lower edge is
    // 17 above the cell's, so the fuse still ends 3 units inside the 150 high cell.
    Place(track->rectTransform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, -14}, {-16, 18});
    Image* fill = Img("Fill", track->rectTransform(), "bar_fill.png", {8, 8, 8, 8});
    Place(fill->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill->color = Color(1.0f, 0.45f, 0.2f, 1.0f);
    auto* slider = track->gameObject()->AddComponent<Slider>();
    // The slider only displays the fuse; the player must not be able to drag it.
    slider->interactable = false;
    slider->fillRect = fill->rectTransform();

    auto* preview = slotRt->gameObject()->AddComponent<ItemPreviewImage>();
    preview->img = picture;
    preview->bombContainer = badge->gameObject();
    preview->bombProgress = slider;
    // The slots share one material, so a change to it shows in all of them.
    preview->silhuetteMatAndroid = silhouette;
    // Only the Item is switched off, together with its badge and fuse. The cell stays visible, so
    // a slot without an item looks like an empty frame.
    slotRt->gameObject()->SetActive(false);
    return preview;
}

// Has to run before the tutorial layer, which copies hud.items and hud.hintBtn, and before Build
// uses hud.bottomBand.
void BuildBottomBar(LevelHudBuilder::Hud& hud, RectTransform* root)
{
    // The band the bottom bar sits in rises above a banner ad while one shows.
    RectTransform* band = Ui("BottomBand", root);
    Place(band, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 250});
    hud.bottomBand = band->gameObject()->AddComponent<BannerSafeArea>();

    // The container is a rect of its own inside the band: the band carries the BannerSafeArea,
    // while the container is what SceneShifter is given as its panel. Merging the two would put
    // both movements on one rect.
    RectTransform* container = Ui("BottomContainer", band);
    Place(container, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 250});
    hud.bottomContainer = container;

    Image* bar = Img("BottomBar", container, "panel.png", {36, 36, 36, 36});
    Place(bar->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, -24});
    bar->color = Color(0.22f, 0.16f, 0.2f, 0.92f);
    // As on the top bar, a tap here must not count as a miss on the picture.
    bar->raycastTarget = true;
    hud.bottomBar = bar->rectTransform();
    container->gameObject()->AddComponent<ManualScaler>();

    RectTransform* panel = Ui("ItemsPanel", bar->rectTransform());
    // The panel is 210 narrower than the bar and moved 95 to the left, so it starts 10 from the
    // bar's left edge and ends 200 before the right one. The hint button takes up 22 to 192 of
    // that gap. The tutorial offsets count on the same 95.
    Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-95, 0}, {-210, 0});
    auto* items = panel->gameObject()->AddComponent<ItemsContainer>();
    std::shared_ptr<Material> silhouette = Material::CreateSilhouette();
    silhouette->SetVector("_Color", {0.93f, 0.86f, 0.72f, 1.0f});
    // The slots are centred at 90, 250, 410, 570 and 730. With cells 150 wide that leaves 10
    // between neighbours, and the last one ends at 805, so the panel must be at least that wide to
    // hold them all.
    for (int i = 0; i < 5; ++i)
        items->images.emplace_back(BuildSlot(panel, i, 90.0f + i * 160.0f, silhouette));
    hud.items = items;

    Button* hint = IconButton("HintBtn", bar->rectTransform(), "button_gold.png", "icon_hint.png", 170, 110);
    Place(hint->GetComponent<RectTransform>(), {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-107, 0}, {170, 170});
    Image* badge = Img("Counter", hint->transform(), "cell.png", {20, 20, 20, 20});
    Place(badge->rectTransform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-16, -16}, {66, 66});
    badge->color = Color(0.85f, 0.2f, 0.25f, 1.0f);
    TextLabel* count = Text("Count", badge->rectTransform(), "0", 38, HorizontalAlign::Center);
    Stretch(count->rectTransform());
    // The ad badge and the counter hang on the same corner of the button and overlap, so
    // BoosterHintBtn gets them as two separate panels.
    RectTransform* adsRt = screenkit::AdBadge(hint->transform(), 60);
    // Passing the badge's own sizeDelta back keeps the size that AdBadge gave it; only the
    // position changes.
    Place(adsRt, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-26, -14}, adsRt->sizeDelta());
    Image* ads = adsRt->gameObject()->GetComponent<Image>();
    auto* booster = hint->gameObject()->AddComponent<BoosterHintBtn>();
    booster->btn = hint;
    booster->countText = count;
    booster->counterPanel = badge->gameObject();
    booster->adsPanel = ads->gameObject();
    hud.hintBtn = booster;
}

// Both readouts are children of the middle area, so they follow it when it changes size.
void BuildZoomReadouts(LevelHudBuilder::Hud& hud, RectTransform* middle)
{
    TextLabel* zoom = Text("ZoomText", middle, "", 38, HorizontalAlign::Right, Color(1, 1, 1, 0.9f));
    Place(zoom->rectTransform(), {1, 1}, {1, 1}, {1, 1}, {-30, -14}, {220, 50});
    // Only the label is switched off. CamZoomInfo sits on a separate holder that stays active, so
    // it is not switched off along with the text it controls.
    zoom->gameObject()->SetActive(false);
    RectTransform* holder = Ui("ZoomInfo", middle);
    Place(holder, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
    holder->gameObject()->AddComponent<CamZoomInfo>()->zoomText = zoom;

    Image* track = Img("ScrollTrack", middle, "bar_back.png", {8, 8, 8, 8});
    // Runs along the bottom of the middle area, 60 in from each side and 14 above its lower edge.
    Place(track->rectTransform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 14}, {-120, 12});
    track->color = Color(1, 1, 1, 0.35f);
    Image* thumb = Img("Thumb", track->rectTransform(), "bar_fill.png", {6, 6, 6, 6});
    // The thumb starts as long as the track. Its pivot is on the left edge, so a change of width
    // leaves that edge in place.
    Place(thumb->rectTransform(), {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    auto* scroll = thumb->gameObject()->AddComponent<CamScroll>();
    scroll->curScrollType = CamScroll::ScrollType::Horizontal; // hides itself until the player zooms in
    (void)hud;
}

// Four icons are made in advance and kept inactive, so that showing points for a found item does
// not have to build UI objects during play.
SuccessIconsPool* BuildSuccessIcons(RectTransform* root)
{
    RectTransform* poolRt = Ui("SuccessIcons", root);
    Stretch(poolRt);
    auto* pool = poolRt->gameObject()->AddComponent<SuccessIconsPool>();
    for (int i = 0; i < 4; ++i) {
        RectTransform* rt = Ui("SuccessIcon", poolRt);
        // Anchored to the lower left corner with the pivot in the middle, so a position set later
        // is the icon's centre measured from that corner, whatever the screen size.
        Place(rt, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {220, 90});
        auto* cg = rt->gameObject()->AddComponent<CanvasGroup>();
        // An icon floats over the picture, so it must let taps through to the items underneath.
        cg->blocksRaycasts = false;
        TextLabel* text = Text("Points", rt, "+5", 64, HorizontalAlign::Center, Color(1.0f, 0.86f, 0.3f, 1.0f));
        // gold on a white plate or a pale wall needs a dark rim to be read
        text->outlineWidth = 5.0f;
        text->outlineColor = Color(0.25f, 0.12f, 0.02f, 1.0f);
        Stretch(text->rectTransform());
        auto* icon = rt->gameObject()->AddComponent<SuccessIcon>();
        icon->counterText = text;
        icon->mRt = rt;
        icon->mCg = cg;
        // Switched off only after its references are set, so the pool receives icons that are
        // ready to be shown.
        rt->gameObject()->SetActive(false);
        pool->iconsPool.emplace_back(icon);
    }
    return pool;
}

// Arranged like the success icons: four inactive icons, anchored to the lower left corner and
// transparent to taps.
MissIconsPool* BuildMissIcons(RectTransform* root)
{
    RectTransform* poolRt = Ui("MissIcons", root);
    Stretch(poolRt);
    auto* pool = poolRt->gameObject()->AddComponent<MissIconsPool>();
    for (int i = 0; i < 4; ++i) {
        RectTransform* rt = Ui("MissIcon", poolRt);
        Place(rt, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {110, 110});
        auto* cg = rt->gameObject()->AddComponent<CanvasGroup>();
        cg->blocksRaycasts = false;
        Image* cross = Img("Cross", rt, "icon_close.png");
        Stretch(cross->rectTransform());
        cross->color = Color(1.0f, 0.3f, 0.3f, 1.0f);
        TextLabel* penalty = Text("Penalty", rt, "-3", 56, HorizontalAlign::Center, Color(1.0f, 0.35f, 0.3f, 1.0f));
        // The penalty is centred 80 above the cross and is 70 high, so it spans 45 to 115 and
        // overlaps the top 10 units of the 110 high cross.
        Place(penalty->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {160, 70});
        auto* icon = rt->gameObject()->AddComponent<missIcon>();
        icon->cg = cg;
        // The penalty's rect is passed on its own, so the text can move without the cross.
        icon->textRT = penalty->rectTransform();
        icon->penaltyText = penalty;
        rt->gameObject()->SetActive(false);
        pool->icons.emplace_back(icon);
    }
    return pool;
}

// The outer rect is a small anchor point: placing it on a target brings the ripple and the hand
// along. Ripple, hand and finger are separate rects, so each can be animated without disturbing
// that position.
TutorHand* BuildTutorHand(RectTransform* root)
{
    RectTransform* rt = Ui("TutorHand", root);
    Place(rt, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    Image* ripple = Img("Ripple", rt, "particle_glow.png");
    Place(ripple->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 150});
    RectTransform* hand = Ui("Hand", rt);
    // The pivot decides which point of the art touches the target: on the 170 square hand it is 34
    // from the left and 17 below the top. If the art changes, the pivot has to follow the
    // fingertip.
    Place(hand, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.2f, 0.9f}, {0, 0}, {170, 170});
    Image* finger = Img("Finger", hand, "tutor_hand.png");
    Stretch(finger->rectTransform());
    auto* tutor = rt->gameObject()->AddComponent<TutorHand>();
    tutor->handRT = hand;
    tutor->circleRT = ripple->rectTransform();
    tutor->fingerRT = finger->rectTransform();
    tutor->mRT = rt;
    rt->gameObject()->SetActive(false);
    return tutor;
}

// The tutorial layer, drawn above the rest of the HUD: the spotlight (which also keeps taps off
// the picture and the HUD while a step shows), the arrow, the explanation and the continue button.
void BuildTutorialLayer(LevelHudBuilder::Hud& hud, RectTransform* root)
{
    RectTransform* layer = Ui("TutorialLayer", root);
    Stretch(layer);

    Image* fader = Img("Fader", layer, "panel_inner.png");
    Stretch(fader->rectTransform());
    fader->color = Color(0, 0, 0, 0.6f);

    RectTransform* focusRt = Ui("Focus", layer);
    Stretch(focusRt);
    auto* focusImg = focusRt->gameObject()->AddComponent<Image>();
    focusImg->material = Material::CreateSpotlight();
    focusImg->color = Color(0.02f, 0.01f, 0.03f, 0.78f);
    focusImg->raycastTarget = true;
    auto* focus = focusRt->gameObject()->AddComponent<TutorFocusControl>();
    focus->Image = focusImg;
    focus->SetSmoothStep(1.2f);

    RectTransform* arrowRt = Ui("Arrow", layer);
    Place(arrowRt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 150});
    Image* arrowImg = Img("Img", arrowRt, "tutor_arrow.png");
    // The picture hangs 60 below the centre of its parent. TutorArrow gets both rects, so the
    // arrow can be placed with one and moved to and fro with the other.
    Place(arrowImg->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {150, 150});
    auto* arrow = arrowRt->gameObject()->AddComponent<TutorArrow>();
    arrow->mRt = arrowRt;
    arrow->imgRt = arrowImg->rectTransform();

    Image* infoBack = Img("Info", layer, "panel.png", {36, 36, 36, 36});
    Place(infoBack->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {820, 190});
    infoBack->color = Color(0.22f, 0.16f, 0.2f, 0.96f);
    TextLabel* info = Text("Text", infoBack->rectTransform(), "", 46, HorizontalAlign::Center);
    // Padding all round: the bubble grows with a long text rather than let it touch the rim.
    Place(info->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-96, -72});
    // Text() turns wrapping off, so it has to be switched on again here; otherwise a long
    // explanation would run out of the bubble in a single line. At the starting size the text has
    // 820 - 96 = 724 units of width.
    info->wrap = true;
    info->fontFamily = "default";
    auto* infoText = infoBack->gameObject()->AddComponent<TutorInfoText>();
    infoText->mInfoText = info;
    infoText->mRt = infoBack->rectTransform();

    Button* cont = screenkit::TextButton("ContinueBtn", layer, "button_gold.png", "key_continue_btn", {460, 140});
    Place(cont->GetComponent<RectTransform>(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {460, 140});
    auto* contBtn = cont->gameObject()->AddComponent<TutorContinueBtn>();
    contBtn->mBtn = cont;

    auto* ui = layer->gameObject()->AddComponent<TutorialGameUI>();
    ui->FaderImg = fader;
    ui->focusControl = focus;
    ui->arrow = arrow;
    ui->infoText = infoText;
    ui->continueBtn = contBtn;
    // These two come from the bottom bar. If this ran before BuildBottomBar, the component would
    // keep pointers that had not been set yet.
    ui->boosterBtnHint = hud.hintBtn;
    ui->itemsContainer = hud.items;
    // A reference, so the assignments below go straight into the component and not into a copy.
    TutorialGameUI::ShiftAddons& a = ui->shiftAddons;
    a.ShiftAddonArrowForHint = {0, 190};
    // The hint button is near the right edge and the bubble reaches 410 to either side of its
    // centre, so the bubble is moved left. For the bomb it is moved right instead.
    a.ShiftAddonInfoForHint = {-330, 420};
    a.RotationArrowForHint = {0, 0, 0};
    a.ShiftAddonArrowForSilhouette = {0, 230};
    // The 95 cancels the 95 by which the items panel is moved left in its bar, so the bubble is
    // centred on the bar and not on the panel. The spotlight offsets below use it in the same way;
    // change them together.
    a.ShiftAddonInfoForSilhouette = {95, 470};
    a.RotationArrowForSilhouette = {0, 0, 180}; // the art points up; turned to point down at the bar
    a.ShiftAddonArrowForBomb = {0, 180};
    a.ShiftAddonInfoForBomb = {340, 420};
    a.RotationArrowForBomb = {0, 0, 180};
    // The spotlight circle is centred below the items panel so that its top arc frames the bar;
    // how far below depends on how tall the screen is against its width.
    a.ShiftAddonFocusForSilhouette_4_X_3 = {95, -432};
    a.ShiftAddonFocusForSilhouette_3_X_2 = {95, -591};
    a.ShiftAddonFocusForSilhouette_16_X_10 = {95, -695};
    a.ShiftAddonFocusForSilhouette_5_X_3 = {95, -768};
    a.ShiftAddonFocusForSilhouette_17_X_10 = {95, -806};
    a.ShiftAddonFocusForSilhouette_16_X_9 = {95, -897};
    // The lines are not sorted by ratio: 18.5 to 9 is about 2.06, while 19.5 to 10 is 1.95.
    // Sorted, the values fall steadily from -432 at 1.33 to -1412 at 2.17, so an added ratio
    // should get a value between those of its neighbours.
    a.ShiftAddonFocusForSilhouette_18_5_X_9 = {95, -1255};
    a.ShiftAddonFocusForSilhouette_19_5_X_10 = {95, -1113};
    a.ShiftAddonFocusForSilhouette_18_X_9 = {95, -1179};
    a.ShiftAddonFocusForSilhouette_18_7_X_9 = {95, -1286};
    a.ShiftAddonFocusForSilhouette_19_X_9 = {95, -1332};
    a.ShiftAddonFocusForSilhouette_19_3_X_9 = {95, -1380};
    a.ShiftAddonFocusForSilhouette_19_5_X_9 = {95, -1412};
    hud.tutorialUI = ui;

    // The manager hangs on the root and not on the layer, so hiding the layer does not switch it
    // off. It gets its references later, in ConnectTutorial.
    hud.tutorialManager = GameObject::Create("TutorialManager", root)->AddComponent<TutorialManager>();
}

} // namespace

// The HUD and the audio go under parent, the sparkles under world. The returned Hud holds plain
// pointers into those trees, so it is of use only as long as the objects live.
LevelHudBuilder::Hud LevelHudBuilder::Build(Transform* parent, Transform* world)
{
    Hud hud;
    RectTransform* root = Ui("LevelHUD", parent);
    hud.canvas = root->gameObject()->AddComponent<Canvas>();
    root->gameObject()->AddComponent<CanvasScaler>();
    hud.canvas->Refresh();

    // The bars and the items panel keep clear of a phone's notch and home bar; the picture, the
    // icons over it and the tutorial's layer still fill the screen.
    RectTransform* safe = Ui("SafeArea", root);
    Stretch(safe);
    safe->gameObject()->AddComponent<SafeAreaFitter>();
    hud.safeArea = safe;

    RectTransform* middle = Ui("MiddleContainer", safe);
    // The height is 440 less than the safe area's and the centre is 30 higher, which leaves 250
    // free below, the height of the bottom band, and 190 above. If the band's height changes,
    // these numbers have to change too.
    Place(middle, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 30}, {0, -440});
    hud.middleContainer = middle;

    BuildTopBar(hud, safe);
    BuildBottomBar(hud, safe);
    // Registers the middle area with the band, so that it can give way when a banner pushes the
    // band up. Both must exist by now, hence the place after BuildBottomBar.
    hud.bottomBand->stretchedAbove.emplace_back(middle);
    BuildZoomReadouts(hud, middle);
    hud.successIcons = BuildSuccessIcons(root);
    hud.missIcons = BuildMissIcons(root);
    hud.tutorHand = BuildTutorHand(root);

    // The copy of a found item that pops over it before it leaves.
    RectTransform* copy = Ui("FoundItemCopy", root);
    Place(copy, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // The copy lies over the picture, so it must not catch taps.
    copy->gameObject()->AddComponent<Image>()->raycastTarget = false;
    copy->gameObject()->SetActive(false);
    hud.foundItemCopy = copy->gameObject();
    BuildTutorialLayer(hud, root);

    // The bottom panel is passed with the band as its parent. The top bar has no band of its own,
    // so the same container serves as both panel and parent.
    auto* shifter = root->gameObject()->AddComponent<SceneShifter>();
    shifter->bottomPanelRT = hud.bottomContainer;
    shifter->parentBottomPanelRT = hud.bottomBand->GetComponent<RectTransform>();
    shifter->topPanelRT = hud.topContainer;
    shifter->parentTopPanelRT = hud.topContainer;
    hud.sceneShifter = shifter;

    // Sparkles on the hinted item, in the picture itself.
    GameObject* sparkles = GameObject::Create("HintParticles", world);
    auto* emitter = sparkles->AddComponent<ParticleEmitter>();
    emitter->sprite = Art("particle_star.png");
    // A high order, so the stars are drawn over the items of the picture.
    emitter->sortingOrder = 1000;
    emitter->emissionRate = 40.0f;
    emitter->loop = false;      // one burst per hint
    // 40 stars a second for 1.2 seconds make about 48 per hint. The last ones can live another 1.2
    // seconds, so the effect needs up to 2.4 seconds to disappear.
    emitter->duration = 1.2f;
    emitter->speed = {40, 160};
    emitter->lifetime = {0.5f, 1.2f};
    emitter->startSize = {26, 54};
    emitter->startColor = Color(1.0f, 0.95f, 0.6f, 1.0f);
    // Alpha goes down to 0, so each star fades out instead of vanishing at the end of its life.
    emitter->endColor = Color(1.0f, 0.7f, 0.3f, 0.0f);
    // A dark rim under each star, so the sparkle reads on a pale wall as well as on a dark floor.
    emitter->shadowColor = Color(0.12f, 0.06f, 0.02f, 0.85f);
    sparkles->SetActive(false);
    hud.hintParticles = sparkles;

    // The click of every HUD button and the music, following the player's settings.
    GameObject* audio = GameObject::Create("Audio", parent);
    auto* sounds = audio->AddComponent<SoundsController>();
    sounds->clickSound = AudioClip::Load("audio/click.wav", AudioClipKind::Sound);
    // The object is switched off while the MusicController is added, so the controller becomes
    // active only at SetActive(true) below, when its clip is already in place.
    audio->SetActive(false);
    auto* music = audio->AddComponent<MusicController>();
    music->musicClip = AudioClip::Load("audio/music_loop.wav", AudioClipKind::Music);
    audio->SetActive(true);
    return hud;
}

// Copies the pointers as they are, without checks, so the Hud has to come from Build. The camera
// and the combo manager are not part of the HUD and are supplied by the caller; the tutorial
// manager is handed over in ConnectTutorial.
void LevelHudBuilder::ConnectController(HOGamePlayController& controller, const Hud& hud, Camera* gameCamera,
                                        ComboScoreManager* combo)
{
    controller.hogCamera = gameCamera;
    controller.canvasUI = hud.canvas;
    controller.findItemCopyTemplate = hud.foundItemCopy;
    controller.missIconsPool = hud.missIcons;
    controller.successIconsPool = hud.successIcons;
    controller.hintBtn = hud.hintBtn;
    controller.pauseBtn = hud.pauseBtn;
    controller.tutorHand = hud.tutorHand;
    controller.sceneShifter = hud.sceneShifter;
    controller.hintParticlesGO = hud.hintParticles;
    controller.comboScoreManager = combo;
}

// The manager, the controller and the tutorial UI refer to one another, so they can be joined only
// after all of them exist. That is why this is a step of its own and not part of Build.
void LevelHudBuilder::ConnectTutorial(const Hud& hud, HOGamePlayController& controller)
{
    if (hud.tutorialManager)
        hud.tutorialManager->SetupDI(hud.tutorialUI, hud.timer);
    // Called even when there is no tutorial manager; the controller then receives a null pointer.
    controller.SetupDI(hud.tutorialManager);
    if (hud.tutorialUI)
        hud.tutorialUI->SetupDI(&controller);
}

// Gives the UIManager the containers and panels of the HUD. The hint button is used directly to
// get its rect, so hud.hintBtn must be set before this is called.
void LevelHudBuilder::ConnectUi(UIManager& ui, const Hud& hud, Camera* gameCamera)
{
    ui.gameCamera = gameCamera;
    ui.canvasGameUI = hud.canvas;
    ui.mainUITopContainer = hud.topContainer;
    ui.mainUIBottomContainer = hud.bottomContainer;
    ui.mainUIMiddleContainer = hud.middleContainer;
    ui.hintBtnRT = hud.hintBtn->GetComponent<RectTransform>();
    ui.timerTextPanel = hud.timerPanel;
    ui.itemsPreviewContainer = hud.items;
}
