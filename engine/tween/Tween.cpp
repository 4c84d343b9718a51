/*
 * Implements the tween handle: a pointer to a pooled core plus the generation that core had when
 * the handle was made. Queries and setters first go through Live, so a handle whose tween is gone
 * reads as idle and its setters change nothing. Setters only store settings in the core, which
 * Tweens::Update later advances. Complete and Kill act at once and hand the core back through
 * Tweens::Detach.
 */
#include "engine/tween/Tween.h"

#include "engine/objects/Object.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace eng {

Tween::Tween(detail::TweenCore* core) : mCore(core), mGeneration(core ? core->generation : 0) {}

// Slots are reused, so the pointer alone proves nothing. A handle made at generation 3 stops
// matching once Release raises the slot to 4. Reading the generation of an ended tween relies on
// the pool keeping its slots allocated.
detail::TweenCore* Tween::Live() const
{
    return mCore && mCore->generation == mGeneration && mCore->alive() ? mCore : nullptr;
}

bool Tween::IsActive() const { return Live() != nullptr; }

bool Tween::IsPlaying() const
{
    const detail::TweenCore* c = Live();
    return c != nullptr && c->playing && !c->complete;
}

bool Tween::IsComplete() const
{
    const detail::TweenCore* c = Live();
    return c != nullptr && c->complete;
}

float Tween::Duration(bool includeLoops) const
{
    const detail::TweenCore* c = Live();
    if (!c)
        return 0;
    // An endless tween stores -1 loops and so counts as one loop; 0.5 s with 3 loops gives 1.5.
    return static_cast<float>(includeLoops ? c->loopDuration() * std::max(1, c->loops) : c->loopDuration());
}

float Tween::Elapsed() const
{
    const detail::TweenCore* c = Live();
    return c ? static_cast<float>(c->elapsed) : 0.0f;
}

Tween& Tween::SetEase(Ease ease, float overshoot)
{
    if (auto* c = Live()) {
        c->ease = ease;
        c->overshoot = overshoot;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    if (auto* c = Live())
        c->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type)
{
    if (auto* c = Live()) {
        // Any negative count becomes -1, and 0 becomes 1.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool independentUpdate)
{
    if (auto* c = Live())
        c->independent = independentUpdate;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill)
{
    if (auto* c = Live())
        c->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetTarget(const void* target)
{
    if (auto* c = Live())
        c->target = target;
    return *this;
}

Tween& Tween::SetLink(const Object* object)
{
    if (auto* c = Live())
        c->link = object ? object->life() : nullptr;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback)
{
    if (auto* c = Live())
        c->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback)
{
    if (auto* c = Live())
        c->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback)
{
    if (auto* c = Live())
        c->onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback)
{
    if (auto* c = Live())
        c->onComplete = std::move(callback);
    return *this;
}

void Tween::Pause()
{
    if (auto* c = Live())
        c->playing = false;
}

void Tween::Play()
{
    if (auto* c = Live())
        c->playing = true;
}

void Tween::Restart()
{
    if (auto* c = Live()) {
        if (c->parent)
            return; // a sequence plays its tweens
        c->Rewind();
        c->playing = true;
    }
}

void Tween::Complete()
{
    auto* c = Live();
    if (!c || c->parent || c->complete)
        return;
    if (c->loops < 0) {
        // An endless tween ends with the loop it is in.
        const double length = c->loopDuration();
        // With delay 0.2, loops of 0.5 and 1.4 elapsed, 1.2 / 0.5 truncates to loop 2, so loops
        // becomes 3. During the delay the quotient can be negative, hence the minimum of 1. The
        // tween is no longer endless afterwards.
        const int loop = length > 0 ? static_cast<int>((c->elapsed - c->delay) / length) : 0;
        c->loops = std::max(1, loop + 1);
    }
    c->GoTo(c->fullDuration());
    if (c->alive() && c->complete && c->autoKill)
        Tweens::Detach(c);
}

void Tween::Kill(bool complete)
{
    auto* c = Live();
    if (!c)
        return;
    if (complete)
        Complete();
    // Complete may already have released the slot through auto-kill, so the generation is compared
    // again before detaching.
    if (c->generation == mGeneration && c->alive())
        Tweens::Detach(c);
}

void Tween::SetCapacity(int tweens, int sequences) { Tweens::SetCapacity(tweens, sequences); }

} // namespace eng
