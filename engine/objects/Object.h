#pragma once
// Base of everything that lives in the object world (GameObject and Component). An Object knows
// whether it is still alive, which is what Ref<T> reads.
#include <cstdint>
#include <memory>

namespace eng {

class GameObject;
class Transform;

namespace detail {
struct ObjectLife {
    bool alive = true;
};
} // namespace detail

class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return mInstanceId; }
    // False once the object has been destroyed (Destroy takes effect at the end of the frame).
    bool IsAlive() const { return mLife->alive; }
    const std::shared_ptr<const detail::ObjectLife>& life() const { return mLifeView; }

    // Destroys the object at the end of the current frame (or once `delay` seconds of game time have
    // passed). Destroying a GameObject destroys its children and components. Null is ignored.
    static void Destroy(Object* object, float delay = 0.0f);
    // Destroys the object now: OnDisable, then OnDestroy, then it is freed.
    static void DestroyImmediate(Object* object);
    // Deep copy of an object tree with its components. References (Ref<T>) held by the copied
    // components that point into the original tree point into the copy. The copy is parented under
    // `parent` (or becomes a root); its root is named "<name>(Clone)". Awake/OnEnable run at once for
    // the parts of the copy that are active.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
    // Copies the component's whole object and returns the matching component of the copy.
    template <typename T>
    static T* Instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false);
    // Keeps a root object (and its tree) alive across scene changes.
    static void DontDestroyOnLoad(GameObject* object);

protected:
    Object();
    // A copy is a new object: it gets its own identity and life.
    Object(const Object&);

private:
    friend class World;
    friend class GameObject;
    void MarkDead() { mLife->alive = false; }

    std::shared_ptr<detail::ObjectLife> mLife;
    std::shared_ptr<const detail::ObjectLife> mLifeView;
    int mInstanceId;
};

} // namespace eng

// The template Instantiate<T> is defined in GameObject.h.
