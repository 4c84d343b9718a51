#pragma once
// Step-wise tasks on C++20 coroutines. A task is a function returning eng::Task that uses
// co_await on the waits below; it is started on a host component:
//
//   eng::Task Blink() { while (true) { Toggle(); co_await eng::WaitSeconds(0.5f); } }
//   TaskHandle h = StartTask(Blink());   // runs up to its first wait at once
//
// The engine resumes waiting tasks once per frame, after Update. A task ends when its function
// returns, when it is stopped (StopTask/StopAllTasks), or when its host is deactivated or
// destroyed; a stopped task's frame is freed at once (its locals are destroyed). Tasks are main
// thread only. Every wait lasts at least until the next frame.
//
// An exception that leaves a task awaited by another is thrown again at the co_await in the
// awaiting task, which may catch it. One that leaves the outermost task ends it: it is logged and
// handed to the fault handler given to StartTask, so that the flow the task served can end in its
// failure path instead of waiting for ever.
//
// GCC 12 destroys a lambda or a braced aggregate created inside a co_await expression twice (see
// AwaitSafePredicate.h). WaitUntil and WaitWhile refuse such a temporary when it owns something;
// for other awaited calls, `co_await Child([sp] { ... })` or `co_await Child(Options{name})`,
// name the lambda or the aggregate in a variable first and pass the variable.
#include "engine/tasks/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

// The waits a task can co_await, and the handle StartTask returns.
#include "engine/tasks/NextFrame.h"
#include "engine/tasks/TaskHandle.h"
#include "engine/tasks/WaitRealSeconds.h"
#include "engine/tasks/WaitSeconds.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/WaitWhile.h"

namespace eng {

namespace detail {
struct TaskEntry;
}

class Task {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        detail::TaskEntry* entry = nullptr;
        std::exception_ptr exception;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other) {
            Reset();
            mHandle = std::exchange(other.mHandle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool valid() const { return static_cast<bool>(mHandle); }
    bool done() const { return mHandle && mHandle.done(); }
    void Reset();
    Handle handle() const { return mHandle; }

    // co_await of another task: runs it at once, continues when it has finished.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    explicit Task(Handle h) : mHandle(h) {}
    Handle mHandle;
};

struct Task::Awaiter {
    Task task;
    bool await_ready() const noexcept { return !task.valid() || task.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent);
    // Throws what the awaited task threw.
    void await_resume() const;
};

// Called with what ended a started task by leaving it.
using TaskFaultHandler = std::function<void(std::exception_ptr)>;

inline Task::Awaiter Task::operator co_await() && { return Awaiter{std::move(*this)}; }

} // namespace eng
