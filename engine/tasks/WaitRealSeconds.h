#pragma once
#include "engine/tasks/Coroutine.h"

namespace eng {

// Like WaitSeconds, in real (unscaled) time.
struct WaitRealSeconds {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

} // namespace eng
