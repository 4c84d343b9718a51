/*
 * Drives the double-reward button through its stages: popping in, pulsing while it waits for a
 * tap, and sending off its coins before it shrinks away. ShowAnim ends in IdleAnim, and
 * StartGetRewardAnim starts rewardTask. Pop-in and shrink share mSeq while the pulse has mIdleSeq;
 * ShowAnim and rewardTask kill both before they set the scale, so no older tween works against
 * them.
 */
#include "ui/FinishScreenDoubleRewardBtn.h"

#include "ui/RewardCoinImg.h"

#include "engine/objects/GameObject.h"
#include "engine/tasks/Completion.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <string>

FinishScreenDoubleRewardBtn::FinishScreenDoubleRewardBtn(const FinishScreenDoubleRewardBtn& other)
    : eng::Component(other), rewardKoeffText(other.rewardKoeffText), rewardCountText(other.rewardCountText),
      iconImg(other.iconImg)
{
}

void FinishScreenDoubleRewardBtn::Awake()
{
    mRt = dynamic_cast<eng::RectTransform*>(transform());
    mBtn = GetComponent<eng::Button>();
    // The label colours are kept here so that ShowAnim can restore them on each showing.
    if (rewardKoeffText)
        mDefColorRewardKoeffText = rewardKoeffText->color;
    if (rewardCountText)
        mDefColorRewardCountText = rewardCountText->color;
    // A tap stops the pulse at whatever scale it had reached; rewardTask sets it back to 1.
    if (mBtn)
        mBtn->onClick().Add(this, [this] { mIdleSeq.Kill(); });
}

void FinishScreenDoubleRewardBtn::OnDisable()
{
    mSeq.Kill();
    mIdleSeq.Kill();
}

void FinishScreenDoubleRewardBtn::OnDestroy()
{
    mSeq.Kill();
    mIdleSeq.Kill();
}

// The reward is shown as given, already multiplied by the caller; the factor itself is not used
// here.
void FinishScreenDoubleRewardBtn::ShowAnim(int /*koeff*/, int reward, std::function<void()> complete)
{
    mSeq.Kill();
    mIdleSeq.Kill();
    gameObject()->SetActive(true);
    if (mBtn)
        mBtn->interactable = true;
    if (iconImg)
        iconImg->ResetCoin();
    if (rewardKoeffText)
        rewardKoeffText->color = mDefColorRewardKoeffText;
    if (rewardCountText) {
        rewardCountText->color = mDefColorRewardCountText;
        rewardCountText->SetText(std::to_string(reward));
    }
    transform()->SetLocalScale({0, 0, 0});
    mSeq = eng::Sequence::Create();
    mSeq.SetLink(this);
    // OutBack overshoots full size a little before settling at 1.
    mSeq.Append(eng::Tweens::Scale(transform(), 1.0f, 0.5f).SetEase(eng::Ease::OutBack));
    // The caller's callback runs before the pulse starts, so a task waiting for the pop-in is
    // released as soon as it ends.
    mSeq.OnComplete([this, complete = std::move(complete)] {
        auto done = complete;
        if (done)
            done();
        IdleAnim();
    });
}

void FinishScreenDoubleRewardBtn::IdleAnim()
{
    mIdleSeq.Kill();
    transform()->SetLocalScale({1, 1, 1});
    mIdleSeq = eng::Sequence::Create();
    mIdleSeq.SetLink(this);
    eng::Transform* tr = transform();
    // One round takes 1.2 s: a 0.5 s rest, then beats of 0.4 s and 0.3 s. It ends at scale 1,
    // where the next round begins, so the loop shows no jump.
    mIdleSeq.AppendInterval(0.5f);
    mIdleSeq.Append(eng::Tweens::Scale(tr, 1.05f, 0.2f).SetEase(eng::Ease::OutSine));
    mIdleSeq.Append(eng::Tweens::Scale(tr, 1.0f, 0.2f).SetEase(eng::Ease::InSine));
    mIdleSeq.Append(eng::Tweens::Scale(tr, 1.05f, 0.2f).SetEase(eng::Ease::OutSine));
    mIdleSeq.Append(eng::Tweens::Scale(tr, 1.0f, 0.1f).SetEase(eng::Ease::InSine));
    mIdleSeq.SetLoops(-1, eng::LoopType::Restart);
}

void FinishScreenDoubleRewardBtn::StartGetRewardAnim(eng::Transform* parent, eng::Vector3 endWorldPos,
                                                     std::function<void()> complete)
{
    StartTask(rewardTask(parent, endWorldPos, std::move(complete)));
}

// The shrink waits for shown, while complete waits for flown and not for the end of the shrink.
// The parent is held as a Ref because the task can outlive the call that started it.
eng::Task FinishScreenDoubleRewardBtn::rewardTask(eng::Ref<eng::Transform> parent, eng::Vector3 endWorldPos,
                                                  std::function<void()> complete)
{
    mSeq.Kill();
    mIdleSeq.Kill();
    if (mBtn)
        mBtn->interactable = false;
    transform()->SetLocalScale({1, 1, 1});
    eng::Completion<> shown;
    eng::Completion<> flown;
    if (iconImg) {
        iconImg->Start5StarsFlyAnim(parent.Get(), endWorldPos, 1.0f, shown.Callback(), flown.Callback());
    } else {
        // Without an icon nothing else would complete these two, and the task would wait forever.
        shown.Complete();
        flown.Complete();
    }
    co_await shown;
    mSeq = eng::Sequence::Create();
    mSeq.SetLink(this);
    mSeq.Append(eng::Tweens::Scale(transform(), 0.0f, 0.5f).SetEase(eng::Ease::InSine));
    co_await flown;
    if (complete)
        complete();
}
