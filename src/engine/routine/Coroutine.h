// The coroutine library types the stepped routines are built on, from <coroutine> where
// the standard library has it and from <experimental/coroutine> where it does not (libc++
// 13, the browser build's). The compiler's C++20 coroutines are the same in both; only
// the library's namespace differs, so every build names them through engine::coro.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
