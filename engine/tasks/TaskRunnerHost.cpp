/*
 * Lends static code a component to start tasks on, created by the first Instance call and kept
 * across scene changes.
 */
#include "engine/tasks/TaskRunnerHost.h"

#include "engine/objects/GameObject.h"

namespace eng {

TaskRunnerHost* TaskRunnerHost::s_instance = nullptr;

TaskRunnerHost* TaskRunnerHost::Instance()
{
    if (!s_instance) {
        GameObject* go = GameObject::Create("TaskRunnerHost");
        Object::DontDestroyOnLoad(go);
        s_instance = go->AddComponent<TaskRunnerHost>();
    }
    return s_instance;
}

TaskHandle TaskRunnerHost::Run(Task task, TaskFaultHandler onFault)
{
    return Instance()->StartTask(std::move(task), std::move(onFault));
}

void TaskRunnerHost::Stop(TaskHandle handle)
{
    // Uses the pointer directly, so stopping never creates the host.
    if (s_instance)
        s_instance->StopTask(handle);
}

void TaskRunnerHost::OnDestroy()
{
    // Clearing the pointer lets a later Run create a new host.
    if (s_instance == this)
        s_instance = nullptr;
}

} // namespace eng
