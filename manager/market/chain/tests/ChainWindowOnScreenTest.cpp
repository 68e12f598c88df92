// The options chain in a logged-in station against the loopback servers, worked through the
// presenter: opened as the program opens it, an underlying typed into its box, its series and
// the strikes around the money asked for and shown, an expiry opened with a click on its box,
// and the model values computed again once the underlying moves far enough.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "guilib/DragAndDropInfo.h"
#include "guilib/GridCellKinds.h"
#include "guilib/GridCtrl.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/OrderStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/session/HotKeyActionIds.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/OrderConfirmDlg.h"
#include "manager/market/chain/ChainSettingsSheet.h"
#include "manager/market/chain/ChainVolatility.h"
#include "manager/market/chain/OptionsChainWindow.h"
#include "manager/market/chain/SpreadPane.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "manager/trading/optoe/OptionsOeFrame.h"
#include "manager/trading/optoe/OptionsOeView.h"
#include "msglib/orders/PositionMsgs.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/services/ScriptedDragDrop.h"
#include "testsupport/TempFolder.h"
#include "tools/OrderServer.h"
#include "tools/QuoteServer.h"

namespace {

// The grid's cell clicked where a trader would, `button` the mouse button.
bool ClickSpreadCell(CPresenter& presenter, CGridCtrl& grid, int row, int column,
                     Qt::MouseButton button = Qt::LeftButton) {
  CRect cell;
  if (!grid.GetCellRect(row, column, &cell)) return false;
  CPoint at = cell.CenterPoint();
  grid.ClientToScreen(&at);
  return screen_input::ClickAt(presenter, grid.GetSafeHwnd(), at, button);
}

class ChainWindowOnScreen : public SessionOnScreen {
 protected:
  // The requests the quote server received that name `wire`.
  std::vector<CQuoteServer::SQuoteRequest> RequestsFor(const CString& wire) const {
    std::vector<CQuoteServer::SQuoteRequest> found;
    for (const auto& request : m_quoteServer->GetQuoteRequests()) {
      if (std::find(request.syms.begin(), request.syms.end(), wire) != request.syms.end()) {
        found.push_back(request);
      }
    }
    return found;
  }

  // The window's grid cell at (row, column), clicked where a trader's mouse would.
  bool ClickCell(CGridCtrl& grid, int row, int column, int dx) {
    CRect cell;
    if (!grid.GetCellRect(row, column, &cell)) return false;
    CPoint at(cell.left + dx, cell.CenterPoint().y);
    grid.ClientToScreen(&at);
    // Two clicks on one cell in a row are two clicks, not a double click.
    Advance(QApplication::doubleClickInterval() + 50);
    return screen_input::ClickAt(*m_presenter, grid.GetSafeHwnd(), at);
  }

  // The trader types the underlying into the window's box and presses Enter.
  bool TypeUnderlying(COptionsChainView& view, const char* symbol) {
    CWnd* edit = view.SymbolBox().GetWindow(GW_CHILD);
    const HWND field = edit ? edit->GetSafeHwnd() : view.SymbolBox().GetSafeHwnd();
    return screen_input::TypeInto(*m_presenter, field, symbol) &&
           screen_input::PressKey(*m_presenter, field, Qt::Key_Return);
  }

  // The trader types over the underlying shown and presses Enter.
  bool RetypeUnderlying(COptionsChainView& view, const char* symbol) {
    CWnd* edit = view.SymbolBox().GetWindow(GW_CHILD);
    const HWND field = edit ? edit->GetSafeHwnd() : view.SymbolBox().GetSafeHwnd();
    return screen_input::ReplaceText(*m_presenter, field, symbol) &&
           screen_input::PressKey(*m_presenter, field, Qt::Key_Return);
  }

  // The chain of IBM typed into the window's box, its first expiry's options quoted and priced.
  bool LoadIbm(COptionsChainView& view) {
    if (!TypeUnderlying(view, "ibm")) return false;
    const COcChain& chain = view.Chain();
    const bool quoted = WaitFor([&] {
      return chain.Lines().size() > 4 && chain.Lines()[4].call &&
             chain.Lines()[4].call->quoteInfo && view.GetChainGrid()->GetRowHeight(5) > 0;
    });
    Advance(300);
    return quoted;
  }

  // A logged-in station with a wide chain window below the main window.
  COptionsChainFrame* OpenWideChain() {
    if (!LogInMainWindow(CRect(0, 0, 1300, 200))) return nullptr;
    COptionsChainFrame* frame = OpenChain();
    if (frame) frame->MoveWindow(CRect(10, 210, 1290, 760));
    return frame;
  }

  // A list cell of the spread grid opened with two clicks; the trader steps `down` entries
  // down its list and takes that one with Enter.
  bool PickFromList(CGridCtrl& spreads, int row, int column, int down) {
    for (int click = 0; click < 2; ++click) {
      Advance(GetDoubleClickTime() + 50);  // two clicks, not a double click
      if (!ClickSpreadCell(*m_presenter, spreads, row, column)) return false;
    }
    CWnd* list = CWnd::GetFocus();
    if (!list) return false;
    for (int step = 0; step < down; ++step) {
      if (!screen_input::PressKey(*m_presenter, list->GetSafeHwnd(), Qt::Key_Down)) return false;
    }
    return screen_input::PressKey(*m_presenter, list->GetSafeHwnd(), Qt::Key_Return);
  }

  // The leg's series picked from the underlying's listed options, once they are listed: the
  // entry `down` places below the first.
  bool PickListedSeries(COcSpreadView& pane, int index, int leg, int down) {
    CGridCtrl& spreads = *pane.GetSpreadGrid();
    const int row = pane.LegRowOf(index, leg);
    const bool listed = WaitFor([&] {
      const auto* series =
          dynamic_cast<CGridCellCombo*>(spreads.GetCell(row, COcSpreadView::kLegColSeries));
      return series && !series->GetOptions().empty();
    });
    return listed && PickFromList(spreads, row, COcSpreadView::kLegColSeries, down) &&
           WaitFor([&] { return pane.LegQuote(index, leg) != nullptr; });
  }

  // A logged-in station whose firm routes options to one destination (listed after the login)
  // and whose accounts may write options (0x40 of Flags2: a spread's sold leg opens a short
  // option), with a chain window of 330 pixels above its spread pane.
  COptionsChainFrame* OpenSpreadChain() {
    UseQuoteServer();
    COrderServer::SBook book = COrderServer::DemoBook();
    CPropDestItem options;
    options.Dest = "CBOE";
    options.Instrument = 'O';
    options.RealDest = "CBOE";
    options.DestType = "EXCH";
    book.destinations.push_back(options);
    for (CAcctItem& account : book.accounts) account.Flags2 |= 0x40 | m_accountFlags2;
    UseOrderServer().SetBook(book);
    GiveCredentials();
    CMainFrame* main = MakeMainWindow(CRect(0, 0, 1300, 200));
    if (!main) return nullptr;
    main->StartSession();
    if (!WaitFor([&] { return LoggedIn() && main->IsStartupComplete(); })) return nullptr;
    COptionsChainFrame* frame = OpenChain(330);
    if (frame) frame->MoveWindow(CRect(10, 210, 1290, 760));
    return frame;
  }

  // A chain window as the program opens it, showing the theoretical value and implied
  // volatility columns beside the quotes (the template of new windows lists them). Unless told
  // a height for the chain, the chain takes the whole window and its spread pane none.
  COptionsChainFrame* OpenChain(int chainHeight = 1000) {
    const CSettingsSection defaults(m_global->GetLayoutFileName(), "OptionsChain-0");
    CString chainSize;
    chainSize.Format("1280 %d", chainHeight);
    defaults.SetText("ChainSize", chainSize);
    defaults.SetText(
        "CallCols",
        "0 1 4 5 17 18 2 3 6 7 8 9 10 11 12 13 14 15 16 19 20 21 22 23 24 25 26 27 28 29");
    defaults.SetText("CallWidths", "150 50 50 50 50 50 64 64 64 64 64 0 0 0");
    defaults.SetText(
        "PutCols",
        "104 105 117 118 100 101 102 103 106 107 108 109 110 111 112 113 114 115 116 119 "
        "120 121 122 123 124 125 126 127 128 129");
    defaults.SetText("PutWidths", "50 50 50 50 150 50 0 0 0 0 0 0 0 0");
    defaults.SetInt("ShowInTheMoney", 1);
    defaults.SetText("InTheMoneyColor", "0 96 160");
    for (const auto& [key, value] : m_layout) defaults.SetText(key, value);
    // The station may show options.
    m_global->StationCfg.Features |= 1u << 20;
    return dynamic_cast<COptionsChainFrame*>(m_global->OpenOptionsChainWindow());
  }

  // Keys the template of new chain windows gives besides those above.
  std::vector<std::pair<const char*, CString>> m_layout;
  // Flags the accounts of the spread tests have besides writing options.
  int m_accountFlags2 = 0;
};

TEST_F(ChainWindowOnScreen, ATypedUnderlyingFillsItsChainAndAMoveReprices) {
  COptionsChainFrame* frame = OpenWideChain();
  ASSERT_NE(frame, nullptr);
  COptionsChainView& view = *frame->GetView();
  ASSERT_TRUE(view.HasModelColumns());
  // Its positions: of one account, or of all of them (the last entry).
  CComboBox& accounts = view.AccountBox();
  ASSERT_EQ(accounts.GetCount(), static_cast<int>(m_global->Cache.GetAccounts().size()) + 1);
  CString all;
  accounts.GetLBText(accounts.GetCount() - 1, all);
  EXPECT_EQ(all, "All Accounts");
  screen_input::Settle(*m_presenter);

  ASSERT_TRUE(TypeUnderlying(view, "ibm"));

  // Its snapshot, then its series, then the strikes of the first expiry.
  const COcChain& chain = view.Chain();
  EXPECT_EQ(chain.Underlying().symbol, "IBM");
  ASSERT_TRUE(WaitFor([&] { return !RequestsFor("IBM@*").empty(); }));
  ASSERT_TRUE(WaitFor([&] { return chain.Underlying().quoteInfo != nullptr; }));
  ASSERT_TRUE(WaitFor([&] { return !RequestsFor("IBM@$").empty(); }));
  const std::vector<CString> series = CQuoteServer::OptionSeries("IBM");
  WaitFor([&] { return chain.RowCount() == series.size(); }, 3000);
  ASSERT_EQ(chain.RowCount(), series.size())
      << chain.Lines().size() << " lines; " << m_quoteServer->GetQuoteRequests().size()
      << " requests; record " << (m_global->Cache.FindQuoteInfo(series.front() + ".O") != nullptr);
  ASSERT_TRUE(WaitFor([&] {
    return std::count_if(chain.Lines().begin(), chain.Lines().end(),
                         [](const SChainLine& line) { return !line.header && line.shown; }) == 7;
  }));
  Advance(300);  // the fast tick's pass after the quotes: the values computed

  // The underlying at level 1, with its fundamentals.
  const auto underlying = RequestsFor("IBM@*");
  EXPECT_TRUE(std::any_of(underlying.begin(), underlying.end(), [](const auto& request) {
    return request.registering && request.snapshot && request.fundamentalData == 17 &&
           request.object == CQuoteServer::kQuotesObject;
  }));
  const auto seriesAsked = RequestsFor("IBM@$").front();
  EXPECT_EQ(seriesAsked.object, CQuoteServer::kOptionsObject);
  EXPECT_EQ(seriesAsked.instrument, 'O');
  EXPECT_TRUE(seriesAsked.snapshot);
  EXPECT_FALSE(seriesAsked.registering);
  EXPECT_NE(seriesAsked.specialInst & 2, 0);
  // Five strikes up and down of the money: the series' seven, calls and puts.
  const auto strikes = RequestsFor(series.front() + "@O");
  ASSERT_EQ(strikes.size(), 1u);
  EXPECT_TRUE(strikes.front().registering);
  EXPECT_EQ(strikes.front().syms.size(), 14u);

  // The lines as the grid shows them: header, strikes with quotes and model values.
  CGridCtrl& grid = *view.GetChainGrid();
  ASSERT_EQ(grid.GetRowCount(), static_cast<int>(chain.Lines().size()) + 1);
  EXPECT_GT(grid.GetRowHeight(9), 0) << "the second expiry's header";
  EXPECT_EQ(grid.GetRowHeight(10), 0) << "the second expiry is closed";
  const SChainLine& line = chain.Lines()[4];
  ASSERT_NE(line.call, nullptr);
  ASSERT_NE(line.call->quoteInfo, nullptr);
  EXPECT_TRUE(line.call->valuesShown);
  EXPECT_GT(line.call->theoValue, 0);
  screen_input::Settle(*m_presenter);
  const int bid = view.GridColumnOf(chain_col::kBid);
  const int theo = view.GridColumnOf(chain_col::kTheo);
  const int putTheo = view.GridColumnOf(chain_col::kTheo + chain_col::kPutBase);
  EXPECT_EQ(grid.GetItemText(5, bid),
            ChainCellText(*line.call, chain.Underlying(), chain_col::kBid, view.TextFormat()));
  EXPECT_FALSE(grid.GetItemText(5, theo).IsEmpty());
  EXPECT_FALSE(grid.GetItemText(5, putTheo).IsEmpty());
  const QImage first = CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                                         ScreenshotFolder() / "chain-first-expiry.png");
  // The options in the money stand on the section's colour: calls below the underlying's last
  // price, puts above it.
  const double spot = chain.Underlying().quoteInfo->LastPrice;
  auto drawnBack = [&](int gridRow, int column) {
    CRect cell;
    grid.GetCellRect(gridRow, column, &cell);
    CPoint at(cell.left + 3, cell.top + 3);
    grid.ClientToScreen(&at);
    CRect window;
    frame->GetWindowRect(&window);
    return first.pixelColor(at.x - window.left, at.y - window.top);
  };
  const QColor marked(0, 96, 160);
  for (int gridRow = 2; gridRow <= 8; ++gridRow) {
    const SChainLine& strike = chain.Lines()[static_cast<std::size_t>(gridRow - 1)];
    ASSERT_NE(strike.call, nullptr);
    EXPECT_EQ(drawnBack(gridRow, theo) == marked, strike.strike < spot) << strike.strike;
    EXPECT_EQ(drawnBack(gridRow, putTheo) == marked, strike.strike > spot) << strike.strike;
  }

  // A click on the second expiry's box opens it and asks for its strikes.
  const auto second = std::find_if(chain.Lines().begin() + 1, chain.Lines().end(),
                                   [](const SChainLine& l) { return l.header; });
  ASSERT_NE(second, chain.Lines().end());
  const int headerRow = static_cast<int>(second - chain.Lines().begin()) + 1;
  ASSERT_TRUE(ClickCell(grid, headerRow, COptionsChainView::kDescColumn, 6));
  ASSERT_TRUE(WaitFor([&] { return grid.GetRowHeight(headerRow + 1) > 0; }));
  EXPECT_TRUE(second->expanded);
  Advance(300);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "chain-both-expiries.png");

  // Closing the first expiry cancels the quotes of its options, unless the station's right says
  // the chain sends no cancels.
  auto cancelled = [&](const CString& wire) {
    const auto asked = RequestsFor(wire);
    return std::any_of(asked.begin(), asked.end(), [](const auto& request) {
      return !request.registering && !request.snapshot;
    });
  };
  ASSERT_TRUE(ClickCell(grid, 1, COptionsChainView::kDescColumn, 6));
  EXPECT_FALSE(chain.Lines()[0].expanded);
  ASSERT_TRUE(WaitFor([&] { return cancelled(series.front() + "@O"); }));
  m_global->StationCfg.Features3 |= COptionsChainFrame::kNoQuoteCancels;
  const CString secondWire = COcChain::WireSymbol(*chain.Lines()[headerRow].call);
  const std::size_t requests = m_quoteServer->GetQuoteRequests().size();
  ASSERT_TRUE(ClickCell(grid, headerRow, COptionsChainView::kDescColumn, 6));
  EXPECT_FALSE(second->expanded);
  EXPECT_EQ(grid.GetRowHeight(headerRow + 1), 0);
  // The loop runs a while: nothing leaves for the closed expiry.
  EXPECT_FALSE(WaitFor([&] { return m_quoteServer->GetQuoteRequests().size() > requests; }, 300));
  EXPECT_EQ(m_quoteServer->GetQuoteRequests().size(), requests) << "closed while cancels are off";
  EXPECT_FALSE(cancelled(secondWire));
  m_global->StationCfg.Features3 &= ~COptionsChainFrame::kNoQuoteCancels;
  // Both open again for what follows.
  for (const int header : {1, headerRow}) {
    ASSERT_TRUE(ClickCell(grid, header, COptionsChainView::kDescColumn, 6));
  }
  ASSERT_TRUE(WaitFor([&] { return line.call->quoteInfo != nullptr && grid.GetRowHeight(5) > 0; }));
  Advance(300);

  // Without a volatility file every option is priced with the underlying's volatility (none
  // given: the default).
  EXPECT_EQ(line.call->volMode, kVolUnderlying);
  EXPECT_EQ(line.call->volUsed, kDefaultUnderlyingVol);

  // The trader fixes the volatility of one strike's call and put: a click on the call's theo
  // cell, the command from the menu bar, 25 typed into the dialog.
  ASSERT_TRUE(ClickCell(grid, 5, theo, 10));
  bool asked = false;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    asked = true;
    CWnd* edit = dialog->GetDlgItem(COcVolatilityDlg::kVolatilityEdit);
    ASSERT_NE(edit, nullptr);
    CString shown;
    edit->GetWindowText(shown);
    EXPECT_EQ(shown, "35.00");
    ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, edit->GetSafeHwnd(), "25"));
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "chain-volatility.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  const double theoBefore = line.call->theoValue;
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              COptionsChainView::kCmdSetVolatility));
  ASSERT_TRUE(asked);
  EXPECT_EQ(line.call->volMode, kVolFixed);
  EXPECT_DOUBLE_EQ(line.call->volUsed, 0.25);
  EXPECT_DOUBLE_EQ(line.put->volUsed, 0.25) << "both sides";
  EXPECT_NE(line.call->theoValue, theoBefore) << "priced again";
  const CSettingsSection file(kVolatilityFile, "IBM");
  const CString key = VolatilityKey(line.expiry, true);
  EXPECT_EQ(file.Text(key.GetString()), "SVR," + line.call->symbolKey + "_0.2500,");

  // Every option on its own implied volatility, for the whole chain.
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              COptionsChainView::kCmdAllImplied));
  EXPECT_EQ(line.call->volMode, kVolImplied);
  EXPECT_EQ(line.call->volUsed, line.call->impliedVol);
  EXPECT_EQ(file.Text(key.GetString()), "IMP,");

  // A heading dragged to another place moves its column, the cells with it.
  const CString symbolText = grid.GetItemText(5, view.GridColumnOf(chain_col::kSymbol));
  view.SendMessage(WM_GRID_COLUMN_DROPPED, COptionsChainView::kChainGridId, MAKELPARAM(0, 3));
  EXPECT_EQ(view.GridColumnOf(chain_col::kSymbol), 2);
  EXPECT_EQ(view.GridColumnOf(chain_col::kLast), 0);
  screen_input::Settle(*m_presenter);
  EXPECT_EQ(grid.GetItemText(5, 2), symbolText);
  EXPECT_EQ(grid.GetColumnWidth(2), 150) << "its width goes with it";

  // Trades of the underlying: the values are computed again on the next second once it moved
  // by the spot delta from where they were computed, and once only. A recalculation due from
  // the trades so far runs first, on the next second.
  Advance(1000);
  const int before = chain.RecalcCount();
  double reference = chain.SpotReference();
  int moves = 0;
  int trades = 0;
  for (int trade = 0; trade < 80 && moves < 2; ++trade, ++trades) {
    const int tick = m_quoteServer->GetTick("IBM");
    m_quoteServer->PushQuote("IBM");
    const double next = CQuoteServer::MakeQuote("IBM", tick + 1).LastPrice;
    ASSERT_TRUE(WaitFor([&] {
      return std::fabs(chain.Underlying().quoteInfo->LastPrice - next) < 1e-6;
    })) << chain.Underlying().quoteInfo->LastPrice
        << " for " << next;
    const double last = chain.Underlying().quoteInfo->LastPrice;
    if (std::fabs(last - reference) + 1e-10 >= 0.03) {
      reference = last;
      ++moves;
    }
    Advance(1000);
    EXPECT_EQ(chain.RecalcCount(), before + moves) << "after trade " << trade;
  }
  EXPECT_EQ(moves, 2);
  EXPECT_GT(trades, moves) << "a cent's move reprices nothing";

  // The layout keeps the window's underlying and columns; the window restored from it shows
  // them again.
  frame->SaveInstance(1);
  const CSettingsSection saved(m_global->GetLayoutFileName(), "OptionsChain-1");
  EXPECT_EQ(saved.Text("Symbol"), "IBM");
  EXPECT_TRUE(saved.Has("CallCols"));
  CRect place;
  frame->GetWindowRect(&place);
  CString placeText;
  placeText.Format("%d %d %d %d", place.left, place.top, place.right, place.bottom);
  EXPECT_EQ(saved.Text("WindowPos"), placeText);
  frame->SendMessage(WM_CLOSE);
  const CSettingsSection defaults(m_global->GetLayoutFileName(), "OptionsChain-0");
  EXPECT_FALSE(defaults.Has("Symbol")) << "new windows start without an underlying";
  EXPECT_EQ(defaults.Text("CallWidths"), saved.Text("CallWidths"));
  m_global->ResetWindowInstanceNumbers();
  ASSERT_TRUE(m_global->OpenWindowOfKind(COptionsChainFrame::kKind));
  COptionsChainFrame* restored = nullptr;
  for (CBaseFrame* open : m_global->GetFrameList()) {
    if (open->GetKind() == COptionsChainFrame::kKind)
      restored = dynamic_cast<COptionsChainFrame*>(open);
  }
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->GetSection(), "OptionsChain-1");
  CRect restoredPlace;
  restored->GetWindowRect(&restoredPlace);
  EXPECT_EQ(restoredPlace, place) << "where the layout left it";
  ASSERT_TRUE(WaitFor([&] { return restored->GetView()->Chain().RowCount() == series.size(); }));
  EXPECT_EQ(restored->GetView()->Chain().Underlying().symbol, "IBM");
  EXPECT_TRUE(restored->GetView()->HasModelColumns());
}

TEST_F(ChainWindowOnScreen, ClickedIntoInLinkModeTheChainJoinsTheGroupAndLoadsItsSymbol) {
  COptionsChainFrame* frame = OpenWideChain();
  ASSERT_NE(frame, nullptr);
  CMainFrame* main = m_global->GetMainWindow();
  screen_input::Settle(*m_presenter);
  // Another window started link mode on MSFT; the trader then clicks into the chain.
  main->SetActiveWindow();
  m_global->FrameHub.BeginLinkMode("MSFT", "");
  ASSERT_TRUE(main->IsLinkMode());
  CGridCtrl& grid = *frame->GetView()->GetChainGrid();
  CRect area;
  grid.GetClientRect(&area);
  CPoint at = area.CenterPoint();
  grid.ClientToScreen(&at);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, grid.GetSafeHwnd(), at));
  ASSERT_TRUE(WaitFor([&] { return frame->GetView()->Chain().Underlying().symbol == "MSFT"; }));
  EXPECT_EQ(frame->GetView()->GetSymbolText(), "MSFT");
  EXPECT_GE(frame->GetLinkGroup(), 1);
  EXPECT_EQ(frame->GetLinkGroup(), m_global->GetLinkGroup());
  EXPECT_FALSE(RequestsFor("MSFT@*").empty());
  m_global->FrameHub.EndLinkMode();
}

TEST_F(ChainWindowOnScreen, ItsButtonRepricesAndADoubleClickOnABidOpensTheOrderEntry) {
  COptionsChainFrame* frame = OpenWideChain();
  ASSERT_NE(frame, nullptr);
  COptionsChainView& view = *frame->GetView();
  screen_input::Settle(*m_presenter);
  ASSERT_TRUE(LoadIbm(view));
  const COcChain& chain = view.Chain();
  CGridCtrl& grid = *view.GetChainGrid();

  // The recalculate button prices the chain again at once.
  const int before = chain.RecalcCount();
  CWnd* button = view.GetDlgItem(COptionsChainView::kRecalcButton);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(screen_input::ClickControl(*m_presenter, button->GetSafeHwnd()));
  EXPECT_EQ(chain.RecalcCount(), before + 1);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "chain-top.png");

  // Nothing focused: the focused option's commands are greyed.
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              COptionsChainView::kCmdOptionOrderEntry));
  ASSERT_EQ(m_dialogs.Popups().size(), 1u);
  EXPECT_EQ(m_dialogs.Popups()[0].chosen, 0u) << "greyed";
  m_dialogs.Reset();
  EXPECT_EQ(m_global->FindFrameOfKind(COptionsOeFrame::kKind), nullptr);

  // A double-click on a call's bid opens the options order entry on that call, selling at the bid
  // (the option's own reply then keeps the ticket as opened).
  m_global->Settings.Ooe.SymAcctChg = 1;
  m_global->Settings.Ooe.ButtonHilite = 3;
  const SChainLine& line = chain.Lines()[4];
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(5, view.GridColumnOf(chain_col::kBid), &cell));
  CPoint at = cell.CenterPoint();
  grid.ClientToScreen(&at);
  ASSERT_TRUE(screen_input::DoubleClickAt(*m_presenter, grid.GetSafeHwnd(), at));
  auto* entry = dynamic_cast<COptionsOeFrame*>(m_global->FindFrameOfKind(COptionsOeFrame::kKind));
  ASSERT_NE(entry, nullptr);
  CString root;
  CString shareClass;
  m_global->SplitShareClass(line.call->symbol, root, shareClass);
  EXPECT_EQ(entry->GetBookSymbol(), root);
  const CQuoteInfo* quoted = line.call->quoteInfo.get();
  ASSERT_NE(quoted, nullptr);
  ASSERT_GT(quoted->BidPrice, 0.0);
  COptionsOeView* ticket = entry->GetView();
  ASSERT_NE(ticket, nullptr);
  EXPECT_EQ(ticket->SideHiliteText(), LoadResText(2710)) << "taking the bid sells";
  EXPECT_EQ(ticket->GetTicketText(COptionsOeView::kPriceId),
            m_global->FormatPrice(quoted->BidPrice));
  entry->SendMessage(WM_CLOSE);

  // The same from the menu bar, now that an option has the focus.
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              COptionsChainView::kCmdOptionOrderEntry));
  EXPECT_NE(m_global->FindFrameOfKind(COptionsOeFrame::kKind), nullptr);

  // Sent to its link group, the option makes a linked chain show the option's underlying.
  COptionsChainFrame* linked = OpenChain();
  ASSERT_NE(linked, nullptr);
  ASSERT_NE(linked, frame);
  linked->MoveWindow(CRect(10, 770, 610, 1070));
  frame->SetLinkGroup(4);
  linked->SetLinkGroup(4);
  frame->SetActiveWindow();
  screen_input::Settle(*m_presenter);
  ASSERT_TRUE(linked->GetView()->Chain().Underlying().symbol.IsEmpty());
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              COptionsChainView::kCmdToLinkGroup));
  EXPECT_EQ(linked->GetView()->Chain().Underlying().symbol, "IBM");
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().GetString();
}

TEST_F(ChainWindowOnScreen, ItsBarsAndPlaceAreKeptThroughMinimisingAndSaving) {
  CMainFrame* main = LogInMainWindow(CRect(0, 0, 1300, 200));
  ASSERT_NE(main, nullptr);
  const CSettingsSection defaults(m_global->GetLayoutFileName(), "OptionsChain-0");
  defaults.SetText("ControlBars", "0,0,0,0");
  COptionsChainFrame* frame = OpenChain();
  ASSERT_NE(frame, nullptr);
  frame->SaveInstance(1);
  EXPECT_EQ(frame->GetStyle() & WS_CAPTION, 0u);
  EXPECT_EQ(frame->GetMenu(), nullptr);
  // The menu comes back by its command.
  frame->SendMessage(WM_COMMAND, COptionsChainFrame::kCmdToggleMenu);
  EXPECT_NE(frame->GetMenu(), nullptr);

  // Minimised from its place, the window first writes that place and the chain's size.
  frame->MoveWindow(CRect(30, 220, 830, 720));
  screen_input::Settle(*m_presenter);
  CRect place;
  frame->GetWindowRect(&place);
  CString placeText;
  placeText.Format("%d %d %d %d", place.left, place.top, place.right, place.bottom);
  CRect pane;
  frame->GetView()->GetWindowRect(&pane);
  CString paneText;
  paneText.Format("%d %d", pane.Width(), pane.Height());
  frame->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  ASSERT_TRUE(frame->IsIconic());
  const CSettingsSection saved(m_global->GetLayoutFileName(), "OptionsChain-1");
  for (const CSettingsSection* section : {&saved, &defaults}) {
    EXPECT_EQ(section->Text("WindowPos"), placeText);
    EXPECT_EQ(section->Text("ChainSize"), paneText);
  }

  // Saved while minimised: its bars, and still the place it goes back to.
  frame->SaveInstance(1);
  EXPECT_EQ(saved.Text("ControlBars"), "0,1,0,0");
  EXPECT_EQ(saved.Text("WindowPos"), placeText);
  frame->SendMessage(WM_SYSCOMMAND, SC_RESTORE);
  frame->SendMessage(WM_CLOSE);
}

TEST_F(ChainWindowOnScreen, ADoubleClickSetToNothingOpensNothing) {
  CSettingsSection(m_global->GetLayoutFileName(), "OptionsChain-0").SetInt("DoubleClkAct", 0);
  COptionsChainFrame* frame = OpenWideChain();
  ASSERT_NE(frame, nullptr);
  COptionsChainView& view = *frame->GetView();
  screen_input::Settle(*m_presenter);
  ASSERT_TRUE(LoadIbm(view));
  CGridCtrl& grid = *view.GetChainGrid();
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(5, view.GridColumnOf(chain_col::kBid), &cell));
  CPoint at = cell.CenterPoint();
  grid.ClientToScreen(&at);
  ASSERT_TRUE(screen_input::DoubleClickAt(*m_presenter, grid.GetSafeHwnd(), at));
  EXPECT_EQ(grid.GetFocusCell().row, 5) << "the click reached the grid";
  EXPECT_EQ(m_global->FindFrameOfKind(COptionsOeFrame::kKind), nullptr);
}

}  // namespace

TEST_F(ChainWindowOnScreen, AVerticalBuiltFromTheChainGoesOutAsOneOrderWithItsLegs) {
  COptionsChainFrame* frame = OpenSpreadChain();
  ASSERT_NE(frame, nullptr);
  // The station may send complex option orders.
  m_global->StationCfg.Features3 |= COcSpreadView::kComplexOptions;
  COptionsChainView& view = *frame->GetView();
  COcSpreadView* pane = frame->GetSpreadView();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(frame->GetChainHeight(), 330) << "the chain's height read back";
  screen_input::Settle(*m_presenter);
  ASSERT_TRUE(LoadIbm(view));
  const COcChain& chain = view.Chain();
  CGridCtrl& grid = *view.GetChainGrid();
  const SChainLine& line = chain.Lines()[4];
  ASSERT_NE(line.call, nullptr);
  ASSERT_NE(line.call->quoteInfo, nullptr);

  // The trader clicks a call and chooses a bought vertical from the menu bar; the dialog names
  // it and the type fixes its legs.
  ASSERT_TRUE(ClickCell(grid, 5, view.GridColumnOf(chain_col::kBid), 10));
  bool named = false;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    named = true;
    CString caption;
    dialog->GetWindowText(caption);
    EXPECT_EQ(caption, "VERTICAL SPREAD");
    EXPECT_FALSE(dialog->GetDlgItem(COcCustomSpreadDlg::kLegCount)->IsWindowEnabled());
    // A name holding the list's delimiter is refused: it would shift the record's fields.
    CWnd* name = dialog->GetDlgItem(COcCustomSpreadDlg::kNameEdit);
    ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, name->GetSafeHwnd(), "IBM,CALLS"));
    m_dialogs.ExpectMessageBox(IDOK, "may not contain");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
    ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, name->GetSafeHwnd(), "IBM CALLS"));
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "chain-spread-name.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              spread_type::kVerticalBuy));
  ASSERT_TRUE(named);
  ASSERT_EQ(pane->GetSpreadCount(), 1);
  const SSpread& spread = pane->GetSpread(0);
  EXPECT_EQ(spread.name, "IBM CALLS");
  EXPECT_EQ(spread.underlying, "IBM");
  EXPECT_EQ(spread.account, view.Chain().SelectedAccount()) << "the account the chain shows";
  EXPECT_TRUE(spread.destination.IsEmpty()) << "the underlying's exchange routes no options";
  EXPECT_EQ(spread.tif, "DAY") << "the destinations' default";
  ASSERT_EQ(spread.legs.size(), 2u);
  EXPECT_EQ(pane->LegQuote(0, 0), line.call->quoteInfo.get()) << "the clicked call, bought";
  EXPECT_EQ(spread.legs[0].side, 'B');
  ASSERT_NE(pane->LegQuote(0, 1), nullptr);
  EXPECT_EQ(pane->LegQuote(0, 1), chain.Lines()[5].call->quoteInfo.get())
      << "the next strike, sold";
  EXPECT_EQ(spread.legs[1].side, 'S');
  EXPECT_TRUE(pane->IsComplete(0));
  EXPECT_TRUE(LegsMatchType(spread, pane->Quotes()));
  CGridCtrl& spreads = *pane->GetSpreadGrid();
  const int row = pane->SpreadRowOf(0);
  const SSpreadPrices prices = CalcSpreadPrices(spread, pane->Quotes());
  ASSERT_TRUE(prices.valid);
  EXPECT_GT(prices.ask, 0) << "a bought call spread costs";
  EXPECT_EQ(spreads.GetItemText(row, COcSpreadView::kColBidAsk), SpreadBidAskText(prices));
  EXPECT_EQ(spreads.GetItemText(row, COcSpreadView::kColMid), SpreadMidText(prices));
  EXPECT_EQ(spreads.GetItemText(pane->LegRowOf(0, 1), COcSpreadView::kLegColSide), "Sell");
  const CQuoteInfo& sold = *pane->LegQuote(0, 1);
  EXPECT_EQ(spreads.GetItemText(pane->LegRowOf(0, 1), COcSpreadView::kLegColQuote),
            m_global->FormatPriceEx(sold.BidPrice, PriceDisplayToDecimals(sold.PriceDisplay)) +
                "/" +
                m_global->FormatPriceEx(sold.AskPrice, PriceDisplayToDecimals(sold.PriceDisplay)));
  Advance(300);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "chain-spread-pane.png");

  // A destination switched off in the station's settings leaves the rows' choices, and comes
  // back when switched on again.
  const auto offersCboe = [&] {
    const auto* combo =
        dynamic_cast<const CGridCellCombo*>(spreads.GetCell(row, COcSpreadView::kColDest));
    if (!combo) return false;
    const std::vector<CString>& options = combo->GetOptions();
    return std::find(options.begin(), options.end(), CString("CBOE")) != options.end();
  };
  const auto enableCboe = [&](bool enabled) {
    for (const auto& dest : m_global->GetDestInfoList()) {
      if (dest && dest->Dest == "CBOE") dest->Enabled = enabled;
    }
    m_global->FrameHub.BroadcastSettingsChanged({});
  };
  ASSERT_TRUE(offersCboe());
  enableCboe(false);
  EXPECT_FALSE(offersCboe());
  enableCboe(true);
  ASSERT_TRUE(offersCboe());

  // Its Flip button sells the spread: the prices negated and swapped; a second flip buys again.
  ASSERT_TRUE(ClickSpreadCell(*m_presenter, spreads, row, COcSpreadView::kColFlip));
  EXPECT_EQ(pane->GetSpread(0).side, 'S');
  const SSpreadPrices flipped = CalcSpreadPrices(pane->GetSpread(0), pane->Quotes());
  EXPECT_NEAR(flipped.bid, -prices.ask, 1e-9);
  EXPECT_EQ(spreads.GetItemText(row, COcSpreadView::kColBidAsk), SpreadBidAskText(flipped));
  Advance(GetDoubleClickTime() + 50);  // two clicks, not a double click
  ASSERT_TRUE(ClickSpreadCell(*m_presenter, spreads, row, COcSpreadView::kColFlip));
  EXPECT_EQ(pane->GetSpread(0).side, 'B');

  // The node box folds its legs away and back.
  Advance(GetDoubleClickTime() + 50);  // two clicks, not a double click
  ASSERT_TRUE(ClickSpreadCell(*m_presenter, spreads, row, COcSpreadView::kColNode));
  EXPECT_EQ(spreads.GetRowHeight(pane->LegRowOf(0, 0)), 0);
  Advance(GetDoubleClickTime() + 50);  // two clicks, not a double click
  ASSERT_TRUE(ClickSpreadCell(*m_presenter, spreads, row, COcSpreadView::kColNode));
  EXPECT_GT(spreads.GetRowHeight(pane->LegRowOf(0, 0)), 0);

  // A pushed quote of a leg marks the spread; the fast tick prices it again.
  CString root;
  CString shareClass;
  m_global->SplitShareClass(line.call->symbol, root, shareClass);
  for (int push = 0; push < 3; ++push) m_quoteServer->PushQuote(root);
  ASSERT_TRUE(WaitFor([&] { return pane->HasDirtySpreads(); }));
  // A later push may land after the tick that priced the first; the next tick prices it.
  EXPECT_TRUE(WaitFor([&] {
    Advance(300);
    return !pane->HasDirtySpreads();
  }));
  EXPECT_EQ(spreads.GetItemText(row, COcSpreadView::kColBidAsk),
            SpreadBidAskText(CalcSpreadPrices(pane->GetSpread(0), pane->Quotes())));

  // Picked with a click and sent: the order server receives the parent with its two legs.
  // Without a destination the send is refused; the trader picks one from the row's list.
  Advance(GetDoubleClickTime() + 50);
  ASSERT_TRUE(ClickSpreadCell(*m_presenter, spreads, row, COcSpreadView::kColName));
  ASSERT_EQ(pane->SelectedSpreads(), std::vector<int>{0});
  m_dialogs.ExpectMessageBox(IDOK, "destination");
  ASSERT_TRUE(screen_input::ClickControl(
      *m_presenter, pane->GetDlgItem(COcSpreadView::kSendButton)->GetSafeHwnd()));
  ASSERT_TRUE(PickFromList(spreads, row, COcSpreadView::kColDest, 1));
  EXPECT_EQ(pane->GetSpread(0).destination, "CBOE");
  EXPECT_EQ(spreads.GetItemText(row, COcSpreadView::kColDest), "CBOE");
  Advance(GetDoubleClickTime() + 50);
  ASSERT_TRUE(ClickSpreadCell(*m_presenter, spreads, row, COcSpreadView::kColName));
  ASSERT_EQ(pane->SelectedSpreads(), std::vector<int>{0});
  const std::size_t ordersBefore = m_orderServer->GetOrderMsgs().size();
  CWnd* send = pane->GetDlgItem(COcSpreadView::kSendButton);
  ASSERT_NE(send, nullptr);
  ASSERT_TRUE(screen_input::ClickControl(*m_presenter, send->GetSafeHwnd()));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() > ordersBefore; }))
      << (m_dialogs.Boxes().empty() ? CString() : m_dialogs.Boxes().back().text).GetString();
  const COrderMsg& parent = m_orderServer->GetOrderMsgs().back();
  EXPECT_NE(parent.OrderFlags2 & COrderMsg::kFlag2ComplexOption, 0);
  EXPECT_EQ(parent.Instrument, 'O');
  EXPECT_EQ(parent.Sym, "IBM CALLS");
  EXPECT_EQ(parent.Side, 'B');
  EXPECT_EQ(parent.Qty, 1);
  EXPECT_EQ(parent.SpreadId, BuildSpreadKey(pane->GetSpread(0), pane->Quotes()));
  ASSERT_EQ(parent.Legs.size(), 2u);
  EXPECT_EQ(parent.Legs[0]->LegSym, line.call->quoteInfo->Sym);
  EXPECT_EQ(parent.Legs[0]->LegSide, 'B');
  EXPECT_EQ(parent.Legs[1]->LegSide, 'S');
  EXPECT_FALSE(parent.Legs[0]->LegTempId.IsEmpty()) << "each leg passed the order checks";
  EXPECT_EQ(parent.PriceType, 5) << "priced at the spread's ask";
  EXPECT_NEAR(parent.LmtPrice, CalcSpreadPrices(pane->GetSpread(0), pane->Quotes()).ask, 0.0051);

  // With the spread price warning on and a tolerance under nothing, a limit at the ask asks
  // first; declined, nothing goes and the legs the order checks had filed as pending orders are
  // taken back.
  m_global->Settings.Misc.PriceWarnConfirmOpt = true;
  m_global->Settings.Misc.PriceWarnSpread = true;
  m_global->Settings.Misc.AboveAskOpt = -0.05;
  m_global->Settings.Misc.AskUnitOpt = 0;
  const int pending = m_global->Cache.GetOrderStore('O')->GetPendingCount();
  const std::size_t sent = m_orderServer->GetOrderMsgs().size();
  m_dialogs.ExpectMessageBox(IDNO, "above the ask");
  ASSERT_TRUE(screen_input::ClickControl(*m_presenter, send->GetSafeHwnd()));
  EXPECT_EQ(m_global->Cache.GetOrderStore('O')->GetPendingCount(), pending);
  Advance(300);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), sent);
  m_global->Settings.Misc.PriceWarnSpread = false;

  // A station without the complex-options right sends no spread.
  m_global->StationCfg.Features3 &= ~COcSpreadView::kComplexOptions;
  m_dialogs.ExpectMessageBox(IDOK, "Trader not entitled for complex options.");
  ASSERT_TRUE(screen_input::ClickControl(*m_presenter, send->GetSafeHwnd()));
  Advance(300);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), sent);
  m_global->StationCfg.Features3 |= COcSpreadView::kComplexOptions;

  // The window's settings keep the spread; a list file keeps it too and loads it back.
  frame->SaveInstance(1);
  const CSettingsSection saved(m_global->GetLayoutFileName(), "OptionsChain-1");
  EXPECT_EQ(saved.Text("SpreadList"), pane->SpreadListText());
  EXPECT_FALSE(saved.Text("SpreadList").IsEmpty());
  CTempFolder folder("orv-spread-list");
  const CString path = (folder.Path() + "/calls.spd").c_str();
  m_dialogs.AnswerNextFileDialog(path);
  ASSERT_TRUE(screen_input::ClickControl(
      *m_presenter, pane->GetDlgItem(COcSpreadView::kSaveButton)->GetSafeHwnd()));
  ASSERT_EQ(folder.FileNames().size(), 1u);
  m_dialogs.ChoosePopupCommand(COcSpreadView::kCmdDeleteAll);
  ASSERT_TRUE(
      ClickSpreadCell(*m_presenter, spreads, row, COcSpreadView::kColName, Qt::RightButton));
  EXPECT_EQ(pane->GetSpreadCount(), 0);
  m_dialogs.AnswerNextFileDialog(path);
  ASSERT_TRUE(screen_input::ClickControl(
      *m_presenter, pane->GetDlgItem(COcSpreadView::kLoadButton)->GetSafeHwnd()));
  ASSERT_EQ(pane->GetSpreadCount(), 1);
  EXPECT_EQ(pane->GetSpread(0).name, "IBM CALLS");
  ASSERT_TRUE(WaitFor([&] { return pane->IsComplete(0); })) << "legs quoted again";
  EXPECT_EQ(pane->SelectedSpreads(), std::vector<int>{0}) << "a loaded list is picked whole";

  // A custom spread of two legs: the clicked call, and a leg whose series the trader picks
  // from the underlying's listed options.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    EXPECT_TRUE(dialog->GetDlgItem(COcCustomSpreadDlg::kLegCount)->IsWindowEnabled());
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  // This one from the option's own menu: a right click on the call.
  m_dialogs.ChoosePopupCommand(spread_type::kCustomBuy);
  CRect callCell;
  ASSERT_TRUE(grid.GetCellRect(5, view.GridColumnOf(chain_col::kBid), &callCell));
  CPoint callAt = callCell.CenterPoint();
  grid.ClientToScreen(&callAt);
  Advance(GetDoubleClickTime() + 50);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, grid.GetSafeHwnd(), callAt, Qt::RightButton));
  ASSERT_EQ(pane->GetSpreadCount(), 2);
  ASSERT_EQ(pane->GetSpread(1).legs.size(), 2u);
  EXPECT_EQ(pane->LegQuote(1, 1), nullptr);
  EXPECT_FALSE(pane->IsComplete(1));
  const int picked = pane->LegRowOf(1, 1);
  ASSERT_TRUE(PickListedSeries(*pane, 1, 1, 1)) << "the underlying's options listed";
  const std::vector<CString> choices =
      static_cast<CGridCellCombo*>(spreads.GetCell(picked, COcSpreadView::kLegColSeries))
          ->GetOptions();
  ASSERT_TRUE(WaitFor([&] { return pane->IsComplete(1); })) << "its quote came";
  // The leg is the option the trader picked from the list.
  const CQuoteInfo& chosen = *pane->LegQuote(1, 1);
  const CString chosenText = COcSpreadView::SeriesText(chosen.ExpirationDate.GetString(),
                                                       chosen.StrikePrice(), chosen.PutCall);
  EXPECT_EQ(spreads.GetItemText(picked, COcSpreadView::kLegColSeries), chosenText);
  EXPECT_NE(std::find(choices.begin(), choices.end(), chosenText), choices.end());
  Advance(300);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "chain-spreads-two.png");

  // A right click on a leg of the custom spread deletes that leg.
  m_dialogs.ChoosePopupCommand(COcSpreadView::kCmdDeleteLeg);
  Advance(GetDoubleClickTime() + 50);
  ASSERT_TRUE(ClickSpreadCell(*m_presenter, spreads, pane->LegRowOf(1, 0),
                              COcSpreadView::kLegColRatio, Qt::RightButton));
  ASSERT_EQ(pane->GetSpread(1).legs.size(), 1u);
  EXPECT_EQ(pane->LegQuote(1, 0), &chosen) << "the picked leg stays";

  // Its menu adds a stock leg: the chain's underlying, since the spread is on it; the stock
  // leg's menu locks it and unlocks it again.
  m_dialogs.ChoosePopupCommand(COcSpreadView::kCmdAddStockLeg);
  Advance(GetDoubleClickTime() + 50);
  ASSERT_TRUE(ClickSpreadCell(*m_presenter, spreads, pane->SpreadRowOf(1), COcSpreadView::kColName,
                              Qt::RightButton));
  ASSERT_EQ(pane->GetSpread(1).legs.size(), 2u);
  const SSpreadLeg& shares = pane->GetSpread(1).legs[1];
  EXPECT_TRUE(shares.stock);
  EXPECT_EQ(pane->LegQuote(1, 1), view.Chain().Underlying().quoteInfo.get());
  EXPECT_EQ(shares.ratio, 1);
  for (const bool locked : {true, false}) {
    m_dialogs.ChoosePopupCommand(COcSpreadView::kCmdToggleLock);
    Advance(GetDoubleClickTime() + 50);
    ASSERT_TRUE(ClickSpreadCell(*m_presenter, spreads, pane->LegRowOf(1, 1),
                                COcSpreadView::kLegColRatio, Qt::RightButton));
    EXPECT_EQ(pane->GetSpread(1).legs[1].locked, locked);
  }

  // The view menu hides the spread pane and brings it back.
  ASSERT_TRUE(frame->IsSpreadPaneShown());
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              COptionsChainFrame::kCmdToggleSpreads));
  EXPECT_FALSE(frame->IsSpreadPaneShown());
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              COptionsChainFrame::kCmdToggleSpreads));
  EXPECT_TRUE(frame->IsSpreadPaneShown());
  // So does the button beside the symbol tabs, its picture saying which a click does.
  auto* paneButton = static_cast<CButton*>(view.GetDlgItem(COptionsChainView::kSpreadPaneButton));
  ASSERT_NE(paneButton, nullptr);
  screen_input::Settle(*m_presenter);
  const HICON whileShown = paneButton->GetIcon();
  EXPECT_NE(whileShown, nullptr);
  ASSERT_TRUE(screen_input::ClickControl(*m_presenter, paneButton->GetSafeHwnd()));
  EXPECT_FALSE(frame->IsSpreadPaneShown());
  screen_input::Settle(*m_presenter);
  EXPECT_NE(paneButton->GetIcon(), whileShown);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "chain-spread-pane-hidden.png");
  ASSERT_TRUE(screen_input::ClickControl(*m_presenter, paneButton->GetSafeHwnd()));
  EXPECT_TRUE(frame->IsSpreadPaneShown());
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().GetString();
}

TEST_F(ChainWindowOnScreen, TheSpreadMenuWorksOnEverySpreadAndSendsAskAsTheStationSays) {
  // The trader had dragged the name and bid/ask columns wide.
  m_layout.emplace_back("SpreadWidths", "30 240 60 40 60 84 84 84 150 80 80 80 60");
  COptionsChainFrame* frame = OpenSpreadChain();
  ASSERT_NE(frame, nullptr);
  m_global->StationCfg.Features3 |= COcSpreadView::kComplexOptions;
  COptionsChainView& view = *frame->GetView();
  COcSpreadView& pane = *frame->GetSpreadView();
  CGridCtrl& spreads = *pane.GetSpreadGrid();
  EXPECT_EQ(spreads.GetColumnWidth(COcSpreadView::kColName), 240) << "the layout's widths";
  screen_input::Settle(*m_presenter);
  ASSERT_TRUE(LoadIbm(view));
  CGridCtrl& grid = *view.GetChainGrid();
  const int bid = view.GridColumnOf(chain_col::kBid);
  // A spread of `type` built from the call of the first strike, named as the dialog offers.
  const auto buildFromCall = [&](UINT type, int optionLegs) {
    Advance(GetDoubleClickTime() + 50);
    if (!ClickCell(grid, 5, bid, 10)) return false;
    m_dialogs.OnNextDialog([&](CWnd* dialog) {
      if (optionLegs > 0) {
        CString count;
        count.Format("%d", optionLegs);
        screen_input::ReplaceText(*m_presenter,
                                  dialog->GetDlgItem(COcCustomSpreadDlg::kLegCount)->GetSafeHwnd(),
                                  count.GetString());
      }
      screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd());
    });
    return screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(), type);
  };
  const auto rightClickSpread = [&](int index, UINT command) {
    m_dialogs.ChoosePopupCommand(command);
    Advance(GetDoubleClickTime() + 50);
    return ClickSpreadCell(*m_presenter, spreads, pane.SpreadRowOf(index), COcSpreadView::kColName,
                           Qt::RightButton);
  };

  // A custom spread of one option leg; its menu adds a second, whose series the trader picks.
  ASSERT_TRUE(buildFromCall(spread_type::kCustomBuy, 1));
  ASSERT_EQ(pane.GetSpreadCount(), 1);
  ASSERT_EQ(pane.GetSpread(0).legs.size(), 1u);
  ASSERT_TRUE(rightClickSpread(0, COcSpreadView::kCmdAddOptionLeg));
  ASSERT_EQ(pane.GetSpread(0).legs.size(), 2u);
  EXPECT_FALSE(pane.IsComplete(0)) << "the new leg has no series yet";
  EXPECT_GT(spreads.GetRowHeight(pane.LegRowOf(0, 1)), 0) << "shown under its spread";
  ASSERT_TRUE(PickListedSeries(pane, 0, 1, 2));
  ASSERT_TRUE(WaitFor([&] { return pane.IsComplete(0); }));
  // And a vertical beside it.
  ASSERT_TRUE(buildFromCall(spread_type::kVerticalBuy, 0));
  ASSERT_EQ(pane.GetSpreadCount(), 2);
  const auto legHeights = [&](bool shown) {
    for (int index = 0; index < pane.GetSpreadCount(); ++index) {
      for (std::size_t leg = 0; leg < pane.GetSpread(index).legs.size(); ++leg) {
        if ((spreads.GetRowHeight(pane.LegRowOf(index, static_cast<int>(leg))) > 0) != shown)
          return false;
      }
    }
    return true;
  };

  // Collapse All folds every spread's legs away, Expand All brings them all back.
  ASSERT_TRUE(legHeights(true));
  ASSERT_TRUE(rightClickSpread(1, COcSpreadView::kCmdCollapseAll));
  EXPECT_TRUE(legHeights(false));
  EXPECT_GT(spreads.GetRowHeight(pane.SpreadRowOf(1)), 0) << "the spreads stay";
  ASSERT_TRUE(rightClickSpread(0, COcSpreadView::kCmdExpandAll));
  EXPECT_TRUE(legHeights(true));

  // A right click picks its spread alone; Select All picks every spread.
  ASSERT_TRUE(rightClickSpread(0, 0));
  EXPECT_EQ(pane.SelectedSpreads(), std::vector<int>{0});
  ASSERT_TRUE(rightClickSpread(0, COcSpreadView::kCmdSelectAll));
  EXPECT_EQ(pane.SelectedSpreads(), (std::vector<int>{0, 1}));

  // Default Column Widths undoes the trader's widths.
  ASSERT_TRUE(rightClickSpread(0, COcSpreadView::kCmdDefaultWidths));
  const std::vector<int> defaults = {17, 160, 60, 40, 60, 84, 84, 84, 120, 80, 80, 80, 60};
  std::vector<int> widths;
  for (int col = 0; col < COcSpreadView::kColumnCount; ++col)
    widths.push_back(spreads.GetColumnWidth(col));
  EXPECT_EQ(widths, defaults);

  // With MSFT shown, "This underlying only" hides the IBM spreads; clicked again, they return.
  ASSERT_TRUE(RetypeUnderlying(view, "msft"));
  ASSERT_TRUE(WaitFor([&] {
    return view.Chain().Underlying().symbol == "MSFT" && view.Chain().Underlying().quoteInfo;
  }));
  CWnd* filter = pane.GetDlgItem(COcSpreadView::kFilterCheck);
  ASSERT_NE(filter, nullptr);
  ASSERT_TRUE(screen_input::ClickControl(*m_presenter, filter->GetSafeHwnd()));
  EXPECT_TRUE(pane.GetSymbolFilter());
  EXPECT_EQ(spreads.GetRowHeight(pane.SpreadRowOf(0)), 0);
  EXPECT_EQ(spreads.GetRowHeight(pane.LegRowOf(1, 0)), 0);
  EXPECT_TRUE(pane.SelectedSpreads().empty()) << "hidden spreads are not sent";
  Advance(300);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "chain-spreads-filtered.png");
  frame->SaveInstance(1);
  EXPECT_EQ(CSettingsSection(m_global->GetLayoutFileName(), "OptionsChain-1").Int("FilterBySym", 0),
            1);
  ASSERT_TRUE(screen_input::ClickControl(*m_presenter, filter->GetSafeHwnd()));
  EXPECT_FALSE(pane.GetSymbolFilter());
  EXPECT_GT(spreads.GetRowHeight(pane.SpreadRowOf(0)), 0);
  EXPECT_TRUE(legHeights(true));

  // With confirmations on, the vertical goes only once the trader confirms it; declined,
  // nothing goes and its legs are no longer pending.
  ASSERT_TRUE(PickFromList(spreads, pane.SpreadRowOf(1), COcSpreadView::kColDest, 1));
  ASSERT_EQ(pane.GetSpread(1).destination, "CBOE");
  Advance(GetDoubleClickTime() + 50);
  ASSERT_TRUE(ClickSpreadCell(*m_presenter, spreads, pane.SpreadRowOf(1), COcSpreadView::kColName));
  ASSERT_EQ(pane.SelectedSpreads(), std::vector<int>{1});
  m_global->Settings.Misc.OrderConfirm = true;
  const int pending = m_global->Cache.GetOrderStore('O')->GetPendingCount();
  const std::size_t sent = m_orderServer->GetOrderMsgs().size();
  CWnd* send = pane.GetDlgItem(COcSpreadView::kSendButton);
  ASSERT_NE(send, nullptr);
  const auto confirmNext = [&](int button) {
    m_dialogs.OnNextDialog([&, button](CWnd* dialog) {
      CString summary;
      dialog->GetDlgItemText(COrderConfirmDlg::kSummary, summary);
      EXPECT_NE(summary.Find(pane.GetSpread(1).name), -1) << summary.GetString();
      screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(button)->GetSafeHwnd());
    });
  };
  confirmNext(IDCANCEL);
  ASSERT_TRUE(screen_input::ClickControl(*m_presenter, send->GetSafeHwnd()));
  EXPECT_EQ(m_dialogs.DialogsRun(), 3) << "two names and the confirmation";
  EXPECT_EQ(m_global->Cache.GetOrderStore('O')->GetPendingCount(), pending);
  Advance(300);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), sent);
  confirmNext(IDOK);
  ASSERT_TRUE(screen_input::ClickControl(*m_presenter, send->GetSafeHwnd()));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() > sent; }));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Sym, pane.GetSpread(1).name);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Legs.size(), 2u);

  // A station entitled to covered calls alone sends no vertical, but builds and sends a
  // covered call: the call sold against shares bought.
  m_global->StationCfg.Features3 &= ~COcSpreadView::kComplexOptions;
  m_global->StationCfg.Features3 |= COcSpreadView::kCoveredCallsOnly;
  m_dialogs.ExpectMessageBox(IDOK, "Trader entitled for Covered Calls only.");
  ASSERT_TRUE(screen_input::ClickControl(*m_presenter, send->GetSafeHwnd()));
  Advance(300);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), sent + 1);
  ASSERT_TRUE(buildFromCall(spread_type::kCoveredCallBuy, 0));
  ASSERT_EQ(pane.GetSpreadCount(), 3);
  const SSpread& covered = pane.GetSpread(2);
  ASSERT_EQ(covered.legs.size(), 2u);
  EXPECT_EQ(covered.legs[0].side, 'S');
  EXPECT_TRUE(covered.legs[1].stock);
  EXPECT_EQ(covered.legs[1].side, 'B');
  ASSERT_TRUE(PickFromList(spreads, pane.SpreadRowOf(2), COcSpreadView::kColDest, 1));
  Advance(GetDoubleClickTime() + 50);
  ASSERT_TRUE(ClickSpreadCell(*m_presenter, spreads, pane.SpreadRowOf(2), COcSpreadView::kColName));
  ASSERT_EQ(pane.SelectedSpreads(), std::vector<int>{2});
  m_global->Settings.Misc.OrderConfirm = false;
  ASSERT_TRUE(screen_input::ClickControl(*m_presenter, send->GetSafeHwnd()));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() > sent + 1; }))
      << (m_dialogs.Boxes().empty() ? CString() : m_dialogs.Boxes().back().text).GetString();
  const COrderMsg& coveredOrder = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(coveredOrder.SpreadId, BuildSpreadKey(covered, pane.Quotes()));
  ASSERT_EQ(coveredOrder.Legs.size(), 2u);
  EXPECT_EQ(coveredOrder.Legs[1]->LegInstrument, 'E');
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().GetString();
}

TEST_F(ChainWindowOnScreen, AnExpiryReopensWithEveryStrikeAndAWindowKeySendsTheFocusedOption) {
  // One strike each way of the money: the first expiry opens with two of its seven.
  m_layout.emplace_back("Strikes", "1");
  COptionsChainFrame* frame = OpenWideChain();
  ASSERT_NE(frame, nullptr);
  COptionsChainView& view = *frame->GetView();
  screen_input::Settle(*m_presenter);
  ASSERT_TRUE(TypeUnderlying(view, "ibm"));
  const COcChain& chain = view.Chain();
  const auto shownStrikes = [&] {
    const std::size_t second = chain.HeaderOf(chain.Lines().size() - 1);
    return std::count_if(chain.Lines().begin(), chain.Lines().begin() + static_cast<long>(second),
                         [](const SChainLine& line) { return !line.header && line.shown; });
  };
  ASSERT_TRUE(WaitFor([&] { return chain.Lines().size() > 9 && shownStrikes() == 2; }));
  Advance(300);
  // The trader clicks a shown call's bid and reopens its expiry with all its strikes.
  std::size_t picked = 0;
  while (picked < chain.Lines().size() &&
         (chain.Lines()[picked].header || !chain.Lines()[picked].shown)) {
    ++picked;
  }
  ASSERT_LT(picked, chain.Lines().size());
  CGridCtrl& grid = *view.GetChainGrid();
  ASSERT_TRUE(
      ClickCell(grid, static_cast<int>(picked) + 1, view.GridColumnOf(chain_col::kBid), 10));
  const std::size_t asked = m_quoteServer->GetQuoteRequests().size();
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              COptionsChainView::kCmdReopenAllStrikes));
  ASSERT_TRUE(WaitFor([&] { return shownStrikes() == 7; })) << shownStrikes();
  const auto& requests = m_quoteServer->GetQuoteRequests();
  ASSERT_GT(requests.size(), asked);
  EXPECT_TRUE(std::any_of(requests.begin() + static_cast<long>(asked), requests.end(),
                          [](const auto& r) { return r.registering && r.syms.size() == 14; }))
      << "the seven strikes' calls and puts";
  // Near the money again: the two strikes come back, the rest are cancelled.
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              COptionsChainView::kCmdReopenExpiry));
  ASSERT_TRUE(WaitFor([&] { return shownStrikes() == 2; })) << shownStrikes();
  EXPECT_TRUE(std::any_of(requests.begin() + static_cast<long>(asked), requests.end(),
                          [](const auto& r) { return !r.registering && r.syms.size() == 10; }))
      << "the five strikes no longer shown cancelled";
  EXPECT_TRUE(chain.Lines()[0].expanded);

  // A window hot key sends the focused option to the order window, as its menu does.
  CHotKeyRow key;
  key.CommandId = CHotKeyTable::kFirstCommandId;
  key.KeyCode = VK_F6;
  key.Category = CHotKeyRow::kCategoryWindow;
  key.Action = hotkeys::kActionBackToSender;
  const std::vector<CHotKeyRow> keys = {key};
  ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, keys));
  m_global->Settings.HotKeys.Enable = true;
  m_global->HotKeys.BuildAccelerators(true, false);
  m_main->LoadHotKeyAccelerators();
  ASSERT_NE(m_global->GetHotKeyAccelerators(), nullptr);
  auto* orderWindow = new CRecordingFrame;
  ASSERT_TRUE(WaitFor([&] { return chain.Lines()[picked].call->quoteInfo != nullptr; }));
  Advance(300);
  ASSERT_TRUE(
      ClickCell(grid, static_cast<int>(picked) + 1, view.GridColumnOf(chain_col::kBid), 10));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, grid.GetSafeHwnd(), Qt::Key_F6));
  const std::string heard = "to order window " + chain.Lines()[picked].call->symbol.Str();
  EXPECT_NE(std::find(orderWindow->events.begin(), orderWindow->events.end(), heard),
            orderWindow->events.end());
  orderWindow->DestroyWindow();
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().GetString();
}

TEST_F(ChainWindowOnScreen, ASpreadLegClosesOnceItsAccountHoldsTheOption) {
  // The accounts let the trader open or close each leg (0x200 of Flags2).
  m_accountFlags2 = 0x200;
  COptionsChainFrame* frame = OpenSpreadChain();
  ASSERT_NE(frame, nullptr);
  m_global->StationCfg.Features3 |= COcSpreadView::kComplexOptions;
  COptionsChainView& view = *frame->GetView();
  COcSpreadView& pane = *frame->GetSpreadView();
  screen_input::Settle(*m_presenter);
  ASSERT_TRUE(LoadIbm(view));
  ASSERT_TRUE(ClickCell(*view.GetChainGrid(), 5, view.GridColumnOf(chain_col::kBid), 10));
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd());
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              spread_type::kVerticalBuy));
  ASSERT_EQ(pane.GetSpreadCount(), 1);
  const SSpread& spread = pane.GetSpread(0);
  ASSERT_EQ(spread.legs.size(), 2u);
  ASSERT_NE(pane.LegQuote(0, 1), nullptr);
  CGridCtrl& spreads = *pane.GetSpreadGrid();
  const int sold = pane.LegRowOf(0, 1);
  EXPECT_EQ(spread.legs[1].openClose, 'O') << "nothing held: the sold call opens a short";
  const CString opens = spreads.GetItemText(sold, COcSpreadView::kLegColOpenClose);
  EXPECT_FALSE(opens.IsEmpty());

  // The desk books three of the sold call into the spread's account: selling now closes.
  CPositionMsg held;
  held.Acct = spread.account;
  held.Sym = pane.LegQuote(0, 1)->Sym;
  held.Instrument = 'O';
  held.OpeningPosition = 3;
  held.DayOpeningPos = 3;
  held.RecordId = 7101;
  m_orderServer->HoldPosition(held);
  ASSERT_TRUE(WaitFor([&] { return pane.GetSpread(0).legs[1].openClose == 'C'; }));
  EXPECT_EQ(pane.GetSpread(0).legs[0].openClose, 'O') << "the bought call still opens";
  EXPECT_NE(spreads.GetItemText(sold, COcSpreadView::kLegColOpenClose), opens);
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().GetString();
}

TEST_F(ChainWindowOnScreen, AnOptionDraggedOntoALegBecomesItAndTheRightButtonMovesTheWindow) {
  COptionsChainFrame* frame = OpenSpreadChain();
  ASSERT_NE(frame, nullptr);
  m_global->StationCfg.Features3 |= COcSpreadView::kComplexOptions;
  COptionsChainView& view = *frame->GetView();
  COcSpreadView& pane = *frame->GetSpreadView();
  CGridCtrl& spreads = *pane.GetSpreadGrid();
  screen_input::Settle(*m_presenter);
  ASSERT_TRUE(LoadIbm(view));
  const COcChain& chain = view.Chain();
  CGridCtrl& grid = *view.GetChainGrid();
  const int bid = view.GridColumnOf(chain_col::kBid);
  // A custom spread whose second leg has no series yet.
  ASSERT_TRUE(ClickCell(grid, 5, bid, 10));
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd());
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              spread_type::kCustomBuy));
  ASSERT_EQ(pane.GetSpreadCount(), 1);
  ASSERT_EQ(pane.GetSpread(0).legs.size(), 2u);
  ASSERT_EQ(pane.LegQuote(0, 1), nullptr);

  // The trader drags the call a strike up out of the chain onto that leg.
  const SChainLine& dragged = chain.Lines()[5];
  ASSERT_NE(dragged.call, nullptr);
  ASSERT_NE(dragged.call->quoteInfo, nullptr);
  auto* drags = dynamic_cast<ScriptedDragDrop*>(&GetDragDropService());
  ASSERT_NE(drags, nullptr);
  drags->Reset();
  CRect legCell;
  ASSERT_TRUE(spreads.GetCellRect(pane.LegRowOf(0, 1), COcSpreadView::kLegColSeries, &legCell));
  const CPoint into = ClientToScreenPoint(&spreads, legCell.CenterPoint());
  drags->OnNextDrag([into] {
    InjectMouseMove(into);
    InjectMouseUp(into);
  });
  ASSERT_TRUE(ClickCell(grid, 6, bid, 10));
  CRect callCell;
  ASSERT_TRUE(grid.GetCellRect(6, bid, &callCell));
  const CPoint press = ClientToScreenPoint(&grid, callCell.CenterPoint());
  InjectMouseDown(press);
  InjectMouseMove(CPoint(press.x + 1, press.y + 1));
  InjectMouseMove(CPoint(press.x + 12, press.y));
  Advance(300);
  EXPECT_EQ(drags->DragsRun(), 1);
  EXPECT_TRUE(drags->Failures().empty());
  ASSERT_TRUE(WaitFor([&] { return pane.LegQuote(0, 1) == dragged.call->quoteInfo.get(); }));
  EXPECT_TRUE(pane.IsComplete(0));
  EXPECT_EQ(pane.SelectedSpreads(), std::vector<int>{0}) << "the spread picked";
  EXPECT_EQ(spreads.GetItemText(pane.LegRowOf(0, 1), COcSpreadView::kLegColSeries),
            COcSpreadView::SeriesText(dragged.call->quoteInfo->ExpirationDate.GetString(),
                                      dragged.call->quoteInfo->StrikePrice(), 'C'));
  // An option of another underlying is not taken.
  CDragAndDropInfo other;
  other.Symbols.AddTail("MSFT 260129C00450000.O");
  other.SecondTexts.AddTail("MSFT");
  ASSERT_TRUE(screen_input::DropText(*m_presenter, spreads.GetSafeHwnd(),
                                     QString::fromUtf8(other.IncodeFixString().GetString())));
  EXPECT_EQ(pane.LegQuote(0, 1), dragged.call->quoteInfo.get());

  // A right press dragged over the chain's surface or its grid moves the window and opens no
  // menu.
  QWidget* widget = screen_input::WidgetFor(*m_presenter, frame->GetSafeHwnd());
  ASSERT_NE(widget, nullptr);
  const auto rightDrag = [&](CPoint from, CPoint by) {
    const auto inWidget = [&](CPoint screen) {
      return QPoint(screen.x, screen.y) - widget->geometry().topLeft();
    };
    const CPoint to(from.x + by.x, from.y + by.y);
    QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, inWidget(from));
    m_loop->PumpPending();
    QTest::mouseMove(widget, inWidget(to));
    m_loop->PumpPending();
    QTest::mouseRelease(widget, Qt::RightButton, Qt::NoModifier, inWidget(to));
    m_loop->PumpPending();
  };
  const std::size_t popups = m_dialogs.Popups().size();
  CRect before;
  frame->GetWindowRect(&before);
  CRect recalc;
  view.GetDlgItem(COptionsChainView::kRecalcButton)->GetWindowRect(&recalc);
  rightDrag(CPoint(recalc.right + 40, recalc.CenterPoint().y), CPoint(20, 10));
  CRect after;
  frame->GetWindowRect(&after);
  EXPECT_EQ(after.TopLeft(), CPoint(before.left + 20, before.top + 10));
  rightDrag(ClientToScreenPoint(&grid, callCell.CenterPoint()), CPoint(-30, 15));
  frame->GetWindowRect(&after);
  EXPECT_EQ(after.TopLeft(), CPoint(before.left - 10, before.top + 25));
  EXPECT_EQ(m_dialogs.Popups().size(), popups) << "a drag opens no menu";

  // A right click on the grid's heading opens the window's menu; its commands reach the chain.
  ASSERT_FALSE(chain.Lines().back().header);
  const auto allOpen = [&] {
    return std::all_of(chain.Lines().begin(), chain.Lines().end(),
                       [](const SChainLine& l) { return !l.header || l.expanded; });
  };
  ASSERT_FALSE(allOpen());
  m_dialogs.ChoosePopupCommand(COptionsChainView::kCmdOpenAllExpiries);
  Advance(GetDoubleClickTime() + 50);
  CRect heading;
  ASSERT_TRUE(grid.GetCellRect(0, bid, &heading));
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, grid.GetSafeHwnd(),
                                    ClientToScreenPoint(&grid, heading.CenterPoint()),
                                    Qt::RightButton));
  ASSERT_EQ(m_dialogs.Popups().size(), popups + 1);
  EXPECT_TRUE(allOpen());
  // Over the strikes' heading the menu closes every expiry.
  m_dialogs.ChoosePopupCommand(COptionsChainView::kCmdCloseAllExpiries);
  Advance(GetDoubleClickTime() + 50);
  ASSERT_TRUE(grid.GetCellRect(0, COptionsChainView::kDescColumn, &heading));
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, grid.GetSafeHwnd(),
                                    ClientToScreenPoint(&grid, heading.CenterPoint()),
                                    Qt::RightButton));
  EXPECT_TRUE(std::all_of(chain.Lines().begin(), chain.Lines().end(),
                          [](const SChainLine& l) { return !l.header || !l.expanded; }));
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().GetString();
}

TEST_F(ChainWindowOnScreen, ItsSettingsSheetChangesTheStrikesAndTheLookAndTheLayoutKeepsThem) {
  COptionsChainFrame* frame = OpenWideChain();
  ASSERT_NE(frame, nullptr);
  COptionsChainView& view = *frame->GetView();
  screen_input::Settle(*m_presenter);
  ASSERT_TRUE(LoadIbm(view));
  const COcChain& chain = view.Chain();
  const auto shownStrikes = [&] {
    return std::count_if(chain.Lines().begin(), chain.Lines().end(),
                         [](const SChainLine& line) { return !line.header && line.shown; });
  };
  ASSERT_TRUE(WaitFor([&] { return shownStrikes() == 7; }));
  EXPECT_EQ(view.GetChainGrid()->GetGridLines(), GVL_BOTH);

  // The trader turns the grid lines off, asks for one strike each way and a spot move of 0,
  // which is refused, then of 0.5.
  bool opened = false;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    opened = true;
    auto* sheet = dynamic_cast<CPropertySheet*>(dialog);
    ASSERT_NE(sheet, nullptr);
    CPropertyPage* colours = sheet->GetActivePage();
    ASSERT_NE(dynamic_cast<COcGeneralPg*>(colours), nullptr);
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter, colours->GetDlgItem(COcGeneralPg::kGridLines)->GetSafeHwnd()));
    // A larger font for the chain.
    LOGFONT chosen{};
    std::strcpy(chosen.lfFaceName, "DejaVu Sans");
    chosen.lfHeight = -19;
    m_dialogs.AnswerNextFontDialog(chosen, 140);
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter, colours->GetDlgItem(COcGeneralPg::kFontButton)->GetSafeHwnd()));
    CString described;
    colours->GetDlgItemText(COcGeneralPg::kFontText, described);
    EXPECT_EQ(described, "DejaVu Sans, 14 pt");
    // The puts' columns all hidden with their list's None button.
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter, colours->GetDlgItem(COcGeneralPg::kNoneButtons[2])->GetSafeHwnd()));
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "chain-settings-colours.png");
    ASSERT_TRUE(sheet->SetActivePage(1));
    CPropertyPage* misc = sheet->GetActivePage();
    ASSERT_NE(dynamic_cast<COcMiscPg*>(misc), nullptr);
    CWnd* strikes = misc->GetDlgItem(COcMiscPg::kStrikes);
    CWnd* strikesEdit = strikes->GetWindow(GW_CHILD);
    ASSERT_TRUE(screen_input::ReplaceText(
        *m_presenter, (strikesEdit ? strikesEdit : strikes)->GetSafeHwnd(), "1"));
    const HWND spot = misc->GetDlgItem(COcMiscPg::kSpotDelta)->GetSafeHwnd();
    // The spot move takes no sign and four decimals at most.
    ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, spot, "-0.12345"));
    CString typed;
    misc->GetDlgItemText(COcMiscPg::kSpotDelta, typed);
    EXPECT_EQ(typed, "0.1234");
    ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, spot, "0"));
    m_dialogs.ExpectMessageBox(IDOK, "spot move");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
    ASSERT_TRUE(::IsWindow(sheet->GetSafeHwnd())) << "the sheet stays open";
    ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, spot, "0.5"));
    CheckedScreenshot(*m_presenter, sheet->GetSafeHwnd(),
                      ScreenshotFolder() / "chain-settings.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              COptionsChainView::kCmdSettings));
  ASSERT_TRUE(opened);
  EXPECT_FALSE(view.Look().gridLines);
  EXPECT_EQ(view.GetChainGrid()->GetGridLines(), GVL_NONE);
  EXPECT_EQ(view.Look().strikes, 1);
  EXPECT_DOUBLE_EQ(view.Look().spotDelta, 0.5);
  for (int id = chain_col::kPutBase; id < chain_col::kPutBase + chain_col::kSideCount; ++id) {
    EXPECT_EQ(view.GetChainGrid()->GetColumnWidth(view.GridColumnOf(id)), 0) << id;
  }
  EXPECT_GT(view.GetChainGrid()->GetColumnWidth(view.GridColumnOf(chain_col::kBid)), 0);
  // The chain loads again with the strike on each side of the money.
  ASSERT_TRUE(WaitFor([&] { return shownStrikes() == 2; })) << shownStrikes();
  LOGFONT font{};
  ASSERT_TRUE(view.GetChainFont(font));
  EXPECT_STREQ(font.lfFaceName, "DejaVu Sans");
  const auto shownLine = std::find_if(chain.Lines().begin(), chain.Lines().end(),
                                      [](const SChainLine& l) { return !l.header && l.shown; });
  ASSERT_NE(shownLine, chain.Lines().end());
  EXPECT_GT(
      view.GetChainGrid()->GetRowHeight(static_cast<int>(shownLine - chain.Lines().begin()) + 1),
      view.GetLevelOneGrid()->GetRowHeight(1))
      << "rows as high as the larger font";
  Advance(300);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "chain-one-strike.png");
  frame->SaveInstance(1);
  const CSettingsSection saved(m_global->GetLayoutFileName(), "OptionsChain-1");
  EXPECT_EQ(saved.Int("Strikes", 5), 1);
  EXPECT_EQ(saved.Int("GridLines", 1), 0);
  EXPECT_EQ(saved.Text("SpotDelta"), "0.5");
  LOGFONT kept{};
  ASSERT_TRUE(saved.Font(kept, nullptr));
  EXPECT_STREQ(kept.lfFaceName, "DejaVu Sans");
  // The first window's look is that of new windows too.
  const CSettingsSection defaults(m_global->GetLayoutFileName(), "OptionsChain-0");
  EXPECT_EQ(defaults.Int("Strikes", 5), 1);
  EXPECT_EQ(defaults.Text("PutWidths"), saved.Text("PutWidths"));
  EXPECT_FALSE(defaults.Has("SpreadList"));
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().GetString();
}

TEST_F(ChainWindowOnScreen, EachUnderlyingShownGetsATabThatLoadsItAgain) {
  COptionsChainFrame* frame = OpenWideChain();
  ASSERT_NE(frame, nullptr);
  COptionsChainView& view = *frame->GetView();
  screen_input::Settle(*m_presenter);
  ASSERT_TRUE(TypeUnderlying(view, "ibm"));
  ASSERT_TRUE(WaitFor([&] { return view.Chain().Underlying().quoteInfo != nullptr; }));
  ASSERT_TRUE(RetypeUnderlying(view, "msft"));
  ASSERT_TRUE(WaitFor([&] {
    return view.Chain().Underlying().symbol == "MSFT" && view.Chain().Underlying().quoteInfo;
  }));
  ASSERT_TRUE(RetypeUnderlying(view, "ibm"));
  ASSERT_TRUE(WaitFor([&] {
    return view.Chain().Underlying().symbol == "IBM" && view.Chain().Underlying().quoteInfo;
  })) << view.Chain().Underlying().symbol.GetString();
  CTabCtrl& tabs = view.SymbolTabs();
  EXPECT_EQ(view.SymbolTabTexts(), (std::vector<CString>{"IBM", "MSFT"})) << "one tab a symbol";
  // Backspace in the box starts a new symbol in one stroke.
  CWnd* boxEdit = view.SymbolBox().GetWindow(GW_CHILD);
  ASSERT_TRUE(screen_input::PressKey(
      *m_presenter, (boxEdit ? boxEdit : &view.SymbolBox())->GetSafeHwnd(), Qt::Key_Backspace));
  EXPECT_TRUE(view.GetSymbolText().IsEmpty());
  EXPECT_EQ(view.Chain().Underlying().symbol, "IBM") << "nothing loaded";
  EXPECT_EQ(tabs.GetCurSel(), 0);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "chain-tabs.png");

  // A click on the MSFT tab loads MSFT again.
  const auto clickTab = [&](int tab, Qt::MouseButton button) {
    CRect rect;
    if (!tabs.GetItemRect(tab, &rect)) return false;
    CPoint at = rect.CenterPoint();
    tabs.ClientToScreen(&at);
    Advance(GetDoubleClickTime() + 50);
    return screen_input::ClickAt(*m_presenter, tabs.GetSafeHwnd(), at, button);
  };
  ASSERT_TRUE(clickTab(1, Qt::LeftButton));
  ASSERT_TRUE(WaitFor([&] { return view.Chain().Underlying().symbol == "MSFT"; }));

  // The layout keeps the tabs.
  frame->SaveInstance(1);
  const CSettingsSection saved(m_global->GetLayoutFileName(), "OptionsChain-1");
  EXPECT_EQ(saved.Text("SymbolList"), "IBM,MSFT,");

  // The tab menu removes another tab, but never the one shown.
  m_dialogs.ChoosePopupCommand(COptionsChainView::kCmdRemoveTab);
  ASSERT_TRUE(clickTab(0, Qt::RightButton));
  EXPECT_EQ(view.SymbolTabTexts(), std::vector<CString>{"MSFT"});
  m_dialogs.ChoosePopupCommand(COptionsChainView::kCmdRemoveAllTabs);
  ASSERT_TRUE(clickTab(0, Qt::RightButton));
  EXPECT_TRUE(view.SymbolTabTexts().empty());
  EXPECT_TRUE(view.Chain().Underlying().symbol.IsEmpty()) << "the chain cleared with them";

  // An option dragged in from another window loads its underlying's chain.
  CDragAndDropInfo dragged;
  dragged.Symbols.AddTail("IBM 260129C00370000.O");
  dragged.SecondTexts.AddTail("IBM");
  ASSERT_TRUE(screen_input::DropText(*m_presenter, view.GetSafeHwnd(),
                                     QString::fromUtf8(dragged.IncodeFixString().GetString())));
  ASSERT_TRUE(WaitFor([&] {
    return view.Chain().Underlying().symbol == "IBM" && view.Chain().Underlying().quoteInfo;
  }));
  EXPECT_EQ(view.SymbolTabTexts(), std::vector<CString>{"IBM"});

  // The chain menu opens every expiry and closes them all.
  const COcChain& chain = view.Chain();
  CGridCtrl& grid = *view.GetChainGrid();
  ASSERT_TRUE(WaitFor([&] { return chain.Lines().size() > 4 && grid.GetRowHeight(5) > 0; }));
  const auto allAre = [&](bool open) {
    return std::all_of(chain.Lines().begin(), chain.Lines().end(),
                       [&](const SChainLine& l) { return !l.header || l.expanded == open; });
  };
  ASSERT_FALSE(allAre(true));
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              COptionsChainView::kCmdOpenAllExpiries));
  EXPECT_TRUE(allAre(true));
  const auto last = std::find_if(chain.Lines().rbegin(), chain.Lines().rend(),
                                 [](const SChainLine& l) { return !l.header; });
  ASSERT_NE(last, chain.Lines().rend());
  ASSERT_NE(last->call, nullptr);
  EXPECT_FALSE(RequestsFor(COcChain::WireSymbol(*last->call)).empty())
      << "the last expiry's strikes asked for";
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              COptionsChainView::kCmdCloseAllExpiries));
  EXPECT_TRUE(allAre(false));
  EXPECT_EQ(grid.GetRowHeight(5), 0);
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().GetString();
}
