#pragma once
// The object world: the root objects of the running scene, of persistent objects and of assets,
// and the per-frame phases the engine drives (Start, Update, LateUpdate, destroy queue). One per
// process, static; StaticState::ResetAll destroys everything in it.
#include <string_view>
#include <vector>

namespace eng {

class Component;
class GameObject;
class Object;
class Transform;

class World {
public:
    static const std::vector<GameObject*>& roots();
    // First active object with this name (or '/'-separated path from a root).
    static GameObject* Find(std::string_view nameOrPath);
    template <typename T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <typename T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // Scene change: destroys every root that is neither persistent nor an asset.
    static void LoadEmptyScene();
    // Destroys everything at once (process reset).
    static void DestroyAll();

    // Frame phases, in the order the engine calls them.
    static void RunStarts();
    static void RunUpdates();
    static void RunLateUpdates();
    static void FlushDestroyQueue();

    static void BroadcastApplicationFocus(bool hasFocus);
    static void BroadcastApplicationPause(bool paused);
    static void BroadcastApplicationQuit();

    // Components currently enabled and active.
    static int liveComponentCount();
    static int objectCount();

private:
    friend class Object;
    friend class GameObject;
    friend class Component;
    friend class Transform;

    static void Attach(GameObject* go, GameObject* parent, int index = -1);
    static void Detach(GameObject* go);
    static void Reparent(GameObject* go, GameObject* parent, int index);
    static void UpdateActivation(GameObject* go);
    static void Activate(GameObject* go);
    static void Deactivate(GameObject* go);
    static void WakeComponent(Component* c);
    static void GoLive(Component* c);
    static void GoDormant(Component* c);
    static void DestroyObjectNow(GameObject* go);
    static void DestroyComponentNow(Component* c);
    static void QueueDestroy(Object* object, float delay);
    static void CompactLive();
    static GameObject* CloneTree(const GameObject* original, class CloneContext& ctx);
};

} // namespace eng

#include "engine/objects/GameObject.h"

namespace eng {

template <typename T>
T* World::FindObjectOfType(bool includeInactive)
{
    for (GameObject* root : roots())
        if (!root->isAsset())
            if (T* t = root->GetComponentInChildren<T>(includeInactive))
                return t;
    return nullptr;
}

template <typename T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive)
{
    std::vector<T*> out;
    for (GameObject* root : roots())
        if (!root->isAsset())
            for (T* t : root->GetComponentsInChildren<T>(includeInactive))
                out.push_back(t);
    return out;
}

} // namespace eng
