// The ladder's depth lists and colour themes, without a window.

#include <gtest/gtest.h>

#include <vector>

#include "manager/trading/ladder/DomeDepth.h"

namespace {

// Builds an entry with the four fields these tests vary; the others, such as the requested
// position, keep their defaults.
SDomeEntry Entry(const char* key, std::int64_t price, int size, const char* time = "") {
  SDomeEntry entry;
  entry.key = key;
  entry.price = price;
  entry.size = size;
  entry.time = time;
  return entry;
}

// Flattens one side into its keys in list order, with "-" for a blank entry, so that one
// comparison checks both order and padding.
std::vector<CString> Keys(const CDomeDepthLists& lists, bool ask) {
  std::vector<CString> keys;
  for (const auto& entry : lists.Entries(ask)) keys.push_back(entry->blank ? "-" : entry->key);
  return keys;
}

TEST(DomeDepthLists, EntriesKeepPriceThenTimeOrder) {
  CDomeDepthLists lists;
  lists.Add(true, Entry("late", 1000, 1, "09:30:01"), "");
  lists.Add(true, Entry("early", 1000, 1, "09:30:00"), "");
  lists.Add(true, Entry("better", 999, 1, "09:31:00"), "");
  // Asks run from the lowest price up, and equal prices from the earliest time. The order of
  // adding, late before early, must not matter.
  EXPECT_EQ(Keys(lists, true), (std::vector<CString>{"better", "early", "late"}));

  lists.Add(false, Entry("low", 1000, 1), "");
  lists.Add(false, Entry("high", 1001, 1), "");
  // Bids run the other way, with the highest price first.
  EXPECT_EQ(Keys(lists, false), (std::vector<CString>{"high", "low"}));

  // A price change moves the entry to its new place.
  SDomeEntry* moved = lists.FindKey(true, "better");
  ASSERT_NE(moved, nullptr);
  // The price is changed in place through the pointer, which leaves the list out of order until
  // Resort moves the entry. Here 1002 takes it from first to last.
  moved->price = 1002;
  lists.Resort(true, moved);
  EXPECT_EQ(Keys(lists, true), (std::vector<CString>{"early", "late", "better"}));
}

TEST(DomeDepthLists, ARequestedPositionIsPaddedWithBlankEntries) {
  CDomeDepthLists lists;
  SDomeEntry entry = Entry("MAKER", 1000, 5);
  // Positions count from 0, so position 3 in an empty list needs three blanks in front.
  entry.requested = 3;
  lists.Add(false, entry, "");
  EXPECT_EQ(Keys(lists, false), (std::vector<CString>{"-", "-", "-", "MAKER"}));
  // A later entry asking for position 1 goes before what is there.
  entry.key = "SECOND";
  // Position 1 already exists, so no padding is added: the entry goes in at index 1 and MAKER
  // slides from index 3 to 4.
  entry.requested = 1;
  lists.Add(false, entry, "");
  EXPECT_EQ(Keys(lists, false), (std::vector<CString>{"-", "SECOND", "-", "-", "MAKER"}));
}

TEST(DomeDepthLists, BookChangesAddChangeAndDeleteByPosition) {
  CDomeDepthLists lists;
  SDomeBookChange change;
  change.action = 'C';  // nothing at 0 yet: the change adds
  change.number = 0;
  change.maker = "A1";
  change.price = 1000;
  change.size = 4;
  lists.ApplyBookChange(true, change);
  ASSERT_EQ(lists.Entries(true).size(), 1u);
  change.maker = "A2";
  change.size = -1;  // the size stays
  change.price = 1001;
  lists.ApplyBookChange(true, change);
  // A change at an occupied position rewrites that entry in place, its key included, instead of
  // adding a second one.
  EXPECT_EQ(lists.Entries(true)[0]->key, "A2");
  EXPECT_EQ(lists.Entries(true)[0]->size, 4);
  EXPECT_EQ(lists.Entries(true)[0]->price, 1001);

  change.action = 'D';
  change.number = 5;  // past the end: nothing
  lists.ApplyBookChange(true, change);
  change.number = -1;  // ignored whatever the action
  lists.ApplyBookChange(true, change);
  EXPECT_EQ(lists.Entries(true).size(), 1u);
  change.number = 0;
  lists.ApplyBookChange(true, change);
  EXPECT_TRUE(lists.Entries(true).empty());
  // Of the three deletes just one hit an entry, so exactly one is kept for reuse.
  EXPECT_EQ(lists.GetFreeCount(), 1u);
  // The entry taken out is the one the next add gets, without a new allocation.
  const SDomeEntry* recycled = lists.Add(false, Entry("B", 1, 1), "");
  EXPECT_EQ(lists.GetFreeCount(), 0u);
  // The reused entry last held A2; the new data must replace it completely.
  EXPECT_EQ(recycled->key, "B");
}

// Levels are numbered from 0 but keyed from "1", and their sizes are also kept per level for the
// sums.
TEST(DomeDepthLists, LevelsComeAndGoByTheirKeys) {
  CDomeDepthLists lists;
  lists.ApplyLevel(false, 0, true, 1000, 10, "", "");
  lists.ApplyLevel(false, 1, true, 999, 20, "", "");
  EXPECT_EQ(Keys(lists, false), (std::vector<CString>{"1", "2"}));
  // The sum includes the level asked for: up to level 1 it is 10 + 20 = 30, up to level 0 just 10.
  EXPECT_EQ(lists.SumLevelSizes(1, false), 30);
  EXPECT_EQ(lists.SumLevelSizes(0, false), 10);
  // A level without its side takes its entry away; one nobody listed changes only the sizes.
  lists.ApplyLevel(false, 0, false, 0, 0, "", "");
  lists.ApplyLevel(true, 3, false, 0, 0, "", "");
  // The level left over keeps its key "2"; removing the one above does not renumber it.
  EXPECT_EQ(Keys(lists, false), (std::vector<CString>{"2"}));
  EXPECT_TRUE(lists.Entries(true).empty());
  // The removed level 0 now counts as zero, leaving 0 + 20.
  EXPECT_EQ(lists.SumLevelSizes(1, false), 20);
  EXPECT_EQ(lists.FindKey(false, "1"), nullptr) << "a removed level's key finds nothing";
}

TEST(DomeDepthLists, GroupingSumsAPricesSizesUnderOneKey) {
  CDomeDepthLists lists;
  lists.Add(true, Entry("X", 1000, 5, "10:00:00"), "");
  lists.Add(true, Entry("Y", 1000, 7, "10:00:02"), "");
  lists.Add(true, Entry("Z", 1000, 1, "10:00:01"), "");
  lists.Add(true, Entry("W", 1001, 2, "10:00:00"), "");
  const auto& groups = lists.Group(true);
  ASSERT_EQ(groups.size(), 2u);
  // The three entries at 1000 add up to 5 + 7 + 1 = 13, while 1001 stays a group of its own.
  EXPECT_EQ(groups[0].size, 13);
  EXPECT_EQ(groups[0].key, CDomeDepthLists::kGroupKey);
  // A group carries the latest time of its entries, here that of Y, which was neither the first
  // nor the last one added.
  EXPECT_EQ(groups[0].time, "10:00:02");
  EXPECT_TRUE(groups[0].brokerName.IsEmpty());
  EXPECT_EQ(groups[1].size, 2);
}

TEST(DomeDepthLists, RowsTakeRunningTotalsAndLevelColours) {
  CDomeDepthLists lists;
  // Fourteen bid prices, the first twice: both entries of a price share its colour.
  for (int i = 0; i < 14; ++i) lists.Add(false, Entry("M", 2000 - i, 1, "09:00:00"), "");
  // The later time puts this entry second, right behind the first one at 2000.
  lists.Add(false, Entry("N", 2000, 1, "09:00:01"), "");
  std::vector<const SDomeEntry*> rows;
  lists.AssignRows(false, false, 20, rows);
  std::vector<int> colours;
  // Fifteen entries go into twenty rows, so the last five pointers are null and have to be
  // skipped.
  for (const SDomeEntry* entry : rows) {
    if (entry) colours.push_back(entry->colour);
  }
  // Colours follow distinct prices, not entries. The first twelve prices run through 0 to 5 twice,
  // and the last two stay at 5.
  EXPECT_EQ(colours, (std::vector<int>{0, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 5, 5}));
  // Each entry has size 1, so the fifteenth row has a running total of 15.
  EXPECT_EQ(rows[14]->cumSize, 15);
  EXPECT_EQ(rows[15], nullptr) << "a row past the entries shows nothing";

  lists.AssignRows(false, false, 3, rows);
  EXPECT_EQ(rows.size(), 3u) << "entries past the rows are not shown";
}

TEST(DomeThemes, ThemeNumbersPickTheirTables) {
  const auto stored = dome::DefaultThemeTables();
  const auto dark = dome::ApplyTheme(2, stored);
  EXPECT_EQ(dark.back[0], RGB(128, 128, 0));
  EXPECT_EQ(dark.text[5], RGB(255, 255, 255));
  EXPECT_EQ(dark.listBack, RGB(0, 0, 0));

  const auto builtIn = dome::ApplyTheme(3, stored);
  EXPECT_EQ(builtIn.back[1], RGB(0, 48, 0));
  EXPECT_EQ(builtIn.text[1], RGB(0, 255, 0));
  EXPECT_NE(builtIn.text[0], builtIn.text[1]) << "each level its own text colour";
  EXPECT_EQ(builtIn.listBack, RGB(0, 0, 0));

  // These numbers share one table on a white list. A number such as -1 must get usable colours and
  // not be used as an index.
  for (int soft : {4, 11, -1}) {
    const auto colours = dome::ApplyTheme(soft, stored);
    EXPECT_EQ(colours.back[0], RGB(255, 255, 96)) << soft;
    EXPECT_EQ(colours.listBack, RGB(255, 255, 255)) << soft;
  }
  EXPECT_EQ(dome::ApplyTheme(7, stored).back[0], RGB(255, 255, 176)) << "7 is Gold";
  EXPECT_EQ(dome::ApplyTheme(8, stored).back[1], RGB(235, 231, 222)) << "8 is Copper";
}

TEST(DomeThemes, TablesRoundTripAsDecimalColours) {
  const auto stored = dome::DefaultThemeTables();
  // A COLORREF keeps red in its lowest byte: yellow, RGB(255, 255, 0), is 255 + 255 * 256 = 65535,
  // and pure green is 255 * 256 = 65280.
  EXPECT_EQ(dome::FormatThemeTable(stored[1]), "65535,65280,16776960,255,16744448,12583104,0");
  // Starts zeroed, so the non-zero entries in the comparison can only have come from the text.
  dome::ThemeTable read{};
  dome::ParseThemeTable(dome::FormatThemeTable(stored[9]), read);
  EXPECT_EQ(read, stored[9]);
  // A broken text keeps what it could not read.
  read = stored[1];
  dome::ParseThemeTable("1,2,junk,4", read);
  EXPECT_EQ(read[0], 1u);
  EXPECT_EQ(read[1], 2u);
  // The unreadable third field leaves its own entry as it was and does not undo the two read
  // before it.
  EXPECT_EQ(read[2], stored[1][2]);
  // Twenty nines do not fit even in 64 bits. Entry 0 therefore keeps the 1 from the previous parse
  // and does not take a wrapped value.
  dome::ParseThemeTable("99999999999999999999,-5", read);
  EXPECT_EQ(read[0], 1u) << "not a colour";
}

}  // namespace
