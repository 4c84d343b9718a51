#pragma once
#include "engine/tasks/AwaitSafePredicate.h"

#include "engine/tasks/Coroutine.h"
#include <functional>
#include <utility>

namespace eng {

// Resumes on the first frame (after the current one) at which the predicate is true; it is
// asked once per frame.
struct WaitUntil {
    // A temporary condition must own nothing; name one that does (see AwaitSafePredicate.h).
    template <class F>
        requires AwaitSafePredicate<F>
        // NOLINTNEXTLINE(bugprone-forwarding-reference-overload): the predicate concept keeps the copy and move out
        explicit WaitUntil(F&& p) : predicate(std::forward<F>(p)) {}
        // The condition is handed to the task when it suspends, so the awaitable owns nothing while it
        // is destroyed.
        std::function<bool()> predicate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h);
        void await_resume() const noexcept {}
};

} // namespace eng
