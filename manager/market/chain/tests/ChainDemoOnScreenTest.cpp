// The options chain on the demo station, opened from the main window's menu and worked with the
// mouse and keys: the series of the demo's options exchange, the spreads built from it, kept
// through the chain's own changes and sent to the order server.

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "guilib/GridCellKinds.h"
#include "guilib/GridCtrl.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/OrderStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/market/chain/OptionsChainWindow.h"
#include "manager/market/chain/SpreadPane.h"
#include "manager/market/chain/tests/ChainHands.h"
#include "manager/rudorar/tests/DemoStation.h"
#include "manager/rudorar/tests/TraderHands.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/optoe/OptionsOeFrame.h"
#include "manager/trading/optoe/OptionsOeView.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/PositionMsgs.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/core/WindowManager.h"
#include "tools/OrderServer.h"
#include "tools/QuoteServer.h"

namespace {

namespace si = screen_input;

class ChainOnTheDemo : public WithChainHands<DemoStation> {
 protected:
  // Logged in as the demo station, the chain window opened.
  COptionsChainFrame* OpenChain() {
    m_main = LogInAsDemo();
    return m_main ? OpenChainWindow() : nullptr;
  }

  // The options ticket opened on the chain's option, once the option's own quote came.
  COptionsOeFrame* OpenedTicket() {
    auto* ticket =
        dynamic_cast<COptionsOeFrame*>(m_global->FindFrameOfKind(COptionsOeFrame::kKind));
    if (ticket && !WaitFor([&] { return !ticket->IsSwitchPending(); })) return nullptr;
    return ticket;
  }

  // IBM's chain opened, the call of `line` clicked and a spread of `type` built from it: the
  // pane's only spread.
  COptionsChainFrame* SpreadOfIbm(std::size_t line, UINT type) {
    COptionsChainFrame* frame = OpenChain();
    if (!frame || !LoadUnderlying(*frame->GetView(), "IBM") ||
        !ClickChain(*frame->GetView(), line, chain_col::kBid) || !BuildSpread(*frame, type) ||
        frame->GetSpreadView()->GetSpreadCount() != 1) {
      ADD_FAILURE() << "no spread " << type << " built from IBM's chain";
      return nullptr;
    }
    return frame;
  }

  // The cancellations the quote server received that name `wire`.
  int CancelsOf(const CString& wire) const {
    int cancels = 0;
    for (const auto& request : m_quoteServer->GetQuoteRequests()) {
      if (request.registering || request.snapshot) continue;
      cancels += static_cast<int>(std::count(request.syms.begin(), request.syms.end(), wire));
    }
    return cancels;
  }
};

// A vertical of two calls built from IBM's chain keeps its legs, and their quotes stay
// subscribed, after each step of the trader's: the expiry closed, another underlying looked at,
// IBM again, a straddle built. The chain never cancels what a leg uses, and the vertical sent
// then trades the two calls it was built of.
TEST_F(ChainOnTheDemo, ASpreadKeepsItsLegsWhateverTheChainShows) {
  COptionsChainFrame* frame = SpreadOfIbm(1, spread_type::kVerticalBuy);
  ASSERT_NE(frame, nullptr);
  COptionsChainView& view = *frame->GetView();
  COcSpreadView& pane = *frame->GetSpreadView();
  const COcChain& chain = view.Chain();
  ASSERT_TRUE(pane.IsComplete(0));
  CGridCtrl& spreads = *pane.GetSpreadGrid();
  // The legs as built: the calls of the first two strikes.
  struct SLeg {
    CString symbol;  // as the chain names it
    CString sym;     // the record's, as an order names it
    double strike = 0;
    CString text;  // the series cell
    CString wire;  // the options market's name the quote server knows it by
  } legs[2];
  for (int leg = 0; leg < 2; ++leg) {
    const CQuoteInfo& call = *chain.Lines()[1 + leg].call->quoteInfo;
    legs[leg].symbol = chain.Lines()[1 + leg].call->symbol;
    legs[leg].sym = call.Sym;
    legs[leg].strike = call.StrikePrice();
    legs[leg].text = spreads.GetItemText(pane.LegRowOf(0, leg), COcSpreadView::kLegColSeries);
    EXPECT_NE(legs[leg].text.Find("Call"), -1) << legs[leg].text.Str();
    CString root;
    CString shareClass;
    m_global->SplitShareClass(legs[leg].symbol, root, shareClass);
    legs[leg].wire = root + "@O";
  }
  ASSERT_LT(legs[0].strike, legs[1].strike);
  // The vertical shows, quotes and subscribes the calls it was built of.
  const auto legsAsBuilt = [&] {
    Advance(300);
    for (int leg = 0; leg < 2; ++leg) {
      SCOPED_TRACE(legs[leg].symbol.Str());
      EXPECT_EQ(CancelsOf(legs[leg].wire), 0) << "a leg's quote is not cancelled";
      EXPECT_EQ(spreads.GetItemText(pane.LegRowOf(0, leg), COcSpreadView::kLegColSeries),
                legs[leg].text);
      const CQuoteInfo* quote = pane.LegQuote(0, leg);
      ASSERT_NE(quote, nullptr);
      EXPECT_EQ(m_global->JoinShareClass(quote->Sym, 'O'), legs[leg].symbol);
      EXPECT_EQ(quote->PutCall, 'C');
      EXPECT_DOUBLE_EQ(quote->StrikePrice(), legs[leg].strike);
    }
    EXPECT_TRUE(pane.IsComplete(0));
  };

  {
    SCOPED_TRACE("the expiry closed with a click on its box");
    // A put beside the first leg: only the chain shows it.
    CString put;
    CString shareClass;
    m_global->SplitShareClass(chain.Lines()[1].put->symbol, put, shareClass);
    ASSERT_TRUE(ClickChain(view, 0, chain_col::kDescription, 6));
    ASSERT_FALSE(chain.Lines()[0].expanded);
    legsAsBuilt();
    EXPECT_GT(CancelsOf(put + "@O"), 0) << "the chain cancels what only it showed";
  }
  {
    SCOPED_TRACE("MSFT's chain");
    ASSERT_TRUE(LoadUnderlying(view, "MSFT"));
    legsAsBuilt();
  }
  {
    SCOPED_TRACE("IBM's chain again");
    ASSERT_TRUE(LoadUnderlying(view, "IBM"));
    legsAsBuilt();
  }
  {
    SCOPED_TRACE("a straddle built");
    ASSERT_TRUE(ClickChain(view, 2, chain_col::kBid));
    ASSERT_TRUE(BuildSpread(*frame, spread_type::kStraddleBuy));
    ASSERT_EQ(pane.GetSpreadCount(), 2);
    legsAsBuilt();
  }

  // Sent, the vertical buys the lower call and sells the higher. It rests: filled, the account
  // would hold the calls, and the station keep their quotes for the position.
  m_orderServer->SetFillAtOnce(false);
  const COrderMsg* sent = SendSpread(pane, 0, "DEMO1");
  ASSERT_NE(sent, nullptr);
  ASSERT_EQ(sent->Legs.size(), 2u);
  for (int leg = 0; leg < 2; ++leg) {
    SCOPED_TRACE(legs[leg].symbol.Str());
    EXPECT_EQ(sent->Legs[leg]->LegSym, legs[leg].sym);
    EXPECT_EQ(sent->Legs[leg]->LegPutCall, 'C');
    EXPECT_DOUBLE_EQ(sent->Legs[leg]->LegStrikePrice, legs[leg].strike);
    EXPECT_EQ(sent->Legs[leg]->LegSide, leg == 0 ? 'B' : 'S');
  }

  // The expiry closed again: the legs keep their quotes. The vertical deleted, its first leg's
  // quote goes, the second's stays with the straddle that uses it.
  ASSERT_EQ(chain.Lines()[2].call->symbol, legs[1].symbol) << "the straddle's call";
  ASSERT_TRUE(ClickChain(view, 0, chain_col::kDescription, 6));
  ASSERT_FALSE(chain.Lines()[0].expanded);
  EXPECT_EQ(CancelsOf(legs[0].wire) + CancelsOf(legs[1].wire), 0);
  m_dialogs.ChoosePopupCommand(COcSpreadView::kCmdDeleteSpread);
  CRect name;
  ASSERT_TRUE(spreads.GetCellRect(pane.SpreadRowOf(0), COcSpreadView::kColName, &name));
  CPoint at = name.CenterPoint();
  spreads.ClientToScreen(&at);
  ASSERT_TRUE(ClickAt(spreads.GetSafeHwnd(), at, Qt::RightButton));
  ASSERT_EQ(pane.GetSpreadCount(), 1);
  EXPECT_EQ(CancelsOf(legs[0].wire), 1);
  EXPECT_EQ(CancelsOf(legs[1].wire), 0);
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// The chain as a trader clicks it: a strike is one line, the call left and the put right; a
// click picks an option and lands whatever showed over its cell, a second one picks another,
// Ctrl adds a line; a double click on an ask opens the options ticket buying at that ask, on a
// bid selling at that bid.
// A new chain's columns are wide enough for what the demo market puts in them.
TEST_F(ChainOnTheDemo, TheColumnsOfANewChainShowTheirTextsWhole) {
  COptionsChainFrame* frame = OpenChain();
  ASSERT_NE(frame, nullptr);
  COptionsChainView& view = *frame->GetView();
  ASSERT_TRUE(LoadUnderlying(view, "IBM"));
  Advance(300);
  si::Settle(*m_presenter);
  CGridCtrl& grid = *view.GetChainGrid();
  for (int col = 0; col < grid.GetColumnCount(); ++col) {
    if (grid.GetColumnWidth(col) <= 0) continue;
    for (int row = 0; row < grid.GetRowCount(); ++row) {
      if (grid.GetItemText(row, col).IsEmpty()) continue;
      EXPECT_LE(grid.GetCellTextExtent(row, col).cx, grid.GetColumnWidth(col))
          << "row " << row << " column " << col << ": " << grid.GetItemText(row, col).GetString();
    }
  }
}

TEST_F(ChainOnTheDemo, TheChainIsClickedAsATraderExpects) {
  COptionsChainFrame* frame = OpenChain();
  ASSERT_NE(frame, nullptr);
  COptionsChainView& view = *frame->GetView();
  ASSERT_TRUE(LoadUnderlying(view, "IBM"));
  const COcChain& chain = view.Chain();
  CGridCtrl& grid = *view.GetChainGrid();
  // The exchange's three strikes, each on one line with both its options quoted.
  for (std::size_t line = 1; line <= 3; ++line) {
    ASSERT_FALSE(chain.Lines()[line].header);
    ASSERT_NE(chain.Lines()[line].call, nullptr);
    ASSERT_NE(chain.Lines()[line].put, nullptr);
    EXPECT_EQ(chain.Lines()[line].call->quoteInfo->StrikePrice(),
              chain.Lines()[line].put->quoteInfo->StrikePrice());
  }
  EXPECT_TRUE(chain.Lines()[4].header) << "the next expiry after three strikes";

  // A click picks an option and opens nothing; the next click picks the next.
  ASSERT_TRUE(ClickAt(grid.GetSafeHwnd(), ChainPoint(view, 1, chain_col::kAsk)));
  EXPECT_EQ(grid.GetFocusCell().row, 2);
  EXPECT_TRUE(grid.IsCellSelected(2, view.GridColumnOf(chain_col::kAsk)));
  EXPECT_EQ(m_global->FindFrameOfKind(COptionsOeFrame::kKind), nullptr);
  ASSERT_TRUE(ClickAt(grid.GetSafeHwnd(), ChainPoint(view, 2, chain_col::kBid)));
  EXPECT_EQ(grid.GetFocusCell().row, 3);
  EXPECT_FALSE(grid.IsCellSelected(2, view.GridColumnOf(chain_col::kAsk)));
  // Ctrl keeps the line picked before.
  ASSERT_TRUE(ClickAt(grid.GetSafeHwnd(), ChainPoint(view, 3, chain_col::kBid)));
  Advance(GetDoubleClickTime() + 1);
  ASSERT_TRUE(si::ClickAt(*m_presenter, grid.GetSafeHwnd(), ChainPoint(view, 1, chain_col::kBid),
                          Qt::LeftButton, Qt::ControlModifier));
  EXPECT_TRUE(grid.IsCellSelected(4, view.GridColumnOf(chain_col::kBid)));
  EXPECT_TRUE(grid.IsCellSelected(2, view.GridColumnOf(chain_col::kBid)));
  EXPECT_FALSE(grid.IsCellSelected(3, view.GridColumnOf(chain_col::kBid)));

  // A double click on the first strike's call ask: the ticket buys that call at the ask.
  const CQuoteInfo& call = *chain.Lines()[1].call->quoteInfo;
  Advance(GetDoubleClickTime() + 1);
  ASSERT_TRUE(
      si::DoubleClickAt(*m_presenter, grid.GetSafeHwnd(), ChainPoint(view, 1, chain_col::kAsk)));
  COptionsOeFrame* ticket = OpenedTicket();
  ASSERT_NE(ticket, nullptr);
  EXPECT_EQ(ticket->GetContract(), call.Sym);
  EXPECT_EQ(ticket->GetView()->SideHiliteText(), LoadResText(2709));
  EXPECT_DOUBLE_EQ(
      std::atof(ticket->GetView()->GetTicketText(COptionsOeView::kPriceId).GetString()),
      call.AskPrice);
  ticket->SendMessage(WM_CLOSE);
  // On the second strike's put bid: the ticket sells that put at the bid.
  const CQuoteInfo& put = *chain.Lines()[2].put->quoteInfo;
  Advance(GetDoubleClickTime() + 1);
  ASSERT_TRUE(si::DoubleClickAt(*m_presenter, grid.GetSafeHwnd(),
                                ChainPoint(view, 2, chain_col::kPutBase + chain_col::kBid)));
  ticket = OpenedTicket();
  ASSERT_NE(ticket, nullptr);
  EXPECT_EQ(ticket->GetContract(), put.Sym);
  EXPECT_EQ(ticket->GetView()->SideHiliteText(), LoadResText(2710));
  EXPECT_DOUBLE_EQ(
      std::atof(ticket->GetView()->GetTicketText(COptionsOeView::kPriceId).GetString()),
      put.BidPrice);
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// The spread pane's Send waits for a spread whose every leg is quoted, and its price cell takes
// a price the trader types.
TEST_F(ChainOnTheDemo, ASpreadIsSentOnlyWholeAtThePriceTyped) {
  // A custom spread of the first strike's call and a leg of no series yet.
  COptionsChainFrame* frame = SpreadOfIbm(1, spread_type::kCustomBuy);
  ASSERT_NE(frame, nullptr);
  COcSpreadView& pane = *frame->GetSpreadView();
  const COcChain& chain = frame->GetView()->Chain();
  ASSERT_FALSE(pane.IsComplete(0));
  CGridCtrl& spreads = *pane.GetSpreadGrid();
  const int row = pane.SpreadRowOf(0);
  const auto cellPoint = [&](int r, int column) {
    CRect cell;
    spreads.GetCellRect(r, column, &cell);
    return ClientToScreenPoint(&spreads, cell.CenterPoint());
  };
  CWnd& send = *pane.GetDlgItem(COcSpreadView::kSendButton);
  ASSERT_TRUE(ClickAt(spreads.GetSafeHwnd(), cellPoint(row, COcSpreadView::kColName)));
  EXPECT_TRUE(pane.SelectedSpreads().empty()) << "picked, but a leg has no series";
  EXPECT_TRUE(WaitFor([&] { return !send.IsWindowEnabled(); }, 2000)) << "Send waits";

  // The second leg's series picked from the underlying's list: the spread is whole.
  const int leg = pane.LegRowOf(0, 1);
  ASSERT_TRUE(WaitFor([&] {
    const auto* series =
        dynamic_cast<CGridCellCombo*>(spreads.GetCell(leg, COcSpreadView::kLegColSeries));
    return series && !series->GetOptions().empty();
  }));
  for (int click = 0; click < 2; ++click) {
    ASSERT_TRUE(ClickAt(spreads.GetSafeHwnd(), cellPoint(leg, COcSpreadView::kLegColSeries)));
  }
  ASSERT_NE(CWnd::GetFocus(), nullptr);
  ASSERT_TRUE(Press(CWnd::GetFocus()->GetSafeHwnd(), Qt::Key_Down));
  ASSERT_TRUE(Press(CWnd::GetFocus()->GetSafeHwnd(), Qt::Key_Return));
  ASSERT_TRUE(WaitFor([&] { return pane.IsComplete(0); }, 3000));

  // The trader types a price into the price cell.
  for (int click = 0; click < 2; ++click) {
    ASSERT_TRUE(ClickAt(spreads.GetSafeHwnd(), cellPoint(row, COcSpreadView::kColPrice)));
  }
  CWnd* price = CWnd::GetFocus();
  ASSERT_NE(price, nullptr);
  QTest::keyClicks(si::WidgetFor(*m_presenter, price->GetSafeHwnd()), "1.25");
  si::Settle(*m_presenter);
  ASSERT_TRUE(Press(CWnd::GetFocus()->GetSafeHwnd(), Qt::Key_Return));
  EXPECT_EQ(pane.GetSpread(0).price, "1.25");
  EXPECT_EQ(spreads.GetItemText(row, COcSpreadView::kColPrice), "1.25");
  EXPECT_FALSE(spreads.GetItemState(row, COcSpreadView::kColType) & GVIS_READONLY)
      << "a typed price takes an order type";

  // Picked again, it goes at that price to the demo's options exchange.
  const COrderMsg* sent = SendSpread(pane, 0, "DEMO1");
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->PriceType, 5);
  EXPECT_DOUBLE_EQ(sent->LmtPrice, 1.25);
  ASSERT_EQ(sent->Legs.size(), 2u);
  EXPECT_EQ(sent->Legs[0]->LegSym, chain.Lines()[1].call->quoteInfo->Sym);
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// The symbol box loads what the trader leaves in it, or picks from its list of the underlyings
// shown, as well as what Enter loads; a position pushed for an option already showing one is
// drawn anew.
TEST_F(ChainOnTheDemo, TheSymbolBoxLoadsWhenLeftOrPickedAndPositionsRedraw) {
  COptionsChainFrame* frame = OpenChain();
  ASSERT_NE(frame, nullptr);
  COptionsChainView& view = *frame->GetView();
  ASSERT_TRUE(LoadUnderlying(view, "IBM"));
  const COcChain& chain = view.Chain();
  CGridCtrl& grid = *view.GetChainGrid();

  // MSFT typed, then a click on the chain: the box is left and MSFT loads.
  CSymbolCombo& box = view.SymbolBox();
  ASSERT_TRUE(ReplaceText(box.GetWindow(GW_CHILD)->GetSafeHwnd(), "MSFT"));
  ASSERT_TRUE(ClickChain(view, 1, chain_col::kBid));
  ASSERT_TRUE(WaitFor([&] {
    return chain.Underlying().symbol == "MSFT" && chain.Underlying().quoteInfo != nullptr;
  }));
  Advance(300);
  // IBM picked from the box's list.
  const int listed = box.FindStringExact(-1, "IBM");
  ASSERT_GE(listed, 0) << "the list keeps the underlyings shown";
  CRect boxRect;
  box.GetWindowRect(&boxRect);
  ASSERT_TRUE(ClickAt(box.GetSafeHwnd(), CPoint(boxRect.right - 6, boxRect.CenterPoint().y)));
  ASSERT_TRUE(box.GetDroppedState());
  // The dropped list: the window on screen that opened right under the box.
  HWND list = nullptr;
  for (HWND h : WindowManager::Get().TopLevelWindows()) {
    const CRect place = WindowManager::Get().GetWindowRect(h);
    if (IsWindowVisible(h) && std::abs(place.left - boxRect.left) <= 4 &&
        std::abs(place.top - boxRect.bottom) <= 4 && h != frame->GetSafeHwnd()) {
      list = h;
    }
  }
  ASSERT_NE(list, nullptr);
  const int rowHeight = box.GetItemHeight(0);
  const CPoint origin = WindowManager::Get().ClientOrigin(list);
  ASSERT_TRUE(ClickAt(list, CPoint(origin.x + 10, origin.y + listed * rowHeight + rowHeight / 2)));
  ASSERT_TRUE(WaitFor([&] {
    return chain.Underlying().symbol == "IBM" && chain.Lines().size() > 1 &&
           chain.Lines()[1].call && chain.Lines()[1].call->quoteInfo;
  }));
  Advance(300);

  // The desk books 3 of the first call into the chain's account, then 5.
  CString account;
  view.AccountBox().GetLBText(view.AccountBox().GetCurSel(), account);
  const int column = view.GridColumnOf(chain_col::kPosition);
  ASSERT_GT(grid.GetColumnWidth(column), 0);
  const auto held = [&](int contracts) {
    CPositionMsg position;
    position.Acct = account;
    position.Sym = chain.Lines()[1].call->quoteInfo->Sym;
    position.Instrument = 'O';
    position.OpeningPosition = contracts;
    position.DayOpeningPos = contracts;
    position.RecordId = 7201;
    m_orderServer->HoldPosition(position);
    CString text;
    text.Format("%d", contracts);
    return WaitFor(
        [&] {
          Advance(300);
          si::Settle(*m_presenter);
          return grid.GetItemText(2, column) == text;
        },
        3000);
  };
  EXPECT_TRUE(held(3));
  EXPECT_TRUE(held(5)) << "the linked row drawn anew";
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// A vertical sells the call it does not buy: the demo's accounts may not write options, yet the
// call bought covers the one sold, and the spread goes out whole.
TEST_F(ChainOnTheDemo, ACoveredVerticalIsSentForAnAccountThatMayNotWrite) {
  COptionsChainFrame* frame = SpreadOfIbm(1, spread_type::kVerticalBuy);
  ASSERT_NE(frame, nullptr);
  COcSpreadView& pane = *frame->GetSpreadView();
  const COcChain& chain = frame->GetView()->Chain();
  const CAcctItem* demo = m_global->Cache.FindAccount("DEMO1");
  ASSERT_NE(demo, nullptr);
  ASSERT_EQ(demo->Flags2 & 0x40, 0) << "the account may not sell options to open";
  const COrderMsg* sent = SendSpread(pane, 0, "DEMO1");
  ASSERT_NE(sent, nullptr);
  ASSERT_EQ(sent->Legs.size(), 2u);
  EXPECT_EQ(sent->Legs[0]->LegSym, chain.Lines()[1].call->quoteInfo->Sym);
  EXPECT_EQ(sent->Legs[0]->LegSide, 'B');
  EXPECT_EQ(sent->Legs[1]->LegSym, chain.Lines()[2].call->quoteInfo->Sym);
  EXPECT_EQ(sent->Legs[1]->LegSide, 'S');
  EXPECT_TRUE(m_dialogs.Boxes().empty()) << m_dialogs.Boxes().front().text.Str();
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// The order server keeps a spread with its legs, each an order the station filed under the
// temporary id it gave the leg and now knows as a leg of the spread: however the spread ends, its
// legs end alike and none is left working. Filled at once, or as it rests on a market that
// crosses it; rejected where its market quotes no leg; cancelled from the order monitor while it
// rests.
TEST_F(ChainOnTheDemo, ASpreadsLegsEndAsTheSpreadDoes) {
  COptionsChainFrame* frame = SpreadOfIbm(2, spread_type::kStraddleBuy);
  ASSERT_NE(frame, nullptr);
  COcSpreadView& pane = *frame->GetSpreadView();
  const COrderStore& options = *m_global->Cache.GetOrderStore('O');

  // The station's records of the last spread the server took, and of its legs.
  const auto spreadRecords = [&](std::vector<const COrderUpdateItem*>& legs) {
    legs.clear();
    const COrderUpdateItem* parent = nullptr;
    for (const auto& kept : m_orderServer->GetOrders()) {
      if (kept->OrderFlags2 & COrderMsg::kFlag2ComplexOption) parent = kept.get();
    }
    if (!parent) return static_cast<const COrderUpdateItem*>(nullptr);
    for (const auto& kept : m_orderServer->GetOrders()) {
      if (kept.get() != parent && kept->BatchId == parent->BatchId)
        legs.push_back(options.FindNumbered(kept->RecordId));
    }
    return static_cast<const COrderUpdateItem*>(options.FindNumbered(parent->RecordId));
  };
  // The spread and its two legs have ended, alike, with nothing left pending or open.
  const auto endedAlike = [&](int* status) {
    std::vector<const COrderUpdateItem*> legs;
    const COrderUpdateItem* parent = spreadRecords(legs);
    if (!parent || legs.size() != 2 || parent->LvsQty != 0) return false;
    for (const COrderUpdateItem* leg : legs) {
      if (!leg || leg->Status != parent->Status || leg->LvsQty != 0) return false;
      if (!(leg->OrderFlags2 & 0x10) || leg->BatchId != parent->BatchId) return false;
    }
    *status = parent->Status;
    return options.GetPendingCount() == 0;
  };
  // The spread's row in the order monitor, cancelled from its menu.
  const auto cancelFromMonitor = [&](int recordId) {
    auto* monitor = OpenFromMenu<CSingleMonitorFrame>(CMainFrame::kCmdOpenMonitor);
    ASSERT_NE(monitor, nullptr);
    CSingleMonitorView& rows = *monitor->GetView();
    ASSERT_TRUE(WaitFor([&] { return rows.FindOrderRow(recordId) != nullptr; }));
    CRect cell;
    rows.GetListCtrl().GetSubItemRect(rows.FindItemOf(rows.FindOrderRow(recordId)), 2, LVIR_BOUNDS,
                                      cell);
    const CPoint at = ClientToScreenPoint(&rows.GetListCtrl(), cell.CenterPoint());
    ASSERT_TRUE(ClickAt(monitor->GetSafeHwnd(), at));
    m_dialogs.ChoosePopupCommand(CSingleMonitorView::kCmdCancelOrder);
    ASSERT_TRUE(ClickAt(monitor->GetSafeHwnd(), at, Qt::RightButton));
  };
  // A quote server that quotes no options: a market where the legs are unknown.
  CQuoteServer noOptions(*m_loop, nullptr, 0, false);
  ASSERT_TRUE(noOptions.Listen(0));

  enum class End { AtOnce, Cancelled, OnTheMarket, Unquoted };
  const struct {
    End end;
    const char* name;
    int status;
  } ends[] = {
      {End::AtOnce, "filled at once, as the demo fills", OrderStatusNs::Filled},
      {End::Cancelled, "cancelled from the order monitor as it rests", OrderStatusNs::Canceled},
      {End::OnTheMarket, "filled by the quote server's market", OrderStatusNs::Filled},
      {End::Unquoted, "rejected where no leg is quoted", OrderStatusNs::Rejected},
  };
  for (const auto& c : ends) {
    SCOPED_TRACE(c.name);
    if (c.end == End::Cancelled) m_orderServer->SetFillAtOnce(false);
    if (c.end == End::OnTheMarket) {
      ASSERT_TRUE(m_orderServer->RestOnMarket("127.0.0.1", m_quoteServer->GetPort()));
    }
    if (c.end == End::Unquoted) {
      ASSERT_TRUE(m_orderServer->RestOnMarket("127.0.0.1", noOptions.GetPort()));
    }
    const std::size_t kept = m_orderServer->GetOrders().size();
    ASSERT_NE(SendSpread(pane, 0, "DEMO1"), nullptr);
    ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrders().size() == kept + 3; }));
    const COrderUpdateItem& parent = *m_orderServer->GetOrders()[kept];
    ASSERT_TRUE(parent.OrderFlags2 & COrderMsg::kFlag2ComplexOption);
    if (c.end == End::Cancelled) {
      Advance(300);
      EXPECT_EQ(parent.Status, OrderStatusNs::New) << "it rests";
      cancelFromMonitor(parent.RecordId);
    }
    int status = 0;
    ASSERT_TRUE(WaitFor([&] { return endedAlike(&status); }, 8000));
    EXPECT_EQ(status, c.status);
  }
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

}  // namespace
