#pragma once
// CFramePool: the buffers a connection's reader copies received frames into. A received
// message holds its frame in one of them until it is deleted, on whatever thread, and the
// buffer then goes back to the pool instead of to the C library's allocator. The reader and the
// thread that drains the received-message queue so never meet in the allocator once the pool
// holds as many buffers as the queue holds messages.
//
// One thread (the owner's: the reader) takes buffers; any thread gives them back. A thread that
// gives back keeps the addresses of what it gives in a batch of its own and hands the batch over
// in one exchange, so the two threads meet once per batch, not once per frame; the batch goes
// when it is full, when the thread gives to another pool, when it calls FlushReturns, or when it
// ends. The owner lets go of the pool through its handle; the pool lives on until the last
// buffer out has come back.

#include <atomic>
#include <cstddef>
#include <memory>

#include "msglib/core/BlockBatch.h"
#include "platform/base/Prefetch.h"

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

class alignas(64) CFramePool {
 public:
  // Buffers a thread gives back in one batch.
  static constexpr std::size_t kReturnBatch = 32;
  // How much of a buffer is asked for ahead: the one line a quote frame fills, buffers starting
  // on a line. More would crowd the message objects' lines out of the core's few outstanding
  // misses.
  static constexpr std::size_t kPrefetchBytes = 64;
  // How many takes ahead: a buffer's line comes from the core that gave it back.
  static constexpr std::size_t kTakeAhead = 4;

  // Buffers of `bufferSize` bytes, at most `maxBuffers` of them made.
  static CFramePoolHandle Create(std::size_t bufferSize, std::size_t maxBuffers);
  CFramePool(const CFramePool&) = delete;
  CFramePool& operator=(const CFramePool&) = delete;

  std::size_t BufferSize() const { return m_bufferSize; }

  // A buffer of BufferSize() bytes, or null when the pool has made all it may and none has come
  // back yet. The owner's thread only. May throw std::bad_alloc while the pool grows.
  CFrameStore Take() {
    // The usual take, inline in the reader's frame read: a buffer of the current batch with the
    // one a few takes ahead. The line a short frame fills of the latter is asked for now, owned,
    // while those before it are used: it may have left this core since its last frame.
    if (void* buffer = m_ready.TakeNear<kTakeAhead>(AskAhead)) {
      return CFrameStore(static_cast<char*>(buffer), CFrameDeleter{this});
    }
    return TakeElse();
  }

  // Hands the calling thread's batch of given-back buffers to its pool now: a thread that has
  // deleted what it will delete for a while (a drain that emptied its queue) calls this.
  static void FlushReturns();

 private:
  friend struct CFrameDeleter;
  friend struct CFramePoolRelease;
  // The calling thread's buffers on their way back to one pool: plain thread data, reached
  // without an initialisation check and a call; SReturnsEnd flushes it when the thread ends.
  struct SReturns {
    CFramePool* pool = nullptr;  // only compared while the batch is empty: it may be gone
    SBlockBatch* batch = nullptr;
    void Flush();
  };
  struct SReturnsEnd {
    bool armed = false;
    ~SReturnsEnd();
  };

  CFramePool(std::size_t bufferSize, std::size_t maxBuffers);
  ~CFramePool() = default;
  static void AskAhead(void* buffer) { PrefetchLineOwned(buffer); }
  // Every take the inline one leaves: a batch at its end, a buffer to make.
  CFrameStore TakeElse();
  void Give(char* buffer);
  // Puts a batch of given-back buffers on the shared chain (or frees them when the owner let go).
  void GiveBatch(SBlockBatch* batch);
  // A buffer given back with no batch to go in: to the heap.
  void DropBuffer(char* buffer);
  void ReleaseOwner();
  // Drops `count` of the references: one per buffer in existence, one for the owner.
  void Drop(std::size_t count);

  static thread_local SReturns t_returns;
  static thread_local SReturnsEnd t_returnsEnd;
  // The first buffer a thread gives back arms the flush at its end.
  static void ArmReturns();

  // The owner's line: what the reader reads for every frame stays apart from what the threads
  // giving back write.
  const std::size_t m_bufferSize;
  const std::size_t m_maxBuffers;
  std::size_t m_made = 0;  // the owner's count of buffers made
  CBlockStack m_ready;     // given back and collected by the owner's thread
  // Given back since, in batches; closed once the owner let go.
  alignas(64) CBatchChain m_given;
  // Batches the owner emptied, for the threads giving back.
  alignas(64) CBatchChain m_spares;
  alignas(64) std::atomic<std::size_t> m_references{1};
};
