#pragma once
// A prefetch alone has no effect the compiler must keep, and GCC drops a lone one (or a loop of
// them) where it sees fit: every line a look-ahead asks for goes through PrefetchLine, which
// keeps it.

// One line, for reading (`kWrite` false) or for writing.
template <bool kWrite = false>
inline void PrefetchLine(const void* at) {
  __builtin_prefetch(at, kWrite ? 1 : 0);
  asm volatile("" : : "r"(at));
}
