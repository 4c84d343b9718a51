#pragma once
// A step that reports its end through a callback, awaited by a task:
//
//   eng::Completion<> hidden;
//   UIManager::HideGamePrestartScreen(hidden.Callback());
//   co_await hidden;
//
//   eng::Completion<AdShowResTypes> shown;
//   AdsManager::ShowAd(placement, shown.Callback(), -1);
//   const AdShowResTypes res = co_await shown;
//
// The task goes on at once when the callback has already fired (a step that ends synchronously
// costs no frame); otherwise it looks once per frame, after Update like every other wait, and goes
// on in the first frame that finds the callback fired. Completion<T> keeps the callback's argument
// (the last one, should it fire twice) and co_await hands it back; Completion<> ignores arguments,
// so its callback fits a step that reports a value the caller does not need.
//
// The callback shares its state with the Completion: it may outlive the waiting task (a task
// stopped while waiting leaves a callback that still only sets a flag nobody reads any more).
//
// Where the step may never answer and the flow has a bound, `co_await c.WithinSeconds(s)` (game
// time) or `c.WithinRealSeconds(s)` waits at most that long and says whether the step ended.
#include "engine/tasks/Coroutine.h"

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace eng {

namespace detail {
// Parks the running task until the condition holds, polled once per frame (a WaitUntil).
void SuspendUntil(std::coroutine_handle<> h, std::function<bool()> condition, const char* what);
// Game seconds of the frame being played.
float FrameDeltaTime();
double RealNow();
} // namespace detail

template <class T = void>
class Completion {
    struct State {
        bool done = false;
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    };

public:
    Completion() : mState(std::make_shared<State>()) {}

    bool done() const { return mState->done; }

    // Ends the step from the caller's own code (a step that was skipped, or answered at once).
    template <class... A>
    void Complete(A&&... args) const
    {
        Set(*mState, std::forward<A>(args)...);
    }

    // A callback that ends the step; it converts to any std::function the step takes.
    auto Callback() const
    {
        return [state = mState](auto&&... args) { Set(*state, std::forward<decltype(args)>(args)...); };
    }

    // The value the callback brought (only once done()).
    template <class U = T>
        requires(!std::is_void_v<U>)
    const U& value() const
    {
        return *mState->value;
    }

    // Owns nothing (GCC 12 destroys a temporary made inside a co_await twice): it points at the
    // Completion, a named local of the waiting task.
    struct Awaiter {
        const Completion* c;
        bool await_ready() const noexcept { return c->done(); }
        void await_suspend(std::coroutine_handle<> h) const
        {
            detail::SuspendUntil(h, [state = c->mState] { return state->done; }, "Completion");
        }
        decltype(auto) await_resume() const
        {
            if constexpr (!std::is_void_v<T>)
                return T(*c->mState->value);
        }
    };
    Awaiter operator co_await() const& { return Awaiter{this}; }
    void operator co_await() const&& = delete; // the callback's state would die with the temporary

    // Waits for the step at most `seconds` of game time, counted frame by frame; true when it ended.
    struct BoundedAwaiter {
        const Completion* c;
        float seconds;
        bool real;
        double giveUpAt;
        bool await_ready() const noexcept { return c->done() || (real ? detail::RealNow() >= giveUpAt : seconds <= 0.0f); }
        void await_suspend(std::coroutine_handle<> h) const
        {
            if (real) {
                detail::SuspendUntil(
                    h, [state = c->mState, at = giveUpAt] { return state->done || detail::RealNow() >= at; },
                    "Completion");
            } else {
                detail::SuspendUntil(
                    h,
                    [state = c->mState, limit = seconds, waited = 0.0f]() mutable {
                        waited += detail::FrameDeltaTime();
                        return state->done || waited >= limit;
                    },
                    "Completion");
            }
        }
        bool await_resume() const { return c->done(); }
    };
    BoundedAwaiter WithinSeconds(float seconds) const& { return BoundedAwaiter{this, seconds, false, 0.0}; }
    BoundedAwaiter WithinRealSeconds(double seconds) const&
    {
        return BoundedAwaiter{this, 0.0f, true, detail::RealNow() + seconds};
    }

private:
    template <class... A>
    static void Set(State& s, A&&... args)
    {
        if constexpr (std::is_void_v<T>) {
            ((void)args, ...);
        } else {
            static_assert(sizeof...(A) == 1, "a Completion<T> callback takes the one value it keeps");
            s.value.emplace(std::forward<A>(args)...);
        }
        s.done = true;
    }

    std::shared_ptr<State> mState;
};

} // namespace eng
