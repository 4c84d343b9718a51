/*
 * Creates tweens, owns the pool their cores live in and advances them each frame. A factory takes
 * a core from Acquire, which also lists it as active, and stores a drive function that is called
 * first to capture the start and then with eased fractions. Update moves each playing root tween
 * through GoTo, marks finished auto-kill ones as killed, and lets Compact return them to the pool.
 * While Update walks the list, kills only mark cores, so a callback can kill a tween, even its
 * own, without its slot being recycled under the loop.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/objects/Ref.h"
#include "engine/objects/Transform.h"
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace eng {
namespace {

using detail::TweenCore;

struct TweenState {
    // Cores are held by pointer, so their addresses stay fixed as the vector grows; handles,
    // active and free all keep raw pointers to them.
    std::vector<std::unique_ptr<TweenCore>> pool;
    std::vector<TweenCore*> free;
    std::vector<TweenCore*> active; // root tweens and sequences, in creation order
    // Above zero while Update walks active; Compact and Detach then leave the list and the slots
    // alone.
    int iterating = 0;
};

TweenState s_tweens;
// Initializing this constant registers Reset before any tween is made, with no explicit call
// needed.
const bool s_registered = StaticState::Register([] { Tweens::Reset(); }, -80);

// Goes down through nested sequences, so handles to the tweens inside turn inactive together with
// the outer one. Slots are not released here.
void MarkKilled(TweenCore* core)
{
    core->killed = true;
    for (auto& item : core->items)
        if (item.tween)
            MarkKilled(item.tween);
}

// The fraction is not clamped, so overshooting eases pass the end: from 0 to 10 at 1.1 gives 11.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
Color Lerp(Color a, Color b, float t) { return a + (b - a) * t; }

Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the tangents.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t)
{
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 + (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3)
         * 0.5f;
}

// A Catmull-Rom curve through points, sampled by length so it is followed at even speed.
struct PathCurve {
    std::vector<Vector3> points;
    std::vector<float> lengths; // cumulative length at each sample
    static constexpr int kSamplesPerSegment = 16;

    // The end segments need a neighbour beyond the path, so one is made by mirroring: points 0 and
    // 3 give -3 before the start. Needs at least two points.
    Vector3 Control(int i) const
    {
        const int n = static_cast<int>(points.size());
        if (i < 0)
            return points[0] * 2.0f - points[1];
        if (i >= n)
            return points[static_cast<size_t>(n - 1)] * 2.0f - points[static_cast<size_t>(n - 2)];
        return points[static_cast<size_t>(i)];
    }
    Vector3 Segment(int s, float t) const { return CatmullRom(Control(s - 1), Control(s), Control(s + 1), Control(s + 2), t); }

    // Adds up straight distances between samples to approximate the curve's length. Four points
    // make 3 segments and 49 entries, the first being 0. Must run after points change and before
    // At.
    void Build()
    {
        lengths.clear();
        lengths.push_back(0);
        const int segments = static_cast<int>(points.size()) - 1;
        Vector3 prev = points[0];
        for (int s = 0; s < segments; ++s)
            for (int k = 1; k <= kSamplesPerSegment; ++k) {
                const Vector3 p = Segment(s, static_cast<float>(k) / kSamplesPerSegment);
                lengths.push_back(lengths.back() + Vector3::Distance(prev, p));
                prev = p;
            }
    }

    // Turns a fraction of the total length into a curve position: finds the samples around that
    // length, interpolates between them, then splits the result into a segment and its local t.
    Vector3 At(float fraction) const
    {
        if (points.size() < 2)
            return points.empty() ? Vector3{} : points[0];
        // Overshoot from the Back eases is cut off here, so the path is never left at either end.
        fraction = Mathf::Clamp01(fraction);
        const float target = fraction * lengths.back();
        const auto it = std::lower_bound(lengths.begin(), lengths.end(), target);
        // At least 1, so that i - 1 is a valid sample even when the target length is 0.
        size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - lengths.begin()));
        i = std::min(i, lengths.size() - 1);
        const float span = lengths[i] - lengths[i - 1];
        // Repeated points give samples with no distance between them; this avoids dividing by
        // zero.
        const float local = span > 1e-9f ? (target - lengths[i - 1]) / span : 1.0f;
        // With i = 18 and local 0.5 the sample is 17.5 / 16 = 1.09375, which is segment 1 at t =
        // 0.09375.
        const float sample = (static_cast<float>(i - 1) + local) / kSamplesPerSegment;
        // The very end of the path yields a sample equal to the segment count; the limit keeps it
        // on the last segment with t = 1.
        const int segment = std::min(static_cast<int>(sample), static_cast<int>(points.size()) - 2);
        return Segment(segment, sample - static_cast<float>(segment));
    }
};

} // namespace

// ---- pool ---------------------------------------------------------------------------------------

TweenCore* Tweens::Acquire(bool sequence)
{
    TweenCore* c = nullptr;
    if (!s_tweens.free.empty()) {
        c = s_tweens.free.back();
        s_tweens.free.pop_back();
    } else {
        s_tweens.pool.push_back(std::make_unique<TweenCore>());
        c = s_tweens.pool.back().get();
    }
    // The generation must survive the wipe, or handles to the slot's earlier tweens could match
    // again.
    const uint32_t generation = c->generation;
    *c = TweenCore{};
    c->generation = generation;
    c->inUse = true;
    c->isSequence = sequence;
    if (sequence)
        c->ease = Ease::Linear;
    s_tweens.active.push_back(c);
    return c;
}

void Tweens::Release(TweenCore* core)
{
    // The tweens inside go back first, because the reset below clears the item list that leads to
    // them.
    for (auto& item : core->items)
        if (item.tween)
            Release(item.tween);
    // Raising the generation is what makes every handle to the old tween inactive, even after the
    // slot is reused.
    const uint32_t generation = core->generation + 1;
    *core = TweenCore{};
    core->generation = generation;
    s_tweens.free.push_back(core);
}

// Shifts surviving roots down in place, which keeps creation order, and releases killed ones once
// the list is consistent again.
void Tweens::Compact()
{
    if (s_tweens.iterating > 0)
        return;
    auto& active = s_tweens.active;
    std::vector<TweenCore*> dead;
    size_t out = 0;
    for (size_t i = 0; i < active.size(); ++i) {
        TweenCore* c = active[i];
        if (c->parent)
            continue; // played by its sequence and released with it
        if (c->killed)
            dead.push_back(c);
        else
            active[out++] = c;
    }
    active.resize(out);
    for (TweenCore* c : dead)
        Release(c);
}

void Tweens::Detach(TweenCore* core)
{
    // Marked before the early return, so handles read as inactive at once even when the release
    // has to wait.
    MarkKilled(core);
    if (s_tweens.iterating > 0)
        return; // released when the current update ends
    // Tweens of a sequence stay listed until an update drops them, so a sequence killed in the
    // frame it was made still has them there: unlist them with it before they go back to the pool.
    std::erase_if(s_tweens.active, [core](const TweenCore* c) {
        for (; c; c = c->parent)
            if (c == core)
                return true;
        return false;
    });
    // A tween inside a sequence keeps its slot, since the sequence's item still points to it; it
    // is released along with the sequence.
    if (!core->parent)
        Release(core);
}

// ---- creation -----------------------------------------------------------------------------------

template <typename T>
Tween Tweens::ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
{
    TweenCore* c = Tweens::Acquire(false);
    c->duration = std::max(0.0f, duration);
    // The start value lives in the closure, which is why the lambda is mutable. A missing getter
    // starts from a default value, and a missing setter makes the updates do nothing.
    c->drive = [getter = std::move(getter), setter = std::move(setter), end, start = T{}](float e, bool capture) mutable {
        if (capture) {
            start = getter ? getter() : T{};
            return;
        }
        if (setter)
            setter(Lerp(start, end, e));
    };
    return Tween(c);
}

// A tween on a transform: target and link are the transform, and it never writes to a destroyed one.
Tween Tweens::TransformTween(Transform* t, std::function<Vector3(Transform*)> get, std::function<void(Transform*, Vector3)> set,
                     Vector3 end, float duration, bool snapping)
{
    // The empty handle returned here is inactive, so chained setters on it are harmless.
    if (!t) {
        Log::Warning("[Tweens] tween on a null transform ignored");
        return {};
    }
    Ref<Transform> ref(t);
    Tween tween = ValueTween<Vector3>([ref, get] { return ref ? get(ref.Get()) : Vector3{}; },
                                      [ref, set, snapping](Vector3 v) {
                                          // Snapping rounds the value written, not the stored
                                          // start or end, so rounding errors do not build up.
                                          if (ref)
                                              set(ref.Get(), snapping ? Snap(v) : v);
                                      },
                                      end, duration);
    tween.SetTarget(t).SetLink(t);
    return tween;
}

Tween Tweens::PathTween(Transform* t, std::vector<Vector3> waypoints, float duration)
{
    if (!t || waypoints.empty()) {
        Log::Warning("[Tweens::Path] needs a transform and at least one waypoint");
        return {};
    }
    Ref<Transform> ref(t);
    auto curve = std::make_shared<PathCurve>();
    TweenCore* c = Tweens::Acquire(false);
    c->duration = std::max(0.0f, duration);
    c->drive = [ref, curve, waypoints = std::move(waypoints)](float e, bool capture) {
        Transform* tr = ref.Get();
        if (!tr)
            return;
        if (capture) {
            // The curve is built at capture time, so it begins where the transform is when the
            // tween starts rather than where it was on creation. Clearing first lets a repeated
            // capture rebuild it.
            curve->points.clear();
            curve->points.push_back(tr->position());
            curve->points.insert(curve->points.end(), waypoints.begin(), waypoints.end());
            curve->Build();
            return;
        }
        tr->SetPosition(curve->At(e));
    };
    Tween tween(c);
    tween.SetTarget(t).SetLink(t);
    return tween;
}


Tween Tweens::To(std::function<float()> g, std::function<void(float)> s, float end, float d)
{
    return ValueTween<float>(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float d)
{
    return ValueTween<Vector2>(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d)
{
    return ValueTween<Vector3>(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float d)
{
    return ValueTween<Color>(std::move(g), std::move(s), end, d);
}

// The fixed start is wrapped in a getter so that ValueTween can serve this case too.
Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue)
{
    return ValueTween<float>([from] { return from; }, std::move(onValue), to, duration);
}

// A tween of zero length with no drive function: it reaches its end as soon as the delay has
// passed, and the callback runs as its completion.
Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool independentUpdate)
{
    TweenCore* c = Acquire(false);
    c->duration = 0;
    c->delay = std::max(0.0f, delay);
    c->independent = independentUpdate;
    c->ease = Ease::Linear;
    c->onComplete = std::move(callback);
    return Tween(c);
}

Tween Tweens::LocalMove(Transform* t, Vector3 to, float d, bool snapping)
{
    return TransformTween(t, [](Transform* x) { return x->localPosition(); },
                          [](Transform* x, Vector3 v) { x->SetLocalPosition(v); }, to, d, snapping);
}

Tween Tweens::Scale(Transform* t, Vector3 to, float d)
{
    return TransformTween(t, [](Transform* x) { return x->localScale(); }, [](Transform* x, Vector3 v) { x->SetLocalScale(v); },
                          to, d, false);
}

Tween Tweens::Scale(Transform* t, float to, float d) { return Scale(t, Vector3{to, to, to}, d); }

// Each Euler angle is interpolated as a plain number, without taking the shorter way round: a
// start of 350 and an end of 10 pass through 180.
Tween Tweens::LocalRotate(Transform* t, Vector3 toEuler, float d)
{
    return TransformTween(t, [](Transform* x) { return x->localEulerAngles(); },
                          [](Transform* x, Vector3 v) { x->SetLocalEulerAngles(v); }, toEuler, d, false);
}

// Prepares a list of offsets when the shake starts, then moves in straight lines from one to the
// next. The ease is linear so that each move takes the same time.
Tween Tweens::ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool snapping,
                            bool fadeOut)
{
    if (!t) {
        Log::Warning("[Tweens::ShakePosition] tween on a null transform ignored");
        return {};
    }
    struct Shake {
        Vector3 origin;
        std::vector<Vector2> offsets; // offsets[0] = 0, last = 0
    };
    auto shake = std::make_shared<Shake>();
    Ref<Transform> ref(t);
    TweenCore* c = Acquire(false);
    c->duration = std::max(0.0f, duration);
    c->ease = Ease::Linear;
    c->drive = [=](float e, bool capture) {
        Transform* tr = ref.Get();
        if (!tr)
            return;
        if (capture) {
            shake->origin = tr->localPosition();
            // Vibrato 10 over 0.5 s gives 5 moves, hence 6 offsets including the zeros at both
            // ends. At least 2 moves are needed to go out and come back.
            const int moves = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
            shake->offsets.assign(1, Vector2{});
            float angle = Random::Range(0.0f, 360.0f);
            for (int i = 0; i < moves - 1; ++i) {
                // The first direction is fully random; later ones turn about half a circle, so the
                // transform swings across its origin.
                if (i > 0)
                    angle += 180.0f + Random::Range(-randomness, randomness);
                // With 5 moves the strengths are 0.8, 0.6, 0.4 and 0.2 of the full one, and the
                // closing zero offset completes the fade.
                const float fade = fadeOut ? static_cast<float>(moves - 1 - i) / static_cast<float>(moves) : 1.0f;
                const float rad = angle * Mathf::Deg2Rad;
                shake->offsets.push_back(Vector2{std::cos(rad), std::sin(rad)} * (strength * fade));
            }
            shake->offsets.push_back(Vector2{});
            return;
        }
        const auto& o = shake->offsets;
        const float pos = Mathf::Clamp01(e) * static_cast<float>(o.size() - 1);
        // With 6 offsets, e = 0.5 gives position 2.5, halfway between offsets 2 and 3. The limit
        // keeps i + 1 inside the list when e is 1.
        const size_t i = std::min(static_cast<size_t>(pos), o.size() - 2);
        const Vector2 off = Vector2::Lerp(o[i], o[i + 1], pos - static_cast<float>(i));
        Vector3 p{shake->origin.x + off.x, shake->origin.y + off.y, shake->origin.z};
        if (snapping)
            p = {std::round(p.x), std::round(p.y), p.z};
        tr->SetLocalPosition(p);
    };
    Tween tween(c);
    tween.SetTarget(t).SetLink(t);
    return tween;
}

Tween Tweens::Path(Transform* t, std::vector<Vector3> waypoints, float duration)
{
    return PathTween(t, std::move(waypoints), duration);
}

// ---- management ---------------------------------------------------------------------------------

int Tweens::KillTarget(const void* target, bool complete)
{
    if (!target)
        return 0;
    // Killing edits the active list and completing runs callbacks, so handles are gathered first.
    // If a callback ends a later match, its handle is inactive and Kill does nothing.
    std::vector<Tween> matches;
    for (TweenCore* c : s_tweens.active)
        if (c->alive() && !c->parent && c->target == target)
            matches.push_back(Tween(c));
    for (Tween& t : matches)
        t.Kill(complete);
    return static_cast<int>(matches.size());
}

// Paused tweens, and completed ones kept because auto-kill is off, do not count; one waiting out
// its delay does.
bool Tweens::IsTweening(const void* target)
{
    for (TweenCore* c : s_tweens.active)
        if (c->alive() && !c->parent && c->target == target && c->playing && !c->complete)
            return true;
    return false;
}

void Tweens::KillAll()
{
    // Detach may remove entries from active, so the loop walks a copy. Its pointers stay valid
    // because slots are never freed, and alive() skips those already released. Nothing is
    // completed on the way.
    const std::vector<TweenCore*> all = s_tweens.active;
    for (TweenCore* c : all)
        if (c->alive() && !c->parent)
            Detach(c);
}

void Tweens::SetCapacity(int tweens, int sequences)
{
    // Both kinds share one pool, so 200 tweens and 50 sequences ask for 250 slots. The pool only
    // grows; a smaller request leaves it as it is.
    const size_t want = static_cast<size_t>(std::max(0, tweens) + std::max(0, sequences));
    s_tweens.active.reserve(want);
    s_tweens.free.reserve(want);
    while (s_tweens.pool.size() < want) {
        s_tweens.pool.push_back(std::make_unique<TweenCore>());
        s_tweens.free.push_back(s_tweens.pool.back().get());
    }
}

// Counts paused and completed but kept roots as well; a sequence counts once, whatever it
// contains.
int Tweens::activeCount()
{
    int n = 0;
    for (TweenCore* c : s_tweens.active)
        n += (c->alive() && !c->parent) ? 1 : 0;
    return n;
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime)
{
    ++s_tweens.iterating;
    auto& active = s_tweens.active;
    // Callbacks run by GoTo may create tweens, which can reallocate the list. Indexing and
    // rereading the size keep the walk valid, and also mean a tween added this way is reached in
    // this same update.
    for (size_t i = 0; i < active.size(); ++i) {
        TweenCore* c = active[i];
        // Tweens with a parent are skipped because their sequence moves them; advancing them here
        // too would count the time twice.
        if (!c->alive() || c->parent || !c->playing || c->complete)
            continue;
        c->GoTo(c->elapsed + (c->independent ? unscaledDeltaTime : deltaTime));
        if (c->complete && c->autoKill)
            MarkKilled(c);
    }
    // Must drop before Compact, which returns without doing anything while the count is above
    // zero.
    --s_tweens.iterating;
    Compact();
}

void Tweens::Reset()
{
    // The pool itself stays: handles kept anywhere must keep pointing at valid (now inactive) slots.
    s_tweens.iterating = 0;
    for (TweenCore* c : s_tweens.active)
        MarkKilled(c);
    Compact();
}

} // namespace eng
