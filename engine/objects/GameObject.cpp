/*
 * Builds, searches and tears down the object tree, leaving attachment, activation and waking to
 * World. A node owns its components through unique_ptr and its children through raw pointers that
 * the destructor deletes. SetActive and MarkAsAsset change a flag first and then have
 * World::UpdateActivation act on it.
 */
#include "engine/objects/GameObject.h"

#include "engine/core/Log.h"
#include "engine/objects/World.h"

namespace eng {

GameObject::GameObject(std::string_view name, bool withTransform) : mName(name)
{
    if (withTransform) {
        auto t = std::make_unique<Transform>();
        t->mGameObject = this;
        t->mClone = &detail::CloneComponent<Transform>;
        mTransform = t.get();
        // The Transform is the first component added, so it takes slot 0, which ReplaceTransform
        // overwrites.
        mComponents.push_back(std::move(t));
    }
}

GameObject::~GameObject()
{
    // Each delete runs this destructor in turn, so the whole subtree is gone before this object's
    // own components are.
    for (GameObject* child : mChildren)
        delete child;
    mChildren.clear();
    // Components go first among themselves in reverse order of adding, the Transform last.
    while (!mComponents.empty())
        mComponents.pop_back();
}

GameObject* GameObject::Create(std::string_view name, Transform* parent)
{
    return Create(name, parent ? parent->gameObject() : nullptr);
}

GameObject* GameObject::Create(std::string_view name, GameObject* parent)
{
    auto* go = new GameObject(name, true);
    World::Attach(go, parent);
    return go;
}

void GameObject::SetActive(bool active)
{
    if (mActiveSelf == active || mDestroying)
        return;
    mActiveSelf = active;
    World::UpdateActivation(this);
}

bool GameObject::ParentActive() const
{
    // A root counts as having an active parent unless it is an asset, which keeps a template
    // inactive.
    return mParent ? mParent->mActiveInHierarchy : !mIsAsset;
}

GameObject* GameObject::GetChild(int index) const
{
    if (index < 0 || index >= childCount()) {
        Log::Error("[GameObject::GetChild] index " + std::to_string(index) + " out of range on " + mName);
        return nullptr;
    }
    return mChildren[static_cast<size_t>(index)];
}

GameObject* GameObject::Find(std::string_view path) const
{
    const GameObject* current = this;
    // For "Panel/Button" the first pass moves to Panel and the second to its child Button. Empty
    // parts are skipped, so "Panel//Button" finds the same object, and an empty path returns this
    // object. A part with no match makes current null and ends the loop.
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty())
            continue;
        const GameObject* next = nullptr;
        for (const GameObject* child : current->mChildren)
            if (child->mName == part && !child->mDestroying) {
                next = child;
                break;
            }
        current = next;
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::GetPath() const
{
    return mParent ? mParent->GetPath() + "/" + mName : mName;
}

Component* GameObject::ComponentAt(int index) const
{
    if (index < 0 || index >= componentCount())
        return nullptr;
    return mComponents[static_cast<size_t>(index)].get();
}

int GameObject::IndexOfComponent(const Component* component) const
{
    // Instantiate uses this position to pick the matching component in the copy, so component
    // order matters.
    for (size_t i = 0; i < mComponents.size(); ++i)
        if (mComponents[i].get() == component)
            return static_cast<int>(i);
    return -1;
}

bool GameObject::isPersistent() const
{
    // Only the root's flag counts, so one mark covers the whole tree, and a child moved under
    // another root follows that root.
    const GameObject* root = this;
    while (root->mParent)
        root = root->mParent;
    return root->mPersistent;
}

void GameObject::MarkAsAsset()
{
    if (mParent) {
        Log::Error("[GameObject::MarkAsAsset] only a root can be an asset: " + GetPath());
        return;
    }
    mIsAsset = true;
    World::UpdateActivation(this);
}

Component* GameObject::AddComponentInternal(std::unique_ptr<Component> component, Component::CloneFn clone)
{
    Component* c = component.get();
    c->mGameObject = this;
    c->mClone = clone;
    mComponents.push_back(std::move(component));
    // The component is already in the list when it is woken. On an inactive object it is only
    // stored.
    if (mActiveInHierarchy && !mDestroying)
        World::WakeComponent(c);
    return c;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> transform, Component::CloneFn clone)
{
    Transform* old = mTransform;
    transform->mGameObject = this;
    transform->mClone = clone;
    if (old) {
        // Copied before slot 0 is reassigned below, since that assignment frees the old Transform.
        transform->mLocalPosition = old->mLocalPosition;
        transform->mLocalEuler = old->mLocalEuler;
        transform->mLocalScale = old->mLocalScale;
        old->MarkDead();
    }
    Transform* raw = transform.get();
    mComponents[0] = std::move(transform);
    mTransform = raw;
    raw->Touch();
    if (mActiveInHierarchy && !mDestroying)
        World::WakeComponent(raw);
}

void Object::DontDestroyOnLoad(GameObject* object)
{
    if (!object)
        return;
    // The mark goes on the topmost parent because isPersistent reads it there.
    GameObject* root = object;
    while (root->mParent)
        root = root->mParent;
    root->mPersistent = true;
}

} // namespace eng
