// The stock watch in a logged-in station against the loopback order and quote servers: opened
// from the main window's menu, symbols typed in, quotes from the quote server on its rows, a
// closing order from the window acknowledged, and its rows back after a close and a reopen.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>

#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/SpreadInfo.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/market/SpreadDialogs.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "manager/market/SwColumns.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "platform/profile/Profile.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"

namespace {

class StockWatchSession : public LoggedInSession {
 protected:
  void LogInWithBook() {
    LogIn([](COrderServer& server) {
      server.SetBook(COrderServer::DemoBook());
      server.SetStationType('M');
    });
  }
  CStockWatchFrame* OpenFromMenu() {
    MainFrame().SendMessage(WM_COMMAND, CMainFrame::kCmdStockWatch);
    return dynamic_cast<CStockWatchFrame*>(m_global->FindFrameOfKind(CStockWatchFrame::kKind));
  }
  // The window opened from the menu with `lines` entered, once their quotes are in.
  CStockWatchFrame* OpenWith(std::initializer_list<const char*> lines) {
    CStockWatchFrame* frame = OpenFromMenu();
    if (!frame) return nullptr;
    for (const char* line : lines) frame->GetView()->AddEnteredRow(line);
    EXPECT_TRUE(WaitFor([&] { return AllQuoted(*frame->GetView()); }));
    return frame;
  }
  // How many registering requests named the symbol's stream since the window opened.
  int RequestsFor(const CString& sym) const {
    int count = 0;
    const auto& requests = m_quoteServer->GetQuoteRequests();
    for (std::size_t i = m_firstRequest; i < requests.size(); ++i) {
      const auto& request = requests[i];
      if (!request.registering) continue;
      for (const CString& s : request.syms) count += s == sym + "@*" || s == sym;
    }
    return count;
  }
  bool AllQuoted(CStockWatchView& view) {
    for (int i = 0; i < view.GetRowCount(); ++i) {
      const CSwRow* row = view.GetRow(i);
      if (!row->Is(CSwRow::kTextLine) && !row->symbol.IsEmpty() && !row->quoteInfo) return false;
    }
    return true;
  }
  // A hot key that buys 100 of the selected line's symbol at 150.25 on F2.
  static CHotKeyRow BuyKey(int repeat) {
    CHotKeyRow buy;
    buy.FormatMark = true;
    buy.CommandId = 11000;
    buy.KeyCode = VK_F2;
    buy.Category = CHotKeyRow::kCategoryOrder;
    buy.Action = 1;
    buy.Quantity = 100;
    buy.Symbol = CHotKeyTable::MarkerCurrent();
    buy.PriceBase = "150.25";
    buy.Account = "DEMO1";
    buy.Destination = "ARCA";
    buy.TimeInForce = "DAY";
    buy.RepeatCount = repeat;
    return buy;
  }
  void UseHotKeys(const std::vector<CHotKeyRow>& keys) {
    ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, keys));
    m_global->Settings.HotKeys.Enable = true;
    m_global->HotKeys.Mode = 1;
    m_global->HotKeys.BuildAccelerators(true, false);
  }
  // The key pressed in the window's list, with the line `item` selected.
  static void Select(CStockWatchView& view, int item) {
    CListCtrl& list = view.GetListCtrl();
    list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetSelectionMark(item);
  }
  static bool Press(CStockWatchFrame& frame, UINT vk) {
    MSG msg{};
    msg.hwnd = frame.GetView()->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    return frame.PreTranslateMessage(&msg) != FALSE;
  }
  std::size_t m_firstRequest = 0;
};

TEST_F(StockWatchSession, LiveQuotesReachTheRowsAndAClosingOrderIsAcknowledged) {
  LogInWithBook();
  CStockWatchFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CStockWatchView& view = *frame->GetView();
  // The station's own request (its positions' symbols) is not the window's.
  ASSERT_TRUE(WaitFor([&] { return !m_quoteServer->GetQuoteRequests().empty(); }));
  m_firstRequest = m_quoteServer->GetQuoteRequests().size();
  // The window asks for the close price in place of the last trade when the settings say so.
  m_global->Settings.General.UseClosePrice = true;
  for (const char* line : {"IBM", "ORCL", "*Tech", "INTC"}) view.AddEnteredRow(line);
  ASSERT_TRUE(WaitFor([&] { return AllQuoted(view); }));
  const auto& asked = m_quoteServer->GetQuoteRequests();
  ASSERT_GT(asked.size(), m_firstRequest);
  for (std::size_t i = m_firstRequest; i < asked.size(); ++i)
    EXPECT_EQ(asked[i].specialInst & 1, 1);
  m_global->Settings.General.UseClosePrice = false;
  view.AddEnteredRow("ORCL");
  view.AddEnteredRow("IBM");
  ASSERT_TRUE(WaitFor([&] { return AllQuoted(view); }));
  // A second line of a symbol is answered from the cache.
  EXPECT_EQ(RequestsFor("ORCL"), 1);
  EXPECT_EQ(RequestsFor("INTC"), 1);

  // The quote server's next quotes of IBM, with their ticks, reach both IBM lines.
  frame->OnFastTimer2();
  const long long repainted = view.GetRepaintedRowCount();
  for (int tick = 1; tick <= 3; ++tick) m_quoteServer->PushQuote("IBM");
  // The walk comes back to a price it left, so the first quote may already show the third's
  // last price: the volume, which every trade raises, tells the third quote from the others.
  const CQuoteMsg third = CQuoteServer::MakeQuote("IBM", 3);
  const double last = third.LastPrice;
  ASSERT_TRUE(WaitFor([&] { return view.GetRow(0)->quoteInfo->Volume == third.Volume; }));
  ASSERT_LT(std::fabs(view.GetRow(0)->quoteInfo->LastPrice - last), 1e-6);
  EXPECT_EQ(view.GetCellText(*view.GetRow(0), swcol::kLast),
            m_global->FormatPriceEx(last, view.GetDisplayPrecision()));
  EXPECT_EQ(view.GetCellText(*view.GetRow(5), swcol::kLast),
            view.GetCellText(*view.GetRow(0), swcol::kLast));
  EXPECT_NE(view.GetRow(0)->lastColors[0], 0u);
  // Moved bids show in the up or down colour.
  const char bidTick = view.GetRow(0)->quoteInfo->BidTick;
  ASSERT_TRUE(bidTick == 'U' || bidTick == 'D');
  EXPECT_EQ(view.GetCellColors(*view.GetRow(0), swcol::kBid, nullptr),
            bidTick == 'U' ? view.Settings().posColor : view.Settings().negColor);
  // Three quotes for two lines: each line is repainted once, on the 250 ms tick.
  EXPECT_EQ(view.QueuedCount(), 2);
  Advance(250);
  EXPECT_EQ(view.QueuedCount(), 0);
  EXPECT_EQ(view.GetRepaintedRowCount() - repainted, 2);

  // Both IBM lines selected: the position is closed once (the close without a question is
  // for one line only).
  CListCtrl& list = view.GetListCtrl();
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(5, LVIS_SELECTED, LVIS_SELECTED);
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  view.SendMessage(WM_COMMAND, CStockWatchView::kCmdClose);
  ASSERT_TRUE(WaitFor([&] {
    const CPositionItemEx* p = m_global->Cache.Positions().FindPositionItem("IBM", "DEMO1", 'E');
    return p && p->Position == 0;
  }));
  ASSERT_EQ(m_orderServer->GetOrderMsgs().size(), before + 1);
  const COrderMsg& sent = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(sent.Sym, "IBM");
  EXPECT_EQ(sent.Side, 'S');
  EXPECT_EQ(sent.Qty, 500);
}

TEST_F(StockWatchSession, TheMarketsFiguresAndThePositionsResultsFillTheirColumns) {
  LogInWithBook();
  CStockWatchFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CStockWatchView& view = *frame->GetView();
  for (const char* line : {"IBM", "ORCL"}) view.AddEnteredRow(line);
  ASSERT_TRUE(WaitFor([&] { return AllQuoted(view); }));
  const CSwRow& ibm = *view.GetRow(0);
  const int precision = view.GetDisplayPrecision();
  const CQuoteServer::SFundamentals f = CQuoteServer::MakeFundamentals("IBM");
  CString avgVolume;
  avgVolume.Format("%d", f.avgVolume);
  EXPECT_EQ(view.GetCellText(ibm, swcol::kAvgVolume), avgVolume + "K");
  const int refColumns[] = {swcol::kRefPrice1, swcol::kRefPrice2, swcol::kRefPrice3};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(view.GetCellText(ibm, refColumns[i]),
              m_global->FormatPriceEx(f.refPrices[i], precision))
        << refColumns[i];
  }
  EXPECT_EQ(view.GetCellText(ibm, swcol::kRefPrice4), m_global->FormatPriceEx(0, precision));
  EXPECT_EQ(view.GetCellText(ibm, swcol::kQuoteNumber),
            m_global->FormatNumberGrouped(f.quoteNumber, 0, 0, true));
  EXPECT_EQ(view.GetCellText(ibm, swcol::kAlertQty), "") << "no imbalance yet";

  // An imbalance on the sell side shows its size.
  CAlert2Msg alert;
  alert.Symbol = "IBM";
  alert.ListName = CCodeTexts::GetMarketText(ibm.quoteInfo.get(), false);
  alert.StatusBits = 2;
  alert.Qty4 = 25000;
  m_global->Cache.UpdateExchAlert(&alert);
  EXPECT_EQ(view.GetCellText(ibm, swcol::kAlertQty), m_global->FormatQuantity(25000));

  // Sorting by the imbalance orders by its signed size: the sell imbalance of IBM below
  // ORCL's none, a buy imbalance of ORCL above it; the header click reverses.
  view.SortByColumn(swcol::kAlertQty);
  EXPECT_EQ(view.GetRow(0)->symbol, "IBM");
  CAlert2Msg buy;
  buy.Symbol = "ORCL";
  buy.ListName = CCodeTexts::GetMarketText(view.GetRow(1)->quoteInfo.get(), false);
  buy.StatusBits = 1;
  buy.Qty3 = 4000;
  m_global->Cache.UpdateExchAlert(&buy);
  view.SortByColumn(swcol::kAlertQty);
  EXPECT_EQ(view.GetRow(0)->symbol, "ORCL") << "descending: the buy imbalance first";
  view.SortByColumn(swcol::kAlertQty);
  EXPECT_EQ(view.GetRow(0)->symbol, "IBM");
  EXPECT_EQ(view.GetRow(1)->symbol, "ORCL");

  // The long 500 IBM of the book: its results, and zeros for ORCL without a position.
  // The periodic recalculation sums the accounts' positions by symbol.
  ASSERT_TRUE(WaitFor([&] {
    Advance(1000);
    return ibm.itemInfo != nullptr && ibm.itemInfo->GrossValue > 0;
  })) << (ibm.itemInfo ? ibm.itemInfo->GrossValue : -1);
  const CItemInfo& holder = *ibm.itemInfo;
  const std::pair<int, double> results[] = {
      {swcol::kRealized, holder.Real},     {swcol::kUnrealized, holder.Unrealized},
      {swcol::kTotalPnl, holder.TotalPnl}, {swcol::kNetValue, holder.NetValue},
      {swcol::kExposure, holder.Exposure}, {swcol::kGrossValue, holder.GrossValue},
  };
  for (const auto& [column, value] : results) {
    EXPECT_EQ(view.GetCellText(ibm, column), m_global->FormatNumberGrouped(value, 2, 2, true))
        << column;
    EXPECT_EQ(view.GetCellText(*view.GetRow(1), column), "0.00") << column;
  }
  EXPECT_EQ(view.GetCellText(ibm, swcol::kPnlPerShare),
            m_global->FormatNumber(holder.AvgUnrealPerShare, 4));

  // Sorting by gross value puts the position first when descending, last when ascending.
  view.SortRows(swcol::kGrossValue, true);
  EXPECT_EQ(view.GetRow(1)->symbol, "IBM");
  view.SortRows(swcol::kGrossValue, false);
  EXPECT_EQ(view.GetRow(0)->symbol, "IBM");
}

TEST_F(StockWatchSession, TheWindowMenuOpensTheSelectedLinesOrderWindowWithItsQuote) {
  LogInWithBook();
  CStockWatchFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CStockWatchView& view = *frame->GetView();
  for (const char* line : {"*Tech", "IBM"}) view.AddEnteredRow(line);
  ASSERT_TRUE(WaitFor([&] { return AllQuoted(view); }));
  Select(view, 1);
  frame->SendMessage(WM_COMMAND, CStockWatchFrame::kCmdOrderWindow);
  auto* ticket = dynamic_cast<CLevelOneFrame*>(m_global->FindFrameOfKind(CLevelOneFrame::kKind));
  ASSERT_NE(ticket, nullptr);
  // The ticket asks the quote server for the symbol and shows its quote.
  ASSERT_TRUE(WaitFor([&] { return ticket->GetRow().quoteInfo != nullptr; }));
  EXPECT_EQ(ticket->GetRow().quoteInfo->Sym, "IBM");
  // With the menu bar hidden the window saves it so.
  frame->SendMessage(WM_COMMAND, CStockWatchFrame::kCmdToggleMenu);
  view.SaveSettings(false, false);
  const CString bars =
      GetProfileText(m_global->GetLayoutFileName(), frame->GetSection(), "ControlBars", "");
  EXPECT_EQ(bars.Mid(0, 4), "1,0,") << bars;
}

TEST_F(StockWatchSession, ALayoutSaveKeepsTheOpenWindowsQuotesComing) {
  LogInWithBook();
  ASSERT_TRUE(WriteUtf16TextFile("ibm.lst", {CString("IBM")}));
  CStockWatchFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CStockWatchView& view = *frame->GetView();
  ASSERT_TRUE(view.LoadListFile("ibm.lst", true, true));
  ASSERT_TRUE(WaitFor([&] { return AllQuoted(view); }));
  view.AddEnteredRow("MSFT");
  ASSERT_TRUE(WaitFor([&] { return AllQuoted(view); }));
  // The layout is saved with the window open: its changed list goes to its file unasked.
  m_global->SaveLayoutWindows();
  EXPECT_FALSE(view.IsModified());
  EXPECT_TRUE(m_global->Cache.RegTable.IsKeyRegistered("IBM@*"));
  const double last = CQuoteServer::MakeQuote("IBM", 1).LastPrice;
  m_quoteServer->PushQuote("IBM");
  ASSERT_TRUE(
      WaitFor([&] { return std::fabs(view.GetRow(0)->quoteInfo->LastPrice - last) < 1e-6; }));
}

TEST_F(StockWatchSession, AWindowOf250SymbolsSubscribesEachOnceAndReopensAsItWasClosed) {
  LogInWithBook();
  std::vector<CString> lines;
  // Letters only: a symbol ending in a month letter and a digit would name a future.
  for (int i = 0; i < 250; ++i) {
    const char name[] = {'W', static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26), 0};
    lines.emplace_back(name);
    m_quoteServer->List(name);
  }
  ASSERT_TRUE(WriteUtf16TextFile("watch.lst", lines));
  CStockWatchFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CStockWatchView& view = *frame->GetView();
  ASSERT_TRUE(WaitFor([&] { return !m_quoteServer->GetQuoteRequests().empty(); }));
  m_firstRequest = m_quoteServer->GetQuoteRequests().size();
  ASSERT_TRUE(view.LoadListFile("watch.lst", true, true));
  ASSERT_TRUE(WaitFor([&] { return AllQuoted(view); }));
  std::map<CString, int> requested;
  const auto& requests = m_quoteServer->GetQuoteRequests();
  for (std::size_t i = m_firstRequest; i < requests.size(); ++i) {
    const auto& request = requests[i];
    if (request.registering) {
      for (const CString& sym : request.syms) ++requested[sym];
    }
  }
  EXPECT_EQ(requested.size(), 250u);
  for (const auto& [sym, count] : requested) EXPECT_EQ(count, 1) << sym.Str();

  frame->OnFastTimer2();
  const long long repainted = view.GetRepaintedRowCount();
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 250; i += 5) m_quoteServer->PushQuote(lines[static_cast<std::size_t>(i)]);
  }
  // Each push is the symbol's next trade: row 245 had its third, whose price differs from the
  // snapshot's.
  const double last = CQuoteServer::MakeQuote(lines[245], 3).LastPrice;
  ASSERT_TRUE(
      WaitFor([&] { return std::fabs(view.GetRow(245)->quoteInfo->LastPrice - last) < 1e-6; }));
  EXPECT_EQ(view.QueuedCount(), 50);
  Advance(250);
  EXPECT_EQ(view.GetRepaintedRowCount() - repainted, 50) << "one repaint per row per tick";

  // The user widens a column and closes the window; a new window starts as this one was.
  view.GetListCtrl().SetColumnWidth(swcol::kVolume, 123);
  frame->SendMessage(WM_CLOSE);
  m_loop->PumpPending();
  EXPECT_EQ(m_global->FindFrameOfKind(CStockWatchFrame::kKind), nullptr);
  EXPECT_FALSE(m_global->Cache.RegTable.IsKeyRegistered(lines[0] + "@*"));
  CStockWatchFrame* again = OpenFromMenu();
  ASSERT_NE(again, nullptr);
  CStockWatchView& reopened = *again->GetView();
  ASSERT_EQ(reopened.GetRowCount(), 250);
  EXPECT_EQ(reopened.GetRow(249)->symbol, lines[249]);
  EXPECT_EQ(reopened.GetListCtrl().GetColumnWidth(swcol::kVolume), 123);
  EXPECT_EQ(reopened.GetListCtrl().GetColumnWidth(swcol::kOpen), 0);
  ASSERT_TRUE(WaitFor([&] { return AllQuoted(reopened); }));
}

TEST_F(StockWatchSession, APickedSpreadFollowsItsLegsQuotes) {
  ASSERT_TRUE(WriteUtf16TextFile(CSpreadInfo::kSpreadsFile,
                                 {"IBM:ORCL,IBM,ORCL,2,2,0,0,0,2,0.000000,1.000000,1.000000"}));
  LogInWithBook();
  CStockWatchFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CStockWatchView& view = *frame->GetView();
  m_dialogs.OnNextDialog([](CWnd* list) {
    auto& items = *static_cast<CListCtrl*>(list->GetDlgItem(CSpreadListDlg::kList));
    items.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    items.SetSelectionMark(0);
    list->SendMessage(WM_COMMAND, IDOK, 0);
  });
  view.SendMessage(WM_COMMAND, CStockWatchView::kCmdSpreadList);
  ASSERT_EQ(view.GetRowCount(), 1);
  const CSwRow& row = *view.GetRow(0);
  ASSERT_NE(row.spreadInfo, nullptr);
  const CSpreadInfo& spread = *row.spreadInfo;
  // The legs are asked of the quote server and their snapshots give the spread its value.
  ASSERT_TRUE(WaitFor([&] {
    return spread.Leg1 && spread.Leg1->LastPrice != 0 && spread.Leg2 && spread.Leg2->LastPrice != 0;
  }));
  const auto expected = [&] { return spread.Leg1->LastPrice - spread.Leg2->LastPrice; };
  EXPECT_NEAR(spread.Value, expected(), 1e-9);
  // A pushed quote of one leg moves the row's value, painted on the next 250 ms tick.
  for (int tick = 1; tick <= 2; ++tick) m_quoteServer->PushQuote("ORCL");
  const double orcl = CQuoteServer::MakeQuote("ORCL", 2).LastPrice;
  ASSERT_TRUE(WaitFor([&] { return std::fabs(spread.Leg2->LastPrice - orcl) < 1e-6; }));
  EXPECT_NEAR(spread.Value, expected(), 1e-9);
  Advance(250);
  EXPECT_EQ(view.GetCellText(row, swcol::kLast),
            m_global->FormatPriceEx(expected(), view.GetDisplayPrecision()));
}

// The quantities kept per symbol in an earlier run are what the window proposes after start-up.
TEST_F(StockWatchSession, QuantitiesKeptPerSymbolInAnEarlierRunAreProposedAfterStartUp) {
  ASSERT_TRUE(WriteUtf16TextFile(".\\$OrvSymInfo.dat", {"1=IBM~2=700~"}));
  LogInWithBook();
  m_global->Settings.VurGeneral.QtyPerSym = true;
  m_global->Settings.VurGeneral.QtyToOpen = 300;
  CStockWatchFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  const CString buy = LoadResText(2709);
  EXPECT_EQ(frame->GetView()->GetDefaultQuantity("IBM", buy, 0, 'E'), 700);
  EXPECT_EQ(frame->GetView()->GetDefaultQuantity("ORCL", buy, 0, 'E'), 300);
}

// Spreads deleted in the editor, or given other legs in the file, let go of the legs they had:
// a quote of an old leg after the row is gone must not reach a freed spread.
TEST_F(StockWatchSession, ReloadedSpreadsMoveToTheirNewLegsAndLeaveTheOldOnes) {
  ASSERT_TRUE(WriteUtf16TextFile(CSpreadInfo::kSpreadsFile,
                                 {"GONE,IBM,ORCL,0,0,0,0,0,0,1.000000,0.000000,0.000000",
                                  "MOVED,INTC,ORCL,0,0,0,0,0,0,1.000000,0.000000,0.000000"}));
  LogInWithBook();
  CStockWatchFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CStockWatchView& view = *frame->GetView();
  for (int pick = 0; pick < 2; ++pick) {
    m_dialogs.OnNextDialog([pick](CWnd* list) {
      auto& items = *static_cast<CListCtrl*>(list->GetDlgItem(CSpreadListDlg::kList));
      items.SetItemState(pick, LVIS_SELECTED, LVIS_SELECTED);
      items.SetSelectionMark(pick);
      list->SendMessage(WM_COMMAND, IDOK, 0);
    });
    view.SendMessage(WM_COMMAND, CStockWatchView::kCmdSpreadList);
  }
  ASSERT_EQ(view.GetRowCount(), 2);
  CSpreadInfo& gone = *view.GetRow(0)->spreadInfo;
  CSpreadInfo& moved = *view.GetRow(1)->spreadInfo;
  ASSERT_TRUE(WaitFor([&] { return gone.Value != 0 && moved.Value != 0; }));
  CQuoteInfo* orcl = m_global->Cache.FindQuoteInfo("ORCL");
  ASSERT_NE(orcl, nullptr);
  ASSERT_EQ(orcl->Spreads().size(), 2u);

  // MOVED now pairs INTC with MSFT; GONE is deleted in the editor and the file saved.
  ASSERT_TRUE(WriteUtf16TextFile(CSpreadInfo::kSpreadsFile,
                                 {"GONE,IBM,ORCL,0,0,0,0,0,0,1.000000,0.000000,0.000000",
                                  "MOVED,INTC,MSFT,0,0,0,0,0,0,1.000000,0.000000,0.000000"}));
  m_dialogs.OnNextDialog([](CWnd* editor) {
    auto& items = *static_cast<CListCtrl*>(editor->GetDlgItem(CSpreadListDlg::kList));
    items.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    items.SetSelectionMark(0);
    editor->SendMessage(WM_COMMAND, CSpreadListDlg::kDelete, 0);
    editor->SendMessage(WM_COMMAND, IDOK, 0);
  });
  MainFrame().SendMessage(WM_COMMAND, CMainFrame::kCmdSpreadList);
  EXPECT_TRUE(orcl->Spreads().empty()) << "neither spread uses ORCL any more";
  EXPECT_EQ(gone.Leg1, nullptr);
  EXPECT_EQ(gone.Value, 0);
  ASSERT_NE(moved.Leg2, nullptr);
  EXPECT_EQ(moved.Leg2->Sym, "MSFT");
  ASSERT_TRUE(WaitFor([&] { return moved.Leg2->LastPrice != 0; })) << "the new leg is asked for";
  EXPECT_NEAR(moved.Value, moved.Leg1->LastPrice - moved.Leg2->LastPrice, 1e-9);

  for (int row = 1; row >= 0; --row) {
    Select(view, row);
    view.SendMessage(WM_COMMAND, CStockWatchView::kCmdDeleteRow);
  }
  ASSERT_EQ(view.GetRowCount(), 0);
  for (const char* sym : {"IBM", "ORCL", "INTC", "MSFT"}) {
    if (const CQuoteInfo* leg = m_global->Cache.FindQuoteInfo(sym)) {
      EXPECT_TRUE(leg->Spreads().empty()) << sym;
    }
  }
  // The old legs' next quotes recompute no spread.
  const double before = orcl->LastPrice;
  m_quoteServer->PushQuote("ORCL");
  m_quoteServer->PushQuote("IBM");
  ASSERT_TRUE(WaitFor([&] { return orcl->LastPrice != before; }));
}

TEST_F(StockWatchSession, AHotKeyOnALineSendsItsOrdersAndTheServerAcknowledgesThem) {
  LogInWithBook();
  // The station may repeat hot-key orders, and asks before it does.
  m_global->StationCfg.Features |= 0x2000000;
  m_global->Settings.Misc.HkRepeatBox = true;
  CHotKeyRow close = BuyKey(1);
  close.CommandId = 11001;
  close.KeyCode = VK_F3;
  close.Action = 7;  // the side and quantity that close the position
  UseHotKeys({BuyKey(2), close});

  CStockWatchFrame* frame = OpenWith({"ORCL", "IBM"});
  ASSERT_NE(frame, nullptr);
  CStockWatchView& view = *frame->GetView();
  Select(view, 1);
  const auto press = [&](UINT vk) { return Press(*frame, vk); };

  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  m_dialogs.ExpectMessageBox(IDYES, FormatResText(2899, 2));
  ASSERT_TRUE(press(VK_F2));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrders().size() == 2; }));
  ASSERT_EQ(m_orderServer->GetOrderMsgs().size(), before + 2);
  for (std::size_t i = before; i < before + 2; ++i) {
    const COrderMsg& sent = m_orderServer->GetOrderMsgs()[i];
    EXPECT_EQ(sent.Sym, "IBM");
    EXPECT_EQ(sent.Side, 'B');
    EXPECT_EQ(sent.Qty, 100);
    EXPECT_DOUBLE_EQ(sent.LmtPrice, 150.25);
    EXPECT_EQ(sent.Acct, "DEMO1");
    EXPECT_EQ(sent.Dest, "ARCA");
    EXPECT_EQ(sent.Tif, 'D');
    EXPECT_EQ(sent.Source, 'C');
  }
  // Both come back to the station under the server's record ids.
  for (const auto& order : m_orderServer->GetOrders()) {
    const int id = order->RecordId;
    EXPECT_TRUE(WaitFor([&] { return m_global->Cache.FindOrderByNumber(id) != nullptr; })) << id;
  }

  // The server fills them: the long position of 500 grows to 700, which the closing key sells.
  const auto position = [&] {
    const CPositionItemEx* p = m_global->Cache.Positions().FindPositionItem("IBM", "DEMO1", 'E');
    return p ? p->Position : -1;
  };
  ASSERT_TRUE(WaitFor([&] { return position() == 700; }));
  // With confirmation on, only the order the trader confirms goes out: declined first, then sent.
  m_global->Settings.Misc.OrderConfirm = true;
  for (int answer : {IDCANCEL, IDOK}) {
    m_dialogs.OnNextDialog([answer](CWnd* dialog) {
      ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), answer), BM_CLICK, 0, 0);
    });
    ASSERT_TRUE(press(VK_F3));
  }
  EXPECT_EQ(m_dialogs.DialogsRun(), 2);
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 3; }));
  const COrderMsg& closing = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(closing.Side, 'S');
  EXPECT_EQ(closing.Qty, 700);
  EXPECT_TRUE(WaitFor([&] { return position() == 0; }));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before + 3) << "the declined sale never went";
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(m_dialogs.Boxes().size(), 1u) << "asked once for the two repetitions";
}

TEST_F(StockWatchSession, ADeclinedHotKeyOrderEndsItsRepetitions) {
  LogInWithBook();
  m_global->StationCfg.Features |= 0x2000000;
  m_global->Settings.Misc.HkRepeatBox = false;
  // Twice a sale far below the bid.
  CHotKeyRow sale = BuyKey(2);
  sale.Action = 2;
  sale.PriceBase = "3.72";
  UseHotKeys({sale});
  m_global->Settings.Misc.PriceWarnConfirm = true;
  CStockWatchFrame* frame = OpenWith({"IBM"});
  ASSERT_NE(frame, nullptr);
  Select(*frame->GetView(), 0);
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  m_dialogs.ExpectMessageBox(IDNO, "below the bid");
  ASSERT_TRUE(Press(*frame, VK_F2));
  Advance(100);
  EXPECT_EQ(m_dialogs.Boxes().size(), 1u) << "the second is never asked about";
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before);
}

TEST_F(StockWatchSession, TheWindowIsCaptionedWithItsNameAndItsListsFile) {
  LogInWithBook();
  ASSERT_TRUE(WriteUtf16TextFile("ibm.lst", {CString("IBM")}));
  CStockWatchFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  const auto caption = [&] {
    Advance(100);
    CString text;
    frame->GetWindowText(text);
    return text;
  };
  EXPECT_EQ(caption(), LoadResText(251));
  ASSERT_TRUE(frame->GetView()->LoadListFile("ibm.lst", true, true));
  EXPECT_EQ(caption(), LoadResText(251) + " - [ibm.lst]");
  frame->SetLinkGroup(2);
  EXPECT_EQ(caption(), LoadResText(251) + " - [ibm.lst] - (2)");
}

TEST_F(StockWatchSession, TheCancelAllKeyAsksAndCancelsTheRestingOrdersOnlyOnYes) {
  LogInWithBook();
  m_orderServer->SetFillAtOnce(false);
  m_global->Settings.Misc.MultiCxlConfirm = true;
  CHotKeyRow cancelAll;
  cancelAll.FormatMark = true;
  cancelAll.CommandId = 11001;
  cancelAll.KeyCode = VK_F4;
  cancelAll.Category = CHotKeyRow::kCategoryWindow;
  cancelAll.Action = 43;
  UseHotKeys({BuyKey(1), cancelAll});

  CStockWatchFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CStockWatchView& view = *frame->GetView();
  view.AddEnteredRow("IBM");
  ASSERT_TRUE(WaitFor([&] { return AllQuoted(view); }));
  Select(view, 0);
  const auto press = [&](UINT vk) { return Press(*frame, vk); };
  ASSERT_TRUE(press(VK_F2));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrders().size() == 1; }));
  const int id = m_orderServer->GetOrders().front()->RecordId;
  const auto order = [&] { return m_global->Cache.FindOrderByNumber(id); };
  ASSERT_TRUE(WaitFor([&] { return order() != nullptr; }));
  const std::size_t sent = m_orderServer->GetOrderMsgs().size();

  // No keeps the order working; Yes cancels it, and the server's answer comes back.
  m_dialogs.ExpectMessageBox(IDNO, LoadResText(2920));
  ASSERT_TRUE(press(VK_F4));
  m_loop->PumpPending();
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), sent);
  m_dialogs.ExpectMessageBox(IDYES, LoadResText(2920));
  ASSERT_TRUE(press(VK_F4));
  ASSERT_TRUE(WaitFor([&] {
    return m_orderServer->GetOrders().front()->Status == OrderStatus::Canceled &&
           order()->Status == OrderStatus::Canceled;
  }));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), sent + 1);
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(m_dialogs.Boxes().size(), 2u);
}

}  // namespace
