/*
 * Feeds hint count changes from the global game data to the badge and runs a short scale nudge on
 * request. The subscription is made on the first enable and lasts until destruction, so the count
 * stays current while the button is hidden.
 */
#include "game/BoosterHintBtn.h"

#include "core/GlobalGameData.h"

#include "engine/objects/Transform.h"
#include "engine/tween/Tweens.h"

void BoosterHintBtn::OnEnable()
{
    if (!mTr)
        mTr = transform();
    if (mSubscribed)
        return;
    mSubscribed = true;
    GlobalGameData::OnBoosterHintCountChangedEvent.Remove(this);
    GlobalGameData::OnBoosterHintCountChangedEvent.Add(this, [this](int count) { onCountChanged(count); });
    // The event only tells of later counts, so the current one is read here.
    onCountChanged(std::max(0, GlobalGameData::BoosterHintCount()));
}

void BoosterHintBtn::OnDestroy()
{
    GlobalGameData::OnBoosterHintCountChangedEvent.Remove(this);
    seq.Kill();
}

void BoosterHintBtn::EnableBtn(bool enable)
{
    BoosterBaseBtn::EnableBtn(enable);
    // Stopping the nudge midway can leave the scale as high as 1.1, hence the reset below.
    seq.Kill();
    if (eng::Transform* tr = mTr.Get())
        tr->SetLocalScale(eng::Vector3::one());
}

void BoosterHintBtn::IdleAnim()
{
    eng::Transform* tr = mTr ? mTr.Get() : transform();
    seq.Kill();
    eng::Sequence s = eng::Sequence::Create();
    s.Append(eng::Tweens::Scale(tr, 1.1f, 0.15f).SetEase(eng::Ease::OutSine));
    s.Append(eng::Tweens::Scale(tr, 1.0f, 0.15f).SetEase(eng::Ease::InSine));
    s.Append(eng::Tweens::Scale(tr, 1.1f, 0.15f).SetEase(eng::Ease::OutSine));
    s.Append(eng::Tweens::Scale(tr, 1.0f, 0.15f).SetEase(eng::Ease::InSine));
    seq = s;
}
