/*
 * Splits outgoing data over chunks and drops the head chunk on request.
 */
#include "socketlib/OrvSendQueue.h"

#include <new>

bool COrvSendQueue::Append(const char* data, int length, bool wholeMessages) {
  // With a limit of 2, two waiting chunks still let data in and three do not.
  if (ChunkCount() > m_limit) return false;
  if (length <= 0) return true;
  try {
    if (wholeMessages && m_chunks.empty()) {
      if (length > COrvSendBuf::kSize) {
        m_chunks.push_back(std::make_unique<COrvSendBuf>(data, length));
      } else {
        m_chunks.push_back(std::make_unique<COrvSendBuf>());
        m_chunks.back()->Append(data, length);
      }
      return true;
    }
    // Build the new chunks aside first, so that a failed allocation leaves the queue as it was.
    std::deque<std::unique_ptr<COrvSendBuf>> added;
    int placed = 0;
    // With whole messages a single chunk is the head, perhaps awaiting a retry; behind it the tail
    // may be filled.
    const bool mayFillTail = !m_chunks.empty() && !(wholeMessages && m_chunks.size() == 1);
    const int tailRoom = mayFillTail ? m_chunks.back()->FreeSpace() : 0;
    int intoTail = length < tailRoom ? length : tailRoom;
    // For example, 70000 bytes behind a tail holding 65000 go as 536 into the tail, then 65536 and
    // 3928 into new chunks.
    placed = intoTail;
    while (placed < length) {
      added.push_back(std::make_unique<COrvSendBuf>());
      placed += added.back()->Append(data + placed, length - placed);
    }
    if (intoTail > 0) m_chunks.back()->Append(data, intoTail);
    for (auto& chunk : added) m_chunks.push_back(std::move(chunk));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void COrvSendQueue::PopHead() {
  if (!m_chunks.empty()) m_chunks.pop_front();
}
