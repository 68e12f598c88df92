/*
 * Holds bytes to be sent, either in the inline array or in a block of exact size, with m_pending
 * marking the first byte not written yet. Append adds at the end and Consume moves the mark
 * forward; room freed by Consume is not used again.
 */
#include "socketlib/OrvSendBuf.h"

#include <algorithm>
#include <cstring>

COrvSendBuf::COrvSendBuf() : m_pending(m_inline) {}

COrvSendBuf::COrvSendBuf(const char* data, int length)
    : m_block(new char[static_cast<std::size_t>(length)]), m_length(length) {
  std::memcpy(m_block.get(), data, static_cast<std::size_t>(length));
  m_pending = m_block.get();
}

COrvSendBuf::COrvSendBuf(const COrvSendBuf& other) : m_pending(m_inline) { *this = other; }

COrvSendBuf& COrvSendBuf::operator=(const COrvSendBuf& other) {
  if (this == &other) return *this;
  // The mark points into the other chunk's own storage, so its offset is copied: 100 bytes with 30
  // written leave 70 pending here too.
  const int written = static_cast<int>(other.m_pending - other.Start());
  m_length = other.m_length;
  if (other.m_block) {
    m_block.reset(new char[static_cast<std::size_t>(m_length)]);
    std::memcpy(m_block.get(), other.m_block.get(), static_cast<std::size_t>(m_length));
  } else {
    m_block.reset();
    std::memcpy(m_inline, other.m_inline, static_cast<std::size_t>(m_length));
  }
  m_pending = Start() + written;
  return *this;
}

COrvSendBuf::~COrvSendBuf() = default;

int COrvSendBuf::Append(const char* data, int length) {
  // A separate block has no free space, so nothing is added to it.
  const int n = std::min(std::max(length, 0), FreeSpace());
  if (n > 0) {
    std::memcpy(m_inline + m_length, data, static_cast<std::size_t>(n));
    m_length += n;
  }
  return n;
}

void COrvSendBuf::Consume(int count) { m_pending += std::clamp(count, 0, PendingLength()); }
