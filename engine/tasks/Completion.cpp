/*
 * Parks the running task on a polled condition and supplies the two clocks that bound a
 * Completion's waits.
 */
#include "engine/tasks/Completion.h"

#include "engine/core/Time.h"
#include "engine/tasks/TaskEntry.h"

namespace eng::detail {

void SuspendUntil(std::coroutine_handle<> h, std::function<bool()> condition, const char* what)
{
    // Without a current task, the condition is dropped unpolled.
    if (auto* e = TaskEntry::CurrentOrComplain(what)) {
        e->Suspend(h, TaskEntry::Wait::Until);
        e->predicate = std::move(condition);
    }
}

float FrameDeltaTime() { return Time::deltaTime(); }

// Absolute reading: deadlines are this plus the allowed seconds.
double RealNow() { return Time::realtimeSinceStartupAsDouble(); }

} // namespace eng::detail
