#pragma once
// Asks the processor for every cache line of an object that is about to be read, so that the
// walks over thousands of scattered records wait for memory once per record, not once per field.
//
// A loop whose body only prefetches has no effect the compiler must keep, and GCC drops such a
// loop (with the prefetches around it) where it sees fit: each line asked for here goes through
// PrefetchLine, which keeps it.

#include <cstddef>
#include <cstdint>

#include "platform/base/Prefetch.h"

// The loops below run a number of times known when compiled: unrolled, a line costs one
// instruction instead of four (a 27-line order record is asked for on every order update).
template <class T>
inline void PrefetchObject(const T* object) {
  const char* bytes = reinterpret_cast<const char*>(object);
#pragma GCC unroll 64
  for (std::size_t offset = 0; offset < sizeof(T); offset += 64) PrefetchLine(bytes + offset);
}

// The same for an object about to be written over.
template <class T>
inline void PrefetchObjectForWrite(const T* object) {
  const char* bytes = reinterpret_cast<const char*>(object);
#pragma GCC unroll 64
  for (std::size_t offset = 0; offset < sizeof(T); offset += 64) {
    PrefetchLine<true>(bytes + offset);
  }
}

// Only the line of one field, for a walk that reads or writes little of each object.
template <class T>
inline void PrefetchField(const T& field) {
  PrefetchLine<true>(&field);
}
