#pragma once
// COrvSendQueue: what a connection accepted but could not write yet, as a list of chunks
// written from the head. The limit counts waiting chunks: with `limit` or fewer waiting, new
// data is taken however many chunks it needs; with more, it is refused.

#include <deque>
#include <memory>

#include "socketlib/OrvSendBuf.h"

class COrvSendQueue {
 public:
  explicit COrvSendQueue(int chunkLimit) : m_limit(chunkLimit) {}
  COrvSendQueue(const COrvSendQueue&) = delete;
  COrvSendQueue& operator=(const COrvSendQueue&) = delete;

  // Places `data` behind what waits. Plain connections fill the last chunk first. With
  // `wholeMessages` (TLS) a message into an empty queue becomes one chunk of its own, and a
  // single waiting chunk is never added to, because a refused TLS write is retried from it
  // unchanged. False when over the limit or out of memory; nothing is placed then.
  bool Append(const char* data, int length, bool wholeMessages);

  bool IsEmpty() const { return m_chunks.empty(); }
  int ChunkCount() const { return static_cast<int>(m_chunks.size()); }
  int Limit() const { return m_limit; }
  // The chunk to write next, or null.
  COrvSendBuf* Head() const { return m_chunks.empty() ? nullptr : m_chunks.front().get(); }
  COrvSendBuf* Tail() const { return m_chunks.empty() ? nullptr : m_chunks.back().get(); }
  void PopHead();
  void Clear() { m_chunks.clear(); }

 private:
  std::deque<std::unique_ptr<COrvSendBuf>> m_chunks;
  int m_limit;
};
