#include "msglib/core/MsgPool.h"

#include <atomic>
#include <cstdint>
#include <iterator>
#include <new>
#include <utility>

#include "msglib/core/BlockBatch.h"
#include "platform/base/FixedTls.h"
#include "platform/base/Prefetch.h"
#include "platform/base/Sanitizer.h"

#ifdef ORV_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

static_assert(CMsgPool::kReturnBatch <= SBlockBatch::kCapacity);

void Poison(void* at, std::size_t size) {
#ifdef ORV_ASAN
  ASAN_POISON_MEMORY_REGION(at, size);
#else
  (void)at;
  (void)size;
#endif
}

void Unpoison(void* at, std::size_t size) {
#ifdef ORV_ASAN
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
  std::uint32_t sizeClass;

  void* Object() { return reinterpret_cast<char*>(this) + sizeof(SBlock); }
  static SBlock* Of(void* object) {
    return reinterpret_cast<SBlock*>(static_cast<char*>(object) - sizeof(SBlock));
  }
};

// A block starts a cache line and fills whole lines, its header on the object's first line: the
// lines of a message made on one thread and read on another are its own (no neighbour's writes
// take them away from the reading core), and asking for the object's lines asks for the header
// that its deletion reads too. Blocks of class c take c + 1 grains, header included.
constexpr std::size_t kBlockAlign = CMsgPool::kGrain;
constexpr std::uint32_t ClassOf(std::size_t size) {
  return static_cast<std::uint32_t>((sizeof(SBlock) + size - 1) / CMsgPool::kGrain);
}
constexpr std::size_t BlockBytes(std::uint32_t sizeClass) {
  return (sizeClass + 1) * CMsgPool::kGrain;
}
constexpr std::size_t ObjectBytes(std::uint32_t sizeClass) {
  return BlockBytes(sizeClass) - sizeof(SBlock);
}
constexpr std::uint32_t kClasses = ClassOf(CMsgPool::kMaxPooledSize) + 1;
constexpr std::uint32_t kHeapClass = kClasses;

// How many takes ahead a block given back is asked for, whole. Its lines come from the core that
// deleted it; asking further ahead only keeps more of this core's few outstanding misses busy
// with the lines of quotes not yet made (2 to 8 measured alike, 8 worst).
constexpr std::size_t kTakeAhead = 2;

// A block given back by another thread was last held there: what an object of `size` bytes
// fills of the one a few takes ahead is asked for now, owned, while those before it are used. A
// stream of one kind of message takes blocks of one size; the class's rounding past it is never
// written and not fetched.
auto AskAhead(std::size_t size) {
  return [fills = sizeof(SBlock) + size](void* ahead) { PrefetchOwned(ahead, fills); };
}

SBlock* NewBlock(CThreadCache* owner, std::uint32_t sizeClass, std::size_t objectBytes) {
  const std::size_t bytes = (sizeof(SBlock) + objectBytes + kBlockAlign - 1) & ~(kBlockAlign - 1);
  auto* block = static_cast<SBlock*>(::operator new(bytes, std::align_val_t{kBlockAlign}));
  block->owner = owner;
  block->sizeClass = sizeClass;
  return block;
}

void DeleteBlock(SBlock* block) {
  if (block->sizeClass != kHeapClass) Unpoison(block->Object(), ObjectBytes(block->sizeClass));
  ::operator delete(block, std::align_val_t{kBlockAlign});
}

void DeleteBlockAt(void* block) { DeleteBlock(static_cast<SBlock*>(block)); }

// One thread's blocks. The owning thread alone takes blocks and gives its own back; other
// threads hand batches of them over on the owner's given-back chains, which the owner takes
// whole, and take the batches the owner emptied for their next. Once the owner has ended,
// blocks given back go to the heap, and the cache goes with the last of them.
class alignas(64) CThreadCache {
 public:
  // A free block of `sizeClass` for an object of `size` bytes from the current batch, when the
  // look-ahead's block is in it too; null otherwise.
  SBlock* TakeNear(std::uint32_t sizeClass, std::size_t size) {
    return static_cast<SBlock*>(m_free[sizeClass].TakeNear<kTakeAhead>(AskAhead(size)));
  }

  // A free block of `sizeClass` for an object of `size` bytes, a new one, or null when this
  // thread holds all it may.
  SBlock* Take(std::uint32_t sizeClass, std::size_t size) {
    if (void* free =
            m_free[sizeClass].Take<kTakeAhead>(m_given[sizeClass], m_spares, AskAhead(size))) {
      return static_cast<SBlock*>(free);
    }
    const std::size_t bytes = BlockBytes(sizeClass);
    if (m_madeBytes + bytes > CMsgPool::kMaxHeldBytes) return nullptr;
    SBlock* block = NewBlock(this, sizeClass, ObjectBytes(sizeClass));
    Poison(block->Object(), ObjectBytes(sizeClass));
    m_madeBytes += bytes;
    ++m_made;
    m_references.fetch_add(1, std::memory_order_relaxed);
    return block;
  }

  void GiveOwn(SBlock* block) {
    if (m_free[block->sizeClass].Give(block, m_spares)) return;
    // No batch to keep it in: it goes to the heap.
    m_madeBytes -= BlockBytes(block->sizeClass);
    --m_made;
    DeleteBlock(block);
    Drop(1);
  }

  // A batch of blocks of `sizeClass` from another thread, in one exchange.
  void GiveFromElsewhere(SBlockBatch* batch, std::uint32_t sizeClass) {
    if (m_given[sizeClass].Push(batch, batch)) return;
    // The owner has ended.
    const std::size_t count = batch->count;
    for (std::size_t i = 0; i < count; ++i) DeleteBlockAt(batch->blocks[i]);
    KeepEmptyBatch(batch);
    Drop(count);
  }

  // A block given back by a thread with no batch for it: to the heap. The owner's count of what
  // it made stays, so it may make fewer later; memory was out anyway.
  void DropFromElsewhere(SBlock* block) {
    DeleteBlock(block);
    Drop(1);
  }

  // The batches this thread emptied, for the threads that give its blocks back.
  CBatchChain& Spares() { return m_spares; }

  // The owning thread ends: what is free goes to the heap now, the rest when it comes back.
  void ReleaseOwner() {
    std::size_t freed = 0;
    for (std::uint32_t c = 0; c < kClasses; ++c) {
      freed += CBlockStack::DropAll(m_given[c].Close(), DeleteBlockAt);
      freed += m_free[c].Release(DeleteBlockAt);
    }
    FreeBatches(m_spares.Close());
    Drop(freed + 1);
  }

  std::size_t Made() const { return m_made; }

 private:
  // Drops `count` references: one per block made, one for the owner.
  void Drop(std::size_t count) {
    if (m_references.fetch_sub(count, std::memory_order_acq_rel) == count) delete this;
  }

  CBlockStack m_free[kClasses];
  std::size_t m_madeBytes = 0;
  std::size_t m_made = 0;
  alignas(64) CBatchChain m_given[kClasses];
  alignas(64) CBatchChain m_spares;
  alignas(64) std::atomic<std::size_t> m_references{1};
};

// Plain pointers stay usable while the thread's destructors run and after them.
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

// Blocks this thread deleted for another thread, on their way back in a batch of one owner and
// class, so that the threads meet once per batch.
struct SReturnBatch {
  CThreadCache* owner = nullptr;  // only compared while the batch is empty: it may be gone
  std::uint32_t sizeClass = 0;
  SBlockBatch* batch = nullptr;

  void Push(SBlock* block) {
    if (batch == nullptr) {
      batch = GetEmptyBatch(owner->Spares());
      if (batch == nullptr) {
        owner->DropFromElsewhere(block);
        return;
      }
    }
    batch->blocks[batch->count++] = block;
    if (batch->count == CMsgPool::kReturnBatch) Flush();
  }

  // Out of line: once a batch, not on every deletion's path.
  [[gnu::noinline]] void Flush() {
    if (batch == nullptr) return;
    owner->GiveFromElsewhere(std::exchange(batch, nullptr), sizeClass);
  }
};

thread_local bool t_msgReturnsEnded ORV_FIXED_TLS = false;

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
      batch.Push(block);
    } else {
      GiveToOther(owner, block);
    }
  }

 private:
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
    batch->Push(block);
  }
};
thread_local SReturns t_returns ORV_FIXED_TLS;
thread_local bool t_msgReturnsArmed ORV_FIXED_TLS = false;

struct SReturnsEnd {
  bool armed = false;
  ~SReturnsEnd() {
    t_returns.FlushAll();
    t_msgReturnsEnded = true;
  }
};
thread_local SReturnsEnd t_returnsEnd ORV_FIXED_TLS;

// The first deletion for another thread arms the flush at the thread's end.
[[gnu::noinline, gnu::cold]] void ArmReturns() {
  t_returnsEnd.armed = true;
  t_msgReturnsArmed = true;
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

// Every allocation the short path leaves: a size of 0 or past the pooled ones, a thread without
// its cache yet, a batch at its end, a block to make.
[[gnu::noinline]] void* AllocateElse(std::size_t size) {
  if (size == 0) size = 1;
  if (size <= CMsgPool::kMaxPooledSize) {
    const std::uint32_t sizeClass = ClassOf(size);
    if (CThreadCache* cache = CurrentCache()) {
      if (SBlock* block = cache->Take(sizeClass, size)) {
        Unpoison(block->Object(), size);
        return block->Object();
      }
    }
  }
  return NewBlock(nullptr, kHeapClass, size)->Object();
}

}  // namespace

void* CMsgPool::Allocate(std::size_t size) {
  // The usual allocation, kept short: a pooled size (0 wraps past it) on a thread whose cache
  // has a block at hand.
  if (size - 1 < kMaxPooledSize) {
    if (CThreadCache* cache = t_cache) {
      if (SBlock* block = cache->TakeNear(ClassOf(size), size)) {
        Unpoison(block->Object(), size);
        return block->Object();
      }
    }
  }
  return AllocateElse(size);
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
  } else if (t_msgReturnsEnded) {
    SReturnBatch alone{owner, block->sizeClass};
    alone.Push(block);
    alone.Flush();
  } else {
    if (!t_msgReturnsArmed) ArmReturns();
    t_returns.Give(owner, block);
  }
}

void CMsgPool::FlushReturns() {
  if (!t_msgReturnsEnded) t_returns.FlushAll();
}

std::size_t CMsgPool::BlocksMadeByThisThread() { return t_cache ? t_cache->Made() : 0; }
