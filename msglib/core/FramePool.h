#pragma once
// CFramePool: the buffers a connection's reader copies received frames into. A received
// message holds its frame in one of them until it is deleted, on whatever thread, and the
// buffer then goes back to the pool instead of to the C library's allocator. The reader and the
// thread that drains the received-message queue so never meet in the allocator once the pool
// holds as many buffers as the queue holds messages.
//
// One thread (the owner's: the reader) takes buffers; any thread gives them back. The owner lets
// go of the pool through its handle; the pool lives on until the last buffer out has come back.

#include <atomic>
#include <cstddef>
#include <memory>

class CFramePool;

// Returns a frame buffer where it came from: to its pool, or to the heap when it has none.
struct CFrameDeleter {
  CFramePool* pool = nullptr;
  void operator()(char* buffer) const;
};
using CFrameStore = std::unique_ptr<char[], CFrameDeleter>;

// The owner's hold on a pool.
struct CFramePoolRelease {
  void operator()(CFramePool* pool) const;
};
using CFramePoolHandle = std::unique_ptr<CFramePool, CFramePoolRelease>;

class CFramePool {
 public:
  // Buffers of `bufferSize` bytes, at most `maxBuffers` of them made.
  static CFramePoolHandle Create(std::size_t bufferSize, std::size_t maxBuffers);
  CFramePool(const CFramePool&) = delete;
  CFramePool& operator=(const CFramePool&) = delete;

  std::size_t BufferSize() const { return m_bufferSize; }

  // A buffer of BufferSize() bytes, or null when the pool has made all it may and none has come
  // back yet. The owner's thread only. May throw std::bad_alloc while the pool grows.
  CFrameStore Take();

 private:
  friend struct CFrameDeleter;
  friend struct CFramePoolRelease;
  struct Node {
    Node* next;
  };

  CFramePool(std::size_t bufferSize, std::size_t maxBuffers);
  ~CFramePool() = default;
  void Give(char* buffer);
  void ReleaseOwner();
  // Drops `count` of the references: one per buffer in existence, one for the owner.
  void Drop(std::size_t count);
  static Node* Closed();

  const std::size_t m_bufferSize;
  const std::size_t m_maxBuffers;
  std::size_t m_made = 0;               // the owner's count of buffers made
  Node* m_ready = nullptr;              // given back and collected by the owner's thread
  std::atomic<Node*> m_given{nullptr};  // given back since; Closed() once the owner let go
  std::atomic<std::size_t> m_references{1};
};
