#pragma once
// Asking for a pooled block before it is taken. A block given back was last written on the
// thread that deleted its message, so its lines sit in that core's cache; the reader that takes
// it next writes every one of them. A read prefetch would fetch them shared and each first
// write would then wait again for the other core to let go; PREFETCHW fetches them owned. (It
// is a no-op on the few x86-64 processors without it.)

#include <cstddef>
#include <cstdint>

// Every line of the `bytes` bytes at `at`, for writing.
inline void PrefetchForWrite(const void* at, std::size_t bytes) {
  constexpr std::uintptr_t kLine = 64;
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(at) & ~(kLine - 1);
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(at) + bytes;
  for (std::uintptr_t line = first; line < end; line += kLine) {
#if defined(__x86_64__)
    asm volatile("prefetchw %0" : : "m"(*reinterpret_cast<const char*>(line)));
#else
    __builtin_prefetch(reinterpret_cast<const void*>(line), 1);
    asm volatile("" : : "r"(line));
#endif
  }
}
