#pragma once
// Free blocks of a pool kept by their addresses, in batches, rather than chained through the
// blocks. A block given back on another thread was last written there; a chain through the
// blocks makes the owner read each one before it knows the next, so it can look only one block
// ahead, too little to hide a line fetched from another core. With the addresses in arrays the
// owner asks for the block several takes ahead without touching the blocks between.
//
// Each pool has, per kind of block, an owner's CBlockStack, a CBatchChain on which other threads
// hand over full batches, and a CBatchChain of emptied batches that go back to those threads, so
// that a steady stream between two threads allocates no batches.

#include <atomic>
#include <cstddef>

struct SBlockBatch {
  static constexpr std::size_t kCapacity = 32;
  SBlockBatch* next = nullptr;
  std::size_t count = 0;
  void* blocks[kCapacity];
};

// Batches that any thread puts on and takes whole. Closed for good once its owner lets go: what
// is put on then stays with the caller.
class CBatchChain {
 public:
  // Puts the chain `first`..`last` on (the latter's next is overwritten); false once closed.
  bool Push(SBlockBatch* first, SBlockBatch* last) noexcept;
  // Everything on it, the latest first; null when it is empty or closed.
  SBlockBatch* TakeAll() noexcept;
  // Closes it and returns what was on it.
  SBlockBatch* Close() noexcept;

 private:
  static SBlockBatch* Closed() noexcept;
  std::atomic<SBlockBatch*> m_head{nullptr};
};

// An empty batch for the calling thread: one of its spares, one of `spares` (an owner's emptied
// batches, which the thread then keeps as its spares), or a new one; null when memory is out.
SBlockBatch* GetEmptyBatch(CBatchChain& spares) noexcept;
// Keeps an empty batch as one of the calling thread's spares (or frees it once the thread ends).
void KeepEmptyBatch(SBlockBatch* batch) noexcept;
// Keeps an emptied batch as the calling thread's one spare when it has none; false otherwise.
bool KeepFirstEmptyBatch(SBlockBatch* batch) noexcept;
// Frees a chain of batches, not their blocks.
void FreeBatches(SBlockBatch* chain) noexcept;

// The owner's free blocks of one kind: its current batch, taken from the back (the block given
// back last comes first, as on a chain), and batches ready after it. Owner's thread only.
class CBlockStack {
 public:
  // A free block, or null when there is none; `given` is where other threads hand theirs over,
  // `spares` where emptied batches go back to them. `ask(block)` is called for the block `ahead`
  // takes from now, where it is known.
  template <std::size_t kAhead, class Ask>
  void* Take(CBatchChain& given, CBatchChain& spares, Ask ask) noexcept {
    SBlockBatch* current = m_current;
    if (current == nullptr || current->count == 0) {
      if (!Refill(given, spares)) return nullptr;
      current = m_current;
    }
    const std::size_t left = --current->count;
    void* block = current->blocks[left];
    if (left >= kAhead) {
      ask(current->blocks[left - kAhead]);
    } else if (void* later = AheadInNext(kAhead - left, given)) {
      ask(later);
    }
    return block;
  }

  // The usual take, kept short for an inlined fast path: a block of the current batch when the
  // one `kAhead` takes from now is in it too, asked for by `ask(block)`; null otherwise, and then
  // Take does the rest.
  template <std::size_t kAhead, class Ask>
  void* TakeNear(Ask ask) noexcept {
    SBlockBatch* current = m_current;
    if (current == nullptr || current->count <= kAhead) return nullptr;
    const std::size_t left = --current->count;
    ask(current->blocks[left - kAhead]);
    return current->blocks[left];
  }

  // The owner gives a block back; false when no batch could be had for it (memory is out).
  bool Give(void* block, CBatchChain& spares) noexcept {
    SBlockBatch* current = m_current;
    if (current == nullptr || current->count == SBlockBatch::kCapacity) {
      if (!StartBatch(spares)) return false;
      current = m_current;
    }
    current->blocks[current->count++] = block;
    return true;
  }

  // Takes a full or partial batch of blocks as the next to be taken.
  void Adopt(SBlockBatch* batch) noexcept;

  // Hands every block to `drop` and frees the batches; how many blocks there were.
  template <class Drop>
  std::size_t Release(Drop drop) noexcept {
    std::size_t dropped = DropAll(m_current, drop) + DropAll(m_ready, drop);
    m_current = m_ready = nullptr;
    return dropped;
  }

  // Hands every block of the chain to `drop` and frees the batches.
  template <class Drop>
  static std::size_t DropAll(SBlockBatch* chain, Drop drop) noexcept {
    std::size_t dropped = 0;
    for (SBlockBatch* batch = chain; batch != nullptr; batch = batch->next) {
      for (std::size_t i = 0; i < batch->count; ++i) drop(batch->blocks[i]);
      dropped += batch->count;
    }
    FreeBatches(chain);
    return dropped;
  }

 private:
  // Moves to the next batch with blocks; false when there is none.
  bool Refill(CBatchChain& given, CBatchChain& spares) noexcept;
  // The block `distance` takes past the current batch's last, taking what was given back if
  // need be; null when it is not known yet.
  void* AheadInNext(std::size_t distance, CBatchChain& given) noexcept;
  // A fresh current batch, the full one going first among those ready.
  bool StartBatch(CBatchChain& spares) noexcept;

  SBlockBatch* m_current = nullptr;
  SBlockBatch* m_ready = nullptr;
};
