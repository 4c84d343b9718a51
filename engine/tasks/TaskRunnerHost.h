#pragma once
// A hidden persistent host for tasks that belong to no scene object (static classes): the first
// Run creates a "TaskRunnerHost" object kept across scene changes.
#include "engine/objects/Component.h"

namespace eng {

class TaskRunnerHost : public Component {
public:
    static TaskHandle Run(Task task, TaskFaultHandler onFault = {});
    static void Stop(TaskHandle handle);
    static TaskRunnerHost* Instance();

protected:
    void OnDestroy() override;

private:
    static TaskRunnerHost* s_instance;
};

} // namespace eng
