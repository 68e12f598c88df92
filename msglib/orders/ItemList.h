#pragma once
// CItemList: the list items a message owns. Copying a message copies its items, so a copied
// order has legs of its own and the two can be changed and destroyed apart.

#include <cstddef>
#include <memory>
#include <vector>

// The RecordCnt of a paged list request that sets no limit.
constexpr int kNoRecordLimit = 2147483647;

template <class T>
class CItemList : public std::vector<std::unique_ptr<T>> {
 public:
  using Base = std::vector<std::unique_ptr<T>>;

  CItemList() = default;
  CItemList(const CItemList& other) : Base() {
    this->reserve(other.size());
    for (const auto& item : other) this->push_back(std::make_unique<T>(*item));
  }
  CItemList& operator=(const CItemList& other) {
    if (this != &other) {
      CItemList copy(other);
      this->swap(copy);
    }
    return *this;
  }
  CItemList(CItemList&&) noexcept = default;
  CItemList& operator=(CItemList&&) noexcept = default;

  // Takes `item` over and returns it for the caller to fill; null is not added.
  T* Add(std::unique_ptr<T> item) {
    if (!item) return nullptr;
    this->push_back(std::move(item));
    return this->back().get();
  }
  T* AddNew() { return Add(std::make_unique<T>()); }
};

// The first/next walk the list replies offer over their items. Next before First, and Next past
// the end, give null; adding items does not move the walk.
class CListCursor {
 public:
  template <class T>
  T* First(const CItemList<T>& list) {
    m_next = 1;
    return list.empty() ? nullptr : list.front().get();
  }
  template <class T>
  T* Next(const CItemList<T>& list) {
    if (m_next == kNotStarted || m_next >= list.size()) return nullptr;
    return list[m_next++].get();
  }

 private:
  static constexpr std::size_t kNotStarted = static_cast<std::size_t>(-1);
  std::size_t m_next = kNotStarted;
};
