#pragma once
// Blocks of one size for records that are many, live long and are reached at random through a
// look-ahead (the cache's order records), carved from arrays in huge pages (LargeArray.h). On
// small pages a look-ahead's prefetch of such a record often comes to nothing: its page has no
// translation cached, the prefetch is dropped, and the record is fetched while the caller
// waits. Blocks start on a cache line; freed blocks are handed out again, and the arrays stay
// until the slab goes. Safe to use from several threads.

#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/base/LargeArray.h"

class CHugeSlab {
 public:
  // Blocks of `blockBytes` (rounded up to a cache line) from arrays of `arrayBytes`.
  explicit CHugeSlab(std::size_t blockBytes, std::size_t arrayBytes = kHugePageBytes);
  CHugeSlab(const CHugeSlab&) = delete;
  CHugeSlab& operator=(const CHugeSlab&) = delete;
  // Gives the arrays back: every block must have been freed, or be no longer used.
  ~CHugeSlab();

  // A block of BlockBytes(); throws std::bad_alloc when there is no memory.
  void* Allocate();
  // Takes back a block Allocate gave; null is ignored.
  void Free(void* block);

  std::size_t BlockBytes() const { return m_block; }
  std::size_t ArrayCount() const;

 private:
  struct SFree {
    SFree* next;
  };

  const std::size_t m_block;
  const std::size_t m_arrayBytes;
  mutable std::mutex m_mutex;
  SFree* m_free = nullptr;
  char* m_next = nullptr;
  char* m_end = nullptr;
  std::vector<void*> m_arrays;
};
