#pragma once
// CFlatTable, CFlatMap and CFlatSet: hash tables for stores of up to millions of records that are
// looked up at market-data rates.
//
// A look-up hashes its key once and probes a flat array of slots in order; each slot keeps its
// key's hash beside the number of its entry, so a probe compares hashes and reads an entry only
// when they match: a look-up costs the line of slots and the entry's own line. Growing moves
// slots, never entries, and hashes nothing again.
//
// Entries live in chunks that never move, so a reference or an iterator stays valid until its
// own entry is erased, whatever else is added or erased (as with the standard unordered
// containers). Iteration walks the chunks in order. Erasing while iterating: `it = erase(it)`.
// An erased entry's cell goes to the next entry added: a pointer kept past the erase reads that
// entry, not an error. The sanitizer build poisons a cell while it is free, so such a read
// fails there. Whoever keeps an entry beyond the call that found it keeps a handle instead
// (tables made with FlatHandles::Kept): the cell with the generation of the entry that took it,
// which resolves to nothing once that entry is erased or the table cleared.
//
// A large table's slots and chunks lie in huge pages (LargeArray.h): a look-up among a million
// entries then misses the cache without also missing the address translation.
//
// Traits of a table of `Entry` looked up by `Traits::Key`:
//   static std::size_t Hash(const Key&);
//   static std::size_t HashEntry(const Entry&);      // equal to Hash of the entry's key
//   static bool Matches(const Entry&, const Key&);

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/base/FlatHash.h"
#include "platform/base/LargeArray.h"
#include "platform/base/Prefetch.h"
#include "platform/base/Sanitizer.h"
#include "platform/base/String.h"

#ifdef ORV_ASAN
#include <sanitizer/asan_interface.h>
#endif

// Whether a table hands out handles to its entries. Those that do keep a generation for each
// cell beside the cells, written when an entry comes or goes; the others keep nothing.
enum class FlatHandles { None, Kept };

// A table's handle of one entry: the entry's cell and the generation the entry took it in.
// Compares equal to another handle of the same entry; the empty handle names none.
struct SFlatHandle {
  std::uint32_t ref = 0;
  std::uint64_t generation = 0;
  friend bool operator==(const SFlatHandle&, const SFlatHandle&) = default;
};
// Handles as keys of a standard unordered container.
struct SFlatHandleHash {
  std::size_t operator()(const SFlatHandle& handle) const {
    return static_cast<std::size_t>((handle.generation * 0x9E3779B97F4A7C15ull) ^ handle.ref);
  }
};

template <class Entry, class Traits, FlatHandles kHandles = FlatHandles::None>
class CFlatTable {
  template <bool Const>
  class Iter;

 public:
  using Key = typename Traits::Key;
  using value_type = Entry;
  using iterator = Iter<false>;
  using const_iterator = Iter<true>;
  using Handle = SFlatHandle;
  static constexpr bool kKeepsHandles = kHandles == FlatHandles::Kept;

  CFlatTable() = default;
  CFlatTable(const CFlatTable&) = delete;
  CFlatTable& operator=(const CFlatTable&) = delete;
  ~CFlatTable() { DestroyAll(); }

  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }

  // Room for `count` entries without growing the slots.
  void reserve(std::size_t count) {
    std::size_t capacity = kMinSlots;
    while (capacity * kMaxLoadTenths < count * 10) capacity *= 2;
    if (capacity > m_slots.size()) Rehash(capacity);
  }

  // Every entry goes; the slots keep their number.
  void clear() {
    DestroyAll();
    CSlots empty(m_slots.size());
    empty.swap(m_slots);
  }

  iterator begin() { return iterator(this, 0, 0); }
  iterator end() { return iterator(this, m_chunks.size(), 0); }
  const_iterator begin() const { return const_iterator(this, 0, 0); }
  const_iterator end() const { return const_iterator(this, m_chunks.size(), 0); }

  // The hash a look-up uses: several tables of the same traits may share one.
  static std::uint32_t HashOf(const Key& key) { return Mix(Traits::Hash(key)); }
  // The same from the key's Traits::Hash taken earlier (on another thread, say).
  static std::uint32_t MixHash(std::size_t traitsHash) { return Mix(traitsHash); }

  // An empty table hashes nothing (a store's pending orders are usually none).
  iterator find(const Key& key) { return m_size == 0 ? end() : find(key, HashOf(key)); }
  const_iterator find(const Key& key) const { return m_size == 0 ? end() : find(key, HashOf(key)); }
  iterator find(const Key& key, std::uint32_t hash) {
    const std::uint32_t ref = FindRef(key, hash);
    return ref ? IterOf(ref) : end();
  }
  const_iterator find(const Key& key, std::uint32_t hash) const {
    const std::uint32_t ref = FindRef(key, hash);
    return ref ? const_iterator(this, ChunkOf(ref), OffsetOf(ref)) : end();
  }
  // The entry or null.
  Entry* Find(const Key& key) { return m_size == 0 ? nullptr : Find(key, HashOf(key)); }
  const Entry* Find(const Key& key) const { return m_size == 0 ? nullptr : Find(key, HashOf(key)); }
  Entry* Find(const Key& key, std::uint32_t hash) {
    const std::uint32_t ref = FindRef(key, hash);
    return ref ? &At(ref) : nullptr;
  }
  const Entry* Find(const Key& key, std::uint32_t hash) const {
    const std::uint32_t ref = FindRef(key, hash);
    return ref ? &At(ref) : nullptr;
  }
  std::size_t count(const Key& key) const {
    return m_size != 0 && FindRef(key, HashOf(key)) ? 1 : 0;
  }

  // For a caller that knows its next keys early and starts their look-ups while it works on the
  // current one: asks for the line of slots where the look-up of `hash` begins.
  void PrefetchSlots(std::uint32_t hash) const {
    if (m_slots.empty()) return;
    PrefetchLine(&m_slots[hash >> m_shift]);
  }
  // Once those slots are in: calls `f` with the first entry whose slot holds `hash`, the one a
  // look-up finds unless two keys share all 32 bits of it, without reading the entry (keys are
  // not compared), so that `f` can ask for its lines. The probe stops there: a look-up ahead
  // need not walk the rest of the run.
  template <class F>
  void ForFirstCandidate(std::uint32_t hash, F&& f) const {
    if (m_size == 0) return;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash >> m_shift; m_slots[at].ref != 0; at = (at + 1) & mask) {
      if (m_slots[at].hash != hash) continue;
      const Entry& entry = At(m_slots[at].ref);
      f(entry);
      // A call that only prefetches has no effect the compiler must keep: this keeps it.
      asm volatile("" : : "r"(&entry));
      return;
    }
  }

  // The handle of the live entry whose cell holds `within` (the entry itself or one of its
  // members); the empty handle when no live entry of this table does.
  Handle HandleOf(const void* within) const requires kKeepsHandles {
    const auto* at = static_cast<const unsigned char*>(within);
    // The last chunk that starts at or before the address.
    auto after = std::upper_bound(
        m_chunksByAddress.begin(), m_chunksByAddress.end(), at,
        [](const unsigned char* a, const SChunkPlace& place) { return a < place.start; });
    if (after == m_chunksByAddress.begin()) return {};
    const SChunkPlace& place = *(after - 1);
    const SChunk& chunk = m_chunks[place.chunk];
    const auto offset = static_cast<std::size_t>(at - place.start) / sizeof(SCell);
    if (offset >= chunk.capacity || !IsOccupied(chunk, static_cast<std::uint32_t>(offset)))
      return {};
    return {RefOf(place.chunk, static_cast<std::uint32_t>(offset)), chunk.generations[offset]};
  }
  Handle HandleOf(const_iterator it) const requires kKeepsHandles {
    if (it == end()) return {};
    return {RefOf(it.m_chunk, it.m_offset), m_chunks[it.m_chunk].generations[it.m_offset]};
  }
  // The entry of the handle, or null once it was erased (or the table cleared). Reads nothing
  // of a cell that is not the handle's entry's.
  Entry* Resolve(const Handle& handle) requires kKeepsHandles {
    return const_cast<Entry*>(std::as_const(*this).Resolve(handle));
  }
  const Entry* Resolve(const Handle& handle) const requires kKeepsHandles {
    if (handle.ref == 0) return nullptr;
    const std::size_t chunk = ChunkOf(handle.ref);
    const std::uint32_t offset = OffsetOf(handle.ref);
    if (chunk >= m_chunks.size() || offset >= m_chunks[chunk].capacity) return nullptr;
    if (m_chunks[chunk].generations[offset] != handle.generation) return nullptr;
    return &At(handle.ref);
  }

  // The entry of `key`; one made from `args` when there is none (then `second` is true).
  template <class... Args>
  std::pair<iterator, bool> Emplace(const Key& key, Args&&... args) {
    const std::uint32_t hash = HashOf(key);
    if (const std::uint32_t ref = FindRef(key, hash)) return {IterOf(ref), false};
    if ((m_size + 1) * 10 > m_slots.size() * kMaxLoadTenths) {
      Rehash(std::max(kMinSlots, m_slots.size() * 2));
    }
    const std::uint32_t ref = TakeCell();
    ::new (static_cast<void*>(&At(ref))) Entry(std::forward<Args>(args)...);
    MarkOccupied(ref, true);
    // Never 0, never one an earlier entry had, whatever was cleared meanwhile.
    if constexpr (kKeepsHandles) GenerationOf(ref) = ++m_generation;
    std::size_t at = hash >> m_shift;
    while (m_slots[at].ref != 0) at = (at + 1) & (m_slots.size() - 1);
    m_slots[at] = SSlot{hash, ref};
    ++m_size;
    return {IterOf(ref), true};
  }

  // The entry after the erased one.
  iterator erase(iterator it) {
    const std::uint32_t ref = RefOf(it.m_chunk, it.m_offset);
    ++it;
    Erase(ref);
    return it;
  }
  std::size_t erase(const Key& key) {
    const std::uint32_t ref = FindRef(key, HashOf(key));
    if (ref == 0) return 0;
    Erase(ref);
    return 1;
  }

 private:
  // An entry larger than a cache line starts on one, so that the fields a hot path touches lie
  // on the same lines in every entry.
  static constexpr std::size_t kLine = 64;
  // NOLINTNEXTLINE(bugprone-sizeof-expression): Entry may itself be a pointer
  struct alignas(sizeof(Entry) > kLine ? kLine : alignof(Entry)) SCell {
    alignas(Entry) unsigned char bytes[sizeof(Entry)];  // NOLINT(bugprone-sizeof-expression)
  };
  // Slots at most this many tenths full: a look-up rarely reads past one line of slots.
  static constexpr std::size_t kMaxLoadTenths = 7;
  static constexpr std::size_t kMinSlots = 8;
  // A reference is chunk << 16 | offset, plus one so that 0 is no entry.
  static constexpr unsigned kOffsetBits = 16;
  // Chunks double from kFirstChunk entries up to about 64 KiB (or kFirstChunk entries), and on
  // up to as many as fill a huge page once the table holds kBigChunkShare times the next chunk:
  // a big table's records then lie in huge pages, while the unused tail of its last chunk stays
  // a small share of a small table. One of kLargeArrayBytes or more is mapped on its own.
  static constexpr std::uint32_t kFirstChunk = 8;
  static constexpr std::uint32_t kSmallChunk = std::max<std::uint32_t>(
      kFirstChunk, std::bit_floor(std::max<std::size_t>(1, 65536 / sizeof(SCell))));
  static constexpr std::size_t kBigChunkShare = 16;
  static constexpr std::uint32_t kLastChunk = static_cast<std::uint32_t>(std::max<std::size_t>(
      kFirstChunk,
      std::min<std::size_t>(std::size_t{1} << kOffsetBits, kHugePageBytes / sizeof(SCell))));
  static bool IsLargeChunk(std::uint32_t capacity) {
    return capacity * sizeof(SCell) >= kLargeArrayBytes;
  }
  static SCell* AllocateCells(std::uint32_t capacity) {
    if (IsLargeChunk(capacity)) {
      return static_cast<SCell*>(AllocateLargeArray(capacity * sizeof(SCell)));
    }
    return std::allocator<SCell>().allocate(capacity);
  }
  static void FreeCells(SCell* cells, std::uint32_t capacity) {
    if (IsLargeChunk(capacity)) {
      FreeLargeArray(cells, capacity * sizeof(SCell));
    } else {
      std::allocator<SCell>().deallocate(cells, capacity);
    }
  }

  struct SSlot {
    std::uint32_t hash = 0;
    std::uint32_t ref = 0;  // 0: empty
  };
  // Zeroed by the system: a large array reserved for volumes to come costs nothing until its
  // pages are used.
  class CSlots {
   public:
    CSlots() = default;
    explicit CSlots(std::size_t count)
        : m_data(static_cast<SSlot*>(AllocateLargeArray(count * sizeof(SSlot)))), m_count(count) {}
    CSlots(const CSlots&) = delete;
    CSlots& operator=(const CSlots&) = delete;
    ~CSlots() { FreeLargeArray(m_data, m_count * sizeof(SSlot)); }
    void swap(CSlots& other) noexcept {
      std::swap(m_data, other.m_data);
      std::swap(m_count, other.m_count);
    }
    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    SSlot& operator[](std::size_t at) { return m_data[at]; }
    const SSlot& operator[](std::size_t at) const { return m_data[at]; }
    const SSlot* begin() const { return m_data; }
    const SSlot* end() const { return m_data + m_count; }

   private:
    SSlot* m_data = nullptr;
    std::size_t m_count = 0;
  };
  struct SChunk {
    SCell* cells = nullptr;
    std::uint32_t capacity = 0;
    std::unique_ptr<std::uint64_t[]> occupied;
    // The generation of each cell's entry, 0 while it is free (tables that keep handles only).
    std::unique_ptr<std::uint64_t[]> generations;
  };
  // Where a chunk starts, for finding an entry's cell from its address.
  struct SChunkPlace {
    const unsigned char* start;
    std::size_t chunk;
  };

  template <bool Const>
  class Iter {
    using Table = std::conditional_t<Const, const CFlatTable, CFlatTable>;

   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<Const, const Entry*, Entry*>;
    using reference = std::conditional_t<Const, const Entry&, Entry&>;

    Iter() = default;
    // An iterator converts to its const form.
    template <bool C = Const, class = std::enable_if_t<C>>
    Iter(const Iter<false>& other)
        : m_table(other.m_table), m_chunk(other.m_chunk), m_offset(other.m_offset) {}

    reference operator*() const { return EntryIn(m_table->m_chunks[m_chunk].cells[m_offset]); }
    pointer operator->() const { return &**this; }
    Iter& operator++() {
      ++m_offset;
      Settle();
      return *this;
    }
    Iter operator++(int) {
      Iter before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const Iter& a, const Iter& b) {
      return a.m_chunk == b.m_chunk && a.m_offset == b.m_offset;
    }

   private:
    friend class CFlatTable;
    template <bool>
    friend class Iter;
    Iter(Table* table, std::size_t chunk, std::uint32_t offset)
        : m_table(table), m_chunk(chunk), m_offset(offset) {
      Settle();
    }
    // Moves on to the first occupied cell from here, or to the end.
    void Settle() {
      const auto& chunks = m_table->m_chunks;
      while (m_chunk < chunks.size()) {
        const SChunk& chunk = chunks[m_chunk];
        while (m_offset < chunk.capacity) {
          const std::uint64_t word = chunk.occupied[m_offset / 64] >> (m_offset % 64);
          if (word != 0) {
            m_offset += static_cast<std::uint32_t>(std::countr_zero(word));
            return;
          }
          m_offset = (m_offset / 64 + 1) * 64;
        }
        ++m_chunk;
        m_offset = 0;
      }
      m_offset = 0;
    }

    Table* m_table = nullptr;
    std::size_t m_chunk = 0;
    std::uint32_t m_offset = 0;
  };

  static std::uint32_t Mix(std::size_t hash) {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ull) >>
                                      32);
  }
  static std::uint32_t RefOf(std::size_t chunk, std::uint32_t offset) {
    return (static_cast<std::uint32_t>(chunk) << kOffsetBits | offset) + 1;
  }
  static std::size_t ChunkOf(std::uint32_t ref) { return (ref - 1) >> kOffsetBits; }
  static std::uint32_t OffsetOf(std::uint32_t ref) { return (ref - 1) & ((1u << kOffsetBits) - 1); }
  static Entry& EntryIn(SCell& cell) { return *std::launder(reinterpret_cast<Entry*>(cell.bytes)); }
  Entry& At(std::uint32_t ref) const {
    return EntryIn(m_chunks[ChunkOf(ref)].cells[OffsetOf(ref)]);
  }
  iterator IterOf(std::uint32_t ref) { return iterator(this, ChunkOf(ref), OffsetOf(ref)); }
  std::uint64_t& GenerationOf(std::uint32_t ref) {
    return m_chunks[ChunkOf(ref)].generations[OffsetOf(ref)];
  }
  static bool IsOccupied(const SChunk& chunk, std::uint32_t offset) {
    return (chunk.occupied[offset / 64] >> (offset % 64) & 1) != 0;
  }

  // A free cell is off limits to the sanitizer (the free list's link in it too), so that a
  // pointer kept past its entry's erase fails on its first read.
  static void PoisonCell(SCell& cell) {
#ifdef ORV_ASAN
    ASAN_POISON_MEMORY_REGION(&cell, sizeof(SCell));
#else
    static_cast<void>(cell);
#endif
  }
  static void UnpoisonCells(SCell* cells, std::size_t count) {
#ifdef ORV_ASAN
    ASAN_UNPOISON_MEMORY_REGION(cells, count * sizeof(SCell));
#else
    static_cast<void>(cells);
    static_cast<void>(count);
#endif
  }

  std::uint32_t FindRef(const Key& key, std::uint32_t hash) const {
    if (m_size == 0) return 0;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash >> m_shift;; at = (at + 1) & mask) {
      const SSlot& slot = m_slots[at];
      if (slot.ref == 0) return 0;
      if (slot.hash == hash && Traits::Matches(At(slot.ref), key)) return slot.ref;
    }
  }

  void Rehash(std::size_t capacity) {
    CSlots old(capacity);
    old.swap(m_slots);
    m_shift = 32 - static_cast<unsigned>(std::countr_zero(capacity));
    for (const SSlot& slot : old) {
      if (slot.ref == 0) continue;
      std::size_t at = slot.hash >> m_shift;
      while (m_slots[at].ref != 0) at = (at + 1) & (capacity - 1);
      m_slots[at] = slot;
    }
  }

  // A free cell: one given back, the next of the last chunk, or the first of a new chunk. A free
  // cell holds the reference of the next free one.
  std::uint32_t TakeCell() {
    // NOLINTNEXTLINE(bugprone-sizeof-expression): Entry may itself be a pointer
    static_assert(sizeof(Entry) >= sizeof(std::uint32_t) && kLastChunk <= (1u << kOffsetBits));
    if (m_freeCells != 0) {
      const std::uint32_t ref = m_freeCells;
      UnpoisonCells(&m_chunks[ChunkOf(ref)].cells[OffsetOf(ref)], 1);
      std::memcpy(&m_freeCells, static_cast<void*>(&At(ref)), sizeof m_freeCells);
      return ref;
    }
    if (m_chunks.empty() || m_lastUsed == m_chunks.back().capacity) {
      SChunk chunk;
      chunk.capacity = m_chunks.empty() ? kFirstChunk : NextChunkCapacity();
      chunk.cells = AllocateCells(chunk.capacity);
      chunk.occupied = std::make_unique<std::uint64_t[]>((chunk.capacity + 63) / 64);
      if constexpr (kKeepsHandles) {
        chunk.generations = std::make_unique<std::uint64_t[]>(chunk.capacity);
        const SChunkPlace place{reinterpret_cast<const unsigned char*>(chunk.cells),
                                m_chunks.size()};
        m_chunksByAddress.insert(
            std::upper_bound(
                m_chunksByAddress.begin(), m_chunksByAddress.end(), place.start,
                [](const unsigned char* a, const SChunkPlace& p) { return a < p.start; }),
            place);
      }
      m_chunks.push_back(std::move(chunk));
      m_lastUsed = 0;
    }
    return RefOf(m_chunks.size() - 1, m_lastUsed++);
  }

  std::uint32_t NextChunkCapacity() const {
    const std::uint32_t last = m_chunks.back().capacity;
    const std::uint32_t doubled = std::min(kLastChunk, last * 2);
    if (doubled <= kSmallChunk || m_size >= kBigChunkShare * doubled) return FillPages(doubled);
    return std::max(last, std::min(doubled, kSmallChunk));
  }
  // A chunk mapped on its own takes whole huge pages: it holds as many cells as fill them, where
  // the rest of its last page would lie unused (half the mapping, for a chunk of 1 MiB).
  static std::uint32_t FillPages(std::uint32_t capacity) {
    if (!IsLargeChunk(capacity)) return capacity;
    const std::size_t pages = (capacity * sizeof(SCell) + kHugePageBytes - 1) / kHugePageBytes;
    return static_cast<std::uint32_t>(
        std::min<std::size_t>(std::size_t{1} << kOffsetBits, pages * kHugePageBytes / sizeof(SCell)));
  }

  void MarkOccupied(std::uint32_t ref, bool occupied) {
    const std::uint32_t offset = OffsetOf(ref);
    std::uint64_t& word = m_chunks[ChunkOf(ref)].occupied[offset / 64];
    const std::uint64_t bit = std::uint64_t{1} << (offset % 64);
    word = occupied ? word | bit : word & ~bit;
  }

  // Takes the entry's slot out, moving back the slots after it that may now stand nearer their
  // home, and frees the entry.
  void Erase(std::uint32_t ref) {
    Entry& entry = At(ref);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t hole = Mix(Traits::HashEntry(entry)) >> m_shift;
    while (m_slots[hole].ref != ref) hole = (hole + 1) & mask;
    for (std::size_t at = (hole + 1) & mask; m_slots[at].ref != 0; at = (at + 1) & mask) {
      const std::size_t home = m_slots[at].hash >> m_shift;
      // The slot stays when its home lies after the hole, cyclically, up to where it stands.
      const bool stays = ((at - home) & mask) < ((at - hole) & mask);
      if (stays) continue;
      m_slots[hole] = m_slots[at];
      hole = at;
    }
    m_slots[hole] = SSlot{};
    entry.~Entry();
    MarkOccupied(ref, false);
    if constexpr (kKeepsHandles) GenerationOf(ref) = 0;
    std::memcpy(static_cast<void*>(&entry), &m_freeCells, sizeof m_freeCells);
    PoisonCell(m_chunks[ChunkOf(ref)].cells[OffsetOf(ref)]);
    m_freeCells = ref;
    --m_size;
  }

  void DestroyAll() {
    for (auto it = begin(); it != end(); ++it) it->~Entry();
    for (SChunk& chunk : m_chunks) {
      // What is mapped again later must not come poisoned.
      UnpoisonCells(chunk.cells, chunk.capacity);
      FreeCells(chunk.cells, chunk.capacity);
    }
    m_chunks.clear();
    m_chunksByAddress.clear();
    m_lastUsed = 0;
    m_freeCells = 0;
    m_size = 0;
  }

  CSlots m_slots;
  unsigned m_shift = 32;
  std::vector<SChunk> m_chunks;
  std::vector<SChunkPlace> m_chunksByAddress;  // by start (tables that keep handles only)
  std::uint32_t m_lastUsed = 0;   // cells of the last chunk handed out
  std::uint32_t m_freeCells = 0;  // the first free cell given back, 0 for none
  std::size_t m_size = 0;
  std::uint64_t m_generation = 0;  // the last one given; never goes back
};

template <class K, class V, class HashFn, class EqFn>
struct FlatMapTraits {
  using Key = K;
  static std::size_t Hash(const K& key) { return HashFn()(key); }
  static std::size_t HashEntry(const std::pair<K, V>& entry) { return HashFn()(entry.first); }
  static bool Matches(const std::pair<K, V>& entry, const K& key) {
    return EqFn()(entry.first, key);
  }
};

// A map of keys to values whose entries read as pairs (`first` the key, never to be changed
// in place, and `second` the value), as those of std::unordered_map do.
template <class K, class V, class Hash = FlatHash<K>, class Eq = FlatEqual<K>,
          FlatHandles kHandles = FlatHandles::None>
class CFlatMap : public CFlatTable<std::pair<K, V>, FlatMapTraits<K, V, Hash, Eq>, kHandles> {
  using Base = CFlatTable<std::pair<K, V>, FlatMapTraits<K, V, Hash, Eq>, kHandles>;

 public:
  using key_type = K;
  using mapped_type = V;
  using typename Base::iterator;

  // The value of `key`, made from `args` when the key is new.
  template <class... Args>
  std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
    return this->Emplace(key, std::piecewise_construct, std::forward_as_tuple(key),
                         std::forward_as_tuple(std::forward<Args>(args)...));
  }
  V& operator[](const K& key) { return try_emplace(key).first->second; }
};

template <class K, class HashFn, class EqFn>
struct FlatSetTraits {
  using Key = K;
  static std::size_t Hash(const K& key) { return HashFn()(key); }
  static std::size_t HashEntry(const K& entry) { return HashFn()(entry); }
  static bool Matches(const K& entry, const K& key) { return EqFn()(entry, key); }
};

// A set of keys, never to be changed in place.
template <class K, class Hash = FlatHash<K>, class Eq = FlatEqual<K>>
class CFlatSet : public CFlatTable<K, FlatSetTraits<K, Hash, Eq>> {
 public:
  using key_type = K;
  std::pair<typename CFlatSet::iterator, bool> insert(const K& key) {
    return this->Emplace(key, key);
  }
};
