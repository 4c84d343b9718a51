/*
 * Holds the coin's captured defaults and its current sequence, which the animations share.
 * ShowAnim or ResetCoin brings the coin on screen; the two flights send copies of it away in a
 * coroutine and report back through callbacks.
 */
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

#include <functional>

namespace eng {
class RectTransform;
class Transform;
} // namespace eng

// A coin image that pops in, drops and bursts into five flying copies, or fans out five coins and
// flies them to the coins counter.
class RewardCoinImg : public eng::Component
{
public:
    // Final scale of the copies in StartFlyAnim; the five-coin fan gets its own as an argument.
    float endScale = 1.0f;
    eng::Sequence mSeq;

    RewardCoinImg() = default;
    // Takes over neither the running sequence nor the captured defaults, so the copy captures its
    // own at first use.
    RewardCoinImg(const RewardCoinImg& other) : eng::Component(other), endScale(other.endScale) {}

    void ResetCoin();
    void ShowAnim(std::function<void()> complete);
    void StartFlyAnim(bool resetOnComplete, eng::Transform* parent, eng::Vector3 endWorldPos,
                      std::function<void()> complete);
    // showComplete runs when the coins are fanned out and before the first is thrown, flyComplete
    // after the fifth has landed.
    void Start5StarsFlyAnim(eng::Transform* parent, eng::Vector3 endWorlPos, float endScale,
                            std::function<void()> showComplete, std::function<void()> flyComplete);

protected:
    void OnDisable() override { mSeq.Kill(); }
    void OnDestroy() override { mSeq.Kill(); }

private:
    void captureDefaults();
    void setColor(eng::Color c);
    eng::GameObject* makeCopy(eng::Transform* parent);
    eng::Task flyTask(bool resetOnComplete, eng::Ref<eng::Transform> parent, eng::Vector3 endWorldPos,
                      std::function<void()> complete);
    eng::Task fanTask(eng::Ref<eng::Transform> parent, eng::Vector3 endWorlPos, float endScale,
                      std::function<void()> showComplete, std::function<void()> flyComplete);

    // Null until captureDefaults runs, and afterwards too if the transform is not a RectTransform;
    // the position steps are then skipped.
    eng::Ref<eng::RectTransform> mRt;
    eng::Vector2 mDefAnchoredPos;
    eng::Color mDefColor = eng::Color::white();
    bool mCaptured = false;
};
