#pragma once
// The standard coroutine names the sequences use. Some standard libraries (the one of the web
// toolchain) ship them only as <experimental/coroutine>; the compiler accepts those with C++20.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace std
#endif
