#include "msglib/core/FramePool.h"

#include <new>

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

CFrameStore CFramePool::Take() {
  // The given-back list is taken whole, so the one taker never races the givers' pushes.
  if (!m_ready && m_given.load(std::memory_order_relaxed)) {
    m_ready = m_given.exchange(nullptr, std::memory_order_acquire);
  }
  if (Node* node = m_ready) {
    m_ready = node->next;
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
  Node* head = m_given.load(std::memory_order_relaxed);
  do {
    if (head == Closed()) {
      node->~Node();
      delete[] buffer;
      Drop(1);
      return;
    }
    node->next = head;
  } while (!m_given.compare_exchange_weak(head, node, std::memory_order_release,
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
