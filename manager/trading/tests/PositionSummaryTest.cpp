/*
 * Exercises the position summary window from its row arithmetic up to whole user commands, running
 * everything on a headless screen with real cache records. Plain tests call the calculation and
 * order-building functions directly, while the fixtures build on each other: one sets up
 * resources, screen, global state and two accounts, and another derived from it adds four
 * positions and dialog support. Messages are pushed into the cache first and then handed to the
 * window if one is open, so a test picks the initial listing or the update path by pushing before
 * or after Open. Many tests write to cache records or view settings directly, and such a write
 * reaches the list only after an explicit refresh, refilter, relist or recalculation. Modal
 * dialogs and message boxes are answered from handlers queued before the command that raises them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "guilib/DragAndDropInfo.h"
#include "guilib/NumberText.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/app/BaseDoc.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/tests/TestRecords.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/trading/positions/PosRow.h"
#include "manager/trading/positions/PositionSummaryFrame.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "manager/trading/positions/PsColumns.h"
#include "manager/trading/positions/PsExerciseDlg.h"
#include "manager/trading/positions/PsPages.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/base/Numbers.h"
#include "platform/base/Utf.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/Profile.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/profile/tests/TempFolder.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "platform/ui/services/PrintService.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

// Sets just the fields the leg arithmetic is tested on; the remaining ones keep the record's
// defaults. An orderId of 0 leaves the trade without a link to an order.
CTradeUpdateItem Trade(char side, int qty, double price, int orderId = 0) {
  CTradeUpdateItem trade;
  trade.Side = side;
  trade.Qty = qty;
  trade.ExecPrice = price;
  trade.OrderRecordId = orderId;
  return trade;
}

// --- Rows ----------------------------------------------------------------------------------------

TEST(PositionRow, LegFiguresComeFromItsTrades) {
  // One buy and both kinds of sale: 'S' sells shares held and 'T' sells short. The position is 100
  // - 40 - 20 = 40 and the volume 100 + 40 + 20 = 160.
  CTradeUpdateItem trades[] = {Trade('B', 100, 10.00), Trade('S', 40, 10.50),
                               Trade('T', 20, 10.40)};
  const std::vector<CTradeUpdateItem*> list = {&trades[0], &trades[1], &trades[2]};
  CPositionItemEx leg;
  // The null arguments are the quote and the account's position. Both are optional, and the
  // figures taken from trades alone must come out without them.
  CPosRow::RecalcLeg(leg, list, nullptr, 1.0, nullptr);
  EXPECT_EQ(leg.Tickets, 3);
  EXPECT_EQ(leg.Volume, 160);
  EXPECT_EQ(leg.Position, 40);
  EXPECT_EQ(leg.Net, 40);
  EXPECT_EQ(leg.SharesBot, 100);
  EXPECT_DOUBLE_EQ(leg.DollarsBot, 1000);
  EXPECT_DOUBLE_EQ(leg.AvgBuyPrice, 10.00);
  EXPECT_EQ(leg.SharesSld, 60);
  // Both sales together: 40 * 10.50 + 20 * 10.40 = 420 + 208 = 628. Divided by the 60 shares sold
  // this gives the average of 10.4667, while each kind of sale also keeps an average of its own.
  EXPECT_DOUBLE_EQ(leg.DollarsSld, 628);
  EXPECT_NEAR(leg.AvgSellPrice, 10.4667, 1e-4);
  EXPECT_EQ(leg.SharesSldLong, 40);
  EXPECT_DOUBLE_EQ(leg.AvgSellLongPrice, 10.50);
  EXPECT_EQ(leg.SharesSldShort, 20);
  EXPECT_DOUBLE_EQ(leg.AvgSellShortPrice, 10.40);
  // Without a quote nothing is weighted and without the account's position there is no result.
  EXPECT_EQ(leg.EquivQty, 0);
  EXPECT_EQ(leg.Real, 0);

  // An option leg counts its money by the contract; its prices stay per unit.
  CQuoteInfo quote;
  quote.Instrument = 'O';
  quote.EditRare().Delta = 0.5;
  leg.Instrument = 'O';
  // The same leg is computed a second time on purpose: its sums must be replaced, not added to.
  // With a hundred units a contract the buy costs 100 * 10 * 100 = 100000, and adding to the old
  // figure would give 101000.
  CPosRow::RecalcLeg(leg, list, &quote, 1.0, nullptr);
  EXPECT_DOUBLE_EQ(leg.DollarsBot, 100000);
  EXPECT_DOUBLE_EQ(leg.DollarsSld, 62800);
  EXPECT_DOUBLE_EQ(leg.AvgBuyPrice, 10.00);
  EXPECT_NEAR(leg.AvgSellPrice, 10.4667, 1e-4);
  // The 40 contracts stand for 40 * 100 = 4000 shares, and the quote's delta of 0.5 weighs them
  // down to 2000.
  EXPECT_DOUBLE_EQ(leg.EquivQty, 4000);
  EXPECT_DOUBLE_EQ(leg.PosDelta, 2000);
}

TEST(PositionRow, LegTakesItsShareOfThePositionsResultsButNeverDividesByZero) {
  // The leg's volume of 50 is a quarter of the position's 200, so it takes a quarter of each
  // result: 400 gives 100 and -100 gives -25. The close price is taken over whole.
  CTradeUpdateItem buy = Trade('B', 50, 10);
  CPositionItemEx position;
  position.Volume = 200;
  position.Real = 400;
  position.Unrealized = -100;
  position.ClosePrice = 9.5;
  CPositionItemEx leg;
  CPosRow::RecalcLeg(leg, {&buy}, nullptr, 2.0, &position);
  EXPECT_DOUBLE_EQ(leg.ClosePrice, 9.5);
  EXPECT_DOUBLE_EQ(leg.Real, 100);
  EXPECT_DOUBLE_EQ(leg.Unrealized, -25);
  EXPECT_DOUBLE_EQ(leg.TotalPnl, 75);
  // The factor of 2.0 handed to RecalcLeg divides the results for the Sym figures: 100 / 2 = 50
  // and 75 / 2 = 37.5.
  EXPECT_DOUBLE_EQ(leg.RealSym, 50);
  EXPECT_DOUBLE_EQ(leg.TotalPnlSym, 37.5);
  // With no volume there is no share to work out. The leg's results must go back to 0 and not keep
  // the 100 and -25 of the first run.
  position.Volume = 0;
  CPosRow::RecalcLeg(leg, {&buy}, nullptr, 2.0, &position);
  EXPECT_EQ(leg.Real, 0);
  EXPECT_EQ(leg.Unrealized, 0);
}

TEST(PositionRow, CopyNeverTakesTheRecordAGroupOwns) {
  CPosRow group;
  group.IsGroup = true;
  // The group row takes ownership of this record, which is why the test does not delete it.
  group.PosItem = new CPositionItemEx;
  group.SpreadId = "S1";
  // The copy keeps the descriptive fields but gets no record. Two rows holding the same owned
  // pointer would both release it.
  const CPosRow copy(group);
  EXPECT_EQ(copy.PosItem, nullptr);
  EXPECT_TRUE(copy.IsGroup);
  EXPECT_EQ(copy.SpreadId, "S1");
  // A group without a symbol is no blank line; a plain row without one is.
  group.PosItem->Sym = "";
  EXPECT_FALSE(group.IsSeparator());
  CPositionItemEx blank;
  CPosRow separator;
  // A row that is no group merely borrows its record, so a local one will do here. It must outlive
  // the row's use.
  separator.PosItem = &blank;
  EXPECT_TRUE(separator.IsSeparator());
}

// --- Columns -------------------------------------------------------------------------------------

class PositionColumns : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fixes the decimal point and the thousands comma, so that the expected texts do not depend on
    // the machine's regional settings.
    SetDisplaySeparators(SeparatorsFromLocaleTexts(".", ","));
    m_row.PosItem = &m_record;
    m_record.Sym = "IBM";
    m_record.Acct = "A1";
  }
  // Formats one cell by its column id, not by its place on the screen, using whatever the test has
  // put into the row and the context so far.
  CString Cell(int id) { return PsColumns::CellText(m_row, id, m_ctx); }

  // The record and the quote records are declared ahead of m_row, so they are destroyed after it
  // and the row's pointers stay valid for its whole life.
  CPositionItemEx m_record;
  CTestQuoteRecords m_quoteRecords;
  // Bound while the fixture is constructed, which needs m_quoteRecords to be initialised first.
  // Keep the two in this order.
  CQuoteInfo& m_quote = m_quoteRecords.Add("R");
  CPosRow m_row;
  SPsContext m_ctx;
};

TEST_F(PositionColumns, CellsFormatTheirValues) {
  m_record.Position = -1500;
  m_record.SharesBot = 2500;
  m_record.Unrealized = -1234.5;
  // A weight of exactly 0 is shown as not available, which differs from a tiny weight that only
  // rounds to zero.
  m_record.CostPct = 0;
  EXPECT_EQ(Cell(0), "IBM");
  EXPECT_EQ(Cell(1), "A1");
  EXPECT_EQ(Cell(2), "2,500");
  EXPECT_EQ(Cell(4), "(1,500)");
  EXPECT_EQ(Cell(5), "(1,234.50)");
  EXPECT_EQ(Cell(33), "N/A") << "exactly 0 has no weight";
  // At two decimals -0.001 rounds to 0.00, yet the brackets of a negative number stay, since the
  // sign is taken from the value and not from the rounded text.
  m_record.CostPct = -0.001;
  EXPECT_EQ(Cell(33), "(0.00)");
  EXPECT_EQ(Cell(29), "");
  EXPECT_EQ(Cell(40), "") << "a quote column without a quote is empty";
  // An empty symbol turns the row into a blank line, which must suppress even cells whose own
  // field, like the account here, is filled.
  m_record.Sym = "";
  EXPECT_EQ(Cell(1), "") << "a blank line shows nothing";
}

TEST_F(PositionColumns, QuoteCellsFollowTheirConditions) {
  // The row keeps a hold on the quote record, so later changes to m_quote show in the next call of
  // Cell without linking again.
  m_row.QuoteInfo = m_quoteRecords.Hold(&m_quote);
  m_quote.LastPrice = 10.25;
  m_quote.Presence[0] = CQuoteItem::kHasLast;
  m_quote.LastTick = 'U';
  m_quote.ExpirationDate = "20130119";
  m_quote.MarketCode = 127;
  EXPECT_EQ(Cell(12), "10.25");
  // The tick mark is a display option: the same price gets a leading plus after an up tick and a
  // minus after a down tick, and no mark while the option is off.
  m_ctx.showLastTick = true;
  EXPECT_EQ(Cell(12), "+ 10.25");
  m_quote.LastTick = 'D';
  EXPECT_EQ(Cell(12), "- 10.25");
  EXPECT_EQ(Cell(57), "Jan 19, 13");
  // Greeks show for options only; delta for equities too.
  m_quote.Instrument = 'E';
  EXPECT_EQ(Cell(69), "");
  // An equity moves one to one with itself, hence a delta of 1.000 without any delta having been
  // set on the quote.
  EXPECT_EQ(Cell(68), "1.000");
  m_quote.BidPrice = 10;
  m_quote.AskPrice = 10.5;
  m_quote.BidSize = 300;
  m_quote.AskSize = 500;
  // Sizes are then counted in hundreds: 300 shows as 3 and 500 as 5.
  m_ctx.sizeHundreds = true;
  EXPECT_EQ(Cell(43), "3");
  EXPECT_EQ(Cell(44), "5");
}

// Covers the comparison behind the list's sorting. A result of 1 puts the first row after the
// second, so a flat row has to give 1 against any held position whichever way the sort runs.
TEST_F(PositionColumns, FlatRowsSortLastEitherWay) {
  CPositionItemEx flat, small, large;
  flat.Position = 0;
  small.Position = -5;
  large.Position = 20;
  CPosRow a, b, c;
  a.PosItem = &flat;
  b.PosItem = &small;
  c.PosItem = &large;
  // Both directions must give the same answers here. If descending merely negated the result, flat
  // rows would jump to the top of the list.
  for (bool ascending : {true, false}) {
    EXPECT_EQ(PsColumns::CompareRows(&a, &b, 4, ascending, false), 1);
    EXPECT_EQ(PsColumns::CompareRows(&b, &a, 4, ascending, false), -1);
    EXPECT_EQ(PsColumns::CompareRows(&a, &a, 4, ascending, false), 0);
  }
  EXPECT_EQ(PsColumns::CompareRows(&b, &c, 4, true, false), -1);
  // Two rows with a position each do follow the direction: -5 comes before 20 when ascending and
  // after it when descending.
  EXPECT_EQ(PsColumns::CompareRows(&b, &c, 4, false, false), 1) << "descending negates";
  // Exposures sort by size with ExpAbs.
  small.CostBasis = -500;
  large.CostBasis = 100;
  EXPECT_EQ(PsColumns::CompareRows(&b, &c, 34, true, false), -1);
  EXPECT_EQ(PsColumns::CompareRows(&b, &c, 34, true, true), 1);
  // A quote key with a row lacking its quote compares equal.
  EXPECT_EQ(PsColumns::CompareRows(&b, &c, 40, true, false), 0);
  // Symbols compare case-sensitively.
  small.Sym = "abc";
  large.Sym = "XYZ";
  EXPECT_EQ(PsColumns::CompareRows(&b, &c, 0, true, false), 1);
}

TEST_F(PositionColumns, CellColoursFollowSignsAndOptions) {
  const SPsColors colors;
  struct Case {
    const char* name;
    int id;
    int position;
    double unrealized;
    // When set, colorRowBy decides the colour of every cell in the row and the column's own sign
    // rule no longer counts: a loss on a long row is painted in the long colour.
    bool colorRow;
    // 0 colours by the position's side and 1 by the quote's last tick. A rule that cannot be
    // applied, whether for lack of a quote or because its number is unknown, falls back to the
    // plain text colour.
    int colorRowBy;
    COLORREF expected;
  };
  const Case cases[] = {
      {"long symbol", 0, 100, 0, false, 0, colors.longColor},
      {"short position", 4, -100, 0, false, 0, colors.shortColor},
      {"flat position", 4, 0, 0, false, 0, colors.text},
      {"profit", 5, 100, 12.5, false, 0, colors.pos},
      {"loss", 5, 100, -12.5, false, 0, colors.neg},
      {"plain column", 2, 100, -12.5, false, 0, colors.text},
      {"whole row long", 5, 100, -12.5, true, 0, colors.longColor},
      {"whole row short", 2, -1, 5, true, 0, colors.shortColor},
      {"row by tick without a quote", 5, 1, 5, true, 1, colors.text},
      {"other row rule", 5, 1, 5, true, 7, colors.text},
  };
  for (const Case& c : cases) {
    m_record.Position = c.position;
    m_record.Unrealized = c.unrealized;
    EXPECT_EQ(PsColumns::CellColor(&m_row, c.id, colors, c.colorRow, c.colorRowBy, false),
              c.expected)
        << c.name;
  }
  // The exposure column follows the sign of CostBasis. With absolute exposures -10 counts as 10
  // and takes the colour of a gain.
  m_record.CostBasis = -10;
  EXPECT_EQ(PsColumns::CellColor(&m_row, 34, colors, false, 0, false), colors.neg);
  EXPECT_EQ(PsColumns::CellColor(&m_row, 34, colors, false, 0, true), colors.pos)
      << "absolute exposures are never negative";
}

}  // namespace

namespace {

// A position summary window over a cache with two accounts, as the station opens it.
class PositionSummary : public TempFolderTest {
 protected:
  // Order matters: texts and separators have to be in place before any window is built from them,
  // and the screen and the global state before a window can open. The accounts are loaded last,
  // because a position of an account the cache lacks gets no row.
  void SetUp() override {
    TempFolderTest::SetUp();
    ResLoadError error;
    std::unique_ptr<ResourceCatalog> pack = LoadResourceModule("MgrRes_ENG", &error);
    // If the resources cannot be loaded, stopping here is better than a long list of misleading
    // failures about texts.
    ASSERT_NE(pack, nullptr);
    SetResourceModule(std::shared_ptr<const ResourceCatalog>(std::move(pack)));
    SetDisplaySeparators(SeparatorsFromLocaleTexts(".", ","));
    Clipboard::Reset();
    m_screen = std::make_unique<HeadlessScreen>();
    m_global = std::make_unique<CGlobal>();
    m_template = std::make_unique<CMultiDocTemplate>(
        CPositionSummaryFrame::kTemplate, RUNTIME_CLASS(CBaseDoc),
        RUNTIME_CLASS(CPositionSummaryFrame), RUNTIME_CLASS(CPositionSummaryView));
    // The global state gets a plain pointer to the template. The fixture still owns the template
    // when TearDown has already reset the global state, so the pointer does not outlast its target
    // while in use.
    m_global->SetKindTemplate(CPositionSummaryFrame::kKind, m_template.get());
    CAcctRplyMsg reply;
    reply.LastAcct = "more";
    for (const char* name : {"A1", "A2"}) {
      auto acct = std::make_unique<CAcctItem>();
      acct->Acct = name;
      // Both accounts share one group but have different descriptions, so a test can tell from a
      // row's description which account it was filled from.
      acct->GroupId = "G1";
      acct->Description = CString("Desk ") + name;
      reply.Accts.push_back(std::move(acct));
    }
    CString last;
    m_global->Cache.Positions().ApplyAccountReply(reply, last);
  }
  void TearDown() override {
    // A test may have destroyed the window itself, which leaves m_frame dangling. The saved handle
    // is therefore asked first, without touching the frame object.
    if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
    // The window goes before the global state whose cache its rows point into, and the screen goes
    // after both. The clipboard is shared by the whole process and is emptied so the next test
    // starts without this one's text.
    m_global.reset();
    m_screen.reset();
    Clipboard::Reset();
    TempFolderTest::TearDown();
  }
  // The number is set before the window opens because it selects the settings section: tests using
  // 1 store their values under PositionSummary-1, and 0 opens with the values of
  // PositionSummary-0. A failed ASSERT in here ends this helper and not the calling test.
  void Open(int number = 1) {
    m_global->SetInstanceNumber(CPositionSummaryFrame::kKind, number);
    m_frame = dynamic_cast<CPositionSummaryFrame*>(m_global->OpenPositionSummaryWindow());
    ASSERT_NE(m_frame, nullptr);
    m_frameHwnd = m_frame->GetSafeHwnd();
    m_view = m_frame->GetView();
    ASSERT_NE(m_view, nullptr);
  }
  // Builds an equity position from shares bought and sold; the cache derives the position itself,
  // so 200 bought and 50 sold give 150. Real is fixed at 10, which lets a total of 30 prove that
  // three rows were counted.
  static CPositionMsg PositionMsg(const char* acct, const char* sym, int bot, int sld,
                                  double cost) {
    CPositionMsg msg;
    msg.Acct = acct;
    msg.Sym = sym;
    msg.Instrument = 'E';
    msg.SharesBot = bot;
    msg.SharesSld = sld;
    msg.PositionCost = cost;
    msg.Real = 10;
    return msg;
  }
  // The cache takes the position first, as the main loop does; an open window hears of it.
  CPositionItemEx* Push(CPositionMsg msg) {
    // Returns the cache's own record, so a test can change its figures behind the window's back.
    // Before Open there is no frame and the cache alone takes the message.
    CPositionItemEx* record = m_global->Cache.Positions().ApplyPositionReply(msg);
    if (m_frame) m_frame->OnUpdateMsg(&msg, record);
    return record;
  }
  // Feeds a one-item quote reply into the cache and returns the resulting record. The window is
  // not told, so a test with rows to link calls OnQuoteReply or RelinkQuotes afterwards.
  CQuoteInfo* Quote(const char* sym, double last, double bid, double ask) {
    CQuoteItem item;
    item.Sym = sym;
    item.Instrument = 'E';
    item.MarketLetter = '*';
    item.LastPrice = last;
    item.BidPrice = bid;
    item.AskPrice = ask;
    item.BidSize = 300;
    item.AskSize = 500;
    // The bits state which prices the item really carries; they must match the three prices set
    // above.
    item.Presence[0] = CQuoteItem::kHasLast | CQuoteItem::kHasBid | CQuoteItem::kHasAsk;
    CQuoteRplyMsg reply;
    reply.AddQuoteItem(std::make_unique<CQuoteItem>(item));
    m_global->Cache.LoadQuoteList(&reply, nullptr);
    return m_global->Cache.FindQuoteInfo(sym);
  }
  int Items() { return m_view->GetListCtrl().GetItemCount(); }
  // Reads the rows in list order, one "symbol/account" text each. A blank line appears as "/"
  // because both parts are empty, and a row without a record as "-".
  std::vector<std::string> ListedSymbols() {
    std::vector<std::string> symbols;
    for (int i = 0; i < Items(); ++i) {
      const CPosRow* row = m_view->RowAt(i);
      symbols.push_back(
          row && row->PosItem ? row->PosItem->Sym.Str() + "/" + row->PosItem->Acct.Str() : "-");
    }
    return symbols;
  }
  CString Ini(const char* section, const char* key) {
    // The fallback text tells a key that is absent from one stored with an empty value, which the
    // tests for dropped keys rely on.
    return GetProfileText(m_global->GetLayoutFileName(), section, key, "<none>");
  }
  // Writes into the same layout file the window uses. The window picks its settings up while
  // opening, so this has to run before Open.
  void WriteIni(const char* section, const char* key, const char* value) {
    WritePrivateProfileString(section, key, value, m_global->GetLayoutFileName());
  }

  std::unique_ptr<HeadlessScreen> m_screen;
  std::unique_ptr<CGlobal> m_global;
  std::unique_ptr<CMultiDocTemplate> m_template;
  // The frame and view are plain pointers to objects the fixture does not own. Once the window has
  // been destroyed they must not be followed any more.
  CPositionSummaryFrame* m_frame = nullptr;
  // Kept apart from the frame so TearDown can still ask whether the window exists.
  HWND m_frameHwnd = nullptr;
  CPositionSummaryView* m_view = nullptr;
};

TEST_F(PositionSummary, ListsEveryCachedPositionOnceSortedByAccount) {
  // The A2 position is pushed first, so finding A1 on top shows the sort by account and not the
  // order of arrival.
  Push(PositionMsg("A2", "MSFT", 100, 0, -3000));
  Push(PositionMsg("A1", "IBM", 200, 50, -1500));
  Open();
  EXPECT_EQ(ListedSymbols(), (std::vector<std::string>{"IBM/A1", "MSFT/A2"}));
  // A second message for IBM-A1-E only refreshes its row.
  CPositionItemEx* record = Push(PositionMsg("A1", "IBM", 300, 50, -2500));
  EXPECT_EQ(Items(), 2);
  EXPECT_EQ(m_view->GetRowCount(), 2);
  const CPosRow* row = m_view->FindRow("IBM-A1-E");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->PosItem, record);
  EXPECT_EQ(row->AcctDescription, "Desk A1");
  // A new position is appended; an account the cache lacks gets no row.
  Push(PositionMsg("A1", "AAPL", 10, 0, -100));
  Push(PositionMsg("ZZ", "AAPL", 10, 0, -100));
  EXPECT_EQ(Items(), 3);
  // IBM counts 300 - 50 = 250 after its second message, MSFT 100 and AAPL 10. The position of
  // account ZZ is missing from the sum as it has no row.
  EXPECT_EQ(m_view->GetTotalsRow().PosItem->Position, 250 + 100 + 10);
}

TEST_F(PositionSummary, SpreadsModeListsGroupsAndIgnoresPositionMessages) {
  Push(PositionMsg("A1", "IBM", 100, 0, -1000));
  // Two legs of one spread: a buy of 30 on an order of ratio 3, a sale of 60 of ratio 6.
  int id = 1;
  // Both legs lead to the same number of spreads, 30 / 3 = 10 and 60 / 6 = 10. Ratios and
  // quantities have to agree in this way for the group's position to be checked as 10.
  for (auto [sym, side, qty, ratio] :
       {std::tuple{"IBM 130119C100", 'B', 30, 3}, std::tuple{"IBM 130119C110", 'S', 60, 6}}) {
    COrderUpdateMsg order;
    order.RecordId = id;
    order.Acct = "A1";
    order.Sym = sym;
    order.LegRatioQty = ratio;
    // The order is stored ahead of its trade, so that the trade's OrderRecordId already leads to a
    // leg ratio.
    m_global->Cache.UpdateOrder(&order, 'O');
    CTradeUpdateMsg trade;
    trade.RecordId = id;
    trade.OrderRecordId = id;
    trade.Acct = "A1";
    trade.Sym = sym;
    trade.Instrument = 'O';
    trade.Side = side;
    trade.Qty = qty;
    trade.ExecPrice = 1.5;
    trade.SpreadId = "X_O_A1_1";
    m_global->Cache.UpdateTrade(&trade);
    ++id;
  }
  CTradeUpdateMsg stray;
  stray.RecordId = 9;
  stray.Acct = "A1";
  stray.Sym = "IBM";
  stray.Side = 'B';
  stray.Qty = 1;
  // Of the ids here, the regular one carries the account between underscores. This one has none,
  // so no account can be read from it.
  stray.SpreadId = "NOUNDERSCORES";
  m_global->Cache.UpdateTrade(&stray);
  Open();
  ASSERT_EQ(Items(), 1);
  m_frame->GetTabBar()->SelectTab(1);
  m_view->Rebuild(CPositionSummaryView::kSpreads);
  ASSERT_EQ(Items(), 1) << "a spread id without an account gets no group";
  const CPosRow* group = m_view->RowAt(0);
  ASSERT_TRUE(group && group->IsGroup);
  // The group counts in whole spreads, while its Net adds the legs' signed quantities, 30 - 60 =
  // -30, and its Volume their sizes, 30 + 60 = 90.
  EXPECT_EQ(group->PosItem->Position, 10);
  EXPECT_EQ(group->PosItem->Net, -30);
  EXPECT_EQ(group->PosItem->Volume, 90);

  // The cache still takes the position; only the listing ignores it. The last check of this test
  // finds MSFT once the positions are listed again.
  Push(PositionMsg("A1", "MSFT", 1, 0, -10));
  EXPECT_EQ(Items(), 1) << "position messages wait for the positions tab";

  // Expanding lists the legs under the group, the later leg first.
  m_view->ToggleGroupRow(0);
  ASSERT_EQ(Items(), 3);
  EXPECT_EQ(m_view->RowAt(1)->PosItem->Sym, "IBM 130119C110");
  EXPECT_EQ(m_view->RowAt(2)->PosItem->Sym, "IBM 130119C100");
  EXPECT_TRUE(m_view->RowAt(1)->IsCacheRow);
  EXPECT_EQ(m_view->RowAt(2)->PosItem->Position, 30);
  // Totals count the spread once.
  EXPECT_EQ(m_view->GetTotalsRow().PosItem->Volume, 90);
  m_view->ToggleGroupRow(0);
  EXPECT_EQ(Items(), 1);
  // A leg is keyed by its spread id, a dash and its symbol. Collapsing takes it off the list but
  // leaves it in the view's rows.
  EXPECT_NE(m_view->FindRow("X_O_A1_1-IBM 130119C100"), nullptr) << "collapsed legs stay known";

  // When the cache lets go of its spread rows, the legs listed from them go before a paint or a
  // sort reads them.
  m_view->ToggleGroupRow(0);
  ASSERT_EQ(Items(), 3);
  // From here the records behind the listed legs are gone. The sort that follows has to drop those
  // rows before it compares them, or it would read released memory.
  m_global->Cache.ClearSpreadTradeRows();
  m_view->SortRows(5, false);
  EXPECT_EQ(Items(), 1);
  EXPECT_EQ(m_view->FindRow("X_O_A1_1-IBM 130119C100"), nullptr);
  // Opens the group again now that no leg is left: neither this nor the forced paint may bring
  // back a row that points at the cleared records.
  m_view->ToggleGroupRow(0);
  m_view->Invalidate();
  m_view->UpdateWindow();
  EXPECT_EQ(Items(), 1) << "no legs to list any more";

  // Positions mode knows nothing of the legs.
  m_view->ToggleGroupRow(0);
  m_view->Rebuild(CPositionSummaryView::kPositions);
  EXPECT_EQ(ListedSymbols(), (std::vector<std::string>{"IBM/A1", "MSFT/A1"}));
}

TEST_F(PositionSummary, QuotesOnlyMarkTheirRowsUntilTheFastTick) {
  Push(PositionMsg("A1", "IBM", 100, 0, -1000));
  Push(PositionMsg("A2", "IBM", 50, 0, -500));
  Push(PositionMsg("A2", "MSFT", 50, 0, -500));
  Open();
  CQuoteInfo* ibm = Quote("IBM", 11, 10.9, 11.1);
  CQuoteInfo* other = Quote("ORCL", 5, 4.9, 5.1);
  // Links the rows to the quotes that arrived after the window opened and fills the index from
  // quote to rows.
  m_view->OnQuoteReply();
  EXPECT_EQ(m_view->FindRow("IBM-A1-E")->QuoteInfo.get(), ibm);
  // Fifty messages for one quote still mark each of its rows once. ORCL is held by no row, so its
  // message marks nothing and the count stays at the two IBM rows.
  for (int i = 0; i < 50; ++i) m_view->OnQuoteMsg(ibm);
  m_view->OnQuoteMsg(other);
  EXPECT_EQ(m_view->GetDirtyCount(), 2) << "both IBM rows, once each";
  // One quote can serve several rows: IBM is held in A1 and in A2, and the index names both
  // without a search through the list.
  const std::vector<int>* indexed = m_view->FindIndexed(ibm);
  ASSERT_NE(indexed, nullptr);
  EXPECT_EQ(indexed->size(), 2u);
  // The tick works off all marks together, so a burst of quotes costs one update per row and not
  // one per message.
  m_frame->OnFastTimer2();
  EXPECT_EQ(m_view->GetDirtyCount(), 0);
}

// The periodic recalculation repaints the window at once when it moved a figure, and leaves it
// as painted when it moved none.
TEST_F(PositionSummary, ARecalculationRepaintsOnlyWhenAFigureMoved) {
  Push(PositionMsg("A1", "IBM", 100, 0, -1000));
  CQuoteInfo* ibm = Quote("IBM", 11, 10.9, 11.1);
  Open();
  m_view->OnQuoteReply();
  CPositionStore& store = m_global->Cache.Positions();
  // The cycle after the one that brought the records takes the figures to compare with.
  for (int cycle = 0; cycle < 2; ++cycle) {
    store.RecalcAllAccounts();
    m_screen->Paint();
  }
  const WindowManager& windows = WindowManager::Get();
  const HWND list = m_view->GetSafeHwnd();
  // The serial rises with each paint of the window, so comparing it before and after shows whether
  // a paint took place.
  const std::uint64_t painted = windows.PaintSerial(list);
  store.RecalcAllAccounts();
  // Gives a pending repaint its chance to run. An unchanged serial afterwards proves that none had
  // been asked for.
  m_screen->Paint();
  EXPECT_EQ(windows.PaintSerial(list), painted);
  const CPosRow& row = *m_view->FindRow("IBM-A1-E");
  EXPECT_DOUBLE_EQ(row.PosItem->MarketValue, 1100);
  // Changes the linked quote record itself: 100 shares go from 100 * 11 = 1100 to 100 * 12 = 1200.
  ibm->LastPrice = 12;
  store.RecalcAllAccounts();
  // No Paint call comes in between this time, so the higher serial can stem from nothing but the
  // recalculation itself.
  EXPECT_GT(windows.PaintSerial(list), painted);
  EXPECT_DOUBLE_EQ(row.PosItem->MarketValue, 1200);
}

// RefreshRow reports what happened to the row's place: 0 when it did not change, 1 when it came
// into the list and 2 when it left.
TEST_F(PositionSummary, FlatRowsLeaveAndComeBackWithPosOnly) {
  CPositionItemEx* ibm = Push(PositionMsg("A1", "IBM", 100, 0, -1000));
  Open();
  m_view->m_settings.posOnly = true;
  // The reference stays good while the row enters and leaves the list, since leaving the list does
  // not remove it from the view's rows.
  CPosRow& row = *m_view->FindRow("IBM-A1-E");
  EXPECT_EQ(m_view->RefreshRow(row), 0);
  ibm->Position = 0;
  EXPECT_EQ(m_view->RefreshRow(row), 2);
  EXPECT_EQ(Items(), 0);
  ibm->Position = 5;
  EXPECT_EQ(m_view->RefreshRow(row), 1);
  EXPECT_EQ(Items(), 1);
  // Hiding by hand outweighs the filter: the position of 5 would pass PosOnly, yet the row has to
  // go. A second refresh finds it already out and reports 0.
  row.IsHidden = true;
  EXPECT_EQ(m_view->RefreshRow(row), 2) << "a hidden row leaves";
  EXPECT_EQ(m_view->RefreshRow(row), 0) << "and stays out";
}

TEST_F(PositionSummary, ARefilterTestsOnlyTheRowsWhoseRecordsOrQuotesChanged) {
  CPositionItemEx* ibm = Push(PositionMsg("A1", "IBM", 100, 0, -1000));
  Push(PositionMsg("A1", "MSFT", 100, 0, -1000));
  CPositionItemEx* aapl = Push(PositionMsg("A2", "AAPL", 100, 0, -1000));
  CQuoteInfo* aaplQuote = Quote("AAPL", 20, 19.99, 20.01);
  Open();
  m_view->RelinkQuotes();
  m_view->m_settings.posOnly = true;
  CPositionStore& store = m_global->Cache.Positions();
  // Closes the cycle in which the pushes and the quote arrived. Otherwise those rows would still
  // count as changed and IBM would be tested below, although nothing has reported its new
  // position.
  store.EndRecalcCycle();
  ASSERT_EQ(Items(), 3);
  // Flat without an update: no change the cache knows of, the row stays.
  ibm->Position = 0;
  aapl->Position = 0;
  m_view->RefilterRows(false);
  EXPECT_EQ(Items(), 3);
  // An update flattens MSFT; the recalculation reads AAPL's quote: those two rows leave.
  store.ApplyPositionReply(PositionMsg("A1", "MSFT", 100, 100, 0));
  m_global->Cache.MarkRecalculated(*aaplQuote);
  m_view->RefilterRows(false);
  EXPECT_EQ(ListedSymbols(), (std::vector<std::string>{"IBM/A1"}));
  // A forced refilter tests every row.
  m_view->RefilterRows(true);
  // IBM has been flat since the first direct write; the forced pass is what finally finds it.
  EXPECT_EQ(Items(), 0);
}

// The listed positions are 100 and -300 and the third row is flat, which gives -200. Each carries
// a Real of 10, so 30 stands for three counted rows and 20 for two.
TEST_F(PositionSummary, TotalsSumTheListedRowsAndTheHiddenFlatOnesWhenAsked) {
  CPositionItemEx* a = Push(PositionMsg("A1", "IBM", 100, 0, -1000));
  CPositionItemEx* b = Push(PositionMsg("A2", "MSFT", 0, 300, 2400));
  Push(PositionMsg("A2", "FLAT", 100, 100, 0));
  Open();
  a->CostBasis = 1000;
  b->CostBasis = -2400;
  a->UnrealPerShare = 1;
  b->UnrealPerShare = 2;
  // Needed because the figures above were set directly in the records and nothing told the totals
  // about them.
  m_view->RecalcTotals(false);
  const CPositionItemEx& t = *m_view->GetTotalsRow().PosItem;
  EXPECT_EQ(t.Position, -200);
  EXPECT_DOUBLE_EQ(t.CostBasis, 3400) << "exposures add up by size";
  // The figures per share are averaged by position size: (100 * 1 + 300 * 2) / 400 = 1.75.
  // Weighing with the signed -300 would distort the mean.
  EXPECT_DOUBLE_EQ(t.UnrealPerShare, (100 * 1 + 300 * 2) / 400.0);
  EXPECT_DOUBLE_EQ(t.Real, 30);
  EXPECT_EQ(m_view->GetStatusText(1), "Pos: (200)");

  // The flat row hidden by PosOnly counts only with IncHidden and a shown totals row.
  m_view->m_settings.posOnly = true;
  // Applies the changed setting to the list, which drops the flat row and recomputes the totals
  // without its 10.
  m_view->RelistRows();
  EXPECT_EQ(Items(), 2);
  EXPECT_DOUBLE_EQ(m_view->GetTotalsRow().PosItem->Real, 20);
  m_view->m_settings.incHidden = true;
  m_view->RecalcTotals(false);
  EXPECT_DOUBLE_EQ(m_view->GetTotalsRow().PosItem->Real, 20) << "no totals row shown";
  // 0 places the totals row at the top. Any place does for the sum, but -1 means that no totals
  // row is shown, and then IncHidden has no effect.
  m_view->m_settings.totalRowPos = 0;
  m_view->RecalcTotals(false);
  EXPECT_DOUBLE_EQ(m_view->GetTotalsRow().PosItem->Real, 30);
  EXPECT_FALSE(m_view->FindRow("FLAT-A2-E")->IsShown);
}

// Header positions run one ahead of the column ids in the default order, since position 0 is a
// lead column of no width: Symbol has id 0 and position 1. Positions 1 to 90 are columns and 91 is
// the filler.
TEST_F(PositionSummary, FreshWindowShowsTheFirstEightColumnsInTheDefaultColours) {
  Open();
  CListCtrl& list = m_view->GetListCtrl();
  ASSERT_EQ(m_view->GetHeaderCount(), PsColumns::kHeaderCount);
  EXPECT_EQ(list.GetColumnWidth(0), 0);
  for (int position = 1; position <= 90; ++position) {
    // A column counts as shown when it has a width; there is no separate flag to check.
    EXPECT_EQ(list.GetColumnWidth(position) > 0, position <= 8) << position;
  }
  EXPECT_EQ(list.GetColumnWidth(91), PsColumns::kFillerWidth);
  EXPECT_EQ(m_view->GetHeaderText(1), "Symbol");
  EXPECT_EQ(m_view->m_settings.colors.first, RGB(0, 0, 64));
  EXPECT_EQ(m_view->m_settings.colors.second, RGB(0, 0, 0));
  EXPECT_EQ(m_view->m_settings.colors.grid, RGB(80, 80, 80));
  EXPECT_EQ(m_view->m_settings.colors.neg, RGB(255, 96, 96));
  EXPECT_EQ(m_view->m_settings.totalRowPos, -1);
  EXPECT_FALSE(m_frame->GetTotalsBar()->IsWindowVisible());
  EXPECT_EQ(m_frame->GetPeriodicFlags(), 0u) << "no periodic re-sort by default";
}

TEST_F(PositionSummary, SettingsOpenWhereTheyWereLeftAndSaveWithoutObsoleteKeys) {
  // The four numbers are left, top, right and bottom, so the window is 510 - 10 = 500 wide and 420
  // - 20 = 400 high.
  WriteIni("PositionSummary-0", "WindowPos", "10 20 510 420");
  // The leading 0 turns the title bar off, against the ShowTitle value written next.
  WriteIni("PositionSummary-0", "ControlBars", "0,1,1,1");
  WriteIni("PositionSummary-0", "ShowTitle", "1");
  WriteIni("PositionSummary-0", "EquityComm", "0.01");
  WriteIni("PositionSummary-0", "TotalRowPos", "1");
  std::string cols;
  // Writes 88 ids, from 87 down to 0, as a layout with fewer columns than the view's would hold.
  // The ids it does not name, 88 to 90, must be added behind it in their natural order.
  for (int id = 87; id >= 0; --id) cols += std::to_string(id) + " ";
  WriteIni("PositionSummary-0", "TraderCols", cols.c_str());
  Open(0);
  CRect rect;
  m_frame->GetWindowRect(&rect);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(rect.Width(), 500);
  EXPECT_EQ(rect.Height(), 400);
  EXPECT_FALSE(m_frame->GetStyle() & WS_CAPTION) << "the bars' key wins over ShowTitle";
  EXPECT_TRUE(m_frame->GetTotalsBar()->IsWindowVisible());
  EXPECT_EQ(m_view->m_traderCols[0], 87);
  EXPECT_EQ(m_view->m_traderCols[87], 0);
  EXPECT_EQ(m_view->m_traderCols[88], 88);
  EXPECT_EQ(m_view->m_traderCols[90], 90);
  EXPECT_EQ(m_view->m_order[0], 87);
  EXPECT_EQ(m_view->m_order[88], 88);

  // A second window from the template takes its size, not its place.
  auto* second = dynamic_cast<CPositionSummaryFrame*>(m_global->OpenPositionSummaryWindow());
  ASSERT_NE(second, nullptr);
  CRect other;
  second->GetWindowRect(&other);
  EXPECT_EQ(other.Width(), 500);
  // The stored place belongs to the first window. A second one opened exactly there would cover it
  // completely.
  EXPECT_NE(other.TopLeft(), CPoint(10, 20));
  second->DestroyWindow();

  // Renaming the section makes the open window save as number 2. Both kinds of save then have to
  // leave PositionSummary-0 as it was.
  m_frame->SetSection("PositionSummary-2");
  m_view->SaveSettings(false);
  m_view->SaveSettings(true);
  EXPECT_EQ(Ini("PositionSummary-2", "ColumnsConverted"), "1");
  EXPECT_EQ(Ini("PositionSummary-2", "ControlBars"), "0,1,0,1");
  EXPECT_EQ(Ini("PositionSummary-2", "EquityComm"), "<none>");
  EXPECT_EQ(Ini("PositionSummary-2", "FirstColor"), "0 0 64");
  EXPECT_EQ(Ini("PositionSummary-0", "EquityComm"), "0.01") << "only window 1 writes the template";
  // As window 1 the same call rewrites the template too, and the old EquityComm key disappears
  // with it.
  m_frame->SetSection("PositionSummary-1");
  m_view->SaveSettings(true);
  EXPECT_EQ(Ini("PositionSummary-0", "EquityComm"), "<none>");
  // The template is shared by new windows, so it must not pass on what belongs to a single one,
  // such as its link group.
  EXPECT_EQ(Ini("PositionSummary-0", "LinkGroup"), "<none>") << "no placement in the template";
  EXPECT_EQ(Ini("PositionSummary-2", "LinkGroup"), "0");
}

// A section as an earlier build wrote it opens with its values and is written back the same.
TEST_F(PositionSummary, StoredSettingsReadBackAndWriteBackUnchanged) {
  // Nearly every key has a value that differs from the default or from its neighbours, and no
  // number occurs in two colours, so a value saved under the wrong key shows up in the comparison.
  const std::vector<std::pair<const char*, const char*>> stored = {
      {"RqDlgPos", "1 2"},       {"OeDlgPos", "3 4"},        {"LinkGroup", "2"},
      {"Tabstop", "1"},          {"Topmost", "1"},           {"Theme", "3"},
      {"FirstColor", "1 2 3"},   {"SecondColor", "4 5 6"},   {"GridColor", "7 8 9"},
      {"TextColor", "10 11 12"}, {"PosColor", "13 14 15"},   {"NegColor", "16 17 18"},
      {"LongColor", "19 20 21"}, {"ShortColor", "22 23 24"}, {"TotalColor", "25 26 27"},
      {"GridLines", "1"},        {"ColorRow", "1"},          {"ColorRowBy", "2"},
      {"PosOnly", "1"},          {"IncHidden", "1"},         {"DoubleClkAct", "3"},
      {"SortInterval", "2"},     {"TotalRowPos", "1"},       {"RestoreFilter", "1"},
      {"TotalStatus", "0"},      {"OrderConfirm", "0"},      {"ColDblClk", "1"},
      {"ExpAbs", "1"},           {"TotalCols", "4 2 9"}};
  for (const auto& [key, value] : stored) WriteIni("PositionSummary-1", key, value);
  // Kept out of the table because it is checked through the filter's path alone. The test writes
  // no such file, so the path is remembered even when there is nothing to load.
  WriteIni("PositionSummary-1", "LastFilter", "desk.flt");
  Open();
  EXPECT_EQ(m_view->m_settings.theme, 3);
  EXPECT_EQ(m_view->m_settings.doubleClkAct, 3);
  EXPECT_TRUE(m_view->m_settings.expAbs);
  EXPECT_EQ(m_view->GetFilter().GetLastPath(), "desk.flt");
  // Saving under another number keeps the stored texts apart from the written ones; comparing
  // within one section could pass without anything being written.
  m_frame->SetSection("PositionSummary-2");
  m_view->SaveSettings(false);
  for (const auto& [key, value] : stored) {
    EXPECT_EQ(Ini("PositionSummary-2", key), value) << key;
  }
}

// A fresh section gets its keys in the order earlier builds wrote them.
TEST_F(PositionSummary, FreshSectionIsWrittenInTheEarlierKeyOrder) {
  Open();
  // A section that does not exist yet has no key order of its own, so the order found afterwards
  // is purely the one the save produces.
  m_frame->SetSection("PositionSummary-3");
  m_view->SaveSettings(false);
  CString keys;
  for (const SettingsEntry& entry :
       CSettingsSection(m_global->GetLayoutFileName(), "PositionSummary-3").Entries()) {
    keys += entry.key + " ";
  }
  EXPECT_EQ(keys,
            "RqDlgPos OeDlgPos LinkGroup Tabstop Topmost ControlBars Theme FirstColor "
            "SecondColor GridColor TextColor PosColor NegColor LongColor ShortColor "
            "TotalColor GridLines ColorRow ColorRowBy PosOnly IncHidden DoubleClkAct "
            "SortInterval TotalRowPos RestoreFilter TotalStatus OrderConfirm StartupFilter "
            "ColumnsConverted ColDblClk ExpAbs WindowPos TraderCols TraderWidths TotalCols ");
}

TEST_F(PositionSummary, CopiedRowsAreTabbedLinesInDisplayOrder) {
  Push(PositionMsg("A1", "IBM", 200, 50, -1500));
  Push(PositionMsg("A2", "MSFT", 100, 0, -3000));
  Open();
  CListCtrl& list = m_view->GetListCtrl();
  // Hides everything after the account. Copying follows the widths, so just the lead column, the
  // symbol and the account remain in the text.
  for (int position = 3; position <= 91; ++position) list.SetColumnWidth(position, 0);
  EXPECT_TRUE(m_view->BuildCopyText().empty()) << "nothing selected, nothing copied";
  const CString before = Clipboard::Text();
  m_view->CopyRows();
  // An empty copy leaves the clipboard as it was, so a stray command cannot wipe what the user
  // copied before.
  EXPECT_EQ(Clipboard::Text(), before);

  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  m_view->m_totalCols = {};
  // -1 marks an unused slot, so no column gets a total. This is why the totals line further down
  // consists of nothing but its tabs.
  m_view->m_totalCols.fill(-1);
  std::u16string text = m_view->BuildCopyText();
  ASSERT_FALSE(text.empty());
  // The text ends with a zero character that is part of its size; the conversion leaves it out by
  // passing size() - 1.
  EXPECT_EQ(text.back(), u'\0');
  std::string utf8;
  Utf16ToUtf8(std::u16string_view(text.data(), text.size() - 1), utf8);
  // The hidden lead column leaves every line starting with a tab.
  EXPECT_EQ(utf8, "\tSymbol\tAccount\r\n\tIBM\tA1\r\n\tMSFT\tA2");

  // With the totals row on top, its line comes right after the headings and ahead of the selected
  // rows, although it is not selected itself.
  m_view->m_settings.totalRowPos = 0;
  text = m_view->BuildCopyText();
  Utf16ToUtf8(std::u16string_view(text.data(), text.size() - 1), utf8);
  EXPECT_EQ(utf8, "\tSymbol\tAccount\r\n\t\t\r\n\tIBM\tA1\r\n\tMSFT\tA2");
  m_view->CopyRows();
  EXPECT_EQ(Clipboard::Text(), CString(utf8.c_str()));
}

TEST_F(PositionSummary, PagesPrintEveryRowOnce) {
  Open();
  struct Case {
    int rows;
    int perPage;
    int pages;
  };
  // Page one gives up a line to the totals: at 10 a page, 20 rows split into 9, 10 and 1. A page
  // size below 2 is treated as 2, so 5 rows at size 1 split into 1, 2 and 2, and 3 rows at -4 into
  // 1 and 2. No rows still give one page.
  for (const Case& c : {Case{0, 10, 1}, Case{9, 10, 1}, Case{10, 10, 2}, Case{20, 10, 3},
                        Case{21, 10, 3}, Case{5, 1, 3}, Case{3, -4, 2}}) {
    const int pages = m_view->PageCount(c.rows, c.perPage);
    EXPECT_EQ(pages, c.pages) << c.rows << " rows, " << c.perPage << " a page";
    std::vector<int> printed(static_cast<std::size_t>(c.rows), 0);
    for (int page = 1; page <= pages; ++page) {
      // The rows of a page form a half-open range: `first` is printed and `end` belongs to the
      // next page.
      const auto [first, end] = m_view->PageRows(page, c.perPage, c.rows);
      if (page == 1) {
        EXPECT_LE(end - first, std::max(c.perPage - 1, 1));
      }
      for (int rank = first; rank < end; ++rank) ++printed[static_cast<std::size_t>(rank)];
    }
    // A row left out would show a count of 0 and one printed on two pages a count of 2.
    for (int count : printed) EXPECT_EQ(count, 1);
  }
}

}  // namespace

namespace {

// The filter over rows of its own, with the file written as UTF-16.
class PositionFilter : public PositionSummary {
 protected:
  void WriteFilter(const char* name, const std::string& text) {
    // Nothing is final until Commit succeeds. The relative name puts the file into the test's
    // temporary folder, where LoadFile looks for the same name.
    Utf16TextWriter writer(name);
    writer.Write(text);
    ASSERT_TRUE(writer.Commit());
  }
};

TEST_F(PositionFilter, ConditionsMatchByKindAndColumn) {
  // The row stands on its own, apart from the window's rows, so a condition meets exactly these
  // values. The lower case account is there for the comparison that ignores case.
  CPositionItemEx record;
  record.Sym = "IBM";
  record.Acct = "a1";
  record.Position = -5000;
  record.CostBasis = -5000;
  CPosRow row;
  row.PosItem = &record;
  CPsFilter filter;
  SPsContext ctx;
  filter.SetContext(ctx);
  struct Case {
    const char* name;
    int id;
    int kind;
    int op;
    double number;
    const char* text;
    bool expected;
  };
  const Case cases[] = {
      {"symbol prefix in its case", 0, CFilterItem::kText, 1, 0, "IB*", true},
      {"symbol is case-sensitive", 0, CFilterItem::kText, 1, 0, "ib*", false},
      {"account ignores case", 1, CFilterItem::kText, 1, 0, "A1", true},
      {"number above", 4, CFilterItem::kNumber, CFilterItem::kGreater, -6000, "", true},
      {"number below", 4, CFilterItem::kNumber, CFilterItem::kLess, -6000, "", false},
      {"exposure signed without ExpAbs", 34, CFilterItem::kNumber, CFilterItem::kGreater, 1000, "",
       false},
      {"blank column never tests", 29, CFilterItem::kNumber, CFilterItem::kGreater, 1e9, "", true},
      {"group column needs the station's permission", 14, CFilterItem::kText, 1, 0, "*", false},
  };
  for (const Case& c : cases) {
    CFilterItem condition;
    condition.m_kind = c.kind;
    condition.m_operator = c.op;
    condition.m_number = c.number;
    condition.m_text = c.text;
    // Starts each case afresh; a condition left from the case before would also have to match.
    filter.RemoveAll();
    filter.SetCondition(c.id, condition);
    EXPECT_EQ(filter.FilterRow(row), c.expected) << c.name;
    // FilterRow not only answers but also stores the result in the row, and callers may rely on
    // either.
    EXPECT_EQ(row.IsShown, c.expected) << c.name;
  }
  // The exposure is -5000: as a signed number it is not above 1000, by size it is. The context is
  // handed over again so that the filter works with the changed option.
  ctx.expAbs = true;
  filter.SetContext(ctx);
  CFilterItem above;
  above.m_kind = CFilterItem::kNumber;
  above.m_operator = CFilterItem::kGreater;
  above.m_number = 1000;
  filter.RemoveAll();
  filter.SetCondition(34, above);
  EXPECT_TRUE(filter.FilterRow(row)) << "with ExpAbs the size of the exposure counts";
  // A leg of a spread shows whatever the conditions; a row without a position never does.
  filter.SetCondition(0, CFilterItem{});
  // Legs have to pass regardless, or an expanded spread would show just some of its legs while its
  // group row counts them all.
  row.IsCacheRow = true;
  EXPECT_TRUE(filter.FilterRow(row));
  row.PosItem = nullptr;
  EXPECT_FALSE(filter.FilterRow(row));
  // The file cannot hold a comma in a text or a value led by "~".
  CFilterItem comma;
  // Commas separate the fields of a stored condition, and a line led by "~" begins a new one. Such
  // values would be read back as something else, so they are refused ahead of saving.
  comma.m_text = "A,B";
  EXPECT_FALSE(CPsFilter::IsStorable(comma));
  CFilterItem tilde;
  tilde.m_kind = CFilterItem::kValueSet;
  tilde.AddValue("~X");
  EXPECT_FALSE(CPsFilter::IsStorable(tilde));
}

TEST_F(PositionFilter, FilesWithAndWithoutTheHeaderNameTheSameColumns) {
  Push(PositionMsg("A1", "IBM", 200, 50, -1500));
  Push(PositionMsg("A2", "MSFT", 100, 0, -3000));
  Open();
  CPsFilter& filter = m_view->GetFilter();
  // No header: column numbers count the lead column. The first line is blank; the later
  // condition on a column wins; column 0 of the old numbering is kept but tests nothing.
  WriteFilter("old.ftr",
              "\n~2,3,1,0,0, , , \nA9\n~2,3,1,0,0, , , \nA2\n~1,3,1,0,0, , , \nZZZ\n"
              "~0,1,3,0,5, , , \n");
  ASSERT_TRUE(filter.LoadFile("old.ftr"));
  ASSERT_EQ(filter.GetConditions().size(), 3u);
  EXPECT_NE(filter.GetCondition(1), nullptr) << "account";
  EXPECT_NE(filter.GetCondition(-1), nullptr);
  EXPECT_TRUE(filter.GetCondition(1)->HasValue("A2"));
  EXPECT_FALSE(filter.GetCondition(1)->HasValue("A9"));
  // Loading has already relisted the rows, with no call from the test. The removal of a condition
  // below is followed by an explicit RelistRows.
  EXPECT_EQ(ListedSymbols(), (std::vector<std::string>{}))
      << "symbol ZZZ and account A2 leave nothing";
  filter.RemoveCondition(0);
  m_view->RelistRows();
  EXPECT_EQ(ListedSymbols(), (std::vector<std::string>{"MSFT/A2"}));
  // A filtered column shows its condition in brackets behind the title, so the bracket must not be
  // the first character.
  EXPECT_TRUE(m_view->GetHeaderText(2).Find("(") > 0) << "the account's title shows it";

  ASSERT_TRUE(filter.SaveFile("new.ftr"));
  const std::string saved = ReadBytes("new.ftr");
  std::string utf8;
  // The first two bytes are the byte order mark, and what follows is two bytes to a character;
  // hence the offset of 2 and the halved length.
  Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(saved.data() + 2),
                                  (saved.size() - 2) / 2),
              utf8);
  // The header line marks the new numbering, in which the account is 1. The conditions are written
  // in column order, and the lead column's is kept as -1.
  EXPECT_EQ(utf8, "Column filters\r\n~-1,1,3,0,5, , , \r\n~1,3,1,0,0, , , \r\nA2\r\n");
  // Read back, the file names the same columns.
  ASSERT_TRUE(filter.LoadFile("new.ftr"));
  EXPECT_NE(filter.GetCondition(1), nullptr);
  EXPECT_NE(filter.GetCondition(-1), nullptr);
  ASSERT_TRUE(filter.SaveFile("again.ftr"));
  // Reading and writing must settle at once: a file that changed with each save would differ
  // although nobody edited the filter.
  EXPECT_EQ(ReadBytes("again.ftr"), saved) << "byte for byte";

  // Toggling clears the filter and brings the file back.
  filter.Toggle();
  EXPECT_FALSE(filter.HasConditions());
  EXPECT_EQ(Items(), 2);
  filter.Toggle();
  EXPECT_EQ(ListedSymbols(), (std::vector<std::string>{"MSFT/A2"}));
}

}  // namespace

namespace {

TEST_F(PositionSummary, PrintCommandPrintsEveryRowOnceWithTheTotalsOnPageOne) {
  for (int i = 0; i < 150; ++i) {
    // The symbols run from S1000 to S1149, five characters led by 'S', which is how they are told
    // from headings and figures on the page. The positions add up to 12675, far more than the
    // largest single one of 159.
    Push(PositionMsg(i % 2 ? "A1" : "A2", ("S" + std::to_string(1000 + i)).c_str(), 10 + i, 0,
                     -100));
  }
  Open();
  m_view->m_settings.totalRowPos = 0;
  m_view->m_totalCols.fill(-1);
  // The position is the one column with a total, so the printed totals line can be recognised by a
  // single number.
  m_view->m_totalCols[0] = 4;
  m_view->RecalcTotals(false);
  // The answer is queued ahead of the command, since the print dialog is modal and would find
  // nobody to answer it.
  m_screen->Dialogs().AnswerNextPrintDialog(PrintChoice{});
  m_view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
  const auto printed = m_screen->Printer().Printed();
  ASSERT_EQ(printed.size(), 1u);
  const auto& pages = printed[0]->pages;
  ASSERT_GE(pages.size(), 2u);
  const int perPage = m_view->GetRowsPerPage();
  std::map<std::string, int> rows;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    int onPage = 0;
    bool totals = false;
    for (const TextHit& hit : pages[p]->AllTexts()) {
      const std::string text = hit.text.Str();
      if (text.size() == 5 && text[0] == 'S') {
        ++rows[text];
        ++onPage;
      }
      // Searches for the sum as the view formats it. No row holds as much as 12675, so a match can
      // only be the totals line.
      totals =
          totals || text == FormatQty(m_view->GetTotalsRow().PosItem->Position, true, true).Str();
    }
    EXPECT_EQ(totals, p == 0) << "the totals line on page 1 only";
    if (p == 0) {
      // The totals line takes one of the page's lines. The last page is left out of the comparison
      // because it may be partly filled.
      EXPECT_EQ(onPage, perPage - 1);
    } else if (p + 1 < pages.size()) {
      EXPECT_EQ(onPage, perPage);
    }
    EXPECT_TRUE(pages[p]->FindText(CString(
        FormatC("Page %d of %d", static_cast<int>(p + 1), static_cast<int>(pages.size())).c_str())))
        << "page " << p + 1;
  }
  EXPECT_EQ(rows.size(), 150u);
  for (const auto& [symbol, times] : rows) EXPECT_EQ(times, 1) << symbol;
}

}  // namespace

namespace {

TEST_F(PositionSummary, TheOpenersListsBecomeConditionsOnAccountUnderlyingAndSymbol) {
  Push(PositionMsg("A1", "IBM", 200, 50, -1500));
  Push(PositionMsg("A2", "MSFT", 100, 0, -3000));
  Push(PositionMsg("A2", "IBM", 100, 0, -3000));
  m_global->SetInstanceNumber(CPositionSummaryFrame::kKind, 1);
  SWindowArgs args;
  // The lists are accounts, underlyings and symbols, each separated by spaces. The empty one must
  // not become a condition that nothing can meet, which is why column 59 stays unfiltered.
  args.texts = {"A2", "", "IBM AAPL"};
  m_frame = dynamic_cast<CPositionSummaryFrame*>(m_global->OpenPositionSummaryWindow(args));
  ASSERT_NE(m_frame, nullptr);
  m_frameHwnd = m_frame->GetSafeHwnd();
  m_view = m_frame->GetView();
  // IBM in A1 fails the account and MSFT in A2 the symbol, so both conditions have to hold
  // together. AAPL is asked for but not held.
  EXPECT_EQ(ListedSymbols(), (std::vector<std::string>{"IBM/A2"}));
  EXPECT_TRUE(m_view->GetHeader().GetFiltered(2));
  EXPECT_TRUE(m_view->GetHeader().GetFiltered(1));
  EXPECT_FALSE(m_view->GetHeader().GetFiltered(59));
  // The row commands want exactly one selected row.
  EXPECT_EQ(m_frame->SelectedRecord(), nullptr);
  m_view->GetListCtrl().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  m_view->GetListCtrl().SetSelectionMark(0);
  ASSERT_NE(m_frame->SelectedRecord(), nullptr);
  EXPECT_EQ(m_frame->SelectedRecord()->Acct, "A2");
}

}  // namespace

namespace {

TEST_F(PositionSummary, AccountsResetLetsOnlyPositionRowsForgetTheirRecords) {
  Push(PositionMsg("A1", "IBM", 200, 50, -1500));
  CTradeUpdateMsg trade;
  trade.RecordId = 1;
  trade.Acct = "A1";
  trade.Sym = "IBM 130119C100";
  trade.Instrument = 'O';
  trade.Side = 'B';
  trade.Qty = 3;
  trade.SpreadId = "X_O_A1_1";
  m_global->Cache.UpdateTrade(&trade);
  Open();
  // The trade's spread id produces a group row and a leg, and expanding puts the leg next to it.
  // The two rows get their records from different owners.
  m_view->Rebuild(CPositionSummaryView::kSpreads);
  m_view->ToggleGroupRow(0);
  ASSERT_EQ(Items(), 2);
  const CPosRow* group = m_view->FindRow("X_O_A1_1");
  const CPosRow* leg = m_view->FindRow("X_O_A1_1-IBM 130119C100");
  ASSERT_TRUE(group && leg);
  // Raw copies of the pointers, taken to compare addresses after the reset; they are not followed.
  const CPositionItemEx* owned = group->PosItem;
  const CPositionItemEx* borrowed = leg->PosItem;
  // A reset of the accounts releases the cache's position records. Spread rows do not use those,
  // so clearing them here would lose valid figures.
  m_frame->OnAccountsReset();
  EXPECT_EQ(group->PosItem, owned) << "the group keeps the record it owns";
  EXPECT_EQ(leg->PosItem, borrowed) << "the leg's record is the cache's spread row's";
  m_view->Rebuild(CPositionSummaryView::kPositions);
  CPosRow* position = m_view->FindRow("IBM-A1-E");
  ASSERT_NE(position, nullptr);
  m_frame->OnAccountsReset();
  // The row survives without a record. Keeping the old pointer would leave it aimed at a position
  // the cache is about to release.
  EXPECT_EQ(position->PosItem, nullptr);
}

// --- Settings sheet, row commands and clicks ----------------------------------------------------

class PositionSummaryActions : public PositionSummary {
 protected:
  void SetUp() override {
    PositionSummary::SetUp();
    // Resulting positions: IBM 150 long, MSFT 100 long, AAPL 300 short and TSLA flat. The tests
    // below rely on having both sides and a flat row.
    Push(PositionMsg("A1", "IBM", 200, 50, -1500));
    Push(PositionMsg("A1", "MSFT", 100, 0, -3000));
    Push(PositionMsg("A2", "AAPL", 0, 300, 6000));
    Push(PositionMsg("A2", "TSLA", 10, 10, 0));
  }
  void TearDown() override {
    // Complaints the dialog service has gathered, such as one about a question nobody expected,
    // become test failures here. This has to come before the base class destroys the screen.
    for (const CString& failure : m_screen->Dialogs().Failures()) {
      ADD_FAILURE() << failure.GetString();
    }
    PositionSummary::TearDown();
  }
  // Runs the settings command; `act` gets the sheet with its general page on top.
  void RunSheet(const std::function<void(CPropertySheet&)>& act) {
    // The handler is registered ahead of the command because the sheet is modal: SendMessage
    // returns once the sheet has closed, and `act` is what has to close it.
    m_screen->Dialogs().OnNextDialog([act](CWnd* dialog) {
      auto* sheet = dynamic_cast<CPropertySheet*>(dialog);
      ASSERT_NE(sheet, nullptr);
      act(*sheet);
    });
    m_view->SendMessage(WM_COMMAND, CPositionSummaryView::kCmdSettings, 0);
  }
  static CString Selected(CWnd* page, int id) {
    auto* combo = static_cast<CComboBox*>(page->GetDlgItem(id));
    CString text;
    // A box with nothing selected reports -1, which must not be used as an index; the text then
    // stays empty.
    if (combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), text);
    return text;
  }
  // Sends the command a button would send but does not change a check mark. Tests that switch
  // something on therefore call CheckDlgButton first.
  static void Click(CWnd* window, int id) { window->SendMessage(WM_COMMAND, id, 0); }
  // Item -1 addresses the whole list, so the old selection is cleared first. The mark goes to the
  // first item given, which means the list of items must not be empty.
  void Select(std::initializer_list<int> items) {
    CListCtrl& list = m_view->GetListCtrl();
    list.SetItemState(-1, 0, LVIS_SELECTED);
    for (int item : items) list.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
    list.SetSelectionMark(*items.begin());
  }
};

TEST_F(PositionSummaryActions, GeneralPageShowsUnknownThemesAsTheDefaultAndItsDefaultsButton) {
  Open();
  // No theme has this number. The page has to show a valid choice all the same, and OK then stores
  // a known theme in its place.
  m_view->m_settings.theme = 12;
  CListCtrl& list = m_view->GetListCtrl();
  RunSheet([](CPropertySheet& sheet) {
    CWnd* page = sheet.GetActivePage();
    EXPECT_EQ(Selected(page, CPsGeneralPg::kTheme), LoadResText(3490));
    auto* columns = static_cast<CCheckListBox*>(page->GetDlgItem(CPsGeneralPg::kColumnList));
    CString heading;
    columns->GetText(0, heading);
    EXPECT_EQ(heading, "Symbol");
    // Ticks everything first, so that the button for the defaults has something to undo; without
    // it the check of the first eight could pass untouched.
    Click(page, CPsGeneralPg::kCheckAll);
    Click(page, CPsGeneralPg::kDefaults);
    // The defaults are the dark grey theme, not the settings' own default colours.
    EXPECT_EQ(Selected(page, CPsGeneralPg::kTheme), LoadResText(3490));
    for (int i = 0; i < columns->GetCount(); ++i) EXPECT_EQ(columns->GetCheck(i), i < 8 ? 1 : 0);
    // Entry 20 of the list is header position 21, because of the lead column. It was hidden
    // before, so it has no width of its own to keep.
    columns->SetCheck(20, 1);
    Click(&sheet, IDOK);
  });
  EXPECT_EQ(m_view->m_settings.theme, 100);
  // The dark grey theme brings its own first colour. The value of a fresh window, RGB(0, 0, 64),
  // would mean the theme was not applied.
  EXPECT_EQ(m_view->m_settings.colors.first, RGB(24, 24, 24));
  EXPECT_EQ(m_view->m_settings.colors.longColor, RGB(88, 184, 254));
  // A column shown again is 70 wide, a shown one keeps its width.
  EXPECT_EQ(list.GetColumnWidth(21), 70);
  EXPECT_EQ(list.GetColumnWidth(1), PsColumns::DefaultWidth(0));
  EXPECT_EQ(list.GetColumnWidth(9), 0);
  EXPECT_EQ(Ini("PositionSummary-1", "Theme"), "100");
  EXPECT_EQ(Ini("PositionSummary-0", "Theme"), "100") << "the first window keeps the template";
}

TEST_F(PositionSummaryActions, MiscPageRefusesIncompleteChoicesInOrder) {
  Open();
  m_view->m_settings.doubleClkAct = 10;
  struct SCase {
    int autoSort, colorRow, totalsShown;
    // Indexes into the page's combo boxes; -1 leaves a box without a choice, which is the state
    // the page has to refuse.
    int sortIndex, colorIndex, totalsIndex, action;
    const char* message;
  };
  // Each case leaves one choice out; the first missing one is named.
  const SCase cases[] = {
      {1, 1, 1, -1, -1, -1, -1, "often"},
      {0, 1, 1, -1, -1, -1, -1, "colours"},
      {0, 0, 1, -1, -1, -1, -1, "totals"},
      {0, 0, 0, -1, -1, -1, -1, "double-click"},
  };
  // Queued in the order in which the cases run. A refusal that named a later choice first would
  // meet the wrong expected text.
  for (const SCase& c : cases) m_screen->Dialogs().ExpectMessageBox(IDOK, c.message);
  RunSheet([&cases](CPropertySheet& sheet) {
    sheet.SetActivePage(1);
    CWnd* page = sheet.GetActivePage();
    // Without the list switch there are ten actions: the stored 10 selects nothing.
    auto* actions = static_cast<CComboBox*>(page->GetDlgItem(CPsMiscPg::kDoubleClick));
    EXPECT_EQ(actions->GetCount(), 10);
    // Ten entries run from 0 to 9, so a stored 10 is out of range and must not be moved to a
    // neighbouring action.
    EXPECT_EQ(actions->GetCurSel(), -1);
    for (const SCase& c : cases) {
      page->CheckDlgButton(CPsMiscPg::kAutoSort, c.autoSort);
      page->CheckDlgButton(CPsMiscPg::kColorRow, c.colorRow);
      page->CheckDlgButton(CPsMiscPg::kTotalsShown, c.totalsShown);
      static_cast<CComboBox*>(page->GetDlgItem(CPsMiscPg::kSortInterval))->SetCurSel(c.sortIndex);
      static_cast<CComboBox*>(page->GetDlgItem(CPsMiscPg::kColorRowBy))->SetCurSel(c.colorIndex);
      static_cast<CComboBox*>(page->GetDlgItem(CPsMiscPg::kTotalRowPos))->SetCurSel(c.totalsIndex);
      actions->SetCurSel(c.action);
      // OK with all three switches on complains about the interval first. Each case after that
      // turns one more switch off, whose choice is then no longer needed, until only the
      // double-click action is left.
      Click(&sheet, IDOK);
      // A refused OK must leave the sheet open with the entries in it, so its window still exists.
      EXPECT_TRUE(sheet.GetSafeHwnd()) << c.message;
    }
    // The rules the page keeps: the totals switch picks the top, the sort switch the minute.
    Click(page, CPsMiscPg::kDefaults);
    page->CheckDlgButton(CPsMiscPg::kTotalsShown, BST_CHECKED);
    // The check mark is set already; the click tells the page of it, and the page then fills the
    // empty place with the top row.
    Click(page, CPsMiscPg::kTotalsShown);
    EXPECT_EQ(Selected(page, CPsMiscPg::kTotalRowPos), LoadResText(6349));
    page->CheckDlgButton(CPsMiscPg::kAutoSort, BST_CHECKED);
    Click(page, CPsMiscPg::kAutoSort);
    EXPECT_EQ(Selected(page, CPsMiscPg::kSortInterval), LoadResText(6487));
    Click(&sheet, IDOK);
  });
  EXPECT_EQ(m_view->m_settings.doubleClkAct, 1) << "the defaults button's action";
  EXPECT_EQ(m_view->m_settings.totalRowPos, 0);
  EXPECT_EQ(m_view->m_settings.sortInterval, 4);
  // The stored interval alone does nothing: the frame must also be signed up for its periodic
  // call.
  EXPECT_NE(m_frame->GetPeriodicFlags(), 0u) << "the periodic re-sort runs";
  EXPECT_TRUE(m_frame->GetTotalsBar()->IsWindowVisible());
}

TEST_F(PositionSummaryActions, TotalColumnsKeepTheListsOrderAndDropOthers) {
  Open();
  const std::array<int, 91> none = [] {
    std::array<int, 91> a{};
    a.fill(-1);
    return a;
  }();
  struct SCase {
    std::vector<int> given;
    bool tickAll;
    std::vector<int> expected;
  };
  // Id 14 is not offered; ticks are stored in the list's order (4 follows 7 there).
  const SCase cases[] = {{{14, 4, 7}, false, {7, 4}}, {{}, true, {}}};
  for (const SCase& c : cases) {
    CPsTotalColsDlg dialog;
    dialog.totalCols = none;
    std::copy(c.given.begin(), c.given.end(), dialog.totalCols.begin());
    // The handler runs inside DoModal below and closes the dialog by its OK.
    m_screen->Dialogs().OnNextDialog([&c](CWnd* d) {
      if (c.tickAll) Click(d, CPsTotalColsDlg::kCheckAll);
      Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    std::vector<int> expected = c.expected;
    if (c.tickAll) {
      for (const auto& entry : CPsTotalColsDlg::kList44) expected.push_back(entry.id);
    }
    // Unused slots hold -1, so the expected list is filled up to the full 91 before comparing.
    expected.resize(91, -1);
    EXPECT_EQ(std::vector<int>(dialog.totalCols.begin(), dialog.totalCols.end()), expected);
  }
}

TEST_F(PositionSummaryActions, HiddenRowsComeBackAndBlankLinesDieWithTheirItems) {
  Open();
  ASSERT_EQ(Items(), 4);
  std::vector<std::string> rows = ListedSymbols();
  // Three rows hidden at once, from the bottom up: all three go.
  Select({0, 1, 3});
  m_view->OnHideRows();
  EXPECT_EQ(ListedSymbols(), (std::vector<std::string>{rows[2]}));
  EXPECT_EQ(m_view->GetHiddenCount(), 3);
  // Shown again: those the filter still lets through (not the flat TSLA), sorted in.
  m_view->m_settings.posOnly = true;
  m_view->OnShowHiddenRows();
  rows.erase(std::find(rows.begin(), rows.end(), "TSLA/A2"));
  std::vector<std::string> shown = ListedSymbols();
  EXPECT_EQ(shown.back(), "AAPL/A2") << "sorted by account";
  // Rows of the same account may come back in another order, so both lists are sorted before
  // comparing; that the accounts are in order was checked just above.
  std::sort(rows.begin(), rows.end());
  std::sort(shown.begin(), shown.end());
  ASSERT_EQ(shown, rows);
  EXPECT_EQ(m_view->GetHiddenCount(), 0);
  rows = ListedSymbols();

  // A blank line above the selected row; deleting its item destroys it.
  Select({1});
  m_view->OnInsertSeparator();
  // The blank line takes place 1, above the row that was selected there, and appears as "/".
  EXPECT_EQ(ListedSymbols(), (std::vector<std::string>{rows[0], "/", rows[1], rows[2]}));
  EXPECT_EQ(m_view->GetSeparatorCount(), 1);
  Select({0});
  m_view->OnDeleteSeparator();
  EXPECT_EQ(Items(), 4) << "only a blank line is deleted";
  Select({1});
  m_view->SendMessage(WM_COMMAND, CPositionSummaryView::kCmdMoveDown, 0);
  EXPECT_EQ(ListedSymbols(), (std::vector<std::string>{rows[0], rows[1], "/", rows[2]}));
  // The mark moves with the line, so a repeated command goes on moving the same one. The deletion
  // below relies on this as well: it uses the selection left by the move.
  EXPECT_EQ(m_view->GetListCtrl().GetSelectionMark(), 2);
  m_view->OnDeleteSeparator();
  EXPECT_EQ(ListedSymbols(), rows);
  EXPECT_EQ(m_view->GetSeparatorCount(), 0);
}

TEST_F(PositionSummaryActions, DoubleClickOrderSidesFollowTheRowAndTheSwitches) {
  Open();
  CPositionItemEx record;
  CPosRow row;
  row.PosItem = &record;
  auto& vur = m_global->Settings.VurGeneral;
  struct SCase {
    int position;
    // With colDblClk off the column plays no part and the position decides. With it on, takeJoin
    // tells whether a click on the ask or the bid takes the other side's price or joins it.
    bool colDblClk, takeJoin, qtyIsClose, flatPriceDefault;
    int id;
    UINT side;
  };
  const SCase cases[] = {
      {0, false, false, false, true, 4, 2709},     // flat, default price text: buy
      {0, false, false, false, false, 4, 2711},    // flat, other text: sell short
      {100, false, false, true, true, 4, 2710},    // long closes: sell
      {-100, false, false, true, true, 4, 2709},   // short closes: buy
      {100, false, false, false, true, 4, 2709},   // long adds: buy
      {-100, false, false, false, true, 4, 2710},  // short adds: sell
      {0, true, true, false, true, 41, 2709},      // taking the ask buys
      {0, true, true, false, true, 40, 2711},      // taking the bid of a flat row sells short
      {100, true, true, false, true, 40, 2710},    // or sells a long one
      {100, true, false, false, true, 41, 2710},   // joining the ask sells
      {0, true, false, false, true, 40, 2709},     // joining the bid buys
  };
  for (const SCase& c : cases) {
    // The row is a local one that borrows this record, so each case just changes the position in
    // place.
    record.Position = c.position;
    m_view->m_settings.colDblClk = c.colDblClk;
    vur.TakeJoin = c.takeJoin;
    vur.QtyIsClose = c.qtyIsClose;
    // For a flat row without the column rule, only the default price text means buy; any other
    // text leads to a short sale.
    vur.FlatPrice = c.flatPriceDefault ? LoadResText(2821) : CString("Other");
    EXPECT_EQ(m_view->GetOrderSide(row, c.id), LoadResText(c.side))
        << c.position << " on column " << c.id;
  }
}

TEST_F(PositionSummaryActions, HeaderClicksSortAndDividerDoubleClicksFit) {
  Open();
  CListCtrl& list = m_view->GetListCtrl();
  // Sends the notification a real list control sends for a click on a heading. iSubItem is a
  // header position, so 2 is the account column.
  const auto clickHeading = [&](int position) {
    NMLISTVIEW click{};
    click.hdr.hwndFrom = list.GetSafeHwnd();
    click.hdr.code = LVN_COLUMNCLICK;
    click.iItem = -1;
    click.iSubItem = position;
    m_view->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&click));
  };
  ASSERT_EQ(m_view->GetSortIndex(), 2);
  // The size cell and the filler do not sort; the sort column reverses; another starts up.
  clickHeading(PsColumns::kSizeColumn + 1);
  clickHeading(91);
  // Both clicks must leave the index and the direction alone; a reversal alone would show in
  // IsAscending.
  EXPECT_EQ(m_view->GetSortIndex(), 2);
  EXPECT_TRUE(m_view->IsAscending());
  clickHeading(2);
  EXPECT_FALSE(m_view->IsAscending());
  EXPECT_EQ(ListedSymbols().front(), "AAPL/A2");
  clickHeading(5);
  EXPECT_EQ(m_view->GetSortIndex(), 5);
  EXPECT_TRUE(m_view->IsAscending());

  // Fitted to the widest text of the column (the symbols), 12 pixels wider.
  CClientDC dc(m_view);
  // The text is measured in the list's own font, as another one would give other widths than those
  // FitColumn works with.
  dc.SelectObject(list.GetFont());
  int widest = 0;
  for (int item = 0; item < Items(); ++item) {
    widest =
        std::max(widest, static_cast<int>(dc.GetTextExtent(m_view->GetItemCellText(item, 1)).cx));
  }
  m_view->FitColumn(1);
  EXPECT_EQ(list.GetColumnWidth(1), widest + 12);
  // A width dragged in the header reaches the totals list when the header says so.
  list.SetColumnWidth(3, 123);
  // The totals are a list of their own below the main one. A width has to be copied to it, or the
  // sums would no longer stand under their columns.
  m_frame->SendMessage(WM_ORV_COLUMN_WIDTH);
  EXPECT_EQ(m_frame->GetTotalsList()->GetColumnWidth(3), 123);

  // Dragged by its header with the right button, the window follows; no menu at the release.
  m_frame->MoveWindow(CRect(100, 100, 700, 400));
  CRect heading;
  m_view->GetHeader().GetItemRect(3, &heading);
  const CPoint press = heading.CenterPoint();
  m_view->OnHeaderMouse(kHeaderRightDown, press);
  // Pressing the button already records the position, as the heading under the cursor is what a
  // menu would refer to.
  EXPECT_EQ(m_view->GetClickedPosition(), 3);
  const CPoint to(press.x + 50, press.y + 30);
  m_view->OnHeaderMouse(kHeaderMouseMove, to);
  m_view->OnHeaderMouse(kHeaderRightUp, to);
  CRect moved;
  m_frame->GetWindowRect(&moved);
  // The window moves by the cursor's way of 50 and 30, and its size of 600 by 300 stays.
  EXPECT_EQ(moved, CRect(150, 130, 750, 430));
  EXPECT_TRUE(m_screen->Dialogs().Popups().empty());
}

TEST_F(PositionSummaryActions, TotalsListComesBackInStepAfterTheWheelAndFrameChanges) {
  Open();
  CListCtrl& list = m_view->GetListCtrl();
  CListCtrl* totals = m_frame->GetTotalsList();
  ASSERT_NE(totals, nullptr);
  ASSERT_EQ(totals->GetItemCount(), 1);
  // Makes the columns far wider than the window, as there must be room for a sideways scroll.
  list.SetColumnWidth(3, 3000);
  m_frame->SendMessage(WM_ORV_COLUMN_WIDTH);
  // Lets queued messages run, so that the checks see the final state and not one on its way.
  m_screen->Pump();
  // The left edge of the first row goes negative as a list scrolls right, which makes it a measure
  // of the scroll offset for either list.
  const auto rowLeft = [](const CListCtrl& control) {
    CRect row;
    control.GetItemRect(0, &row, LVIR_BOUNDS);
    return row.left;
  };
  // A sideways scroll lines the totals up once, however often it is synchronised.
  m_view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
  m_view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
  m_view->SendMessage(CPositionSummaryView::kHeaderSyncMsg);
  // Confirms that the list did scroll; with both lists at 0 the comparison after it would prove
  // nothing.
  ASSERT_LT(rowLeft(list), 0);
  EXPECT_EQ(rowLeft(*totals), rowLeft(list));
  // The list scrolled behind the header's back: the wheel and a frame change bring the totals
  // back in step.
  for (int path = 0; path < 2; ++path) {
    list.Scroll(CSize(40, 0));
    m_screen->Pump();
    // The direct scroll has to separate the two lists first, or bringing them back in step would
    // not be tested.
    ASSERT_NE(rowLeft(*totals), rowLeft(list));
    if (path == 0) {
      m_view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                          MAKELPARAM(10, 40));
    } else {
      m_view->SetWindowPos(
          static_cast<const CWnd*>(nullptr), 0, 0, 0, 0,
          SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    m_screen->Pump();
    EXPECT_EQ(rowLeft(*totals), rowLeft(list)) << "path " << path;
  }
}

TEST_F(PositionSummaryActions, RowsMoveByAltDragAndBandsSelectWhatTheyCross) {
  Open();
  m_frame->MoveWindow(CRect(0, 0, 800, 400));
  CListCtrl& list = m_view->GetListCtrl();
  const std::vector<std::string> rows = ListedSymbols();
  CRect first;
  list.GetItemRect(0, &first, LVIR_BOUNDS);
  const int height = first.Height();
  // A point inside the row, two pixels below its top edge. It serves both as the place to press
  // and as the place to drop.
  const auto middleOf = [&](int item) {
    CRect rect;
    list.GetItemRect(item, &rect, LVIR_BOUNDS);
    return CPoint(40, rect.top + 2);
  };
  CRect client;
  m_view->GetClientRect(&client);
  // Still inside the window but under the last row, which the height of 400 leaves room for with
  // four rows.
  const CPoint belowAll(40, client.bottom - 4);

  // The pressed Alt key makes a drag move a row instead of selecting. The state is held outside
  // the fixture and is released below before the band is tested.
  SetKeyState(VK_MENU, true, false);
  // Alt with two rows selected starts nothing.
  Select({0, 1});
  m_view->BeginDrag(0, middleOf(0));
  EXPECT_FALSE(m_view->IsMovingRow());
  // The first row dragged below the last one goes to the end, marked on its way.
  Select({0});
  m_view->BeginDrag(0, middleOf(0));
  ASSERT_TRUE(m_view->IsMovingRow());
  m_view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(belowAll.x, belowAll.y));
  EXPECT_TRUE(m_view->RowAt(3)->IsDropTarget);
  // Below the last row there is no row to drop in front of, so the last one is marked with the
  // drop going behind it.
  EXPECT_TRUE(m_view->RowAt(3)->DropAfter);
  m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(belowAll.x, belowAll.y));
  EXPECT_EQ(ListedSymbols(), (std::vector<std::string>{rows[1], rows[2], rows[3], rows[0]}));
  EXPECT_FALSE(m_view->RowAt(3)->IsDropTarget);
  // The mark follows the moved row to its new place at the end.
  EXPECT_EQ(list.GetSelectionMark(), 3);
  // Dropped on its own place, nothing moves; Escape ends a move on its way.
  Select({1});
  m_view->BeginDrag(1, middleOf(1));
  m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(middleOf(1).x, middleOf(1).y));
  EXPECT_EQ(ListedSymbols(), (std::vector<std::string>{rows[1], rows[2], rows[3], rows[0]}));
  m_view->BeginDrag(1, middleOf(1));
  MSG escape{};
  escape.hwnd = m_frame->GetSafeHwnd();
  escape.message = WM_KEYDOWN;
  escape.wParam = VK_ESCAPE;
  // The frame sees the key before it is dispatched, and the true result says it was used up by
  // ending the move.
  EXPECT_TRUE(m_frame->PreTranslateMessage(&escape));
  EXPECT_FALSE(m_view->IsMovingRow());
  SetKeyState(VK_MENU, false, false);

  // A band from the middle of the third row up to the middle of the first selects the rows
  // whose top or bottom edge it crosses, and the row under the cursor.
  m_global->Settings.General.ClickDrag = 1;
  Select({3});
  // Starts at 2.5 row heights and ends at 0.5, crossing the edges at 2 and 1. These belong to the
  // rows 2, 1 and 0, and row 3, selected beforehand, has to lose its selection.
  const CPoint from(40, first.top + 2 * height + height / 2);
  const CPoint to(40, first.top + height / 2);
  m_view->BeginDrag(2, from);
  m_view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
  m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  std::vector<int> selected;
  for (int item = 0; item < Items(); ++item) {
    if (list.GetItemState(item, LVIS_SELECTED)) selected.push_back(item);
  }
  EXPECT_EQ(selected, (std::vector<int>{0, 1, 2}));
}

TEST_F(PositionSummaryActions, DraggedRowsCarryTheirSymbolsUnderlyingsAndAccounts) {
  Quote("IBM", 150, 149.99, 150.01);
  Quote("MSFT", 400, 399.99, 400.01);
  Open();
  // Links the rows to the two quotes; AAPL is left without one for the last part.
  m_view->RelinkQuotes();
  std::vector<int> items;
  for (const char* key : {"MSFT-A1-E", "IBM-A1-E"}) items.push_back(m_view->FindRow(key)->Index);
  // Select wants the rows in list order here, while FindRow yields them in the order of the keys.
  std::sort(items.begin(), items.end());
  Select({items[0], items[1]});
  CDragAndDropInfo info;
  // The text is read back with the class that receives a drop, so both directions of the format
  // are covered.
  ASSERT_TRUE(info.DecodeFixString(m_view->BuildDragText()));
  ASSERT_EQ(info.Symbols.GetCount(), 2);
  EXPECT_EQ(info.ThirdTexts.GetHead(), "A1");
  EXPECT_EQ(info.SecondTexts.GetHead(), info.Symbols.GetHead())
      << "an equity is its own underlying";
  // Rows without a quote record travel not at all.
  Select({m_view->FindRow("AAPL-A2-E")->Index});
  EXPECT_TRUE(m_view->BuildDragText().IsEmpty());
}

// --- Order quantities, closing and cancelling --------------------------------------------------

TEST_F(PositionSummaryActions, DefaultOrderQuantityFollowsTheSymbolTheClassAndThePositionRule) {
  Open();
  Quote("LOT", 10, 9.99, 10.01)->UserValue2 = 200;  // the symbol's lot size
  auto& vur = m_global->Settings.VurGeneral;
  // Futures and options have a default of their own. The values 2 and 3 occur in no other rule, so
  // the result tells which rule was applied.
  m_global->Settings.Foe.DefQty = 2;
  m_global->Settings.Ooe.DefQty = 3;
  const CString buy = LoadResText(2709);
  const CString sell = LoadResText(2710);
  const CString shortSell = LoadResText(2711);
  struct SCase {
    const char* symbol;
    char instrument;
    int position;
    // A reference to one of the local texts above, which live as long as the table does.
    const CString& side;
    // A positive toClose is a percentage of the position and a negative one a fixed quantity: 25
    // closes 75 of 300, -100 closes 100. A toInc of -1 asks for the step to the next multiple of
    // toOpen, so 250 needs 50 and 300 needs 100.
    int toOpen, toClose, toInc;
    // Half of 301 is 150.5. Rounding up goes to the next full lot of 100, giving 200, and
    // otherwise the fraction is dropped, giving 150.
    bool roundUp;
    int quantity;
  };
  const SCase cases[] = {
      {"LOT", 'E', 300, sell, 100, 25, 100, false, 200},      // the lot size before all else
      {"LOT", 'O', 0, buy, 100, 25, 100, false, 200},         // even for an option
      {"IBM", 'O', 300, sell, 100, 25, 100, false, 3},        // options before the position rule
      {"IBM", 'F', -5, buy, 100, 25, 100, false, 2},          // and futures
      {"IBM", 'E', 0, sell, 100, 25, 100, false, 100},        // flat: QtyToOpen
      {"IBM", 'E', 300, sell, 100, 25, 100, false, 75},       // closing a share of it
      {"IBM", 'E', 300, sell, 100, -100, 100, false, 100},    // closing a fixed quantity
      {"IBM", 'E', 300, shortSell, 100, 25, 100, false, 75},  // any side but a buy closes a long
      {"IBM", 'E', 301, sell, 100, 50, 100, true, 200},       // half, lots rounded up
      {"IBM", 'E', 301, sell, 100, 50, 100, false, 150},      // half, rounded down
      {"IBM", 'E', -200, buy, 100, 25, 100, false, 50},       // a buy closes a short
      {"IBM", 'E', -200, sell, 100, 25, 70, false, 70},       // a sell adds to it
      {"IBM", 'E', 250, buy, 100, 25, -1, false, 50},         // up to the next lot of QtyToOpen
      {"IBM", 'E', 300, buy, 100, 25, -1, false, 100},        // strictly above the position
      {"IBM", 'E', 300, buy, 0, 25, -1, false, 0},            // no lot to go up to: none
  };
  for (const SCase& c : cases) {
    vur.QtyToOpen = c.toOpen;
    vur.QtyToClose = c.toClose;
    vur.QtyToInc = c.toInc;
    m_global->Settings.Misc.RoundUp = c.roundUp;
    EXPECT_EQ(m_view->DefaultOrderQty(c.side, c.symbol, c.position, c.instrument), c.quantity)
        << c.symbol << " " << c.instrument << " " << c.position << " " << c.side.GetString();
  }
}

TEST_F(PositionSummaryActions, CloseAndCancelCommandsNeedSymbolRowsThatAreNoLegs) {
  Open();
  // Asks the view for the state of a command as a menu does before it opens. A true result from
  // OnCmdMsg means that the view handles the command at all, which is checked apart from its being
  // enabled.
  const auto state = [&](UINT id) {
    CCmdUIQuery query(id);
    EXPECT_TRUE(m_view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &query, nullptr)) << id;
    return query.m_bEnabled != FALSE;
  };
  using View = CPositionSummaryView;
  const UINT perRow[] = {View::kCmdFlatten,        View::kCmdFlatten75,
                         View::kCmdFlatten50,      View::kCmdFlatten25,
                         View::kCmdFlattenOnClose, View::kCmdFlattenClosingPrice,
                         View::kCmdCancelAll,      View::kCmdCancelSellsAndShorts,
                         View::kCmdCancelAccount,  View::kCmdCancelGroup};
  // Clears the whole selection, so that each command is asked without a row to work on.
  m_view->GetListCtrl().SetItemState(-1, 0, LVIS_SELECTED);
  for (UINT id : perRow) EXPECT_FALSE(state(id)) << id << " without a row";
  EXPECT_TRUE(state(View::kCmdFlattenAll)) << "every row needs no selection";
  CPosRow* ibm = m_view->FindRow("IBM-A1-E");
  Select({ibm->Index});
  // Without a back-office group the group's cancel would take every row without one.
  EXPECT_FALSE(state(View::kCmdCancelGroup));
  // A group set on the row is what the group's cancel was waiting for, so now all commands of the
  // list are available.
  ibm->BoGroupId = "B1";
  for (UINT id : perRow) EXPECT_TRUE(state(id)) << id;
  CCmdUIQuery account(View::kCmdCancelAccount);
  m_view->OnCmdMsg(View::kCmdCancelAccount, CN_UPDATE_COMMAND_UI, &account, nullptr);
  // The entry names the account of the selected row, so the user sees whose orders are meant
  // before choosing it.
  EXPECT_EQ(account.m_strText, FormatResText(3882, "A1"));
  // A leg is closed and cancelled through its spread only.
  ibm->PosItem->Flags |= 1;
  for (UINT id : perRow) EXPECT_FALSE(state(id)) << id << " on a leg";
  ibm->PosItem->Flags &= ~1;
}

TEST_F(PositionSummaryActions, CloseAndCancelQuestionsNameTheKindAndTheShare) {
  Open();
  // Without these two settings the commands would act at once and there would be no question to
  // check.
  m_global->Settings.Misc.MultiCoverConfirm = true;
  m_global->Settings.Misc.MultiCxlConfirm = true;
  auto& dialogs = m_screen->Dialogs();
  struct SCase {
    UINT id;
    const char* text;
    const char* caption;
  } const cases[] = {
      {CPositionSummaryView::kCmdFlatten75, "Close all positions (75%) of",
       "Confirm Close All Positions (75%)"},
      {CPositionSummaryView::kCmdFlatten, "Close all positions of", "Confirm Close All Positions"},
      {CPositionSummaryView::kCmdFlattenAllLong, "Close all long positions of",
       "Confirm Close All long Positions"},
      {CPositionSummaryView::kCmdCancelBuys, "Cancel all buy orders", "Cancel All buy Orders"},
      {CPositionSummaryView::kCmdCancelAccount, "Cancel every open order of A1?",
       "Cancel Orders of A1"},
  };
  for (const auto& c : cases) {
    // Closing every long row selected them all.
    Select({m_view->FindRow("IBM-A1-E")->Index});
    // Each question is answered with No, so nothing is closed or cancelled and the next case finds
    // the same rows.
    dialogs.ExpectMessageBox(IDNO);
    const std::size_t asked = dialogs.Boxes().size();
    m_view->SendMessage(WM_COMMAND, c.id, 0);
    // Counting the boxes makes sure the last one belongs to this command and not to an earlier
    // case.
    ASSERT_EQ(dialogs.Boxes().size(), asked + 1) << c.id;
    const auto& box = dialogs.Boxes().back();
    EXPECT_NE(box.text.Find(c.text), -1) << box.text.GetString();
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.style & MB_DEFBUTTON2, static_cast<UINT>(MB_DEFBUTTON2)) << "No is preselected";
  }
}

// The closing order of a spread's group row: its size is the group's position in spreads of the
// order's leg ratio, halved or quartered toward zero, always a buy; a ratio of 0 sends nothing.
TEST(PositionSpreadOrder, TheGroupsPositionInSpreadsOfTheLegRatioIsBought) {
  using View = CPositionSummaryView;
  const struct {
    int position;
    int ratio;
    View::RowPart part;
    bool built;
    int quantity;
  } cases[] = {
      {10, 2, View::RowPart::kWhole, true, 5},   {10, 2, View::RowPart::kHalf, true, 2},
      {10, 2, View::RowPart::kQuarter, true, 1}, {-300, 1, View::RowPart::kWhole, true, 300},
      {0, 1, View::RowPart::kWhole, true, 0},    {10, 0, View::RowPart::kWhole, false, 0},
      {10, 2, View::RowPart::kNone, false, 0}};
  // Five spreads are 10 / 2. Half of them is 2.5, cut to 2, and a quarter is 1.25, cut to 1. The
  // sign is dropped, so -300 at a ratio of 1 also buys 300.
  CPositionItemEx group;
  group.Sym = "IBM 130119C100 130119C110";
  group.Acct = "A1";
  COrderUpdateItem spread;
  spread.Dest = "CBOE";
  spread.Tif = '0';
  for (const auto& c : cases) {
    group.Position = c.position;
    spread.LegRatioQty = c.ratio;
    COrderMsg order;
    EXPECT_EQ(View::BuildSpreadOrder(group, "X_O_A1_1", spread, c.part, 'S', 'U', order), c.built)
        << c.position << "/" << c.ratio;
    // A refused order is not looked at further, as its fields have no meaning then.
    if (!c.built) continue;
    EXPECT_EQ(order.Qty, c.quantity) << c.position << "/" << c.ratio;
    // The whole quantity is displayed; no part of the order is held back from view.
    EXPECT_EQ(order.Display, c.quantity);
    EXPECT_EQ(order.Side, 'B');
  }
  COrderMsg order;
  group.Position = 10;
  spread.LegRatioQty = 2;
  ASSERT_TRUE(
      View::BuildSpreadOrder(group, "X_O_A1_1", spread, View::RowPart::kWhole, 'M', 'C', order));
  EXPECT_EQ(order.OrderFlags2 & 0x8, 0x8);
  EXPECT_EQ(order.Source, 'M');
  EXPECT_EQ(order.Instrument, 'O');
  // The underlying is the leading word of the group's symbol, which goes on with the legs' own
  // parts.
  EXPECT_EQ(order.Underlying, "IBM");
  EXPECT_EQ(order.Acct, "A1");
  EXPECT_EQ(order.Dest, "CBOE");
  // The spread id ties the closing order to the group it came from, so its trades can be counted
  // there.
  EXPECT_EQ(order.SpreadId, "X_O_A1_1");
  EXPECT_EQ(order.CoverUncover, 'C');
  EXPECT_TRUE(order.CoverPos);
  EXPECT_EQ(order.TifSeconds, 0);
  // The digit stands for minutes: '3' gives 3 * 60 = 180 seconds and '5' gives 300, while the '0'
  // used above gives no time limit in seconds.
  for (const auto& [tif, seconds] : {std::pair{'3', 180}, std::pair{'5', 300}}) {
    spread.Tif = tif;
    COrderMsg timed;
    ASSERT_TRUE(
        View::BuildSpreadOrder(group, "X_O_A1_1", spread, View::RowPart::kWhole, 'S', 'U', timed));
    EXPECT_EQ(timed.Tif, tif);
    EXPECT_EQ(timed.TifSeconds, seconds);
  }
}

// An exercise is booked as two trades: the options leave the position at a price of 0, and the
// underlying shares are traded at the strike price.
TEST(PositionExercise, TheOptionsGoBackAndTheSharesTradeAtTheStrike) {
  CPositionItemEx record;
  record.Acct = "A1";
  record.Sym = "IBMX50";
  record.Instrument = 'O';
  CTestQuoteRecords optionRecords;
  CQuoteInfo& option = optionRecords.Add("R");
  option.Instrument = 'O';
  option.Underlying = "IBM";
  option.SetStrikePrice(50);
  option.ExpirationDate = "20270115";
  struct SCase {
    char putCall;
    int contractSize;
    int contracts;
    // A put hands the shares over, so they are sold; a call receives them, so they are bought. The
    // option side is a sale in both cases.
    char stockSide;
    int shares;
  } const cases[] = {
      {'P', 100, 3, 'S', 300},
      {'C', 100, 3, 'B', 300},
      {'C', 10, 2, 'B', 20},
      // A record without its contract size holds the usual hundred shares a contract.
      {'P', 0, 2, 'S', 200},
  };
  for (const SCase& c : cases) {
    option.PutCall = c.putCall;
    // Holds the shares in one contract, so 2 contracts of 10 give 20 shares. With 0 here the
    // hundred is used and 2 contracts give 200.
    option.NumberI10 = c.contractSize;
    CTradeMaintRqstMsg optionSide;
    CTradeMaintRqstMsg stockSide;
    BuildPsExerciseRequests(record, option, c.contracts, 'U', "20261216143000", optionSide,
                            stockSide);
    EXPECT_EQ(optionSide.Sym, "IBMX50");
    EXPECT_EQ(optionSide.Side, 'S');
    EXPECT_EQ(optionSide.Qty, c.contracts);
    EXPECT_EQ(optionSide.LmtPrice, 0);
    EXPECT_EQ(optionSide.Instrument, 'O');
    EXPECT_EQ(optionSide.Underlying, "IBM");
    EXPECT_EQ(optionSide.Maturity, "20270115");
    EXPECT_EQ(optionSide.StrikePrice, 50);
    EXPECT_EQ(optionSide.PutCall, c.putCall);
    // Marks the sale as closing. Without it the options might be taken for a new short position.
    EXPECT_EQ(optionSide.OpenClose, 'C');
    EXPECT_EQ(optionSide.CoverUncover, 'U');
    EXPECT_EQ(stockSide.Sym, "IBM");
    EXPECT_EQ(stockSide.Side, c.stockSide) << c.putCall;
    EXPECT_EQ(stockSide.Qty, c.shares) << c.contractSize;
    EXPECT_EQ(stockSide.ExecPrice, 50);
    EXPECT_EQ(stockSide.LmtPrice, 50);
    EXPECT_EQ(stockSide.Instrument, 'E');
    // Both trades carry the same account, marks and times, so they can be recognised as two halves
    // of one exercise.
    for (const CTradeMaintRqstMsg* side : {&optionSide, &stockSide}) {
      EXPECT_EQ(side->Acct, "A1");
      EXPECT_EQ(side->Action, 'A');
      EXPECT_EQ(side->PriceType, 5);
      EXPECT_EQ(side->Tif, 'D');
      EXPECT_EQ(side->Flags, 0x1000);
      EXPECT_EQ(side->Source, 'H');
      EXPECT_FALSE(side->ClearFlag);
      EXPECT_EQ(side->TradeTime, "20261216143000");
      EXPECT_EQ(side->OrderTime, "20261216143000");
    }
  }
}

TEST_F(PositionSummaryActions, ExerciseTakesOneUpToTheLongOptionPositionsContracts) {
  Open();
  CPositionMsg held = PositionMsg("A1", "IBMX50", 3, 0, -600);
  // The helper builds equities. The instrument has to be changed before the push, as it becomes
  // part of the row key IBMX50-A1-O.
  held.Instrument = 'O';
  Push(held);
  CPosRow* row = m_view->FindRow("IBMX50-A1-O");
  ASSERT_NE(row, nullptr);
  CTestQuoteRecords optionRecords;
  CQuoteInfo& option = optionRecords.Add("R");
  option.Instrument = 'O';
  option.PutCall = 'P';
  // The quote record is needed because the kind of option and the strike come from it and not from
  // the position.
  const auto enabled = [&] {
    CCmdUIQuery query(CPositionSummaryView::kCmdExercise);
    m_view->OnCmdMsg(CPositionSummaryView::kCmdExercise, CN_UPDATE_COMMAND_UI, &query, nullptr);
    return query.m_bEnabled != FALSE;
  };
  Select({row->Index});
  EXPECT_FALSE(enabled()) << "not without the option's quote record";
  row->QuoteInfo = optionRecords.Hold(&option);
  EXPECT_TRUE(enabled());
  Select({m_view->FindRow("IBM-A1-E")->Index});
  EXPECT_FALSE(enabled()) << "not on shares";
  Select({row->Index});

  // The trader's refusals keep the dialog open; the position itself is accepted.
  auto& dialogs = m_screen->Dialogs();
  CString shown;
  bool stayedOpen = true;
  dialogs.OnNextDialog([&](CWnd* dialog) {
    dialog->GetDlgItemText(CPsExerciseDlg::kQuantityEdit, shown);
    // The position is 3 contracts: 4 is more than held and 0 is nothing, and each is refused with
    // a text of its own.
    for (const auto& [typed, refusal] : {std::pair{"4", 6481}, std::pair{"0", 6479}}) {
      dialog->SetDlgItemText(CPsExerciseDlg::kQuantityEdit, typed);
      dialogs.ExpectMessageBox(IDOK, LoadResText(refusal));
      Click(dialog, IDOK);
      // Looked at right after each refusal, while the handler still runs, since the dialog is gone
      // once DoModal has returned.
      stayedOpen = stayedOpen && dialog->IsWindowVisible();
    }
    dialog->SetDlgItemText(CPsExerciseDlg::kQuantityEdit, "3");
    Click(dialog, IDOK);
  });
  m_view->SendMessage(WM_COMMAND, CPositionSummaryView::kCmdExercise, 0);
  EXPECT_EQ(dialogs.DialogsRun(), 1);
  // The dialog proposes the whole position, so simply confirming it exercises everything.
  EXPECT_EQ(shown, "3");
  EXPECT_TRUE(stayedOpen);
  // The option's record lives in this test's own scope while the window stays until TearDown, so
  // the row has to let go of it here.
  row->QuoteInfo.reset();
}

// The order windows of a row: the side's, or one that closes the whole position, half or a
// quarter of it with the closing side and size; the side windows follow the order-window
// setting, the closing ones always open for the row.
TEST_F(PositionSummaryActions, OrderWindowsFromARowProposeTheSideAndSizeThatCloseIt) {
  Open();
  // The quotes' answer names the rows' quote symbols.
  m_view->RelinkQuotes();
  // Stands in for the real order window: its frame class notes the arguments it was opened with,
  // so the test can read them from CTicketFrame::opened.
  CMultiDocTemplate ticket(376, RUNTIME_CLASS(CBaseDoc), RUNTIME_CLASS(CTicketFrame), nullptr);
  m_global->SetKindTemplate(101, &ticket);
  // The list is shared by all such frames and outlives a single test, so it is emptied before use.
  CTicketFrame::opened.clear();
  m_global->Settings.Misc.RoundUp = false;
  using View = CPositionSummaryView;
  const auto state = [&](UINT id) {
    CCmdUIQuery query(id);
    EXPECT_TRUE(m_view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &query, nullptr)) << id;
    return query.m_bEnabled != FALSE;
  };
  const struct {
    const char* row;
    UINT command;
    UINT side;
    // IBM is 150 long: selling closes it with 150, 75 or 37, as 37.5 is rounded down. AAPL is 300
    // short and is closed by buying 300. A plain side window proposes no size, hence the 0.
    int quantity;
  } cases[] = {{"IBM-A1-E", View::kCmdCloseWindow, 2710, 150},
               {"IBM-A1-E", View::kCmdHalfWindow, 2710, 75},
               {"IBM-A1-E", View::kCmdQuarterWindow, 2710, 37},
               {"AAPL-A2-E", View::kCmdCloseWindow, 2709, 300},
               {"AAPL-A2-E", View::kCmdShortWindow, 2711, 0}};
  for (const auto& c : cases) {
    Select({m_view->FindRow(c.row)->Index});
    ASSERT_TRUE(state(c.command)) << c.command;
    CTicketFrame::opened.clear();
    m_view->SendMessage(WM_COMMAND, c.command, 0);
    ASSERT_EQ(CTicketFrame::opened.size(), 1u) << c.row << " " << c.command;
    const SWindowArgs& args = CTicketFrame::opened[0];
    EXPECT_EQ(args.symbol, CString(c.row).Left(CString(c.row).Find('-')));
    // The third character from the end of a key such as IBM-A1-E is the account's digit.
    EXPECT_EQ(args.account, c.row[std::strlen(c.row) - 3] == '1' ? "A1" : "A2");
    EXPECT_EQ(args.side, LoadResText(c.side)) << c.command;
    EXPECT_EQ(args.quantity, c.quantity) << c.command;
  }
  // A flat row has nothing to close.
  Select({m_view->FindRow("TSLA-A2-E")->Index});
  EXPECT_FALSE(state(View::kCmdCloseWindow));
  EXPECT_TRUE(state(View::kCmdBuyWindow));
  // With the list order window chosen and no list switch a side opens nothing; closing still
  // opens the row's window.
  m_global->Settings.General.OeWnd = 1;
  Select({m_view->FindRow("IBM-A1-E")->Index});
  CTicketFrame::opened.clear();
  m_view->SendMessage(WM_COMMAND, View::kCmdBuyWindow, 0);
  EXPECT_TRUE(CTicketFrame::opened.empty());
  m_view->SendMessage(WM_COMMAND, View::kCmdCloseWindow, 0);
  EXPECT_EQ(CTicketFrame::opened.size(), 1u);
  m_global->Settings.General.OeWnd = 0;
  // The template is a local object, so its windows are destroyed and its registration removed
  // before it goes. This takes the fixture's window along, which is why TearDown checks the
  // handle.
  WindowManager::Get().DestroyAll();
  m_global->SetKindTemplate(101, nullptr);
}

TEST_F(PositionSummaryActions, WindowKeysCloseEveryRowOfTheirKind) {
  Open();
  m_global->Settings.Misc.MultiCoverConfirm = true;
  // The keys act on a trader's station; the station type is set here without a login.
  m_global->SetLoginStationTypeForTest('T');
  const struct {
    int action;
    const char* caption;
  } keys[] = {{19, "Confirm Close All Positions"},
              {20, "Confirm Close All long Positions"},
              {21, "Confirm Close All short sale Positions"},
              {58, "Confirm Close All puts Positions"},
              {59, "Confirm Close All calls Positions"}};
  std::vector<CHotKeyRow> rows;
  for (const auto& k : keys) {
    // The reference is used before the next row is added, as a growing vector may move its
    // elements.
    CHotKeyRow& row = rows.emplace_back();
    // The new row is already counted, so size() - 1 is its index. Command ids and keys both run on
    // from their first value, the keys from F5 to F9.
    row.CommandId = static_cast<WORD>(CHotKeyTable::kFirstCommandId + rows.size() - 1);
    row.KeyCode = static_cast<WORD>(VK_F5 + rows.size() - 1);
    row.Category = CHotKeyRow::kCategoryWindow;
    row.Action = k.action;
  }
  ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, rows));
  m_global->HotKeys.Mode = 2;
  // The table is read from the file just written, so the file has to exist before this call.
  m_global->HotKeys.BuildAccelerators(true, false);
  auto& dialogs = m_screen->Dialogs();
  // Takes the path of a real key stroke, through the frame's PreTranslateMessage; a true result
  // means the key was recognised and used up.
  const auto press = [&](const CHotKeyRow& key) {
    MSG msg{};
    msg.hwnd = m_view->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = key.KeyCode;
    return m_frame->PreTranslateMessage(&msg) != FALSE;
  };
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    // One row is selected before each key, so a full selection afterwards is the key's doing.
    Select({m_view->FindRow("IBM-A1-E")->Index});
    dialogs.ExpectMessageBox(IDNO);
    const std::size_t asked = dialogs.Boxes().size();
    ASSERT_TRUE(press(rows[i]));
    ASSERT_EQ(dialogs.Boxes().size(), asked + 1) << keys[i].action;
    EXPECT_EQ(dialogs.Boxes().back().caption, keys[i].caption);
    EXPECT_EQ(m_view->GetListCtrl().GetSelectedCount(), static_cast<UINT>(Items()))
        << "every row is taken";
  }
  // A supervising station closes nothing from a key either.
  m_global->SetLoginStationTypeForTest('S');
  const std::size_t asked = dialogs.Boxes().size();
  // The key is still recognised, but no question appears, so nothing was set in motion. The
  // confirmation setting is still on and would have raised one.
  ASSERT_TRUE(press(rows[0]));
  EXPECT_EQ(dialogs.Boxes().size(), asked);
}

}  // namespace
