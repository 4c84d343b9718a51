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
    frame = Time::frameCount();
}

} // namespace detail

namespace {

detail::TaskEntry* CurrentOrComplain(const char* what)
{
    detail::TaskEntry* e = detail::TaskEntry::current;
    if (!e)
        Log::Error(std::string("[Task] ") + what + " awaited outside a started task; it will never resume");
    return e;
}

} // namespace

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
    if (p.failed && p.entry)
        p.entry->failed = true;
    if (p.continuation && !p.failed)
        return p.continuation;
    if (!p.continuation && p.entry)
        p.entry->finished = true;
    return std::noop_coroutine();
}

void Task::promise_type::unhandled_exception()
{
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("[Task] stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("[Task] stopped by an unknown exception");
    }
}

std::coroutine_handle<> Task::Awaiter::await_suspend(std::coroutine_handle<> parent)
{
    promise_type& child = task.mHandle.promise();
    child.continuation = parent;
    child.entry = detail::TaskEntry::current;
    return task.mHandle;
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const
{
    if (auto* e = CurrentOrComplain("NextFrame"))
        e->Suspend(h, detail::TaskEntry::Wait::NextFrame);
}

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const
{
    if (auto* e = CurrentOrComplain("WaitSeconds")) {
        e->Suspend(h, detail::TaskEntry::Wait::GameSeconds);
        e->until = Time::timeAsDouble() + seconds;
    }
}

void WaitRealSeconds::await_suspend(std::coroutine_handle<> h) const
{
    if (auto* e = CurrentOrComplain("WaitRealSeconds")) {
        e->Suspend(h, detail::TaskEntry::Wait::RealSeconds);
        e->until = Time::realtimeSinceStartupAsDouble() + seconds;
    }
}

void WaitUntil::await_suspend(std::coroutine_handle<> h)
{
    if (auto* e = CurrentOrComplain("WaitUntil")) {
        e->Suspend(h, detail::TaskEntry::Wait::Until);
        e->predicate = std::move(predicate);
    }
}

void WaitWhile::await_suspend(std::coroutine_handle<> h)
{
    if (auto* e = CurrentOrComplain("WaitWhile")) {
        e->Suspend(h, detail::TaskEntry::Wait::While);
        e->predicate = std::move(predicate);
    }
}

} // namespace eng
