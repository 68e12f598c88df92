#include "msglib/core/FramePool.h"

#include <new>
#include <utility>

#include "platform/base/FixedTls.h"

void CFrameDeleter::operator()(char* buffer) const {
  if (!buffer) return;
  if (pool) {
    pool->Give(buffer);
  } else {
    delete[] buffer;
  }
}

void CFramePoolRelease::operator()(CFramePool* pool) const {
  if (pool) pool->ReleaseOwner();
}

CFramePoolHandle CFramePool::Create(std::size_t bufferSize, std::size_t maxBuffers) {
  return CFramePoolHandle(new CFramePool(bufferSize, maxBuffers));
}

CFramePool::CFramePool(std::size_t bufferSize, std::size_t maxBuffers)
    : m_bufferSize(bufferSize), m_maxBuffers(maxBuffers) {}

// A thread's batch outlives nothing: after its end, buffers given back go one by one.
thread_local CFramePool::SReturns CFramePool::t_returns ORV_FIXED_TLS;
thread_local CFramePool::SReturnsEnd CFramePool::t_returnsEnd ORV_FIXED_TLS;
namespace {
thread_local bool t_returnsEnded ORV_FIXED_TLS = false;
thread_local bool t_returnsArmed ORV_FIXED_TLS = false;

// Buffers start on a cache line, so that a short frame (a quote's 55 bytes and its NUL) fills
// one line rather than two; a buffer the C library's allocator places does so only one time in
// four.
constexpr std::align_val_t kBufferAlign{CFramePool::kPrefetchBytes};

char* NewBuffer(std::size_t size) {
  return static_cast<char*>(::operator new[](size, kBufferAlign));
}

void DeleteBuffer(void* buffer) { ::operator delete[](buffer, kBufferAlign); }
}  // namespace

static_assert(CFramePool::kReturnBatch <= SBlockBatch::kCapacity);

CFramePool::SReturnsEnd::~SReturnsEnd() {
  t_returns.Flush();
  t_returnsEnded = true;
}

[[gnu::noinline, gnu::cold]] void CFramePool::ArmReturns() {
  t_returnsEnd.armed = true;
  t_returnsArmed = true;
}

void CFramePool::SReturns::Flush() {
  if (batch == nullptr) return;
  pool->GiveBatch(std::exchange(batch, nullptr));
}

void CFramePool::FlushReturns() {
  if (!t_returnsEnded) t_returns.Flush();
}

CFrameStore CFramePool::TakeElse() {
  void* buffer = m_ready.Take<kTakeAhead>(m_given, m_spares, AskAhead);
  // What this very thread gave back is still in its batch.
  if (buffer == nullptr && !t_returnsEnded && t_returns.pool == this && t_returns.batch) {
    m_ready.Adopt(std::exchange(t_returns.batch, nullptr));
    buffer = m_ready.Take<kTakeAhead>(m_given, m_spares, AskAhead);
  }
  if (buffer != nullptr) return CFrameStore(static_cast<char*>(buffer), CFrameDeleter{this});
  if (m_made == m_maxBuffers) return CFrameStore(nullptr, CFrameDeleter{});
  CFrameStore made(NewBuffer(m_bufferSize), CFrameDeleter{this});
  ++m_made;
  m_references.fetch_add(1, std::memory_order_relaxed);
  return made;
}

void CFramePool::Give(char* buffer) {
  if (t_returnsEnded) {
    SReturns alone{this, GetEmptyBatch(m_spares)};
    if (alone.batch == nullptr) {
      DropBuffer(buffer);
      return;
    }
    alone.batch->blocks[alone.batch->count++] = buffer;
    alone.Flush();
    return;
  }
  if (!t_returnsArmed) ArmReturns();
  SReturns& returns = t_returns;
  if (returns.pool != this) {
    returns.Flush();
    returns.pool = this;
  }
  if (returns.batch == nullptr) {
    returns.batch = GetEmptyBatch(m_spares);
    if (returns.batch == nullptr) {
      DropBuffer(buffer);
      return;
    }
  }
  SBlockBatch& batch = *returns.batch;
  batch.blocks[batch.count++] = buffer;
  if (batch.count == kReturnBatch) returns.Flush();
}

void CFramePool::GiveBatch(SBlockBatch* batch) {
  if (m_given.Push(batch, batch)) return;
  // The owner let go.
  const std::size_t count = batch->count;
  for (std::size_t i = 0; i < count; ++i) DeleteBuffer(batch->blocks[i]);
  KeepEmptyBatch(batch);
  Drop(count);
}

void CFramePool::DropBuffer(char* buffer) {
  // The owner's count of buffers made stays, so it may make fewer later; memory was out anyway.
  DeleteBuffer(buffer);
  Drop(1);
}

void CFramePool::ReleaseOwner() {
  // From here on buffers given back go to the heap; those already back go there now.
  std::size_t freed = CBlockStack::DropAll(m_given.Close(), DeleteBuffer);
  freed += m_ready.Release(DeleteBuffer);
  FreeBatches(m_spares.Close());
  Drop(freed + 1);
}

void CFramePool::Drop(std::size_t count) {
  if (m_references.fetch_sub(count, std::memory_order_acq_rel) == count) delete this;
}
