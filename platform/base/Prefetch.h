#pragma once
// A prefetch alone has no effect the compiler must keep, and GCC drops a lone one (or a loop of
// them) where it sees fit: every line a look-ahead asks for goes through PrefetchLine, which
// keeps it.

#include <cstddef>
#include <cstdint>

// One line, for reading (`kWrite` false) or for writing. GCC emits the latter as a read prefetch
// unless the build targets PREFETCHW; a line no other core holds comes in owned either way.
template <bool kWrite = false>
inline void PrefetchLine(const void* at) {
  __builtin_prefetch(at, kWrite ? 1 : 0);
  asm volatile("" : : "r"(at));
}

namespace prefetch_detail {
// Calls `ask` with the start of every line of the `bytes` bytes at `at`, two lines a round: a
// message object spans ten of them.
template <class Ask>
inline void ForEachLine(const void* at, std::size_t bytes, Ask ask) {
  constexpr std::uintptr_t kLine = 64;
  std::uintptr_t line = reinterpret_cast<std::uintptr_t>(at) & ~(kLine - 1);
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(at) + bytes;
  for (; line + kLine < end; line += 2 * kLine) {
    ask(reinterpret_cast<const char*>(line));
    ask(reinterpret_cast<const char*>(line + kLine));
  }
  if (line < end) ask(reinterpret_cast<const char*>(line));
}
}  // namespace prefetch_detail

// Every line of the `bytes` bytes at `at`, for reading.
inline void PrefetchBytes(const void* at, std::size_t bytes) {
  prefetch_detail::ForEachLine(at, bytes, [](const char* line) { PrefetchLine(line); });
}

// The line at `at`, fetched owned: for a block about to be written whose lines another core
// held last (a pooled block given back by the thread that freed it). A read prefetch would fetch
// it shared and the first write would wait again for that core to let go. GCC emits a read
// prefetch for a write one unless the build targets PREFETCHW, so it is written out here (a
// no-op on the few x86-64 processors without it).
inline void PrefetchLineOwned(const void* at) {
#if defined(__x86_64__)
  asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(at)));
#else
  PrefetchLine<true>(at);
#endif
}

// Every line of the `bytes` bytes at `at`, fetched owned.
inline void PrefetchOwned(const void* at, std::size_t bytes) {
  prefetch_detail::ForEachLine(at, bytes, [](const char* line) { PrefetchLineOwned(line); });
}
