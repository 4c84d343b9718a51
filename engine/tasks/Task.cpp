/*
 * Links awaited tasks into a chain: a child keeps its parent's handle as continuation and shares
 * the running entry, where Suspend records the innermost waiting coroutine. A finished child hands
 * control straight back to its parent, and the outermost task reports its end and exception to the
 * entry.
 */
#include "engine/tasks/Task.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tasks/TaskEntry.h"

#include <exception>

namespace eng {

namespace detail {

TaskEntry* TaskEntry::current = nullptr;

void TaskEntry::Suspend(std::coroutine_handle<> h, Wait kind)
{
    leaf = h;
    wait = kind;
    // IsReady compares this with the current frame to refuse a resume within the same one.
    frame = Time::frameCount();
}

TaskEntry* TaskEntry::CurrentOrComplain(const char* what)
{
    TaskEntry* e = current;
    if (!e)
        Log::Error(std::string("[Task] ") + what + " awaited outside a started task; it will never resume");
    return e;
}

} // namespace detail

void Task::Reset()
{
    if (mHandle) {
        mHandle.destroy();
        mHandle = {};
    }
}

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept
{
    promise_type& p = h.promise();
    if (p.continuation)
        return p.continuation; // the awaiting task goes on, and meets the exception if there was one
    if (p.entry) {
        p.entry->finished = true;
        p.entry->exception = p.exception;
    }
    // Nothing is left to continue, so control returns to the resume() call in
    // TaskScheduler::Resume.
    return std::noop_coroutine();
}

void Task::promise_type::unhandled_exception()
{
    exception = std::current_exception();
}

std::coroutine_handle<> Task::Awaiter::await_suspend(std::coroutine_handle<> parent)
{
    promise_type& child = task.mHandle.promise();
    child.continuation = parent;
    child.entry = detail::TaskEntry::current;
    // Returning the child's handle starts it at once, without waiting for a frame.
    return task.mHandle;
}

void Task::Awaiter::await_resume() const
{
    if (task.valid() && task.mHandle.promise().exception)
        std::rethrow_exception(task.mHandle.promise().exception);
}

} // namespace eng
