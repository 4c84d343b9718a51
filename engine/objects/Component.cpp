/*
 * Guards a component's enabling and its tasks, passing the real work to World and TaskScheduler.
 * Both need an object active in the hierarchy and a component not being destroyed. While
 * mTaskCount is zero, stops and queries skip the scheduler.
 */
#include "engine/objects/Component.h"

#include "engine/core/Log.h"
#include "engine/objects/World.h"
#include "engine/tasks/TaskScheduler.h"

namespace eng {

// The other fields keep their default initialisers, so a copy starts unattached, not awoken and
// with no tasks.
Component::Component(const Component& other) : Object(other), mEnabled(other.mEnabled) {}

Component::~Component()
{
    if (mTaskCount > 0)
        TaskScheduler::StopAllFor(this);
}

Transform* Component::transform() const { return mGameObject ? mGameObject->transform() : nullptr; }

const std::string& Component::name() const
{
    static const std::string none;
    return mGameObject ? mGameObject->name() : none;
}

void Component::SetEnabled(bool enabled)
{
    if (mIsTransform || mEnabled == enabled)
        return;
    mEnabled = enabled;
    // On an inactive object only the flag changes here; OnEnable and OnDisable concern live
    // changes.
    if (!mGameObject || !mGameObject->activeInHierarchy() || mDestroying)
        return;
    if (enabled && !mLive)
        World::GoLive(this);
    else if (!enabled && mLive)
        World::GoDormant(this);
}

TaskHandle Component::StartTask(Task task, TaskFaultHandler onFault)
{
    if (!mGameObject || !mGameObject->activeInHierarchy() || mDestroying) {
        Log::Error("[Component::StartTask] task not started: object '" + name() + "' is inactive");
        return {};
    }
    return TaskScheduler::Start(this, std::move(task), std::move(onFault));
}

void Component::StopTask(TaskHandle handle)
{
    if (handle && mTaskCount > 0)
        TaskScheduler::Stop(this, handle);
}

void Component::StopAllTasks()
{
    if (mTaskCount > 0)
        TaskScheduler::StopAllFor(this);
}

bool Component::IsTaskRunning(TaskHandle handle) const
{
    return handle && mTaskCount > 0 && TaskScheduler::IsRunning(this, handle);
}

} // namespace eng
