#pragma once
// A piece of behaviour attached to a GameObject. Lifecycle, in order:
//   Awake      once, when the object is first active in the hierarchy (at AddComponent or
//              Instantiate for an active object; later for an inactive one)
//   OnEnable   each time the component becomes enabled and its object active in the hierarchy
//   Start      once, before the component's first Update
//   Update, LateUpdate   every frame while enabled and active
//   OnDisable  each time it stops being enabled-and-active (also before OnDestroy)
//   OnDestroy  once, when destroyed, if it was awoken
// Components are created with GameObject::AddComponent<T>() and never deleted by hand.
// Instantiate copies a component with its copy constructor.
#include "engine/objects/Object.h"
#include "engine/tasks/Task.h"

#include <string>
#include <vector>

namespace eng {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return mGameObject; }
    Transform* transform() const;
    const std::string& name() const;

    // Transforms ignore this flag (always enabled).
    bool enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    // Enabled and the object active in the hierarchy.
    bool isActiveAndEnabled() const { return mLive; }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    // Starts a task hosted by this component and runs it up to its first wait. Refused (logged,
    // empty handle) when the object is not active in the hierarchy. onFault is called (after the
    // log line) when an exception leaves the task.
    TaskHandle StartTask(Task task, TaskFaultHandler onFault = {});
    void StopTask(TaskHandle handle);
    void StopAllTasks();
    bool IsTaskRunning(TaskHandle handle) const;

protected:
    Component() = default;
    // Copies the settings (the enabled flag); the copy starts its own lifecycle.
    Component(const Component& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Sent to every live component by the platform layer.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;
    friend class TaskScheduler;
    friend class Transform;
    using CloneFn = Component* (*)(const Component&);

    GameObject* mGameObject = nullptr;
    CloneFn mClone = nullptr;
    int mUpdateSlot = -1;
    int mTaskCount = 0;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mLive = false;
    bool mStartQueued = false;
    bool mDestroying = false;
    bool mIsTransform = false;
};

} // namespace eng

// Component's template members are defined there, once GameObject is complete.
#include "engine/objects/GameObject.h"
