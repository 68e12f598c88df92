#include "msglib/core/FramePool.h"

#include <new>
#include <utility>

#include "platform/base/Prefetch.h"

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
  // A buffer doubles as the list node while it waits in the pool.
  if (bufferSize < sizeof(Node)) bufferSize = sizeof(Node);
  return CFramePoolHandle(new CFramePool(bufferSize, maxBuffers));
}

CFramePool::CFramePool(std::size_t bufferSize, std::size_t maxBuffers)
    : m_bufferSize(bufferSize), m_maxBuffers(maxBuffers) {}

CFramePool::Node* CFramePool::Closed() {
  static Node closed{nullptr};
  return &closed;
}

// A thread's batch outlives nothing: after its end, buffers given back go one by one.
thread_local CFramePool::SReturns CFramePool::t_returns __attribute__((tls_model("initial-exec")));
thread_local CFramePool::SReturnsEnd CFramePool::t_returnsEnd
    __attribute__((tls_model("initial-exec")));
namespace {
thread_local bool t_returnsEnded __attribute__((tls_model("initial-exec"))) = false;
thread_local bool t_returnsArmed __attribute__((tls_model("initial-exec"))) = false;
}  // namespace

CFramePool::SReturnsEnd::~SReturnsEnd() {
  t_returns.Flush();
  t_returnsEnded = true;
}

[[gnu::noinline, gnu::cold]] void CFramePool::ArmReturns() {
  t_returnsEnd.armed = true;
  t_returnsArmed = true;
}

void CFramePool::SReturns::Flush() {
  if (head == nullptr) return;
  pool->GiveChain(head, tail, count);
  head = tail = nullptr;
  count = 0;
}

void CFramePool::FlushReturns() {
  if (!t_returnsEnded) t_returns.Flush();
}

CFrameStore CFramePool::Take() {
  // The given-back list is taken whole, so the one taker never races the givers' pushes.
  if (!m_ready && m_given.load(std::memory_order_relaxed)) {
    m_ready = m_given.exchange(nullptr, std::memory_order_acquire);
  }
  // What this very thread gave back is still in its batch.
  if (!m_ready && !t_returnsEnded && t_returns.pool == this && t_returns.head) {
    m_ready = std::exchange(t_returns.head, nullptr);
    t_returns.tail = nullptr;
    t_returns.count = 0;
  }
  if (Node* node = m_ready) {
    m_ready = node->next;
    // The next buffer was last written by the thread that gave it back: the lines a short
    // frame fills are asked for now, owned, while this frame is read, not when it is taken.
    if (m_ready)
      PrefetchOwned(m_ready, m_bufferSize < kPrefetchBytes ? m_bufferSize : kPrefetchBytes);
    node->~Node();
    return CFrameStore(reinterpret_cast<char*>(node), CFrameDeleter{this});
  }
  if (m_made == m_maxBuffers) return CFrameStore(nullptr, CFrameDeleter{});
  CFrameStore buffer(new char[m_bufferSize], CFrameDeleter{this});
  ++m_made;
  m_references.fetch_add(1, std::memory_order_relaxed);
  return buffer;
}

void CFramePool::Give(char* buffer) {
  Node* node = new (buffer) Node{nullptr};
  if (t_returnsEnded) {
    GiveChain(node, node, 1);
    return;
  }
  if (!t_returnsArmed) ArmReturns();
  SReturns& returns = t_returns;
  // An empty batch may still name a pool long gone: it is only ever compared then.
  if (returns.pool != this) {
    returns.Flush();
    returns.pool = this;
  }
  node->next = returns.head;
  returns.head = node;
  if (returns.tail == nullptr) returns.tail = node;
  if (++returns.count == kReturnBatch) returns.Flush();
}

void CFramePool::GiveChain(Node* head, Node* tail, std::size_t count) {
  Node* given = m_given.load(std::memory_order_relaxed);
  do {
    if (given == Closed()) {
      while (head) {
        Node* next = head->next;
        head->~Node();
        delete[] reinterpret_cast<char*>(head);
        head = next;
      }
      Drop(count);
      return;
    }
    tail->next = given;
  } while (!m_given.compare_exchange_weak(given, head, std::memory_order_release,
                                          std::memory_order_relaxed));
}

void CFramePool::ReleaseOwner() {
  // From here on buffers given back go to the heap; those already back go there now.
  Node* given = m_given.exchange(Closed(), std::memory_order_acquire);
  std::size_t freed = 0;
  for (Node* list : {given, m_ready}) {
    while (list) {
      Node* next = list->next;
      list->~Node();
      delete[] reinterpret_cast<char*>(list);
      list = next;
      ++freed;
    }
  }
  m_ready = nullptr;
  Drop(freed + 1);
}

void CFramePool::Drop(std::size_t count) {
  if (m_references.fetch_sub(count, std::memory_order_acq_rel) == count) delete this;
}
