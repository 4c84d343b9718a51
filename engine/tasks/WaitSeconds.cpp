/*
 * Suspends the current task's entry and sets its deadline on the scaled game clock, counted from
 * the moment of suspension.
 */
#include "engine/tasks/WaitSeconds.h"

#include "engine/core/Time.h"
#include "engine/tasks/TaskEntry.h"

namespace eng {

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const
{
    if (auto* e = detail::TaskEntry::CurrentOrComplain("WaitSeconds")) {
        e->Suspend(h, detail::TaskEntry::Wait::GameSeconds);
        e->until = Time::timeAsDouble() + seconds;
    }
}

} // namespace eng
