/*
 * Loops a tap gesture and keeps it over the item that HOGameSceneManager reports. ShowAnim places
 * the hand and starts the sequence held in mSeq, and Update then places it again each frame while
 * a tutorial item exists. Hide only deactivates the object; the sequence itself is killed in
 * OnDisable, so that path must stay in place.
 */
#include "game/gameplay/TutorHand.h"

#include "game/HOGameHiddenItem.h"
#include "game/HOGameSceneManager.h"

#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void TutorHand::Awake()
{
    if (!mRT)
        mRT = GetComponent<eng::RectTransform>();
}

void TutorHand::Update()
{
    if (HOGameSceneManager::TutorialItem())
        placeOnItem();
}

void TutorHand::placeOnItem()
{
    // Asked for anew on each call, as the item or the gameplay camera may be gone by the next
    // frame; the hand then stays where it last stood.
    HOGameHiddenItem* item = HOGameSceneManager::TutorialItem();
    eng::Camera* game = HOGameSceneManager::HogCamera();
    eng::Camera* hud = eng::Camera::main();
    if (!item || !game || !mRT)
        return;
    const eng::Vector3 viewport = game->WorldToViewportPoint(item->CenteredWorldPos());
    eng::Vector3 world = hud && hud != game ? hud->ViewportToWorldPoint(viewport) : viewport;
    // Keeps the hand's own depth, so only x and y follow the item.
    world.z = mRT->position().z;
    mRT->SetPosition(world);
}

// Returns the circle to its start state: full size, opaque and hidden. It runs before the first
// loop and again at the end of each one.
void TutorHand::resetRipple()
{
    if (eng::RectTransform* circle = circleRT.Get()) {
        circle->SetLocalScale(eng::Vector3::one());
        if (auto* img = circle->GetComponent<eng::Image>())
            img->color.a = 1.0f;
        circle->gameObject()->SetActive(false);
    }
}

void TutorHand::ShowAnim()
{
    mSeq.Kill();
    gameObject()->SetActive(true);
    placeOnItem();
    if (eng::RectTransform* finger = fingerRT.Get())
        finger->SetLocalEulerAngles(eng::Vector3::zero());
    resetRipple();
    eng::RectTransform* hand = handRT.Get();
    eng::RectTransform* finger = fingerRT.Get();
    eng::RectTransform* circle = circleRT.Get();
    if (!hand)
        return;
    eng::Ref<eng::RectTransform> circleRef = circle;
    // Timeline: the hand swells from 0 to 0.3 s, presses with the finger until 0.5 s, then the
    // circle spreads and fades while the hand recovers until 1.3 s.
    eng::Sequence s = eng::Sequence::Create();
    s.Append(eng::Tweens::Scale(hand, 1.05f, 0.3f).SetEase(eng::Ease::Linear));
    s.Append(eng::Tweens::Scale(hand, 0.9f, 0.2f).SetEase(eng::Ease::Linear));
    if (finger)
        s.Join(eng::Tweens::LocalRotate(finger, {55, 0, 0}, 0.2f).SetEase(eng::Ease::Linear));
    s.AppendCallback([circleRef] {
        if (circleRef)
            circleRef->gameObject()->SetActive(true);
    });
    if (circle) {
        eng::Image* ripple = circle->GetComponent<eng::Image>();
        eng::Ref<eng::Image> rippleRef = ripple;
        s.Append(eng::Tweens::Scale(circle, 1.5f, 0.8f).SetEase(eng::Ease::Linear));
        s.Join(eng::Tweens::To([rippleRef] { return rippleRef ? rippleRef->color.a : 0.0f; },
                               [rippleRef](float a) {
                                   if (rippleRef)
                                       rippleRef->color.a = a;
                               },
                               0.0f, 0.8f)
                   .SetEase(eng::Ease::Linear));
    } else {
        // Without a circle, this fills the same 0.8 s, so the loop keeps its length.
        s.AppendInterval(0.8f);
    }
    if (finger)
        s.Join(eng::Tweens::LocalRotate(finger, {0, 0, 0}, 0.3f).SetEase(eng::Ease::Linear));
    s.Join(eng::Tweens::Scale(hand, 1.0f, 0.8f).SetEase(eng::Ease::Linear));
    s.AppendCallback([this] { resetRipple(); });
    s.SetLoops(-1, eng::LoopType::Restart);
    s.SetLink(this);
    mSeq = s;
}

void TutorHand::Hide()
{
    gameObject()->SetActive(false);
}

void TutorHand::OnDisable()
{
    mSeq.Kill();
}

void TutorHand::OnDestroy()
{
    mSeq.Kill();
}
