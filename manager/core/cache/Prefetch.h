#pragma once
// Asks the processor for every cache line of an object that is about to be read, so that the
// walks over thousands of scattered records wait for memory once per record, not once per field.

#include <cstddef>

template <class T>
inline void PrefetchObject(const T* object) {
  const char* bytes = reinterpret_cast<const char*>(object);
  for (std::size_t offset = 0; offset < sizeof(T); offset += 64) __builtin_prefetch(bytes + offset);
}
