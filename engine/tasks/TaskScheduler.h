#pragma once
// Runs the started tasks: the engine calls ResumeAll once per frame, after Update. Components
// start and stop their tasks through Component::StartTask/StopTask/StopAllTasks.
#include "engine/tasks/Task.h"

#include <cstddef>

namespace eng {

class Component;

class TaskScheduler {
public:
    static TaskHandle Start(Component* host, Task task, TaskFaultHandler onFault = {});
    static void Stop(const Component* host, TaskHandle handle);
    static void StopAllFor(Component* host);
    static bool IsRunning(const Component* host, TaskHandle handle);

    static void ResumeAll();
    static size_t runningCount();
    // Real seconds until the wait of some task for game or real seconds ends (a large number
    // when none waits so). Tasks waiting for the next frame or polling a condition are left out:
    // the frame loop, when nothing else moves, wakes for the timed ones and polls the rest at a
    // slower pace.
    static double SecondsUntilNextTimedWake();
    // Stops every task (process reset).
    static void Reset();

private:
    static void Release(detail::TaskEntry* entry);
    static void Resume(detail::TaskEntry* entry);
};

} // namespace eng
