/*
 * Animates a reward coin: pops it in, streams five copies to a target, or fans five copies out and
 * then sends them off. The coin is the template that makeCopy clones, and it turns transparent
 * once its copies have taken over. Both flights run as tasks that wait for the tweens and
 * landings, destroy the copies and call back. captureDefaults records the resting position and
 * color that ResetCoin restores.
 */
#include "ui/RewardCoinImg.h"

#include "ui/FlyingObjectsEmitter.h"

#include "engine/objects/GameObject.h"
#include "engine/tasks/Completion.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <memory>
#include <vector>

// Only the first call records anything, so it must come before the coin is moved or recolored;
// otherwise the dipped position or the clear color would become the resting state.
void RewardCoinImg::captureDefaults()
{
    if (mCaptured)
        return;
    mCaptured = true;
    mRt = dynamic_cast<eng::RectTransform*>(transform());
    if (mRt)
        mDefAnchoredPos = mRt->anchoredPosition();
    if (auto* img = GetComponent<eng::Image>())
        mDefColor = img->color;
}

void RewardCoinImg::setColor(eng::Color c)
{
    if (auto* img = GetComponent<eng::Image>())
        img->color = c;
}

void RewardCoinImg::ResetCoin()
{
    captureDefaults();
    gameObject()->SetActive(true);
    if (mRt)
        mRt->SetAnchoredPosition(mDefAnchoredPos);
    setColor(mDefColor);
}

void RewardCoinImg::ShowAnim(std::function<void()> complete)
{
    // Stops the earlier sequence before the reset, so it cannot go on changing the coin underneath
    // the new animation.
    mSeq.Kill();
    ResetCoin();
    transform()->SetLocalScale({0, 0, 0});
    mSeq = eng::Sequence::Create();
    mSeq.SetLink(this);
    mSeq.Append(eng::Tweens::Scale(transform(), 1.0f, 0.5f).SetEase(eng::Ease::OutBack));
    mSeq.OnComplete([complete = std::move(complete)] {
        if (complete)
            complete();
    });
}

eng::GameObject* RewardCoinImg::makeCopy(eng::Transform* parent)
{
    const eng::Vector3 world = transform()->position();
    eng::GameObject* copy = eng::Object::Instantiate(gameObject(), parent, false);
    // The copy should be a bare picture that is moved from outside. The component is removed
    // immediately, so it is gone before the copy is handed out.
    if (auto* coin = copy->GetComponent<RewardCoinImg>())
        eng::Object::DestroyImmediate(coin);
    eng::Transform* tr = copy->transform();
    // The new parent may have another origin or scale, so the coin's world position is set again,
    // and then the local depth is flattened to the parent's plane.
    tr->SetPosition(world);
    eng::Vector3 local = tr->localPosition();
    local.z = 0.0f;
    tr->SetLocalPosition(local);
    copy->SetActive(true);
    return copy;
}

void RewardCoinImg::StartFlyAnim(bool resetOnComplete, eng::Transform* parent, eng::Vector3 endWorldPos,
                                 std::function<void()> complete)
{
    captureDefaults();
    gameObject()->SetActive(true);
    StartTask(flyTask(resetOnComplete, parent, endWorldPos, std::move(complete)));
}

// The coin dips 50 units in 0.2 s, then five copies leave 0.1 s apart and the last landing ends
// the flight. The parent is held as a Ref because the task spans many frames.
eng::Task RewardCoinImg::flyTask(bool resetOnComplete, eng::Ref<eng::Transform> parent, eng::Vector3 endWorldPos,
                                 std::function<void()> complete)
{
    mSeq.Kill();
    if (mRt) {
        // The tween's lambdas hold a Ref and test it on each call, since the rectangle may be gone
        // before the tween ends.
        eng::Ref<eng::RectTransform> rt = mRt;
        const float y = rt->anchoredPosition().y - 50.0f;
        mSeq = eng::Sequence::Create();
        mSeq.SetLink(this);
        mSeq.Append(eng::Tweens::To([rt] { return rt ? rt->anchoredPosition().y : 0.0f; },
                                    [rt](float v) {
                                        if (rt)
                                            rt->SetAnchoredPosition({rt->anchoredPosition().x, v});
                                    },
                                    y, 0.2f)
                        .SetEase(eng::Ease::OutSine));
        while (mSeq.IsActive())
            co_await eng::NextFrame();
    }

    std::vector<eng::Ref<eng::GameObject>> copies;
    eng::Completion<> landed;
    for (int i = 0; i < 5; ++i) {
        eng::GameObject* copy = makeCopy(parent.Get());
        copy->transform()->SetLocalScale({1, 1, 1});
        copies.emplace_back(copy);
        std::function<void()> onEnd;
        // Only the fifth throw reports. Each flight takes 0.5 s and the fifth starts about 0.4 s
        // after the first, so its landing is the last.
        if (i == 4)
            onEnd = landed.Callback();
        FlyingObjectsEmitter::ThrowGO(copy, endWorldPos, endScale, 0.5f, eng::Ease::OutSine, std::move(onEnd));
        if (i < 4)
            co_await eng::WaitSeconds(0.1f);
    }
    // Hidden by color rather than deactivated, so the object running this task stays active.
    setColor(eng::Color::clear());
    co_await landed;
    for (auto& copy : copies)
        if (copy)
            eng::Object::Destroy(copy.Get());
    if (complete)
        complete();
    if (resetOnComplete) {
        // The coin reappears one frame after the callback, at its resting position rather than the
        // dipped one.
        co_await eng::NextFrame();
        ResetCoin();
    }
}

void RewardCoinImg::Start5StarsFlyAnim(eng::Transform* parent, eng::Vector3 endWorlPos, float flyEndScale,
                                       std::function<void()> showComplete, std::function<void()> flyComplete)
{
    captureDefaults();
    gameObject()->SetActive(true);
    StartTask(fanTask(parent, endWorlPos, flyEndScale, std::move(showComplete), std::move(flyComplete)));
}

// Spreads the copies like the five on a die, reports showComplete, then throws them one by one and
// reports flyComplete once all five are counted as landed.
eng::Task RewardCoinImg::fanTask(eng::Ref<eng::Transform> parent, eng::Vector3 endWorlPos, float flyEndScale,
                                 std::function<void()> showComplete, std::function<void()> flyComplete)
{
    static constexpr std::array<eng::Vector2, 5> kOffsets = {
        eng::Vector2{0, 0}, eng::Vector2{-1, 1}, eng::Vector2{1, 1}, eng::Vector2{-1, -1}, eng::Vector2{1, -1}};
    mSeq.Kill();
    mSeq = eng::Sequence::Create();
    mSeq.SetLink(this);
    std::vector<eng::Ref<eng::GameObject>> copies;
    const eng::Vector3 coinScale = transform()->localScale();
    for (int i = 0; i < 5; ++i) {
        eng::GameObject* copy = makeCopy(parent.Get());
        copies.emplace_back(copy);
        auto* rt = dynamic_cast<eng::RectTransform*>(copy->transform());
        // Copy 0 starts at the coin's own scale and so covers it; the other four grow from nothing
        // after a 0.1 s delay.
        copy->transform()->SetLocalScale(i == 0 ? coinScale : eng::Vector3{0, 0, 0});
        eng::Tween scale = eng::Tweens::Scale(copy->transform(), 1.0f, 0.25f).SetEase(eng::Ease::OutBack);
        if (i > 0)
            scale.SetDelay(0.1f);
        mSeq.Insert(0.0f, scale);
        if (rt) {
            const eng::Vector2 size = rt->rect().size();
            // For a copy 100 by 80, the offset {-1, 1} puts the target 75 to the left and 60 up.
            const eng::Vector2 target = rt->anchoredPosition() +
                                        eng::Vector2{kOffsets[i].x * size.x * 0.75f, kOffsets[i].y * size.y * 0.75f};
            eng::Ref<eng::RectTransform> ref(rt);
            mSeq.Insert(0.0f, eng::Tweens::To([ref] { return ref ? ref->anchoredPosition() : eng::Vector2{}; },
                                              [ref](eng::Vector2 p) {
                                                  if (ref)
                                                      ref->SetAnchoredPosition(p);
                                              },
                                              target, 0.25f));
        }
    }
    while (mSeq.IsActive())
        co_await eng::NextFrame();
    mSeq.Kill();
    setColor(eng::Color::clear());
    if (showComplete)
        showComplete();

    // Shared with the landing callbacks, so the counter stays valid for as long as one of them is
    // held.
    auto landedCount = std::make_shared<int>(0);
    // Upper pair first, then the centre, then the lower pair.
    for (int index : {1, 2, 0, 3, 4}) {
        co_await eng::WaitSeconds(0.1f);
        eng::Ref<eng::GameObject> copy = copies[index];
        if (!copy) {
            // A copy that is already gone counts as landed; without this the wait for five below
            // would never end.
            ++*landedCount;
            continue;
        }
        FlyingObjectsEmitter::ThrowGO(copy.Get(), endWorlPos, flyEndScale, 0.5f, eng::Ease::InSine,
                                      [copy, landedCount] {
                                          // Each copy disappears as it lands, while the objects
                                          // themselves are destroyed together after the last one.
                                          if (copy)
                                              copy->SetActive(false);
                                          ++*landedCount;
                                      });
    }
    while (*landedCount < 5)
        co_await eng::NextFrame();
    for (auto& copy : copies)
        if (copy)
            eng::Object::Destroy(copy.Get());
    if (flyComplete)
        flyComplete();
}
