// The level 2 window end to end against the test servers: the trader opens it from the main
// window's command, types a symbol; the quote server's maker quotes and books fill both grids,
// a burst of updates costs one repaint on the next fast tick, a click on an ask fills the bar
// and the order bought from it is acknowledged by the order server.

#include <cstdlib>
#include <memory>
#include <set>

#include "guilib/GridCtrl.h"
#include "manager/core/app/BaseDoc.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/OrderConfirmDlg.h"
#include "manager/trading/hotkeys/HkButtonBarDlg.h"
#include "manager/trading/leveltwo/L2Bars.h"
#include "manager/trading/leveltwo/L2HkButtonBar.h"
#include "manager/trading/leveltwo/L2Settings.h"
#include "manager/trading/leveltwo/LevelTwoFrame.h"
#include "manager/trading/leveltwo/LevelTwoView.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/Profile.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/HeadlessScreen.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

constexpr UINT kCmdOpenLevelTwo = 32882;

class LevelTwoSession : public LoggedInSession {
 protected:
  void LogIn() {
    LoggedInSession::LogIn([](COrderServer& server) {
      server.SetBook(COrderServer::DemoBook());
      server.SetFillAtOnce(false);
    });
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
  void ClickCell(CGridCtrl& grid, int row, int column) {
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(row, column, &cell));
    CPoint point = cell.CenterPoint();
    grid.ClientToScreen(&point);
    InjectClick(point);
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
  ClickCell(*view.GetAskGrid(), 1, CLevelTwoView::kColPrice);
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
  ASSERT_TRUE(WaitFor([&] { return view.Book().GetAsks().size() == 35; }));
  COrderEntryDlgBar& bar = *m_frame->GetOrderBar();
  bar.SelectText(COrderEntryDlgBar::kAccountId, "DEMO1");
  bar.SelectText(COrderEntryDlgBar::kDestinationId, "ARCA");
  bar.SetText(COrderEntryDlgBar::kQuantityId, "300");
  bar.SetText(COrderEntryDlgBar::kPriceId, "150.25");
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
    if (view.GetBidGrid()->GetItemBkColour(row, CLevelTwoView::kColPrice) ==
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
  EXPECT_TRUE(view.Settings().showHkButtonBar);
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
  EXPECT_TRUE(again.Settings().showHkButtonBar);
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
  ASSERT_TRUE(WaitFor([&] { return view.GetQuoteRecord() != nullptr; }));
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
  EXPECT_EQ(CWnd::GetFocus(), bar.GetDlgItem(COrderEntryDlgBar::kPriceId));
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
