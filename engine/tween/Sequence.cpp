/*
 * Builds a timeline by giving tweens, callbacks and gaps a start time in the sequence's item list.
 * Tweens pass through Adopt first, which checks them and makes this sequence their parent, so a
 * refused tween leaves the timeline as it was. Placing a tween other than by Join also records
 * where the next Join will start. The building calls return the sequence even when nothing was
 * added, so a chain carries on.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace eng {

Sequence Sequence::Create()
{
    return Sequence(Tweens::Acquire(true));
}

bool Sequence::Adopt(Tween& tween, const char* what)
{
    detail::TweenCore* self = Live();
    detail::TweenCore* child = tween.Live();
    if (!self)
        return false;
    if (!child) {
        Log::Warning(std::string("[Sequence::") + what + "] the tween is not active; nothing added");
        return false;
    }
    if (child == self || child->parent || child->elapsed > 0 || child->started) {
        Log::Error(std::string("[Sequence::") + what + "] a tween can join one sequence only, before it has started");
        return false;
    }
    if (child->loops < 0) {
        Log::Warning(std::string("[Sequence::") + what + "] endless loops inside a sequence play once");
        child->loops = 1;
    }
    child->parent = self;
    return true;
}

Sequence& Sequence::Append(Tween tween)
{
    if (Adopt(tween, "Append")) {
        detail::TweenCore* self = Live();
        // Read once before the push: the tween starts at the end of what is there so far, and
        // joinAt needs that same time so that a Join runs alongside this tween, not after it.
        const double at = self->loopDuration();
        self->items.push_back({tween.mCore, nullptr, at});
        self->joinAt = at;
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween)
{
    if (Adopt(tween, "Join")) {
        detail::TweenCore* self = Live();
        // joinAt is left alone, so several Joins in a row share one start.
        self->items.push_back({tween.mCore, nullptr, self->joinAt});
    }
    return *this;
}

Sequence& Sequence::Insert(float atPosition, Tween tween)
{
    if (Adopt(tween, "Insert")) {
        detail::TweenCore* self = Live();
        self->items.push_back({tween.mCore, nullptr, std::max(0.0f, atPosition)});
        self->joinAt = std::max(0.0f, atPosition);
    }
    return *this;
}

Sequence& Sequence::Prepend(Tween tween)
{
    if (Adopt(tween, "Prepend")) {
        detail::TweenCore* self = Live();
        const double shift = tween.mCore->fullDuration();
        // Shifting all items by the same amount keeps their spacing: ahead of starts 0 and 1, a 2
        // second tween moves them to 2 and 3.
        for (auto& item : self->items)
            item.at += shift;
        self->items.insert(self->items.begin(), {tween.mCore, nullptr, 0.0});
        self->joinAt = 0;
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds)
{
    if (detail::TweenCore* self = Live()) {
        // An interval is an empty callback slot that only takes time.
        const double at = self->loopDuration() + std::max(0.0f, seconds);
        // The slot sits at the end of the gap: 0.5 seconds after a 2 second timeline puts it at
        // 2.5. joinAt does not move, so a later Join still starts with the last placed tween.
        self->items.push_back({nullptr, nullptr, at});
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds)
{
    if (detail::TweenCore* self = Live()) {
        // A negative gap counts as zero, so items never move earlier.
        const double shift = std::max(0.0f, seconds);
        for (auto& item : self->items)
            item.at += shift;
        self->items.insert(self->items.begin(), {nullptr, nullptr, shift});
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback)
{
    if (detail::TweenCore* self = Live())
        self->items.push_back({nullptr, std::move(callback), self->loopDuration()});
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback)
{
    if (detail::TweenCore* self = Live())
        self->items.push_back({nullptr, std::move(callback), std::max(0.0f, atPosition)});
    return *this;
}

} // namespace eng
