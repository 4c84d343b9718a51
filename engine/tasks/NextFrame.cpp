/*
 * Parks the awaiting coroutine in the running task's entry, for TaskScheduler::ResumeAll to resume
 * in a later frame.
 */
#include "engine/tasks/NextFrame.h"

#include "engine/core/Time.h"
#include "engine/tasks/TaskEntry.h"

namespace eng {

void NextFrame::await_suspend(std::coroutine_handle<> h) const
{
    if (auto* e = detail::TaskEntry::CurrentOrComplain("NextFrame"))
        e->Suspend(h, detail::TaskEntry::Wait::NextFrame);
}

} // namespace eng
