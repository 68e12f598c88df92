#pragma once
// The hash of the flat tables (FlatTable.h), apart so that code that only hashes a key ahead of
// a look-up (a reader thread hashing what the GUI thread will look up) needs no table.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/base/String.h"

// A fast hash of a short text (symbols, keys): a few multiplications, where std::hash walks the
// bytes. Reads past nothing; any length works.
inline std::size_t FlatHashBytes(const char* data, std::size_t size) {
  constexpr std::uint64_t kSeed0 = 0xa0761d6478bd642full;
  constexpr std::uint64_t kSeed1 = 0xe7037ed1a0b428dbull;
  constexpr std::uint64_t kSeed2 = 0x8ebc6af09c88c6e3ull;
  auto load64 = [](const char* at) {
    std::uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
  };
  auto load32 = [](const char* at) {
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return static_cast<std::uint64_t>(value);
  };
  // Both halves of the full product folded together.
  auto mix = [](std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
  };
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  std::uint64_t seed = kSeed0;
  if (size <= 16) {
    if (size >= 4) {
      const std::size_t quarter = (size >> 3) << 2;
      a = load32(data) << 32 | load32(data + quarter);
      b = load32(data + size - 4) << 32 | load32(data + size - 4 - quarter);
    } else if (size > 0) {
      a = static_cast<std::uint64_t>(static_cast<unsigned char>(data[0])) << 16 |
          static_cast<std::uint64_t>(static_cast<unsigned char>(data[size >> 1])) << 8 |
          static_cast<unsigned char>(data[size - 1]);
    }
  } else {
    std::size_t left = size;
    const char* at = data;
    for (; left > 16; at += 16, left -= 16) {
      seed = mix(load64(at) ^ kSeed1, load64(at + 8) ^ seed);
    }
    a = load64(at + left - 16);
    b = load64(at + left - 8);
  }
  return mix(kSeed1 ^ size, mix(a ^ kSeed1, b ^ seed ^ kSeed2));
}

// The hash the tables use by default: std::hash, but the fast one above for texts.
template <class K>
struct FlatHash : std::hash<K> {};
template <>
struct FlatHash<CString> {
  std::size_t operator()(const CString& text) const {
    return FlatHashBytes(text.GetString(), static_cast<std::size_t>(text.GetLength()));
  }
};
