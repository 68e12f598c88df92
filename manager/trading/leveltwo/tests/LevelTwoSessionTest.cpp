// The level 2 window end to end against the test servers: the trader opens it from the main
// window's command, types a symbol; the quote server's maker quotes and books fill both grids,
// a burst of updates costs one repaint on the next fast tick, a click on an ask fills the bar
// and the order bought from it is acknowledged by the order server.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>

#include "guilib/Caption.h"
#include "guilib/CodeTables.h"
#include "guilib/ColourButton.h"
#include "guilib/GridCtrl.h"
#include "guilib/OrvStatusBar.h"
#include "manager/admin/PropDestItemEx.h"
#include "manager/core/app/BaseDoc.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/FirmTableDialogs.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/OrderAttribDlg.h"
#include "manager/core/session/OrderConfirmDlg.h"
#include "manager/quotes/SwSettingsSheet.h"
#include "manager/trading/hotkeys/HkButtonBarDlg.h"
#include "manager/trading/leveltwo/L2Bars.h"
#include "manager/trading/leveltwo/L2HkButtonBar.h"
#include "manager/trading/leveltwo/L2QuoteBars.h"
#include "manager/trading/leveltwo/L2Settings.h"
#include "manager/trading/leveltwo/L2SettingsPages.h"
#include "manager/trading/leveltwo/LevelTwoFrame.h"
#include "manager/trading/leveltwo/LevelTwoView.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "manager/trading/ticket/OeSettingsDlg.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/BookItem.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/Profile.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/core/SubclassWnd.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/FormatData.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "utility/MsgEnums.h"

namespace {

constexpr UINT kCmdOpenLevelTwo = 32882;

class LevelTwoSession : public LoggedInSession {
 protected:
  void LogIn(int replyFlags = 0) {
    LoggedInSession::LogIn([replyFlags](COrderServer& server) {
      server.SetBook(COrderServer::DemoBook());
      server.SetFillAtOnce(false);
      server.SetLoginReplyFlags(replyFlags);
    });
    // The price words, conditions and times in force the trader has by default.
    m_global->Settings.LoadPriceTypes();
  }
  void TearDown() override {
    if (m_frame && IsWindow(m_hwnd)) m_frame->DestroyWindow();
    LoggedInSession::TearDown();
  }
  // The main window's command, as the trader picks it from the Windows menu.
  CLevelTwoView& Open() {
    MainFrame().SendMessage(WM_COMMAND, kCmdOpenLevelTwo);
    m_frame = dynamic_cast<CLevelTwoFrame*>(m_global->FindFrameOfKind(CLevelTwoFrame::kKind));
    EXPECT_NE(m_frame, nullptr);
    m_hwnd = m_frame->GetSafeHwnd();
    m_frame->MoveWindow(CRect(0, 0, 700, 600));
    m_frame->ShowWindow(SW_SHOW);
    return *m_frame->GetView();
  }
  // The window's own quote reply is handled: the record alone can be in the cache before it (the
  // demo book's positions ask for the same symbols), and the ticket and bars wait for the reply.
  bool QuoteShown(CLevelTwoView& view) const {
    return view.GetQuoteRecord() != nullptr &&
           !m_frame->GetLevelOneBar()->GetField(CL2LevelOneBar::kLastId).IsEmpty();
  }
  // The trader's ticket for DEMO1 to ARCA for the day, once the symbol's book is in.
  COrderEntryDlgBar& FillTicket(CLevelTwoView& view, const char* qty, const char* price) {
    EXPECT_TRUE(WaitFor([&] { return view.Book().GetAsks().size() == 35; }));
    COrderEntryDlgBar& bar = *m_frame->GetOrderBar();
    bar.SelectText(COrderEntryDlgBar::kAccountId, "DEMO1");
    bar.SelectText(COrderEntryDlgBar::kDestinationId, "ARCA");
    bar.SelectText(COrderEntryDlgBar::kTifId, "DAY");
    bar.SetText(COrderEntryDlgBar::kQuantityId, qty);
    bar.SetText(COrderEntryDlgBar::kPriceId, price);
    return bar;
  }
  // Types the symbol into the symbol box and presses Enter.
  void TypeSymbol(const char* symbol) {
    CWnd* box = m_frame->GetLevelOneBar()->GetDlgItem(CL2LevelOneBar::kSymbolId);
    ASSERT_NE(box, nullptr);
    box->SetFocus();
    TypeText(symbol);
    PressKey(VK_RETURN);
  }
  void ClickCenter(CWnd* window) {
    CRect rect;
    window->GetWindowRect(&rect);
    InjectClick(rect.CenterPoint());
  }
  void ClickCell(CGridCtrl& grid, int row, int column, MouseButton button = MouseButton::Left) {
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(row, column, &cell));
    CPoint point = cell.CenterPoint();
    grid.ClientToScreen(&point);
    InjectClick(point, button);
  }
  // Serves what is queued (posted messages such as the grids' scroll notes).
  void Pump() {
    for (int i = 0; i < 5; ++i) m_loop->RunOnce(0);
  }
  CPoint CellPoint(CGridCtrl& grid, int row, int column) {
    CRect cell;
    EXPECT_TRUE(grid.GetCellRect(row, column, &cell));
    CPoint point = cell.CenterPoint();
    grid.ClientToScreen(&point);
    return point;
  }
  // The book's request cancels and renewals of the symbol so far.
  std::pair<int, int> BookRequests(const char* sym) const {
    std::pair<int, int> counts;
    for (const auto& request : m_quoteServer->GetBookRequests()) {
      if (request.sym == sym) ++(request.registering ? counts.second : counts.first);
    }
    return counts;
  }
  // Hot keys switched on, with `rows` in the hot-key file.
  void UseHotKeys(const std::vector<CHotKeyRow>& rows) {
    ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, rows));
    m_global->Settings.HotKeys.Enable = true;
    m_global->HotKeys.Mode = 1;
    m_global->HotKeys.BuildAccelerators(true, false);
  }
  // A buy row that takes its price and venue from the book; `style` 1 sends, 2 fills the bar.
  static CHotKeyRow KeyRow(WORD id, UINT key, int category, int action) {
    CHotKeyRow row;
    row.FormatMark = true;
    row.CommandId = static_cast<std::int16_t>(id);
    row.KeyCode = static_cast<std::int16_t>(key);
    row.Category = category;
    row.Action = action;
    return row;
  }
  static CHotKeyRow BookRow(WORD id, UINT key, int style) {
    CHotKeyRow row = KeyRow(id, key, CHotKeyRow::kCategoryOrder, 1);
    row.ExecStyle = style;
    row.Quantity = 300;
    row.Symbol = CHotKeyTable::MarkerCurrent();
    row.PriceBase = LoadResText(3543);
    row.Destination = LoadResText(3543);
    row.Account = "DEMO1";
    row.TimeInForce = "DAY";
    row.RepeatCount = 1;
    return row;
  }
  // A key press where the trader types, as the frame's key translation sees it.
  bool Press(UINT vk) {
    MSG msg{};
    msg.hwnd = m_frame->GetView()->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    return m_frame->PreTranslateMessage(&msg) != FALSE;
  }
  // The parent of the desk-order tests: a buy of 1000 IBM the station sent earlier; its record
  // id once the cache holds it, else 0. With `currency` it goes from the third row with that
  // currency and the DEMO commission schedule.
  int SendParent(CLevelTwoView& view, const char* currency = nullptr) {
    TypeSymbol("IBM");
    COrderEntryDlgBar& bar = FillTicket(view, "1000", "150.25");
    if (currency) {
      if (!bar.IsThirdRowShown()) m_frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdThirdRow);
      EXPECT_TRUE(bar.SelectText(COrderEntryDlgBar::kCurrencyId, currency));
      EXPECT_TRUE(bar.SelectText(COrderEntryDlgBar::kCommissionId, "DEMO"));
    }
    ClickCenter(bar.GetDlgItem(COrderEntryDlgBar::kBuyId));
    const bool held = WaitFor([&] {
      return ServerOrder() && m_global->Cache.FindOrderByNumber(ServerOrder()->RecordId);
    });
    return held ? ServerOrder()->RecordId : 0;
  }
  // The desk-order text of order `record` (account DEMO1, DAY, 150.20) dropped on the view.
  void DropDeskOrder(CLevelTwoView& view, int record, const char* account = "DEMO1") {
    CString text;
    text.Format("_ORV~P1~X~150.20~7~%s~%d~1~DAY~", account, record);
    FormatData data;
    const std::string bytes = std::string(text.GetString()) + '\0';
    data.Set(CF_TEXT, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    m_frame->BringWindowToTop();
    // Over the grids, which hand what is dropped on them to the view.
    EXPECT_NE(DragDrop::SimulateDrop(data, view.GetSafeHwnd(), CPoint(10, 40), 0x0001,
                                     DROPEFFECT_COPY | DROPEFFECT_MOVE),
              DROPEFFECT_NONE);
  }
  const COrderUpdateItem* ServerOrder() const {
    const auto& orders = m_orderServer->GetOrders();
    return orders.empty() ? nullptr : orders.front().get();
  }

  HeadlessScreen m_screen;
  CLevelTwoFrame* m_frame = nullptr;
  HWND m_hwnd = nullptr;
};

TEST_F(LevelTwoSession, TheBookArrivesRepaintsOncePerTickAndAnOrderFromAnAskIsAcknowledged) {
  LogIn();
  CLevelTwoView& view = Open();
  ASSERT_NE(m_frame, nullptr);
  EXPECT_EQ(m_frame->GetSection(), "LevelTwo-0");
  TypeSymbol("IBM");
  EXPECT_EQ(view.GetSymbol(), "IBM");
  EXPECT_EQ(m_frame->GetBookSymbol(), "IBM");

  // The station asked for the makers' quotes and every book the window shows.
  auto askedForMakers = [&] {
    for (const auto& request : m_quoteServer->GetQuoteRequests()) {
      for (const CString& sym : request.syms) {
        if (sym == "IBM@2" && request.registering) return true;
      }
    }
    return false;
  };
  auto booksAsked = [&] {
    int books = 0;
    for (const auto& request : m_quoteServer->GetBookRequests()) {
      if (request.sym == "IBM" && request.registering) ++books;
    }
    return books;
  };
  ASSERT_TRUE(WaitFor([&] { return askedForMakers() && booksAsked() >= 6; }));
  EXPECT_EQ(booksAsked(), 6) << "ARCA, ATTN, NOCI, NYSE, AMEX and BATS";

  // Maker quotes and the books fill both grids, best first.
  // Five makers and five levels of each of the six books, on each side.
  ASSERT_TRUE(WaitFor([&] {
    return view.Book().GetBids().size() == 35 && view.Book().GetAsks().size() == 35 &&
           !view.CellText(true, 1, CLevelTwoView::kColPrice).IsEmpty();
  }));
  EXPECT_NE(view.Book().FindBid("GSCO"), nullptr);
  const CL2Book::Side& asks = view.Book().GetAsks();
  for (std::size_t i = 1; i < asks.size(); ++i) {
    EXPECT_LE(asks[i - 1]->Comparable(), asks[i]->Comparable()) << "asks go up from row " << i;
  }
  const CL2Book::Side& bids = view.Book().GetBids();
  for (std::size_t i = 1; i < bids.size(); ++i) {
    EXPECT_GE(bids[i - 1]->Comparable(), bids[i]->Comparable()) << "bids go down from row " << i;
  }
  EXPECT_FALSE(view.CellText(false, 1, CLevelTwoView::kColMaker).IsEmpty());
  EXPECT_FALSE(view.CellText(true, 1, CLevelTwoView::kColSize).IsEmpty());

  // A burst of book changes and maker quotes: nothing repaints until the fast tick, which
  // repaints once.
  m_frame->OnFastTimer();
  const int before = view.GetRefreshCount();
  const int handled = m_frame->GetUpdateCount();
  constexpr int kPushes = 20;
  for (int i = 0; i < kPushes; ++i) {
    m_quoteServer->PushBookUpdate("IBM");
    m_quoteServer->PushMakerQuote("IBM");
  }
  // Each push changes the six books and one maker's quote.
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetUpdateCount() == handled + kPushes * 7; }));
  EXPECT_TRUE(m_frame->IsBookDirty());
  EXPECT_EQ(view.GetRefreshCount(), before) << "updates only mark the book";
  Advance(125);
  EXPECT_EQ(view.GetRefreshCount(), before + 1);
  EXPECT_FALSE(m_frame->IsBookDirty());
  Advance(125);
  EXPECT_EQ(view.GetRefreshCount(), before + 1) << "a quiet tick repaints nothing";

  // A click on the best ask fills the bar with its price and venue; Buy sends the order.
  COrderEntryDlgBar& bar = *m_frame->GetOrderBar();
  ClickCell(*view.GetAskGrid(), 1, view.ColumnIndex(true, CLevelTwoView::kColPrice));
  const CString clicked = view.CellText(true, 1, CLevelTwoView::kColPrice);
  ASSERT_FALSE(clicked.IsEmpty());
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kPriceId), clicked);
  EXPECT_EQ(bar.GetSelectedSide(), 'S') << "a click on an ask joins it";
  bar.SelectText(COrderEntryDlgBar::kAccountId, "DEMO1");
  bar.SelectText(COrderEntryDlgBar::kDestinationId, "ARCA");
  bar.SetText(COrderEntryDlgBar::kQuantityId, "200");
  ClickCenter(bar.GetDlgItem(COrderEntryDlgBar::kBuyId));
  ASSERT_TRUE(WaitFor([&] { return ServerOrder() != nullptr; }));
  const COrderUpdateItem& order = *ServerOrder();
  EXPECT_EQ(order.Sym, "IBM");
  EXPECT_EQ(order.Side, 'B');
  EXPECT_EQ(order.Qty, 200);
  EXPECT_EQ(order.Acct, "DEMO1");
  EXPECT_EQ(order.Dest, "ARCA");
  EXPECT_NEAR(order.LmtPrice, std::atof(clicked.GetString()), 1e-9);
  // The acknowledgement comes back to the station's cache under the server's record id.
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindOrderByNumber(order.RecordId); }));
}

TEST_F(LevelTwoSession, WithConfirmationOnOnlyTheOrderTheTraderConfirmsGoesOut) {
  LogIn();
  m_global->Settings.Misc.OrderConfirm = true;
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  // The quote's arrival sets the bar's defaults: the trader fills it in after that.
  COrderEntryDlgBar& bar = FillTicket(view, "300", "150.25");
  CString summary;
  for (int answer : {IDCANCEL, IDOK}) {
    m_dialogs.OnNextDialog([&](CWnd* dialog) {
      dialog->GetDlgItemText(COrderConfirmDlg::kSummary, summary);
      ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), answer), BM_CLICK, 0, 0);
    });
    // The trader's second click comes well after the first: not a double click.
    Advance(1000);
    ClickCenter(bar.GetDlgItem(COrderEntryDlgBar::kBuyId));
    EXPECT_EQ(summary.Left(12), "Buy 300 IBM ");
    // A declined order never reaches the send: the station keeps no record of it.
    if (answer == IDCANCEL) {
      EXPECT_EQ(m_global->Cache.GetOrderStore('E')->GetCount(), 0);
    }
  }
  ASSERT_TRUE(WaitFor([&] { return ServerOrder() != nullptr; }));
  const COrderUpdateItem& order = *ServerOrder();
  EXPECT_EQ(order.Qty, 300);
  EXPECT_NEAR(order.LmtPrice, 150.25, 1e-9);
  EXPECT_EQ(m_orderServer->GetOrders().size(), 1u);
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindOrderByNumber(order.RecordId); }));
}

TEST_F(LevelTwoSession, HotKeysWalkDownTheBookAndSendFromItsBestRow) {
  LogIn();
  UseHotKeys({BookRow(11000, VK_F2, 1), BookRow(11001, VK_F3, 2)});
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return view.Book().GetBids().size() == 35; }));
  view.RefreshBook();
  const CL2Book::Side& bids = view.Book().GetBids();
  COrderEntryDlgBar& bar = *m_frame->GetOrderBar();
  auto priceOf = [&](const CBidAskRow* row) {
    char text[CBidAskRow::kTextSize];
    FormatScaledPrice(text, sizeof text, row->Price, row->Precision);
    return CString(text);
  };

  // The filling key: each press takes the next bid, marks it and fills the bar from it.
  for (std::size_t press = 0; press < 3; ++press) {
    ASSERT_TRUE(Press(VK_F3));
    ASSERT_EQ(view.GetWalkRow(), bids[press]) << "press " << press;
    EXPECT_TRUE(bids[press]->Marked);
    EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kPriceId), priceOf(bids[press]));
    EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kQuantityId), "300");
    EXPECT_EQ(bar.GetSelectedSide(), 'B');
  }
  EXPECT_FALSE(bids[0]->Marked) << "one row is marked at a time";
  EXPECT_EQ(bar.GetSideFace('B'), RGB(0, 0, 255)) << "the chosen side shows its colour";
  EXPECT_EQ(bar.GetSideFace('S'), GetSysColor(COLOR_BTNFACE));
  Advance(125);
  int markedRow = 0;
  for (int row = 1; row <= 3; ++row) {
    if (view.GetBidGrid()->GetItemBkColour(row,
                                           view.ColumnIndex(false, CLevelTwoView::kColPrice)) ==
        GetSysColor(COLOR_HIGHLIGHT)) {
      markedRow = row;
    }
  }
  EXPECT_EQ(markedRow, 3) << "the grid shows the marked row";

  // The sending key: a buy at the best bid, to the venue of the bid's book, acknowledged.
  const CBidAskRow* best = bids.front();
  CString venue = best->Maker;
  CLevelTwoView::MakerToDestination(venue, "");
  venue = m_global->ValidateDestName(venue, 'E');
  ASSERT_FALSE(venue.IsEmpty()) << "the best bid is a venue's book: " << best->Maker.GetString();
  ASSERT_TRUE(Press(VK_F2));
  ASSERT_TRUE(WaitFor([&] { return ServerOrder() != nullptr; }));
  const COrderUpdateItem& order = *ServerOrder();
  EXPECT_EQ(order.Sym, "IBM");
  EXPECT_EQ(order.Side, 'B');
  EXPECT_EQ(order.Qty, 300);
  EXPECT_EQ(order.Acct, "DEMO1");
  EXPECT_EQ(order.Dest, venue);
  EXPECT_NEAR(order.LmtPrice, std::atof(priceOf(best).GetString()), 1e-9);
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindOrderByNumber(order.RecordId); }));
  EXPECT_EQ(view.GetWalkRow(), nullptr) << "a sent order ends the walk";
  EXPECT_EQ(m_dialogs.Failures().size(), 0u);
}

// Three book keys for the hot-key buttons: following the table, loading, sending.
std::vector<CHotKeyRow> ButtonKeys(const std::function<CHotKeyRow(WORD, UINT, int)>& bookRow) {
  std::vector<CHotKeyRow> rows;
  for (auto [style, label] : {std::pair{0, "Buy Bid"}, {2, "Load Bid"}, {1, "Send Bid"}}) {
    const auto id = static_cast<WORD>(11000 + rows.size());
    rows.push_back(bookRow(id, VK_F2 + static_cast<UINT>(rows.size()), style));
    rows.back().Label = label;
  }
  return rows;
}

TEST_F(LevelTwoSession, AHotKeyButtonRunsItsKeyByTheRowsStyleAndTheTablesMode) {
  LogIn();
  UseHotKeys(ButtonKeys(BookRow));
  const CHotKeyTable& keys = m_global->HotKeys;
  using Command = std::optional<std::pair<WORD, bool>>;
  EXPECT_EQ(HkButtonCommand(keys, 11000), Command({11000, true})) << "style 0 follows Mode 1";
  EXPECT_EQ(HkButtonCommand(keys, 11001), Command({11001, false})) << "style 2 keeps its id";
  EXPECT_EQ(HkButtonCommand(keys, 11002), Command({11002, true})) << "style 1 sends";
  EXPECT_EQ(HkButtonCommand(keys, 11500), std::nullopt) << "no such key";
  m_global->HotKeys.Mode = 2;
  m_global->HotKeys.BuildAccelerators(true, false);
  EXPECT_EQ(HkButtonCommand(keys, 11000), Command({11000, false})) << "style 0 follows Mode 2";
  EXPECT_EQ(HkButtonCommand(keys, 11002), Command({11002, true}));
  m_global->HotKeys.BuildAccelerators(false, false);
  EXPECT_EQ(HkButtonCommand(keys, 11002), std::nullopt) << "hot keys off: nothing runs";
}

TEST_F(LevelTwoSession, TheRestrictedStationKeepsTheHotKeyBarHiddenAndItsSettings) {
  LogIn();
  UseHotKeys(ButtonKeys(BookRow));
  ASSERT_TRUE(m_global->IsRestrictedStation());
  // A saved window whose bar was shown, with two buttons on two rows.
  CHkButtonBar saved{};
  saved[0] = {11001, RGB(0, 0, 255), RGB(255, 255, 255)};
  saved[3] = {11002, RGB(220, 0, 0), RGB(0, 0, 0)};
  const CString file = SL2Settings::FileOf("LevelTwo-0", m_global->GetLayoutFileName());
  WritePrivateProfileString("LevelTwo-0", "HkButtons", FormatHkButtons(saved), file);
  WritePrivateProfileString("LevelTwo-0", "NumHkButtonRows", "2", file);
  WritePrivateProfileString("LevelTwo-0", "DialogBars", "1,1,1,0,1,0,0,0", file);

  CLevelTwoView& view = Open();
  ASSERT_EQ(m_frame->GetSection(), "LevelTwo-0");
  CL2HkButtonBar& bar = *m_frame->GetHkButtonBar();
  EXPECT_EQ(bar.Slots(), saved);
  EXPECT_EQ(bar.GetRows(), 2);
  EXPECT_TRUE(view.Settings().showHkBar);
  EXPECT_FALSE(m_frame->IsHkButtonBarShown()) << "hidden whatever the saved flag says";
  bar.LayoutButtons();
  for (int slot = 0; slot < CL2HkButtonBar::kSlots; ++slot) {
    EXPECT_FALSE(bar.Button(slot).IsWindowVisible()) << "no layout: slot " << slot;
  }

  // The View menu shows both commands disabled.
  CMenu* menu = m_frame->GetMenu();
  ASSERT_NE(menu, nullptr);
  CMenu* viewMenu = menu->GetSubMenu(1);
  ASSERT_NE(viewMenu, nullptr);
  m_frame->UpdateMenuPopup(viewMenu);
  for (UINT id : {CLevelTwoFrame::kCmdHkButtonBar, CLevelTwoFrame::kCmdEditHkButtons}) {
    EXPECT_NE(viewMenu->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED, 0u) << id;
  }

  // Sent anyway, the commands neither show the bar nor open the editor.
  m_frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdHkButtonBar, 0);
  EXPECT_FALSE(m_frame->IsHkButtonBarShown());
  const int dialogsRun = m_dialogs.DialogsRun();
  m_frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdEditHkButtons, 0);
  EXPECT_EQ(m_dialogs.DialogsRun(), dialogsRun) << "no editor";

  // Saved and read again: the buttons, their rows and the bar's flag come back unchanged, and
  // the bar is still hidden.
  m_frame->SaveSettings();
  EXPECT_EQ(ParseHkButtons(GetProfileText(file, "LevelTwo-0", "HkButtons", "")), saved);
  EXPECT_EQ(GetPrivateProfileInt("LevelTwo-0", "NumHkButtonRows", 0, file), 2);
  const CString bars = GetProfileText(file, "LevelTwo-0", "DialogBars", "");
  ASSERT_GE(bars.GetLength(), 9);
  EXPECT_EQ(bars[8], '1') << bars.Str();
  m_frame->DestroyWindow();
  m_frame = nullptr;
  CLevelTwoView& again = Open();
  ASSERT_EQ(m_frame->GetSection(), "LevelTwo-0");
  EXPECT_EQ(m_frame->GetHkButtonBar()->Slots(), saved);
  EXPECT_EQ(m_frame->GetHkButtonBar()->GetRows(), 2);
  EXPECT_TRUE(again.Settings().showHkBar);
  EXPECT_FALSE(m_frame->IsHkButtonBarShown());
  EXPECT_EQ(m_dialogs.Failures().size(), 0u);
}

TEST_F(LevelTwoSession, AHotKeyButtonsClickFillsTheTicketOrSendsAnAcknowledgedOrder) {
  LogIn();
  UseHotKeys(ButtonKeys(BookRow));
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return view.Book().GetBids().size() == 35; }));
  view.RefreshBook();
  // The bar never shows on this station: its click routine is run on the bar itself.
  CL2HkButtonBar& bar = *m_frame->GetHkButtonBar();
  bar.Slots()[0] = {11001, RGB(0, 0, 255), RGB(255, 255, 255)};
  bar.Slots()[1] = {11002, RGB(220, 0, 0), RGB(255, 255, 255)};

  // "Load Bid" fills the ticket from the best bid and sends nothing.
  bar.OnButton(0);
  COrderEntryDlgBar& ticket = *m_frame->GetOrderBar();
  EXPECT_EQ(ticket.GetText(COrderEntryDlgBar::kQuantityId), "300");
  EXPECT_EQ(ticket.GetSelectedSide(), 'B');
  EXPECT_FALSE(ticket.GetText(COrderEntryDlgBar::kPriceId).IsEmpty());
  Advance(200);
  EXPECT_EQ(ServerOrder(), nullptr);
  bar.OnButton(2);  // an empty slot
  Advance(200);
  EXPECT_EQ(ServerOrder(), nullptr);

  // "Send Bid": the buy goes out and is acknowledged.
  bar.OnButton(1);
  ASSERT_TRUE(WaitFor([&] { return ServerOrder() != nullptr; }));
  const COrderUpdateItem& order = *ServerOrder();
  EXPECT_EQ(order.Sym, "IBM");
  EXPECT_EQ(order.Side, 'B');
  EXPECT_EQ(order.Qty, 300);
  EXPECT_EQ(order.Acct, "DEMO1");
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindOrderByNumber(order.RecordId); }));
  EXPECT_EQ(m_orderServer->GetOrders().size(), 1u);
}

TEST_F(LevelTwoSession, WindowKeysCancelTheMostAndLeastAggressiveOrdersAndStepTheTicket) {
  LogIn();
  auto action = [](WORD id, UINT key, int code) {
    return KeyRow(id, key, CHotKeyRow::kCategoryWindow, code);
  };
  UseHotKeys({action(11000, VK_F5, 55), action(11001, VK_F6, 63), action(11002, VK_F7, 52),
              action(11003, VK_F8, 50)});
  m_global->Settings.Misc.MultiCxlConfirm = false;
  m_global->Settings.LevelTwo.AfterAction = 0;
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(view); }));
  COrderEntryDlgBar& bar = *m_frame->GetOrderBar();

  // Three resting buys from the ticket.
  for (const char* price : {"150.10", "150.30", "150.20"}) {
    bar.SelectText(COrderEntryDlgBar::kAccountId, "DEMO1");
    bar.SetText(COrderEntryDlgBar::kDestinationId, "ARCA");
    bar.SetText(COrderEntryDlgBar::kQuantityId, "100");
    bar.SetText(COrderEntryDlgBar::kPriceId, price);
    view.SendBarOrder('B');
  }
  const auto& orders = m_orderServer->GetOrders();
  ASSERT_TRUE(WaitFor([&] {
    return orders.size() == 3 && m_global->Cache.FindOrderByNumber(orders[2]->RecordId);
  }));
  auto cancelledPrices = [&] {
    std::set<double> prices;
    for (const auto& o : orders)
      if (o->Status == OrderStatus::Canceled) prices.insert(o->LmtPrice);
    return prices;
  };
  ASSERT_TRUE(Press(VK_F5));
  ASSERT_TRUE(WaitFor([&] { return cancelledPrices().size() == 1; }));
  EXPECT_EQ(cancelledPrices(), std::set<double>{150.30}) << "the highest buy goes first";
  ASSERT_TRUE(Press(VK_F6));
  ASSERT_TRUE(WaitFor([&] { return cancelledPrices().size() == 2; }));
  EXPECT_EQ(cancelledPrices().count(150.10), 1u) << "then the least aggressive";

  // The next destination, and the price one step up.
  auto* dest = static_cast<CComboBox*>(bar.GetDlgItem(COrderEntryDlgBar::kDestinationId));
  ASSERT_GT(dest->GetCount(), 1);
  dest->SetCurSel(0);
  ASSERT_TRUE(Press(VK_F7));
  EXPECT_EQ(dest->GetCurSel(), 1);
  bar.SetText(COrderEntryDlgBar::kPriceId, "150.25");
  ASSERT_TRUE(Press(VK_F8));
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kPriceId), CString("150.26"));
}

TEST_F(LevelTwoSession, TheCancelAllKeyAsksFirstWhileMultiCxlConfirmIsOn) {
  LogIn();
  UseHotKeys({KeyRow(11000, VK_F5, CHotKeyRow::kCategoryWindow, 22)});
  m_global->Settings.Misc.MultiCxlConfirm = true;
  m_global->Settings.LevelTwo.AfterAction = 0;
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  COrderEntryDlgBar& bar = FillTicket(view, "100", "150.10");
  view.SendBarOrder('B');
  bar.SetText(COrderEntryDlgBar::kPriceId, "150.90");
  view.SendBarOrder('S');
  const auto& orders = m_orderServer->GetOrders();
  ASSERT_TRUE(WaitFor([&] {
    return orders.size() == 2 && m_global->Cache.FindOrderByNumber(orders[1]->RecordId);
  }));
  const auto cancelled = [&] {
    return std::count_if(orders.begin(), orders.end(),
                         [](const auto& o) { return o->Status == OrderStatus::Canceled; });
  };
  // No: nothing goes. Yes: every open order of the trader in the symbol, both sides.
  for (const int answer : {IDNO, IDYES}) {
    CString asked;
    m_dialogs.OnNextMessageBox([&](const MessageBoxRequest& box) {
      asked = box.text;
      return answer;
    });
    ASSERT_TRUE(Press(VK_F5));
    EXPECT_EQ(asked, FormatResText(2863, "IBM"));
    if (answer == IDNO) {
      Advance(200);
      EXPECT_EQ(cancelled(), 0);
    }
  }
  ASSERT_TRUE(WaitFor([&] { return cancelled() == 2; }));
}

TEST_F(LevelTwoSession, TheFocusKeyGoesBackToTheSenderAndTheEmptyOpenOrdersListChangesNothing) {
  LogIn();
  UseHotKeys({KeyRow(11010, VK_F9, CHotKeyRow::kCategoryWindow, 30),
              KeyRow(11011, VK_F10, CHotKeyRow::kCategoryWindow, 34)});
  constexpr UINT kCmdOpenLevelOne = 32892;
  constexpr UINT kCmdOrderTarget = 32931;
  MainFrame().SendMessage(WM_COMMAND, kCmdOpenLevelOne);
  CBaseFrame* sender = m_global->FindFrameOfKind(CLevelOneFrame::kKind);
  ASSERT_NE(sender, nullptr);
  CLevelTwoView& view = Open();

  // Not yet the order target: the key has no window to go back to.
  sender->BringToFront();
  ASSERT_TRUE(Press(VK_F9));
  EXPECT_EQ(::GetActiveWindow(), sender->GetSafeHwnd());
  m_frame->BringToFront();
  ASSERT_TRUE(Press(VK_F9));
  EXPECT_EQ(::GetActiveWindow(), m_hwnd) << "no symbol was sent to this window";

  // As the order target it takes the ticket's symbol, and the key returns to the ticket.
  m_frame->SendMessage(WM_COMMAND, kCmdOrderTarget);
  ASSERT_TRUE(m_frame->IsOrderTarget());
  sender->BringToFront();
  m_global->FrameHub.SendToOrderWindow(nullptr, sender, "IBM");
  EXPECT_EQ(::GetActiveWindow(), m_hwnd);
  EXPECT_EQ(m_frame->GetSenderId(), sender->GetWireId());
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(view); }));
  ASSERT_TRUE(Press(VK_F9));
  EXPECT_EQ(::GetActiveWindow(), sender->GetSafeHwnd());

  // With a resting order of the symbol the open-orders list still holds no row, so the quick
  // change key sends nothing.
  m_frame->BringToFront();
  COrderEntryDlgBar& bar = *m_frame->GetOrderBar();
  bar.SelectText(COrderEntryDlgBar::kAccountId, "DEMO1");
  bar.SetText(COrderEntryDlgBar::kDestinationId, "ARCA");
  bar.SetText(COrderEntryDlgBar::kQuantityId, "100");
  bar.SetText(COrderEntryDlgBar::kPriceId, "150.10");
  view.SendBarOrder('B');
  const auto& orders = m_orderServer->GetOrders();
  ASSERT_TRUE(WaitFor([&] {
    return orders.size() == 1 && m_global->Cache.FindOrderByNumber(orders[0]->RecordId);
  }));
  const std::size_t sent = m_orderServer->GetOrderMsgs().size();
  ASSERT_TRUE(Press(VK_F10));
  Advance(125);
  EXPECT_EQ(m_frame->GetOpenOrdersBar()->List()->GetItemCount(), 0);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), sent);
  EXPECT_EQ(::GetActiveWindow(), m_hwnd) << "the key is not the shared send-to-target action";

  // The layout keeps the order-target mark.
  m_frame->SaveInstance(5);
  EXPECT_EQ(
      GetPrivateProfileInt(m_frame->GetSection(), "FocusWnd", 0, m_global->GetLayoutFileName()), 1);
  m_frame->DestroyWindow();
  m_frame = nullptr;
  m_global->SetInstanceNumber(CLevelTwoFrame::kKind, 5);
  auto* again = dynamic_cast<CLevelTwoFrame*>(m_global->OpenLevelTwoWindow());
  ASSERT_NE(again, nullptr);
  m_frame = again;
  m_hwnd = again->GetSafeHwnd();
  EXPECT_TRUE(again->IsOrderTarget());
}

TEST_F(LevelTwoSession, TheTicketsListsShowWholeNamesAndItsMouseGoesToTheBook) {
  LogIn();
  // A destination the trader keeps hidden still sets the width, so the list does not change
  // width with the symbol's market.
  auto hidden = std::make_unique<CPropDestItemEx>();
  hidden->Dest = "NIGHTCROSSINGBOOK";
  hidden->Instrument = 'E';
  hidden->Enabled = false;
  m_global->GetDestInfoList().push_back(std::move(hidden));
  Open();
  COrderEntryDlgBar& bar = *m_frame->GetOrderBar();
  auto widthOf = [&](const char* name) {
    CDC* dc = bar.GetDC();
    CFont* old = dc->SelectObject(bar.GetFont());
    const int width = dc->GetTextExtent(name).cx + GetSystemMetrics(SM_CXVSCROLL);
    dc->SelectObject(old);
    bar.ReleaseDC(dc);
    return width;
  };
  auto* account = static_cast<CComboBox*>(bar.GetDlgItem(COrderEntryDlgBar::kAccountId));
  auto* dest = static_cast<CComboBox*>(bar.GetDlgItem(COrderEntryDlgBar::kDestinationId));
  EXPECT_GE(account->FindStringExact(-1, "DEMO1"), 0);
  EXPECT_GE(account->GetDroppedWidth(), widthOf("DEMO1"));
  EXPECT_LT(dest->FindStringExact(-1, "NIGHTCROSSINGBOOK"), 0);
  EXPECT_GE(dest->GetDroppedWidth(), widthOf("NIGHTCROSSINGBOOK"));
  // Refilled for a symbol the list is never narrowed.
  const int wide = dest->GetDroppedWidth();
  bar.FillDestinations("IBM");
  EXPECT_EQ(dest->GetDroppedWidth(), wide);

  // The mouse over the bar's background reaches the view at the same screen place.
  struct SMouseLog : CSubclassWnd {
    std::vector<std::pair<UINT, CPoint>> seen;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
      if (msg == WM_MOUSEMOVE || msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP) {
        seen.emplace_back(
            msg, CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      }
      return CSubclassWnd::WindowProc(msg, wParam, lParam);
    }
  } log;
  CLevelTwoView& view = *m_frame->GetView();
  ASSERT_TRUE(log.HookWindow(&view));
  CRect client;
  bar.GetClientRect(&client);
  CPoint inBar(client.right - 2, client.bottom - 2);
  ASSERT_EQ(bar.ChildWindowFromPoint(inBar), &bar) << "a point off the bar's controls";
  CPoint screen = inBar;
  bar.ClientToScreen(&screen);
  InjectMouseMove(screen);
  InjectClick(screen, MouseButton::Right);
  CRect barWindow;
  CRect viewWindow;
  bar.GetWindowRect(&barWindow);
  view.GetWindowRect(&viewWindow);
  const CPoint expected(inBar.x + barWindow.left - viewWindow.left,
                        inBar.y + barWindow.top - viewWindow.top);
  std::vector<UINT> kinds;
  for (const auto& [msg, point] : log.seen) {
    kinds.push_back(msg);
    EXPECT_EQ(point, expected);
  }
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), WM_MOUSEMOVE), kinds.end());
  const auto down = std::find(kinds.begin(), kinds.end(), WM_RBUTTONDOWN);
  ASSERT_NE(down, kinds.end());
  EXPECT_NE(std::find(down, kinds.end(), WM_RBUTTONUP), kinds.end());
  log.HookWindow(static_cast<HWND>(nullptr));
}

TEST_F(LevelTwoSession, ABrazilianBookShowsOneRowPerPriceWhileTheTraderAggregatesIt) {
  LogIn();
  UseHotKeys({KeyRow(11000, VK_F9, CHotKeyRow::kCategoryWindow, 62)});
  CLevelTwoView& view = Open();
  TypeSymbol("PETR4.BR");
  ASSERT_TRUE(WaitFor([&] { return !view.CellText(true, 2, CLevelTwoView::kColMaker).IsEmpty(); }));
  // Two brokers at each price, one row each.
  EXPECT_EQ(view.CellText(true, 1, CLevelTwoView::kColPrice),
            view.CellText(true, 2, CLevelTwoView::kColPrice));
  std::set<CString> makers = {view.CellText(true, 1, CLevelTwoView::kColMaker),
                              view.CellText(true, 2, CLevelTwoView::kColMaker)};
  EXPECT_EQ(makers, (std::set<CString>{"XP", "ITAU"}));
  for (const auto& request : m_quoteServer->GetBookRequests()) {
    EXPECT_EQ(request.origin, "BMFB") << "a Brazilian symbol asks for its exchange's book only";
    EXPECT_EQ(request.displayType, 4);
  }

  // The next tick shows the book by price.
  ASSERT_TRUE(Press(VK_F9));
  Advance(125);
  EXPECT_EQ(view.CellText(true, 1, CLevelTwoView::kColMaker), "BVMF");
  EXPECT_EQ(view.CellText(true, 1, CLevelTwoView::kColSize), "150") << "100 and 50 together";
  EXPECT_NE(view.CellText(true, 1, CLevelTwoView::kColPrice),
            view.CellText(true, 2, CLevelTwoView::kColPrice));
  EXPECT_EQ(view.CellText(false, 1, CLevelTwoView::kColMaker), "BVMF");
  ASSERT_TRUE(Press(VK_F9));
  Advance(125);
  EXPECT_NE(view.CellText(true, 1, CLevelTwoView::kColMaker), "BVMF");
}

TEST_F(LevelTwoSession, TheViewMenusBarsAndLookAreKeptForTheNextWindow) {
  LogIn();
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return !view.CellText(true, 1, CLevelTwoView::kColPrice).IsEmpty(); }));
  // The extra quote bar from the View menu shows the day's open of the server's quote.
  m_frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdExQuoteBar);
  m_frame->SendMessage(WM_COMMAND, CLevelTwoView::kCmdHeaders);
  m_frame->SetLinkGroup(4);
  m_frame->SetTopmost(true);
  Advance(125);
  EXPECT_FALSE(m_frame->GetExQuoteBar()->GetField(CL2ExQuoteBar::kOpenId).IsEmpty());
  // The columns fill each grid to its edge.
  for (CGridCtrl* grid : {view.GetBidGrid(), view.GetAskGrid()}) {
    int total = 0;
    for (int c = 0; c < grid->GetColumnCount(); ++c) total += grid->GetColumnWidth(c);
    CRect client;
    grid->GetClientRect(&client);
    EXPECT_EQ(total, client.Width());
  }
  // A layout save keeps them; a window made from it shows them again.
  const int instance = 3;
  m_frame->SaveInstance(instance);
  const CString section = m_frame->GetSection();
  m_frame->DestroyWindow();
  m_frame = nullptr;
  const CString file = m_global->GetLayoutFileName();
  EXPECT_EQ(GetPrivateProfileInt(section, "ShowHeader", 0, file), 1);
  // As a layout restore opens it: under the saved instance number.
  m_global->SetInstanceNumber(CLevelTwoFrame::kKind, instance);
  auto* again = dynamic_cast<CLevelTwoFrame*>(m_global->OpenLevelTwoWindow());
  ASSERT_NE(again, nullptr);
  m_frame = again;
  m_hwnd = again->GetSafeHwnd();
  EXPECT_TRUE(again->IsExQuoteBarShown());
  EXPECT_TRUE(again->GetView()->Settings().showHeader);
  EXPECT_GT(again->GetView()->GetBidGrid()->GetRowHeight(0), 0);
  EXPECT_EQ(again->GetLinkGroup(), 4) << "the window keeps its link group";
  EXPECT_TRUE(again->IsTopmost());
}

TEST_F(LevelTwoSession, ARowsContextMenuHighlightsItsMakerAndTakesTheRowOut) {
  LogIn();
  CLevelTwoView& view = Open();
  view.Settings().hiliteSpecEcn = true;
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return !view.CellText(true, 2, CLevelTwoView::kColPrice).IsEmpty(); }));
  Advance(125);
  CGridCtrl& asks = *view.GetAskGrid();
  const int makerColumn = view.ColumnIndex(true, CLevelTwoView::kColMaker);
  const CString maker = view.CellText(true, 1, CLevelTwoView::kColMaker);

  // The best ask's maker becomes a special maker of every symbol: its rows take their colours.
  m_dialogs.ChoosePopupCommand(CLevelTwoView::kCmdAddSpecialMaker);
  ClickCell(asks, 1, makerColumn, MouseButton::Right);
  ASSERT_TRUE(WaitFor([&] {
    const auto& all = view.Settings().specEcns["*"];
    return std::find(all.begin(), all.end(), maker) != all.end();
  }));
  Advance(125);
  EXPECT_EQ(asks.GetItemBkColour(1, makerColumn), view.Settings().specEcnBk);
  ASSERT_FALSE(m_dialogs.Popups().empty());

  // The row goes from the book.
  const std::size_t rows = view.Book().GetAsks().size();
  m_dialogs.ChoosePopupCommand(CLevelTwoView::kCmdRemoveRow);
  ClickCell(asks, 1, makerColumn, MouseButton::Right);
  ASSERT_TRUE(WaitFor([&] { return view.Book().GetAsks().size() == rows - 1; }));
}

TEST_F(LevelTwoSession, ADeclinedOrderKeepsTheTicketAndEndsTheHotKeyASentOneClearsIt) {
  LogIn();
  m_global->StationCfg.Features |= 0x2000000;  // repeat counts allowed
  m_global->Settings.Misc.HkRepeatBox = false;
  // Twice a sale far below the bid.
  CHotKeyRow sale = BookRow(11000, VK_F2, 1);
  sale.Action = 2;
  sale.PriceBase = "3.72";
  sale.Destination = "ARCA";
  sale.RepeatCount = 2;
  UseHotKeys({sale});
  m_global->Settings.Misc.PriceWarnConfirm = true;
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  COrderEntryDlgBar& bar = FillTicket(view, "100", "3.72");
  const int afterSends = view.GetAfterSendCount();

  // A sale far below the bid from the bar: No to the price warning keeps what was typed.
  m_dialogs.ExpectMessageBox(IDNO, "below the bid");
  ClickCenter(bar.GetDlgItem(COrderEntryDlgBar::kSellId));
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kQuantityId), "100");
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kPriceId), "3.72");
  EXPECT_EQ(view.GetAfterSendCount(), afterSends);
  // The hot key's first order declined: its second is never asked about.
  const std::size_t boxes = m_dialogs.Boxes().size();
  m_dialogs.ExpectMessageBox(IDNO, "below the bid");
  ASSERT_TRUE(Press(VK_F2));
  EXPECT_EQ(m_dialogs.Boxes().size(), boxes + 1);
  EXPECT_EQ(view.GetAfterSendCount(), afterSends);
  EXPECT_TRUE(m_dialogs.Failures().empty());
  Advance(100);
  EXPECT_TRUE(m_orderServer->GetOrderMsgs().empty());

  // An order that leaves runs the after-send step.
  Advance(1000);
  bar.SetText(COrderEntryDlgBar::kPriceId, "150.25");
  ClickCenter(bar.GetDlgItem(COrderEntryDlgBar::kBuyId));
  ASSERT_TRUE(WaitFor([&] { return !m_orderServer->GetOrderMsgs().empty(); }));
  EXPECT_EQ(view.GetAfterSendCount(), afterSends + 1);
}

TEST_F(LevelTwoSession, ARefusedHotKeyOrderGoesToTheTicketWhenTheTraderAsks) {
  LogIn();
  m_global->StationCfg.Features |= 0x2000000;  // repeat counts allowed
  m_global->Settings.Misc.HkRepeatBox = false;
  CHotKeyRow row = BookRow(11000, VK_F2, 1);
  row.Account = "NOSUCH";
  row.RepeatCount = 2;
  UseHotKeys({row});
  CMultiDocTemplate ticket(376, RUNTIME_CLASS(CBaseDoc), RUNTIME_CLASS(CTicketFrame), nullptr);
  m_global->SetKindTemplate(101, &ticket);
  CTicketFrame::opened.clear();
  CTicketFrame::orders.clear();
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return view.Book().GetBids().size() == 35; }));
  view.RefreshBook();

  // Without the setting the refusal is a message and no window opens.
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(2885));
  ASSERT_TRUE(Press(VK_F2));
  EXPECT_TRUE(CTicketFrame::opened.empty());
  // With it the ticket opens with the order and the row's repeat count, and nothing is sent.
  m_global->Settings.HotKeys.LevelOne = true;
  ASSERT_TRUE(Press(VK_F2));
  ASSERT_EQ(CTicketFrame::opened.size(), 1u);
  EXPECT_EQ(CTicketFrame::opened[0].count, 2);
  EXPECT_EQ(CTicketFrame::opened[0].linkSource, m_frame);
  ASSERT_EQ(CTicketFrame::orders.size(), 1u);
  EXPECT_EQ(CTicketFrame::orders[0].Sym, "IBM");
  EXPECT_EQ(CTicketFrame::orders[0].Acct, "NOSUCH");
  EXPECT_EQ(CTicketFrame::orders[0].Qty, 300);
  EXPECT_EQ(m_dialogs.Boxes().size(), 1u);
  EXPECT_TRUE(m_orderServer->GetOrderMsgs().empty());
  m_global->SetKindTemplate(101, nullptr);
}

TEST_F(LevelTwoSession, ClosingTheWindowCancelsEveryRequestItMade) {
  LogIn();
  CLevelTwoView& view = Open();
  TypeSymbol("MSFT");
  ASSERT_TRUE(WaitFor([&] { return !view.Book().GetBids().empty(); }));
  auto origins = [&](bool registering) {
    std::set<CString> books;
    for (const auto& request : m_quoteServer->GetBookRequests()) {
      if (request.sym == "MSFT" && request.registering == registering &&
          request.snapshot == registering) {
        books.insert(request.origin);
      }
    }
    return books;
  };
  ASSERT_TRUE(WaitFor([&] { return origins(true).size() >= 6; }));
  const std::set<CString> asked = origins(true);
  m_frame->SendMessage(WM_CLOSE);
  ASSERT_TRUE(WaitFor([&] { return origins(false).size() >= asked.size(); }));
  // The window cancels every book it may have asked for; only those it asked for go upstream
  // (this station may not see the total view, which it never asked for).
  const std::set<CString> cancelled = origins(false);
  EXPECT_EQ(cancelled, asked);
  EXPECT_EQ(cancelled.count("NSDQ"), asked.count("NSDQ"));
  // A window the user closes keeps no settings.
  EXPECT_TRUE(GetProfileText(".\\$OrvDef.ini", "LevelTwo-0", "Symbol", "").IsEmpty());
  EXPECT_EQ(m_global->FindFrameOfKind(CLevelTwoFrame::kKind), nullptr);
}

}  // namespace

TEST_F(LevelTwoSession, TheThirdRowsStationCommissionAndDateGoWithTheOrder) {
  LogIn();
  // The program's default: the symbol stays for the next order, the bar's defaults come back.
  m_global->Settings.LevelTwo.AfterAction = 3;
  // A region whose destinations take orders good till a date.
  m_global->StationCfg.RegionFlags |= 0x8;
  CLevelTwoView& view = Open();
  COrderEntryDlgBar& bar = *m_frame->GetOrderBar();
  auto barHeight = [&] {
    CRect rect;
    bar.GetWindowRect(&rect);
    return rect.Height();
  };
  EXPECT_FALSE(bar.IsThirdRowShown()) << "collapsed unless the window's settings show it";
  const int collapsed = barHeight();
  // The View menu's command shows the third row; the bar grows by it.
  m_frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdThirdRow);
  EXPECT_TRUE(bar.IsThirdRowShown());
  EXPECT_TRUE(view.Settings().thirdRow);
  EXPECT_GE(barHeight(), collapsed + 22);
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return view.Book().GetAsks().size() == 35; }));

  // The commission list holds "(None)" and the schedules the server listed.
  auto* commission = static_cast<CComboBox*>(bar.GetDlgItem(COrderEntryDlgBar::kCommissionId));
  ASSERT_NE(commission, nullptr);
  ASSERT_EQ(commission->GetCount(), 2);
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kCommissionId), LoadResText(2861))
      << "the demo accounts have no schedule of their own";

  // The station list asks the server for the account's traders as it drops down.
  bar.SelectText(COrderEntryDlgBar::kAccountId, "DEMO1");
  auto* station = static_cast<CComboBox*>(bar.GetDlgItem(COrderEntryDlgBar::kStationId));
  ASSERT_NE(station, nullptr);
  bar.SendMessage(WM_COMMAND, MAKEWPARAM(COrderEntryDlgBar::kStationId, CBN_DROPDOWN),
                  reinterpret_cast<LPARAM>(station->GetSafeHwnd()));
  ASSERT_EQ(station->GetCount(), 3) << "an empty entry and the two traders";
  EXPECT_FALSE(m_frame->stationListLoaded) << "the bar clears the arrival flag";

  // Good till a date: the date field opens with the time in force.
  auto* tif = bar.GetDlgItem(COrderEntryDlgBar::kTifId);
  auto chooseTif = [&](const char* text) {
    ASSERT_TRUE(bar.SelectText(COrderEntryDlgBar::kTifId, text));
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(COrderEntryDlgBar::kTifId, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(tif->GetSafeHwnd()));
  };
  chooseTif("DAY");
  EXPECT_FALSE(bar.GetDlgItem(COrderEntryDlgBar::kDateId)->IsWindowEnabled());
  chooseTif("GTD");
  auto* date = static_cast<COrvDateTimeCtrl*>(bar.GetDlgItem(COrderEntryDlgBar::kDateId));
  ASSERT_TRUE(date->IsWindowEnabled());
  const CTime until(2027, 3, 19, 12, 0, 0);
  date->SetTime(&until);

  ASSERT_TRUE(bar.SelectText(COrderEntryDlgBar::kStationId, "TRADER2"));
  ASSERT_TRUE(bar.SelectText(COrderEntryDlgBar::kCommissionId, "DEMO"));
  bar.SelectText(COrderEntryDlgBar::kDestinationId, "ARCA");
  bar.SetText(COrderEntryDlgBar::kQuantityId, "100");
  bar.SetText(COrderEntryDlgBar::kPriceId, "150.25");
  // Only a destination that trades such orders takes one good till a date.
  const std::size_t boxes = m_dialogs.Boxes().size();
  ClickCenter(bar.GetDlgItem(COrderEntryDlgBar::kBuyId));
  ASSERT_EQ(m_dialogs.Boxes().size(), boxes + 1);
  EXPECT_EQ(m_dialogs.Boxes().back().text, LoadResText(5753));
  for (auto& record : m_global->GetDestInfoList()) {
    if (record->Dest == "ARCA") record->RealDest = "BVMF";
  }
  Advance(1000);
  ClickCenter(bar.GetDlgItem(COrderEntryDlgBar::kBuyId));
  ASSERT_TRUE(WaitFor([&] { return !m_orderServer->GetOrderMsgs().empty(); }));
  const COrderMsg sent = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(sent.Station, "TRADER2");
  EXPECT_EQ(sent.CommName, "DEMO");
  EXPECT_EQ(sent.GoodTilDate, "20270319");
  EXPECT_EQ(sent.Tif, 'T');
  ASSERT_TRUE(WaitFor([&] { return ServerOrder() != nullptr; }));
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindOrderByNumber(ServerOrder()->RecordId); }));

  // Collapsed again, the row's fields stay off the order.
  m_frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdThirdRow);
  EXPECT_EQ(barHeight(), collapsed);
  Advance(1000);
  bar.SetText(COrderEntryDlgBar::kPriceId, "150.25");
  bar.SetText(COrderEntryDlgBar::kQuantityId, "100");
  ClickCenter(bar.GetDlgItem(COrderEntryDlgBar::kBuyId));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == 2; }));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Station, "");
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().CommName, "");
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().GoodTilDate, "");
}

TEST_F(LevelTwoSession, ClicksOnTheQuoteAndThePositionFillTheTicket) {
  LogIn();
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return view.Book().GetAsks().size() == 35; }));
  CL2LevelOneBar& quoteBar = *m_frame->GetLevelOneBar();
  ASSERT_TRUE(WaitFor([&] { return !quoteBar.GetField(CL2LevelOneBar::kAskId).IsEmpty(); }));
  COrderEntryDlgBar& bar = *m_frame->GetOrderBar();
  bar.SelectText(COrderEntryDlgBar::kAccountId, "DEMO1");
  const CQuoteInfo* quote = view.GetQuoteRecord();
  ASSERT_NE(quote, nullptr);

  // The ask: its size and price; DEMO1 is long IBM, so the side that takes the ask sells.
  m_global->Settings.LevelTwo.DisableQty = false;
  ClickCenter(quoteBar.GetDlgItem(CL2LevelOneBar::kAskId));
  EXPECT_EQ(bar.GetQuantity(), quote->AskSize);
  EXPECT_NEAR(std::atof(bar.GetText(COrderEntryDlgBar::kPriceId)), quote->AskPrice, 1e-9);
  EXPECT_EQ(bar.GetSelectedSide(), 'S');
  EXPECT_EQ(CWnd::GetFocus(), &bar.PriceField());
  // The bid buys; with "TakeJoin" the sides swap; "DisableQty" leaves the quantity.
  Advance(1000);
  ClickCenter(quoteBar.GetDlgItem(CL2LevelOneBar::kBidId));
  EXPECT_EQ(bar.GetSelectedSide(), 'B');
  EXPECT_NEAR(std::atof(bar.GetText(COrderEntryDlgBar::kPriceId)), quote->BidPrice, 1e-9);
  m_global->Settings.VurGeneral.TakeJoin = true;
  m_global->Settings.LevelTwo.DisableQty = true;
  bar.SetText(COrderEntryDlgBar::kQuantityId, "7");
  Advance(1000);
  ClickCenter(quoteBar.GetDlgItem(CL2LevelOneBar::kAskId));
  EXPECT_EQ(bar.GetSelectedSide(), 'B');
  EXPECT_EQ(bar.GetQuantity(), 7);
  // The last keeps the side.
  Advance(1000);
  ClickCenter(quoteBar.GetDlgItem(CL2LevelOneBar::kLastId));
  EXPECT_EQ(bar.GetSelectedSide(), 'B');
  EXPECT_NEAR(std::atof(bar.GetText(COrderEntryDlgBar::kPriceId)), quote->LastPrice, 1e-9);

  // The Position button takes the position's size.
  ClickCenter(bar.GetDlgItem(COrderEntryDlgBar::kPositionId));
  EXPECT_EQ(bar.GetQuantity(), 500);

  // The restricted station cancels no "last" order: the button stays disabled.
  bar.OnUpdateCmdUI(m_frame, FALSE);
  EXPECT_FALSE(bar.GetDlgItem(COrderEntryDlgBar::kCancelLastId)->IsWindowEnabled());
}

TEST_F(LevelTwoSession, ThePriceListOffersTheEnabledWordsAndAMarketOrderFromItIsAcknowledged) {
  LogIn();
  // The station may send SWIPE orders: its price word joins the list.
  m_global->StationCfg.Features |= 0x20000;
  m_global->Settings.PriceList.RemoveAt(m_global->Settings.PriceList.Find(LoadResText(3063)));
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(view); }));
  COrderEntryDlgBar& bar = *m_frame->GetOrderBar();
  CComboBox& prices = bar.PriceBox().GetCombo();
  std::vector<CString> listed;
  for (int i = 0; i < prices.GetCount(); ++i) {
    CString word;
    prices.GetLBText(i, word);
    listed.push_back(word);
  }
  std::vector<CString> expected;
  for (UINT text : {2702, 2703, 2704, 2879, 2880, 2705, 2706, 2707, 2817}) {
    expected.push_back(LoadResText(text));
  }
  EXPECT_EQ(listed, expected) << "the enabled words in order, MKT CLO switched off, then MOO";

  // The conditions: stops and on-close; the synthetic and trailing stops need the station's
  // rights, which it gains with its next configuration.
  auto* tif = static_cast<CComboBox*>(bar.GetDlgItem(COrderEntryDlgBar::kTifId));
  EXPECT_LT(tif->FindStringExact(-1, LoadResText(2824)), 0);
  EXPECT_GE(tif->FindStringExact(-1, LoadResText(3064)), 0);
  m_global->StationCfg.Features |= 0x100 | 0x10000;
  m_frame->OnStationConfig();
  EXPECT_GE(tif->FindStringExact(-1, LoadResText(2824)), 0);
  EXPECT_GE(tif->FindStringExact(-1, LoadResText(2714)), 0);

  // Tooltips name each control; the account shows itself, or says none is chosen.
  auto tipOf = [&](UINT id) {
    NMTTDISPINFO tip{};
    tip.hdr.code = TTN_NEEDTEXT;
    tip.hdr.idFrom = reinterpret_cast<UINT_PTR>(bar.GetDlgItem(id)->GetSafeHwnd());
    tip.uFlags = TTF_IDISHWND;
    bar.SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&tip));
    return CString(tip.lpszText ? tip.lpszText : "");
  };
  bar.SetText(COrderEntryDlgBar::kAccountId, "");
  EXPECT_EQ(tipOf(COrderEntryDlgBar::kAccountId), LoadResText(3552));
  EXPECT_EQ(tipOf(COrderEntryDlgBar::kBuyId), LoadResText(3565));
  EXPECT_EQ(tipOf(COrderEntryDlgBar::kQuantityId), LoadResText(3557));
  bar.SelectText(COrderEntryDlgBar::kAccountId, "DEMO1");
  EXPECT_EQ(tipOf(COrderEntryDlgBar::kAccountId), "DEMO1");

  // MKT picked from the list goes out as a market order and is acknowledged.
  prices.SetCurSel(prices.FindStringExact(-1, LoadResText(2879)));
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kPriceId), LoadResText(2879));
  bar.SelectText(COrderEntryDlgBar::kDestinationId, "ARCA");
  bar.SelectText(COrderEntryDlgBar::kTifId, "DAY");
  bar.SetText(COrderEntryDlgBar::kQuantityId, "100");
  Advance(1000);
  ClickCenter(bar.GetDlgItem(COrderEntryDlgBar::kBuyId));
  ASSERT_TRUE(WaitFor([&] { return ServerOrder() != nullptr; }));
  EXPECT_EQ(ServerOrder()->PriceType, PriceTypes::Mkt);
  EXPECT_EQ(ServerOrder()->Qty, 100);
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindOrderByNumber(ServerOrder()->RecordId); }));
}

TEST_F(LevelTwoSession, ClearRenewsTheTicketOrLetsTheSymbolGoAndTheSidePriceFollowsTheQuote) {
  LogIn();
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return view.Book().GetAsks().size() == 35; }));
  COrderEntryDlgBar& bar = *m_frame->GetOrderBar();
  CL2LevelOneBar& quoteBar = *m_frame->GetLevelOneBar();
  ASSERT_TRUE(WaitFor([&] { return !bar.GetText(COrderEntryDlgBar::kAccountId).IsEmpty(); }));

  // The default price of the selected side follows the quote, worked out as a number.
  SL2Settings& settings = view.Settings();
  settings.priceDef = settings.priceAsNum = settings.updatePrice = true;
  settings.buttonHilite = 3;
  settings.buyPrice = LoadResText(2703);
  settings.buyInc = 0.01;
  // Before the open the program-wide defaults hold: the same here.
  m_global->Settings.VurGeneral.BuyPricePre = settings.buyPrice;
  m_global->Settings.VurGeneral.BuyIncPre = settings.buyInc;
  bar.SelectSide('B');
  const double before = view.GetQuoteRecord()->BidPrice;
  m_quoteServer->PushQuote("IBM");
  ASSERT_TRUE(WaitFor([&] {
    Advance(125);
    const double bid = view.GetQuoteRecord()->BidPrice;
    return bid != before &&
           std::abs(std::atof(bar.GetText(COrderEntryDlgBar::kPriceId)) - (bid + 0.01)) < 1e-9;
  })) << bar.GetText(COrderEntryDlgBar::kPriceId).GetString();
  bar.SelectSide(0);
  bar.RefreshSidePrice();
  EXPECT_TRUE(bar.GetText(COrderEntryDlgBar::kPriceId).IsEmpty()) << "no side, no price";
  settings.priceDef = false;

  // "ClearAction" 1: the ticket starts afresh for the symbol the window keeps, with the
  // window's default destination and account.
  m_global->Settings.LevelTwo.ClearAction = 1;
  settings.defDest = "NSDQ";
  settings.defAcct = "DEMO2";
  bar.SetText(COrderEntryDlgBar::kQuantityId, "700");
  bar.SetText(COrderEntryDlgBar::kBrokerId, "XYZ");
  bar.SetText(COrderEntryDlgBar::kPriceId, "151.5");
  ClickCenter(bar.GetDlgItem(COrderEntryDlgBar::kClearId));
  EXPECT_EQ(view.GetSymbol(), "IBM");
  EXPECT_TRUE(bar.GetText(COrderEntryDlgBar::kBrokerId).IsEmpty());
  EXPECT_TRUE(bar.GetText(COrderEntryDlgBar::kPriceId).IsEmpty());
  EXPECT_NE(bar.GetText(COrderEntryDlgBar::kQuantityId), "700");
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kAccountId), "DEMO2");
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kDestinationId), "NSDQ");
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kTifId), "DAY");
  EXPECT_EQ(CWnd::GetFocus(), &quoteBar.SymbolBox().GetEdit());

  // "ClearAction" 0: the window lets go of its symbol and its book.
  m_global->Settings.LevelTwo.ClearAction = 0;
  ClickCenter(bar.GetDlgItem(COrderEntryDlgBar::kClearId));
  EXPECT_TRUE(view.GetSymbol().IsEmpty());
  EXPECT_TRUE(quoteBar.GetSymbolText().IsEmpty());
  EXPECT_TRUE(view.Book().GetAsks().empty());
  m_frame->OnFastTimer();
  EXPECT_TRUE(view.CellText(true, 1, CLevelTwoView::kColPrice).IsEmpty());
}

TEST_F(LevelTwoSession, TheReserveOrderSendsTheBarsOrderWithItsAttributesOnce) {
  LogIn();
  // The program's default: the symbol stays for the next order, the bar's defaults come back.
  m_global->Settings.LevelTwo.AfterAction = 3;
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  COrderEntryDlgBar& bar = FillTicket(view, "500", "150.25");
  bar.SelectSide('B');

  // From the Order menu: the trader's side is the default; an odd-lot display size is refused
  // and the dialog stays; 200 shown, all or none, Buy.
  UINT defaultButton = 0;
  std::size_t refusals = 0;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    defaultButton = LOWORD(dialog->SendMessage(DM_GETDEFID));
    const std::size_t boxes = m_dialogs.Boxes().size();
    dialog->SetDlgItemText(1607, "250");
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), 1441), BM_CLICK, 0, 0);
    refusals = m_dialogs.Boxes().size() - boxes;
    dialog->SetDlgItemText(1607, "200");
    dialog->SetDlgItemText(1387, LoadResText(2913));
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), 1441), BM_CLICK, 0, 0);
  });
  m_frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdReserveOrder);
  EXPECT_EQ(defaultButton, 1441u) << "Buy";
  EXPECT_EQ(refusals, 1u) << "250 is no multiple of 100 for ARCA";
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == 1; }));
  const COrderMsg first = m_orderServer->GetOrderMsgs().front();
  EXPECT_EQ(first.Side, 'B');
  EXPECT_EQ(first.Qty, 500);
  EXPECT_EQ(first.Display, 200);
  EXPECT_EQ(first.MinQty, 500) << "all or none";
  ASSERT_TRUE(WaitFor(
      [&] { return ServerOrder() && m_global->Cache.FindOrderByNumber(ServerOrder()->RecordId); }));
  EXPECT_FALSE(m_global->FrameHub.OrderAttributes.IsSet());

  // The next order of the bar goes without them; a cancelled dialog sends nothing.
  m_dialogs.AnswerNextDialog(IDCANCEL);
  m_frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdReserveOrder);
  bar.SetText(COrderEntryDlgBar::kQuantityId, "300");
  Advance(1000);
  ClickCenter(bar.GetDlgItem(COrderEntryDlgBar::kBuyId));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == 2; }));
  const COrderMsg second = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(second.Qty, 300);
  EXPECT_NE(second.Display, 200);
  EXPECT_NE(second.MinQty, 300);
}

TEST_F(LevelTwoSession, ABookWhoseFeedGoesDownLeavesTheWindow) {
  LogIn();
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  const auto rowsOf = [&](const char* origin) {
    std::size_t count = 0;
    for (const CL2Book::Side* side : {&view.Book().GetBids(), &view.Book().GetAsks()}) {
      count += static_cast<std::size_t>(
          std::count_if(side->begin(), side->end(),
                        [&](const CBidAskRow* row) { return row->MakerKey == origin; }));
    }
    return count;
  };
  ASSERT_TRUE(WaitFor([&] { return rowsOf("ARB") > 0 && rowsOf("BAB") > 0; }));
  m_quoteServer->PushQuoteStatus("ARB", true);
  m_quoteServer->PushQuoteStatus("ARB", false);
  ASSERT_TRUE(WaitFor([&] { return rowsOf("ARB") == 0; }));
  EXPECT_GT(rowsOf("BAB"), 0u) << "the other books stay";
}

TEST_F(LevelTwoSession,
       TheOrderDefaultsDialogShowsTheWindowsDefaultsRefusesBadOnesAndKeepsTheRest) {
  // The server's first login flag lets the right to the second stop condition count here.
  LogIn(0x01);
  CLevelTwoView& view = Open();
  view.Settings().qtyToOpen = 300;
  view.Settings().qtyToClose = -200;
  view.Settings().qtyToInc = -1;
  view.Settings().buyPrice = LoadResText(2704);
  view.Settings().buyInc = 0.05;
  view.Settings().sellPrice = LoadResText(2703);
  // A lite station of type L may use the stop limit but not the plain stop.
  m_global->StationCfg.Features3 |= 0x20;
  m_global->StationCfg.LiteMode = 'L';
  m_global->StationCfg.Features |= 0x100;
  CString closeKind;
  CString closeQty;
  CString increment;
  std::vector<CString> refusals;
  const auto type = [](CWnd* dialog, UINT id, const char* text) {
    dialog->SetDlgItemText(static_cast<int>(id), text);
  };
  const auto ok = [](CWnd* dialog) {
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  };
  const auto refused = [&](CWnd* dialog) {
    m_dialogs.OnNextMessageBox([&](const MessageBoxRequest& box) {
      refusals.push_back(box.text);
      return IDOK;
    });
    ok(dialog);
  };
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* kind = static_cast<CComboBox*>(dialog->GetDlgItem(COeSettingsDlg::kCloseKindId));
    kind->GetLBText(kind->GetCurSel(), closeKind);
    dialog->GetDlgItemText(COeSettingsDlg::kCloseId, closeQty);
    dialog->GetDlgItemText(COeSettingsDlg::kIncrementId, increment);
    // 101 per cent of the position, then nothing to add, then what a trader means.
    kind->SetCurSel(0);
    type(dialog, COeSettingsDlg::kCloseId, "101");
    refused(dialog);
    type(dialog, COeSettingsDlg::kCloseId, "50");
    type(dialog, COeSettingsDlg::kIncrementId, "0");
    refused(dialog);
    type(dialog, COeSettingsDlg::kIncrementId, "250");
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), CLevelTwoView::kOrderDefaultsPriceDefId),
                  BM_CLICK, 0, 0);
    auto* buyStop = static_cast<CComboBox*>(dialog->GetDlgItem(COeSettingsDlg::kBuyStopId));
    ASSERT_EQ(buyStop->GetCount(), 2) << "no plain stop at this station";
    buyStop->SetCurSel(1);
    ok(dialog);
  });
  m_frame->SendMessage(WM_COMMAND, CLevelTwoView::kCmdOrderDefaults);
  EXPECT_EQ(closeKind, LoadResText(2820)) << "a fixed number of shares";
  EXPECT_EQ(closeQty, "200");
  EXPECT_EQ(increment, LoadResText(2819));
  EXPECT_EQ(refusals, (std::vector<CString>{LoadResText(2827), LoadResText(2829)}));
  EXPECT_EQ(view.Settings().qtyToOpen, 300);
  EXPECT_EQ(view.Settings().qtyToClose, 50) << "a percentage";
  EXPECT_EQ(view.Settings().qtyToInc, 250);
  EXPECT_TRUE(view.Settings().priceDef);
  EXPECT_EQ(view.Settings().buyStp, 2) << "the stop limit, read back as such";
  EXPECT_EQ(view.Settings().buyPrice, LoadResText(2704));
  EXPECT_DOUBLE_EQ(view.Settings().buyInc, 0.05);
}

TEST_F(LevelTwoSession, TheSecondStopConditionNeedsTheServersLoginFlagToo) {
  LogIn();
  Open();
  m_global->StationCfg.Features |= 0x100;
  int conditions = -1;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    conditions =
        static_cast<CComboBox*>(dialog->GetDlgItem(COeSettingsDlg::kBuyStopId))->GetCount();
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDCANCEL), BM_CLICK, 0, 0);
  });
  m_frame->SendMessage(WM_COMMAND, CLevelTwoView::kCmdOrderDefaults);
  EXPECT_EQ(conditions, 2) << "none and the plain stop: the station's right alone is not enough";
}

TEST_F(LevelTwoSession, AWindowClosedWhileItsWarningIsOpenIsLeftAlone) {
  LogIn();
  // The trader closes the window from the taskbar while its warning waits for an answer.
  const auto closeDuringWarning = [&](const CString& warning) {
    m_dialogs.OnNextMessageBox([&, warning](const MessageBoxRequest& request) {
      EXPECT_EQ(request.text, warning);
      m_frame->DestroyWindow();
      return IDOK;
    });
  };
  // A ticket refused for its quantity, sent with a side button.
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  COrderEntryDlgBar& bar = FillTicket(view, "0", "150.25");
  closeDuringWarning(LoadResText(2893));
  ClickCenter(bar.GetDlgItem(COrderEntryDlgBar::kBuyId));
  EXPECT_FALSE(IsWindow(m_hwnd));
  // A transmit key with an empty symbol box.
  Open();
  m_frame->GetLevelOneBar()->SetSymbolText("");
  closeDuringWarning(LoadResText(2664));
  m_frame->TransmitOrder();
  EXPECT_FALSE(IsWindow(m_hwnd));
  EXPECT_TRUE(m_orderServer->GetOrderMsgs().empty());
}

TEST_F(LevelTwoSession, AnotherWindowsAttributesDuringTheConfirmationLeaveTheReserveOrdersAlone) {
  LogIn();
  m_global->Settings.Misc.OrderConfirm = true;
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  FillTicket(view, "500", "150.25");
  // While the reserve order waits for its confirmation, another window chooses attributes of
  // its own for an order it sends and clears them again.
  auto* other = new CRecordingFrame;
  int otherDisplay = 0;
  m_dialogs.OnNextDialog([&](CWnd* reserve) {
    reserve->SetDlgItemText(1607, "200");
    m_dialogs.OnNextDialog([&](CWnd* confirm) {
      COrderAttribDlg theirs(other, m_global->GetServerTime());
      m_dialogs.OnNextDialog([](CWnd* attributes) {
        attributes->SetDlgItemText(COrderAttribDlg::kDisplay, "300");
        ::SendMessage(::GetDlgItem(attributes->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
      });
      theirs.RunFor(other, [&] {
        const SOrderAttributes* taken = m_global->FrameHub.OrderAttributes.For(other);
        otherDisplay = taken ? taken->displayQty : 0;
      });
      ::SendMessage(::GetDlgItem(confirm->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    });
    ::SendMessage(::GetDlgItem(reserve->GetSafeHwnd(), 1441), BM_CLICK, 0, 0);
  });
  m_frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdReserveOrder);
  EXPECT_EQ(otherDisplay, 300) << "the other window's order takes its own";
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == 1; }));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().front().Display, 200) << "the reserve order keeps its";
  EXPECT_FALSE(m_global->FrameHub.OrderAttributes.IsSet());
  other->DestroyWindow();
}

TEST_F(LevelTwoSession, ADroppedDeskOrderFillsTheTicketAndItsChildrenCarryItsRecord) {
  LogIn();
  CLevelTwoView& view = Open();
  // The parent goes in Canadian dollars, not the symbol's own currency.
  const int parent = SendParent(view, "CAD");
  ASSERT_GT(parent, 0);
  COrderEntryDlgBar& bar = *m_frame->GetOrderBar();
  ASSERT_EQ(m_global->Cache.FindOrderByNumber(parent)->Currency, "CAD");
  // The ticket in between moved on to other values.
  bar.SelectText(COrderEntryDlgBar::kCurrencyId, "USD");
  bar.SelectText(COrderEntryDlgBar::kCommissionId, LoadResText(2861));

  // A drop whose account runs past its 51 characters is no desk order: nothing changes.
  const std::string longAccount(52, 'D');
  DropDeskOrder(view, parent, longAccount.c_str());
  EXPECT_FALSE(m_frame->IsDeskMode());
  EXPECT_EQ(m_frame->GetCurrentDeskOrder(), nullptr);
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kCurrencyId), "USD");

  // Dropped from outside: the window takes desk orders, the ticket is the desk order's.
  DropDeskOrder(view, parent);
  EXPECT_TRUE(m_frame->IsDeskMode());
  ASSERT_NE(m_frame->GetCurrentDeskOrder(), nullptr);
  EXPECT_FALSE(m_frame->GetLevelOneBar()->GetDlgItem(CL2LevelOneBar::kSymbolId)->IsWindowEnabled());
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kAccountId), "DEMO1");
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kPriceId), "150.20");
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kTifId), "DAY");
  EXPECT_EQ(bar.GetSelectedSide(), 'B');
  EXPECT_GT(bar.GetQuantity(), 0);
  EXPECT_LE(bar.GetQuantity(), 1000) << "no more than the desk order leaves";
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kCurrencyId), "CAD");
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kCommissionId), "DEMO");

  // A child goes out marked with its parent; a sale is no child of a buy.
  bar.SelectText(COrderEntryDlgBar::kDestinationId, "ARCA");
  bar.SetText(COrderEntryDlgBar::kQuantityId, "200");
  Advance(1000);
  ClickCenter(bar.GetDlgItem(COrderEntryDlgBar::kBuyId));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == 2; }));
  const COrderMsg child = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(child.ParentRecordId, parent);
  EXPECT_NE(child.OrderFlags & 0x1000000, 0);
  EXPECT_NE(child.OrderFlags & 0x100, 0) << "the drop's flag";
  EXPECT_EQ(child.Qty, 200);
  EXPECT_NEAR(child.LmtPrice, 150.20, 1e-9);
  EXPECT_EQ(child.Currency, "CAD");
  EXPECT_EQ(child.CommName, "DEMO");
  const std::size_t boxes = m_dialogs.Boxes().size();
  Advance(1000);
  ClickCenter(bar.GetDlgItem(COrderEntryDlgBar::kSellId));
  ASSERT_EQ(m_dialogs.Boxes().size(), boxes + 1);
  EXPECT_EQ(m_dialogs.Boxes().back().text, "Side does not match currently selected desk order.");
  EXPECT_EQ(CWnd::GetFocus(), m_frame->GetDeskBar()->GetDlgItem(CL2DeskBar::kComboId))
      << "the desk orders' list, to pick the right one";
  Advance(1000);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), 2u);
}

TEST_F(LevelTwoSession, ADoubleClickOpensATicketOnTheRowsPriceWhenTheTraderAsksForIt) {
  LogIn();
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return !view.CellText(true, 2, CLevelTwoView::kColPrice).IsEmpty(); }));
  Advance(125);
  CGridCtrl& asks = *view.GetAskGrid();
  const int priceColumn = view.ColumnIndex(true, CLevelTwoView::kColPrice);
  COrderEntryDlgBar& bar = *m_frame->GetOrderBar();
  auto ticket = [&] {
    return dynamic_cast<CLevelOneFrame*>(m_global->FindFrameOfKind(CLevelOneFrame::kKind));
  };

  // By default a double click only puts the caret into the ticket's price.
  view.GetBidGrid()->SetFocus();
  InjectDoubleClick(CellPoint(asks, 2, priceColumn));
  Pump();
  EXPECT_EQ(CWnd::GetFocus(), &bar.PriceField());
  EXPECT_EQ(ticket(), nullptr);

  // With "DoubleClickAct" 1 a level 1 ticket opens on the row's price; long, an ask is sold.
  ASSERT_GT(view.GetPosition(), 0) << "the demo account holds the symbol";
  m_global->Settings.LevelTwo.DoubleClickAct = 1;
  const CString price = view.CellText(true, 2, CLevelTwoView::kColPrice);
  InjectDoubleClick(CellPoint(asks, 2, priceColumn));
  ASSERT_TRUE(WaitFor([&] { return ticket() && ticket()->GetView(); }));
  CLevelOneFrame& opened = *ticket();
  ASSERT_TRUE(WaitFor([&] { return opened.GetView()->GetPriceText() == price; }));
  CString side;
  opened.GetView()->SideBox().GetWindowText(side);
  EXPECT_EQ(side, LoadResText(2710));
  opened.DestroyWindow();

  // "TakeJoin" on: the asks are bought, the bids sold.
  m_global->Settings.VurGeneral.TakeJoin = true;
  EXPECT_EQ(view.DoubleClickSide(true), LoadResText(2709));
  EXPECT_EQ(view.DoubleClickSide(false), LoadResText(2710));
}

TEST_F(LevelTwoSession, WithL1ClickARowsClickOpensATicketOnItInsteadOfFillingTheBar) {
  LogIn();
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  COrderEntryDlgBar& bar = FillTicket(view, "100", "150.25");
  m_global->Settings.LevelTwo.L1Click = true;
  auto ticket = [&] {
    return dynamic_cast<CLevelOneFrame*>(m_global->FindFrameOfKind(CLevelOneFrame::kKind));
  };
  // The grid row (from 1) of a side whose participant is `maker`; 0 when none shows.
  const auto rowOf = [&](bool ask, const char* maker) {
    const std::vector<CL2Row*>& rows = view.GridRows(ask);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i]->Row && rows[i]->Row->Maker == maker) return static_cast<int>(i) + 1;
    }
    return 0;
  };
  const int price = view.ColumnIndex(true, CLevelTwoView::kColPrice);
  struct Case {
    bool ask;
    MouseButton button;
    UINT side;
  };
  // A left click buys, a right click sells; both at the venue's row with its price and size.
  for (const Case& c :
       {Case{false, MouseButton::Left, 2709}, Case{true, MouseButton::Right, 2710}}) {
    const int row = rowOf(c.ask, "ARCA");
    ASSERT_GT(row, 0) << "the ARCA book shows";
    const CString rowPrice = view.CellText(c.ask, row, CLevelTwoView::kColPrice);
    const int rowSize = view.GridRows(c.ask)[static_cast<std::size_t>(row - 1)]->Row->TotalSize;
    const std::size_t menus = m_dialogs.Popups().size();
    Advance(1000);
    ClickCell(c.ask ? *view.GetAskGrid() : *view.GetBidGrid(), row, price, c.button);
    ASSERT_TRUE(WaitFor([&] { return ticket() && ticket()->GetView(); })) << c.side;
    CLevelOneFrame& opened = *ticket();
    ASSERT_TRUE(WaitFor([&] { return opened.GetView()->GetPriceText() == rowPrice; })) << c.side;
    CString side;
    opened.GetView()->SideBox().GetWindowText(side);
    EXPECT_EQ(side, LoadResText(c.side));
    CString quantity;
    opened.GetView()->QuantityField().GetWindowText(quantity);
    EXPECT_EQ(opened.GetView()->QuantityField().QtyToNum(quantity), rowSize);
    CString dest;
    opened.GetView()->DestBox().GetWindowText(dest);
    EXPECT_EQ(dest, "ARCA");
    EXPECT_EQ(m_dialogs.Popups().size(), menus) << "the click opens no menu";
    EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kPriceId), "150.25") << "the bar stays";
    opened.DestroyWindow();
  }
}

TEST_F(LevelTwoSession, TheRouteTableSaysWhereARowsClickSendsTheBarsOrder) {
  LogIn();
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  COrderEntryDlgBar& bar = FillTicket(view, "100", "150.25");
  const auto rowOf = [&](const char* maker) {
    const std::vector<CL2Row*>& rows = view.GridRows(false);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i]->Row && rows[i]->Row->Maker == maker) return static_cast<int>(i) + 1;
    }
    return 0;
  };
  const int price = view.ColumnIndex(false, CLevelTwoView::kColPrice);
  const auto clickMaker = [&](const char* maker) {
    const int row = rowOf(maker);
    EXPECT_GT(row, 0) << maker;
    Advance(1000);
    ClickCell(*view.GetBidGrid(), row, price);
    return bar.GetText(COrderEntryDlgBar::kDestinationId);
  };
  m_global->Settings.LevelTwo.RouteType = 1;
  m_global->Settings.LevelTwoRoutes = {{"GSCO", "NYSE"}, {LoadResText(5708), "NSDQ"}};
  struct Case {
    const char* maker;
    const char* dest;
  };
  // A participant the table names, then one it does not: IBM is a stock.
  for (const Case& c : {Case{"GSCO", "NYSE"}, Case{"MSCO", "NSDQ"}, Case{"GSCO", "NYSE"}}) {
    EXPECT_EQ(clickMaker(c.maker), c.dest) << c.maker;
  }
  // Without the route table a market maker's row leaves the destination alone.
  m_global->Settings.LevelTwo.RouteType = 0;
  bar.SelectText(COrderEntryDlgBar::kDestinationId, "NSDQ");
  EXPECT_EQ(clickMaker("GSCO"), "NSDQ");
  EXPECT_EQ(clickMaker("ARCA"), "ARCA");
}

TEST_F(LevelTwoSession, TheBidsFollowTheAsksScrollAndADraggedColumnRefillsBothGrids) {
  LogIn();
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return view.Book().GetAsks().size() == 35; }));
  Advance(125);
  m_frame->SendMessage(WM_COMMAND, CLevelTwoView::kCmdScrollBar);
  m_frame->SendMessage(WM_COMMAND, CLevelTwoView::kCmdHeaders);
  Pump();
  CGridCtrl& bids = *view.GetBidGrid();
  CGridCtrl& asks = *view.GetAskGrid();

  // The ask grid's scroll bar moves both grids.
  for (int i = 0; i < 3; ++i) asks.SendMessage(WM_VSCROLL, SB_LINEDOWN);
  Pump();
  ASSERT_GT(asks.GetScrollPos32(SB_VERT), 0);
  EXPECT_EQ(bids.GetScrollPos32(SB_VERT), asks.GetScrollPos32(SB_VERT));
  asks.SendMessage(WM_VSCROLL, SB_TOP);
  Pump();
  EXPECT_EQ(bids.GetScrollPos32(SB_VERT), 0);

  // The bids' price heading dragged before their maker: the books are asked for afresh once and
  // both grids fill again in the new order.
  const int moved = view.ColumnIndex(false, CLevelTwoView::kColPrice);
  const int target = view.ColumnIndex(false, CLevelTwoView::kColMaker);
  ASSERT_GT(moved, target);
  const std::pair<int, int> before = BookRequests("IBM");
  CRect header;
  ASSERT_TRUE(bids.GetCellRect(0, target, &header));
  CPoint to(header.left + 2, header.CenterPoint().y);
  bids.ClientToScreen(&to);
  const CPoint from = CellPoint(bids, 0, moved);
  InjectMouseMove(from);
  InjectMouseDown(from);
  InjectMouseMove(CPoint(from.x - 10, from.y));
  InjectMouseMove(to);
  InjectMouseUp(to);
  ASSERT_TRUE(WaitFor([&] { return view.ColumnIndex(false, CLevelTwoView::kColPrice) == target; }));
  EXPECT_EQ(view.ColumnIndex(false, CLevelTwoView::kColMaker), target + 1);
  EXPECT_EQ(view.Settings().bidCols[static_cast<std::size_t>(target)].ColumnId,
            CLevelTwoView::kColPrice);
  // Each of the six books cancelled and asked for again.
  const std::pair<int, int> again(before.first + 6, before.second + 6);
  ASSERT_TRUE(WaitFor([&] {
    return BookRequests("IBM") == again && view.Book().GetAsks().size() == 35 &&
           !view.CellText(false, 1, CLevelTwoView::kColPrice).IsEmpty() &&
           !view.CellText(true, 1, CLevelTwoView::kColPrice).IsEmpty();
  }));
  Advance(125);
  EXPECT_EQ(BookRequests("IBM"), again) << "once";
  EXPECT_EQ(bids.GetItemText(1, target), view.CellText(false, 1, CLevelTwoView::kColPrice));
}

TEST_F(LevelTwoSession, ARightDragMovesTheWindowAndARightClickShowsTheMenu) {
  LogIn();
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return !view.CellText(true, 1, CLevelTwoView::kColPrice).IsEmpty(); }));
  Advance(125);
  CGridCtrl& asks = *view.GetAskGrid();
  const int makerColumn = view.ColumnIndex(true, CLevelTwoView::kColMaker);
  CRect start;
  m_frame->GetWindowRect(&start);

  // Pressed on a row and carried 40 right and 30 down: the window follows, no menu shows.
  const CPoint press = CellPoint(asks, 1, makerColumn);
  const std::size_t menus = m_dialogs.Popups().size();
  InjectMouseDown(press, MouseButton::Right);
  EXPECT_TRUE(view.IsRightDragging());
  EXPECT_NE(view.GetContextRow(), nullptr) << "the pressed row is the menu's";
  InjectMouseMove(CPoint(press.x + 20, press.y + 10));
  InjectMouseMove(CPoint(press.x + 40, press.y + 30));
  InjectMouseUp(CPoint(press.x + 40, press.y + 30), MouseButton::Right);
  Pump();
  CRect moved;
  m_frame->GetWindowRect(&moved);
  EXPECT_EQ(moved.TopLeft(), CPoint(start.left + 40, start.top + 30));
  EXPECT_EQ(moved.Size(), start.Size());
  EXPECT_FALSE(view.IsRightDragging());
  EXPECT_EQ(m_dialogs.Popups().size(), menus);

  // A press that moves 3 pixels is a click: the menu shows.
  const CPoint again = CellPoint(asks, 1, makerColumn);
  m_dialogs.ChoosePopupCommand(0);
  InjectMouseDown(again, MouseButton::Right);
  InjectMouseMove(CPoint(again.x + 3, again.y - 3));
  InjectMouseUp(CPoint(again.x + 3, again.y - 3), MouseButton::Right);
  Pump();
  EXPECT_EQ(m_dialogs.Popups().size(), menus + 1);
}

TEST_F(LevelTwoSession, TheDeskBarListsDeskOrdersUntilTheyAreDoneAndItsCommandEndsDeskMode) {
  LogIn();
  CLevelTwoView& view = Open();
  const int parent = SendParent(view);
  ASSERT_GT(parent, 0);
  CL2DeskBar& desk = *m_frame->GetDeskBar();
  EXPECT_FALSE(desk.IsWindowVisible());

  // Dropped twice, listed once, and chosen.
  DropDeskOrder(view, parent);
  DropDeskOrder(view, parent);
  EXPECT_TRUE(desk.IsWindowVisible());
  auto* combo = static_cast<CComboBox*>(desk.GetDlgItem(CL2DeskBar::kComboId));
  ASSERT_EQ(combo->GetCount(), 1);
  EXPECT_EQ(combo->GetCurSel(), 0);
  EXPECT_EQ(static_cast<int>(combo->GetItemData(0)), parent);
  CString line;
  combo->GetLBText(0, line);
  CString expected;
  expected.Format("%s 1000 (1000) IBM 150.25 ARCA DEMO1 - %d",
                  OrvGuiOrderSideCodeToString('B').GetString(), parent);
  EXPECT_EQ(line, expected);

  // The desk order cancelled: its line goes, and the window lets go of it and of its symbol.
  // (The window's cancel-all key.)
  m_global->Settings.Misc.MultiCxlConfirm = false;
  m_frame->CancelSymbolOrders(22);
  ASSERT_TRUE(WaitFor([&] { return combo->GetCount() == 0; }));
  EXPECT_EQ(ServerOrder()->Status, OrderStatus::Canceled);
  EXPECT_EQ(m_frame->GetCurrentDeskOrder(), nullptr);
  EXPECT_EQ(m_frame->GetLevelOneBar()->GetSymbolText(), "");
  EXPECT_TRUE(m_frame->IsDeskMode()) << "only the bar's command ends desk mode";

  // The View menu's command hides the bar and gives the symbol box back.
  m_frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdDeskBar);
  EXPECT_FALSE(m_frame->IsDeskMode());
  EXPECT_FALSE(desk.IsWindowVisible());
  EXPECT_TRUE(m_frame->GetLevelOneBar()->GetDlgItem(CL2LevelOneBar::kSymbolId)->IsWindowEnabled());
}

TEST_F(LevelTwoSession, TheNormalPlaceIsKeptBeforeAMinimiseAndComesBackWithTheLayout) {
  LogIn();
  Open();
  m_frame->MoveWindow(CRect(50, 60, 650, 560));
  const CString file = m_global->GetLayoutFileName();
  m_frame->SaveInstance(5);
  const CString section = m_frame->GetSection();
  m_frame->MoveWindow(CRect(70, 80, 670, 580));

  // Minimised from the menu, the window writes where it stood.
  m_frame->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  ASSERT_TRUE(m_frame->IsIconic());
  EXPECT_EQ(GetProfileText(file, section, "WindowPos", ""), "70 80 670 580");
  EXPECT_EQ(GetPrivateProfileInt(section, "WindowPosSaved", 0, file), 1);
  // A layout save while minimised keeps that place, and the window reopens there.
  m_frame->SaveInstance(5);
  EXPECT_EQ(GetProfileText(file, section, "WindowPos", ""), "70 80 670 580");
  m_frame->DestroyWindow();
  m_frame = nullptr;
  m_global->SetInstanceNumber(CLevelTwoFrame::kKind, 5);
  m_frame = dynamic_cast<CLevelTwoFrame*>(m_global->OpenLevelTwoWindow());
  ASSERT_NE(m_frame, nullptr);
  m_hwnd = m_frame->GetSafeHwnd();
  CRect place;
  m_frame->GetWindowRect(&place);
  EXPECT_EQ(place, CRect(70, 80, 670, 580));
}

TEST_F(LevelTwoSession, ActivatedInLinkModeTheWindowJoinsTheGroupAndLoadsItsSymbol) {
  LogIn();
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return view.GetSymbol() == "IBM"; }));
  // Another window started link mode on MSFT; the trader then clicks into this one.
  MainFrame().SetActiveWindow();
  m_global->FrameHub.BeginLinkMode("MSFT", "");
  ASSERT_TRUE(MainFrame().IsLinkMode());
  ClickCenter(m_frame->GetStatusBar());
  ASSERT_TRUE(WaitFor([&] { return view.GetSymbol() == "MSFT"; }));
  EXPECT_GE(m_frame->GetLinkGroup(), 1);
  EXPECT_EQ(m_frame->GetLinkGroup(), m_global->GetLinkGroup());
  EXPECT_EQ(CWnd::GetFocus(), &m_frame->GetLevelOneBar()->SymbolBox().GetEdit());
  // Its books are asked for, and the grids fill with them.
  ASSERT_TRUE(WaitFor([&] {
    return BookRequests("MSFT").second > 0 &&
           !view.CellText(true, 1, CLevelTwoView::kColPrice).IsEmpty();
  }));
  m_global->FrameHub.EndLinkMode();
}

TEST_F(LevelTwoSession, TheReserveDialogsPlaceAndTheModeAreKeptInTheWindowsSection) {
  LogIn();
  // A layout saved the dialog at 120,90 and some other mode; the window reopens from it.
  const CString file = m_global->GetLayoutFileName();
  WritePrivateProfileString("LevelTwo-6", "RqDlgPos", "120 90", file);
  WritePrivateProfileString("LevelTwo-6", "Mode", "2", file);
  m_global->SetInstanceNumber(CLevelTwoFrame::kKind, 6);
  m_frame = dynamic_cast<CLevelTwoFrame*>(m_global->OpenLevelTwoWindow());
  ASSERT_NE(m_frame, nullptr);
  m_hwnd = m_frame->GetSafeHwnd();
  CLevelTwoView& view = *m_frame->GetView();
  EXPECT_EQ(m_frame->GetBookMode(), 5) << "the mode is the window's own, not the file's";
  CString caption;
  m_frame->GetWindowText(caption);
  EXPECT_EQ(caption.Left(LoadResText(416).GetLength()), LoadResText(416));
  TypeSymbol("IBM");
  FillTicket(view, "500", "150.25");

  // The reserve order dialog opens where it stood; moved and cancelled, it is kept there.
  CRect opened;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    dialog->GetWindowRect(&opened);
    dialog->SetWindowPos(static_cast<const CWnd*>(nullptr), 200, 150, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER);
    dialog->SendMessage(WM_COMMAND, IDCANCEL);
  });
  m_frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdReserveOrder);
  EXPECT_EQ(opened.TopLeft(), CPoint(120, 90));
  EXPECT_EQ(view.GetReservePlace(), CPoint(200, 150));
  m_frame->SaveInstance(6);
  EXPECT_EQ(GetProfileText(file, "LevelTwo-6", "RqDlgPos", ""), "200 150");
  EXPECT_EQ(GetProfileText(file, "LevelTwo-6", "Mode", ""), "5");

  // The defaults' section keeps the mode but no dialog place.
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(2678));
  m_frame->SendMessage(WM_COMMAND, CLevelTwoView::kCmdSaveAsDefault);
  const CString defaults = SL2Settings::FileOf("LevelTwo-0", file);
  EXPECT_EQ(GetProfileText(defaults, "LevelTwo-0", "Mode", ""), "5");
  EXPECT_EQ(GetProfileText(defaults, "LevelTwo-0", "RqDlgPos", "none"), "none");
}

TEST_F(LevelTwoSession, ParticipantNamesComeFromTheBrokerCodesAndFollowTheirEdit) {
  LogIn();
  ASSERT_TRUE(WriteUtf16TextFile("$OrvBrokerCodes.dat",
                                 {"BR,XP,XP Investimentos", "BR,ITAU,Itau Corretora"}));
  m_global->Cache.LoadBrokerCodes();
  // A layout saved the window with the participants' names beside the makers.
  const CString file = m_global->GetLayoutFileName();
  for (const CString side : {"Bid", "Ask"}) {
    WritePrivateProfileString("LevelTwo-7", side + "Cols", "1 6 3 4 5 2 0", file);
    WritePrivateProfileString("LevelTwo-7", side + "Widths", "40 110 60 40 50 0 0", file);
  }
  m_global->SetInstanceNumber(CLevelTwoFrame::kKind, 7);
  m_frame = dynamic_cast<CLevelTwoFrame*>(m_global->OpenLevelTwoWindow());
  ASSERT_NE(m_frame, nullptr);
  m_hwnd = m_frame->GetSafeHwnd();
  m_frame->MoveWindow(CRect(0, 0, 760, 600));
  m_frame->ShowWindow(SW_SHOW);
  CLevelTwoView& view = *m_frame->GetView();
  TypeSymbol("PETR4.BR");
  ASSERT_TRUE(WaitFor([&] { return !view.CellText(true, 4, CLevelTwoView::kColMaker).IsEmpty(); }));
  const auto names = [&](const char* xp) {
    std::set<CString> wrong;
    for (const bool ask : {false, true}) {
      CGridCtrl& grid = ask ? *view.GetAskGrid() : *view.GetBidGrid();
      EXPECT_GT(grid.GetColumnWidth(view.ColumnIndex(ask, CLevelTwoView::kColName)), 0);
      for (int row = 1; row <= 4; ++row) {
        const CString maker = view.CellText(ask, row, CLevelTwoView::kColMaker);
        const CString name = view.CellText(ask, row, CLevelTwoView::kColName);
        if (name != (maker == "XP" ? xp : "Itau Corretora")) wrong.insert(maker + ":" + name);
      }
    }
    return wrong;
  };
  EXPECT_EQ(names("XP Investimentos"), std::set<CString>{});
  // The snapshot fitted the names' column to them.
  CGridCtrl& asks = *view.GetAskGrid();
  EXPECT_GT(asks.GetColumnWidth(view.ColumnIndex(true, CLevelTwoView::kColName)),
            asks.GetColumnWidth(view.ColumnIndex(true, CLevelTwoView::kColMaker)));

  // The trader renames XP in the broker codes: every window shows the new name at once.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& codes = *dynamic_cast<CBrokerCodeListDlg*>(dialog);
    int xp = -1;
    for (int row = 0; row < codes.GetRowCount(); ++row) {
      if (codes.GetCellText(row, 1) == "XP") xp = row;
    }
    ASSERT_GE(xp, 0);
    codes.List().SetItemState(xp, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    codes.List().SetSelectionMark(xp);
    m_dialogs.OnNextDialog([](CWnd* form) {
      form->SetDlgItemText(CBrokerCodeDlg::kMarket, "BR");
      form->SetDlgItemText(CBrokerCodeDlg::kCode, "XP");
      form->SetDlgItemText(CBrokerCodeDlg::kName, "XP Corretora");
      ::SendMessage(::GetDlgItem(form->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    });
    dialog->SendMessage(
        WM_COMMAND, MAKEWPARAM(CBrokerCodeListDlg::kEdit, BN_CLICKED),
        reinterpret_cast<LPARAM>(dialog->GetDlgItem(CBrokerCodeListDlg::kEdit)->GetSafeHwnd()));
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  MainFrame().SendMessage(WM_COMMAND, CMainFrame::kCmdBrokerCodes);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_EQ(names("XP Corretora"), std::set<CString>{});
}

namespace {

// Either side's default price of the window's ticket is the best bid, worked out as a number,
// and with "LevelTwoBBO" the best bid is the book's.
void PriceTicketsAtTheBooksBestBid(CGlobal& global, SL2Settings& settings) {
  settings.priceDef = settings.priceAsNum = true;
  settings.buyPrice = settings.sellPrice = LoadResText(2703);
  settings.buyInc = settings.sellInc = 0;
  auto& pre = global.Settings.VurGeneral;
  pre.BuyPricePre = pre.SellPricePre = settings.buyPrice;
  pre.BuyIncPre = pre.SellIncPre = 0;
  global.Settings.LevelTwo.LevelTwoBBO = true;
  global.Settings.LevelTwo.SymAcctChg = 0;
}

// A makers' quote reply for IBM whose one maker bids `price`.
void ReplyMakerBid(CLevelTwoFrame& frame, double price) {
  CQuoteRplyMsg makers;
  makers.Level = 2;
  auto item = std::make_unique<CQuoteItem>();
  item->Sym = "IBM";
  item->QuoteKind = '2';
  item->TextS1 = "ABCD";
  item->BidPrice = price;
  item->BidSize = 100;
  item->Presence[0] = CQuoteItem::kHasBid;
  makers.AddQuoteItem(std::move(item));
  frame.OnReplyMsg(&makers);
}

}  // namespace

TEST_F(LevelTwoSession, WithTheBooksBestPricesTheTicketTakesThemAfterEachSnapshot) {
  LogIn();
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  COrderEntryDlgBar& bar = FillTicket(view, "500", "1.00");
  PriceTicketsAtTheBooksBestBid(*m_global, view.Settings());
  auto& keys = m_global->Settings.LevelTwo;
  const auto price = [&] { return std::atof(bar.GetText(COrderEntryDlgBar::kPriceId)); };
  // One more ARCA entry, behind the best bid.
  const auto bookReply = [&] {
    CBookRplyMsg book;
    book.Sym = "IBM";
    book.Origin = "ARB";
    auto item = std::make_unique<CBookItem>();
    item->Side = 'B';
    item->MarketMaker = "ARCA";
    item->Size = 100;
    item->Price = view.BestBid() - 0.5;
    item->Time = "093000";
    book.AddBookItem(std::move(item));
    m_frame->OnReplyMsg(&book);
  };
  const auto makersReply = [&] { ReplyMakerBid(*m_frame, view.BestBid() - 0.5); };

  // A book counts only with "BboWithBooks"; the makers' quotes always do.
  bookReply();
  EXPECT_DOUBLE_EQ(price(), 1.00) << "the trader's price stays";
  makersReply();
  EXPECT_GT(view.BestBid(), 1.00);
  EXPECT_NEAR(price(), view.BestBid(), 1e-9);
  bar.SetText(COrderEntryDlgBar::kPriceId, "1.00");
  keys.BboWithBooks = true;
  bookReply();
  EXPECT_NEAR(price(), view.BestBid(), 1e-9);
  // Nor while the ticket keeps its symbol and account.
  bar.SetText(COrderEntryDlgBar::kPriceId, "1.00");
  keys.SymAcctChg = 1;
  makersReply();
  bookReply();
  EXPECT_DOUBLE_EQ(price(), 1.00);
}

TEST_F(LevelTwoSession, WithFullBrazilTheGridsGrowToTheWholeBookAndShrinkForTheNextSymbol) {
  LogIn();
  m_global->Settings.LevelTwo.FullBrazil = true;
  CLevelTwoView& view = Open();
  m_frame->SendMessage(WM_COMMAND, CLevelTwoView::kCmdScrollBar);
  ASSERT_TRUE(view.Settings().showScroll);
  TypeSymbol("PETR4.BR");
  ASSERT_TRUE(WaitFor([&] { return view.Book().GetAsks().size() == 10; }));
  // Sixty more offers of the exchange's book, above those shown.
  CBookRplyMsg book;
  book.Sym = "PETR4.BR";
  book.Origin = "BMFB";
  book.DisplayType = 4;
  for (int i = 0; i < 60; ++i) {
    auto item = std::make_unique<CBookItem>();
    item->Side = 'S';
    item->MarketMaker = i % 2 ? "XP" : "ITAU";
    item->Size = 100;
    item->Price = 150.00 + 0.01 * i;
    item->Time = "093010";
    book.AddBookItem(std::move(item));
  }
  m_frame->OnReplyMsg(&book);
  EXPECT_EQ(view.GridRows(true).size(), 70u);
  EXPECT_EQ(view.GridRows(false).size(), 70u) << "the bids keep the asks' rows to scroll with";
  EXPECT_EQ(view.CellText(true, 70, CLevelTwoView::kColPrice), "150.59");

  // The next symbol's book starts again on 50 rows a grid. The box still holds PETR4.BR: the
  // trader clears it first.
  m_frame->GetLevelOneBar()->GetDlgItem(CL2LevelOneBar::kSymbolId)->SetWindowText("");
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return view.Book().GetAsks().size() == 35; }));
  EXPECT_EQ(view.GridRows(true).size(), static_cast<std::size_t>(CLevelTwoView::kGridRows));
  EXPECT_EQ(view.GridRows(false).size(), static_cast<std::size_t>(CLevelTwoView::kGridRows));
  Advance(125);
  EXPECT_FALSE(view.CellText(true, 35, CLevelTwoView::kColPrice).IsEmpty());
}

TEST_F(LevelTwoSession, TheBarsShowTheFiguresAtTheWindowsPrecisionWhereTheStationMaySeeTheMarket) {
  LogIn();
  CLevelTwoView& view = Open();
  view.Settings().localPrec = "3";
  TypeSymbol("IBM");
  CL2LevelOneBar& bar = *m_frame->GetLevelOneBar();
  ASSERT_TRUE(WaitFor([&] { return !bar.GetField(CL2LevelOneBar::kBidId).IsEmpty(); }));
  const CQuoteInfo& record = *view.GetQuoteRecord();
  EXPECT_EQ(bar.GetField(CL2LevelOneBar::kBidId), m_global->FormatPriceEx(record.BidPrice, 3));
  EXPECT_EQ(bar.GetField(CL2LevelOneBar::kBidId).Find('.'),
            bar.GetField(CL2LevelOneBar::kBidId).GetLength() - 4);

  // A reply from a market the station may not see leaves the bars without figures.
  int hidden = -1;
  for (int market = 0; market < 127 && hidden < 0; ++market) {
    if (!m_global->HasMarketPermission(market)) hidden = market;
  }
  ASSERT_GE(hidden, 0);
  // A symbol nothing else of the station follows, so no quote of it is at hand.
  view.LoadSymbol("ZZZQ", true);
  const auto reply = [&](int market) {
    CQuoteRplyMsg level1;
    level1.Level = 1;
    auto quote = std::make_unique<CQuoteItem>();
    quote->Sym = "ZZZQ";
    quote->MarketCode = market;
    quote->LastPrice = 410.5;
    quote->BidPrice = 410.25;
    quote->AskPrice = 410.75;
    quote->Presence[0] = CQuoteItem::kHasLast | CQuoteItem::kHasBid | CQuoteItem::kHasAsk;
    level1.AddQuoteItem(std::move(quote));
    m_global->Cache.LoadQuoteList(&level1, nullptr);
    m_frame->OnReplyMsg(&level1);
  };
  reply(hidden);
  EXPECT_TRUE(bar.GetField(CL2LevelOneBar::kBidId).IsEmpty());
  EXPECT_TRUE(bar.GetField(CL2LevelOneBar::kLastId).IsEmpty());
  reply(127);
  EXPECT_EQ(bar.GetField(CL2LevelOneBar::kBidId), m_global->FormatPriceEx(410.25, 3));
}

TEST_F(LevelTwoSession, WithSymAcctChgTheTicketStaysForTheNextSymbolUnlessTheLoadIsForced) {
  LogIn();
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  COrderEntryDlgBar& bar = FillTicket(view, "700", "150.25");
  m_global->Settings.LevelTwo.SymAcctChg = 1;
  view.LoadSymbol("MSFT", false);
  ASSERT_TRUE(WaitFor([&] { return view.Book().GetAsks().size() == 35; }));
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kQuantityId), "700");
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kAccountId), "DEMO1");
  view.LoadSymbol("IBM", true);
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kQuantityId), "0") << "a forced load clears it";
}

TEST_F(LevelTwoSession, AHotKeysWalkStartsAgainAtTheTopOfABookThatStartsAgain) {
  LogIn();
  UseHotKeys({BookRow(11001, VK_F3, 2)});
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return view.Book().GetBids().size() == 35; }));
  ASSERT_TRUE(Press(VK_F3));
  ASSERT_TRUE(Press(VK_F3));
  ASSERT_EQ(view.GetWalkRow(), view.Book().GetBids()[1]);
  view.LoadSymbol("IBM", true);
  ASSERT_TRUE(WaitFor([&] { return view.GetWalkRow() == nullptr; }));
  ASSERT_TRUE(WaitFor([&] { return view.Book().GetBids().size() == 35; }));
  ASSERT_TRUE(Press(VK_F3));
  EXPECT_EQ(view.GetWalkRow(), view.Book().GetBids()[0]);
}

TEST_F(LevelTwoSession, ANewWindowTakesTheSavedDefaultsButNoSymbolAndARestoredOneItsOwn) {
  LogIn();
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return view.Book().GetAsks().size() == 35; }));
  view.Settings().showSeconds = true;
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(2678));
  m_frame->SendMessage(WM_COMMAND, CLevelTwoView::kCmdSaveAsDefault);
  m_frame->SaveInstance(9);
  m_frame->DestroyWindow();

  // The main window's command opens a new window from the defaults.
  CLevelTwoView& fresh = Open();
  EXPECT_TRUE(fresh.Settings().showSeconds);
  EXPECT_TRUE(fresh.GetSymbol().IsEmpty());
  m_frame->DestroyWindow();
  // A layout's window shows its symbol again.
  m_global->SetInstanceNumber(CLevelTwoFrame::kKind, 9);
  m_frame = dynamic_cast<CLevelTwoFrame*>(m_global->OpenLevelTwoWindow());
  ASSERT_NE(m_frame, nullptr);
  m_hwnd = m_frame->GetSafeHwnd();
  EXPECT_EQ(m_frame->GetView()->GetSymbol(), "IBM");
}

TEST_F(LevelTwoSession, TheTimesInForceOfferFunariForAJapaneseSymbolOnly) {
  LogIn();
  CLevelTwoView& view = Open();
  auto* times =
      static_cast<CComboBox*>(m_frame->GetOrderBar()->GetDlgItem(COrderEntryDlgBar::kTifId));
  ASSERT_NE(times, nullptr);
  view.LoadSymbol("IBM", false);
  EXPECT_LT(times->FindStringExact(-1, "FUNARI"), 0);
  view.LoadSymbol("7203.JP", false);
  EXPECT_GE(times->FindStringExact(-1, "FUNARI"), 0);
  view.LoadSymbol("IBM", false);
  EXPECT_LT(times->FindStringExact(-1, "FUNARI"), 0);
}

TEST_F(LevelTwoSession, ADeskOrdersTicketStaysThroughTheBooksSnapshots) {
  LogIn();
  CLevelTwoView& view = Open();
  const int parent = SendParent(view);
  ASSERT_GT(parent, 0);
  DropDeskOrder(view, parent);
  ASSERT_NE(m_frame->GetCurrentDeskOrder(), nullptr);
  COrderEntryDlgBar& bar = *m_frame->GetOrderBar();
  ASSERT_EQ(bar.GetText(COrderEntryDlgBar::kPriceId), "150.20");
  // The ticket's prices would come from the book's best bid after each snapshot.
  PriceTicketsAtTheBooksBestBid(*m_global, view.Settings());
  m_global->Settings.LevelTwo.BboWithBooks = true;
  ReplyMakerBid(*m_frame, 100.00);
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kPriceId), "150.20");
  EXPECT_NE(m_frame->GetCurrentDeskOrder(), nullptr);
}

TEST_F(LevelTwoSession, TheBookModeItemsShowTheWindowsModeAndAskForTheBookAgain) {
  LogIn();
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return view.Book().GetAsks().size() == 35; }));
  ASSERT_EQ(m_frame->GetBookMode(), 5) << "the settings load sets the level 2 mode";

  // The View menu's book items: captioned as the modes name the window, never offered, the
  // window's own mode checked.
  CMenu* viewMenu = m_frame->GetMenu()->GetSubMenu(1);
  ASSERT_NE(viewMenu, nullptr);
  CMenu* modes = nullptr;
  for (int i = 0; i < viewMenu->GetMenuItemCount() && !modes; ++i) {
    CMenu* sub = viewMenu->GetSubMenu(i);
    if (sub && sub->GetMenuState(CLevelTwoFrame::kCmdBookModeFirst, MF_BYCOMMAND) != UINT(-1))
      modes = sub;
  }
  ASSERT_NE(modes, nullptr);
  auto expectItems = [&](UINT checked) {
    m_frame->UpdateMenuPopup(modes);
    const UINT captions[] = {3531, 3532, 3533, 416};
    for (UINT id = CLevelTwoFrame::kCmdBookModeFirst; id <= CLevelTwoFrame::kCmdBookModeLast;
         ++id) {
      const UINT state = modes->GetMenuState(id, MF_BYCOMMAND);
      EXPECT_NE(state & MF_GRAYED, 0u) << id;
      EXPECT_EQ((state & MF_CHECKED) != 0, id == checked) << id;
      CString caption;
      modes->GetMenuString(id, caption, MF_BYCOMMAND);
      caption.Remove('&');
      EXPECT_EQ(caption, LoadResText(captions[id - CLevelTwoFrame::kCmdBookModeFirst])) << id;
    }
  };
  expectItems(CLevelTwoFrame::kCmdBookModeLast);
  // Each of the five modes has a name of its own; other numbers none.
  std::set<std::string> names;
  for (int mode = 1; mode <= 5; ++mode) {
    const CString name = CLevelTwoFrame::GetBookModeText(mode);
    EXPECT_FALSE(name.IsEmpty()) << mode;
    names.insert(name.GetString());
  }
  EXPECT_EQ(names.size(), 5u);
  EXPECT_EQ(CLevelTwoFrame::GetBookModeText(0), "");
  EXPECT_EQ(CLevelTwoFrame::GetBookModeText(6), "");

  // Sent as a command anyway, it is refused like any disabled item.
  const std::pair<int, int> before = BookRequests("IBM");
  const int cancels = before.first;
  const int renewals = before.second;
  auto makerRequests = [&] {
    int count = 0;
    for (const auto& request : m_quoteServer->GetQuoteRequests()) {
      for (const CString& sym : request.syms) count += sym == "IBM@2" && request.registering;
    }
    return count;
  };
  const int makers = makerRequests();
  m_frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdBookModeFirst + 1);
  EXPECT_EQ(m_frame->GetBookMode(), 5);
  Advance(100);
  EXPECT_EQ(BookRequests("IBM"), std::make_pair(cancels, renewals));

  // Its handler switches the mode: every book is cancelled and asked for again, the makers'
  // quotes too, and the caption names the mode.
  m_frame->OnBookMode(CLevelTwoFrame::kCmdBookModeFirst + 1);
  EXPECT_EQ(m_frame->GetBookMode(), 3);
  ASSERT_TRUE(WaitFor([&] { return BookRequests("IBM").second == renewals + 6; }));
  EXPECT_EQ(BookRequests("IBM").first, cancels + 6) << "each of the six books it had asked for";
  EXPECT_TRUE(WaitFor([&] { return makerRequests() == makers + 1; }));
  EXPECT_EQ(m_frame->GetBookSymbol(), "IBM");
  CString caption;
  m_frame->GetWindowText(caption);
  EXPECT_EQ(caption, LoadResText(3532) + " - [IBM]");
  expectItems(CLevelTwoFrame::kCmdBookModeFirst + 1);
  EXPECT_TRUE(WaitFor([&] { return view.Book().GetAsks().size() == 35; }))
      << "the book comes back under the new mode";
}

TEST_F(LevelTwoSession, AClickOnARowChoosesTheSideByTheGridThePositionAndTakeJoin) {
  LogIn();
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return view.Book().GetAsks().size() == 35; }));
  COrderEntryDlgBar& bar = *m_frame->GetOrderBar();
  // DEMO1 is long IBM, DEMO2 has none.
  struct Case {
    const char* account;
    bool takeJoin;
    char bid;
    char ask;
  };
  const Case cases[] = {{"DEMO2", false, 'B', 'T'},
                        {"DEMO1", false, 'B', 'S'},
                        {"DEMO1", true, 'S', 'B'},
                        {"DEMO2", true, 'T', 'B'}};
  const int price = view.ColumnIndex(true, CLevelTwoView::kColPrice);
  for (const Case& c : cases) {
    ASSERT_TRUE(bar.SelectText(COrderEntryDlgBar::kAccountId, c.account));
    m_global->Settings.VurGeneral.TakeJoin = c.takeJoin;
    Advance(1000);
    ClickCell(*view.GetBidGrid(), 1, price);
    EXPECT_EQ(bar.GetSelectedSide(), c.bid) << c.account << " takeJoin " << c.takeJoin;
    Advance(1000);
    ClickCell(*view.GetAskGrid(), 1, price);
    EXPECT_EQ(bar.GetSelectedSide(), c.ask) << c.account << " takeJoin " << c.takeJoin;
  }
  // "DisableSides" leaves the side alone, the price still comes.
  m_global->Settings.LevelTwo.DisableSides = true;
  Advance(1000);
  ClickCell(*view.GetBidGrid(), 2, price);
  EXPECT_EQ(bar.GetSelectedSide(), 'B');
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kPriceId),
            view.CellText(false, 2, CLevelTwoView::kColPrice));
}

TEST_F(LevelTwoSession, TheCaptionNamesTheCompanyAndTheViewMenuChecksWhatShows) {
  LogIn();
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(view); }));
  auto caption = [&] {
    CString text;
    m_frame->GetWindowText(text);
    return text;
  };
  EXPECT_EQ(caption(), LoadResText(416) + " - [IBM]");

  // With the company's name and the account the trader chooses, on the side the program says.
  view.GetQuoteRecord()->TextS1 = "Intl Business Machines";
  m_global->Settings.Misc.AcctInTitle = true;
  COrderEntryDlgBar& bar = *m_frame->GetOrderBar();
  auto chooseAccount = [&](const char* account) {
    ASSERT_TRUE(bar.SelectText(COrderEntryDlgBar::kAccountId, account));
    CWnd* box = bar.GetDlgItem(COrderEntryDlgBar::kAccountId);
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(COrderEntryDlgBar::kAccountId, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
  };
  chooseAccount("DEMO2");
  EXPECT_EQ(caption(), LoadResText(416) + " - Intl Business Machines [IBM-DEMO2]");
  m_global->Settings.General.SymOnLeft = true;
  chooseAccount("DEMO1");
  EXPECT_EQ(caption(), LoadResText(416) + " - [IBM-DEMO1] Intl Business Machines");
  m_frame->SetLinkGroup(3);
  m_frame->UpdateTitle();
  EXPECT_EQ(caption(), LoadResText(416) + " - [IBM-DEMO1] Intl Business Machines - (3)");

  // The View menu checks the bars that show; the third row is offered only with its bar.
  CMenu* viewMenu = m_frame->GetMenu()->GetSubMenu(1);
  ASSERT_NE(viewMenu, nullptr);
  auto state = [&](UINT id) {
    m_frame->UpdateMenuPopup(viewMenu);
    return viewMenu->GetMenuState(id, MF_BYCOMMAND);
  };
  for (UINT id : {CLevelTwoFrame::kCmdExQuoteBar, CLevelTwoFrame::kCmdOpenOrdersBar}) {
    const bool shown = (state(id) & MF_CHECKED) != 0;
    m_frame->SendMessage(WM_COMMAND, id);
    EXPECT_NE((state(id) & MF_CHECKED) != 0, shown) << id;
  }
  EXPECT_EQ(state(CLevelTwoFrame::kCmdThirdRow) & MF_GRAYED, 0u);
  const bool thirdRow = bar.IsThirdRowShown();
  EXPECT_EQ((state(CLevelTwoFrame::kCmdThirdRow) & MF_CHECKED) != 0, thirdRow);
  m_frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdThirdRow);
  EXPECT_EQ((state(CLevelTwoFrame::kCmdThirdRow) & MF_CHECKED) != 0, !thirdRow);
  m_frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdOrderBar);
  ASSERT_FALSE(m_frame->IsOrderBarShown());
  EXPECT_NE(state(CLevelTwoFrame::kCmdThirdRow) & MF_GRAYED, 0u);
  m_frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdThirdRow);
  EXPECT_EQ(bar.IsThirdRowShown(), !thirdRow) << "refused while the bar is hidden";

  // The volume stands on the right unless the program's setting puts it on the left.
  CL2LevelOneBar& quoteBar = *m_frame->GetLevelOneBar();
  EXPECT_FALSE(quoteBar.IsVolumeLeft());
  m_global->Settings.LevelTwo.LeftAlignVol = true;
  m_global->FrameHub.BroadcastSettingsChanged({});
  EXPECT_TRUE(quoteBar.IsVolumeLeft());
  m_global->Settings.LevelTwo.LeftAlignVol = false;
  m_global->FrameHub.BroadcastSettingsChanged({});
  EXPECT_FALSE(quoteBar.IsVolumeLeft());
  // With several stations at once the caption takes the station's colours as they change.
  m_global->CmdLine.Multi = true;
  m_global->Settings.ActiveColor = RGB(10, 20, 30);
  m_global->FrameHub.BroadcastSettingsChanged({});
  ASSERT_NE(m_frame->GetCustomCaption(), nullptr);
  EXPECT_EQ(m_frame->GetCustomCaption()->GetBackground()->GetActiveColor(), RGB(10, 20, 30));

  // Once the start-up is over the ticket's position is read again.
  ASSERT_EQ(m_frame->GetOrderPosition(), 500) << "DEMO1 is long IBM";
  CPositionItemEx* position = m_global->Cache.Positions().FindPositionItem("IBM", "DEMO1", 'E');
  ASSERT_NE(position, nullptr);
  position->Position = 800;
  m_global->FrameHub.BroadcastStartupComplete();
  EXPECT_EQ(m_frame->GetOrderPosition(), 800);
}

TEST_F(LevelTwoSession, ChangedDestinationsRemarkTheRowsAndRenewTheTicket) {
  LogIn();
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  COrderEntryDlgBar& bar = FillTicket(view, "700", "150.33");
  auto arcaRows = [&](bool destination) {
    int count = 0;
    for (const CL2Book::Side* side : {&view.Book().GetBids(), &view.Book().GetAsks()}) {
      for (const CBidAskRow* row : *side) {
        count += row && row->Maker == "ARCA" && row->IsDestination == destination;
      }
    }
    return count;
  };
  ASSERT_GT(arcaRows(true), 0);
  auto* dests = static_cast<CComboBox*>(bar.GetDlgItem(COrderEntryDlgBar::kDestinationId));
  ASSERT_GE(dests->FindStringExact(-1, "ARCA"), 0);

  // ARCA is taken off the station's destinations.
  auto& list = m_global->GetDestInfoList();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](const auto& record) { return record->Dest == "ARCA"; }),
             list.end());
  m_global->FrameHub.BroadcastDestinationsChanged();
  EXPECT_EQ(arcaRows(true), 0);
  EXPECT_GT(arcaRows(false), 0);
  EXPECT_LT(dests->FindStringExact(-1, "ARCA"), 0);
  EXPECT_NE(bar.GetText(COrderEntryDlgBar::kDestinationId), "ARCA");
  EXPECT_FALSE(bar.GetText(COrderEntryDlgBar::kDestinationId).IsEmpty())
      << "the symbol's default destination";
  EXPECT_NE(bar.GetQuantity(), 700) << "the defaults' quantity";
}

TEST_F(LevelTwoSession, EnterOnASideButtonSendsThatSide) {
  LogIn();
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  COrderEntryDlgBar& bar = FillTicket(view, "100", "150.10");
  bar.GetDlgItem(COrderEntryDlgBar::kSellId)->SetFocus();
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == 1; }));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Side, 'S');
  Advance(1000);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), 1u) << "one order a press";
}

TEST_F(LevelTwoSession, ASymbolWhoseIndicationCameBeforeItLoadsShowsItWithItsBook) {
  LogIn();
  CLevelTwoView& view = Open();
  LevelTwoKeys& l2 = m_global->Settings.LevelTwo;
  const CString indication = LoadResText(3536);
  CL2LevelOneBar& bar = *m_frame->GetLevelOneBar();
  const std::pair<COLORREF, COLORREF> marked{RGB(0, 0, 0), RGB(255, 255, 0)};
  struct Case {
    const char* sym;
    bool display;  // "DisplayOpenBidAsk"
    bool open;     // the symbol's quote has its open price
    bool removeWhenOpen;
    bool rows;   // the indication's rows, held in the book
    bool inBar;  // its prices in the level 1 bar, black on yellow
  };
  for (const Case& c :
       {Case{"NVDA", true, false, true, true, true}, Case{"AMD", false, false, true, false, false},
        Case{"INTC", true, true, true, false, false},
        Case{"ORCL", true, true, false, true, false}}) {
    l2.DisplayOpenBidAsk = c.display;
    l2.RmvWhenOpen = c.removeWhenOpen;
    if (!c.open) {
      m_quoteServer->EditQuoteItems(c.sym, [](CQuoteItem& item) {
        item.OpenPrice = 0;
        item.Presence[0] &= static_cast<BYTE>(~CQuoteItem::kHasOpen);
      });
    }
    // The market-status record holds the symbol's indication before the window asks for it,
    // wide of the book so that it crosses no row.
    CAlert2Msg alert;
    alert.Symbol = c.sym;
    alert.StatusBits = 0x20;
    alert.PriceFlags = CAlert2Msg::kHasPrice1 | CAlert2Msg::kHasPrice2;
    alert.Price1 = 9999.30;
    alert.Price2 = 1.10;
    alert.LongText1 = "092800";
    m_global->Cache.UpdateMdxInfo(&alert, false);
    TypeSymbol(c.sym);
    ASSERT_TRUE(WaitFor([&] {
      return !m_frame->IsAwaitingFirstData() && QuoteShown(view) &&
             view.Book().GetAsks().size() > 1;
    })) << c.sym;
    ASSERT_EQ(view.GetQuoteRecord()->OpenPrice != 0, c.open) << c.sym;
    const CBidAskRow* bid = view.Book().FindBid(indication);
    const CBidAskRow* ask = view.Book().FindAsk(indication);
    EXPECT_EQ(bid != nullptr && ask != nullptr, c.rows) << c.sym;
    if (bid && ask) {
      EXPECT_TRUE(bid->Held && ask->Held) << c.sym;
      EXPECT_EQ(bid->Price, 11000) << c.sym;
      EXPECT_EQ(ask->Price, 99993000) << c.sym;
      EXPECT_EQ(bid->Time, "092800") << c.sym;
    }
    const int decimals = view.Settings().LocalPrecision();
    EXPECT_EQ(bar.GetField(CL2LevelOneBar::kBidId) == m_global->FormatPriceEx(1.10, decimals),
              c.inBar)
        << c.sym;
    EXPECT_EQ(bar.GetField(CL2LevelOneBar::kAskId) == m_global->FormatPriceEx(9999.30, decimals),
              c.inBar)
        << c.sym;
    EXPECT_EQ(bar.GetFieldColors(CL2LevelOneBar::kBidId) == marked, c.inBar) << c.sym;
  }
}

TEST_F(LevelTwoSession, LeavingTheSymbolBoxLoadsWhatTheTraderTypedThere) {
  LogIn();
  CLevelTwoView& view = Open();
  TypeSymbol("IBM");
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(view); }));
  COrderEntryDlgBar& bar = *m_frame->GetOrderBar();
  CL2SymbolBox& box = m_frame->GetLevelOneBar()->SymbolBox();

  // Typed, then a click elsewhere: the symbol loads as Enter would load it.
  box.SetFocus();
  TypeText("MSFT");
  ASSERT_EQ(view.GetSymbol(), "IBM");
  ClickCenter(&bar.QuantityField());
  EXPECT_EQ(view.GetSymbol(), "MSFT");
  ASSERT_TRUE(WaitFor([&] { return QuoteShown(view); })) << "its quote asked for";

  // A letter typed in the quantity starts a symbol; a click on the price loads it, and no
  // field waits for the box any more: Enter in it later leaves the keyboard there.
  m_global->Settings.Misc.AlphaSym = true;
  TypeText("aapl");
  ASSERT_EQ(CWnd::GetFocus(), &box.GetEdit());
  ClickCenter(&bar.PriceField());
  EXPECT_EQ(view.GetSymbol(), "AAPL");
  EXPECT_EQ(CWnd::GetFocus(), &bar.PriceField());
  box.SetFocus();
  PressKey(VK_RETURN);
  EXPECT_EQ(CWnd::GetFocus(), &box.GetEdit());
  EXPECT_EQ(view.GetSymbol(), "AAPL");
}

TEST_F(LevelTwoSession, NewMailIsMarkedInTheStatusBar) {
  LogIn();
  Open();
  EXPECT_EQ(m_frame->GetPaneText(CLevelTwoFrame::kPaneMail), "");
  MainFrame().SetNewMail(true);
  if (!m_global->IsMailBlinkOn()) m_global->FlipMailBlink();
  m_global->FrameHub.BroadcastMailIndicator();
  EXPECT_EQ(m_frame->GetPaneText(CLevelTwoFrame::kPaneMail), "M");
  m_global->FlipMailBlink();
  m_global->FrameHub.BroadcastMailIndicator();
  EXPECT_EQ(m_frame->GetPaneText(CLevelTwoFrame::kPaneMail), "") << "the blink's dark half";
}

TEST_F(LevelTwoSession, ABrazilianSymbolShowsItsQuoteAndTheTicketTakesItsDefaults) {
  LogIn();
  // The trader opens new positions 100 at a time.
  m_global->Settings.VurGeneral.QtyToOpen = 100;
  CLevelTwoView& view = Open();
  TypeSymbol("PETR4.BR");
  CL2LevelOneBar& figures = *m_frame->GetLevelOneBar();
  ASSERT_TRUE(WaitFor([&] { return !figures.GetField(CL2LevelOneBar::kLastId).IsEmpty(); }));
  // The level 1 request goes to the market's own quote service, in server notation.
  const auto& requests = m_quoteServer->GetQuoteRequests();
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const auto& request) {
    return request.object == "-QUOTES.BR-" && request.syms == std::vector<CString>{"PETR4.BR@*"};
  }));
  const CQuoteMsg served = CQuoteServer::MakeQuote("PETR4.BR", 0);
  EXPECT_NEAR(std::atof(figures.GetField(CL2LevelOneBar::kHighId).GetString()), served.HighPrice,
              0.005);
  EXPECT_NEAR(std::atof(figures.GetField(CL2LevelOneBar::kLowId).GetString()), served.LowPrice,
              0.005);
  for (UINT id : {CL2LevelOneBar::kChangeId, CL2LevelOneBar::kBidId, CL2LevelOneBar::kAskId,
                  CL2LevelOneBar::kVolumeId}) {
    EXPECT_FALSE(figures.GetField(id).IsEmpty()) << id;
  }
  // The symbol's updates follow, on the next fast tick. Its book and makers move first: the
  // quote is in once the record has the pushed volume.
  const CString volume = figures.GetField(CL2LevelOneBar::kVolumeId);
  const int pushed =
      CQuoteServer::MakeQuote("PETR4.BR", m_quoteServer->GetTick("PETR4.BR") + 1).Volume;
  m_quoteServer->PushQuote("PETR4.BR");
  ASSERT_TRUE(WaitFor([&] { return view.GetQuoteRecord()->Volume == pushed; }));
  Advance(125);
  EXPECT_NE(figures.GetField(CL2LevelOneBar::kVolumeId), volume);

  // The ticket takes the window's defaults as for any symbol: the first account and destination.
  COrderEntryDlgBar& bar = *m_frame->GetOrderBar();
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kAccountId), "DEMO1");
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kDestinationId), "ARCA");
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kTifId), "DAY");
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kQuantityId), "100");
  ASSERT_TRUE(WaitFor([&] { return !view.CellText(true, 1, CLevelTwoView::kColPrice).IsEmpty(); }));
  ClickCell(*view.GetAskGrid(), 1, view.ColumnIndex(true, CLevelTwoView::kColPrice));
  ClickCenter(bar.GetDlgItem(COrderEntryDlgBar::kBuyId));
  ASSERT_TRUE(WaitFor([&] { return ServerOrder() != nullptr; }));
  const COrderUpdateItem& order = *ServerOrder();
  EXPECT_EQ(order.Sym, "PETR4.BR");
  EXPECT_EQ(order.Acct, "DEMO1");
  EXPECT_EQ(order.Qty, 100);
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindOrderByNumber(order.RecordId); }));
}

namespace {

// The settings sheet of an open window, driven from its command as the window runs it; `act`
// gets the sheet with the look page on top.
class LevelTwoSettingsSheet : public LevelTwoSession {
 protected:
  void RunSheet(const std::function<void(CSwSettingsSheet&)>& act) {
    m_dialogs.OnNextDialog([act](CWnd* dialog) {
      auto* sheet = dynamic_cast<CSwSettingsSheet*>(dialog);
      ASSERT_NE(sheet, nullptr);
      act(*sheet);
    });
    m_frame->SendMessage(WM_COMMAND, CLevelTwoView::kCmdSettings, 0);
  }
  static CWnd* Page(CSwSettingsSheet& sheet, int index) {
    sheet.SetActivePage(index);
    sheet.RefreshActivePage();
    return sheet.GetActivePage();
  }
  static CColourButton& Button(CWnd* page, int id) {
    return *static_cast<CColourButton*>(
        CWnd::FromHandlePermanent(page->GetDlgItem(id)->GetSafeHwnd()));
  }
  static CString Selected(CWnd* page, int id) {
    CString text;
    auto* combo = static_cast<CComboBox*>(page->GetDlgItem(id));
    if (combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), text);
    return text;
  }
  static void Choose(CSwSettingsSheet& sheet, CWnd* page, int id, UINT text) {
    static_cast<CComboBox*>(page->GetDlgItem(id))->SelectString(-1, LoadResText(text));
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(page->GetDlgItem(id)->GetSafeHwnd()));
    sheet.RefreshActivePage();
  }
  static bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != 0; }
  static void Press(CWnd* window, int id) { window->SendMessage(WM_COMMAND, id, 0); }
};

TEST_F(LevelTwoSettingsSheet, TheBuiltInThemeStaysAndAnotherKeepsTheColourChosenForIt) {
  LogIn();
  CLevelTwoView& view = Open();
  view.Settings().theme = 3;
  view.Settings().localPrec = "7";
  RunSheet([&](CSwSettingsSheet& sheet) {
    CWnd* look = Page(sheet, 0);
    EXPECT_EQ(Selected(look, CL2GeneralPg::kPrecision), LoadResText(3485)) << "7 is no choice";
    for (int id : CL2GeneralPg::kLevelButtons) EXPECT_FALSE(Enabled(look, id));
    EXPECT_FALSE(Enabled(look, CL2GeneralPg::kTextButton));
    Choose(sheet, look, CL2GeneralPg::kTheme, 3492);
    EXPECT_TRUE(Enabled(look, CL2GeneralPg::kLevelButtons[0]));
    const int ocean = ThemeSource(6);
    EXPECT_EQ(Button(look, CL2GeneralPg::kLevelButtons[2]).GetColor(),
              SL2Settings::kBuiltInThemes[static_cast<std::size_t>(ocean)][2]);
    Button(look, CL2GeneralPg::kLevelButtons[0]).SetColor(RGB(1, 2, 3));
    look->SendMessage(WM_ORV_COLOUR_ACCEPTED, RGB(1, 2, 3), CL2GeneralPg::kLevelButtons[0]);
    Choose(sheet, look, CL2GeneralPg::kTheme, 3488);
    EXPECT_NE(Button(look, CL2GeneralPg::kLevelButtons[0]).GetColor(), RGB(1, 2, 3));
    Choose(sheet, look, CL2GeneralPg::kTheme, 3492);
    EXPECT_EQ(Button(look, CL2GeneralPg::kLevelButtons[0]).GetColor(), RGB(1, 2, 3));
    Press(&sheet, IDOK);
  });
  EXPECT_EQ(view.Settings().theme, 6);
  EXPECT_EQ(view.Look().back[0], RGB(1, 2, 3)) << "the window shows the colour chosen";

  // The defaults: Soft with its own colours, the bid price marked, the broker names hidden.
  RunSheet([&](CSwSettingsSheet& sheet) {
    CWnd* look = Page(sheet, 0);
    Press(look, CL2GeneralPg::kDefaults);
    EXPECT_EQ(Selected(look, CL2GeneralPg::kTheme), LoadResText(3489));
    const COLORREF soft[] = {RGB(255, 255, 96), RGB(96, 255, 96),   RGB(128, 255, 255),
                             RGB(255, 96, 96),  RGB(128, 128, 255), RGB(255, 96, 255)};
    for (std::size_t i = 0; i < std::size(soft); ++i) {
      EXPECT_EQ(Button(look, CL2GeneralPg::kLevelButtons[i]).GetColor(), soft[i]) << i;
    }
    EXPECT_EQ(Button(look, CL2GeneralPg::kGridButton).GetColor(), RGB(64, 64, 64));
    EXPECT_EQ(look->IsDlgButtonChecked(1996), BST_CHECKED);
    EXPECT_EQ(look->IsDlgButtonChecked(1998), BST_UNCHECKED);
    Press(&sheet, IDOK);
  });
  EXPECT_EQ(view.Settings().theme, 4);
  EXPECT_EQ(view.Settings().themes, SL2Settings::kBuiltInThemes) << "the edited theme is reset";
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(LevelTwoSettingsSheet, LeavingAPageTakesItsChoicesOrKeepsTheTraderOnIt) {
  LogIn();
  CLevelTwoView& view = Open();
  view.Settings().includeOrders = true;
  view.Settings().hiliteOrders = true;
  view.Settings().ecnHilite = 2;
  // A column ticked whose width is 0 in the grid comes back 50 wide (without the fit).
  view.Settings().autosizeCols = false;
  std::size_t boxes = 0;
  RunSheet([&](CSwSettingsSheet& sheet) {
    CWnd* look = Page(sheet, 0);
    auto* columns = static_cast<CCheckListBox*>(
        CWnd::FromHandlePermanent(look->GetDlgItem(CL2GeneralPg::kBidColumns)->GetSafeHwnd()));
    const int names = columns->FindStringExact(-1, LoadResText(5721));
    ASSERT_GE(names, 0);
    ASSERT_EQ(columns->GetCheck(names), 0);
    columns->SetCheck(names, 1);
    auto* hilite = static_cast<CComboBox*>(look->GetDlgItem(CL2GeneralPg::kButtonHilite));
    hilite->SetCurSel(-1);
    boxes = m_dialogs.Boxes().size();
    m_dialogs.ExpectMessageBox(IDOK, "side buttons");
    EXPECT_FALSE(sheet.SetActivePage(1)) << "no side-button colouring chosen";
    ASSERT_EQ(m_dialogs.Boxes().size(), boxes + 1);
    EXPECT_EQ(m_dialogs.Boxes().back().text, LoadResText(3499));
    hilite->SetCurSel(0);
    CWnd* makers = Page(sheet, 1);
    ASSERT_NE(makers, look);
    EXPECT_EQ(makers->IsDlgButtonChecked(CL2LevelTwoPg::kIncludeOrders), BST_UNCHECKED);
    EXPECT_FALSE(Enabled(makers, CL2LevelTwoPg::kIncludeOrders));
    EXPECT_FALSE(Enabled(makers, CL2LevelTwoPg::kColourButtons[2]));
    EXPECT_EQ(makers->IsDlgButtonChecked(CL2LevelTwoPg::kMakerHilite), BST_CHECKED);
    EXPECT_TRUE(Enabled(makers, CL2LevelTwoPg::kMakerHiliteStyle));
    makers->CheckDlgButton(CL2LevelTwoPg::kMakerHilite, BST_UNCHECKED);
    Press(makers, CL2LevelTwoPg::kMakerHilite);
    EXPECT_FALSE(Enabled(makers, CL2LevelTwoPg::kMakerHiliteStyle));
    Press(&sheet, IDOK);
  });
  const SL2Settings& kept = view.Settings();
  EXPECT_EQ(kept.buttonHilite, 1);
  EXPECT_EQ(kept.ecnHilite, 0) << "highlighting off whatever the style shows";
  EXPECT_FALSE(kept.includeOrders);
  EXPECT_FALSE(kept.hiliteOrders);
  EXPECT_EQ(view.GetBidGrid()->GetColumnWidth(view.ColumnIndex(false, CLevelTwoView::kColName)),
            50);
  for (const CString& failure : m_dialogs.Failures()) ADD_FAILURE() << failure.Str();
}

TEST_F(LevelTwoSettingsSheet, MakerColoursRefuseARepeatedNameAndAreKeptOnlyOnOk) {
  LogIn();
  CLevelTwoView& view = Open();
  view.Settings().ecnColors = {{"GSCO", {RGB(1, 1, 1), RGB(2, 2, 2)}}};
  std::vector<CString> refusals;
  const auto run = [&](int answer) {
    RunSheet([&](CSwSettingsSheet& sheet) {
      CWnd* makers = Page(sheet, 1);
      m_dialogs.OnNextDialog([&](CWnd* dialog) {
        const std::pair<const char*, bool> names[] = {
            {" NITE ", false}, {"NITE", true}, {"nite", false}, {"  ", true}};
        for (const auto& [name, refused] : names) {
          if (refused) {
            m_dialogs.OnNextMessageBox([&](const MessageBoxRequest& box) {
              refusals.push_back(box.text);
              return IDOK;
            });
          }
          dialog->SetDlgItemText(CL2MakerColorsDlg::kName, name);
          Press(dialog, CL2MakerColorsDlg::kAdd);
        }
        Press(dialog, answer);
      });
      Press(makers, CL2LevelTwoPg::kMakerColours);
      Press(&sheet, IDOK);
    });
  };
  run(IDCANCEL);
  EXPECT_EQ(view.Settings().ecnColors.size(), 1u) << "Cancel keeps the colours";
  refusals.clear();
  run(IDOK);
  EXPECT_EQ(refusals, (std::vector<CString>{LoadResText(3472), LoadResText(3506)}));
  const auto& kept = view.Settings().ecnColors;
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept.at("GSCO"), std::make_pair(RGB(1, 1, 1), RGB(2, 2, 2)));
  const SL2Settings built;
  EXPECT_EQ(kept.at("NITE"), std::make_pair(built.specEcnBk, built.specEcnText));
  EXPECT_TRUE(kept.contains("nite")) << "names differ by case";
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

}  // namespace
