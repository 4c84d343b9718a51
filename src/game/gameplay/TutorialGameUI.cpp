/*
 * Runs three one-time tutorial steps: the hint button, the silhouette panel and the bomb cell.
 * Each step is a task that freezes play, brings in a spotlight, shows an arrow and a text, waits
 * for a tap and then gives play back. The start methods admit a step only if none is running and
 * its stored flag is unset. Whatever way a step ends, it must pass through endTutor, which undoes
 * the pause, the input lock and the move of the hint button. Targets are handled as canvas
 * positions measured from the screen centre.
 */
#include "game/gameplay/TutorialGameUI.h"

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "game/BoosterHintBtn.h"
#include "game/HOGameSceneManager.h"
#include "game/ItemsContainer.h"
#include "game/gameplay/ILevelController_Tutorial.h"
#include "game/gameplay/TutorArrow.h"
#include "game/gameplay/TutorContinueBtn.h"
#include "game/gameplay/TutorFocusControl.h"
#include "game/gameplay/TutorInfoText.h"
#include "tools/ZephTools.h"
#include "ui/MainCanvas.h"

#include "engine/core/Log.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tasks/Completion.h"
#include "engine/tasks/NextFrame.h"
#include "engine/tasks/WaitSeconds.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <memory>

using Analytics = GameEventsAnalyticsManager;
using Ratio = ZephTools::RatioTypes;

namespace {
// The circle starts at this radius, moves to the step's own radius, and widens to the open radius
// when the step ends.
constexpr float kFocusStartRadius = 20.0f;
constexpr float kFocusOpenRadius = 30.0f;
constexpr float kFocusOpenSecs = 0.3f;
constexpr float kHintFocusRadius = 4.0f;
constexpr float kBombFocusRadius = 3.5f;
// Multiplied by screen height over width: a 1080 x 1920 screen gives 1.78 * 14, about 24.9, which
// is wider than the start radius.
constexpr float kSilhouetteRadiusPerShape = 14.0f;
constexpr float kPanelStepWaitSecs = 3.0f;
} // namespace

// Flips the horizontal part of the offsets in place, so a second call restores them. Rotations are
// not touched. A new offset that should mirror has to be added to this list.
void TutorialGameUI::ShiftAddons::Mirror()
{
    for (eng::Vector2* v : {&ShiftAddonArrowForHint, &ShiftAddonArrowForSilhouette, &ShiftAddonArrowForBomb,
                            &ShiftAddonInfoForHint, &ShiftAddonInfoForSilhouette, &ShiftAddonInfoForBomb,
                            &ShiftAddonFocusForSilhouette_4_X_3, &ShiftAddonFocusForSilhouette_3_X_2,
                            &ShiftAddonFocusForSilhouette_16_X_10, &ShiftAddonFocusForSilhouette_5_X_3,
                            &ShiftAddonFocusForSilhouette_17_X_10, &ShiftAddonFocusForSilhouette_16_X_9,
                            &ShiftAddonFocusForSilhouette_18_5_X_9, &ShiftAddonFocusForSilhouette_19_5_X_10,
                            &ShiftAddonFocusForSilhouette_18_X_9, &ShiftAddonFocusForSilhouette_18_7_X_9,
                            &ShiftAddonFocusForSilhouette_19_X_9, &ShiftAddonFocusForSilhouette_19_3_X_9,
                            &ShiftAddonFocusForSilhouette_19_5_X_9})
        v->x = -v->x;
}

eng::Vector2 TutorialGameUI::ShiftAddons::FocusForSilhouette(int ratioType) const
{
    switch (static_cast<Ratio>(ratioType)) {
    case Ratio::RATIO_4_X_3: return ShiftAddonFocusForSilhouette_4_X_3;
    case Ratio::RATIO_3_X_2: return ShiftAddonFocusForSilhouette_3_X_2;
    case Ratio::RATIO_16_X_10: return ShiftAddonFocusForSilhouette_16_X_10;
    case Ratio::RATIO_5_X_3: return ShiftAddonFocusForSilhouette_5_X_3;
    case Ratio::RATIO_17_X_10: return ShiftAddonFocusForSilhouette_17_X_10;
    case Ratio::RATIO_16_X_9: return ShiftAddonFocusForSilhouette_16_X_9;
    case Ratio::RATIO_18_5_X_9: return ShiftAddonFocusForSilhouette_18_5_X_9;
    case Ratio::RATIO_19_5_X_10: return ShiftAddonFocusForSilhouette_19_5_X_10;
    case Ratio::RATIO_18_X_9: return ShiftAddonFocusForSilhouette_18_X_9;
    case Ratio::RATIO_18_7_X_9: return ShiftAddonFocusForSilhouette_18_7_X_9;
    case Ratio::RATIO_19_X_9: return ShiftAddonFocusForSilhouette_19_X_9;
    case Ratio::RATIO_19_3_X_9: return ShiftAddonFocusForSilhouette_19_3_X_9;
    case Ratio::RATIO_19_5_X_9: return ShiftAddonFocusForSilhouette_19_5_X_9;
    // A ratio without its own case gets no shift, which leaves the spotlight centred on the
    // panel's position.
    default: return {0, 0};
    }
}

void TutorialGameUI::SetupDI(ILevelController_Tutorial* levelController)
{
    mLevelController = levelController;
}

void TutorialGameUI::OnEnable()
{
    // Only the first enable hides the pieces; later ones leave them in whatever state they are in.
    if (mFirstEnableDone)
        return;
    mFirstEnableDone = true;
    if (FaderImg)
        FaderImg->gameObject()->SetActive(false);
    if (arrow)
        arrow->gameObject()->SetActive(false);
    if (infoText)
        infoText->gameObject()->SetActive(false);
    if (continueBtn)
        continueBtn->gameObject()->SetActive(false);
    if (focusControl)
        focusControl->gameObject()->SetActive(false);
}

void TutorialGameUI::OnDisable()
{
    mSeq.Kill();
    // The tasks stop with the layer: give play back rather than leave it frozen.
    if (mRunning)
        endTutor();
}

void TutorialGameUI::OnDestroy()
{
    mSeq.Kill();
}

// Returns true once per key and records the showing straight away, before the step has run. A step
// cut short by leaving the level is therefore not offered again.
bool TutorialGameUI::takeFirstShow(const char* key)
{
    if (eng::PlayerPrefs::GetInt(key, -1) == 1)
        return false;
    eng::PlayerPrefs::SetInt(key, 1);
    eng::PlayerPrefs::Save();
    return true;
}

void TutorialGameUI::StartTutorHint(const std::string& hintItemName)
{
    // The running check comes first: a step turned away because another is on screen must not use
    // up its only showing.
    if (mRunning || !takeFirstShow(kHintShowedKey))
        return;
    StartTask(hintTask(hintItemName));
}

void TutorialGameUI::StartTutorSilhouette()
{
    if (mRunning || !takeFirstShow(kSilhouetteShowedKey))
        return;
    StartTask(panelTask(Kind::Silhouette));
}

void TutorialGameUI::StartTutorBomb()
{
    if (mRunning || !takeFirstShow(kBombShowedKey))
        return;
    StartTask(panelTask(Kind::Bomb));
}

eng::Vector2 TutorialGameUI::canvasRectSize() const
{
    // A main canvas that still has a zero side is passed over, because callers divide by this
    // size. The layer's own parent canvas comes next, then a fixed portrait size.
    if (MainCanvas* canvas = MainCanvas::Instance)
        if (canvas->RectWidth() > 0.0f && canvas->RectHeight() > 0.0f)
            return {canvas->RectWidth(), canvas->RectHeight()};
    if (eng::Canvas* own = GetComponentInParent<eng::Canvas>())
        return own->size();
    return {1080.0f, 1920.0f};
}

// Converts a target's world position to canvas units from the centre. On a 1080 x 1920 canvas and
// a 540 x 960 screen, the screen point (270, 720) becomes (270 * 2 - 540, 720 * 2 - 960) = (0,
// 480). A null target gives the centre.
eng::Vector2 TutorialGameUI::CanvasPosition(const eng::Transform* target) const
{
    if (!target)
        return {0, 0};
    const eng::Vector3 world = target->position();
    const eng::Vector2 size = canvasRectSize();
    eng::Camera* cam = eng::Camera::main();
    const float sw = static_cast<float>(eng::Screen::width());
    const float sh = static_cast<float>(eng::Screen::height());
    // Without a camera or screen size the world position is taken as canvas units counted from the
    // lower left corner.
    if (!cam || sw <= 0.0f || sh <= 0.0f)
        return {world.x - size.x * 0.5f, world.y - size.y * 0.5f};
    const eng::Vector3 screen = cam->WorldToScreenPoint(world);
    return {screen.x * size.x / sw - size.x * 0.5f, screen.y * size.y / sh - size.y * 0.5f};
}

eng::Vector2 TutorialGameUI::fitInfoShift(eng::Vector2 at, eng::Vector2 shift) const
{
    const TutorInfoText* text = infoText.Get();
    const eng::RectTransform* rt = text ? text->mRt.Get() : nullptr;
    if (!rt)
        return shift;
    // The authored offset, pulled in just enough that the explanation stays whole on screen
    // whichever slot or screen shape it points at.
    constexpr float kMargin = 20.0f;
    const eng::Vector2 half = canvasRectSize() * 0.5f;
    const eng::Rect r = rt->rect();
    // The floor of zero keeps the clamp range valid; a bubble too large for the canvas ends up
    // centred. With a half width of 540 and a bubble 600 wide the limit is 540 - 300 - 20 = 220,
    // so a target at 400 shifted by -100 lands on 220 instead of 300, and the returned shift is
    // -180.
    const float maxX = std::max(0.0f, half.x - r.width * 0.5f - kMargin);
    const float maxY = std::max(0.0f, half.y - r.height * 0.5f - kMargin);
    const eng::Vector2 centre{std::clamp(at.x + shift.x, -maxX, maxX), std::clamp(at.y + shift.y, -maxY, maxY)};
    return centre - at;
}

bool TutorialGameUI::levelGone() const
{
    return GlobalGameData::CurrentGameState != GlobalGameData::GameStates::InGame;
}

void TutorialGameUI::freezePlay()
{
    // Tells endTutor that there is a pause and an input lock to undo, and keeps other steps from
    // starting.
    mRunning = true;
    GlobalGameData::Pause = true;
    HOGameSceneManager::SetCanInput(false);
}

// Can be called again after a step has ended: the saved parent is cleared and mRunning is false by
// then, so the second call moves nothing and leaves the pause alone.
void TutorialGameUI::endTutor()
{
    if (BoosterHintBtn* hint = boosterBtnHint.Get()) {
        hint->OnClick().Remove(this);
        if (eng::Transform* parent = mHintBtnParent.Get()) {
            hint->transform()->SetParent(parent, true);
            // Set after the reparenting, since the index counts among the old parent's children;
            // it restores the button's place in their order.
            if (mHintBtnSiblingIndex >= 0)
                hint->transform()->SetSiblingIndex(mHintBtnSiblingIndex);
        }
    }
    mHintBtnParent = nullptr;
    mHintBtnSiblingIndex = -1;
    if (TutorContinueBtn* c = continueBtn.Get())
        c->OnClick().Remove(this);
    if (TutorFocusControl* f = focusControl.Get())
        f->gameObject()->SetActive(false);
    // Past this point only a step that froze play may release it, so a pause set elsewhere is not
    // lifted.
    if (!mRunning)
        return;
    mRunning = false;
    GlobalGameData::Pause = false;
    // The pause is lifted in any case, but input is not switched on once the game has left the
    // level.
    if (!levelGone())
        HOGameSceneManager::SetCanInput(true);
}

// Brings the spotlight in on a canvas position and returns when it has arrived, or when its object
// is destroyed or deactivated.
eng::Task TutorialGameUI::showFocus(eng::Vector2 pos, float radius)
{
    TutorFocusControl* focus = focusControl.Get();
    if (!focus)
        co_return;
    const eng::Vector2 size = canvasRectSize();
    // A fade left over from hideFocus would keep pulling the alpha set below towards zero.
    mSeq.Kill();
    if (eng::Image* img = focus->Image.Get()) {
        // Negative means not captured yet. The authored alpha is kept from the first showing
        // because hideFocus fades the image to zero, and later showings need the original value
        // back.
        if (mFocusAlpha < 0.0f)
            mFocusAlpha = img->color.a;
        img->color.a = mFocusAlpha;
    }
    focus->SetAspect(size.y / size.x);
    focus->gameObject()->SetActive(true);
    focus->SetRadius(kFocusStartRadius);
    eng::Completion<> arrived;
    // Canvas units become -1..1 around the centre: x = 270 on a 1080 wide canvas gives 2 * 270 /
    // 1080 = 0.5.
    focus->TweenFocus({2.0f * pos.x / size.x, 2.0f * pos.y / size.y}, radius, arrived.Callback());
    eng::Ref<TutorFocusControl> ref = focus;
    // Checking the object as well as the callback keeps the step from hanging if the spotlight
    // goes away in the middle of its move.
    while (!arrived.done() && ref && ref->gameObject()->activeInHierarchy())
        co_await eng::NextFrame();
}

// Opens the circle and fades the darkening together. The object stays active afterwards; endTutor
// is what deactivates it.
eng::Task TutorialGameUI::hideFocus()
{
    TutorFocusControl* focus = focusControl.Get();
    if (!focus || !focus->gameObject()->activeInHierarchy())
        co_return;
    eng::Completion<> opened;
    focus->TweenRadius(kFocusOpenRadius, opened.Callback());
    // The darkening fades as the circle opens, so no dark corner is left to vanish at once.
    if (eng::Image* img = focus->Image.Get()) {
        eng::Ref<eng::Image> ref = img;
        mSeq.Kill();
        mSeq = eng::Tweens::To([ref] { return ref ? ref->color.a : 0.0f; },
                               [ref](float a) {
                                   if (ref)
                                       ref->color.a = a;
                               },
                               0.0f, kFocusOpenSecs)
                   .SetLink(this);
    }
    eng::Ref<TutorFocusControl> ref = focus;
    while (!opened.done() && ref && ref->gameObject()->activeInHierarchy())
        co_await eng::NextFrame();
}

eng::Task TutorialGameUI::hintTask(std::string hintItemName)
{
    // Read before any wait, so the completion event reports the level on which the step began.
    const int level = GlobalGameData::Level();
    BoosterHintBtn* hint = boosterBtnHint.Get();
    eng::Transform* button = hint ? hint->transform() : nullptr;
    if (button) {
        // Lifted onto the tutorial layer so it stays lit above the spotlight's darkening.
        mHintBtnParent = button->parent();
        // Must be saved before the button moves to this layer, as the move changes its index.
        mHintBtnSiblingIndex = button->GetSiblingIndex();
        button->SetParent(transform(), true);
    }
    // Passed on before the first wait, so the level knows the item by the time the player taps.
    if (mLevelController)
        mLevelController->TutorialSetTutorHintItemName(hintItemName);
    GlobalGameData::IncreaseBoosterHint();
    freezePlay();
    // Listened to from the start: a tap while the spotlight is still coming in is the step's tap too
    // (it already spent the hint given), so the tutorial never asks for a second one.
    auto clicked = std::make_shared<bool>(false);
    // The listener shares ownership of the flag, so a click can still write to it even if the
    // task's own frame is gone.
    if (hint)
        hint->OnClick().Add(this, [clicked] { *clicked = true; });
    co_await showFocus(CanvasPosition(button), kHintFocusRadius);

    // Looked up again after each wait: the scene owns the button, not this task.
    hint = boosterBtnHint.Get();
    button = hint ? hint->transform() : nullptr;
    // The button is now a child of this layer, so its local position is in the layer's own space,
    // where the arrow and text are given their positions.
    const eng::Vector2 at = button ? eng::Vector2{button->localPosition().x, button->localPosition().y}
                                   : eng::Vector2{0, 0};
    if (TutorArrow* a = arrow.Get())
        a->ShowArrow(at, shiftAddons.ShiftAddonArrowForHint, {1, -1, 1}, shiftAddons.RotationArrowForHint, nullptr);
    if (TutorInfoText* t = infoText.Get())
        t->Show("key_tutor_hint", at, fitInfoShift(at, shiftAddons.ShiftAddonInfoForHint), nullptr);

    if (!hint)
        eng::Log::Warning("[TutorialGameUI] the hint tutorial has no hint button; it lets play go on");
    // With no button, or one that disappears, the loop ends and the step counts as completed
    // rather than keeping play frozen.
    while (boosterBtnHint && !*clicked) {
        // Leaving the level ends the step without the completion event and without the
        // hint-activated flag.
        if (levelGone()) {
            endTutor();
            co_return;
        }
        co_await eng::NextFrame();
    }

    if (BoosterHintBtn* h = boosterBtnHint.Get())
        h->OnClick().Remove(this);
    Analytics::SendEvent__tutorial_complete_step(Analytics::TutorialStepTypes::tap_to_get_help, level);
    eng::PlayerPrefs::SetInt(kHintActivatedKey, 1);
    eng::PlayerPrefs::Save();
    if (TutorArrow* a = arrow.Get())
        a->HideArrow(nullptr);
    if (TutorInfoText* t = infoText.Get())
        t->Hide(nullptr);
    // Play stays frozen until the circle has opened; only then does endTutor release it.
    co_await hideFocus();
    endTutor();
}

// Shared by the silhouette and bomb steps, which differ in target, radius, offsets and text. Both
// hold the explanation for a fixed time before offering the continue button.
eng::Task TutorialGameUI::panelTask(Kind kind)
{
    const int level = GlobalGameData::Level();
    freezePlay();
    eng::Vector2 p;
    float radius = kBombFocusRadius;
    if (kind == Kind::Silhouette) {
        ItemsContainer* panel = itemsContainer.Get();
        // A missing panel gives a null target and so the screen centre; the step still runs.
        p = CanvasPosition(panel ? panel->transform() : nullptr);
        const float sw = static_cast<float>(std::max(1, eng::Screen::width()));
        radius = static_cast<float>(eng::Screen::height()) / sw * kSilhouetteRadiusPerShape;
        // Only the spotlight gets the ratio's shift; p stays on the panel for the arrow and text
        // below.
        co_await showFocus(p + shiftAddons.FocusForSilhouette(static_cast<int>(ZephTools::GetCurRatio())), radius);
    } else {
        ItemsContainer* panel = itemsContainer.Get();
        eng::GameObject* cell = panel ? panel->TutorActionGetBombCell() : nullptr;
        // Play is already frozen here, so returning without endTutor would leave the level paused
        // and without input.
        if (!cell) {
            eng::Log::Warning("[TutorialGameUI] the bomb tutorial found no bomb cell; play goes on");
            endTutor();
            co_return;
        }
        p = CanvasPosition(cell->transform());
        co_await showFocus(p, kBombFocusRadius);
    }

    const bool silhouette = kind == Kind::Silhouette;
    if (TutorArrow* a = arrow.Get())
        a->ShowArrow(p, silhouette ? shiftAddons.ShiftAddonArrowForSilhouette : shiftAddons.ShiftAddonArrowForBomb,
                     {-1, 1, 1},
                     silhouette ? shiftAddons.RotationArrowForSilhouette : shiftAddons.RotationArrowForBomb, nullptr);
    if (TutorInfoText* t = infoText.Get())
        t->Show(silhouette ? "key_tutor_silhouette" : "key_tutor_bomb", p,
                fitInfoShift(p, silhouette ? shiftAddons.ShiftAddonInfoForSilhouette : shiftAddons.ShiftAddonInfoForBomb),
                nullptr);
    // The text stays up for these 3 s whatever the player does; the check for a left level resumes
    // in the loop below.
    co_await eng::WaitSeconds(kPanelStepWaitSecs);

    auto clicked = std::make_shared<bool>(false);
    if (TutorContinueBtn* button = continueBtn.Get()) {
        button->Show(nullptr);
        button->OnClick().Add(this, [clicked] { *clicked = true; });
    }
    // Without a continue button there is nothing to wait for, and the step finishes right after
    // the fixed delay.
    while (continueBtn && !*clicked) {
        if (levelGone()) {
            endTutor();
            co_return;
        }
        co_await eng::NextFrame();
    }

    // Looked up again because the button may have gone during the waits.
    TutorContinueBtn* button = continueBtn.Get();
    if (button)
        button->OnClick().Remove(this);
    Analytics::SendEvent__tutorial_complete_step(
        silhouette ? Analytics::TutorialStepTypes::object_silhouette : Analytics::TutorialStepTypes::object_bomb, level);
    if (TutorArrow* a = arrow.Get())
        a->HideArrow(nullptr);
    if (TutorInfoText* t = infoText.Get())
        t->Hide(nullptr);
    if (button)
        button->Hide(nullptr);
    co_await hideFocus();
    endTutor();
}
