#pragma once
// CCompactList: a short list of small plain values that costs one pointer while it has never
// held one, for the lists every message carries and almost none fills (its reasons). It reads
// and changes as the std::vector it stands for does: size, iteration, indexing, push_back,
// erase, clear (which keeps the room) and comparison, with another list or with a vector.
//
// The values live in one heap block behind a small header; a copy takes a block of its own.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

template <class T>
class CCompactList {
  static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 8);

 public:
  using value_type = T;
  using size_type = std::size_t;
  using iterator = T*;
  using const_iterator = const T*;
  using reference = T&;
  using const_reference = const T&;

  CCompactList() = default;
  CCompactList(std::initializer_list<T> values) { Assign(values.begin(), values.size()); }
  CCompactList(const CCompactList& other) {
    if (!other.empty()) Assign(other.begin(), other.size());
  }
  CCompactList(CCompactList&& other) noexcept : m_rep(std::exchange(other.m_rep, nullptr)) {}
  CCompactList& operator=(const CCompactList& other) {
    if (other.empty()) {
      clear();
    } else if (this != &other) {
      Assign(other.begin(), other.size());
    }
    return *this;
  }
  CCompactList& operator=(CCompactList&& other) noexcept {
    if (this != &other) Free(std::exchange(m_rep, std::exchange(other.m_rep, nullptr)));
    return *this;
  }
  ~CCompactList() { Free(m_rep); }

  bool empty() const { return size() == 0; }
  size_type size() const { return m_rep ? m_rep->size : 0; }
  iterator begin() { return m_rep ? m_rep->Items() : nullptr; }
  iterator end() { return begin() + size(); }
  const_iterator begin() const { return m_rep ? m_rep->Items() : nullptr; }
  const_iterator end() const { return begin() + size(); }
  T& operator[](size_type index) { return begin()[index]; }
  const T& operator[](size_type index) const { return begin()[index]; }
  T& front() { return *begin(); }
  const T& front() const { return *begin(); }
  T& back() { return end()[-1]; }
  const T& back() const { return end()[-1]; }

  void push_back(T value) {
    if (!m_rep || m_rep->size == m_rep->capacity) Reserve(m_rep ? 2 * m_rep->capacity : 4);
    m_rep->Items()[m_rep->size++] = value;
  }
  void clear() {
    if (m_rep) m_rep->size = 0;
  }
  iterator erase(const_iterator at) {
    T* const where = begin() + (at - begin());
    std::memmove(where, where + 1, static_cast<std::size_t>(end() - where - 1) * sizeof(T));
    --m_rep->size;
    return where;
  }

  friend bool operator==(const CCompactList& a, const CCompactList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  friend bool operator==(const CCompactList& a, const std::vector<T>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  struct alignas(8) Rep {
    std::uint32_t size;
    std::uint32_t capacity;
    T* Items() { return reinterpret_cast<T*>(this + 1); }
  };

  // Every message deletes its lists, almost all of them never used: no call for those.
  static void Free(Rep* rep) {
    if (rep) ::operator delete(rep);
  }
  // Room for `capacity` values, keeping those held. This and Assign are out of line: rare, and
  // kept out of the messages' own code, whose lists are almost always empty.
  [[gnu::noinline]] void Reserve(std::uint32_t capacity) {
    auto* grown = static_cast<Rep*>(::operator new(sizeof(Rep) + capacity * sizeof(T)));
    grown->size = static_cast<std::uint32_t>(size());
    grown->capacity = capacity;
    if (grown->size) std::memcpy(grown->Items(), m_rep->Items(), grown->size * sizeof(T));
    Free(std::exchange(m_rep, grown));
  }
  // The `count` values at `values` in place of those held.
  [[gnu::noinline]] void Assign(const T* values, std::size_t count) {
    clear();
    if (count == 0) return;
    if (!m_rep || m_rep->capacity < count) Reserve(static_cast<std::uint32_t>(count));
    std::memcpy(m_rep->Items(), values, count * sizeof(T));
    m_rep->size = static_cast<std::uint32_t>(count);
  }

  Rep* m_rep = nullptr;
};
