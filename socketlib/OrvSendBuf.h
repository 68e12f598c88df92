#pragma once
// COrvSendBuf: one chunk of a connection's send queue. Normally 64 KiB inline that fill up
// behind each other; a TLS connection may put one message of more than 64 KiB into a chunk of
// its own exact size, because a TLS write that has to be retried must be retried whole.

#include <memory>

class COrvSendBuf {
 public:
  static constexpr int kSize = 65536;

  COrvSendBuf();
  // A chunk holding `length` (> kSize) bytes of one message in a block of exactly that size.
  COrvSendBuf(const char* data, int length);
  COrvSendBuf(const COrvSendBuf& other);
  COrvSendBuf& operator=(const COrvSendBuf& other);
  virtual ~COrvSendBuf();

  // Copies as much of `data` as fits behind what the chunk holds; returns how much that was.
  int Append(const char* data, int length);
  int FreeSpace() const { return m_block ? 0 : kSize - m_length; }

  // The bytes not written yet.
  const char* Pending() const { return m_pending; }
  int PendingLength() const { return static_cast<int>(Start() + m_length - m_pending); }
  // `count` more bytes were written.
  void Consume(int count);

  // Bytes placed in the chunk.
  int Length() const { return m_length; }
  bool IsSeparateBlock() const { return m_block != nullptr; }

 private:
  const char* Start() const { return m_block ? m_block.get() : m_inline; }

  char m_inline[kSize];
  std::unique_ptr<char[]> m_block;
  const char* m_pending = nullptr;
  int m_length = 0;
};
