/*
 * Starts the turn again from angle zero at each enabling and stops it when the element is disabled
 * or destroyed.
 */
#include "ui/RotatedElement.h"

#include "engine/objects/Transform.h"
#include "engine/tween/Tweens.h"

void RotatedElement::OnEnable()
{
    if (!mTr)
        mTr = transform();
    seq.Kill();
    eng::Transform* tr = mTr.Get();
    tr->SetLocalEulerAngles(eng::Vector3::zero());
    // 360 degrees looks the same as 0, so the restart is not visible, and linear easing keeps the
    // speed even across it.
    seq = eng::Tweens::LocalRotate(tr, {0, 0, 360}, 5.0f).SetEase(eng::Ease::Linear).SetLoops(-1, eng::LoopType::Restart);
}

void RotatedElement::OnDisable()
{
    seq.Kill();
}

void RotatedElement::OnDestroy()
{
    seq.Kill();
}
