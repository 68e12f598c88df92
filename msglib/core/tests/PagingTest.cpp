/*
 * Checks when a received page counts as the last one: when it holds fewer entries than asked for,
 * or when the page size is zero or negative. So 249 of 250 ends the paging, 250 or 300 of 250 does
 * not, and 5 of 0 does.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>

#include "msglib/core/Paging.h"

namespace {

struct PageCase {
  std::size_t received;
  int pageSize;
  bool last;
};

class LastPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(LastPage, EndsOnAShortEmptyOrUnsizedPage) {
  EXPECT_EQ(OrvIsLastPage(GetParam().received, GetParam().pageSize), GetParam().last)
      << GetParam().received << " of " << GetParam().pageSize;
}

INSTANTIATE_TEST_SUITE_P(Pages, LastPage,
                         ::testing::Values(PageCase{250, 250, false}, PageCase{300, 250, false},
                                           PageCase{249, 250, true}, PageCase{1, 250, true},
                                           PageCase{0, 250, true}, PageCase{0, 0, true},
                                           PageCase{5, 0, true}, PageCase{5, -1, true},
                                           PageCase{0, INT_MAX, true}, PageCase{1, 1, false}));

}  // namespace
