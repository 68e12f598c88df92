/*
 * Checks the logic behind the tape without opening a window: tick marks, filters, quote
 * completion, colours, requests, stored settings, column layout, the symbol set and history
 * paging. Rows come either from the two small builders below or from quote messages and reply
 * records pushed through CTasTape, which filters them, marks them against the previous price and
 * keeps them newest first. Tests share no objects, but within a test the order of calls matters,
 * because tick states, market quotes, symbol sets and the history cache carry over from one call
 * to the next. Settings go through a real section in a temporary folder, so the stored text is
 * checked as well as the values read back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "guilib/settings/SettingsSection.h"
#include "manager/market/tas/TasTape.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "testsupport/TempFolder.h"
#include "utility/MsgEnums.h"

namespace {

// The defaults make a regular trade: condition 0, instrument 'E'. The market is fixed at 'Q', and
// the market filter checks rely on it: a list of "NQ" takes the row, a window letter of 'N'
// refuses it.
STasRow Trade(double price, int size, int condition = 0, char instrument = 'E') {
  STasRow row;
  row.presence = STasRow::kHasTrade;
  row.tradePrice = price;
  row.tradeSize = size;
  row.condition = condition;
  row.instrument = instrument;
  row.tradeMarket = 'Q';
  return row;
}

// A price of 0 leaves that side out: its presence bit stays clear and its market is 0. Callers
// then pass -1 as the size, the same value BlankForeignParts leaves behind for a blanked side.
STasRow Quote(char market, double bid, int bidSize, double ask, int askSize, char bbo = 0) {
  STasRow row;
  if (bid > 0) row.presence |= STasRow::kHasBid;
  if (ask > 0) row.presence |= STasRow::kHasAsk;
  row.bidPrice = bid;
  row.bidSize = bidSize;
  row.askPrice = ask;
  row.askSize = askSize;
  row.bidMarket = bid > 0 ? market : 0;
  row.askMarket = ask > 0 ? market : 0;
  row.bbo = bbo;
  return row;
}

// An equal price repeats the last direction as '+' or '-'. The irregular 9.00 print shows that the
// state is left alone: had it been remembered, the 10.05 after it would be 'U' instead of '+',
// since it would compare with 9.00.
TEST(TapeTick, EqualPricesFollowTheLastDirectionAndIrregularPrintsLeaveTheStateAlone) {
  struct Case {
    double price;
    int condition;
    char expected;
  };
  const Case cases[] = {
      {10.00, 0, 'U'},  // the first print compares with 0
      {10.05, 0, 'U'},
      {10.05, 0, '+'},
      {10.05, 0, '+'},
      {9.00, 'L', 0},  // irregular: unmarked,
                       // state kept
      {10.05, 0, '+'},
      {10.01, 0, 'D'},
      {10.01, 0, '-'},
      {10.01, 0, '-'},
      {10.02, 0, 'U'},
  };
  CTasTickState state;
  for (const Case& c : cases) {
    STasRow row = Trade(c.price, 100, c.condition);
    state.Mark(row);
    EXPECT_EQ(row.tick, c.expected) << c.price;
  }
  // A quote goes through the same Mark call but gets no mark, and the state still answers 'U' from
  // the 10.02 trade before it.
  STasRow quote = Quote('P', 1, 1, 2, 1);
  state.Mark(quote);
  EXPECT_EQ(quote.tick, 0);
  EXPECT_EQ(state.LastMark(), 'U');
}

TEST(TapeFilters, SizeMixedLotIrregularAndMarketRules) {
  STasSettings mixed;
  mixed.options = STasSettings::kMixedLotFilter;
  // Lots under 100, whole multiples of 100 and size 0 pass. 150 is one round lot with 50 left
  // over, so it counts as mixed and is dropped.
  for (int size : {50, 100, 200, 0}) EXPECT_TRUE(PassesTasFilters(Trade(1, size), mixed, '*'));
  EXPECT_FALSE(PassesTasFilters(Trade(1, 150), mixed, '*'));

  STasSettings sized;
  sized.mode = STasSettings::kTradesAndQuotes;
  sized.options = STasSettings::kSizeFilter;
  // The threshold is inclusive: 499 is dropped and 500 kept. The quote with sizes of 1 still
  // passes, because the limit is held against trade sizes and not quote sizes.
  sized.sizeThreshold = 500;
  EXPECT_FALSE(PassesTasFilters(Trade(1, 499), sized, '*'));
  EXPECT_TRUE(PassesTasFilters(Trade(1, 500), sized, '*'));
  EXPECT_TRUE(PassesTasFilters(Quote('P', 1, 1, 2, 1), sized, '*'));

  STasSettings irregular;
  irregular.options = STasSettings::kIrregularFilter;
  // Conditions 'F' and 'N' count as regular on an 'E' row, but the same 'F' on an 'O' row is
  // irregular, so the verdict needs both the condition and the instrument.
  EXPECT_TRUE(PassesTasFilters(Trade(1, 100, 'F'), irregular, '*'));
  EXPECT_TRUE(PassesTasFilters(Trade(1, 100, 'N'), irregular, '*'));
  EXPECT_FALSE(PassesTasFilters(Trade(1, 100, 'L'), irregular, '*'));
  EXPECT_FALSE(PassesTasFilters(Trade(1, 100, 'F', 'O'), irregular, '*'));
  irregular.useExceptions = true;
  // Exceptions are held as character codes. 76 is 'L', the condition refused a few lines up, so
  // listing it lets that trade through, while 77 stays blocked.
  irregular.exceptions = {76};
  EXPECT_TRUE(PassesTasFilters(Trade(1, 100, 76), irregular, '*'));
  EXPECT_FALSE(PassesTasFilters(Trade(1, 100, 77), irregular, '*'));

  STasSettings byList;
  // Filtering by list looks for the trade's market among the list's letters. The 'Q' trade is
  // refused until the list names it.
  byList.marketFilter = STasSettings::kByMarketList;
  EXPECT_FALSE(PassesTasFilters(Trade(1, 100), byList, '*'));
  byList.marketList = "NQ";
  EXPECT_TRUE(PassesTasFilters(Trade(1, 100), byList, '*'));

  // Settings left at their defaults filter by the window's own market letter. The 'O' row passes
  // under 'N' although its market is 'Q', so the letter is not held against that instrument.
  STasSettings bySymbol;
  EXPECT_TRUE(PassesTasFilters(Trade(1, 100), bySymbol, 'Q'));
  EXPECT_FALSE(PassesTasFilters(Trade(1, 100), bySymbol, 'N'));
  EXPECT_TRUE(PassesTasFilters(Trade(1, 100, 0, 'O'), bySymbol, 'N'));
}

TEST(TapeFilters, ModesTakeTradesQuotesOrBoth) {
  const STasRow trade = Trade(1, 100);
  const STasRow quote = Quote('P', 1, 1, 2, 1);
  const struct {
    int mode;
    bool trade, quote;
  } cases[] = {{1, true, true}, {2, true, false}, {3, false, true}, {4, false, false}};
  // A mode outside the first three, such as 4, takes neither kind of row, so an unknown value
  // shows an empty tape and not an unfiltered one.
  for (const auto& c : cases) {
    EXPECT_EQ(PassesTasModeFilter(trade, c.mode), c.trade) << c.mode;
    EXPECT_EQ(PassesTasModeFilter(quote, c.mode), c.quote) << c.mode;
  }
}

TEST(TapeMarketQuotes, AnAskOnlyQuoteTakesTheMarketsLastBidOrTheBestBid) {
  STasSettings all;
  all.marketFilter = STasSettings::kAllMarkets;
  CTasMarketQuotes quotes;
  // P leaves a full quote behind. N then sends a bid alone, marked 'B', which makes 10.02 the best
  // bid. The cases below choose between these two stored bids.
  quotes.Update(Quote('P', 10.00, 300, 10.10, 400), "IBM");
  quotes.Update(Quote('N', 10.02, 500, 0, -1, 'B'), "IBM");

  // An ask without a best mark is paired with the last bid of its own market: 10.00 for 300 from
  // P, although N's 10.02 is higher. The mark stays 0.
  STasRow askOnly = Quote('P', 0, -1, 10.08, 200);
  quotes.CompleteOneSided(askOnly, "IBM", all, '*', false);
  EXPECT_DOUBLE_EQ(askOnly.bidPrice, 10.00);
  EXPECT_EQ(askOnly.bidSize, 300);
  EXPECT_EQ(askOnly.bidMarket, 'P');
  EXPECT_EQ(askOnly.bbo, 0);

  // An ask marked 'A' is paired with the best bid instead, here 10.02 from N. The mark becomes 'X'
  // because both sides are now best prices, which is why the bid and the ask cell both take the
  // kBbo colour while the time cell keeps the ordinary one.
  STasRow bestAsk = Quote('P', 0, -1, 10.08, 200, 'A');
  quotes.CompleteOneSided(bestAsk, "IBM", all, '*', false);
  EXPECT_DOUBLE_EQ(bestAsk.bidPrice, 10.02);
  EXPECT_EQ(bestAsk.bidMarket, 'N');
  EXPECT_EQ(bestAsk.bbo, 'X');
  const STasColours colours;
  EXPECT_EQ(TasTextColour(bestAsk, kTasBid, colours, all), colours.colour[STasColours::kBbo]);
  EXPECT_EQ(TasTextColour(bestAsk, kTasAsk, colours, all), colours.colour[STasColours::kBbo]);
  EXPECT_EQ(TasTextColour(bestAsk, kTasTime, colours, all), colours.colour[STasColours::kOther]);

  // The best bid is on a market the window does not show: the market's own bid is taken.
  STasRow filtered = Quote('P', 0, -1, 10.08, 200, 'A');
  STasSettings byList;
  byList.marketList = "P";
  byList.marketFilter = STasSettings::kByMarketList;
  // N holds the best bid but is not in the list "P", so the row falls back to P's 10.00. The mark
  // must stay 'A': with 'X' the bid cell would be coloured as a best price it is not.
  quotes.CompleteOneSided(filtered, "IBM", byList, '*', false);
  EXPECT_EQ(filtered.bbo, 'A');
  EXPECT_DOUBLE_EQ(filtered.bidPrice, 10.00);
}

TEST(TapeMarketQuotes, PartsOfForeignMarketsAreBlanked) {
  STasRow row = Quote('P', 10, 100, 11, 200);
  row.askMarket = 'N';
  // With default settings and letter 'P' the ask from N is foreign. Market, size and presence bit
  // are all reset together, so later code that tests just one of them still sees no ask.
  CTasMarketQuotes::BlankForeignParts(row, STasSettings{}, 'P', false);
  EXPECT_EQ(row.bidMarket, 'P');
  EXPECT_EQ(row.askMarket, 0);
  EXPECT_EQ(row.askSize, -1);
  EXPECT_EQ(row.presence & STasRow::kHasAsk, 0);
}

TEST(TapeColours, FirstRuleThatAppliesWins) {
  const STasColours colours;
  const auto& c = colours.colour;
  STasSettings byClass;
  STasSettings byTick;
  byTick.options = STasSettings::kColourByTick;
  const struct {
    char tradeClass, tick;
    int condition;
    const STasSettings& settings;
    int expected;
  } cases[] = {
      {'1', 'U', 0, byClass, STasColours::kBelowBid},
      {'2', 'U', 0, byClass, STasColours::kAtBid},
      {'3', 'U', 0, byClass, STasColours::kMidMarket},
      {'4', 'U', 0, byClass, STasColours::kAtAsk},
      {'5', 'U', 0, byClass, STasColours::kOverAsk},
      {'0', 'U', 0, byClass, STasColours::kOther},
      {'1', 'U', 0, byTick, STasColours::kTickUp},
      {'1', 'D', 0, byTick, STasColours::kTickDown},
      {'1', '+', 0, byTick, STasColours::kNeutralPlus},
      {'1', '-', 0, byTick, STasColours::kNeutralMinus},
      {'1', 0, 0, byTick, STasColours::kOther},
      {'1', 'U', 'L', byTick, STasColours::kIrregular},
  };
  for (const auto& k : cases) {
    STasRow row = Trade(10, 100, k.condition);
    row.tradeClass = k.tradeClass;
    row.tick = k.tick;
    EXPECT_EQ(TasTextColour(row, kTasPrice, colours, k.settings), c[k.expected])
        << k.tradeClass << k.tick;
  }
}

TEST(TapeRows, KeepsTheNewest150AndReusesTheOldest) {
  CTasRows rows;
  // Next() hands out the slot to fill and does not advance until Commit(), so the first pass of
  // the loop gets this same slot again. Its address is kept to prove the reuse below.
  const STasRow* first = &rows.Next();
  for (int i = 1; i <= 151; ++i) {
    STasRow& row = rows.Next();
    row.tradeSize = i;
    rows.Commit();
  }
  // Of 151 rows the one with size 1 is gone: the last commit took over its slot. That leaves 151
  // as the newest and 2 at age 149.
  ASSERT_EQ(rows.Size(), 150u);
  EXPECT_EQ(rows.At(0).tradeSize, 151);
  EXPECT_EQ(rows.At(149).tradeSize, 2);
  EXPECT_EQ(&rows.At(0), first);  // the first row filled was the first reused
}

TEST(TapeRequests, SnapshotAndTapeRequestsByModeAndLetter) {
  auto snapshot = MakeTasSnapshotRequest("IBM", 'N', true);
  EXPECT_EQ(snapshot->MsgType, MsgTypes::QuoteRqstMsg);
  EXPECT_EQ(snapshot->Object, "-QUOTES-");
  EXPECT_EQ(snapshot->RqstId, -2);
  EXPECT_EQ(snapshot->Level, 1);
  EXPECT_TRUE(snapshot->Registering);
  // The market letter is joined to the root with '@', so root "IBM" and letter 'N' travel as a
  // single symbol.
  ASSERT_EQ(snapshot->GetSyms().size(), 1u);
  EXPECT_EQ(snapshot->GetSyms()[0], "IBM@N");

  const struct {
    char letter;
    int mode;
    bool history;
    const char* object;
    const char* sym;
    char type;
    int count;
  } cases[] = {
      {'*', 2, false, "-MDCHARTS-", "IBM@t", 'T', 100},
      {'*', 1, false, "-MDCHARTS-", "IBM@&", 'Q', 1},
      {'*', 3, false, "-MDCHARTS-", "IBM@&", 'Q', 1},
      {'*', 3, true, "-MDCHARTS-", "IBM@&", 'B', 40},
      {'O', 2, false, "", "IBM@O", 'N', 100},
  };
  // recordCount is set for all the cases but counts for history alone: the live trade tapes still
  // ask for 100 and the tapes with quotes for 1. History also changes the message type and, as no
  // direction is set here, asks for the records before the time.
  for (const auto& c : cases) {
    STasTapeRequest what;
    what.root = "IBM";
    what.letter = c.letter;
    what.mode = c.mode;
    what.history = c.history;
    what.recordCount = 40;
    what.time = "103001";
    auto tape = MakeTasTapeRequest(what);
    EXPECT_EQ(tape->Object, c.object);
    ASSERT_EQ(tape->GetSyms().size(), 1u);
    EXPECT_EQ(tape->GetSyms()[0], c.sym);
    EXPECT_EQ(tape->TimeSalesType, c.type);
    EXPECT_EQ(tape->RecordCnt, c.count);
    EXPECT_EQ(tape->MsgType, c.history ? MsgTypes::TimeSalesRqstMsg : MsgTypes::QuoteRqstMsg);
    if (c.history) {
      EXPECT_EQ(tape->Time, "103001");
      EXPECT_EQ(tape->RqstType, '<');
    }
  }
  // One second is added to the picked time. A request for records before "103001" therefore still
  // takes in prints stamped 103000, where one for records before "103000" would leave them out.
  EXPECT_EQ(TasHistoryTime(10, 30, 0), "103001");
}

TEST(TapeRows, AssignTakesTheMarksAQuoteCarries) {
  CQuoteMsg quote;
  quote.Sym = "IBM";
  quote.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasOpen;
  quote.LastPrice = 101.5;
  quote.LastSize = 300;
  quote.LastMarket = 'N';
  quote.TradeVsQuote = '4';
  quote.TradeIndicator = 'B';
  quote.UpdateTime = "093001";
  STasRow row;
  // Rows are reused, so a mark from the print that held the slot before must not survive. Assign
  // clears it. It also turns the message's last-and-open bits into the trade bit alone, as the
  // tape has no use for an open price.
  row.tick = 'U';
  row.Assign(quote);
  EXPECT_EQ(row.presence, STasRow::kHasTrade);
  EXPECT_DOUBLE_EQ(row.tradePrice, 101.5);
  EXPECT_EQ(row.tradeClass, '4');
  EXPECT_EQ(row.bbo, 'B');
  EXPECT_EQ(row.time, "093001");
  EXPECT_EQ(row.tick, 0);
}

TEST(TapeReply, RecordsFillTheTapeNewestFirstMarkedOldestFirstWithoutOptions) {
  const double prices[] = {10.02, 10.02, 10.05, 10.01};  // newest first
  // Sized once for the prices and one extra record, because the reply holds pointers into this
  // vector and growing it later would leave them dangling.
  std::vector<CQuoteItem> items(std::size(prices) + 1);
  std::vector<const CQuoteItem*> reply;
  for (std::size_t i = 0; i < std::size(prices); ++i) {
    items[i].Sym = "IBM";
    items[i].Presence[0] = CQuoteItem::kHasLast;
    items[i].LastPrice = prices[i];
    items[i].LastSize = 100;
    items[i].LastTime = "093000";
    reply.push_back(&items[i]);
  }
  CQuoteItem& option = items.back();
  // A copy of the newest print that differs in its instrument alone, placed first in the reply. If
  // it were kept, the tape would hold five rows and show it on top.
  option = items[0];
  option.Instrument = 'O';
  reply.insert(reply.begin(), &option);
  CTasTape tape;
  tape.Fill(reply, "IBM", '*');
  ASSERT_EQ(tape.Rows().Size(), 4u);
  // Marking runs from the oldest up: 10.01 against 0 is 'U', 10.05 is 'U', 10.02 is 'D' and the
  // second 10.02 repeats that as '-'. Marked in reply order, the newest would have been 'U'.
  const char ticks[] = {'-', 'D', 'U', 'U'};  // newest first
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(tape.Rows().At(i).tradePrice, prices[i]) << i;
    EXPECT_EQ(tape.Rows().At(i).tick, ticks[i]) << i;
  }
}

TEST(TapeSettings, DefaultsAndEveryKeyBackAsWritten) {
  CTempFolder folder;
  const CString file = (folder.Path() + "/layout.ini").c_str();
  const CSettingsSection section(file, "TimeAndSales-1");
  section.SetInt("ShowTitle", 1);
  // The blank before 76 is tolerated, "x" is no number and 99999999999 does not fit an int.
  // Writing the list back normalises it to "70,76,", with a comma after the last entry too.
  section.SetText("ExceptionList", "70, 76,x,99999999999,");

  STasSettings settings;
  STasColours colours;
  ReadTasSettings(section, settings, colours);
  EXPECT_EQ(settings.mode, STasSettings::kTradesOnly);
  EXPECT_EQ(settings.exceptions, (std::vector<int>{70, 76})) << "unreadable entries are skipped";
  const STasColours defaults;
  EXPECT_EQ(colours.colour, defaults.colour);

  settings.mode = STasSettings::kQuotesOnly;
  settings.marketFilter = STasSettings::kByMarketList;
  settings.marketList = "NQZ";
  settings.sizeThreshold = 500;
  settings.options = STasSettings::kColourByTick | STasSettings::kMixedLotFilter;
  settings.useExceptions = true;
  settings.showHeader = false;
  colours.colour[STasColours::kNeutralMinus] = RGB(255, 0, 0);
  colours.colour[STasColours::kBbo] = RGB(1, 2, 3);
  WriteTasSettings(section, settings, colours);
  EXPECT_FALSE(section.Has("ShowTitle")) << "the older key goes";
  EXPECT_EQ(section.Text("ExceptionList"), "70,76,");

  // Reads into fresh objects, so a value that differs from its default can have come from nowhere
  // but the section.
  STasSettings read;
  STasColours readColours;
  ReadTasSettings(section, read, readColours);
  EXPECT_EQ(read.mode, settings.mode);
  EXPECT_EQ(read.marketFilter, settings.marketFilter);
  EXPECT_EQ(read.marketList, settings.marketList);
  EXPECT_EQ(read.sizeThreshold, 500);
  EXPECT_EQ(read.options, settings.options);
  EXPECT_TRUE(read.useExceptions);
  EXPECT_EQ(read.exceptions, settings.exceptions);
  EXPECT_FALSE(read.showHeader);
  EXPECT_TRUE(read.showScroll);
  EXPECT_EQ(readColours.colour, colours.colour);
}

// Reduces a layout to its ids in display order, so that orders can be compared whatever the widths
// are.
std::vector<int> ColumnOrder(const TasColumnLayout& columns) {
  std::vector<int> ids;
  for (const COrvColumn& column : columns) ids.push_back(column.ColumnId);
  return ids;
}

TEST(TapeColumns, TheLayoutIsStoredAndABrokenListGivesTheDefaults) {
  CTempFolder folder;
  const CString file = (folder.Path() + "/layout.ini").c_str();
  const CSettingsSection section(file, "TimeAndSales-1");
  STasSettings settings;
  STasColours colours;
  ReadTasSettings(section, settings, colours);
  EXPECT_EQ(ColumnOrder(settings.columns),
            (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  // Hidden columns stay in the layout at width 0, so a layout holds all 13 ids whether they are
  // shown or not.
  for (const COrvColumn& column : settings.columns) {
    EXPECT_EQ(column.Width, column.ColumnId >= kTasTime && column.ColumnId <= kTasMarket ? 60 : 0);
  }

  // Column 4 lands in front of 1. Ids and widths are stored as two lists matched by place: 55
  // belongs to id 0, the next four 60s to ids 4, 1, 2 and 3. The zeros must be written as well, or
  // the lists would no longer line up.
  ASSERT_TRUE(MoveTasColumn(settings.columns, 4, 1));
  settings.columns[0].Width = 55;
  WriteTasSettings(section, settings, colours);
  EXPECT_EQ(section.Text("Columns"), "0 4 1 2 3 5 6 7 8 9 10 11 12");
  EXPECT_EQ(section.Text("ColWidths"), "55 60 60 60 60 0 0 0 0 0 0 0 0") << "0 kept: by place";
  STasSettings read;
  ReadTasSettings(section, read, colours);
  EXPECT_EQ(ColumnOrder(read.columns), ColumnOrder(settings.columns));
  EXPECT_EQ(read.columns[0].Width, 55);

  // Every id must come once: the grid is built from the list.
  for (const char* broken : {"0 1 2", "0 4 1 2 3 5 6 7 8 9 10 11 11",
                             "0 4 1 2 3 5 6 7 8 9 10 11 13", "0 4 1 2 3 5 6 7 8 9 10 11 -1"}) {
    // The lists are, in turn, too short, with 11 twice and 12 absent, with 13 past the last id,
    // and with a negative id. On the first pass `read` still holds the moved order, so a reader
    // that merely ignored the bad list would fail here.
    section.SetText("Columns", broken);
    ReadTasSettings(section, read, colours);
    EXPECT_EQ(ColumnOrder(read.columns), ColumnOrder(TasDefaultColumns())) << broken;
  }
}

TEST(TapeColumns, AHeadingDroppedElsewhereMovesItsColumn) {
  struct Case {
    int from;
    int to;
    bool moved;
    std::vector<int> firstFive;
  };
  const Case cases[] = {
      {4, 1, true, {0, 4, 1, 2, 3}},   // left: lands at the drop place
      {1, 4, true, {0, 2, 3, 1, 4}},   // right: the drop place counts the column itself
      {1, 13, true, {0, 2, 3, 4, 5}},  // past the last column
      {2, 2, false, {0, 1, 2, 3, 4}},  // onto itself
      {2, 3, false, {0, 1, 2, 3, 4}},  // onto its own right edge
      {-1, 2, false, {0, 1, 2, 3, 4}}, {2, 14, false, {0, 1, 2, 3, 4}},
  };
  // The drop place is a gap counted before the column is taken out, from 0 to 13. Moving 1 to gap
  // 4 takes it out first and puts it back at index 3, giving 0 2 3 1 4. Gaps equal to the column's
  // index or one above change nothing and return false, as do -1 and 14.
  for (const Case& c : cases) {
    TasColumnLayout columns = TasDefaultColumns();
    EXPECT_EQ(MoveTasColumn(columns, c.from, c.to), c.moved) << c.from << ">" << c.to;
    const std::vector<int> order = ColumnOrder(columns);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 5), c.firstFive)
        << c.from << ">" << c.to;
  }
  TasColumnLayout columns = TasDefaultColumns();
  MoveTasColumn(columns, 1, 13);
  EXPECT_EQ(columns.back().ColumnId, kTasTime);
  EXPECT_EQ(columns.back().Width, 60) << "the width goes with the column";
}

TEST(TapeColumns, AModeShowsItsColumnsAndTheChoiceKeepsWidths) {
  struct Case {
    int mode;
    int trades;  // price and size
    int quotes;  // bid, ask, bid and ask size
  };
  for (const Case c :
       {Case{STasSettings::kTradesAndQuotes, 1, 1}, Case{STasSettings::kTradesOnly, 1, 0},
        Case{STasSettings::kQuotesOnly, 0, 1}}) {
    // The answer has three values per column: 1 shows it, 0 hides it and -1 leaves it as the
    // trader has it.
    const std::array<int, kTasColumnCount> shown = TasColumnsForMode(c.mode);
    EXPECT_EQ(shown[kTasTime], 1);
    EXPECT_EQ(shown[kTasMarket], 1);
    EXPECT_EQ(shown[kTasPrice], c.trades) << c.mode;
    EXPECT_EQ(shown[kTasSize], c.trades) << c.mode;
    for (const int id : {kTasBid, kTasAsk, kTasBidAskSize})
      EXPECT_EQ(shown[id], c.quotes) << c.mode;
    for (const int id : {kTasSymbol, kTasCondition, kTasBroker1Name, kTasBroker2Code}) {
      EXPECT_EQ(shown[id], -1) << "the trader's choice stays";
    }
  }

  TasColumnLayout columns = TasDefaultColumns();
  columns[kTasPrice].Width = 85;
  // Starts with zeros, so columns not set below are hidden, the time and market columns included.
  // The 70 goes to columns that come in from width 0; the price column already has 85. Indexing by
  // id works here because the default order has id and place equal.
  std::array<int, kTasColumnCount> chosen{};
  chosen[kTasPrice] = 1;
  chosen[kTasBroker1Name] = 1;
  ApplyTasColumnChoice(columns, chosen, 70);
  EXPECT_EQ(columns[kTasPrice].Width, 85) << "a shown column keeps its width";
  EXPECT_EQ(columns[kTasBroker1Name].Width, 70) << "a new one comes in";
  EXPECT_EQ(columns[kTasTime].Width, 0);
  EXPECT_EQ(columns[kTasMarket].Width, 0);
}

// Knows a single code and puts the symbol in front of the name, so the result shows that the tape
// passes both arguments on. Other codes give an empty name.
CString BrokerNameForTest(const CString& symbol, const CString& code) {
  return code == "GSCO" ? symbol + " Goldsmith Securities of a long name" : CString();
}

TEST(TapeRows, PrintsCarryBothBrokersWithTheirNames) {
  CQuoteMsg quote;
  quote.Sym = "IBM";
  quote.Presence[0] = CQuoteMsg::kHasLast;
  quote.LastPrice = 101.5;
  quote.LastSize = 100;
  quote.LastMarket = 'N';
  quote.TextS1 = "GSCO";
  quote.TextS4 = "MSCO";
  CTasTape tape;
  tape.Settings().marketFilter = STasSettings::kAllMarkets;
  ASSERT_TRUE(tape.Push(quote, "IBM", '*'));
  EXPECT_EQ(tape.Rows().At(0).broker1Code, "GSCO");
  EXPECT_EQ(tape.Rows().At(0).broker2Code, "MSCO");
  EXPECT_TRUE(tape.Rows().At(0).broker1Name.IsEmpty()) << "no names without the list";

  tape.SetBrokerNames(&BrokerNameForTest);
  ASSERT_TRUE(tape.Push(quote, "IBM", '*'));
  // This reference stays with the present print's slot. After the next push age 0 is another row,
  // which is why the checks at the end call At(0) again.
  const STasRow& row = tape.Rows().At(0);
  EXPECT_EQ(row.broker1Name, "IBM Goldsmith Securities of a long name");
  EXPECT_TRUE(row.broker2Name.IsEmpty()) << "a code the list lacks has no name";

  quote.TextS1.Empty();
  ASSERT_TRUE(tape.Push(quote, "IBM", '*'));
  EXPECT_TRUE(tape.Rows().At(0).broker1Code.IsEmpty());
  EXPECT_TRUE(tape.Rows().At(0).broker1Name.IsEmpty()) << "a print without a code has no name";
}

// Builds the typed form of a symbol: the bare root for '*', and root, dot and letter for one
// market centre.
CString JoinForTest(const CString& root, char letter) {
  return letter == '*' ? root : root + "." + CString(letter);
}

TEST(TapeSymbolSet, ARootStaysFollowedWhileAnyOfItsSymbolsIsListed) {
  CTasSymbolSet set;
  const CTasSymbolSet::SSymbol plain{"IBM", '*'};
  const CTasSymbolSet::SSymbol onN{"IBM", 'N'};
  // Add also returns true for a symbol already listed, so the result means "is in the set" and not
  // "was new". Remove returns true just when the root's last symbol went, which is the moment the
  // root need no longer be followed.
  EXPECT_TRUE(set.Add(plain, plain));
  EXPECT_TRUE(set.Add(onN, onN));
  EXPECT_TRUE(set.Add(onN, onN)) << "again: nothing new";
  ASSERT_NE(set.Letters("IBM"), nullptr);
  EXPECT_EQ(*set.Letters("IBM"), "*N");
  EXPECT_EQ(set.Size(), 2u);
  EXPECT_NE(set.Tick("IBM.N"), nullptr);
  EXPECT_FALSE(set.Remove(onN, onN)) << "the plain symbol keeps the root";
  EXPECT_EQ(set.Tick("IBM.N"), nullptr);
  EXPECT_TRUE(set.Remove(plain, plain));
  EXPECT_TRUE(set.FollowedRoots().empty()) << "an emptied root is not asked for again";
  EXPECT_TRUE(set.TypedSymbols(&JoinForTest).empty()) << "nor saved";

  // The emptied IBM root must not use up a place: all hundred symbols have to fit before the next
  // one is refused.
  for (int i = 0; i < 100; ++i) {
    const CTasSymbolSet::SSymbol symbol{CString("S") + std::to_string(i).c_str(), '*'};
    ASSERT_TRUE(set.Add(symbol, symbol)) << i;
  }
  const CTasSymbolSet::SSymbol extra{"XTRA", '*'};
  EXPECT_FALSE(set.Add(extra, extra)) << "the 101st is refused";
}

TEST(TapeSymbolSet, TheStoredListKeepsSymbolsFollowedByACommaAndAtMost100) {
  bool full = true;
  EXPECT_EQ(CTasSymbolSet::ParseList("IBM,MSFT.N,", &full),
            (std::vector<CString>{"IBM", "MSFT.N"}));
  EXPECT_FALSE(full);
  // An entry counts once a comma closes it, so the unclosed MSFT is dropped. ListText therefore
  // has to end its text with a comma, or the last symbol would be lost on the next load.
  EXPECT_EQ(CTasSymbolSet::ParseList("IBM,MSFT"), (std::vector<CString>{"IBM"}));
  CString many;
  for (int i = 0; i < 101; ++i) many += CString("S") + std::to_string(i).c_str() + ",";
  EXPECT_EQ(CTasSymbolSet::ParseList(many, &full).size(), 100u);
  EXPECT_TRUE(full);

  CTasSymbolSet set;
  for (const CString& symbol : CTasSymbolSet::ParseList("IBM,IBM.N,AAPL,")) {
    // "IBM.N" has its dot at 3, which gives root "IBM" and the letter at index 4. Without a dot
    // the letter is '*'. The text written back is in sorted order: AAPL was added last and comes
    // first.
    const int dot = symbol.Find('.');
    const CTasSymbolSet::SSymbol entry{dot < 0 ? symbol : symbol.Left(dot),
                                       dot < 0 ? '*' : symbol[dot + 1]};
    set.Add(entry, entry);
  }
  EXPECT_EQ(CTasSymbolSet::ListText(set.TypedSymbols(&JoinForTest)), "AAPL,IBM,IBM.N,");
}

TEST(TapeSymbolSet, PrintsOfListedRootsOnlyEachMarkedOnItsOwnTick) {
  CTasSymbolSet set;
  const CTasSymbolSet::SSymbol ibm{"IBM", '*'};
  const CTasSymbolSet::SSymbol msftOnN{"MSFT", 'N'};
  set.Add(ibm, CTasSymbolSet::SSymbol{"IBM", '*'});
  set.Add(msftOnN, msftOnN);
  CTasTape tape;
  const auto print = [](const char* sym, double price, char market) {
    CQuoteMsg quote;
    quote.Sym = sym;
    quote.Presence[0] = CQuoteMsg::kHasLast;
    quote.LastPrice = price;
    quote.LastSize = 100;
    quote.LastMarket = market;
    return quote;
  };
  EXPECT_TRUE(tape.Push(print("IBM", 150, 'Q'), set));
  EXPECT_TRUE(tape.Push(print("MSFT", 300, 'N'), set));
  EXPECT_FALSE(tape.Push(print("MSFT", 301, 'Q'), set)) << "MSFT is listed on N only";
  EXPECT_FALSE(tape.Push(print("AAPL", 200, 'Q'), set)) << "not listed";
  // IBM has its own tick state, so 150 follows 150 and gives '+'. With one state for the whole
  // tape it would follow MSFT's 300 and be marked 'D'. The two refused prints leave no row behind,
  // hence three rows.
  EXPECT_TRUE(tape.Push(print("IBM", 150, 'Z'), set));
  ASSERT_EQ(tape.Rows().Size(), 3u);
  EXPECT_EQ(tape.Rows().At(0).sym, "IBM");
  EXPECT_EQ(tape.Rows().At(0).tick, '+') << "against IBM's last print, not MSFT's";
  EXPECT_EQ(tape.Rows().At(1).sym, "MSFT");
  EXPECT_EQ(tape.Rows().At(1).tick, 'U');

  STasTapeRequest what;
  what.root = "IBM";
  what.several = true;
  EXPECT_EQ(MakeTasTapeRequest(what)->RecordCnt, 1) << "a listed symbol asks for no history";
}

// Prints of IBM a minute apart from 09:30, the n-th at 09:30 plus n minutes.
std::vector<std::unique_ptr<CQuoteItem>> HistoryPrints(int from, int to) {
  std::vector<std::unique_ptr<CQuoteItem>> prints;
  for (int n = to; n >= from; --n) {  // newest first, as the servers send them
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = "IBM";
    item->Presence[0] = CQuoteItem::kHasLast;
    item->LastPrice = 100 + n;
    item->LastSize = 100;
    char time[24];
    // Counts minutes from 09:00: n = 57 is minute 87, so hour 9 + 1 and minute 27, "102700". Both
    // ends of the range are included, so 57 to 60 makes four prints.
    std::snprintf(time, sizeof time, "%02d%02d00", 9 + (30 + n) / 60, (30 + n) % 60);
    item->LastTime = time;
    prints.push_back(std::move(item));
  }
  return prints;
}

// The pointers are borrowed from `items`, which has to outlive the list returned.
std::vector<const CQuoteItem*> Records(const std::vector<std::unique_ptr<CQuoteItem>>& items) {
  std::vector<const CQuoteItem*> records;
  for (const auto& item : items) records.push_back(item.get());
  return records;
}

std::vector<CString> PageTimes(const std::vector<const CQuoteItem*>& page) {
  std::vector<CString> times;
  for (const CQuoteItem* record : page) times.push_back(TasRecordTime(*record));
  return times;
}

TEST(TapeHistory, PagesComeFromTheCacheAndOnlyWhatIsMissingIsAskedFor) {
  CTasHistory history;
  // The first page: the four prints before 10:30:01.
  const auto first = HistoryPrints(57, 60);
  EXPECT_TRUE(history.Take(Records(first), '<', 4, "IBM", STasSettings::kTradesOnly));
  EXPECT_EQ(PageTimes(history.Page(4)),
            (std::vector<CString>{"103000", "102900", "102800", "102700"}));

  // Older: nothing cached past the page, so four are asked for before its oldest.
  CTasHistory::SFetch fetch;
  // False means the cache cannot fill the page and `fetch` says what to ask the server for. True
  // means the page has already moved and nothing needs sending.
  EXPECT_FALSE(history.PageOlder(4, fetch));
  EXPECT_EQ(fetch.type, '<');
  EXPECT_EQ(fetch.count, 4);
  EXPECT_EQ(fetch.time, "102700");
  const auto older = HistoryPrints(53, 56);
  history.Take(Records(older), '<', 4, "IBM", STasSettings::kTradesOnly);
  EXPECT_EQ(PageTimes(history.Page(4)).front(), "102600");

  // Newer again: the cache holds it, nothing is asked for.
  EXPECT_TRUE(history.PageNewer(4, fetch));
  EXPECT_EQ(PageTimes(history.Page(4)).front(), "103000");
  EXPECT_TRUE(history.PageOlder(4, fetch)) << "and older again, cached";

  // Newer past the cache asks for what is missing after its newest record; a reply bringing
  // more than asked starts the page so that it ends where the previous one began.
  EXPECT_TRUE(history.PageNewer(4, fetch));
  EXPECT_FALSE(history.PageNewer(4, fetch));
  EXPECT_EQ(fetch.type, '>');
  EXPECT_EQ(fetch.count, 4);
  EXPECT_EQ(fetch.time, "103000");
  const auto newer = HistoryPrints(61, 66);  // six, for four asked
  // The six records run from 103600 down to 103100. The page starts two records in, so that it
  // ends at 103100, right after the 103000 already seen. Starting at the newest would have skipped
  // 103100 and 103200. The cache keeps the whole reply: 4 + 4 + 6 = 14.
  history.Take(Records(newer), '>', 4, "IBM", STasSettings::kTradesOnly);
  EXPECT_EQ(PageTimes(history.Page(4)),
            (std::vector<CString>{"103400", "103300", "103200", "103100"}));
  EXPECT_EQ(history.Size(), 14u);

  // Another symbol's reply changes nothing.
  auto other = HistoryPrints(0, 1);
  // Just the first record is changed and the second is still IBM, yet the whole reply is refused
  // and the cache keeps its 14 records.
  other[0]->Sym = "MSFT";
  EXPECT_FALSE(history.Take(Records(other), '<', 2, "IBM", STasSettings::kTradesOnly));
  EXPECT_EQ(history.Size(), 14u);
}

TEST(TapeHistory, AHistoryPageIsMarkedOldestFirstAndShowsEveryCentre) {
  auto prints = HistoryPrints(0, 2);  // 100, 101, 102: each an up-tick
  prints[0]->LastPrice = 101;         // the newest equals the one before
  prints[0]->LastMarket = 'Z';
  CTasTape tape;
  tape.Settings().marketFilter = STasSettings::kByMarketList;  // would drop 'Z'
  // Oldest first the prices are 100, 101 and 101, so the newest is '+'. Marked from the newest
  // down it would compare with 0 and show 'U'. Unlike a pushed print, a history row is not held
  // against the market list, so 'Z' stays.
  tape.ShowHistory(Records(prints));
  ASSERT_EQ(tape.Rows().Size(), 3u);
  EXPECT_EQ(tape.Rows().At(0).tick, '+');
  EXPECT_EQ(tape.Rows().At(0).tradeMarket, 'Z');
  EXPECT_EQ(tape.Rows().At(2).time, "093000");
}

}  // namespace
