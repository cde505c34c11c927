#pragma once
// The one place that names the coroutine header (some standard libraries keep
// it under experimental/).
#if __has_include(<coroutine>)
#include <coroutine>
namespace wl::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace wl::coro
#else
#include <experimental/coroutine>
namespace wl::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace wl::coro
#endif
