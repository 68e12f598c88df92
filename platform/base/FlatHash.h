#pragma once
// The hash of the flat tables (FlatTable.h), apart so that code that only hashes a key ahead of
// a look-up (a reader thread hashing what the GUI thread will look up) needs no table.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/base/String.h"

// Unaligned loads of a text's bytes.
inline std::uint64_t FlatLoad64(const char* at) {
  std::uint64_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}
inline std::uint32_t FlatLoad32(const char* at) {
  std::uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// A fast hash of a short text (symbols, keys): a few multiplications, where std::hash walks the
// bytes. Reads past nothing; any length works.
inline std::size_t FlatHashBytes(const char* data, std::size_t size) {
  constexpr std::uint64_t kSeed0 = 0xa0761d6478bd642full;
  constexpr std::uint64_t kSeed1 = 0xe7037ed1a0b428dbull;
  constexpr std::uint64_t kSeed2 = 0x8ebc6af09c88c6e3ull;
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
      auto load32 = [](const char* at) { return static_cast<std::uint64_t>(FlatLoad32(at)); };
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
      seed = mix(FlatLoad64(at) ^ kSeed1, FlatLoad64(at + 8) ^ seed);
    }
    a = FlatLoad64(at + left - 16);
    b = FlatLoad64(at + left - 8);
  }
  return mix(kSeed1 ^ size, mix(a ^ kSeed1, b ^ seed ^ kSeed2));
}

// Whether `size` bytes at `a` and `b` are the same: compared a word at a time, inline, where a
// call of memcmp would cost more than the comparison of a symbol or key itself.
inline bool FlatSameBytes(const char* a, const char* b, std::size_t size) {
  if (size >= 8) {
    for (std::size_t at = 0; at + 8 < size; at += 8) {
      if (FlatLoad64(a + at) != FlatLoad64(b + at)) return false;
    }
    return FlatLoad64(a + size - 8) == FlatLoad64(b + size - 8);
  }
  if (size >= 4) {
    return FlatLoad32(a) == FlatLoad32(b) && FlatLoad32(a + size - 4) == FlatLoad32(b + size - 4);
  }
  for (std::size_t at = 0; at < size; ++at) {
    if (a[at] != b[at]) return false;
  }
  return true;
}

inline bool FlatSameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && FlatSameBytes(a.data(), b.data(), a.size());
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

// The key comparison the tables use by default: std::equal_to, but the one above for texts.
template <class K>
struct FlatEqual : std::equal_to<K> {};
template <>
struct FlatEqual<CString> {
  bool operator()(const CString& a, const CString& b) const {
    return FlatSameText(a.Str(), b.Str());
  }
};
