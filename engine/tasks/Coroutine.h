#pragma once
// The coroutine library types the tasks use, from <coroutine> where the standard library has it and
// from <experimental/coroutine> where it has only that (the libc++ of the Emscripten toolchain).
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
