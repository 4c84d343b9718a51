#pragma once
// A non-owning handle to an Object that reads null once the object is destroyed, so a component
// never touches a destroyed object through a stale pointer. Hold every reference to another
// object in a Ref: Instantiate remaps Refs that point inside the copied tree.
#include "engine/objects/Object.h"
#include "engine/objects/RefBase.h"

#include <memory>
#include <type_traits>

namespace eng {

template <typename T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : RefBase(ToObject(object)) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : RefBase(ToObject(static_cast<T*>(other.Get())))
    {
    }

    Ref& operator=(T* object)
    {
        Set(ToObject(object));
        return *this;
    }
    Ref& operator=(std::nullptr_t)
    {
        Set(nullptr);
        return *this;
    }

    T* Get() const
    {
        Object* o = GetObject();
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return GetObject() != nullptr; }
    operator T*() const { return Get(); }

    void Reset() { Set(nullptr); }

private:
    static Object* ToObject(T* object) { return object; }
};

template <typename T, typename U>
bool operator==(const Ref<T>& a, const Ref<U>& b)
{
    return a.GetObject() == b.GetObject();
}

} // namespace eng
