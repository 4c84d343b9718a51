/*
 * Suspends the current task's entry and moves the condition into it, so one WaitUntil object
 * serves one co_await.
 */
#include "engine/tasks/WaitUntil.h"

#include "engine/core/Time.h"
#include "engine/tasks/TaskEntry.h"

namespace eng {

void WaitUntil::await_suspend(std::coroutine_handle<> h)
{
    if (auto* e = detail::TaskEntry::CurrentOrComplain("WaitUntil")) {
        e->Suspend(h, detail::TaskEntry::Wait::Until);
        e->predicate = std::move(predicate);
    }
}

} // namespace eng
