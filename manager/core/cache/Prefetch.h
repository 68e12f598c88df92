#pragma once
// Asks the processor for every cache line of an object that is about to be read, so that the
// walks over thousands of scattered records wait for memory once per record, not once per field.

#include <cstddef>
#include <cstdint>

template <class T>
inline void PrefetchObject(const T* object) {
  const char* bytes = reinterpret_cast<const char*>(object);
  for (std::size_t offset = 0; offset < sizeof(T); offset += 64) __builtin_prefetch(bytes + offset);
}

// The same for an object about to be written over.
template <class T>
inline void PrefetchObjectForWrite(const T* object) {
  const char* bytes = reinterpret_cast<const char*>(object);
  for (std::size_t offset = 0; offset < sizeof(T); offset += 64) {
    __builtin_prefetch(bytes + offset, 1);
  }
}

// Only the line of one field, for a walk that reads or writes little of each object.
template <class T>
inline void PrefetchField(const T& field) {
  __builtin_prefetch(&field, 1);
}

// The lines of the bytes [first, end) of an object about to be written, for a path that touches
// one part of it.
inline void PrefetchSpanForWrite(const void* first, const void* end) {
  constexpr std::uintptr_t kLine = 64;
  const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end);
  for (std::uintptr_t at = reinterpret_cast<std::uintptr_t>(first) & ~(kLine - 1); at < last;
       at += kLine) {
    __builtin_prefetch(reinterpret_cast<const void*>(at), 1);
  }
}
