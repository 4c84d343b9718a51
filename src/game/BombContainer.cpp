/*
 * Builds the endless throb afresh on each enable and kills it on disable and destroy.
 */
#include "game/BombContainer.h"

#include "engine/objects/Transform.h"
#include "engine/tween/Tweens.h"

void BombContainer::OnEnable()
{
    if (!mTr)
        mTr = transform();
    mSeq.Kill();
    eng::Transform* tr = mTr.Get();
    // A run killed in mid-throb can leave the scale anywhere up to 1.4, so each start resets it.
    tr->SetLocalScale(eng::Vector3::one());
    eng::Sequence s = eng::Sequence::Create();
    // Four steps of 0.25 s and a rest of 4 s make up the 5 s cycle.
    s.Append(eng::Tweens::Scale(tr, 1.4f, 0.25f).SetEase(eng::Ease::OutQuad));
    s.Append(eng::Tweens::Scale(tr, 1.0f, 0.25f).SetEase(eng::Ease::InQuad));
    s.Append(eng::Tweens::Scale(tr, 1.4f, 0.25f).SetEase(eng::Ease::OutQuad));
    s.Append(eng::Tweens::Scale(tr, 1.0f, 0.25f).SetEase(eng::Ease::InQuad));
    s.AppendInterval(4.0f);
    s.SetLoops(-1);
    mSeq = s;
}

void BombContainer::OnDisable()
{
    mSeq.Kill();
}

void BombContainer::OnDestroy()
{
    mSeq.Kill();
}
