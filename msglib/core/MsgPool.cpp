#include "msglib/core/MsgPool.h"

#include <atomic>
#include <cstdint>
#include <iterator>
#include <new>

#include "platform/base/Prefetch.h"

#if defined(__SANITIZE_ADDRESS__)
#define ORV_MSGPOOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORV_MSGPOOL_ASAN 1
#endif
#endif

#ifdef ORV_MSGPOOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr std::uint32_t kClasses = CMsgPool::kMaxPooledSize / CMsgPool::kGrain;
constexpr std::uint32_t kHeapClass = kClasses;

void Poison(void* at, std::size_t size) {
#ifdef ORV_MSGPOOL_ASAN
  ASAN_POISON_MEMORY_REGION(at, size);
#else
  (void)at;
  (void)size;
#endif
}

void Unpoison(void* at, std::size_t size) {
#ifdef ORV_MSGPOOL_ASAN
  ASAN_UNPOISON_MEMORY_REGION(at, size);
#else
  (void)at;
  (void)size;
#endif
}

class CThreadCache;

// In front of every object; never poisoned.
struct alignas(16) SBlock {
  CThreadCache* owner;  // null: the block came from the heap and goes back there
  SBlock* next;         // while free: the next free block of the list
  std::uint32_t sizeClass;

  void* Object() { return reinterpret_cast<char*>(this) + sizeof(SBlock); }
  static SBlock* Of(void* object) {
    return reinterpret_cast<SBlock*>(static_cast<char*>(object) - sizeof(SBlock));
  }
};

constexpr std::size_t ObjectBytes(std::uint32_t sizeClass) {
  return (sizeClass + 1) * CMsgPool::kGrain;
}

SBlock* NewBlock(CThreadCache* owner, std::uint32_t sizeClass, std::size_t objectBytes) {
  auto* block = static_cast<SBlock*>(::operator new(sizeof(SBlock) + objectBytes));
  block->owner = owner;
  block->next = nullptr;
  block->sizeClass = sizeClass;
  return block;
}

void DeleteBlock(SBlock* block) {
  if (block->sizeClass != kHeapClass) Unpoison(block->Object(), ObjectBytes(block->sizeClass));
  ::operator delete(block);
}

// One thread's blocks. The owning thread alone takes blocks and pushes onto its own lists;
// other threads push onto the owner's given-back lists, which the owner takes whole. Once the
// owner has ended, blocks given back go to the heap, and the cache goes with the last of them.
class alignas(64) CThreadCache {
 public:
  CThreadCache() {
    for (auto& list : m_given) list.store(nullptr, std::memory_order_relaxed);
  }

  // A free block of `sizeClass`, a new one, or null when this thread holds all it may.
  SBlock* Take(std::uint32_t sizeClass) {
    SBlock* block = m_free[sizeClass];
    if (!block && m_given[sizeClass].load(std::memory_order_relaxed)) {
      block = m_given[sizeClass].exchange(nullptr, std::memory_order_acquire);
    }
    if (block) {
      m_free[sizeClass] = block->next;
      // A block given back by another thread was last written there: the whole of the next
      // one is asked for now, owned, while this one is used.
      if (block->next) PrefetchOwned(block->next, sizeof(SBlock) + ObjectBytes(sizeClass));
      return block;
    }
    const std::size_t bytes = sizeof(SBlock) + ObjectBytes(sizeClass);
    if (m_madeBytes + bytes > CMsgPool::kMaxHeldBytes) return nullptr;
    block = NewBlock(this, sizeClass, ObjectBytes(sizeClass));
    Poison(block->Object(), ObjectBytes(sizeClass));
    m_madeBytes += bytes;
    ++m_made;
    m_references.fetch_add(1, std::memory_order_relaxed);
    return block;
  }

  void GiveOwn(SBlock* block) {
    block->next = m_free[block->sizeClass];
    m_free[block->sizeClass] = block;
  }

  // A chain of blocks of one class, from another thread, in one exchange.
  void GiveFromElsewhere(SBlock* head, SBlock* tail, std::size_t count) {
    std::atomic<SBlock*>& list = m_given[head->sizeClass];
    SBlock* given = list.load(std::memory_order_relaxed);
    do {
      if (given == Closed()) {
        while (head) {
          SBlock* next = head->next;
          DeleteBlock(head);
          head = next;
        }
        Drop(count);
        return;
      }
      tail->next = given;
    } while (!list.compare_exchange_weak(given, head, std::memory_order_release,
                                         std::memory_order_relaxed));
  }

  // The owning thread ends: what is free goes to the heap now, the rest when it comes back.
  void ReleaseOwner() {
    std::size_t freed = 0;
    for (std::uint32_t c = 0; c < kClasses; ++c) {
      SBlock* given = m_given[c].exchange(Closed(), std::memory_order_acquire);
      for (SBlock* list : {given, m_free[c]}) {
        while (list) {
          SBlock* next = list->next;
          DeleteBlock(list);
          list = next;
          ++freed;
        }
      }
      m_free[c] = nullptr;
    }
    Drop(freed + 1);
  }

  std::size_t Made() const { return m_made; }

 private:
  static SBlock* Closed() {
    static SBlock closed{};
    return &closed;
  }

  // Drops `count` references: one per block made, one for the owner.
  void Drop(std::size_t count) {
    if (m_references.fetch_sub(count, std::memory_order_acq_rel) == count) delete this;
  }

  SBlock* m_free[kClasses] = {};
  std::size_t m_madeBytes = 0;
  std::size_t m_made = 0;
  alignas(64) std::atomic<SBlock*> m_given[kClasses];
  alignas(64) std::atomic<std::size_t> m_references{1};
};

// Plain pointers stay usable while the thread's destructors run and after them. The library is
// loaded with the program, never opened later, so its thread data sits at a fixed place from
// the thread pointer and is read without a call: every message allocation and deletion does.
#define ORV_FIXED_TLS __attribute__((tls_model("initial-exec")))
thread_local CThreadCache* t_cache ORV_FIXED_TLS = nullptr;
thread_local bool t_ended ORV_FIXED_TLS = false;

struct SCacheRelease {
  bool armed = false;
  ~SCacheRelease() {
    if (t_cache) t_cache->ReleaseOwner();
    t_cache = nullptr;
    t_ended = true;
  }
};
thread_local SCacheRelease t_release ORV_FIXED_TLS;

// Blocks this thread deleted for other threads, on their way back in batches of one owner and
// class, so that the threads meet once per batch.
struct SReturnBatch {
  CThreadCache* owner = nullptr;  // only compared while the batch is empty: it may be gone
  std::uint32_t sizeClass = 0;
  SBlock* head = nullptr;
  SBlock* tail = nullptr;
  std::size_t count = 0;

  // Out of line: once a batch, not on every deletion's path.
  [[gnu::noinline]] void Flush() {
    if (head == nullptr) return;
    owner->GiveFromElsewhere(head, tail, count);
    head = tail = nullptr;
    count = 0;
  }
};

thread_local bool t_returnsEnded ORV_FIXED_TLS = false;

// Plain thread data without a destructor, so that every deletion for another thread reaches it
// without an initialisation check and a call; SReturnsEnd flushes it when the thread ends.
struct SReturns {
  // A drain usually deletes for one or two readers at a time.
  SReturnBatch batches[4];
  unsigned nextEvicted = 0;
  // The batch the last block went to: a stream of one reader's quotes goes to the same one.
  unsigned last = 0;
  void FlushAll() {
    for (SReturnBatch& batch : batches) batch.Flush();
  }
  void Give(CThreadCache* owner, SBlock* block) {
    SReturnBatch& batch = batches[last];
    if (batch.owner == owner && batch.sizeClass == block->sizeClass) {
      Push(batch, block);
    } else {
      GiveToOther(owner, block);
    }
  }

 private:
  void Push(SReturnBatch& batch, SBlock* block) {
    block->next = batch.head;
    batch.head = block;
    if (batch.tail == nullptr) batch.tail = block;
    if (++batch.count == CMsgPool::kReturnBatch) batch.Flush();
  }
  // Kept out of line, so that the usual deletion (for the same reader as the last) stays short.
  [[gnu::noinline]] void GiveToOther(CThreadCache* owner, SBlock* block) {
    SReturnBatch* batch = nullptr;
    for (SReturnBatch& b : batches) {
      if (b.owner == owner && b.sizeClass == block->sizeClass) batch = &b;
    }
    if (batch == nullptr) {
      batch = &batches[nextEvicted++ % std::size(batches)];
      batch->Flush();
      batch->owner = owner;
      batch->sizeClass = block->sizeClass;
    }
    last = static_cast<unsigned>(batch - batches);
    Push(*batch, block);
  }
};
thread_local SReturns t_returns ORV_FIXED_TLS;
thread_local bool t_returnsArmed ORV_FIXED_TLS = false;

struct SReturnsEnd {
  bool armed = false;
  ~SReturnsEnd() {
    t_returns.FlushAll();
    t_returnsEnded = true;
  }
};
thread_local SReturnsEnd t_returnsEnd ORV_FIXED_TLS;

// The first deletion for another thread arms the flush at the thread's end.
[[gnu::noinline, gnu::cold]] void ArmReturns() {
  t_returnsEnd.armed = true;
  t_returnsArmed = true;
}

CThreadCache* CurrentCache() {
  if (t_cache) return t_cache;
  // A thread past its own end (its remaining destructors) uses the heap.
  if (t_ended) return nullptr;
  auto* cache = new (std::nothrow) CThreadCache;
  if (!cache) return nullptr;
  t_release.armed = true;
  t_cache = cache;
  return cache;
}

}  // namespace

void* CMsgPool::Allocate(std::size_t size) {
  if (size == 0) size = 1;
  if (size <= kMaxPooledSize) {
    const auto sizeClass = static_cast<std::uint32_t>((size - 1) / kGrain);
    if (CThreadCache* cache = CurrentCache()) {
      if (SBlock* block = cache->Take(sizeClass)) {
        Unpoison(block->Object(), size);
        return block->Object();
      }
    }
  }
  return NewBlock(nullptr, kHeapClass, size)->Object();
}

void CMsgPool::Free(void* object) noexcept {
  if (!object) return;
  SBlock* block = SBlock::Of(object);
  CThreadCache* owner = block->owner;
  if (!owner) {
    DeleteBlock(block);
    return;
  }
  Poison(object, ObjectBytes(block->sizeClass));
  if (owner == t_cache) {
    owner->GiveOwn(block);
  } else if (t_returnsEnded) {
    owner->GiveFromElsewhere(block, block, 1);
  } else {
    if (!t_returnsArmed) ArmReturns();
    t_returns.Give(owner, block);
  }
}

void CMsgPool::FlushReturns() {
  if (!t_returnsEnded) t_returns.FlushAll();
}

std::size_t CMsgPool::BlocksMadeByThisThread() { return t_cache ? t_cache->Made() : 0; }
