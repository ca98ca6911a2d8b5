#pragma once
// The coroutine support library under one name, hd::co: the standard
// <coroutine> where the library has it, else <experimental/coroutine> (the
// libc++ of the browser build ships only that one). The language feature is
// the same; only the namespace differs.
#if __has_include(<coroutine>)
#include <coroutine>
namespace hd::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace hd::co
#else
#include <experimental/coroutine>
namespace hd::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace hd::co
#endif
