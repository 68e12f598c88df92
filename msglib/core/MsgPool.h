#pragma once
// CMsgPool: the memory of message objects. A quote stream makes a message per frame on its
// reader's thread and the GUI thread deletes it after dispatch; through the C library's
// allocator the two threads would meet on every message. Here each thread keeps its own free
// blocks by size: a block deleted on its own thread goes straight back on that thread's list, a
// block deleted on another thread goes on a list of its owner's that the owner takes whole the
// next time its own list runs dry. Neither path takes a lock.
//
// A thread keeps at most kMaxHeldBytes in blocks made for it; beyond that, and for objects over
// kMaxPooledSize, blocks come from the heap and go back there. A thread's free blocks go back
// to the heap when it ends; blocks still out then do when they are deleted.
//
// Under AddressSanitizer a free block is poisoned, so a deleted message that is read again is
// still reported, and the rounding of a block past its object is poisoned too.

#include <cstddef>

class CMsgPool {
 public:
  static constexpr std::size_t kGrain = 64;
  static constexpr std::size_t kMaxPooledSize = 2048;
  static constexpr std::size_t kMaxHeldBytes = std::size_t{16} << 20;

  // Room for an object of `size` bytes, aligned for any type; throws std::bad_alloc as
  // operator new does.
  static void* Allocate(std::size_t size);
  // Gives back what Allocate gave, on any thread; null is ignored.
  static void Free(void* object) noexcept;

  // The calling thread's blocks: made for it and not gone back to the heap.
  static std::size_t BlocksMadeByThisThread();
};
