/*
 * Plays one score pop-up at the pointer: it rises 50 units while fading out, then deactivates
 * itself. Being inactive is what marks it as free for reuse by the pool. Disabling or destroying
 * the object kills the running sequence, so switching it off from outside is enough to cancel it.
 */
#include "game/SuccessIcon.h"

#include "localization/LocalizationManager.h"

#include "engine/input/Input.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <string>

void SuccessIcon::Awake()
{
    if (!mRt)
        mRt = GetComponent<eng::RectTransform>();
    if (!mCg)
        mCg = GetComponent<eng::CanvasGroup>();
}

void SuccessIcon::StartAnim(int points)
{
    mSeq.Kill();
    gameObject()->SetActive(true);
    if (eng::TextLabel* text = counterText.Get())
        text->SetText(LocalizationManager::FormatPlusValue("+", std::to_string(points)));
    eng::CanvasGroup* cg = mCg.Get();
    // The previous run ended at alpha 0, so it must be made opaque again.
    if (cg)
        cg->alpha = 1.0f;
    eng::RectTransform* rt = mRt.Get();
    if (eng::Camera* cam = eng::Camera::main(); cam && rt) {
        // A touch wins over the mouse position; with several touches the first is used.
        const eng::Vector2 pointer = eng::Input::touchCount() > 0 ? eng::Input::GetTouch(0).position
                                                                   : eng::Input::mousePosition();
        eng::Vector3 world = cam->ScreenToWorldPoint(eng::Vector3(pointer));
        // Keeps the icon's own depth, since the converted point's z comes from the camera.
        world.z = rt->position().z;
        rt->SetPosition(world);
    }
    eng::Ref<eng::CanvasGroup> cgRef = cg;
    eng::Sequence s = eng::Sequence::Create();
    if (rt) {
        // Read after the move above, so the rise starts at the pointer: from y 120 it ends at 170.
        const eng::Vector2 start = rt->anchoredPosition();
        eng::Ref<eng::RectTransform> rtRef = rt;
        s.Append(eng::Tweens::To([rtRef] { return rtRef ? rtRef->anchoredPosition().y : 0.0f; },
                                 [rtRef](float y) {
                                     if (rtRef)
                                         rtRef->SetAnchoredPosition({rtRef->anchoredPosition().x, y});
                                 },
                                 start.y + 50.0f, 0.5f)
                     .SetEase(eng::Ease::OutSine));
    }
    // The fade lasts 0.6 s against 0.5 s for the rise, so it decides when the icon is released.
    s.Join(eng::Tweens::To([cgRef] { return cgRef ? cgRef->alpha : 0.0f; },
                           [cgRef](float a) {
                               if (cgRef)
                                   cgRef->alpha = a;
                           },
                           0.0f, 0.6f)
               .SetEase(eng::Ease::Linear));
    s.SetLink(this);
    s.OnComplete([this] { gameObject()->SetActive(false); });
    mSeq = s;
}

void SuccessIcon::OnDisable()
{
    mSeq.Kill();
}

void SuccessIcon::OnDestroy()
{
    mSeq.Kill();
}
