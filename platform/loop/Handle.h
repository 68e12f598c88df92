#pragma once
// Window handles. A handle names a message target registered with a loop: an index into the
// loop layer's handle table plus the generation of that slot, so a handle kept after its target
// is gone never reaches a newer target that happens to reuse the slot. The value is opaque and
// never dereferenced; null means "no handle".

#include <cstdint>

struct HWND__;  // never defined: handles are numbers dressed as pointers
using HWND = HWND__*;
using UINT_PTR = std::uintptr_t;

static_assert(sizeof(HWND) == 8,  // NOLINT(bugprone-sizeof-expression): the handle's own size
              "handles carry a 32-bit index and a 32-bit generation");

namespace loop_handle {

inline HWND Make(std::uint32_t index, std::uint32_t generation) {
  return reinterpret_cast<HWND>((static_cast<std::uint64_t>(generation) << 32) | index);
}
inline std::uint32_t Index(HWND h) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(h) & 0xFFFFFFFFu);
}
inline std::uint32_t Generation(HWND h) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(h) >> 32);
}
// The handle as a number, for maps and for carrying it in a WPARAM.
inline std::uint64_t Value(HWND h) { return reinterpret_cast<std::uintptr_t>(h); }

}  // namespace loop_handle
