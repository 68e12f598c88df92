#pragma once
// A stable merge sort that stays safe with comparators that are not strict weak orders (some
// list comparators never answer "equal"). Each merge step only asks whether the right element
// goes before the left one, so whatever the comparator answers the sort ends, touches only
// the given range and keeps every element; with a sound comparator the result is the usual
// stable order.

#include <cstddef>
#include <utility>
#include <vector>

template <typename T, typename Before>
void StableSortTolerant(std::vector<T>& items, Before before) {
  const std::size_t n = items.size();
  if (n < 2) return;
  std::vector<T> buffer(items.size());
  std::vector<T>* from = &items;
  std::vector<T>* to = &buffer;
  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t left = 0; left < n; left += 2 * width) {
      const std::size_t mid = left + width < n ? left + width : n;
      const std::size_t right = left + 2 * width < n ? left + 2 * width : n;
      std::size_t i = left, j = mid, k = left;
      while (i < mid && j < right) {
        // Only a right element strictly before the left one is taken first: equal stays stable.
        if (before((*from)[j], (*from)[i])) {
          (*to)[k++] = std::move((*from)[j++]);
        } else {
          (*to)[k++] = std::move((*from)[i++]);
        }
      }
      while (i < mid) (*to)[k++] = std::move((*from)[i++]);
      while (j < right) (*to)[k++] = std::move((*from)[j++]);
    }
    std::swap(from, to);
  }
  if (from != &items) items = std::move(*from);
}

// The list controls' form: compare(a, b, param) below 0 when a goes first.
template <typename T, typename Param>
void SortWithCompare(std::vector<T>& items, int (*compare)(T, T, Param), Param param) {
  if (!compare) return;
  StableSortTolerant(items, [&](const T& a, const T& b) { return compare(a, b, param) < 0; });
}
