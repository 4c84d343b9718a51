#pragma once
// What WaitUntil and WaitWhile accept as their condition.
//
// GCC 12 destroys a lambda closure (or any other braced aggregate) that is created inside a
// co_await expression twice: `co_await WaitUntil([sp] { ... })` drops the shared_ptr's count
// twice when the task goes on, and the object it points at is freed while still in use. No
// shape of the awaitable can help, the closure itself is the object destroyed twice. So a
// condition passed as a temporary must own nothing (capture `this`, pointers, references or plain
// values); one that captures a shared_ptr, a string or a std::function is named first and passed
// by name, which the compiler handles correctly:
//
//   auto ready = [flag] { return *flag; };
//   co_await eng::WaitUntil(ready);
//
// A temporary that owns something does not compile, rather than corrupting memory at run time.
#include <concepts>
#include <type_traits>

namespace eng {

template <class F>
concept AwaitSafePredicate =
    std::is_invocable_r_v<bool, std::remove_reference_t<F>&> &&
    (std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>);

} // namespace eng
