/*
 * Tests two unrelated helpers: a sort that must be stable with a proper comparator and must
 * neither hang nor lose elements with a broken one, and a registry that maps windows to ids and
 * back. The sort tests order pointers into a row array that stays put, so both the order and the
 * survival of the rows can be checked. The registry is one shared instance, so its fixture clears
 * it after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/ui/controls/StableSort.h"
#include "platform/ui/core/FrameRegistry.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/tests/UiTest.h"

namespace {

// The arrival number is the row's index in the input, so equal keys that changed places can be
// seen.
struct Row {
  int key;
  int arrival;
};

int ByKey(Row* a, Row* b, long) { return a->key - b->key; }
// Never answers "equal", as some list comparators do.
int NeverEqual(Row* a, Row* b, long) { return a->key < b->key ? -1 : 1; }

class FrameIds : public UiTest {
 protected:
  void TearDown() override {
    FrameRegistry::Get().Clear();
    UiTest::TearDown();
  }
};

}  // namespace

TEST(TolerantSort, IsStableWithASoundComparator) {
  std::vector<Row> storage;
  // Keys run 0, 2, 4, 1, 3 over and over, which gives 40 rows for each key.
  for (int i = 0; i < 200; ++i) storage.push_back({(i * 7) % 5, i});
  std::vector<Row*> rows;
  // Pointers are taken only once the storage is full, because a growing vector would move the
  // rows.
  for (auto& r : storage) rows.push_back(&r);
  SortWithCompare(rows, ByKey, 0L);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    ASSERT_LE(rows[i - 1]->key, rows[i]->key);
    if (rows[i - 1]->key == rows[i]->key) {
      ASSERT_LT(rows[i - 1]->arrival, rows[i]->arrival);
    }
  }
}

TEST(TolerantSort, SurvivesComparatorsThatAreNotOrders) {
  std::mt19937 random(7);
  std::vector<Row> storage;
  for (int i = 0; i < 1000; ++i) storage.push_back({static_cast<int>(random() % 10), i});
  std::vector<Row*> rows;
  for (auto& r : storage) rows.push_back(&r);
  SortWithCompare(rows, NeverEqual, 0L);
  std::vector<Row*> sorted = rows;
  // Sorted by address, the two lists are equal only if no row was lost or doubled.
  std::sort(sorted.begin(), sorted.end());
  std::vector<Row*> original;
  for (auto& r : storage) original.push_back(&r);
  std::sort(original.begin(), original.end());
  EXPECT_EQ(sorted, original) << "every row is still there, once";
  for (std::size_t i = 1; i < rows.size(); ++i) ASSERT_LE(rows[i - 1]->key, rows[i]->key);

  // Even a comparator that answers at random ends and keeps every row.
  std::vector<int> values(500);
  for (int i = 0; i < 500; ++i) values[static_cast<std::size_t>(i)] = i;
  StableSortTolerant(values, [&](int, int) { return (random() & 1) != 0; });
  std::sort(values.begin(), values.end());
  for (int i = 0; i < 500; ++i) ASSERT_EQ(values[static_cast<std::size_t>(i)], i);
}

TEST_F(FrameIds, RepliesFindTheirWindowByIdOrNothingOnceItIsGone) {
  auto* first = new CWnd;
  ASSERT_TRUE(first->CreateEx(0, nullptr, "first", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
  CWnd second;
  ASSERT_TRUE(
      second.CreateEx(0, nullptr, "second", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
  FrameRegistry& registry = FrameRegistry::Get();
  const DWORD a = registry.IdOf(first);
  const DWORD b = registry.IdOf(&second);
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(registry.IdOf(first), a) << "stable while the window lives";
  EXPECT_EQ(registry.Find(a), first);
  first->DestroyWindow();
  EXPECT_EQ(registry.Find(a), nullptr) << "the window went";
  delete first;
  EXPECT_EQ(registry.Find(a), nullptr);
  // The allocator may reuse the address of the first window; the id must differ even then.
  auto* third = new CWnd;
  ASSERT_TRUE(third->CreateEx(0, nullptr, "third", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
  EXPECT_NE(registry.IdOf(third), a) << "ids are not handed out again";
  EXPECT_EQ(registry.IdOf(nullptr), 0u);
  third->DestroyWindow();
  delete third;
  second.DestroyWindow();
}
