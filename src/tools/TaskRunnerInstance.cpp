#include "tools/TaskRunnerInstance.h"

#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"

#include <algorithm>
#include <exception>

std::vector<TaskRunnerInstance*> TaskRunnerInstance::listObjs;

namespace {
// The object world resets first and destroys the hosts, which take themselves off the list.
const bool s_registered = eng::StaticState::Register([] { TaskRunnerInstance::listObjs.clear(); });

void Unlist(TaskRunnerInstance* host)
{
    auto& list = TaskRunnerInstance::listObjs;
    list.erase(std::remove(list.begin(), list.end(), host), list.end());
}
} // namespace

TaskRunnerInstance::TaskRunnerInstance() = default;

TaskRunnerInstance::~TaskRunnerInstance() { Unlist(this); }

void TaskRunnerInstance::Awake()
{
    listObjs.push_back(this);
    eng::Object::DontDestroyOnLoad(gameObject());
}

eng::TaskHandle TaskRunnerInstance::ProcessWork(eng::Task task, eng::TaskFaultHandler onFault)
{
    return StartTask(DestroyWhenComplete(std::move(task)), std::move(onFault));
}

eng::Task TaskRunnerInstance::DestroyWhenComplete(eng::Task task)
{
    std::exception_ptr fault;
    try {
        co_await std::move(task);
    } catch (...) {
        fault = std::current_exception();
    }
    Unlist(this);
    // The host cannot be freed while its own task is running; it goes at the end of this frame.
    eng::Object::Destroy(gameObject());
    if (fault)
        std::rethrow_exception(fault); // on to the log line and the fault handler
}

void TaskRunnerInstance::ClearAll()
{
    const std::vector<TaskRunnerInstance*> hosts = listObjs;
    listObjs.clear();
    for (TaskRunnerInstance* host : hosts)
        eng::Object::DestroyImmediate(host->gameObject());
}
