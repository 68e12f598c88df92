// The level-1 ticket's hot keys in the running program: with hot keys switched on, a key press in
// the ticket sends its row's order through the order path to the test order server, the override
// modifier loads the row into the form instead, and a row over a multi-destination list sends one
// order per listed destination.

#include <cstdlib>
#include <vector>

#include "guilib/CodeTables.h"
#include "guilib/NumberText.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/trading/tests/TicketSession.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "manager/trading/ticket/LevelOneViewEx.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/loop/Messaging.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/WindowManager.h"

namespace {

class LevelOneHotKeys : public TicketSession {
 protected:
  void SetUp() override {
    TicketSession::SetUp();
    m_global->Settings.LoadPriceTypes();
    m_global->Settings.LoadLevelOneTabOrder();
    LogIn([](COrderServer& server) { server.SetBook(COrderServer::DemoBook()); });
    m_global->Settings.LevelOne.AfterAction = 1;
    m_global->Settings.General.Precision = 2;
  }
  // The rows in the hot-key file, and hot keys switched on with a key press sending at once.
  void UseRows(const std::vector<CHotKeyRow>& rows) {
    ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, rows));
    m_global->Settings.HotKeys.Enable = true;
    m_global->HotKeys.Mode = 1;
    m_global->HotKeys.ToggleModifier = FCONTROL;
    m_global->HotKeys.BuildAccelerators(true, false);
    ASSERT_NE(m_global->HotKeys.FindRow(rows.front().CommandId), nullptr);
  }
  static CHotKeyRow WindowRow(WORD id, UINT key, int action) {
    CHotKeyRow row = Row(id, key, 0, 0, "");
    row.Category = CHotKeyRow::kCategoryWindow;
    row.Action = action;
    return row;
  }
  static CHotKeyRow Row(WORD id, UINT key, int action, int quantity, const char* dest) {
    CHotKeyRow row;
    row.FormatMark = true;
    row.CommandId = static_cast<std::int16_t>(id);
    row.KeyCode = static_cast<std::int16_t>(key);
    row.Category = CHotKeyRow::kCategoryOrder;
    row.Action = action;
    row.Symbol = CHotKeyTable::MarkerCurrent();
    row.Quantity = quantity;
    row.PriceBase = "150.25";
    row.Account = "DEMO1";
    row.Destination = dest;
    row.RepeatCount = 1;
    return row;
  }
  CLevelOneView& OpenTicketOn(const char* symbol) {
    CLevelOneView& view = TicketSession::OpenTicketOn(symbol);
    view.AccountBox().SetWindowText("DEMO1");
    m_frame->SetAccountContext(true, "", "");
    return view;
  }
  bool Press(UINT vk, std::initializer_list<int> held = {}) {
    for (int key : held) SetKeyState(key, true, false);
    MSG msg{};
    msg.hwnd = m_frame->GetView()->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    const BOOL taken = m_frame->PreTranslateMessage(&msg);
    for (int key : held) SetKeyState(key, false, false);
    return taken != FALSE;
  }
};

TEST_F(LevelOneHotKeys, F1ClosesThePositionAndCtrlF1LoadsTheForm) {
  // Action 7: the side and quantity that close the position.
  UseRows({Row(11000, VK_F1, 7, 0, "ARCA")});
  CLevelOneView& view = OpenTicketOn("IBM");
  ASSERT_EQ(m_frame->GetPosition(), 500);
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  ASSERT_TRUE(Press(VK_F1));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 1; }));
  const COrderMsg& sent = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(sent.Sym, "IBM");
  EXPECT_EQ(sent.Side, 'S');
  EXPECT_EQ(sent.Qty, 500);
  EXPECT_DOUBLE_EQ(sent.LmtPrice, 150.25);
  EXPECT_EQ(sent.Acct, "DEMO1");
  EXPECT_EQ(sent.Dest, "ARCA");

  // With the override modifier the row fills the form and nothing is sent.
  ASSERT_TRUE(Press(VK_F1, {VK_CONTROL}));
  EXPECT_EQ(view.SideBox().GetCurSel(),
            view.SideBox().FindStringExact(-1, OrvGuiOrderSideCodeToString('S')));
  CString qty;
  view.QuantityField().GetWindowText(qty);
  EXPECT_EQ(qty, "500");
  EXPECT_EQ(view.GetPriceText(), "150.25");
  CString dest;
  view.DestBox().GetWindowText(dest);
  EXPECT_EQ(dest, "ARCA");
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before + 1);
}

TEST_F(LevelOneHotKeys, ARowOfAnotherSymbolLoadsItAndSendsWhenItsQuoteArrives) {
  CHotKeyRow row = Row(11000, VK_F1, 1, 100, "ARCA");
  row.Symbol = "MSFT";
  UseRows({row});
  CLevelOneView& view = OpenTicketOn("IBM");
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  ASSERT_TRUE(Press(VK_F1));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 1; }));
  EXPECT_EQ(view.GetSymbolText(), "MSFT");
  const COrderMsg& sent = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(sent.Sym, "MSFT");
  EXPECT_EQ(sent.Side, 'B');
  EXPECT_EQ(sent.Qty, 100);
  EXPECT_FALSE(m_frame->submitHotKeyOnQuote);
}

TEST_F(LevelOneHotKeys, AFlatPositionGivesAnEmptyShortSaleThatIsRefused) {
  UseRows({Row(11000, VK_F1, 7, 0, "ARCA")});
  OpenTicketOn("ORCL");
  ASSERT_EQ(m_frame->GetPosition(), 0);
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  ASSERT_TRUE(Press(VK_F1));
  EXPECT_EQ(m_frame->GetLastOrderFault(), 2881u);
  ASSERT_FALSE(m_dialogs.Boxes().empty());
  EXPECT_EQ(m_dialogs.Boxes().back().text, LoadResText(2881));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before);

  // With refused hot-key orders going to a ticket, the order opens in a new one over this one,
  // in the extended form, to be completed there.
  m_global->Settings.HotKeys.LevelOne = true;
  const std::size_t boxes = m_dialogs.Boxes().size();
  SetCursorPos(5, 7);
  ASSERT_TRUE(Press(VK_F1));
  EXPECT_EQ(m_dialogs.Boxes().size(), boxes);
  CLevelOneFrame* opened = nullptr;
  for (CBaseFrame* frame : m_global->GetFrameList()) {
    if (frame != m_frame && frame->GetKind() == CLevelOneFrame::kKind) {
      opened = dynamic_cast<CLevelOneFrame*>(frame);
    }
  }
  ASSERT_NE(opened, nullptr);
  ASSERT_NE(opened->GetViewEx(), nullptr);
  EXPECT_EQ(opened->GetViewEx()->GetSymbolText(), "ORCL");
  CString side;
  opened->GetViewEx()->SideBox().GetWindowText(side);
  EXPECT_EQ(side, OrvGuiOrderSideCodeToString('T'));
  CRect first;
  CRect second;
  m_frame->GetWindowRect(&first);
  opened->GetWindowRect(&second);
  EXPECT_LE(std::abs(second.CenterPoint().x - first.CenterPoint().x), 1)
      << "centred over the ticket it came from";
  EXPECT_GT(second.top, first.top) << "lowered by a caption";
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before);
  // The pointer waits on the new ticket's send button, and goes back when the ticket goes.
  CRect send;
  opened->GetViewEx()->SendButton().GetWindowRect(&send);
  CPoint pointer;
  GetCursorPos(&pointer);
  EXPECT_EQ(pointer, CPoint((send.left + send.right) / 2, (send.top + send.bottom) / 2));
  opened->DestroyWindow();
  GetCursorPos(&pointer);
  EXPECT_EQ(pointer, CPoint(5, 7));
}

TEST_F(LevelOneHotKeys, ARefusedRowHandsItsTicketTheRepeatCountTheStationAllows) {
  // A flat position's close is refused; the ticket it opens sends as often as the row may.
  CHotKeyRow row = Row(11000, VK_F1, 7, 0, "ARCA");
  row.RepeatCount = 3;
  UseRows({row});
  OpenTicketOn("ORCL");
  m_global->Settings.HotKeys.LevelOne = true;
  m_global->Settings.Misc.HkRepeatBox = false;
  for (const bool repeatRight : {false, true}) {
    SCOPED_TRACE(repeatRight);
    m_global->StationCfg.Features = repeatRight ? 0x2000000u : 0u;
    ASSERT_TRUE(Press(VK_F1));
    CLevelOneFrame* opened = nullptr;
    for (CBaseFrame* frame : m_global->GetFrameList()) {
      if (frame != m_frame && frame->GetKind() == CLevelOneFrame::kKind) {
        opened = dynamic_cast<CLevelOneFrame*>(frame);
      }
    }
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->openerCount, repeatRight ? 3 : 1);
    EXPECT_EQ(m_global->HotKeys.FindRow(11000)->RepeatCount, 3) << "the table keeps the row";
    opened->DestroyWindow();
  }
}

TEST_F(LevelOneHotKeys, WindowKeysCancelTheMostAndTheLeastAggressiveOrders) {
  UseRows({WindowRow(11010, VK_F5, 55), WindowRow(11011, VK_F6, 63)});
  m_orderServer->SetFillAtOnce(false);
  CLevelOneView& view = OpenTicketOn("IBM");
  std::vector<int> ids;
  for (const char* price : {"150.25", "149.50", "149.75"}) {
    view.SideBox().SelectString(-1, OrvGuiOrderSideCodeToString('B'));
    view.QuantityField().SetWindowText("100");
    view.SetPriceText(price);
    view.AccountBox().SetWindowText("DEMO1");
    view.DestBox().SelectString(-1, "ARCA");
    view.SubmitFormOrder();
    ASSERT_TRUE(WaitFor(
        [&] { return m_orderServer->GetOrderCount() == static_cast<int>(ids.size()) + 1; }));
    const int id = m_orderServer->GetOrders().back()->RecordId;
    ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindOrderByNumber(id) != nullptr; }));
    ids.push_back(id);
  }
  const auto canceled = [&](std::size_t i) {
    return m_orderServer->GetOrders()[i]->Status == OrderStatus::Canceled;
  };
  // The most aggressive buy is the highest; the least aggressive the lowest.
  ASSERT_TRUE(Press(VK_F5));
  ASSERT_TRUE(WaitFor([&] { return canceled(0); }));
  EXPECT_FALSE(canceled(1));
  EXPECT_FALSE(canceled(2));
  ASSERT_TRUE(Press(VK_F6));
  ASSERT_TRUE(WaitFor([&] { return canceled(1); }));
  EXPECT_FALSE(canceled(2));
}

TEST_F(LevelOneHotKeys, AMultiDestinationRowSendsToEachListedDestinationUpToTheCap) {
  // Five entries, the third empty; the station may send to four: three orders go.
  CStringList list;
  for (const char* dest : {"ARCA", "NSDQ", "", "NYSE", "ARCA"}) list.AddTail(CString(dest));
  m_global->Settings.MultiLists["[SPLIT]"] = list;
  m_global->StationCfg.Features2 |= 0x1u;
  m_global->StationCfg.Features5 |= 0x10u;
  UseRows({Row(11000, VK_F1, 1, 100, "[SPLIT]")});
  OpenTicketOn("IBM");
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  ASSERT_TRUE(Press(VK_F1));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 3; }));
  const auto& sent = m_orderServer->GetOrderMsgs();
  EXPECT_EQ(sent[before].Dest, "ARCA");
  EXPECT_EQ(sent[before + 1].Dest, "NSDQ");
  EXPECT_EQ(sent[before + 2].Dest, "NYSE");
  for (std::size_t i = before; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].Side, 'B');
    EXPECT_EQ(sent[i].Qty, 100);
  }
}

TEST_F(LevelOneHotKeys, ADeclinedOrderEndsTheRowsWalkAndLeavesTheForm) {
  CStringList list;
  for (const char* dest : {"ARCA", "NSDQ"}) list.AddTail(CString(dest));
  m_global->Settings.MultiLists["[SPLIT]"] = list;
  m_global->StationCfg.Features2 |= 0x1u;
  // A sale far below the bid, to each destination of the list.
  CHotKeyRow sale = Row(11000, VK_F1, 2, 100, "[SPLIT]");
  sale.PriceBase = "3.72";
  UseRows({sale});
  m_global->Settings.Misc.PriceWarnConfirm = true;
  CLevelOneView& view = OpenTicketOn("IBM");
  view.QuantityField().SetWindowText("300");
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  const std::size_t boxes = m_dialogs.Boxes().size();
  m_dialogs.ExpectMessageBox(IDNO, "below the bid");
  ASSERT_TRUE(Press(VK_F1));
  Advance(100);
  EXPECT_EQ(m_dialogs.Boxes().size(), boxes + 1) << "asked for the first destination only";
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before);
  CString qty;
  view.QuantityField().GetWindowText(qty);
  EXPECT_EQ(qty, "300") << "no after-send step";
}

TEST_F(LevelOneHotKeys, ARowTheBasicFormCannotShowLoadsIntoTheExtendedForm) {
  // F1: a sell-plus side; F2: a stop order; F3: the destination's own time in force.
  CHotKeyRow sellPlus = Row(11000, VK_F1, 5, 200, "ARCA");
  CHotKeyRow stop = Row(11001, VK_F2, 1, 300, "ARCA");
  stop.OrderType = 1;
  CHotKeyRow plain = Row(11002, VK_F3, 1, 100, "ARCA");
  plain.TimeInForce = CHotKeyTable::MarkerDefault();
  UseRows({sellPlus, stop, plain});
  OpenTicketOn("IBM");

  ASSERT_TRUE(Press(VK_F3, {VK_CONTROL}));
  EXPECT_EQ(m_frame->GetViewEx(), nullptr) << "the basic form shows this row";

  struct SCase {
    UINT key;
    const char* side;
    const char* type;
    const char* quantity;
  };
  const SCase cases[] = {
      {VK_F1, "Sell Plus", "", "200"},
      {VK_F2, "Buy", "STP", "300"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.side);
    if (CLevelOneViewEx* extended = m_frame->GetViewEx()) {
      extended->ClearEntry(true);
      extended->SwitchToBasicLayout();
    }
    ASSERT_EQ(m_frame->GetViewEx(), nullptr);
    ASSERT_TRUE(Press(c.key, {VK_CONTROL}));
    // The hand-over is posted: the extended form loads the row again.
    ASSERT_TRUE(WaitFor([&] { return m_frame->GetViewEx() != nullptr; }));
    CLevelOneViewEx& view = *m_frame->GetViewEx();
    CString text;
    view.SideBox().GetWindowText(text);
    EXPECT_EQ(text, c.side);
    view.TypeBox().GetWindowText(text);
    EXPECT_EQ(text, c.type);
    view.QuantityField().GetWindowText(text);
    EXPECT_EQ(text, c.quantity);
    EXPECT_EQ(view.GetPriceText(), "150.25");
  }
  // Sent from the extended form, the row's order keeps its type.
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  ASSERT_TRUE(Press(VK_F2));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 1; }));
  const COrderMsg& sent = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(sent.PriceType, static_cast<int>(PriceTypes::LmtStp));
  EXPECT_DOUBLE_EQ(sent.StpPrice, 150.25);
  EXPECT_EQ(sent.Qty, 300);
}

TEST_F(LevelOneHotKeys, QuickEntryKeypadAndLettersFillTheForm) {
  CLevelOneView& view = OpenTicketOn("IBM");
  const auto text = [](CWnd& wnd) {
    CString t;
    wnd.GetWindowText(t);
    return t;
  };
  // Quick entry: B and S pick the side, digits are lots, and every key is taken.
  m_frame->ToggleQuickOeMode();
  ASSERT_TRUE(m_frame->IsQuickOeMode());
  EXPECT_EQ(m_frame->GetSymbolBoxBack(), RGB(0, 0, 0));
  EXPECT_TRUE(Press('S'));
  EXPECT_EQ(text(view.SideBox()), LoadResText(2710));
  EXPECT_TRUE(Press('3'));
  EXPECT_EQ(text(view.QuantityField()), m_global->FormatLotQuantity(3, false));
  EXPECT_TRUE(Press('X')) << "quick entry takes every key";
  m_frame->ToggleQuickOeMode();
  EXPECT_FALSE(Press('X'));
  // A typed symbol that is not loaded stands out until it is.
  view.SetSymbolText("MSF");
  m_frame->PaintSymbolBox();
  EXPECT_EQ(m_frame->GetSymbolBoxBack(), GetSysColor(COLOR_HIGHLIGHT));
  view.SetSymbolText("IBM");
  m_frame->PaintSymbolBox();
  EXPECT_EQ(m_frame->GetSymbolBoxBack(), GetSysColor(COLOR_WINDOW));

  // Keypad quantities: lots, ten lots for 0, and exact digits with Ctrl.
  auto& misc = m_global->Settings.Misc;
  misc.NumPadQty = true;
  misc.QuickOeQty = true;
  m_global->Settings.QuickOE.ExactQty = true;
  EXPECT_TRUE(Press(VK_NUMPAD0));
  EXPECT_EQ(text(view.QuantityField()), m_global->FormatLotQuantity(10, false));
  EXPECT_TRUE(Press(VK_CONTROL, {VK_CONTROL}));
  EXPECT_EQ(text(view.QuantityField()), "");
  EXPECT_TRUE(Press(VK_NUMPAD0 + 2, {VK_CONTROL}));
  EXPECT_TRUE(Press(VK_NUMPAD0, {VK_CONTROL}));
  EXPECT_EQ(text(view.QuantityField()), "20");
  // Without quick quantities a keypad digit starts the quantity from another field.
  misc.QuickOeQty = false;
  view.SideBox().SetFocus();
  EXPECT_TRUE(Press(VK_NUMPAD0 + 7));
  EXPECT_EQ(CWnd::GetFocus(), &view.QuantityField());
  EXPECT_EQ(text(view.QuantityField()), "7");
  EXPECT_FALSE(Press(VK_NUMPAD0 + 7)) << "inside the field the digit is typed as usual";

  // A letter typed into the quantity starts a symbol.
  misc.AlphaSym = true;
  MSG letter{};
  letter.hwnd = view.QuantityField().GetSafeHwnd();
  letter.message = WM_CHAR;
  letter.wParam = 'm';
  EXPECT_TRUE(m_frame->PreTranslateMessage(&letter));
  EXPECT_EQ(view.GetSymbolText(), "M");
  CWnd* focus = CWnd::GetFocus();
  EXPECT_TRUE(focus == &view.SymbolBox() || (focus && focus->GetParent() == &view.SymbolBox()));
}

TEST_F(LevelOneHotKeys, APriceKeyTurnsAPriceWordIntoTheDefaultPriceBeforeStepping) {
  CLevelOneView& view = OpenTicketOn("IBM");
  // The program's price step.
  m_global->Settings.VurGeneral.PriceInc = 0.01;
  m_frame->ApplyTickSizes("IBM");
  // The form as the screen shows it (the price box takes its edit field at the first paint).
  WindowManager::Get().PaintPending();
  m_frame->ChooseSide(LoadResText(2709));
  m_frame->ToggleQuickOeMode();
  ASSERT_TRUE(m_frame->IsQuickOeMode());
  // Without the price defaults a word the key cannot step stays as it is.
  m_frame->priceDef = false;
  view.SetPriceText("MKT");
  EXPECT_TRUE(Press(VK_UP));
  EXPECT_EQ(view.GetPriceText(), "MKT");
  // A number steps by the tick.
  view.SetPriceText("150.00");
  EXPECT_TRUE(Press(VK_UP));
  EXPECT_NEAR(StringToDouble(view.GetPriceText()), 150.01, 1e-9);
  // With them the side's default price takes the word's place and the key steps that.
  const CString bid = LoadResText(2703);
  m_frame->priceDef = true;
  m_frame->buyPrice = bid;
  m_frame->buyInc = 0;
  m_frame->buyStp = 0;
  view.SetPriceText("MKT");
  EXPECT_TRUE(Press(VK_UP));
  EXPECT_EQ(view.GetPriceText(), PriceAndIncToStr(bid, 0.01));
  EXPECT_EQ(m_frame->GetViewEx(), nullptr);
  // A default with a stop preset: the basic form switches to the extended one, which shows the
  // stop type.
  m_frame->buyStp = 1;
  view.SetPriceText("MKT");
  EXPECT_TRUE(Press(VK_DOWN));
  EXPECT_EQ(view.GetPriceText(), PriceAndIncToStr(bid, -0.01));
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetViewEx() != nullptr; }));
  CLevelOneViewEx& extended = *m_frame->GetViewEx();
  CString type;
  extended.TypeBox().GetWindowText(type);
  EXPECT_EQ(type, LoadResText(2823));
  EXPECT_EQ(extended.GetPriceText(), PriceAndIncToStr(bid, -0.01));
  EXPECT_EQ(m_frame->pendingTypeChoice, 0);
}

TEST_F(LevelOneHotKeys, CtrlTabMovesOnAndTheRightButtonDragsOrOpensTheMenu) {
  OpenTicketOn("IBM");
  CLevelOneFrame* first = m_frame;
  // A second ticket: Ctrl+Tab moves on to it, Shift+Ctrl+Tab back.
  MainFrame().SendMessage(WM_COMMAND, kCmdOpenTicket);
  CLevelOneFrame* second = nullptr;
  for (CBaseFrame* frame : m_global->GetFrameList()) {
    if (frame != first && frame->GetKind() == CLevelOneFrame::kKind) {
      second = static_cast<CLevelOneFrame*>(frame);
    }
  }
  ASSERT_NE(second, nullptr);
  first->BringToFront();
  EXPECT_TRUE(Press(VK_TAB, {VK_CONTROL}));
  EXPECT_EQ(CWnd::GetActiveWindow(), second);
  m_frame = second;
  EXPECT_TRUE(Press(VK_TAB, {VK_CONTROL, VK_SHIFT}));
  EXPECT_EQ(CWnd::GetActiveWindow(), first);
  second->DestroyWindow();
  m_frame = first;

  // The right button held on the form drags the window.
  CRect before;
  m_frame->GetWindowRect(&before);
  const auto press = [&](CPoint client) {
    m_frame->SendMessage(WM_PARENTNOTIFY, WM_RBUTTONDOWN, MAKELPARAM(client.x, client.y));
  };
  press(CPoint(20, 60));
  ASSERT_TRUE(m_frame->IsDragging());
  m_frame->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(320, 260));
  m_frame->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(320, 260));
  EXPECT_FALSE(m_frame->IsDragging());
  CRect after;
  m_frame->GetWindowRect(&after);
  EXPECT_EQ(after.left - before.left, 300);
  EXPECT_EQ(after.top - before.top, 200);
  EXPECT_EQ(after.Width(), before.Width());
  EXPECT_TRUE(m_dialogs.Popups().empty()) << "a window dragged away opens no menu";

  // A press released where it was opens the ticket's menu; its choice reaches the frame.
  ASSERT_TRUE(m_frame->GetQuoteBar()->IsWindowVisible());
  m_dialogs.ChoosePopupCommand(32779);
  press(CPoint(20, 60));
  m_frame->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 60));
  ASSERT_EQ(m_dialogs.Popups().size(), 1u);
  EXPECT_FALSE(m_frame->GetQuoteBar()->IsWindowVisible());
}

TEST_F(LevelOneHotKeys, ATicketSteppedToInItsLinkGroupTellsTheGroupItsSymbolHalfASecondLater) {
  UseRows({WindowRow(11012, VK_F7, 33)});
  OpenTicketOn("IBM");
  CLevelOneFrame* first = m_frame;
  auto* second = dynamic_cast<CLevelOneFrame*>(m_global->OpenLevelOneWindow(SWindowArgs()));
  ASSERT_NE(second, nullptr);
  const HWND secondHwnd = second->GetSafeHwnd();
  const auto load = [this](CLevelOneFrame* frame, const char* symbol) {
    frame->GetView()->SetSymbolText(symbol);
    frame->LoadSymbol("", false, false);
    return WaitFor([&] { return frame->GetDisplaySymbol() == symbol; });
  };
  ASSERT_TRUE(load(second, "MSFT"));
  first->SetLinkGroup(3);
  second->SetLinkGroup(3);
  // F7 steps to the next ticket of the group, which tells the group its symbol once it has
  // stayed in front for half a second.
  first->BringToFront();
  ASSERT_TRUE(Press(VK_F7));
  EXPECT_EQ(CWnd::GetActiveWindow(), second);
  EXPECT_EQ(first->GetDisplaySymbol(), "IBM");
  Advance(500);
  EXPECT_TRUE(WaitFor([&] { return first->GetDisplaySymbol() == "MSFT"; }));
  // Stepped to but left at once, it tells nothing.
  ASSERT_TRUE(load(second, "ORCL"));
  first->BringToFront();
  ASSERT_TRUE(Press(VK_F7));
  EXPECT_EQ(CWnd::GetActiveWindow(), second);
  first->BringToFront();
  Advance(1000);
  EXPECT_EQ(first->GetDisplaySymbol(), "MSFT");
  if (IsWindow(secondHwnd)) second->DestroyWindow();
}

}  // namespace
