#pragma once
// The untyped part of Ref<T>: the target and its life, and the book-keeping that lets
// Instantiate point copied references at the copies.
#include "engine/objects/Object.h"

#include <memory>

namespace eng {

class RefBase {
public:
    Object* GetObject() const { return mLife && mLife->alive ? mObject : nullptr; }

protected:
    RefBase() = default;
    RefBase(Object* object);
    RefBase(const RefBase& other);
    RefBase(RefBase&& other) noexcept;
    RefBase& operator=(const RefBase& other);
    RefBase& operator=(RefBase&& other) noexcept;
    ~RefBase();
    void Set(Object* object);

    Object* mObject = nullptr;
    std::shared_ptr<const detail::ObjectLife> mLife;

private:
    friend class CloneContext;
    void Track();
};

} // namespace eng
