/*
 * Hands out blocks of one size, first from a list of freed ones linked through the blocks' own
 * memory, then by moving a cursor through the newest array. A new array is allocated only when
 * both run out, and one mutex guards them all.
 */
#include "platform/base/HugeSlab.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::size_t kLine = 64;

}  // namespace

// With 64-byte lines a request for 100 bytes becomes 128; an array always has room for one block.
CHugeSlab::CHugeSlab(std::size_t blockBytes, std::size_t arrayBytes)
    : m_block((std::max(blockBytes, sizeof(SFree)) + kLine - 1) & ~(kLine - 1)),
      m_arrayBytes(std::max(arrayBytes, m_block)) {}

CHugeSlab::~CHugeSlab() {
  for (void* array : m_arrays) FreeLargeArray(array, m_arrayBytes);
}

void* CHugeSlab::Allocate() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  if (m_free != nullptr) {
    SFree* block = m_free;
    m_free = block->next;
    return block;
  }
  // Both pointers start null, so the first call allocates.
  if (m_end - m_next < static_cast<std::ptrdiff_t>(m_block)) {
    // Reserved first, so that a failed mapping leaves the slab as it was.
    m_arrays.reserve(m_arrays.size() + 1);
    m_next = static_cast<char*>(AllocateLargeArray(m_arrayBytes));
    m_end = m_next + m_arrayBytes;
    m_arrays.push_back(m_next);
  }
  void* block = m_next;
  m_next += m_block;
  return block;
}

void CHugeSlab::Free(void* block) {
  if (block == nullptr) return;
  const std::lock_guard<std::mutex> lock(m_mutex);
  auto* free = static_cast<SFree*>(block);
  free->next = m_free;
  m_free = free;
}

std::size_t CHugeSlab::ArrayCount() const {
  const std::lock_guard<std::mutex> lock(m_mutex);
  return m_arrays.size();
}
