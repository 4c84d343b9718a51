#pragma once
#include "engine/tasks/Coroutine.h"

namespace eng {

// Resumes on the first frame at which `seconds` of game time (scaled by timeScale) have passed.
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

} // namespace eng
