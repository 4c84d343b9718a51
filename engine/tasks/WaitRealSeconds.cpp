/*
 * Suspends the current task's entry and stamps it with a deadline on the unscaled clock: 2 seconds
 * awaited at 10.0 gives 12.0.
 */
#include "engine/tasks/WaitRealSeconds.h"

#include "engine/core/Time.h"
#include "engine/tasks/TaskEntry.h"

namespace eng {

void WaitRealSeconds::await_suspend(std::coroutine_handle<> h) const
{
    if (auto* e = detail::TaskEntry::CurrentOrComplain("WaitRealSeconds")) {
        e->Suspend(h, detail::TaskEntry::Wait::RealSeconds);
        e->until = Time::realtimeSinceStartupAsDouble() + seconds;
    }
}

} // namespace eng
