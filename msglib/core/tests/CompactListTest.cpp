#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "msglib/core/CompactList.h"

namespace {

// The list against the vector it stands for, after the same steps.
void ExpectSame(const CCompactList<int>& list, const std::vector<int>& want) {
  EXPECT_EQ(list, want);
  EXPECT_EQ(list.size(), want.size());
  EXPECT_EQ(list.empty(), want.empty());
  EXPECT_TRUE(std::equal(list.begin(), list.end(), want.begin(), want.end()));
  if (!want.empty()) {
    EXPECT_EQ(list.front(), want.front());
    EXPECT_EQ(list.back(), want.back());
    EXPECT_EQ(list[want.size() - 1], want.back());
  }
}

TEST(CompactList, ReadsAndChangesAsAVectorDoesThroughGrowthAndErasure) {
  CCompactList<int> list;
  std::vector<int> want;
  ExpectSame(list, want);
  EXPECT_EQ(list.begin(), list.end());
  // Past the first room of four and its doubling.
  for (int i = 0; i < 11; ++i) {
    list.push_back(i % 3);
    want.push_back(i % 3);
    ExpectSame(list, want);
  }
  // The first, a middle and the last value, each as std::find finds it.
  for (int value : {0, 2, 1}) {
    auto at = list.erase(std::find(list.begin(), list.end(), value));
    auto wantAt = want.erase(std::find(want.begin(), want.end(), value));
    EXPECT_EQ(at - list.begin(), wantAt - want.begin());
    ExpectSame(list, want);
  }
  list.erase(list.end() - 1);
  want.pop_back();
  ExpectSame(list, want);
  list.clear();
  ExpectSame(list, {});
  list.push_back(7);
  ExpectSame(list, {7});
  list[0] = 8;
  ExpectSame(list, {8});
}

TEST(CompactList, CopiesAreListsOfTheirOwnAndMovesLeaveTheSourceEmpty) {
  CCompactList<int> a{1, 2, 3};
  CCompactList<int> copy = a;
  copy.push_back(4);
  ExpectSame(a, {1, 2, 3});
  ExpectSame(copy, {1, 2, 3, 4});
  EXPECT_FALSE(a == copy);

  // Assigned over a longer list, a shorter one, an empty one and itself.
  copy = a;
  ExpectSame(copy, {1, 2, 3});
  EXPECT_TRUE(a == copy);
  CCompactList<int> longer{9, 9, 9, 9, 9, 9};
  copy = longer;
  ExpectSame(copy, {9, 9, 9, 9, 9, 9});
  copy = CCompactList<int>();
  ExpectSame(copy, {});
  CCompactList<int>& self = a;
  a = self;
  ExpectSame(a, {1, 2, 3});

  CCompactList<int> moved = std::move(a);
  ExpectSame(moved, {1, 2, 3});
  EXPECT_TRUE(a.empty());  // NOLINT(bugprone-use-after-move): a moved-from list is empty
  a = std::move(moved);
  ExpectSame(a, {1, 2, 3});
  EXPECT_EQ(CCompactList<int>(), CCompactList<int>());
  EXPECT_EQ(CCompactList<int>(), std::vector<int>());
}

}  // namespace
