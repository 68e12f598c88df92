// The top-ten window: its list catalogue, how a pushed ranking moves rows, the rules its cells
// are painted by, and the window in a logged-in station against the loopback quote server.

#include <gtest/gtest.h>

#include <vector>

#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/tests/TestRecords.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/market/topten/TopTenWindow.h"
#include "msglib/core/QuoteMsg.h"
#include "tools/QuoteServer.h"

namespace {

using Symbols = std::vector<CString>;

// Drops the empty rows at the end only. A gap between two symbols stays in the result and makes
// the comparison fail.
Symbols SymbolsOf(const CTopTenRows& rows) {
  Symbols shown;
  for (int i = 0; i < CTopTenRows::kRows; ++i) shown.push_back(rows.At(i).symbol);
  while (!shown.empty() && shown.back().IsEmpty()) shown.pop_back();
  return shown;
}

// TakeReply loads the first ranking and TakeUpdate merges the second. The merge names the quotes
// to cancel (drop) and to ask for (add), and rows of symbols that stay are moved rather than
// rebuilt.
TEST(TopTenRows, APushedRankingMovesRowsAndAsksOnlyForNewSymbols) {
  const struct {
    const char* name;
    Symbols before;
    Symbols pushed;
    Symbols drop;
    Symbols add;
    Symbols rows;
  } cases[] = {
      {"a swap", {"A", "B", "C"}, {"B", "A", "C"}, {}, {}, {"B", "A", "C"}},
      {"one in, one out", {"A", "B", "C"}, {"A", "D", "C"}, {"B"}, {"D"}, {"A", "D", "C"}},
      {"the same list", {"A", "B"}, {"A", "B"}, {}, {}, {"A", "B"}},
      {"shorter: the rest cleared", {"A", "B", "C"}, {"C"}, {"A", "B"}, {}, {"C"}},
      {"a newcomer on top", {"A", "B"}, {"N", "A"}, {"B"}, {"N"}, {"N", "A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTopTenRows rows;
    // A reply replaces everything, so quotes are needed for all its symbols, in ranking order.
    EXPECT_EQ(rows.TakeReply(c.before), c.before);
    // Marks to tell the row objects apart after the merge.
    for (int i = 0; i < CTopTenRows::kRows; ++i) rows.At(i).hiliteLast = 100 + i;
    // For A, B, C followed by A, D, C the merge drops B and adds D, while A and C cause no quote
    // request.
    const CTopTenRows::SMerge merge = rows.TakeUpdate(c.pushed);
    EXPECT_EQ(merge.drop, c.drop);
    EXPECT_EQ(merge.add, c.add);
    EXPECT_EQ(SymbolsOf(rows), c.rows);
    EXPECT_EQ(rows.Shown(), c.pushed);
    for (int i = 0; i < CTopTenRows::kRows; ++i) {
      const CSwRow& row = rows.At(i);
      // The key is the row's present position in the list, so it has to be renumbered when a row
      // object moves.
      EXPECT_EQ(row.refreshKey, i);
      // Unused rows have an empty symbol, and looking for the empty symbol must not return one of
      // them.
      EXPECT_EQ(rows.Find(row.symbol), row.symbol.IsEmpty() ? nullptr : &row);
      // A symbol that stays keeps its row object with what it held.
      const auto was = std::find(c.before.begin(), c.before.end(), row.symbol);
      // The mark tells where a row object came from. After the swap of A and B, row 0 holds B and
      // must carry 101, the mark B was given in row 1.
      if (!row.symbol.IsEmpty() && was != c.before.end()) {
        EXPECT_EQ(row.hiliteLast, 100 + (was - c.before.begin())) << row.symbol.Str();
      } else {
        // Rows of newcomers and rows beyond a shorter ranking start afresh, so nothing of the
        // symbol that left shows up under another.
        EXPECT_EQ(row.hiliteLast, 0) << "reset: " << row.symbol.Str();
      }
    }
  }
}

TEST(TopTenRows, ARankingIsCutAtTwentyAndClearingGivesTheQuotesToCancel) {
  Symbols many;
  // Five symbols more than the list has ranks, S0 to S24.
  for (int i = 0; i < 25; ++i) many.push_back(CString("S") + CString(std::to_string(i).c_str()));
  CTopTenRows rows;
  EXPECT_EQ(rows.TakeReply(many).size(), 20U);
  // The same 25 again. S20 to S24 must be cut off before the comparison, or they would be reported
  // as new symbols with every push.
  const CTopTenRows::SMerge merge = rows.TakeUpdate(many);
  EXPECT_TRUE(merge.add.empty() && merge.drop.empty());
  EXPECT_EQ(rows.At(19).symbol, "S19");
  EXPECT_EQ(rows.Find("S20"), nullptr);
  // Clear returns the symbols it removes, because the caller still has to cancel their quotes.
  EXPECT_EQ(rows.Clear().size(), 20U);
  EXPECT_TRUE(rows.Shown().empty());
  EXPECT_TRUE(rows.At(0).symbol.IsEmpty());
}

TEST(TopTenLook, DecimalsAndSizeForms) {
  // With localPrec 3, 0 and 4 the result is two more: 5, 2 and 6. With 5 the second value decides
  // instead: 4 gives 4 and 8 gives 6.
  const struct {
    int localPrec;
    int program;
    int decimals;
  } decimals[] = {{3, 2, 5}, {0, 8, 2}, {5, 4, 4}, {5, 8, 6}, {4, 2, 6}};
  for (const auto& c : decimals) {
    EXPECT_EQ(TopTenDecimals(c.localPrec, c.program), c.decimals)
        << c.localPrec << "/" << c.program;
  }
  // With the switch on, a size in full hundreds is shortened, 300 to "3". 250 cannot be shortened
  // without loss, so it is written in full and starred.
  EXPECT_EQ(TopTenSizeText(250, true), "250*");
  EXPECT_EQ(TopTenSizeText(300, true), "3");
  EXPECT_EQ(TopTenSizeText(250, false), "250");
  // The other form marks the shortened number instead: 500 becomes "5s", and 250 stays plain.
  EXPECT_EQ(TopTenHundredsText(500), "5s");
  EXPECT_EQ(TopTenHundredsText(250), "250");
}

TEST(TopTenLook, CellColoursFollowTheHighlightSettings) {
  // A colour that no rule produces, so a result equal to it shows that the row's own background
  // was passed through.
  const COLORREF back = RGB(1, 2, 3);
  const COLORREF white = RGB(255, 255, 255);
  const COLORREF black = RGB(0, 0, 0);
  STopTenSettings base;
  base.negColor = RGB(200, 0, 0);
  base.posColor = RGB(0, 200, 0);
  base.textColor = RGB(255, 255, 0);
  // Type 1 is no highlighting, 2 whole rows and 3 single cells. Style 1 puts white text on a dark
  // colour, 2 puts black or white on a bright one, and 3 colours the text alone. A falling net
  // change in a row thus gives white on bright red in style 2, but the negative colour on the
  // untouched background in style 3.
  const struct {
    const char* name;
    int hiliteType;
    int hilite;
    int basedOn;
    char netTick;
    char bidTick;
    int column;
    double open;
    COLORREF text;
    COLORREF background;
  } cases[] = {
      {"row, net change down, style 2", 2, 2, 3, 'D', '?', 7, 1, white, RGB(255, 0, 0)},
      {"row, net change down, style 3", 2, 3, 3, 'D', '?', 7, 1, RGB(200, 0, 0), back},
      {"row, net change up, style 2", 2, 2, 3, 'U', '?', 1, 1, black, RGB(0, 255, 0)},
      {"row, net change up, style 1", 2, 1, 3, 'U', '?', 1, 1, white, RGB(0, 64, 0)},
      {"row by last tick, no open", 2, 2, 2, 'U', '?', 1, 0, RGB(255, 255, 255 - 0), back},
      {"none: change still by sign", 1, 3, 3, 'D', 'U', 2, 1, RGB(200, 0, 0), back},
      {"none: bid plain", 1, 3, 3, 'D', 'U', 4, 1, RGB(255, 255, 0), back},
      {"cells: bid by its tick", 3, 2, 3, '?', 'U', 4, 1, black, RGB(0, 255, 0)},
      {"cells: last without open", 3, 3, 3, '?', '?', 1, 0, RGB(255, 255, 255), back},
      {"cells: volume plain", 3, 3, 3, 'D', 'D', 7, 1, RGB(255, 255, 0), back},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    STopTenSettings s = base;
    s.hiliteType = c.hiliteType;
    s.hilite = c.hilite;
    s.basedOn = c.basedOn;
    CTestQuoteRecords recordRecords;
    CQuoteInfo& record = recordRecords.Add("R");
    record.OpenPrice = c.open;
    record.BidTick = c.bidTick;
    // The last tick is up in every case. The two cases with an open price of 0 still come out
    // white, so a missing open price goes before the tick.
    record.LastTick = 'U';
    CSwRow row;
    // The row refers to the record held by the test's record store, which therefore has to outlive
    // the row.
    row.quoteInfo = recordRecords.Hold(&record);
    row.netChangeTick = c.netTick;
    // The function works from the settings, the row and the column alone, so no window is needed
    // to check the colours.
    const auto [text, background] = TopTenCellColours(s, row, c.column, back);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(background, c.background);
  }
}

// The colours each column gives its cells, column by column, and that row highlighting overrides
// them all.
TEST(TopTenLook, EachColumnColoursItsOwnCells) {
  const COLORREF back = RGB(1, 2, 3);
  const COLORREF text = RGB(255, 255, 0);
  const COLORREF pos = RGB(0, 200, 0);
  const COLORREF neg = RGB(200, 0, 0);
  STopTenSettings base;
  base.textColor = text;
  base.posColor = pos;
  base.negColor = neg;
  // One flag drives the three switches for symbol, last price and high or low, so each case has
  // them all on or all off. Without its switch a symbol cell falls back to the plain text colour.
  const struct {
    const char* name;
    int hiliteType;
    int hilite;
    bool lit;  // hiliteSymbol, hiliteLast and hiliteHiLow
    bool quoted;
    int column;
    COLORREF text;
    COLORREF background;
  } cases[] = {
      {"symbol by the change's sign", 3, 3, true, true, 0, neg, back},
      {"symbol plain without its switch", 3, 3, false, true, 0, text, back},
      {"last sale by the last tick", 3, 2, true, true, 17, RGB(0, 0, 0), RGB(0, 255, 0)},
      {"last sale unlit after the open", 3, 3, false, true, 17, text, back},
      {"last change by the change's tick", 3, 3, true, true, 18, neg, back},
      {"a new low while it counts down", 3, 1, true, true, 9, RGB(255, 255, 255), RGB(64, 0, 0)},
      {"no new high", 3, 1, true, true, 8, text, back},
      {"second change by its sign unhighlighted", 1, 3, false, true, 21, pos, back},
      {"change by its sign without a quote", 3, 3, true, false, 2, neg, back},
      {"last plain without a quote", 3, 3, true, false, 1, text, back},
      {"row by the second change, whatever the column", 2, 3, false, true, 3, pos, back},
      {"a column of no id", 3, 3, true, true, 40, text, back},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    STopTenSettings s = base;
    s.hiliteType = c.hiliteType;
    s.hilite = c.hilite;
    // Highlighting by row follows the second change here, which only the case of type 2 uses. It
    // gives column 3 the positive colour although the net change is falling.
    s.basedOn = 22;
    s.hiliteSymbol = s.hiliteLast = s.hiliteHiLow = c.lit;
    CTestQuoteRecords recordRecords;
    CQuoteInfo& record = recordRecords.Add("R");
    // An open price is needed, or the last price would be coloured by the rule for a symbol that
    // has not opened.
    record.OpenPrice = 1;
    record.LastTick = 'U';
    CSwRow row;
    // The change ticks belong to the row and the last tick to the quote record. Without a record
    // the change is therefore still coloured, while the last price goes plain.
    if (c.quoted) row.quoteInfo = recordRecords.Hold(&record);
    // The two changes point in opposite directions, so the colour shows which of them a column was
    // painted by.
    row.netChangeTick = 'D';
    row.altChangeTick = 'U';
    // Only the low is counting down. The low cell is lit, and the high cell beside it must stay
    // plain even with the switch on.
    row.hiliteLow = 2;
    const auto [cellText, background] = TopTenCellColours(s, row, c.column, back);
    EXPECT_EQ(cellText, c.text);
    EXPECT_EQ(background, c.background);
  }
}

TEST(TopTenLook, FramesOnlyInTheWhiteOnDarkStyle) {
  const COLORREF red = RGB(255, 0, 0);
  const COLORREF green = RGB(0, 255, 0);
  using Frames = std::vector<std::pair<int, COLORREF>>;
  STopTenSettings base;
  // Style 1 is the base for all cases. The first case sets 3 instead and must give no frame.
  base.hilite = 1;
  // A frame names the column it surrounds, and -1 stands for the whole row. Cell frames come in
  // the order bid, ask, high, and the comparison keeps to that order.
  const struct {
    const char* name;
    int hiliteType;
    int hilite;
    bool hiLow;
    bool finite;
    int hiliteBid;
    int hiliteHigh;
    Frames frames;
  } cases[] = {
      {"coloured text draws none", 3, 3, false, false, 0, 0, {}},
      {"cells: bid and ask by their ticks", 3, 1, false, false, 0, 0, {{4, green}, {5, red}}},
      {"cells, limited: only the bid still lit", 3, 1, false, true, 2, 0, {{4, green}}},
      {"cells: a new high", 3, 1, true, false, 0, 3, {{4, green}, {5, red}, {8, green}}},
      {"row by net change", 2, 1, false, false, 0, 0, {{-1, red}}},
      {"row: a new high wins", 2, 1, true, false, 0, 3, {{-1, base.highColor}}},
      {"no highlighting", 1, 1, true, false, 0, 3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    STopTenSettings s = base;
    s.hiliteType = c.hiliteType;
    s.hilite = c.hilite;
    s.hiliteHiLow = c.hiLow;
    // With limited highlighting a frame lasts only while its counter runs. The bid counter is 2
    // and the ask counter 0, so only column 4 is framed. Without the limit the ticks are enough,
    // and both are framed with their counters at 0.
    s.finiteHilite = c.finite;
    CTestQuoteRecords recordRecords;
    CQuoteInfo& record = recordRecords.Add("R");
    record.BidTick = 'U';
    record.AskTick = 'D';
    CSwRow row;
    row.quoteInfo = recordRecords.Hold(&record);
    row.netChangeTick = 'D';
    row.hiliteBid = c.hiliteBid;
    // A counter above 0 marks a new high. In a highlighted row its colour replaces that of the net
    // change, and the row still gets a single frame.
    row.hiliteHigh = c.hiliteHigh;
    Frames frames;
    for (const STopTenFrame& f : TopTenHighlightFrames(s, row))
      frames.emplace_back(f.column, f.colour);
    EXPECT_EQ(frames, c.frames);
  }
}

TEST(TopTenLook, StatusIconsLeaveOutTheOpeningImbalance) {
  CSwRow row;
  EXPECT_TRUE(TopTenStatusIcons(row).empty());
  row.Set(CSwRow::kNewsMark, true);
  row.SetRegImbalance(2);
  // Set so that the row does have an opening imbalance. The expected icons below have none for it,
  // although the regular imbalance beside it is shown.
  row.SetOpeningImbalance(1);
  row.SetHalt(5);
  row.SetIndication(CSwRow::kIndicationAcknowledged);
  // The order is fixed: news, imbalance, halt, indication. Halt value 5 shows as paused, and an
  // acknowledged indication has an icon of its own.
  EXPECT_EQ(TopTenStatusIcons(row), (std::vector<SwIcon>{SwIcon::News, SwIcon::ImbalanceSell,
                                                         SwIcon::Paused, SwIcon::LimitsSeen}));
}

TEST(TopTenLook, AClickOnTheStatusCellTakesTheIconUnderIt) {
  CTestQuoteRecords recordRecords;
  CQuoteInfo& record = recordRecords.Add("R");
  // The offset is in pixels from the left edge of the status cell. With both marks set, 3 falls on
  // the news icon, 17 on the notification icon and 30 behind both, where the click goes to the
  // trading status.
  const struct {
    const char* name;
    bool quoted;
    int offset;
    TopTenStatusClick asked;
    bool newsAfter;
    bool notifyAfter;
    int haltAfter;
  } cases[] = {
      {"the news icon", true, 3, TopTenStatusClick::kNews, false, true, 1},
      {"the notification icon", true, 17, TopTenStatusClick::kNotification, true, false, 1},
      {"past the marks", true, 30, TopTenStatusClick::kMarketStatus, true, true,
       CSwRow::kAcknowledged},
      {"a row without a quote", false, 30, TopTenStatusClick::kNothing, true, true, 1},
  };
  // The row is built anew for each case, because a click changes it: it clears the mark it hit or
  // turns halt 1 into the acknowledged state.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSwRow row;
    // A row without a quote ignores the click altogether, so its marks and halt have to come out
    // unchanged.
    row.quoteInfo = c.quoted ? recordRecords.Hold(&record) : CQuoteRef();
    row.Set(CSwRow::kNewsMark, true);
    row.Set(CSwRow::kNotifyMark, true);
    row.SetHalt(1);
    EXPECT_EQ(ClickTopTenStatus(row, c.offset), c.asked);
    EXPECT_EQ(row.Is(CSwRow::kNewsMark), c.newsAfter);
    EXPECT_EQ(row.Is(CSwRow::kNotifyMark), c.notifyAfter);
    EXPECT_EQ(row.Halt(), c.haltAfter);
  }
  // This row has a quote but no mark and no halt, so there is nothing a click could open.
  CSwRow plain;
  plain.quoteInfo = recordRecords.Hold(&record);
  EXPECT_EQ(ClickTopTenStatus(plain, 5), TopTenStatusClick::kNothing) << "no status, no window";
}

TEST(TopTenLook, DoubleClickSides) {
  // The first rule lets the bid and ask cells decide the side. The second chooses between taking
  // the price clicked and joining it, so the bid sells when taken and buys when joined. The third
  // gives the side for a flat price outside those cells. 2709 is buy and 2711 sell short.
  const struct {
    int column;
    STopTenSideRules rules;
    UINT side;
  } cases[] = {
      {5, {true, true, false}, 2709},   // the ask taken: buy
      {4, {true, true, false}, 2711},   // the bid taken: the selling side, short without a position
      {4, {true, false, true}, 2709},   // joining the bid: buy
      {5, {false, true, false}, 2711},  // cells do not decide: flat, the flat price sells short
      {1, {true, true, true}, 2709},    // flat and the flat price buys
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TopTenDoubleClickSide(c.column, c.rules), c.side) << c.column;
  }
}

// Runs the window in a logged-in session against the loopback server, without screen input: the
// tests call the view directly and read what the server recorded.
class TopTen : public LoggedInSession {
 protected:
  // Logs in and opens at once, so the window gets the stored defaults. A test that needs other
  // defaults logs in itself, writes the section and only then opens the window.
  CTopTenFrame* Open() {
    LogIn();
    auto* frame = dynamic_cast<CTopTenFrame*>(m_global->OpenTopTenWindow());
    EXPECT_NE(frame, nullptr);
    return frame;
  }
  CSettingsSection Section(const char* name) const {
    return CSettingsSection(m_global->GetLayoutFileName(), name);
  }
  // The quote requests sent since `from`: (registering, symbols).
  std::vector<std::pair<bool, Symbols>> QuoteTraffic(std::size_t from) const {
    // Starting from an earlier request count leaves out what was sent before the step under test.
    // The order of sending is kept, so a test can also require that a cancel comes before a new
    // request.
    std::vector<std::pair<bool, Symbols>> traffic;
    const auto& sent = m_quoteServer->GetQuoteRequests();
    for (std::size_t i = from; i < sent.size(); ++i) {
      traffic.emplace_back(sent[i].registering != 0, sent[i].syms);
    }
    return traffic;
  }
};

TEST_F(TopTen, CatalogueCodesTitlesAndCommands) {
  LogIn();
  // The last two rows are choices outside the catalogue: an unknown market leaves only the kind's
  // title and no code, and an unknown kind leaves nothing at all. The AMEX row has a code but an
  // empty object.
  const struct {
    int kind;
    int market;
    const char* code;
    const char* object;
    const char* title;
  } cases[] = {
      {0, 1, ">ACTBR", "-QUOTES.BR-", "(BOVESPA Most Active)"},
      {4, 1, ">PCDBR", "-QUOTES.BR-", "(BOVESPA % Change Down)"},
      {0, 3, ">ACTTE", "-QUOTES.TO-", "(CANADIAN Most Active)"},
      {4, 3, ">PCDTE", "-QUOTES.TO-", "(CANADIAN % Change Down)"},
      {1, 0, ">NCUAM", "", "(AMEX Net Change Up)"},
      {2, 9, "", "", "Net Change Down"},
      {7, 1, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const STopTenChoice choice = BuildTopTenChoice(c.kind, c.market);
    EXPECT_EQ(choice.code, c.code);
    EXPECT_EQ(choice.title, c.title);
    EXPECT_EQ(TopTenObject(choice.code), c.object);
  }
  // Every kind of every market has its own command, and the command names it back.
  std::set<UINT> commands;
  // Goes from choice to command and back, so a command that two choices shared would name the
  // wrong one for at least one of them.
  for (const int market : kTopTenMarkets) {
    for (int kind = 0; kind < kTopTenKinds; ++kind) {
      const UINT command = TopTenListCommand(kind, market);
      commands.insert(command);
      // Started at -1, which is no kind and no market, so outputs left unwritten fail the
      // comparison.
      int k = -1;
      int m = -1;
      ASSERT_TRUE(TopTenChoiceOfCommand(command, k, m)) << command;
      EXPECT_EQ(std::pair(k, m), std::pair(kind, market));
      EXPECT_FALSE(BuildTopTenChoice(kind, market).code.IsEmpty());
    }
  }
  // The set drops duplicates, so the count also falls short when two choices share a command.
  EXPECT_EQ(commands.size(), 25U);
  // Pinned as a number because the highest commands must stay within the range the view handles,
  // 32978 to 33970.
  EXPECT_EQ(TopTenListCommand(4, 3), 33968U);
}

TEST_F(TopTen, ANewWindowStartsFromTheDefaults) {
  CTopTenFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  const STopTenSettings& s = frame->GetView()->Settings();
  EXPECT_EQ(s.textColor, RGB(255, 255, 255));
  EXPECT_EQ(s.firstColor, RGB(0, 0, 64));
  EXPECT_EQ(s.hiliteType, 3);
  EXPECT_EQ(s.hilite, 3);
  EXPECT_TRUE(s.hiliteBidAsk);
  EXPECT_EQ(frame->GetView()->Decimals(), 5);
  // The tick column 14 comes directly after the ids 0 to 9. Column 10 is left out of this list and
  // its width of -1 keeps it hidden.
  const std::vector<int> shown = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14};
  EXPECT_EQ(std::vector<int>(s.order.begin(), s.order.begin() + 11), shown);
  EXPECT_EQ(s.widths[14], 60);
  EXPECT_EQ(s.widths[10], -1);
  EXPECT_TRUE(frame->GetListCode().IsEmpty()) << "no list chosen, none asked for";
  // With no list chosen the window must not ask the server for one on opening.
  EXPECT_TRUE(m_quoteServer->GetTopTenRequests().empty());
}

TEST_F(TopTen, AColourThatIsNotThreeNumbersKeepsItsDefault) {
  LogIn();
  // A section that belongs to no open window, read into a plain settings record, so no window can
  // rewrite it.
  const CSettingsSection section = Section("TopTen-7");
  // Two numbers are not a colour, so the entry is refused as a whole and 12 and 34 are not used in
  // part.
  section.SetText("TextColor", "12 34");
  section.SetText("NegColor", "1 2 3");
  // Only two of the 31 ids are stored. The order becomes 3, 0, 1, 2, 4 and so on, and since the
  // others keep their sequence, id 30 ends up last.
  section.SetText("Columns", "3 0");
  STopTenSettings s;
  s.Read(section);
  EXPECT_EQ(s.textColor, RGB(255, 255, 255));
  EXPECT_EQ(s.negColor, RGB(1, 2, 3));
  EXPECT_EQ(s.order[0], 3);
  EXPECT_EQ(s.order[1], 0);
  EXPECT_EQ(s.order[2], 1) << "the ids not stored follow in id order";
  EXPECT_EQ(s.order[30], 30);
}

TEST_F(TopTen, TheChosenListFillsTheRowsAndPushedRankingsMoveThem) {
  CTopTenFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CTopTenView* view = frame->GetView();
  m_quoteServer->SetTopTenList(">ACTBR", {"IBM", "MSFT", "AAPL"});
  view->ChooseList(0, 1);
  // The price in the last row comes from its quote, so by now both the ranking and the quotes have
  // been answered.
  ASSERT_TRUE(WaitFor([&] { return !view->CellText(2, 1).IsEmpty(); }));
  ASSERT_EQ(m_quoteServer->GetTopTenRequests().size(), 1U);
  const auto& asked = m_quoteServer->GetTopTenRequests().back();
  EXPECT_EQ(asked.code, ">ACTBR");
  EXPECT_EQ(asked.object, "-QUOTES.BR-");
  EXPECT_EQ(asked.registering, 1);
  EXPECT_TRUE(asked.snapQuote);
  // A reference to the server's own record, so it also shows the requests sent later in the test.
  const auto& quotes = m_quoteServer->GetQuoteRequests();
  ASSERT_FALSE(quotes.empty());
  // Quotes are asked for in ranking order in one request, with the market suffix "@*" added to
  // each symbol.
  EXPECT_EQ(quotes.back().syms, (Symbols{"IBM@*", "MSFT@*", "AAPL@*"}));
  EXPECT_EQ(quotes.back().fundamentalData, 1);
  EXPECT_EQ(view->CellText(0, 0), "IBM");
  // The expected price is worked out from the server's own first quote and the window's 5
  // decimals, so the test holds no price of its own.
  EXPECT_EQ(view->CellText(0, 1),
            m_global->FormatPriceEx(CQuoteServer::MakeQuote("IBM", 0).LastPrice, 5));
  CString title;
  frame->GetWindowText(title);
  EXPECT_GE(title.Find("(BOVESPA Most Active)"), 0) << title.Str();

  // A swap moves the two rows and costs no quote traffic.
  const CSwRow* ibm = view->Rows().Find("IBM");
  // Taken once and used for both steps below: the swap must add nothing to it, and the next push
  // exactly two requests.
  std::size_t sent = quotes.size();
  m_quoteServer->PushTopTen(">ACTBR", {"MSFT", "IBM", "AAPL"});
  ASSERT_TRUE(WaitFor([&] { return view->CellText(0, 0) == "MSFT"; }));
  // The same object has moved to the second place, so what it held, its quote included, went along
  // without being asked for again.
  EXPECT_EQ(&view->Rows().At(1), ibm);
  EXPECT_FALSE(view->CellText(1, 1).IsEmpty());
  EXPECT_TRUE(QuoteTraffic(sent).empty());

  // One in, one out: the leaver's quote is cancelled, the newcomer's asked for, in its row.
  m_quoteServer->PushTopTen(">ACTBR", {"MSFT", "GOOG", "AAPL"});
  ASSERT_TRUE(
      WaitFor([&] { return !view->CellText(1, 1).IsEmpty() && view->CellText(1, 0) == "GOOG"; }));
  // IBM is cancelled before GOOG is asked for. MSFT and AAPL stay in the list and appear in
  // neither request.
  EXPECT_EQ(QuoteTraffic(sent),
            (std::vector<std::pair<bool, Symbols>>{{false, {"IBM@*"}}, {true, {"GOOG@*"}}}));

  // Choosing the list shown sends nothing; a refresh asks for it afresh.
  const std::size_t lists = m_quoteServer->GetTopTenRequests().size();
  // Choosing a list does not force, so the one already shown is left alone.
  view->ChooseList(0, 1);
  EXPECT_EQ(m_quoteServer->GetTopTenRequests().size(), lists);
  frame->RefreshView();
  // A refresh sends two requests: the old subscription is cancelled at index lists and the new one
  // follows it.
  ASSERT_TRUE(WaitFor([&] { return m_quoteServer->GetTopTenRequests().size() >= lists + 2; }));
  EXPECT_EQ(m_quoteServer->GetTopTenRequests()[lists].registering, 0);
  EXPECT_EQ(m_quoteServer->GetTopTenRequests()[lists + 1].registering, 1);
}

TEST_F(TopTen, ANewHighIsMarkedForAtLeastFiveTicks) {
  LogIn();
  const CSettingsSection defaults = Section("TopTen-0");
  defaults.SetSwitch("HiliteHiLow", true);
  // Deliberately below five, so that the test shows the lower limit and not the setting.
  defaults.SetInt("HiliteDuration", 2);
  defaults.SetInt("HiliteType", 3);
  defaults.SetSwitch("FiniteHilite", false);
  auto* frame = dynamic_cast<CTopTenFrame*>(m_global->OpenTopTenWindow());
  ASSERT_NE(frame, nullptr);
  CTopTenView* view = frame->GetView();
  view->ChooseList(0, 1);
  // The row must have its quote record, because the record is handed to the update below.
  ASSERT_TRUE(
      WaitFor([&] { return view->Rows().Find("MSFT") && view->Rows().Find("MSFT")->quoteInfo; }));
  CSwRow& row = *view->Rows().Find("MSFT");
  CQuoteMsg high;
  high.Sym = "MSFT";
  // Only the high is flagged as present, and a LastSize of -1 goes with a message that brings no
  // sale.
  high.Presence[0] = CQuoteMsg::kHasHigh;
  high.LastSize = -1;
  view->OnQuoteUpdate(high, row.quoteInfo.get());
  // An update only notes the row. Painting is left to RepaintDirtyRows, which empties the note
  // again.
  EXPECT_TRUE(view->IsDirty(row.refreshKey));
  view->RepaintDirtyRows();
  EXPECT_FALSE(view->IsDirty(row.refreshKey));
  // The mark starts at 5 in spite of the duration of 2, so four ticks leave 1 and the fifth ends
  // it.
  for (int tick = 0; tick < 4; ++tick) view->CountDownHighlights();
  EXPECT_EQ(row.hiliteHigh, 1);
  EXPECT_FALSE(view->IsDirty(row.refreshKey)) << "a running mark needs no repaint";
  view->CountDownHighlights();
  EXPECT_EQ(row.hiliteHigh, 0);
  EXPECT_TRUE(view->IsDirty(row.refreshKey)) << "the ended mark is painted away";
}

TEST_F(TopTen, APushedQuoteRewritesTheTextsOfWhatItCarries) {
  LogIn();
  auto* frame = dynamic_cast<CTopTenFrame*>(m_global->OpenTopTenWindow());
  ASSERT_NE(frame, nullptr);
  CTopTenView* view = frame->GetView();
  view->ChooseList(0, 1);
  ASSERT_TRUE(
      WaitFor([&] { return view->Rows().Find("MSFT") && view->Rows().Find("MSFT")->quoteInfo; }));
  // The row's key is its position in the list, which is what CellText expects.
  const int at = view->Rows().Find("MSFT")->refreshKey;
  // Kept to show that a message without a last sale leaves the last price's text alone.
  const CString last = view->CellText(at, 1);
  const auto price = [&](double value) { return m_global->FormatPriceEx(value, view->Decimals()); };
  CQuoteMsg quote;
  quote.Sym = "MSFT";
  quote.MarketLetter = '*';
  quote.Presence[0] = CQuoteMsg::kHasHigh;
  quote.HighPrice = 999.5;
  quote.LastSize = -1;
  // The message is first applied to the cache, which returns the record. The view then writes its
  // texts from that record, so the order matters.
  view->OnQuoteUpdate(quote, m_global->Cache.ApplyQuote(&quote));
  EXPECT_EQ(view->CellText(at, 8), price(999.5));
  EXPECT_EQ(view->CellText(at, 1), last);
  quote.Presence[0] = CQuoteMsg::kHasLast;
  quote.LastPrice = 123.5;
  quote.LastSize = 500;
  view->OnQuoteUpdate(quote, m_global->Cache.ApplyQuote(&quote));
  EXPECT_EQ(view->CellText(at, 1), price(123.5));
  // Column 17 joins the size and the price of the last sale, so 500 shares at 123.5 start with
  // "5s". The trade has rewritten this text together with the last price.
  EXPECT_EQ(view->CellText(at, 17), "5s  " + price(123.5));
  // The high was not part of the second message and keeps the text the first one gave it.
  EXPECT_EQ(view->CellText(at, 8), price(999.5));
}

TEST_F(TopTen, ClosedWithoutItsTitleBarTheNextWindowOpensWithoutOne) {
  CTopTenFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  // Taking the caption off the window style stands for a trader hiding the title bar.
  frame->ModifyStyle(WS_CAPTION, 0);
  // Sent and not posted, so the closing and its saving are done before the section is read. The
  // frame must not be used after this.
  frame->SendMessage(WM_CLOSE);
  const CSettingsSection defaults = Section("TopTen-0");
  // The first number of the stored entry is 0 for a hidden title bar, and the next window reads it
  // from here.
  EXPECT_EQ(defaults.Text("ControlBars").Left(2), "0,");
  CBaseFrame* next = m_global->OpenTopTenWindow();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetStyle() & WS_CAPTION, 0U);
}

}  // namespace
