#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

// An allocator whose value-less construct leaves trivial elements uninitialised, so a vector of
// bytes can be sized for a decoder or a file read without being zero-filled first.
// Construction with a value (vector(n, 0), assign, insert) still writes that value.
template <class T>
class DefaultInitAllocator : public std::allocator<T> {
public:
    using value_type = T;

    template <class U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };

    DefaultInitAllocator() noexcept = default;
    template <class U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept
    {
    }

    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        std::allocator_traits<std::allocator<T>>::construct(static_cast<std::allocator<T>&>(*this), p,
                                                            std::forward<Args>(args)...);
    }
};

template <class T, class U>
bool operator==(const DefaultInitAllocator<T>&, const DefaultInitAllocator<U>&) noexcept
{
    return true;
}

}  // namespace eng
