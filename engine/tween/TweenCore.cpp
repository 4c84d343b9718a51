/*
 * Moves one tween or sequence to a given time and fires the callbacks passed on the way. GoTo
 * takes off the delay, captures start values on the first pass, finds the loop with Locate, then
 * drives either a value or the sequence's items, whose tweens are moved by GoTo in turn. The
 * fields lastPosition, lastLoop and completedLoops carry over between calls and tell what has
 * already been played. User callbacks can kill the tween midway, hence the repeated killed tests.
 */
#include "engine/tween/TweenCore.h"

#include "engine/tween/EaseCurve.h"

#include <algorithm>
#include <cmath>

namespace eng::detail {

double TweenCore::loopDuration() const
{
    if (!isSequence)
        return std::max(0.0, duration);
    // A sequence ends with its latest item: a tween at 0.5 with delay 0.2 and duration 1 gives
    // 1.7. Callbacks add no length of their own.
    double end = 0;
    for (const Item& item : items)
        end = std::max(end, item.at + (item.tween ? item.tween->fullDuration() : 0.0));
    return end;
}

double TweenCore::fullDuration() const
{
    return delay + loopDuration() * std::max(1, loops);
}

void TweenCore::ResetState()
{
    elapsed = 0;
    complete = false;
    completedLoops = 0;
    lastPosition = -1;
    lastLoop = 0;
}

// Items go back last to first, so where two tweens drive one value, the earlier one's start value
// stands. The started flag stays set: a replay reuses the captured start values and skips onStart.
void TweenCore::Rewind()
{
    if (started) {
        if (isSequence) {
            for (auto it = items.rbegin(); it != items.rend(); ++it)
                if (it->tween && it->tween->alive())
                    it->tween->Rewind();
        } else if (drive) {
            drive(EaseCurve::Evaluate(ease, 0.0f, overshoot), false);
        }
    }
    ResetState();
}

namespace {

// Loop index and position inside it for `t` seconds after the start; `finished` once all
// loops are played.
void Locate(double t, double loopLength, int loops, int& loop, double& pos, bool& finished)
{
    finished = false;
    // There is no length to divide by: finite loops finish at once, endless ones stay in loop 0.
    if (loopLength <= 0) {
        loop = loops > 0 ? loops - 1 : 0;
        pos = 0;
        finished = loops >= 0;
        return;
    }
    loop = static_cast<int>(std::floor(t / loopLength));
    // Length 2 with 3 loops: t = 5 is loop 2 at 1, while t = 6 would be loop 3 and is held at the
    // end of loop 2.
    if (loops >= 0 && loop >= loops) {
        loop = loops - 1;
        pos = loopLength;
        finished = true;
    } else {
        pos = t - loop * loopLength;
    }
}

} // namespace

void TweenCore::GoTo(double time)
{
    if (killed)
        return;
    if (link && !link->alive) {
        killed = true; // its object is gone: stop without a sound
        return;
    }
    elapsed = time;
    const double t = time - delay;
    if (t < 0) {
        // Moved back before its start (inside a sequence playing backwards).
        if (started && !isSequence && drive)
            drive(EaseCurve::Evaluate(ease, 0.0f, overshoot), false);
        completedLoops = 0;
        complete = false;
        return;
    }
    // Start values are read once the delay has run out, so changes made to the value during the
    // delay are respected.
    if (!started) {
        started = true;
        if (drive)
            drive(0.0f, true);
        if (onStart)
            onStart();
        if (killed)
            return;
    }

    const double length = loopDuration();
    int loop = 0;
    double pos = 0;
    bool finished = false;
    Locate(t, length, loops, loop, pos, finished);

    if (isSequence) {
        auto playTo = [this](double p) {
            const double from = lastPosition;
            if (p >= from) {
                for (size_t i = 0; i < items.size() && !killed; ++i) {
                    Item& item = items[i];
                    if (!item.tween) {
                        // The range excludes from and includes p, so a callback at 0.5 fires once
                        // when going 0.4, 0.5, 0.6. Starting from -1 lets one at 0 fire too.
                        if (from < item.at && item.at <= p && item.callback)
                            item.callback();
                        continue;
                    }
                    TweenCore* child = item.tween;
                    const double local = p - item.at;
                    const double full = child->fullDuration();
                    if (local < 0 || !child->alive() || (child->complete && local >= full))
                        continue;
                    child->GoTo(std::min(local, full));
                }
            } else {
                // Backwards runs last to first, so overlapping tweens are undone in the reverse of
                // the order they were applied.
                for (size_t i = items.size(); i-- > 0 && !killed;) {
                    Item& item = items[i];
                    if (!item.tween) {
                        if (p <= item.at && item.at < from && item.callback)
                            item.callback();
                        continue;
                    }
                    TweenCore* child = item.tween;
                    const double local = p - item.at;
                    const double full = child->fullDuration();
                    if (!child->started || !child->alive() || local >= full)
                        continue;
                    child->complete = false;
                    child->completedLoops = std::min(child->completedLoops, std::max(0, child->loops - 1));
                    // Times before the child's start become just under 0, which makes GoTo write
                    // its start value.
                    child->GoTo(std::max(local, -1e-9));
                }
            }
            lastPosition = p;
        };
        auto eased = [&](double p, bool backward) {
            double u = length > 0 ? p / length : 1.0;
            if (backward)
                u = 1.0 - u;
            return length * EaseCurve::Evaluate(ease, static_cast<float>(u), overshoot);
        };
        // A long step plays out each loop it passes: with length 1, going from 0.5 to 2.2 ends
        // loops 0 and 1 before playing to 0.2.
        while (lastLoop < loop && !killed) {
            const bool backward = loopType == LoopType::Yoyo && lastLoop % 2 == 1;
            playTo(backward ? 0.0 : length);
            ++lastLoop;
            ++completedLoops;
            if (onStepComplete)
                onStepComplete();
            if (loopType == LoopType::Restart && !killed) {
                for (auto it = items.rbegin(); it != items.rend(); ++it)
                    if (it->tween && it->tween->alive() && it->tween->started)
                        it->tween->Rewind();
                // Lets callbacks at 0 fire again in the next loop; Yoyo keeps its position because
                // it turns round there.
                lastPosition = -1;
            }
        }
        if (killed)
            return;
        const bool backward = loopType == LoopType::Yoyo && loop % 2 == 1;
        playTo(eased(pos, backward));
        if (killed)
            return;
        if (onUpdate)
            onUpdate();
    } else {
        while (completedLoops < loop && !killed) {
            ++completedLoops;
            if (onStepComplete)
                onStepComplete();
        }
        if (killed)
            return;
        float u = length > 0 ? static_cast<float>(pos / length) : 1.0f;
        if (loopType == LoopType::Yoyo && loop % 2 == 1)
            u = 1.0f - u;
        if (drive)
            drive(EaseCurve::Evaluate(ease, u, overshoot), false);
        if (killed)
            return;
        if (onUpdate)
            onUpdate();
    }
    if (finished && !complete && !killed) {
        complete = true;
        // The last loop is counted here, as the loops above stop one short: with 3 loops they
        // reach 2.
        ++completedLoops;
        if (onStepComplete)
            onStepComplete();
        if (!killed && onComplete)
            onComplete();
    }
}

} // namespace eng::detail
