/*
 * Builds a small find-the-shapes scene in code and runs it frame by frame. Build creates the
 * cameras, shapes, particle emitters and UI, wires their events to the DemoScene component and
 * keeps references there. Taps change the lit state held by the shapes; Update polls that state
 * and derives the counter, the ring, the confetti and the hint's spotlight from it. The hint runs
 * on one clock, mHintTime, which is negative while no hint is showing. When the context carries an
 * input script, ScheduleScript queues a playthrough, and it must run last because it copies
 * references that Build fills in.
 */
#include "dev/DemoScene.h"

#include <cmath>
#include <string>

#include "AppContext.h"
#include "dev/demo/DemoArt.h"
#include "dev/demo/DemoCameraControl.h"
#include "dev/demo/DemoTappable.h"
#include "engine/backend/headless/HeadlessInputScript.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

using namespace eng;

namespace {

// The hint's three phases in seconds: the spotlight closes in, holds, then opens out again.
// Together they last 2.4 s.
constexpr float kHintIn = 0.4f;
constexpr float kHintHold = 1.6f;
constexpr float kHintOut = 0.4f;

// A null parent gives an object of its own at the top level, as used for the two canvases.
RectTransform* MakeUi(const char* name, Transform* parent)
{
    GameObject* go = GameObject::Create(name, parent);
    return go->AddComponent<RectTransform>();
}

// Where the two anchors differ on an axis, sizeDelta is added to the span between them; where they
// coincide, it is the size itself. The title, anchored {0,1} to {1,1} with {-80, 80}, is therefore
// 80 narrower than its panel and 80 high.
void Place(RectTransform* rt, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 pos, Vector2 sizeDelta)
{
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(pos);
}

// Leaves the rect unplaced and the colour untouched; callers set both, using the returned label.
TextLabel* MakeText(const char* name, Transform* parent, const std::string& text, int size, HorizontalAlign align)
{
    RectTransform* rt = MakeUi(name, parent);
    auto* label = rt->gameObject()->AddComponent<TextLabel>();
    label->SetText(text);
    label->fontSize = size;
    label->horizontalAlign = align;
    label->verticalAlign = VerticalAlign::Middle;
    return label;
}

// The label is stretched over the whole button, so it follows whatever size the caller gives the
// button afterwards. The button itself is returned unplaced.
Button* MakeButton(const char* name, Transform* parent, const std::shared_ptr<Sprite>& sprite, Color color,
                   const std::string& text)
{
    RectTransform* rt = MakeUi(name, parent);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->sprite = sprite;
    img->type = Image::Type::Sliced;
    img->color = color;
    auto* button = rt->gameObject()->AddComponent<Button>();
    TextLabel* label = MakeText("Label", rt, text, 44, HorizontalAlign::Center);
    Place(label->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    label->fontFamily = "bold";
    return button;
}

// One row of the table Build turns into objects. The polygon and the aim are in pixels of a square
// image with sides of length size, while position, rotation and scale are in the world, so Build
// converts the first two to centred coordinates with y up.
struct ShapeSpec {
    const char* name;
    std::vector<Vector2> polygon;
    int size;
    Color color;
    Vector3 position;
    float rotation;
    Vector3 scale;
    int order;
    Vector2 aim;  // a point inside the outline, pixels of the shape (y down)
};

// Corners 0 and 2 are diagonal opposites, so their midpoint is the centre whatever the pivot is. A
// rect under a canvas needs the canvas's conversion to screen pixels; without one the midpoint is
// returned as it is.
Vector2 ScreenCentreOf(const RectTransform* rt)
{
    Vector3 c[4];
    rt->GetWorldCorners(c);
    const Canvas* canvas = rt->GetComponentInParent<Canvas>();
    const Vector2 mid{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    return canvas ? canvas->CanvasToScreen(mid) : mid;
}

}  // namespace

DemoScene* DemoScene::Build(const AppContext& context)
{
    GameObject* root = GameObject::Create("Demo");
    DemoScene* demo = root->AddComponent<DemoScene>();

    // Cameras: the main one clears the screen and sees the UI's canvas space (draws no sprites);
    // the gameplay camera shows the picture in the upper part of the screen.
    GameObject* mainCamGo = GameObject::Create("Main Camera", root);
    auto* mainCam = mainCamGo->AddComponent<Camera>();
    // The lower depth has this camera drawn before the gameplay camera, so its full-screen clear
    // does not wipe the picture.
    mainCam->depth = -1;
    mainCam->cullingMask = 0;
    // The orthographic size is half the height: 960 around y 960 covers 0 to 1920, and on a 9:16
    // screen the width is 1080 around x 540.
    mainCam->orthographicSize = 960;
    mainCam->backgroundColor = Color(0.09f, 0.08f, 0.12f);
    mainCamGo->transform()->SetPosition({540, 960, -10});
    mainCam->SetAsMain();

    GameObject* camGo = GameObject::Create("Gameplay Camera", root);
    auto* cam = camGo->AddComponent<Camera>();
    // The bottom edge at 0.42 of the screen matches the top anchor of the UI panel; move both
    // together or the two areas overlap or leave a gap.
    cam->rect = Rect(0, 0.42f, 1, 0.58f);
    cam->orthographicSize = 768;
    cam->backgroundColor = Color(0, 0, 0);
    camGo->transform()->SetPosition({1024, 768, -10});
    auto* control = camGo->AddComponent<DemoCameraControl>();
    // Taps on the shapes have to be resolved through the camera that shows them, not through the
    // main one.
    PointerDispatcher::SetWorldCamera(cam);
    demo->mCamera = cam;
    demo->mCameraControl = control;

    // The picture and the shapes in it.
    GameObject* picture = GameObject::Create("Picture", root);
    picture->transform()->SetPosition({1024, 768, 0});
    auto* bg = picture->AddComponent<SpriteRenderer>();
    bg->sprite = Sprite::Create(DemoArt::Room());

    // The order of the rows matters: ScheduleScript taps shapes by index, and the hint picks the
    // first unlit one. The title texts and the counter's starting "0/5" state the number five by
    // hand, while Update counts the real entries.
    const std::vector<ShapeSpec> specs = {
        {"Star", DemoArt::Star(180, 5, 0.45f), 180, Color(1.0f, 0.8f, 0.2f), {420, 960, 0}, 0, {1, 1, 1}, 10, {90, 90}},
        {"Hexagon", DemoArt::RegularPolygon(160, 6), 160, Color(0.3f, 0.8f, 0.5f), {1480, 520, 0}, 15, {1, 1, 1}, 10, {80, 80}},
        {"Triangle", DemoArt::RegularPolygon(170, 3), 170, Color(0.9f, 0.35f, 0.3f), {700, 380, 0}, -20, {1, 1, 1}, 10, {85, 95}},
        {"Boot", DemoArt::LShape(150), 150, Color(0.4f, 0.5f, 0.95f), {1180, 1010, 0}, 0, {-1, 1, 1}, 10, {35, 75}},
        // Overlaps the star and is drawn over it: a tap on the overlap finds the gem first.
        {"Gem", DemoArt::Star(120, 8, 0.75f), 120, Color(0.85f, 0.4f, 0.9f), {500, 900, 0}, 0, {1, 1, 1}, 12, {60, 60}},
    };
    for (const ShapeSpec& s : specs) {
        GameObject* go = GameObject::Create(s.name, root);
        go->transform()->SetPosition(s.position);
        go->transform()->SetLocalEulerAngles({0, 0, s.rotation});
        go->transform()->SetLocalScale(s.scale);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Create(DemoArt::Shape(s.size, s.size, s.polygon, s.color));
        r->sortingOrder = s.order;
        std::vector<Vector2> local;
        // Moves the origin from the image's top left corner to its centre and flips y. For the
        // 180-pixel star, (0, 0) becomes (-90, 90) and (180, 180) becomes (90, -90). The sprite
        // and the collider share the polygon, so what is seen is also what is hit.
        for (const Vector2& p : s.polygon) local.push_back({p.x - s.size * 0.5f, s.size * 0.5f - p.y});
        go->AddComponent<PolygonCollider2D>()->SetPaths({local});
        auto* tap = go->AddComponent<DemoTappable>();
        // Same conversion as the outline. The boot's aim (35, 75) in a 150-pixel image becomes
        // (-40, 0); its x scale of -1 then puts the point on the right when the script transforms
        // it to the world.
        tap->aimLocal = {s.aim.x - s.size * 0.5f, s.size * 0.5f - s.aim.y};
        demo->mShapes.emplace_back(tap);
        // The emitter is created only after this loop, so the handler looks it up through demo
        // when a shape lights up instead of capturing it here. All shapes share that one emitter,
        // which is moved to the shape before each burst.
        tap->onLit().Add(demo, [demo](DemoTappable* t) {
            if (ParticleEmitter* sparkle = demo->mSparkle.Get()) {
                sparkle->transform()->SetPosition(t->transform()->position());
                sparkle->Emit(40);
            }
        });
    }

    GameObject* sparkleGo = GameObject::Create("Sparkle", root);
    auto* sparkle = sparkleGo->AddComponent<ParticleEmitter>();
    sparkle->sprite = Sprite::Create(DemoArt::Dot(32));
    // Keeps the emitter quiet on its own; particles come from the Emit call in the shapes'
    // handler.
    sparkle->playOnEnable = false;
    sparkle->Stop(true);
    sparkle->sortingOrder = 50;
    sparkle->speed = {120, 420};
    sparkle->lifetime = {0.4f, 0.9f};
    sparkle->startSize = {18, 36};
    sparkle->startColor = Color(1.0f, 0.95f, 0.6f, 1.0f);
    sparkle->endColor = Color(1.0f, 0.7f, 0.3f, 0.0f);
    demo->mSparkle = sparkle;

    // The UI column.
    RectTransform* hud = MakeUi("HUD", nullptr);
    hud->gameObject()->AddComponent<CanvasScaler>();
    hud->gameObject()->AddComponent<Canvas>()->uiCamera = mainCam;

    // The 36-pixel borders keep the corners unstretched; of the 96-pixel image only the middle 24
    // pixels stretch with the panel.
    const auto panelSprite = Sprite::Create(DemoArt::Panel(96, 28, Color(0.96f, 0.92f, 0.84f), Color(0.45f, 0.3f, 0.2f)),
                                            {0.5f, 0.5f}, Vector4(36, 36, 36, 36));
    // Drawn in white so each Image can tint it: the same sprite serves the buttons, the name
    // field, and the slider's track and fill.
    const auto buttonSprite = Sprite::Create(DemoArt::Panel(96, 40, Color(1, 1, 1), Color(0.8f, 0.8f, 0.85f)),
                                             {0.5f, 0.5f}, Vector4(44, 44, 44, 44));
    const auto ringSprite = Sprite::Create(DemoArt::Ring(200, 26, Color(1, 1, 1)));
    const auto discSprite = Sprite::Create(DemoArt::Ring(72, 36, Color(1, 1, 1)));

    RectTransform* panel = MakeUi("Panel", hud);
    // On a 1080 by 1920 canvas the anchors span 1080 by 806.4, and the negative sizeDelta leaves a
    // panel of 1032 by 766.4.
    Place(panel, {0, 0}, {1, 0.42f}, {0.5f, 0.5f}, {0, -4}, {-48, -40});
    auto* panelImage = panel->gameObject()->AddComponent<Image>();
    panelImage->sprite = panelSprite;
    panelImage->type = Image::Type::Sliced;

    TextLabel* title = MakeText("Title", panel, "Find the five hidden shapes", 52, HorizontalAlign::Center);
    Place(title->rectTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-80, 80});
    title->color = Color(0.25f, 0.15f, 0.1f);
    title->fontFamily = "bold";

    TextLabel* arabic = MakeText("TitleArabic", panel, "ابحث عن الأشكال الخمسة المخفية", 48, HorizontalAlign::Right);
    Place(arabic->rectTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -115}, {-120, 80});
    arabic->rightToLeft = true;
    arabic->color = Color(0.35f, 0.2f, 0.15f);

    RectTransform* ringBack = MakeUi("RingBack", panel);
    Place(ringBack, {0, 1}, {0, 1}, {0, 1}, {70, -220}, {220, 220});
    auto* ringBackImage = ringBack->gameObject()->AddComponent<Image>();
    ringBackImage->sprite = ringSprite;
    ringBackImage->color = Color(0.45f, 0.3f, 0.2f, 0.25f);
    // The coloured ring lies exactly over the faint one, so the unfilled part still shows as a
    // track.
    RectTransform* ring = MakeUi("Ring", ringBack);
    Place(ring, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* ringImage = ring->gameObject()->AddComponent<Image>();
    ringImage->sprite = ringSprite;
    ringImage->type = Image::Type::Filled;
    ringImage->fillMethod = FillMethod::Radial360;
    ringImage->fillOrigin = FillOrigin::Top;
    // Starts empty; Update moves it towards the share of shapes found.
    ringImage->fillAmount = 0;
    ringImage->color = Color(0.95f, 0.55f, 0.15f);
    ringImage->raycastTarget = false;
    demo->mRing = ringImage;
    TextLabel* counter = MakeText("Counter", ringBack, "0/5", 56, HorizontalAlign::Center);
    Place(counter->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    counter->color = Color(0.25f, 0.15f, 0.1f);
    counter->fontFamily = "bold";
    demo->mCounter = counter;

    Button* hint = MakeButton("HintButton", panel, buttonSprite, Color(0.3f, 0.55f, 0.95f), "Hint");
    Place(hint->gameObject()->GetComponent<RectTransform>(), {1, 1}, {1, 1}, {1, 1}, {-70, -225}, {320, 120});
    hint->onClick().Add(demo, [demo] { demo->ShowHint(); });
    demo->mHintButton = hint->gameObject()->GetComponent<RectTransform>();
    Button* reset = MakeButton("ResetButton", panel, buttonSprite, Color(0.95f, 0.5f, 0.25f), "Reset");
    // The hint button's right edge is at -70 and it is 320 wide, so it ends at -390; -420 leaves a
    // gap of 30. Changing the hint's width means changing this offset too.
    Place(reset->gameObject()->GetComponent<RectTransform>(), {1, 1}, {1, 1}, {1, 1}, {-420, -225}, {250, 120});
    reset->onClick().Add(demo, [demo] { demo->ResetShapes(); });
    demo->mResetButton = reset->gameObject()->GetComponent<RectTransform>();

    // A name field: tap it and type (Return or a tap elsewhere ends the edit).
    RectTransform* field = MakeUi("NameField", panel);
    Place(field, {0, 1}, {1, 1}, {0.5f, 1}, {0, -470}, {-140, 100});
    auto* fieldBack = field->gameObject()->AddComponent<Image>();
    fieldBack->sprite = buttonSprite;
    fieldBack->type = Image::Type::Sliced;
    fieldBack->color = Color(1, 1, 1);
    TextLabel* fieldText = MakeText("Text", field, "", 44, HorizontalAlign::Left);
    Place(fieldText->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, 0});
    fieldText->color = Color(0.25f, 0.15f, 0.1f);
    TextLabel* fieldHint = MakeText("Placeholder", field, "Your name", 44, HorizontalAlign::Left);
    Place(fieldHint->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, 0});
    // The text's own colour at 0.4 alpha, so the placeholder reads as fainter than typed text.
    fieldHint->color = Color(0.25f, 0.15f, 0.1f, 0.4f);
    auto* nameField = field->gameObject()->AddComponent<InputField>();
    nameField->textComponent = fieldText;
    nameField->placeholder = fieldHint;
    nameField->characterLimit = 24;
    demo->mNameField = field;

    TextLabel* zoomLabel = MakeText("ZoomLabel", panel, "Zoom", 44, HorizontalAlign::Left);
    Place(zoomLabel->rectTransform(), {0, 0}, {0, 0}, {0, 0}, {70, 80}, {200, 80});
    zoomLabel->color = Color(0.25f, 0.15f, 0.1f);
    RectTransform* slider = MakeUi("ZoomSlider", panel);
    // In a panel 1032 wide the slider is 612 wide and centred at 606, so it runs from 300 to 912,
    // clear of the label that ends at 270.
    Place(slider, {0, 0}, {1, 0}, {0.5f, 0}, {90, 100}, {-420, 44});
    auto* sliderBack = slider->gameObject()->AddComponent<Image>();
    sliderBack->sprite = buttonSprite;
    sliderBack->type = Image::Type::Sliced;
    sliderBack->color = Color(0.45f, 0.3f, 0.2f, 0.35f);
    RectTransform* fill = MakeUi("Fill", slider);
    auto* fillImage = fill->gameObject()->AddComponent<Image>();
    fillImage->sprite = buttonSprite;
    fillImage->type = Image::Type::Sliced;
    fillImage->color = Color(0.95f, 0.55f, 0.15f);
    // Fill and handle let the pointer through, so a press anywhere on the slider lands on the
    // object that holds the Slider component.
    fillImage->raycastTarget = false;
    RectTransform* handle = MakeUi("Handle", slider);
    handle->SetSizeDelta({72, 28});
    auto* handleImage = handle->gameObject()->AddComponent<Image>();
    handleImage->sprite = discSprite;
    handleImage->color = Color(0.45f, 0.3f, 0.2f);
    handleImage->raycastTarget = false;
    auto* zoomSlider = slider->gameObject()->AddComponent<Slider>();
    zoomSlider->fillRect = fill;
    zoomSlider->handleRect = handle;
    zoomSlider->SetValueWithoutNotify(0);
    // Slider and camera control drive each other. The way back uses SetValueWithoutNotify, so a
    // zoom by wheel or pinch moves the handle without sending the value to the control a second
    // time.
    zoomSlider->onValueChanged().Add(demo, [control](float v) { control->SetZoom01(v); });
    control->onZoomChanged().Add(demo, [zoomSlider](float v) { zoomSlider->SetValueWithoutNotify(v); });
    demo->mZoomSlider = zoomSlider;

    GameObject* confettiGo = GameObject::Create("Confetti", panel);
    confettiGo->AddComponent<RectTransform>()->SetAnchoredPosition({0, 300});
    auto* confetti = confettiGo->AddComponent<ParticleEmitter>();
    confetti->playOnEnable = false;
    confetti->Stop(true);
    // Sprays upwards within 40 degrees of vertical, and gravity brings it back: a particle going
    // straight up at 1300 peaks after 1300 / 1400, about 0.93 s, still within the shortest
    // lifetime of 1.2 s.
    confetti->angle = {50, 130};
    confetti->speed = {700, 1300};
    confetti->gravity = {0, -1400};
    confetti->lifetime = {1.2f, 2.0f};
    confetti->startSize = {18, 30};
    confetti->endSizeFactor = 1.0f;
    // Leaves room for one whole burst of 160 from Update, but not for two at once.
    confetti->maxParticles = 300;
    confetti->endColor = Color(1, 1, 1, 0.0f);
    confetti->palette = {Color(0.95f, 0.3f, 0.3f), Color(0.3f, 0.7f, 0.95f), Color(0.95f, 0.85f, 0.2f),
                         Color(0.4f, 0.85f, 0.4f), Color(0.85f, 0.45f, 0.9f)};
    demo->mConfetti = confetti;

    // The hint's spotlight, over everything.
    RectTransform* overlay = MakeUi("Overlay", nullptr);
    overlay->gameObject()->AddComponent<Canvas>()->sortOrder = 10;
    overlay->gameObject()->AddComponent<CanvasScaler>();
    RectTransform* spot = MakeUi("Spotlight", overlay);
    Place(spot, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* spotImage = spot->gameObject()->AddComponent<Image>();
    spotImage->material = Material::CreateSpotlight();
    spotImage->color = Color(0, 0, 0, 0.72f);
    // The overlay covers the full screen above the HUD, so it must not catch the pointer; shapes
    // and buttons stay usable during a hint.
    spotImage->raycastTarget = false;
    // Hidden until ShowHint switches it on; Update hides it again.
    spot->gameObject()->SetActive(false);
    demo->mSpotlight = spotImage;

    // Must stay after everything above: the script copies the button and name field references
    // while it is being queued.
    if (context.script) demo->ScheduleScript(context);
    return demo;
}

// Counts from the shapes each time instead of keeping a tally, so a reset or a tap needs no
// bookkeeping here. References that no longer resolve are skipped.
int DemoScene::foundCount() const
{
    int n = 0;
    for (const auto& s : mShapes)
        if (s && s->lit()) ++n;
    return n;
}

// Only starts the clock and shows the overlay; Update chooses the target and animates. A press
// during a running hint is ignored, so it neither restarts nor prolongs it.
void DemoScene::ShowHint()
{
    if (!mSpotlight || mHintTime >= 0.0f) return;
    mHintTime = 0.0f;
    mSpotlight->gameObject()->SetActive(true);
}

// Clearing mCelebrated lets the confetti fire again on the next full set. The counter and the ring
// need no reset, since Update follows the lit states.
void DemoScene::ResetShapes()
{
    for (auto& s : mShapes)
        if (s) s->SetLit(false);
    mCelebrated = false;
}

// The score part comes first because the hint part returns early in most situations: no hint
// running, no spotlight or camera, or the hint just over.
void DemoScene::Update()
{
    const int found = foundCount();
    const int total = static_cast<int>(mShapes.size());
    if (TextLabel* counter = mCounter.Get()) counter->SetText(std::to_string(found) + "/" + std::to_string(total));
    if (Image* ring = mRing.Get()) {
        const float target = total > 0 ? static_cast<float>(found) / static_cast<float>(total) : 0.0f;
        // At 1.5 per second, one find of five (0.2) takes about 0.13 s to fill. The same step runs
        // the ring back down after a reset.
        ring->fillAmount = Mathf::MoveTowards(ring->fillAmount, target, Time::deltaTime() * 1.5f);
    }
    // The flag makes this fire once per full set; without it a new burst would start on every
    // frame while all shapes are lit.
    if (found == total && total > 0 && !mCelebrated) {
        mCelebrated = true;
        if (ParticleEmitter* confetti = mConfetti.Get()) confetti->Emit(160);
    }

    Image* spot = mSpotlight.Get();
    Camera* cam = mCamera.Get();
    if (mHintTime < 0.0f || !spot || !cam) return;
    // Chosen afresh each frame: if the player finds the hinted shape while the spotlight is up, it
    // moves to the next unlit one.
    DemoTappable* target = nullptr;
    for (auto& s : mShapes)
        if (s && !s->lit()) {
            target = s.Get();
            break;
        }
    mHintTime += Time::deltaTime();
    const float end = kHintIn + kHintHold + kHintOut;
    // Ends when the time is up or nothing is left to point at, so a hint asked for with all shapes
    // found closes at the next update. Setting -1 is what allows ShowHint to start again.
    if (!target || mHintTime >= end) {
        spot->gameObject()->SetActive(false);
        mHintTime = -1.0f;
        return;
    }
    // The spotlight centre is the target's screen point, -1..1 across the screen.
    const Canvas* canvas = spot->GetComponentInParent<Canvas>();
    const Vector3 screen = cam->WorldToScreenPoint(target->transform()->position());
    // Size times scale factor gives the canvas in screen pixels, the unit of the point above.
    const Vector2 size = canvas ? canvas->size() * canvas->scaleFactor() : Vector2{1080, 1920};
    Material& m = *spot->material;
    // Example: x 810 on a screen 1080 wide gives 810 / 1080 * 2 - 1 = 0.5, halfway from the centre
    // to the right edge.
    m.SetVector("_Position", {screen.x / size.x * 2 - 1, screen.y / size.y * 2 - 1, 0, 0});
    m.SetFloat("_Aspect", size.y / size.x);
    m.SetFloat("_SmoothStep", 0.6f);
    float radius = 2.2f;
    // Shrinks from 20 to 2.2 and later grows from 2.2 to 30. At 0.2 s the radius is 11.1; at 2.2
    // s, halfway through the last phase, it is 16.1.
    if (mHintTime < kHintIn) radius = Mathf::Lerp(20.0f, 2.2f, mHintTime / kHintIn);
    else if (mHintTime > kHintIn + kHintHold) radius = Mathf::Lerp(2.2f, 30.0f, (mHintTime - kHintIn - kHintHold) / kHintOut);
    m.SetFloat("_Radius", radius);
}

// Nothing is tapped here: each call appends a step or a wait, and the steps run later, in this
// order. They capture this, so the component has to outlive the script.
void DemoScene::ScheduleScript(const AppContext& context)
{
    HeadlessInputScript& s = *context.script;
    // The step keeps a copy of the callback but only the pointer to the name, so names must be
    // string literals or live as long.
    auto shot = [request = context.requestScreenshot](const char* name) { return [request, name] { request(name); }; };
    // Taps are aimed when they happen: the camera moves during the script.
    auto tapShape = [this, &s](int index) {
        s.Do([this, index] {
            DemoTappable* t = mShapes[static_cast<size_t>(index)].Get();
            Camera* cam = mCamera.Get();
            if (!t || !cam) return;
            // Goes through the full transform, so the aim point follows the shape's rotation and
            // the boot's mirroring.
            const Vector3 p = cam->WorldToScreenPoint(t->transform()->TransformPoint({t->aimLocal.x, t->aimLocal.y, 0}));
            Input::FeedMouseDown(p.x, p.y, false);
        });
        s.Wait(1);
        // Releases where the press left the pointer, so the gesture has no movement and is not a
        // drag.
        s.Do([] { Input::FeedMouseUp(Input::mousePosition().x, Input::mousePosition().y); });
        s.Wait(2);
    };
    // Takes the reference by value because the step runs after this function has returned; if the
    // rect is gone by then, no press is sent.
    auto tapUi = [&s](Ref<RectTransform> rt) {
        s.Do([rt] {
            if (RectTransform* r = rt.Get()) {
                const Vector2 p = ScreenCentreOf(r);
                Input::FeedMouseDown(p.x, p.y, false);
            }
        });
        s.Wait(1);
        s.Do([] { Input::FeedMouseUp(Input::mousePosition().x, Input::mousePosition().y); });
        s.Wait(2);
    };

    s.Wait(8).Do(shot("demo_01_start"));
    // The star's aim is its centre at (420, 960), 100 units from the gem's centre and outside the
    // gem's 120-unit square, so the tap reaches the star although the gem is drawn over part of
    // it.
    tapShape(0);
    tapShape(4);
    s.Wait(6).Do(shot("demo_02_two_found"));
    // Two wheel notches zoom in around the picture's centre; then a one-finger pan to the left.
    s.Do([this] {
        if (Camera* cam = mCamera.Get()) {
            const Vector2 c = cam->pixelRect().center();
            Input::FeedWheel(c.x, c.y, 3);
        }
    });
    s.Wait(4).Do([this] {
        if (Camera* cam = mCamera.Get()) {
            const Vector2 c = cam->pixelRect().center();
            Input::FeedWheel(c.x, c.y, 3);
        }
    });
    s.Wait(5).Do(shot("demo_03_zoomed"));
    s.Press(700, 1500);
    // Ten steps of 30 pixels, one per wait, take the pointer from 700 to 400, where it is
    // released.
    for (int i = 1; i <= 10; ++i) s.Wait(1).MoveTo(700.0f - 30.0f * i, 1500);
    s.Wait(1).Release(400, 1500).Wait(3).Do(shot("demo_04_panned")).Wait(1);
    tapUi(mHintButton);
    s.Wait(30).Do(shot("demo_05_hint"));
    s.Wait(80);
    // Drag the zoom slider back to the left end: zoomed out again.
    s.Do([this] {
        if (Slider* sl = mZoomSlider.Get()) {
            const Vector2 c = ScreenCentreOf(sl->gameObject()->GetComponent<RectTransform>());
            Input::FeedMouseDown(c.x, c.y, false);
        }
    });
    for (int i = 1; i <= 8; ++i) s.Wait(1).Do([i] { Input::FeedMouseMove(Input::mousePosition().x - 60.0f * i, Input::mousePosition().y); });
    s.Wait(1).Do([] { Input::FeedMouseUp(Input::mousePosition().x, Input::mousePosition().y); });
    s.Wait(3).Do(shot("demo_06_slider"));
    // The three shapes still unlit: hexagon, triangle and boot. The star and the gem were tapped
    // at the start.
    tapShape(1);
    tapShape(2);
    tapShape(3);
    s.Wait(20).Do(shot("demo_07_all_found"));
    // The tap has to come before the text, as it is what gives the field the input.
    tapUi(mNameField);
    s.Text("Quill").Wait(1).Text("moss").Wait(2).Do(shot("demo_08_typed"));
}
