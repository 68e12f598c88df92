#pragma once
// Copies a plain struct of a few hundred bytes 64 bytes at a time. GCC copies or clears any
// struct over 64 bytes with a string instruction (rep movs, rep stos), whose start-up costs more
// than such a copy itself (the account cycle spent a fifth of its time clearing totals and
// figures that way); in 64-byte pieces it emits plain vector moves.
//
// For a struct without tail padding only, when it is a base: a derived class may keep members in
// a base's tail padding, which a copy of sizeof(T) bytes would overwrite.

#include <cstddef>
#include <cstring>
#include <type_traits>

template <class T>
inline void CopyInChunks(T& target, const T& source) {
  static_assert(std::is_trivially_copyable_v<T>);
  constexpr std::size_t kChunk = 64;
  auto* to = reinterpret_cast<unsigned char*>(&target);
  const auto* from = reinterpret_cast<const unsigned char*>(&source);
  std::size_t at = 0;
  for (; at + kChunk <= sizeof(T); at += kChunk) std::memcpy(to + at, from + at, kChunk);
  std::memcpy(to + at, from + at, sizeof(T) - at);
}
