#pragma once
// A named node of the object world: an active flag, a Transform, components, a parent and
// children. Create with GameObject::Create; a GameObject is owned by its parent, or by the
// world when it is a root, and freed only through Destroy/DestroyImmediate.
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class Transform;

class GameObject final : public Object {
public:
    // A new active object, a root or the last child of `parent`.
    static GameObject* Create(std::string_view name = "GameObject", Transform* parent = nullptr);
    static GameObject* Create(std::string_view name, GameObject* parent);

    ~GameObject() override;

    const std::string& name() const { return mName; }
    void SetName(std::string_view name) { mName = name; }
    Transform* transform() const { return mTransform; }

    bool activeSelf() const { return mActiveSelf; }
    bool activeInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool active);

    GameObject* parent() const { return mParent; }
    const std::vector<GameObject*>& children() const { return mChildren; }
    int childCount() const { return static_cast<int>(mChildren.size()); }
    GameObject* GetChild(int index) const;
    // Path of child names separated by '/', relative to this object ("Panel/Button").
    GameObject* Find(std::string_view path) const;
    // Names from the root down, joined by '/'.
    std::string GetPath() const;

    // Adds a component; a Transform subclass replaces the current Transform (keeping its local
    // position, rotation and scale). Extra arguments go to T's constructor.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // This object first, then children depth first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its parents.
    template <typename T>
    T* GetComponentInParent() const;

    int componentCount() const { return static_cast<int>(mComponents.size()); }
    Component* ComponentAt(int index) const;
    int IndexOfComponent(const Component* component) const;

    // Kept across scene changes (set by DontDestroyOnLoad on its root).
    bool isPersistent() const;
    // An asset (a built template): never active in the hierarchy itself, only its copies are.
    bool isAsset() const { return mIsAsset; }
    void MarkAsAsset();

private:
    friend class World;
    friend class Transform;
    friend class Object;
    GameObject(std::string_view name, bool withTransform);

    Component* AddComponentInternal(std::unique_ptr<Component> component, Component::CloneFn clone);
    void ReplaceTransform(std::unique_ptr<Transform> transform, Component::CloneFn clone);
    bool ParentActive() const;
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string mName;
    Transform* mTransform = nullptr;
    std::vector<std::unique_ptr<Component>> mComponents;
    GameObject* mParent = nullptr;
    std::vector<GameObject*> mChildren;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = false;
    bool mPersistent = false;
    bool mIsAsset = false;
    bool mDestroying = false;
};

namespace detail {
template <typename T>
Component* CloneComponent(const Component& source)
{
    return new T(static_cast<const T&>(source));
}
} // namespace detail

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    Component::CloneFn clone = nullptr;
    if constexpr (std::is_copy_constructible_v<T>)
        clone = &detail::CloneComponent<T>;
    auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T* raw = component.get();
    if constexpr (std::is_base_of_v<Transform, T>)
        ReplaceTransform(std::move(component), clone);
    else
        AddComponentInternal(std::move(component), clone);
    return raw;
}

template <typename T>
T* GameObject::GetComponent() const
{
    for (const auto& c : mComponents)
        if (!c->mDestroying)
            if (T* t = dynamic_cast<T*>(c.get()))
                return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> out;
    for (const auto& c : mComponents)
        if (!c->mDestroying)
            if (T* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
    return out;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const
{
    if (!includeInactive && !mActiveInHierarchy)
        return;
    for (const auto& c : mComponents) {
        if (c->mDestroying)
            continue;
        if (T* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly)
                return;
        }
    }
    for (GameObject* child : mChildren) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty())
            return;
    }
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const
{
    for (const GameObject* o = this; o; o = o->mParent)
        if (T* t = o->GetComponent<T>())
            return t;
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const
{
    return mGameObject->GetComponent<T>();
}

template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const
{
    return mGameObject->GetComponentInChildren<T>(includeInactive);
}

template <typename T>
T* Component::GetComponentInParent() const
{
    return mGameObject->GetComponentInParent<T>();
}

template <typename T>
T* Object::Instantiate(const T* original, Transform* parent, bool worldPositionStays)
{
    if constexpr (std::is_same_v<T, GameObject>) {
        return Instantiate(static_cast<const GameObject*>(original), parent, worldPositionStays);
    } else {
        if (!original)
            return nullptr;
        const GameObject* source = original->gameObject();
        const int index = source->IndexOfComponent(original);
        GameObject* copy = Instantiate(source, parent, worldPositionStays);
        return copy ? dynamic_cast<T*>(copy->ComponentAt(index)) : nullptr;
    }
}

} // namespace eng

#include "engine/objects/Transform.h"
