/*
 * Creates a separate host object for each call and hands it the task; the host destroys itself
 * when the task ends.
 */
#include "tools/TaskRunner.h"

#include "tools/TaskRunnerInstance.h"

#include "engine/objects/GameObject.h"

eng::TaskHandle TaskRunner::Run(eng::Task task, eng::TaskFaultHandler onFault)
{
    eng::GameObject* host = eng::GameObject::Create("TaskRunnerInstance");
    return host->AddComponent<TaskRunnerInstance>()->ProcessWork(std::move(task), std::move(onFault));
}
