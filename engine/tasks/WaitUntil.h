#pragma once
#include <coroutine>
#include <functional>
#include <utility>

namespace eng {

// Resumes on the first frame (after the current one) at which the predicate is true; it is
// asked once per frame.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

} // namespace eng
