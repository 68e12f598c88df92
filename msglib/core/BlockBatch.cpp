#include "msglib/core/BlockBatch.h"

#include <new>

#include "platform/base/FixedTls.h"
#include "platform/base/Prefetch.h"

SBlockBatch* CBatchChain::Closed() noexcept {
  static SBlockBatch closed;
  return &closed;
}

bool CBatchChain::Push(SBlockBatch* first, SBlockBatch* last) noexcept {
  SBlockBatch* head = m_head.load(std::memory_order_relaxed);
  do {
    if (head == Closed()) return false;
    last->next = head;
  } while (!m_head.compare_exchange_weak(head, first, std::memory_order_release,
                                         std::memory_order_relaxed));
  return true;
}

SBlockBatch* CBatchChain::TakeAll() noexcept {
  // Several threads may take at once: what a successful exchange took is all the taker's, and
  // nothing of it was read before.
  SBlockBatch* head = m_head.load(std::memory_order_relaxed);
  while (head != nullptr && head != Closed()) {
    if (m_head.compare_exchange_weak(head, nullptr, std::memory_order_acquire,
                                     std::memory_order_relaxed)) {
      return head;
    }
  }
  return nullptr;
}

SBlockBatch* CBatchChain::Close() noexcept {
  SBlockBatch* head = m_head.exchange(Closed(), std::memory_order_acquire);
  return head == Closed() ? nullptr : head;
}

void FreeBatches(SBlockBatch* chain) noexcept {
  while (chain != nullptr) {
    SBlockBatch* next = chain->next;
    delete chain;
    chain = next;
  }
}

namespace {

// The calling thread's empty batches. Plain thread data, reached without a check; SSparesEnd
// frees them when the thread ends.
thread_local SBlockBatch* t_spares ORV_FIXED_TLS = nullptr;
thread_local bool t_sparesEnded ORV_FIXED_TLS = false;
thread_local bool t_sparesArmed ORV_FIXED_TLS = false;

struct SSparesEnd {
  bool armed = false;
  ~SSparesEnd() {
    FreeBatches(t_spares);
    t_spares = nullptr;
    t_sparesEnded = true;
  }
};
thread_local SSparesEnd t_sparesEnd ORV_FIXED_TLS;

[[gnu::noinline, gnu::cold]] void ArmSpares() {
  t_sparesEnd.armed = true;
  t_sparesArmed = true;
}

}  // namespace

SBlockBatch* GetEmptyBatch(CBatchChain& spares) noexcept {
  if (!t_sparesEnded) {
    if (t_spares == nullptr) {
      t_spares = spares.TakeAll();
      if (t_spares != nullptr && !t_sparesArmed) ArmSpares();
    }
    if (SBlockBatch* batch = t_spares) {
      t_spares = batch->next;
      batch->next = nullptr;
      batch->count = 0;
      return batch;
    }
  }
  return new (std::nothrow) SBlockBatch;
}

void KeepEmptyBatch(SBlockBatch* batch) noexcept {
  if (t_sparesEnded) {
    delete batch;
    return;
  }
  if (!t_sparesArmed) ArmSpares();
  batch->count = 0;
  batch->next = t_spares;
  t_spares = batch;
}

bool KeepFirstEmptyBatch(SBlockBatch* batch) noexcept {
  if (t_spares != nullptr || t_sparesEnded) return false;
  KeepEmptyBatch(batch);
  return true;
}

void CBlockStack::Adopt(SBlockBatch* batch) noexcept {
  batch->next = m_ready;
  m_ready = batch;
}

bool CBlockStack::Refill(CBatchChain& given, CBatchChain& spares) noexcept {
  for (;;) {
    if (m_ready == nullptr) m_ready = given.TakeAll();
    if (m_ready == nullptr) return false;
    // The emptied batch goes back to the threads that give blocks back, for their next batch,
    // unless this thread has no spare for blocks of its own.
    if (SBlockBatch* emptied = m_current;
        emptied != nullptr && !KeepFirstEmptyBatch(emptied) && !spares.Push(emptied, emptied)) {
      FreeBatches(emptied);
    }
    m_current = m_ready;
    m_ready = m_ready->next;
    m_current->next = nullptr;
    if (m_current->count != 0) break;
  }
  // The next batch's addresses were written by the thread that gave it: they are asked for now,
  // a batch's takes before the look-ahead reads them.
  if (m_ready == nullptr) m_ready = given.TakeAll();
  if (m_ready != nullptr) PrefetchBytes(m_ready, sizeof(SBlockBatch));
  return true;
}

void* CBlockStack::AheadInNext(std::size_t distance, CBatchChain& given) noexcept {
  if (m_ready == nullptr) {
    m_ready = given.TakeAll();
    if (m_ready == nullptr) return nullptr;
  }
  const std::size_t count = m_ready->count;
  return count >= distance ? m_ready->blocks[count - distance] : nullptr;
}

bool CBlockStack::StartBatch(CBatchChain& spares) noexcept {
  SBlockBatch* fresh = GetEmptyBatch(spares);
  if (fresh == nullptr) return false;
  if (m_current != nullptr) {
    m_current->next = m_ready;
    m_ready = m_current;
  }
  m_current = fresh;
  return true;
}
