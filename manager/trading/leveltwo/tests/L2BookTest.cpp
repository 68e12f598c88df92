// The level 2 book records and the rows behind the book window's grids: scaling and parsing of
// book entries, row order and its tie-breaks, positioned rows, reuse of freed rows, the level
// colours, and what maker quotes and book entries of each display type do to the rows.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "manager/trading/leveltwo/L2Book.h"
#include "manager/trading/leveltwo/L2Records.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/BookItem.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/QuoteItem.h"

namespace {

// Fields not set here (Precision, OrderRef, Held, DisplayType) keep the row's defaults. A test
// that depends on one sets it on the returned row before adding it to a book.
CBidAskRow Row(const char* maker, std::int64_t price, int size, const char* time = "093000") {
  CBidAskRow row;
  row.Maker = maker;
  row.Price = price;
  row.TotalSize = size;
  row.Time = time;
  return row;
}

// Price and DisplayPrice start out equal, as for an entry shown without rounding. The local-scale
// test overwrites DisplayPrice afterwards to pull the two apart. The time is fixed, so a test that
// looks at times has to set its own.
CL2BookMsg Entry(char action, const char* maker, std::int64_t price, int size, int displayType = 0,
                 int orderRef = -1) {
  CL2BookMsg entry;
  entry.Action = action;
  entry.Maker = maker;
  entry.Price = entry.DisplayPrice = price;
  entry.Size = size;
  entry.DisplayType = displayType;
  entry.OrderRef = orderRef;
  entry.Precision = 4;
  entry.Time = "093000";
  return entry;
}

// A value copy of the three fields most row tests compare. The defaulted equality lets a whole
// side be checked against a literal list, which covers order and count in one expectation.
struct Shown {
  std::string maker;
  std::int64_t price;
  int size;
  bool operator==(const Shown&) const = default;
};
// gtest picks this up when it prints a failed comparison, so a mismatch reads as "ARCA@100000x400"
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << s.maker << "@" << s.price << "x" << s.size;
}

// Copies the fields out of the rows, so the result stays valid after the book frees or reuses the
// row objects behind the side.
std::vector<Shown> RowsOf(const CL2Book::Side& side) {
  std::vector<Shown> rows;
  for (const CBidAskRow* row : side) rows.push_back({row->Maker.Str(), row->Price, row->TotalSize});
  return rows;
}

// Gives the book a quote record that the test can edit directly. The book is built with a pointer
// to the host, so the host is declared first and outlives it.
class CMarketHost : public CL2BookHost {
 public:
  const CQuoteItem* QuoteRecord() override { return &record; }
  CQuoteItem record;
};

// The display code sets the number of decimals: 14 gives four, so 12.34 becomes 123400. The maker
// key is the part of the object name between '@' and '-', here "ARCA" out of "IBM@ARCA-0".
TEST(L2Records, ABookUpdateIsScaledByItsDisplayCodeAndNamesItsMakerKey) {
  CBookUpdateMsg update;
  update.Object = "IBM@ARCA-0";
  update.Price = 12.34;
  update.PriceDisplay = 14;
  update.Size = 300;
  update.Action = 'A';
  update.MarketMaker = "ARCA";
  update.EntryNumber = 0;
  update.Time = "093001";
  CL2BookMsg entry(update);
  EXPECT_EQ(entry.Price, 123400);
  EXPECT_EQ(entry.Precision, 4);
  EXPECT_EQ(entry.DisplayPrice, 0) << "the window sets the price it shows";
  EXPECT_EQ(entry.MakerKey, "ARCA");
  EXPECT_EQ(entry.Action, 'A');

  update.Object = "IBM";
  update.PriceDisplay = 12;  // two decimals
  update.Price = 10.005;
  // The same entry object is filled a second time on purpose: only then can the key left from the
  // first update be seen to survive. At two decimals 10.005 gives 1000, so the half unit is not
  // rounded up.
  entry.FromBookItem(update, true);
  EXPECT_EQ(entry.MakerKey, "ARCA") << "a name without '@' leaves the key as it was";
  EXPECT_EQ(entry.Price, 1000);

  // A maker part past the key's room is cut, never written beyond it.
  entry.TakeMakerKey("IBM@" + CString(std::string(80, 'M').c_str()) + "-1");
  // The size constant counts one place more than the longest key kept. The 80 characters above
  // have to exceed that room, or the cut would not be exercised.
  EXPECT_EQ(entry.MakerKey.GetLength(), CL2BookMsg::kMakerKeySize - 1);
}

// A row keeps one size per price, and TotalSize is their sum. 'A' and 'C' set the size at the
// entry's price, and 'D' takes that price out. The time is taken from each entry, including those
// that leave the sizes alone.
TEST(L2Records, ApplyStoresChangesAndDeletesSizesByPriceAndAlwaysTakesTheTime) {
  struct Step {
    char action;
    std::int64_t price;
    int size;
    int total;
    std::size_t prices;
  };
  // The steps run in order on one row, so each total builds on the one before: 200, then 200 + 300
  // = 500, then 100 + 300 = 400 once the first price changes, and 300 when that price is deleted.
  // Inserting or moving a step shifts the totals after it.
  const Step steps[] = {
      {'A', 100100, 200, 200, 1}, {'A', 100200, 300, 500, 2},
      {'C', 100100, 100, 400, 2}, {'U', 100100, 900, 400, 2},  // changes nothing but the time
      {'D', 999900, 0, 400, 2},                                // an absent price: the map stays
      {'D', 100100, 0, 300, 1},
  };
  CBidAskRow row;
  int tick = 0;
  for (const Step& s : steps) {
    CL2BookMsg entry = Entry(s.action, "ARCA", s.price, s.size);
    // Each step gets a second of its own. With a shared time, the check below could not tell
    // whether 'U' or the delete of an absent price had updated the row.
    entry.Time.Format("0930%02d", ++tick);
    row.Apply(entry);
    EXPECT_EQ(row.TotalSize, s.total) << s.action << " " << s.price;
    EXPECT_EQ(row.GetPrices().size(), s.prices) << s.action << " " << s.price;
    EXPECT_EQ(row.Time, entry.Time);
  }
  // A copy holds a map of its own.
  CBidAskRow copy(row);
  // Emptying the copy must leave the original's one remaining price in place. If the two shared a
  // map, the size check on the original would give 0.
  copy.RemovePrice(100200);
  EXPECT_EQ(row.GetPrices().size(), 1u);
  EXPECT_TRUE(copy.GetPrices().empty());
}

// Prices are integers scaled by their precision, so 100100 at four decimals and 10010 at three are
// both 10.01. Scaling to the common precision can overflow. The result then stops at INT64_MAX,
// because a wrapped negative value would sort a huge price first.
TEST(L2Records, PricesOfDifferentPrecisionsCompareAtOnePrecision) {
  EXPECT_EQ(ComparablePrice(100100, 4), ComparablePrice(10010, 3));
  EXPECT_LT(ComparablePrice(1001, 2), ComparablePrice(kMissingL2Price, kMissingL2Precision));
  EXPECT_EQ(ComparablePrice(INT64_MAX / 2, 4), INT64_MAX);
}

TEST(L2Rows, AsksGoUpInPriceThenByTimeOrBySizeWithSecondSort) {
  CL2Book book;
  book.AddAskRow(Row("A", 100200, 100, "093000"), "A");
  book.AddAskRow(Row("B", 100100, 100, "093005"), "B");
  book.AddAskRow(Row("C", 100100, 300, "093001"), "C");
  book.AddAskRow(Row("N", kMissingL2Price, 100), "N");
  EXPECT_EQ(
      RowsOf(book.GetAsks()),
      (std::vector<Shown>{
          {"C", 100100, 300}, {"B", 100100, 100}, {"A", 100200, 100}, {"N", 999990000, 100}}));

  // The times are reversed here: B is the earlier row, yet C goes first with 300 against 100. This
  // shows that secondSort puts size ahead of time.
  CL2Book bySize;
  bySize.Options().secondSort = true;
  bySize.AddAskRow(Row("B", 100100, 100, "093000"), "B");
  bySize.AddAskRow(Row("C", 100100, 300, "093005"), "C");
  EXPECT_EQ(RowsOf(bySize.GetAsks()), (std::vector<Shown>{{"C", 100100, 300}, {"B", 100100, 100}}));

  // Rows equal in everything keep their arrival order; a book at two decimals sorts among
  // four-decimal maker quotes by its value.
  CL2Book bids;
  bids.AddBidRow(Row("X", 100000, 100), "X");
  bids.AddBidRow(Row("Y", 100000, 100), "Y");
  CBidAskRow coarse = Row("Z", 1001, 100);
  // 1001 at two decimals is 10.01, which beats the 10.00 of X and Y. Comparing the raw integers,
  // 1001 against 100000, would put Z last among the bids.
  coarse.Precision = 2;
  bids.AddBidRow(coarse, "Z");
  EXPECT_EQ(RowsOf(bids.GetBids()),
            (std::vector<Shown>{{"Z", 1001, 100}, {"X", 100000, 100}, {"Y", 100000, 100}}));
}

// Bids run from the highest price down, so a price of 0 normally ends up last, as OTHR does. The
// LSE row is the exception while the host's record carries the LSE market code.
TEST(L2Rows, AnLseBidAtPriceZeroLeadsOnItsMarketOnly) {
  CMarketHost host;
  host.record.MarketCode = CL2Book::kLseMarket;
  CL2Book book(&host);
  book.AddBidRow(Row("ARCA", 100000, 100), "ARCA");
  book.AddBidRow(Row("LSE", 0, 100), "LSE");
  book.AddBidRow(Row("OTHR", 0, 100), "OTHR");
  EXPECT_EQ(RowsOf(book.GetBids()),
            (std::vector<Shown>{{"LSE", 0, 100}, {"ARCA", 100000, 100}, {"OTHR", 0, 100}}));
}

// ODD falls to the odd-lot filter and ZERO to its size. HELD has size 0 and POS has 50, but the
// Held flag and display type 4 exempt them from those same tests.
TEST(L2Rows, RowsAreAdmittedBySizeAndOddLotsUnlessHeldOrPositioned) {
  CL2Book book;
  book.Options().filterOddLot = true;
  book.AddAskRow(Row("ODD", 100100, 50), "ODD");
  book.AddAskRow(Row("ZERO", 100100, 0), "ZERO");
  CBidAskRow held = Row("HELD", 100100, 0);
  held.Held = true;
  book.AddAskRow(held, "HELD");
  CBidAskRow positioned = Row("POS", 100100, 50);
  positioned.DisplayType = 4;
  book.AddAskRow(positioned, "");
  EXPECT_EQ(RowsOf(book.GetAsks()), (std::vector<Shown>{{"HELD", 100100, 0}, {"POS", 100100, 50}}));
}

// OrderRef is a zero-based index into the side. Index 3 on an empty side first needs blank rows at
// 0 to 2. P1 is then inserted at index 1 rather than replacing the blank there, which moves P3
// from 3 to 4.
TEST(L2Rows, PositionedRowsPadTheSideAndGoBeforeTheRowAtTheirIndex) {
  CL2Book book;
  CBidAskRow third = Row("P3", 100300, 100);
  third.OrderRef = 3;
  book.AddAskRow(third, "");
  ASSERT_EQ(book.GetAsks().size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(book.GetAsks()[i]->Maker.IsEmpty()) << i;
  CBidAskRow first = Row("P1", 100100, 100);
  first.OrderRef = 1;
  book.AddAskRow(first, "");
  EXPECT_EQ(book.GetAsks()[1]->Maker, "P1");
  EXPECT_EQ(book.GetAsks()[4]->Maker, "P3");
}

TEST(L2Rows, AFreedRowIsTheOneTheNextAddTakesAndRemovingTheMarkedRowClearsTheMark) {
  CL2Book book;
  book.AddAskRow(Row("ARCA", 100100, 100), "ARCA-100100");
  // The pointer is still read after the row is removed. That works because the book keeps removed
  // row objects on its free list instead of deleting them. Code that holds such a pointer may
  // later find another maker's row behind it.
  CBidAskRow* first = book.FindAsk("ARCA-100100");
  ASSERT_NE(first, nullptr);
  book.SetMarked(first);
  book.RemoveAskKey("ARCA-100100");
  EXPECT_EQ(book.GetMarked(), nullptr);
  EXPECT_FALSE(first->Marked);
  EXPECT_TRUE(book.GetAsks().empty());
  EXPECT_EQ(book.GetFreeCount(), 1);
  book.AddAskRow(Row("NSDQ", 100200, 200), "NSDQ");
  EXPECT_EQ(book.FindAsk("NSDQ"), first) << "the same object, taken from the free list";
  EXPECT_EQ(first->Maker, "NSDQ");
  EXPECT_EQ(book.GetFreeCount(), 0);
}

// The levels are counted by distinct price, not by row. Levels 0 to 11 run through the six colours
// twice, and level 12 stays on the sixth instead of starting a third round.
TEST(L2Rows, ThirteenPriceLevelsTakeTheSixColoursTwiceAndThenTheLast) {
  CL2Book book;
  std::array<COLORREF, 6> back{};
  std::array<COLORREF, 6> text{};
  for (int i = 0; i < 6; ++i) {
    // Backgrounds differ only in red and texts only in green, so a wrong index or a swap of the
    // two arrays fails the colour checks.
    back[i] = RGB(10 * (i + 1), 0, 0);
    text[i] = RGB(0, 10 * (i + 1), 0);
  }
  book.SetLevelColors(back, text);
  for (int i = 0; i < 13; ++i) {
    CString maker;
    maker.Format("M%d", i);
    book.AddAskRow(Row(maker, 100000 + 100 * i, 100), maker);
  }
  // A second row at the first price shares its level's colour.
  book.AddAskRow(Row("SAME", 100000, 100, "093001"), "SAME");
  // FillSide takes plain pointers, so this vector owns the grid rows and has to live as long as
  // the grid is used.
  std::vector<std::unique_ptr<CL2Row>> owned;
  std::vector<CL2Row*> grid;
  for (int i = 0; i < 20; ++i) {
    owned.push_back(std::make_unique<CL2Row>());
    grid.push_back(owned.back().get());
  }
  // The first fill skips M5, so M6 moves up to grid row 6, after M0, SAME and M1 to M4. That fill
  // also sets Visible again, which is why a second one is needed before all fourteen rows can be
  // checked.
  book.FindAsk("M5")->Visible = false;
  book.FillSide(true, grid);
  EXPECT_EQ(grid[6]->Row, book.FindAsk("M6")) << "a hidden row takes no grid row once";
  EXPECT_TRUE(book.FindAsk("M5")->Visible);
  book.FillSide(true, grid);
  // One-based colour numbers by grid row. The leading pair of 1s is M0 and SAME at one price; the
  // closing pair of 6s is M11, ending the second round, and M12 beyond it.
  const int expected[] = {1, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 6};
  for (int i = 0; i < 14; ++i) {
    ASSERT_NE(grid[i]->Row, nullptr) << i;
    EXPECT_EQ(grid[i]->Row->BackColor, back[expected[i] - 1]) << "row " << i;
    EXPECT_EQ(grid[i]->Row->TextColor, text[expected[i] - 1]) << "row " << i;
  }
  for (int i = 14; i < 20; ++i) EXPECT_EQ(grid[i]->Row, nullptr) << i;
  // LevelSize adds up the grid rows of one price level, counted from 0. Level 0 is M0 plus SAME,
  // 100 + 100, level 12 is M12 alone, and a level past the last gives 0.
  EXPECT_EQ(CL2Book::LevelSize(grid, 0), 200);
  EXPECT_EQ(CL2Book::LevelSize(grid, 12), 100);
  EXPECT_EQ(CL2Book::LevelSize(grid, 13), 0);
}

// Rows of one price are summed into one: 100 + 200 = 300 on the ask at 100000, and 400 + 100 = 500
// on the bid at 99900. The filled grid rows point at these summed rows, not at the makers' own.
TEST(L2Rows, AggregationShowsOneBvmfRowPerPriceWithTheSizesAndTheLatestTime) {
  CL2Book book;
  book.AddAskRow(Row("XP", 100000, 100, "093000"), "XP");
  book.AddAskRow(Row("ITAU", 100000, 200, "093005"), "ITAU");
  book.AddAskRow(Row("BTG", 100100, 300, "093001"), "BTG");
  book.AddBidRow(Row("XP", 99900, 400), "XP");
  book.AddBidRow(Row("BTG", 99900, 100), "BTG");
  book.AddBidRow(Row("ZERO", 0, 100), "ZERO");
  std::vector<std::unique_ptr<CL2Row>> owned;
  std::vector<CL2Row*> grid;
  for (int i = 0; i < 5; ++i) {
    owned.push_back(std::make_unique<CL2Row>());
    grid.push_back(owned.back().get());
  }
  book.SetAggregated(true);
  book.FillSide(true, grid);
  EXPECT_EQ(RowsOf(book.GetAggregated(true)),
            (std::vector<Shown>{{"BVMF", 100000, 300}, {"BVMF", 100100, 300}}));
  EXPECT_EQ(book.GetAggregated(true)[0]->Time, "093005");
  EXPECT_EQ(grid[0]->Row, book.GetAggregated(true)[0]);
  EXPECT_EQ(grid[2]->Row, nullptr);
  book.FillSide(false, grid);
  EXPECT_EQ(RowsOf(book.GetAggregated(false)), (std::vector<Shown>{{"BVMF", 99900, 500}}))
      << "a bid at price 0 is left out";
  // The rows themselves are untouched, and the next fill follows them.
  EXPECT_EQ(book.FindAsk("XP")->TotalSize, 100);
  // The summed rows are rebuilt by a fill, so a removal shows in GetAggregated only after the next
  // FillSide for that side. Switching aggregation off below likewise needs a fill before the grid
  // points at the makers' rows.
  book.RemoveAskKey("BTG");
  book.FillSide(true, grid);
  EXPECT_EQ(RowsOf(book.GetAggregated(true)), (std::vector<Shown>{{"BVMF", 100000, 300}}));
  book.SetAggregated(false);
  book.FillSide(true, grid);
  EXPECT_EQ(grid[0]->Row->Maker, "XP");
}

// One quote message carries both sides, and each side is applied by its own call under the maker's
// key.
TEST(L2Quotes, AMakerQuoteAddsMovesAndOnWithdrawalRemovesItsRows) {
  CL2Book book;
  CL2QuoteMsg quote;
  quote.Maker = "GSCO";
  quote.BidPrice = 100000;
  quote.AskPrice = 100200;
  quote.BidSize = 500;
  quote.AskSize = 300;
  quote.PresenceBits = CL2QuoteMsg::kBidPresent | CL2QuoteMsg::kAskPresent;
  book.ApplyBidQuote(quote, "GSCO");
  book.ApplyAskQuote(quote, "GSCO");
  EXPECT_EQ(RowsOf(book.GetBids()), (std::vector<Shown>{{"GSCO", 100000, 500}}));
  EXPECT_EQ(RowsOf(book.GetAsks()), (std::vector<Shown>{{"GSCO", 100200, 300}}));

  // Neither price nor size: nothing changes, nothing is added.
  CL2QuoteMsg empty;
  empty.Maker = "GSCO";
  empty.BidSize = empty.AskSize = -1;
  book.ApplyAskQuote(empty, "GSCO");
  empty.Maker = "MSCO";
  book.ApplyAskQuote(empty, "MSCO");
  EXPECT_EQ(RowsOf(book.GetAsks()), (std::vector<Shown>{{"GSCO", 100200, 300}}));

  // The prices, sizes and presence bits are still those of the live quote. The rows go because of
  // the condition alone, so it outranks the values beside it.
  quote.Condition = 13;
  book.ApplyBidQuote(quote, "GSCO");
  book.ApplyAskQuote(quote, "GSCO");
  EXPECT_TRUE(book.GetBids().empty());
  EXPECT_TRUE(book.GetAsks().empty());
}

// The row's key is the maker, a dash and the shown price, as in "ARCA-100000". A change to size 0
// acts as a delete, and the key has to go along with the row, or a later lookup would find a freed
// one.
TEST(L2Entries, PriceLevelEntriesAddChangeAndRemoveByMakerAndPrice) {
  CL2Book book;
  book.ApplyAskLevel(Entry('A', "ARCA", 100000, 200), false);
  ASSERT_NE(book.FindAsk("ARCA-100000"), nullptr);
  book.ApplyAskLevel(Entry('C', "ARCA", 100000, 400), false);
  EXPECT_EQ(RowsOf(book.GetAsks()), (std::vector<Shown>{{"ARCA", 100000, 400}}));
  book.ApplyAskLevel(Entry('C', "ARCA", 100000, 0), false);
  EXPECT_TRUE(book.GetAsks().empty());
  EXPECT_EQ(book.FindAsk("ARCA-100000"), nullptr);

  book.Options().filterOddLot = true;
  book.ApplyBidLevel(Entry('A', "ARCA", 99900, 200), false);
  // The row is admitted at 200 and then drops to 60, so the odd-lot filter applies to changes as
  // well as to adds.
  book.ApplyBidLevel(Entry('C', "ARCA", 99900, 60), false);
  EXPECT_TRUE(book.GetBids().empty()) << "an odd lot goes under the odd-lot filter";
}

// An entry carries two prices: the shown one picks the row, and the exact one picks the size
// inside it. 10.001 and 10.004 both round up to 10.01, so they meet in the row at 100100, which
// holds 200 under 100010 and 500 under 100040.
TEST(L2Entries, UnderTheLocalScaleEntriesOfOneRoundedPriceShareARow) {
  CL2Book book;
  book.Options().roundBidAsk = true;
  book.SetLocalPrecision(2);
  // Ask rounds up, bid down; four-decimal rows are 10^2 times the two-decimal price.
  EXPECT_EQ(book.ScaleAskPrice(10.001), 1001 * 100);
  EXPECT_EQ(book.ScaleBidPrice(10.009), 1000 * 100);
  const struct {
    double price;
    std::int64_t exact;
    int size;
  } entries[] = {{10.001, 100010, 200}, {10.004, 100040, 500}};
  for (const auto& e : entries) {
    CL2BookMsg entry = Entry('A', "ARCA", e.exact, e.size);
    entry.DisplayPrice = book.ScaleAskPrice(e.price);
    book.ApplyAskLevel(entry, false);
  }
  ASSERT_EQ(book.GetAsks().size(), 1u);
  const CBidAskRow& row = *book.GetAsks().front();
  EXPECT_EQ(row.Price, 100100);
  EXPECT_EQ(row.TotalSize, 200 + 500);
  EXPECT_EQ(row.GetPrices().size(), 2u);
  // A delete of either entry removes the rounded row.
  CL2BookMsg gone = Entry('D', "ARCA", 100010, 0);
  // The delete needs the rounded price too. The row stands at 100100, and the exact price of
  // 100010 alone does not name it.
  gone.DisplayPrice = book.ScaleAskPrice(10.001);
  book.ApplyAskLevel(gone, false);
  EXPECT_TRUE(book.GetAsks().empty());

  // A local precision finer than four rounds at four: no price is cut to 0.
  book.SetLocalPrecision(6);
  EXPECT_EQ(book.ScaleBidPrice(10.00015), 100001);
}

// Participant rows outlive a size of 0, unlike price-level rows, which a change to 0 removes.
// Positioned entries are addressed by their index alone; maker and price are just content.
TEST(L2Entries, ParticipantAndPositionedEntriesFollowTheirOwnRules) {
  CL2Book book;
  book.ApplyBidParticipant(Entry('A', "GSCO", 100000, 300, 1), false);
  book.ApplyBidParticipant(Entry('C', "GSCO", 100000, 0, 1), false);
  EXPECT_EQ(RowsOf(book.GetBids()), (std::vector<Shown>{{"GSCO", 100000, 0}}))
      << "a participant keeps its row at size 0";

  CL2Book positioned;
  for (int i = 0; i < 3; ++i) positioned.ApplyAskPosition(Entry('A', "P", 100000 + i, 100, 4, i));
  // Three rows fill indexes 0 to 2, so a change at index 5 first adds blanks at 3 and 4, which
  // makes six rows.
  positioned.ApplyAskPosition(Entry('C', "P5", 100500, 100, 4, 5));
  ASSERT_EQ(positioned.GetAsks().size(), 6u) << "'C' past the end adds, padding the side";
  EXPECT_EQ(positioned.GetAsks()[5]->Maker, "P5");
  positioned.ApplyAskPosition(Entry('C', "Q", 100001, 700, 4, 1));
  EXPECT_EQ(positioned.GetAsks()[1]->Maker, "Q");
  EXPECT_EQ(positioned.GetAsks()[1]->TotalSize, 700);
  // The delete names only index 0. The rows behind it move up by one, so later entries must use
  // the shifted indexes.
  positioned.ApplyAskPosition(Entry('D', "", 0, 0, 4, 0));
  EXPECT_EQ(positioned.GetAsks().size(), 5u);
  EXPECT_TRUE(positioned.ApplyAskPosition(Entry('X', "", 0, 0, 4, 0))) << "the book starts again";
}

// The makers the grid rows show after one fill of a side.
std::vector<std::string> Filled(CL2Book& book, bool ask) {
  std::vector<std::unique_ptr<CL2Row>> owned;
  std::vector<CL2Row*> grid;
  for (int i = 0; i < 10; ++i) {
    owned.push_back(std::make_unique<CL2Row>());
    grid.push_back(owned.back().get());
  }
  book.FillSide(ask, grid);
  std::vector<std::string> makers;
  for (const CL2Row* row : grid) {
    if (row->Row) makers.push_back(row->Row->Maker.Str() + "@" + std::to_string(row->Row->Price));
  }
  return makers;
}

// ARCA's own bid stands at 100000. Its book rows under ARB at 100100 and 100000 are at or better
// than that and are hidden, while 99900 is worse and stays. The rows are only marked, not removed,
// so the second fill shows all four.
TEST(L2Cleanup, BookRowsAVenuesQuoteShowsAreHiddenForOneFill) {
  CL2Book book;
  book.AddBidRow(Row("ARCA", 100000, 100), "ARCA");
  book.AddBidRow(Row("ARB", 100100, 200), "ARB@100100");
  book.AddBidRow(Row("ARB", 100000, 300), "ARB@100000");
  book.AddBidRow(Row("ARB", 99900, 400), "ARB@99900");
  book.HideBookRowsAtQuote("ARCA", "ARB", true);
  EXPECT_EQ(Filled(book, false), (std::vector<std::string>{"ARCA@100000", "ARB@99900"}))
      << "the book's rows at or better than the venue's quote are hidden";
  EXPECT_EQ(Filled(book, false).size(), 4u) << "for the next fill only";

  // No quote of the venue: with `always` every row of its book goes, without it none.
  book.RemoveBidKey("ARCA");
  book.HideBookRowsAtQuote("ARCA", "ARB", true);
  EXPECT_TRUE(Filled(book, false).empty());
  // The fill just above made the three rows visible again, so this call starts from a full side,
  // and the count shows that it hides nothing.
  book.HideBookRowsAtQuote("ARCA", "ARB", false);
  EXPECT_EQ(Filled(book, false).size(), 3u);
}

TEST(L2Cleanup, TheOlderOfTwoCrossingEntriesGoesOnlyWhenTheNewerCameTwoSecondsLater) {
  struct Case {
    const char* askTime;
    std::vector<std::string> bids;
    std::vector<std::string> asks;
  };
  // 10.05 from 09:30:00 goes when the ask came ten seconds later; 10.04 from 09:30:09 is
  // within two seconds of that ask and stays. An ask a second later removes nothing.
  const Case cases[] = {
      {"093010", {"OLD@100400"}, {"NEW@100300"}},
      {"093001", {"OLD@100500", "OLD@100400"}, {"NEW@100300"}},
  };
  auto shown = [](const CL2Book::Side& side) {
    std::vector<std::string> rows;
    for (const CBidAskRow* row : side)
      rows.push_back(row->Maker.Str() + "@" + std::to_string(row->Price));
    return rows;
  };
  for (const Case& c : cases) {
    CL2Book book;
    book.AddBidRow(Row("OLD", 100500, 100, "093000"), "OLD@100500");
    book.AddBidRow(Row("OLD", 100400, 100, "093009"), "OLD@100400");
    book.AddAskRow(Row("NEW", 100300, 100, c.askTime), "NEW");
    // The result in the first case is still crossed, 10.04 bid against 10.03 asked. The call does
    // not promise an uncrossed book, since entries close in time are left alone.
    book.RemoveCrossedEntries(false, "BAB");
    EXPECT_EQ(shown(book.GetBids()), c.bids) << c.askTime;
    EXPECT_EQ(shown(book.GetAsks()), c.asks) << c.askTime;
  }

  // A positioned row is never removed; before the open the pre-open maker does not count.
  CL2Book positioned;
  CBidAskRow fixed = Row("POS", 100500, 100, "090000");
  // Setting OrderRef is what makes the row positioned. It crosses the ask and is half an hour
  // older, so an ordinary row in its place would be removed.
  fixed.OrderRef = 0;
  positioned.AddBidRow(fixed, "");
  positioned.AddAskRow(Row("NEW", 100300, 100, "093010"), "NEW");
  EXPECT_EQ(positioned.RemoveCrossedEntries(false, "BAB"), 0);
  CL2Book preOpen;
  preOpen.AddBidRow(Row("BAB", 100500, 100, "090000"), "BAB");
  preOpen.AddAskRow(Row("NEW", 100300, 100, "093010"), "NEW");
  // Both calls run on the same book, and the one with the pre-open flag must come first: the
  // second removes the row. The return value is the number of rows removed.
  EXPECT_EQ(preOpen.RemoveCrossedEntries(true, "BAB"), 0);
  EXPECT_EQ(preOpen.RemoveCrossedEntries(false, "BAB"), 1);
  EXPECT_TRUE(preOpen.GetBids().empty());
}

// An item without a maker takes the reply's origin, and ATB and NOB are shown as EAB and EXB.
TEST(L2Snapshots, ABookReplyNamesItsMakersAndAListTakesTheBestOfEachSideOnly) {
  CL2Book book;
  CBookRplyMsg reply;
  reply.Origin = "ARB";
  reply.Sym = "IBM";
  reply.DisplayType = 0;
  reply.PriceDisplay = 14;
  // Each item is handed over to the message as a unique_ptr. Side 'S' lands among the asks and 'B'
  // among the bids.
  auto item = [](char side, const char* maker, double price, int size) {
    auto made = std::make_unique<CBookItem>();
    made->Side = side;
    made->MarketMaker = maker;
    made->Price = price;
    made->Size = size;
    return made;
  };
  reply.AddBookItem(item('S', "", 10.02, 100));
  reply.AddBookItem(item('S', "ATB", 10.03, 200));
  reply.AddBookItem(item('B', "NOB", 9.99, 300));
  book.OnBookReply(reply);
  EXPECT_EQ(RowsOf(book.GetAsks()),
            (std::vector<Shown>{{"ARB", 100200, 100}, {"EAB", 100300, 200}}));
  EXPECT_EQ(RowsOf(book.GetBids()), (std::vector<Shown>{{"EXB", 99900, 300}}));
  EXPECT_EQ(book.GetAsks().front()->MakerKey, "ARB");

  // All three rows go, including those shown as EAB and EXB. Removal therefore follows the book
  // the rows came from and not the maker name they show.
  book.RemoveBookRows("ARB");
  EXPECT_TRUE(book.GetAsks().empty());
  EXPECT_TRUE(book.GetBids().empty());

  CBookRplyMsg list;
  list.Origin = "ARB";
  list.PriceDisplay = 14;
  list.AddBookItem(item('S', "ARCA", 10.02, 100));
  list.AddBookItem(item('S', "ARCA", 10.03, 100));
  list.AddBookItem(item('B', "ARCA", 10.00, 100));
  list.AddBookItem(item('B', "ARCA", 9.99, 100));
  // With entireBook off, one row per side is taken from the list: the lowest ask, 10.02, and the
  // highest bid, 10.00. The option has to be set before the list is applied.
  book.Options().entireBook = false;
  book.OnBookList(list);
  EXPECT_EQ(RowsOf(book.GetAsks()), (std::vector<Shown>{{"ARCA", 100200, 100}}));
  EXPECT_EQ(RowsOf(book.GetBids()), (std::vector<Shown>{{"ARCA", 100000, 100}}));
}

// A host that names makers and knows destinations from tables the test changes.
class CNamingHost : public CL2BookHost {
 public:
  // A code missing from the table gives an empty text, which the test below sees as a row without
  // a name.
  CString MakerText(const CString& maker) override {
    const auto found = names.find(maker);
    return found == names.end() ? CString() : found->second;
  }
  bool IsDestination(const CString& maker) override { return destinations.count(maker) > 0; }
  std::map<CString, CString> names;
  std::set<CString> destinations;
};

// The name and the destination mark are stored in the row when it is made, not looked up when it
// is shown. A change in the host's tables therefore reaches a row only when the row is rewritten
// or the texts are refreshed.
TEST(L2Entries, RowsTakeTheirNamesAndMarksWhenMadeAndTheirNamesAgainOnARefresh) {
  CNamingHost host;
  host.names = {{"XP", "XP Investimentos"}};
  host.destinations = {"ARCA"};
  CL2Book book(&host);
  book.ApplyAskLevel(Entry('A', "XP", 100000, 100), false);
  book.ApplyAskLevel(Entry('A', "ARCA", 100100, 100), false);
  book.ApplyBidPosition(Entry('A', "ITAU", 99900, 100, 4, 0));
  // Captures the book by reference, so each call reads the rows as they are at that moment. Bids
  // come before asks, and a star marks a destination.
  const auto marks = [&] {
    std::vector<std::string> shown;
    for (const CL2Book::Side* side : {&book.GetBids(), &book.GetAsks()}) {
      for (const CBidAskRow* row : *side) {
        shown.push_back(row->Maker.Str() + ":" + row->MakerText.Str() +
                        (row->IsDestination ? "*" : ""));
      }
    }
    return shown;
  };
  EXPECT_EQ(marks(), (std::vector<std::string>{"ITAU:", "XP:XP Investimentos", "ARCA:*"}));

  // A positioned row changed in place takes the name the codes give now.
  host.names["ITAU"] = "Itau Corretora";
  // This change rewrites the ITAU row, so it picks up the new name at once. XP's row gets no entry
  // after its code changes and keeps the old name until RefreshMakerTexts.
  book.ApplyBidPosition(Entry('C', "ITAU", 99900, 200, 4, 0));
  // The codes change: every row follows on the refresh only.
  host.names["XP"] = "XP Corretora";
  EXPECT_EQ(marks(),
            (std::vector<std::string>{"ITAU:Itau Corretora", "XP:XP Investimentos", "ARCA:*"}));
  book.RefreshMakerTexts();
  EXPECT_EQ(marks(),
            (std::vector<std::string>{"ITAU:Itau Corretora", "XP:XP Corretora", "ARCA:*"}));
}

}  // namespace
