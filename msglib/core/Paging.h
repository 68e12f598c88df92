#pragma once
// The end of a load read in pages, which the list replies of every kind share.

#include <cstddef>

// A page ends a paged load when it holds fewer records than the page size it announces. A page
// that announces no page size, or holds no record to continue from, ends it as well: asking
// again would bring the same page back, forever.
inline bool OrvIsLastPage(std::size_t received, int pageSize) {
  return pageSize <= 0 || received == 0 || received < static_cast<std::size_t>(pageSize);
}
