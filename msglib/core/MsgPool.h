#pragma once
// CMsgPool: the memory of message objects. A quote stream makes a message per frame on its
// reader's thread and the GUI thread deletes it after dispatch; through the C library's
// allocator the two threads would meet on every message. Here each thread keeps its own free
// blocks by size: a block deleted on its own thread goes straight back on that thread's list, a
// block deleted on another thread goes on a list of its owner's that the owner takes whole the
// next time its own list runs dry. Neither path takes a lock. A thread that deletes for others
// keeps those blocks in small batches of its own and hands each over in one exchange when it is
// full, when FlushReturns is called, or when the thread ends.
//
// A thread keeps at most kMaxHeldBytes in blocks made for it: room for the quotes of a received
// queue at its limit (32,768 entries) and those in flight besides, so that a reader whose queue
// backs up still takes its blocks from the pool rather than growing and trimming the heap with
// every batch. Beyond that, and for objects over kMaxPooledSize, blocks come from the heap and
// go back there. A thread's free blocks go back
// to the heap when it ends; blocks still out then do when they are deleted.
//
// Under AddressSanitizer a free block is poisoned, so a deleted message that is read again is
// still reported, and the rounding of a block past its object is poisoned too.

#include <cstddef>

class CMsgPool {
 public:
  static constexpr std::size_t kGrain = 64;
  static constexpr std::size_t kMaxPooledSize = 2048;
  static constexpr std::size_t kMaxHeldBytes = std::size_t{32} << 20;
  // Blocks deleted for another thread that go back to it in one batch.
  static constexpr std::size_t kReturnBatch = 32;

  // Room for an object of `size` bytes, aligned for any type; throws std::bad_alloc as
  // operator new does.
  static void* Allocate(std::size_t size);
  // Gives back what Allocate gave, on any thread; null is ignored.
  static void Free(void* object) noexcept;
  // Hands the calling thread's batches of blocks deleted for other threads back now: a thread
  // that has deleted what it will delete for a while (a drain that emptied its queue) calls this.
  static void FlushReturns();

  // The calling thread's blocks: made for it and not gone back to the heap.
  static std::size_t BlocksMadeByThisThread();
};
