#pragma once
// Asks the processor for every cache line of an object that is about to be read, so that the
// walks over thousands of scattered records wait for memory once per record, not once per field.

#include <cstddef>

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
