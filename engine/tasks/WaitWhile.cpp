/*
 * Suspends the current task's entry as a While wait, then moves the condition out of the awaitable
 * into it.
 */
#include "engine/tasks/WaitWhile.h"

#include "engine/core/Time.h"
#include "engine/tasks/TaskEntry.h"

namespace eng {

void WaitWhile::await_suspend(std::coroutine_handle<> h)
{
    if (auto* e = detail::TaskEntry::CurrentOrComplain("WaitWhile")) {
        e->Suspend(h, detail::TaskEntry::Wait::While);
        e->predicate = std::move(predicate);
    }
}

} // namespace eng
