#pragma once
// Creating and managing tweens. Value tweens read their start value when they start (after their
// delay) and write the eased value every update until the end value:
//   Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 0.3f);
// Transform shortcuts target the transform (for KillTarget) and die with it.
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace eng {

class Transform;

class Tweens {
public:
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
    // A float from `from` to `to`, handed to onValue each update (no getter).
    static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
    // Runs callback once after `delay` seconds (real seconds when independent).
    static Tween DelayedCall(float delay, std::function<void()> callback, bool independentUpdate = false);

    static Tween LocalMove(Transform* t, Vector3 to, float duration, bool snapping = false);
    static Tween Scale(Transform* t, Vector3 to, float duration);
    static Tween Scale(Transform* t, float to, float duration);
    static Tween LocalRotate(Transform* t, Vector3 toEuler, float duration);
    // Shakes the local position around where it is when the shake starts and ends back there:
    // `vibrato` direction changes per second, each within `randomness` degrees of the opposite of
    // the last one, never farther than `strength`; fadeOut makes them smaller toward the end.
    // The shake moves x and y only (depth is kept).
    static Tween ShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    // Catmull-Rom curve from the current position through every waypoint, at even speed along it.
    static Tween Path(Transform* t, std::vector<Vector3> waypoints, float duration);

    // Kills (or completes and kills) every tween and sequence whose target is `target`.
    static int KillTarget(const void* target, bool complete = false);
    static bool IsTweening(const void* target);
    static void KillAll();
    static void SetCapacity(int tweens, int sequences);
    static int activeCount();

    // Advances every playing tween; called once per frame by the frame loop.
    static void Update(float deltaTime, float unscaledDeltaTime);
    // Kills everything and forgets the pool (process reset).
    static void Reset();

private:
    friend class Tween;
    friend class Sequence;
    static detail::TweenCore* Acquire(bool sequence);
    static void Release(detail::TweenCore* core);
    static void Detach(detail::TweenCore* core);
    static void Compact();
    template <typename T>
    static Tween ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration);
    static Tween TransformTween(Transform* t, std::function<Vector3(Transform*)> get,
                                std::function<void(Transform*, Vector3)> set, Vector3 end, float duration, bool snapping);
    static Tween PathTween(Transform* t, std::vector<Vector3> waypoints, float duration);
};

} // namespace eng
