/*
 * Sweeps the cursor along x with one endless tween and, on each update, converts its world
 * position to a screen point for the event's listeners. StartMove doesn't rewind, so ResetCursor
 * comes first when a sweep must begin at x = 0.
 */
#include "ui/FinishScreenMultiplyPanelCursor.h"

#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

eng::RectTransform* FinishScreenMultiplyPanelCursor::RT()
{
    if (!mRT)
        mRT = GetComponent<eng::RectTransform>();
    return mRT.Get();
}

void FinishScreenMultiplyPanelCursor::ResetCursor()
{
    mSeq.Kill();
    if (eng::RectTransform* rt = RT())
        rt->SetAnchoredPosition({0.0f, rt->anchoredPosition().y});
}

void FinishScreenMultiplyPanelCursor::StartMove(float moveZoneWidth)
{
    mSeq.Kill();
    mUsedCamera = eng::Camera::main();
    eng::RectTransform* rt = RT();
    if (!rt)
        return;
    // The tween's lambdas check this reference on each call, so they skip a RectTransform that is
    // gone.
    eng::Ref<eng::RectTransform> ref = rt;
    // After a reset and with a width of 600, x runs from 0 to 600 in 1.5 s and back in the next
    // 1.5 s.
    mSeq = eng::Tweens::To([ref] { return ref ? ref->anchoredPosition().x : 0.0f; },
                           [ref](float x) {
                               if (ref)
                                   ref->SetAnchoredPosition({x, ref->anchoredPosition().y});
                           },
                           moveZoneWidth, kSweepSecs)
               .SetEase(eng::Ease::InOutCubic)
               .SetLoops(-1, eng::LoopType::Yoyo)
               .SetLink(this)
               .OnUpdate([this] { reportScreenPos(); });
}

void FinishScreenMultiplyPanelCursor::StopCursor()
{
    mSeq.Kill();
}

void FinishScreenMultiplyPanelCursor::reportScreenPos()
{
    eng::Camera* cam = mUsedCamera.Get();
    eng::RectTransform* rt = RT();
    if (!cam || !rt)
        return;
    const eng::Vector3 screen = cam->WorldToScreenPoint(rt->position());
    OnScreenPosUpdatedEvent.Invoke({screen.x, screen.y});
}
