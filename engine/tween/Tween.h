#pragma once
// A handle to a running tween (value tween or sequence). Handles are cheap to copy; once the tween
// is killed or has completed (and auto-kill is on, the default), the handle is inactive and every
// call on it does nothing. Setters return the handle, so they chain:
//   Tweens::LocalMove(tr, {0, 10, 0}, 0.3f).SetEase(Ease::OutBack, 10).SetDelay(0.1f).OnComplete([] {...});
// Tweens start on the next tween update of the frame loop, on game time unless SetUpdate(true).
// Default ease: OutQuad (sequences: Linear).
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace eng {

class Object;

namespace detail {
struct TweenCore;
}

class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    float Duration(bool includeLoops = true) const;
    float Elapsed() const;

    Tween& SetEase(Ease ease, float overshoot = 1.70158f);
    Tween& SetDelay(float seconds);
    // loops: count, -1 = endless.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: advance by real (unscaled) time.
    Tween& SetUpdate(bool independentUpdate);
    Tween& SetAutoKill(bool autoKill);
    // What KillTarget/IsTweening look for.
    Tween& SetTarget(const void* target);
    // Killed silently as soon as this object is destroyed.
    Tween& SetLink(const Object* object);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    void Pause();
    void Play();
    // Back to the start (delay included) and playing.
    void Restart();
    // Jumps to the end, running OnUpdate/OnComplete (an endless tween ends its current loop).
    void Complete();
    // Stops the tween; its callbacks never run again. complete = true completes it first.
    void Kill(bool complete = false);

    // Tweens kept ready in a pool, so the first ones of a level allocate nothing.
    static void SetCapacity(int tweens, int sequences);

    bool operator==(const Tween& o) const { return mCore == o.mCore && mGeneration == o.mGeneration; }

protected:
    friend class Tweens;
    friend class Sequence;
    Tween(detail::TweenCore* core);
    detail::TweenCore* Live() const;

    detail::TweenCore* mCore = nullptr;
    uint32_t mGeneration = 0;
};

using TweenHandle = Tween;

} // namespace eng
