#pragma once
// Internal state of one tween or sequence, pooled by Tweens. Game code holds Tween/Sequence handles.
#include "engine/objects/Object.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng::detail {

struct TweenCore {
    struct Item {
        TweenCore* tween = nullptr;        // null for a callback
        std::function<void()> callback;
        double at = 0;                     // start within the sequence
    };

    uint32_t generation = 1;
    bool inUse = false;
    bool isSequence = false;

    // settings
    double duration = 0;
    double delay = 0;
    int loops = 1;                         // -1 = endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = 1.70158f;
    bool independent = false;
    bool autoKill = true;
    const void* target = nullptr;
    std::shared_ptr<const ObjectLife> link;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;
    // Value tweens: capture start values (first call, capture = true), then apply eased fraction.
    std::function<void(float eased, bool capture)> drive;

    // state
    double elapsed = 0;                    // time since it started playing, delay included
    bool playing = true;
    bool started = false;
    bool complete = false;
    bool killed = false;
    int completedLoops = 0;
    TweenCore* parent = nullptr;
    std::vector<Item> items;               // sequences
    double joinAt = 0;                     // sequences: start of the last appended or joined tween
    double lastPosition = -1;              // sequences: position in the current loop at the last update
    int lastLoop = 0;

    double loopDuration() const;
    // Delay plus every loop; endless tweens report one loop.
    double fullDuration() const;
    bool alive() const { return inUse && !killed; }

    // Moves the tween to `time` (since it started, delay included) and runs what that passes.
    void GoTo(double time);
    // Back to the state before it started (values at their start, nothing complete).
    void Rewind();
    void ResetState();
};

} // namespace eng::detail
