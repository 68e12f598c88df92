// The options ticket's book: prices scaled to ten-thousandths, the ladders' order, the rules
// for empty sides, own orders, the order-level book, levels and their colours, and the texts
// the cells show.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "manager/trading/optoe/OoeBook.h"
#include "manager/trading/optoe/OptionsOeView.h"

namespace {

using optoe::COoeBook;
using optoe::SBookRow;
using optoe::SExchQuote;
using optoe::Side;

SExchQuote BidOf(double price, int size, char exch = 'C') {
  SExchQuote q;
  q.hasBid = true;
  q.bidPrice = optoe::ScaleBid(price, false, {});
  q.bidSize = size;
  q.bidExch = exch;
  return q;
}

SExchQuote AskOf(double price, int size, char exch = 'C') {
  SExchQuote q;
  q.hasAsk = true;
  q.askPrice = optoe::ScaleAsk(price, false, {});
  q.askSize = size;
  q.askExch = exch;
  return q;
}

std::vector<CString> Names(const COoeBook::RowList& rows) {
  std::vector<CString> names;
  for (const SBookRow* row : rows) names.push_back(row->name);
  return names;
}

TEST(OoeBookPrices, ScaleAndDivisorFollowTheDecimals) {
  struct Case {
    int decimals;
    int scale;
    int divisor;
  };
  for (const Case& c : {Case{2, 100, 100}, Case{3, 1000, 10}, Case{4, 10000, 1}, Case{5, 10000, 1},
                        Case{6, 10000, 1}}) {
    const optoe::SPriceScale scale = optoe::PriceScaleOf(c.decimals);
    EXPECT_EQ(scale.scale, c.scale) << c.decimals;
    EXPECT_EQ(scale.divisor, c.divisor) << c.decimals;
  }
}

TEST(OoeBookPrices, DecimalsStayWithinTwoToSix) {
  // Below 2 the program's precision counts; above 6 the window shows 6.
  EXPECT_EQ(optoe::ClampDecimals(1, 3), 3);
  EXPECT_EQ(optoe::ClampDecimals(0, 4), 4);
  EXPECT_EQ(optoe::ClampDecimals(9, 2), 6);
  EXPECT_EQ(optoe::ClampDecimals(8, 2), 6);
  EXPECT_EQ(optoe::ClampDecimals(5, 2), 5);
  EXPECT_EQ(optoe::ClampDecimals(1, 0), 2);
}

TEST(OoeBookPrices, RoundingToTheShownDecimals) {
  const optoe::SPriceScale two = optoe::PriceScaleOf(2);
  struct Case {
    double price;
    int bid;
    int ask;
  };
  // A bid is cut down and an ask raised to two decimals; a price a double holds just under its
  // decimal value still is that value.
  for (const Case& c :
       {Case{1.234, 12300, 12400}, Case{1.231, 12300, 12400}, Case{0.29, 2900, 2900},
        Case{0.57, 5700, 5700}, Case{1.13, 11300, 11300}, Case{2.01, 20100, 20100}}) {
    EXPECT_EQ(optoe::ScaleBid(c.price, true, two), c.bid) << c.price;
    EXPECT_EQ(optoe::ScaleAsk(c.price, true, two), c.ask) << c.price;
  }
  // Without rounding every price keeps its ten-thousandths.
  EXPECT_EQ(optoe::ScaleBid(1.2345, false, two), 12345);
  EXPECT_EQ(optoe::ScaleAsk(0.29, false, two), 2900);
}

TEST(OoeBookCells, TimesAndTicks) {
  EXPECT_EQ(optoe::BookTimeText("20250117093015", true), "09:30:15");
  EXPECT_EQ(optoe::BookTimeText("20250117093015", false), "09:30");
  EXPECT_EQ(optoe::BookTimeText("093015", true), "09:30:15");
  EXPECT_EQ(optoe::BookTimeText("0930", false), "0930");
  EXPECT_EQ(optoe::TickCode('D'), optoe::kTickDown);
  EXPECT_EQ(optoe::TickCode('U'), optoe::kTickUp);
  EXPECT_EQ(optoe::TickCode('?'), optoe::kTickNone);
  EXPECT_EQ(optoe::TickCode('-'), optoe::kTickNone);
}

TEST(OoeBookCells, PanelSizesAndPositionDelta) {
  EXPECT_EQ(optoe::PanelSizeText(250, true), "250*");
  EXPECT_EQ(optoe::PanelSizeText(300, true), "3");
  EXPECT_EQ(optoe::PanelSizeText(250, false), "250");
  EXPECT_EQ(optoe::PositionDeltaText(-1234.5), "(1,234.50)");
  EXPECT_EQ(optoe::PositionDeltaText(0), "0.00");
  EXPECT_EQ(optoe::PositionDeltaText(1234.5), "1,234.50");
  // The order tag's gradient ends just past the middle of the cell.
  EXPECT_EQ(optoe::TwoToneSplit(10, 30), 21);
  EXPECT_EQ(optoe::TwoToneSplit(10, 31), 21);
}

TEST(OoeBookLadder, EqualAsksStandLargerFirstThenByArrival) {
  COoeBook book;
  book.ApplyLadderQuote(Side::Ask, AskOf(1.20, 100), "CBOE");
  book.ApplyLadderQuote(Side::Ask, AskOf(1.10, 100), "ISE");
  book.ApplyLadderQuote(Side::Ask, AskOf(1.10, 300), "AMEX");
  book.ApplyLadderQuote(Side::Ask, AskOf(1.10, 100), "PHLX");
  EXPECT_EQ(Names(book.Rows(Side::Ask)), (std::vector<CString>{"AMEX", "ISE", "PHLX", "CBOE"}));
  // A size raised above the first moves the row up.
  book.ApplyLadderQuote(Side::Ask, AskOf(1.10, 500), "PHLX");
  EXPECT_EQ(Names(book.Rows(Side::Ask)), (std::vector<CString>{"PHLX", "AMEX", "ISE", "CBOE"}));
}

TEST(OoeBookLadder, BidsHighestFirstAndAlphabeticalPutsQuotesBeforeOrders) {
  COoeBook book;
  book.ApplyLadderQuote(Side::Bid, BidOf(1.00, 100), "ISE");
  book.ApplyLadderQuote(Side::Bid, BidOf(1.05, 100), "CBOE");
  EXPECT_EQ(Names(book.Rows(Side::Bid)), (std::vector<CString>{"CBOE", "ISE"}));

  COoeBook sorted;
  sorted.Rules().sortAlphabetical = true;
  optoe::SBookOrder order;
  order.recordId = 7;
  order.buy = true;
  order.limitPrice = 1.01;
  order.leaves = 5;
  order.dest = "AAA";
  sorted.AddOrder(order);
  sorted.ApplyLadderQuote(Side::Bid, BidOf(1.00, 100), "ISE");
  sorted.ApplyLadderQuote(Side::Bid, BidOf(1.05, 100), "CBOE");
  EXPECT_EQ(Names(sorted.Rows(Side::Bid)), (std::vector<CString>{"CBOE", "ISE", "AAA"}));
  // A price change keeps an alphabetical row in its place.
  sorted.ApplyLadderQuote(Side::Bid, BidOf(2.00, 100), "ISE");
  EXPECT_EQ(Names(sorted.Rows(Side::Bid)), (std::vector<CString>{"CBOE", "ISE", "AAA"}));
}

TEST(OoeBookLadder, EmptySidesByTheShowZeroRules) {
  struct Case {
    bool showZero;
    bool bidKept;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    COoeBook book;
    book.Rules().showZeroBid = c.showZero;
    book.Rules().showZeroAsk = c.showZero;
    book.ApplyLadderQuote(Side::Bid, BidOf(1.00, 100), "ISE");
    book.ApplyLadderQuote(Side::Bid, BidOf(0.90, 100), "CBOE");
    book.ApplyLadderQuote(Side::Ask, AskOf(1.10, 100), "ISE");
    book.ApplyLadderQuote(Side::Ask, AskOf(1.20, 100), "CBOE");
    SExchQuote noBid;
    noBid.condition = optoe::kConditionNoBid;
    book.ApplyLadderQuote(Side::Bid, noBid, "ISE");
    SExchQuote noAsk;
    noAsk.condition = optoe::kConditionNoAsk;
    book.ApplyLadderQuote(Side::Ask, noAsk, "ISE");
    // An emptied bid goes with "ShowZeroBid" off, or sorts last at 0.
    const SBookRow* bid = book.Find(Side::Bid, "ISE");
    EXPECT_EQ(bid != nullptr, c.bidKept) << c.showZero;
    if (bid) {
      EXPECT_EQ(bid->price, 0);
      EXPECT_EQ(book.Rows(Side::Bid).back(), bid);
    }
    // An emptied ask stays at 99999.0000, after every real ask, whatever the setting.
    const SBookRow* ask = book.Find(Side::Ask, "ISE");
    ASSERT_NE(ask, nullptr) << c.showZero;
    EXPECT_EQ(ask->price, optoe::kEmptyAsk);
    EXPECT_EQ(book.Rows(Side::Ask).back(), ask);
  }
  // A zero ask quote adds no row without "ShowZeroAsk"; with it the row sorts first.
  for (const bool show : {false, true}) {
    COoeBook book;
    book.Rules().showZeroAsk = show;
    book.ApplyLadderQuote(Side::Ask, AskOf(1.10, 100), "CBOE");
    book.ApplyLadderSnapshot(Side::Ask, AskOf(0, 100), "ISE");
    EXPECT_EQ(book.Rows(Side::Ask).size(), show ? 2u : 1u);
    if (show) {
      EXPECT_EQ(book.Rows(Side::Ask).front()->name, "ISE");
    }
  }
}

TEST(OoeBookLadder, MarketOrdersStandAtTheTopAndOrdersComeAndGo) {
  COoeBook book;
  book.ApplyLadderQuote(Side::Bid, BidOf(1.00, 100), "ISE");
  book.ApplyLadderQuote(Side::Ask, AskOf(1.10, 100), "ISE");
  optoe::SBookOrder buy;
  buy.recordId = 11;
  buy.buy = true;
  buy.leaves = 3;
  buy.dest = "CBOE";
  optoe::SBookOrder sell = buy;
  sell.recordId = 12;
  sell.buy = false;
  book.AddOrder(buy);
  book.AddOrder(sell);
  const SBookRow* buyRow = book.Rows(Side::Bid).front();
  EXPECT_TRUE(buyRow->isOrder && buyRow->isMarket);
  EXPECT_EQ(buyRow->price, optoe::kEmptyAsk);
  EXPECT_EQ(book.Rows(Side::Ask).front()->orderNo, 12);
  EXPECT_EQ(book.Rows(Side::Ask).front()->price, 0);
  // A limit price moves the order into the book by price.
  buy.limitPrice = 0.95;
  book.UpdateOrder(buy);
  EXPECT_EQ(Names(book.Rows(Side::Bid)), (std::vector<CString>{"ISE", "CBOE"}));
  EXPECT_FALSE(book.Rows(Side::Bid).back()->isMarket);
  book.RemoveOrder(99, true);
  EXPECT_EQ(book.Rows(Side::Bid).size(), 2u);
  book.RemoveAllOrders();
  EXPECT_EQ(Names(book.Rows(Side::Bid)), (std::vector<CString>{"ISE"}));
  EXPECT_EQ(Names(book.Rows(Side::Ask)), (std::vector<CString>{"ISE"}));
  EXPECT_EQ(book.Find(Side::Bid, "11"), nullptr);
}

TEST(OoeBookExchanges, OneRowPerExchangeWithBothSides) {
  COoeBook book;
  SExchQuote quote = BidOf(1.00, 10, 'I');
  quote.hasAsk = true;
  quote.askPrice = 11000;
  quote.askSize = 20;
  quote.askExch = 'I';
  book.ApplyExchQuote(quote, "ISE", Side::Bid);
  SBookRow* row = book.ApplyExchQuote(quote, "ISE", Side::Ask);
  book.ApplyExchQuote(BidOf(1.01, 5, 'A'), "AMEX", Side::Bid);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->price, 10000);
  EXPECT_EQ(row->askPrice, 11000);
  EXPECT_EQ(row->askSize, 20);
  EXPECT_EQ(Names(book.ExchRows()), (std::vector<CString>{"AMEX", "ISE"}));
  // With "ShowZeroBid" off a row whose bid went goes, though its ask is there.
  book.Rules().showZeroBid = false;
  SExchQuote gone;
  gone.condition = optoe::kConditionNoBid;
  SBookRow* emptied = book.ApplyExchQuote(gone, "ISE", Side::Bid);
  EXPECT_TRUE(book.DropZeroExchRow(emptied));
  EXPECT_EQ(Names(book.ExchRows()), (std::vector<CString>{"AMEX"}));
  EXPECT_EQ(book.FindExch("ISE"), nullptr);
}

TEST(OoeBookOrderLevel, LinesByPlaceAndLevels) {
  COoeBook book;
  optoe::SBookLine line;
  line.position = 3;
  line.maker = "XP";
  line.price = 11000;
  line.size = 100;
  book.ApplyBookLine(Side::Ask, line);
  // Three empty rows, then the line.
  ASSERT_EQ(book.Rows(Side::Ask).size(), 4u);
  EXPECT_EQ(book.Rows(Side::Ask)[0]->name, "");
  EXPECT_EQ(book.Rows(Side::Ask)[3]->name, "XP");
  line.position = 1;
  line.maker = "ITAU";
  book.ApplyBookLine(Side::Ask, line);
  EXPECT_EQ(book.Rows(Side::Ask)[1]->name, "ITAU");
  EXPECT_EQ(book.Rows(Side::Ask).size(), 5u);
  // A change in place, a deletion beyond the book changes nothing, 'X' empties it.
  line.action = 'C';
  line.size = 7;
  book.ApplyBookLine(Side::Ask, line);
  EXPECT_EQ(book.Rows(Side::Ask)[1]->size, 7);
  line.action = 'D';
  line.position = 9;
  book.ApplyBookLine(Side::Ask, line);
  EXPECT_EQ(book.Rows(Side::Ask).size(), 5u);
  line.action = 'X';
  book.ApplyBookLine(Side::Ask, line);
  EXPECT_TRUE(book.Rows(Side::Ask).empty());

  // Asks of 1.10, 1.10 and 1.20 make two levels; the first sums its sizes and keeps the later
  // time.
  COoeBook levels;
  for (const auto& [price, size, time] :
       {std::tuple{11000, 100, "093000"}, std::tuple{11000, 50, "093005"},
        std::tuple{12000, 10, "093001"}}) {
    optoe::SBookLine add;
    add.action = 'A';
    add.maker = "XP";
    add.price = price;
    add.size = size;
    add.time = time;
    levels.AddLine(Side::Ask, add);
  }
  levels.BuildLevels(Side::Ask, "BVMF");
  const auto& built = levels.Levels(Side::Ask);
  ASSERT_EQ(built.size(), 2u);
  EXPECT_EQ(built[0]->name, "BVMF");
  EXPECT_EQ(built[0]->size, 150);
  EXPECT_EQ(built[0]->time, "093005");
  EXPECT_EQ(built[1]->price, 12000);
}

TEST(OoeBookColours, ThirteenBidLevels) {
  COoeBook book;
  for (int level = 0; level < 13; ++level) {
    CString name;
    name.Format("M%02d", level);
    book.ApplyLadderQuote(Side::Bid, BidOf(2.00 - 0.05 * level, 100), name);
  }
  COoeBook::ColourLevels(book.Rows(Side::Bid), Side::Bid, false);
  std::vector<int> indexes;
  for (const SBookRow* row : book.Rows(Side::Bid)) indexes.push_back(row->level);
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 5}));
  COoeBook::ColourLevels(book.Rows(Side::Bid), Side::Bid, true);
  EXPECT_TRUE(std::all_of(book.Rows(Side::Bid).begin(), book.Rows(Side::Bid).end(),
                          [](const SBookRow* row) { return row->level == 0; }));
}

// Any sequence of quotes, orders and lines keeps each row in exactly one list, the maps naming
// rows of their lists, and the free rows used again before new ones are made.
TEST(OoeBookProperty, RandomUpdatesKeepTheListsWhole) {
  std::mt19937 random(1234);
  COoeBook book;
  book.Rules().showZeroBid = false;
  const char* names[] = {"AMEX", "BOX", "CBOE", "ISE", "PHLX", "MIAX"};
  for (int step = 0; step < 5000; ++step) {
    const int what = static_cast<int>(random() % 10);
    const CString name = names[random() % 6];
    const Side side = random() % 2 ? Side::Bid : Side::Ask;
    if (what < 5) {
      SExchQuote q = side == Side::Bid ? BidOf((random() % 20) * 0.05, 10 * (random() % 5))
                                       : AskOf((random() % 20) * 0.05, 10 * (random() % 5));
      if (random() % 9 == 0) q.condition = optoe::kConditionNoBid;
      book.ApplyLadderQuote(side, q, name);
    } else if (what < 7) {
      optoe::SBookOrder order;
      order.recordId = static_cast<int>(random() % 8);
      order.buy = side == Side::Bid;
      order.limitPrice = (random() % 20) * 0.05;
      order.leaves = 1;
      order.dest = name;
      if (book.Find(side, CString(std::to_string(order.recordId).c_str()))) {
        book.RemoveOrder(order.recordId, order.buy);
      } else {
        book.AddOrder(order);
      }
    } else if (what < 9) {
      book.ApplyExchQuote(BidOf(random() % 3 * 0.5, 1), name, Side::Bid);
    } else if (random() % 20 == 0) {
      book.Clear();
    }
    std::set<const SBookRow*> seen;
    std::size_t listed = 0;
    for (const auto* list : {&book.Rows(Side::Bid), &book.Rows(Side::Ask), &book.ExchRows()}) {
      for (const SBookRow* row : *list) {
        ++listed;
        ASSERT_TRUE(seen.insert(row).second) << "a row in two places at step " << step;
      }
    }
    ASSERT_EQ(listed + book.FreeCount(), book.RowCount()) << step;
    for (const char* key : names) {
      for (const Side s : {Side::Bid, Side::Ask}) {
        if (const SBookRow* row = book.Find(s, key)) {
          const auto& rows = book.Rows(s);
          ASSERT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << step;
        }
      }
    }
  }
  // A busy book re-uses its rows: far fewer were made than quotes applied.
  EXPECT_LT(book.RowCount(), 60u);
}

}  // namespace
