#pragma once

#include "engine/tasks/Task.h"

// Runs a step-wise task for a static class, which owns no scene object: each task gets its own
// throwaway host.
class TaskRunner
{
public:
    // onFault: called when an exception leaves the task (see eng::Task).
    static eng::TaskHandle Run(eng::Task task, eng::TaskFaultHandler onFault = {});
};
