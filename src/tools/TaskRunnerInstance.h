#pragma once

#include "engine/objects/Component.h"

#include <vector>

// A short-lived host for one task of a static class; it lives as long as its task.
class TaskRunnerInstance : public eng::Component
{
public:
    static std::vector<TaskRunnerInstance*> listObjs;

    TaskRunnerInstance();
    ~TaskRunnerInstance() override;

    // Runs the task to its end on this host, then removes and destroys the host; also when an
    // exception ends it, after which onFault is called.
    eng::TaskHandle ProcessWork(eng::Task task, eng::TaskFaultHandler onFault = {});
    eng::Task DestroyWhenComplete(eng::Task task);
    // Destroys every live host at once.
    static void ClearAll();

protected:
    void Awake() override;
};
