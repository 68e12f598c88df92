// The level 2 window's hot-key buttons: where the buttons go on their rows (the buttons at work
// in the window are in the level 2 session tests).

#include <gtest/gtest.h>

#include <vector>

#include "manager/trading/leveltwo/L2HkButtonBar.h"

namespace {

CHkButtonBar Slots(std::initializer_list<int> used) {
  CHkButtonBar slots{};
  for (int slot : used) slots[static_cast<std::size_t>(slot)].CommandId = 11000 + slot;
  return slots;
}

TEST(L2HkButtonPlaces, ButtonsShareTheirRowsTheFirstRowsTakingTheOddOnes) {
  struct SCase {
    std::initializer_list<int> used;
    int rows;
    std::vector<int> perRow;
  };
  const SCase cases[] = {
      {{0, 1, 2, 3, 4, 5, 6}, 2, {4, 3}},
      {{0, 1, 2, 3, 4, 5}, 2, {3, 3}},
      {{0, 1, 2, 3, 4, 5, 6}, 3, {3, 2, 2}},
      {{0, 1, 2}, 0, {3}},  // a stored 0 lays out one row
      {{}, 1, {}},
  };
  for (const SCase& c : cases) {
    const auto places = PlaceHkButtons(Slots(c.used), c.rows, 600, 20);
    std::vector<int> perRow;
    for (const SHkButtonPlace& place : places) {
      const auto row = static_cast<std::size_t>((place.rect.top - 1) / 21);
      if (perRow.size() <= row) perRow.resize(row + 1);
      ++perRow[row];
      if (row < c.perRow.size()) {
        EXPECT_EQ(place.rect.Width(), 600 / c.perRow[row]);
      }
      EXPECT_EQ(place.rect.Height(), 20);
    }
    EXPECT_EQ(perRow, c.perRow) << c.used.size() << " on " << c.rows;
  }
  // Empty slots take no place; the used ones keep their order, left to right.
  const auto places = PlaceHkButtons(Slots({1, 4, 11}), 1, 300, 20);
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0].slot, 1);
  EXPECT_EQ(places[1].slot, 4);
  EXPECT_EQ(places[2].slot, 11);
  EXPECT_EQ(places[0].rect, CRect(1, 1, 101, 21));
  EXPECT_EQ(places[2].rect, CRect(201, 1, 301, 21));
}

}  // namespace
