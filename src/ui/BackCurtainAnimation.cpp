/*
 * Closes two side panels over the picture and opens them again with tweened position and width.
 * The static calls forward to the one registered instance, and Show and Hide still run their
 * callback when there is none, so a caller's flow goes on without a curtain. mShowed records the
 * requested state and turns at the start of an animation, while mSeq holds the running one and is
 * killed before another begins. The closed width is chosen anew from the screen ratio whenever the
 * curtain closes.
 */
#include "ui/BackCurtainAnimation.h"

#include "tools/ZephTools.h"

#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SingleInstance.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

BackCurtainAnimation* BackCurtainAnimation::instance = nullptr;

namespace {
const bool kResetRegistered = [] {
    eng::StaticState::Register([] { BackCurtainAnimation::instance = nullptr; });
    return true;
}();

using Ratio = zephtools::ZephTools::RatioTypes;

eng::Tween widthTo(eng::RectTransform* rt, float to, float duration)
{
    // The lambdas outlive this call, so they hold a Ref and test it on each step instead of
    // keeping the raw pointer. Reading y back from the panel leaves the height to whoever else
    // sets it.
    eng::Ref<eng::RectTransform> ref(rt);
    return eng::Tweens::To([ref] { return ref ? ref->sizeDelta().x : 0.0f; },
                           [ref](float v) {
                               if (ref)
                                   ref->SetSizeDelta({v, ref->sizeDelta().y});
                           },
                           to, duration)
        .SetLink(rt);
}

eng::Tween anchoredXTo(eng::RectTransform* rt, float to, float duration)
{
    eng::Ref<eng::RectTransform> ref(rt);
    return eng::Tweens::To([ref] { return ref ? ref->anchoredPosition().x : 0.0f; },
                           [ref](float v) {
                               if (ref)
                                   ref->SetAnchoredPosition({v, ref->anchoredPosition().y});
                           },
                           to, duration)
        .SetLink(rt);
}
} // namespace

BackCurtainAnimation::BackCurtainAnimation()
{
    eng::SingleInstance<BackCurtainAnimation>::Take(instance, this);
}

BackCurtainAnimation::~BackCurtainAnimation()
{
    eng::SingleInstance<BackCurtainAnimation>::Release(instance, this);
}

void BackCurtainAnimation::Awake()
{
    eng::SingleInstance<BackCurtainAnimation>::Take(instance, this);
    // a curtain first woken by ShowNow/Show stays closed
    if (!mShowed)
        gameObject()->SetActive(false);
}

void BackCurtainAnimation::OnDisable()
{
    mSeq.Kill();
}

void BackCurtainAnimation::OnDestroy()
{
    mSeq.Kill();
}

// Picks the closed panel width for the current screen ratio. None takes the default width, and a
// value without a case leaves mSizeX as it was.
void BackCurtainAnimation::chooseClosedWidth()
{
    switch (zephtools::ZephTools::GetCurRatio()) {
    case Ratio::None: mSizeX = sizeX_Def; break;
    case Ratio::RATIO_4_X_3: mSizeX = sizeX_RATIO_4_X_3; break;
    case Ratio::RATIO_3_X_2: mSizeX = sizeX_RATIO_3_X_2; break;
    case Ratio::RATIO_16_X_10: mSizeX = sizeX_RATIO_16_X_10; break;
    case Ratio::RATIO_5_X_3: mSizeX = sizeX_RATIO_5_X_3; break;
    case Ratio::RATIO_17_X_10: mSizeX = sizeX_RATIO_17_X_10; break;
    case Ratio::RATIO_16_X_9: mSizeX = sizeX_RATIO_16_X_9; break;
    case Ratio::RATIO_18_5_X_9: mSizeX = sizeX_RATIO_18_5_X_9; break;
    case Ratio::RATIO_19_5_X_10: mSizeX = sizeX_RATIO_19_5_X_10; break;
    case Ratio::RATIO_18_X_9: mSizeX = sizeX_RATIO_18_X_9; break;
    case Ratio::RATIO_18_7_X_9: mSizeX = sizeX_RATIO_18_7_X_9; break;
    case Ratio::RATIO_19_X_9: mSizeX = sizeX_RATIO_19_X_9; break;
    case Ratio::RATIO_19_3_X_9: mSizeX = sizeX_RATIO_19_3_X_9; break;
    case Ratio::RATIO_19_5_X_9: mSizeX = sizeX_RATIO_19_5_X_9; break;
    default: break;
    }
}

void BackCurtainAnimation::ShowNow()
{
    if (instance)
        instance->showNow();
}

void BackCurtainAnimation::Show(std::function<void()> completeCallback)
{
    if (instance)
        instance->show(std::move(completeCallback));
    else if (completeCallback)
        completeCallback();
}

void BackCurtainAnimation::Hide(std::function<void()> completeCallback)
{
    if (instance)
        instance->hide(std::move(completeCallback));
    else if (completeCallback)
        completeCallback();
}

void BackCurtainAnimation::showNow()
{
    chooseClosedWidth();
    // Must be set before SetActive: activating the object for the first time runs Awake, which
    // switches the object off again while mShowed is false.
    mShowed = true;
    gameObject()->SetActive(true);
    mSeq.Kill();
    for (eng::RectTransform* rt : {leftRT.Get(), rightRT.Get()}) {
        if (!rt)
            continue;
        rt->SetAnchoredPosition({0, 0});
        rt->SetSizeDelta({mSizeX, rt->sizeDelta().y});
    }
}

void BackCurtainAnimation::show(std::function<void()> completeCallback)
{
    // mShowed is already true while the panels are still closing, so a second Show in that time
    // calls back at once, ahead of the end of the animation.
    if (mShowed) {
        if (completeCallback)
            completeCallback();
        return;
    }
    chooseClosedWidth();
    // Set ahead of SetActive for the same reason as in showNow: Awake would otherwise close down
    // the object being shown.
    mShowed = true;
    gameObject()->SetActive(true);
    mSeq.Kill();
    mSeq = eng::Sequence::Create();
    mSeq.SetLink(this);
    // The first panel that exists opens the sequence with Append and everything after it is
    // joined, so both panels move together. A flag is used rather than i == 0 because the left
    // panel may be missing.
    bool first = true;
    const float side[2] = {-1.0f, 1.0f};
    eng::RectTransform* panels[2] = {leftRT.Get(), rightRT.Get()};
    for (int i = 0; i < 2; ++i) {
        eng::RectTransform* rt = panels[i];
        if (!rt)
            continue;
        rt->SetAnchoredPosition({side[i] * minOpenedSize, rt->sizeDelta().y});
        rt->SetSizeDelta({minOpenedSize, rt->sizeDelta().y});
        eng::Tween move = anchoredXTo(rt, 0.0f, 0.2f).SetEase(eng::Ease::Linear);
        if (first)
            mSeq.Append(move);
        else
            mSeq.Join(move);
        first = false;
        // With the default sizes the left panel starts at x -160 and width 160, reaches x 0 after
        // 0.2 s and width 600 after 0.5 s. The longer width tween therefore decides when the
        // callback runs. OutBack carries the width slightly past its target before it settles.
        mSeq.Join(widthTo(rt, mSizeX, 0.5f).SetEase(eng::Ease::OutBack));
    }
    mSeq.AppendInterval(0.0f);
    mSeq.OnComplete([completeCallback = std::move(completeCallback)] {
        if (completeCallback)
            completeCallback();
    });
}

void BackCurtainAnimation::hide(std::function<void()> completeCallback)
{
    if (!mShowed) {
        if (completeCallback)
            completeCallback();
        return;
    }
    // Cleared before the panels move, so IsShowed reports false during the opening, and a Show in
    // that time starts a new closing instead of returning early.
    mShowed = false;
    mSeq.Kill();
    mSeq = eng::Sequence::Create();
    mSeq.SetLink(this);
    const float side[2] = {-1.0f, 1.0f};
    eng::RectTransform* panels[2] = {leftRT.Get(), rightRT.Get()};
    bool first = true;
    for (int i = 0; i < 2; ++i) {
        eng::RectTransform* rt = panels[i];
        if (!rt)
            continue;
        // No start values are set here: the tweens read the panels' present width and position, so
        // a Hide that interrupts a closing carries on from where the panels stand.
        eng::Tween width = widthTo(rt, minOpenedSize, 0.3f).SetEase(eng::Ease::InCubic);
        if (first)
            mSeq.Append(width);
        else
            mSeq.Join(width);
        first = false;
        mSeq.Join(anchoredXTo(rt, side[i] * minOpenedSize, 0.3f).SetEase(eng::Ease::InCubic));
    }
    mSeq.AppendInterval(0.0f);
    mSeq.OnComplete([this, completeCallback = std::move(completeCallback)] {
        // Switched off before the callback runs. In the opposite order, a callback that calls Show
        // would have its newly activated curtain switched off right after.
        gameObject()->SetActive(false);
        if (completeCallback)
            completeCallback();
    });
}
