/*
 * Exercises the services that the station's windows share, both through CGlobal and through the
 * static helpers of CStationWindows and CSharedDrawing, without a real display. The fixture sets
 * up a headless screen, a CGlobal and one frame window with quantity, price and destination
 * controls. Its Key() hands a made-up key-down message straight to HandleQtyFieldKey and returns
 * the quantity field's text. The field keeps that text between calls, so the order of the keys
 * within a test matters, and settings switched on in m_global->Settings stay on until the test
 * ends.
 */
#include <gtest/gtest.h>

#include <memory>

#include "guilib/OrderEdits.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/session/Global.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/tests/TempFolder.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"
#include "utility/MsgEnums.h"

namespace {

// A window with the controls of an order window's quantity keys.
class CQtyWindow : public CBaseFrame {
 public:
  CQtyWindow() : CBaseFrame(101) {
    Create(nullptr, "Order", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 200));
    qty.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 100, 30), this, 1001);
    price.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 40, 100, 60), this, 1002);
    // The combo's height of 90 takes in its dropped list, as usual for a Win32 drop-down combo.
    combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 70, 100, 160), this, 1003);
  }
  void ApplySymbolEntry() override { ++entered; }
  // Answering true keeps the symbol from being a reason to refuse Enter, so the tests on Enter
  // depend on the key and the settings alone.
  bool IsValidSymbolEntry() override { return true; }
  CEdit qty;
  CPriceEdit price;
  CComboBox combo;
  int entered = 0;
};

// Builds screen, global and window in that order and takes them down in reverse, so the window is
// destroyed while the global and the screen still exist.
class WindowServices : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    m_screen = std::make_unique<HeadlessScreen>();
    m_global = std::make_unique<CGlobal>();
    m_window = new CQtyWindow;
  }
  void TearDown() override {
    // Key states outlive a single Key() call: the Num Lock toggle set in a test is undone only
    // here and would otherwise reach the next test.
    ResetInputState();
    if (IsWindow(m_windowHwnd())) m_window->DestroyWindow();
    m_global.reset();
    m_screen.reset();
    TempFolderTest::TearDown();
  }
  HWND m_windowHwnd() const { return m_window->GetSafeHwnd(); }
  // One key of the quantity field with these modifiers held.
  CString Key(UINT vk, std::initializer_list<int> held = {}, LPARAM lParam = 0, int position = 0) {
    // Modifiers are not part of the message, so they are set as key state, down but not toggled,
    // before the handler runs and released straight after it.
    for (int modifier : held) SetKeyState(modifier, true, false);
    MSG msg{};
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    msg.lParam = lParam;
    m_global->HandleQtyFieldKey(msg, &m_window->qty, &m_window->price, m_window, &m_window->combo,
                                nullptr, position, nullptr);
    for (int modifier : held) SetKeyState(modifier, false, false);
    CString text;
    m_window->qty.GetWindowText(text);
    return text;
  }

  std::unique_ptr<HeadlessScreen> m_screen;
  std::unique_ptr<CGlobal> m_global;
  CQtyWindow* m_window = nullptr;
};

// A digit replaces the field with that many hundreds, and 0 counts as ten: '5' gives 500, '0'
// gives 1000. With ShiftThousands on, Shift makes the unit a thousand, so '5' gives 5000.
TEST_F(WindowServices, DigitsAreLotsAndShiftTheAlternateUnit) {
  EXPECT_EQ(Key('5'), "500");
  EXPECT_EQ(Key('0'), "1000");
  EXPECT_EQ(Key(VK_NUMPAD0 + 7), "700");
  EXPECT_EQ(Key('5', {VK_SHIFT}), "500") << "without ShiftThousands";
  m_global->Settings.QuickOE.ShiftThousands = true;
  EXPECT_EQ(Key('5', {VK_SHIFT}), "5000");
  // The keypad with Num Lock on arrives as navigation keys.
  SetKeyState(VK_NUMLOCK, false, true);
  // With Num Lock on, VK_CLEAR stands for keypad 5 and VK_HOME for keypad 7, both read as shifted
  // digits. Bit 24 of lParam marks an extended key, which leaves the 7000 already there.
  EXPECT_EQ(Key(VK_CLEAR), "5000");
  EXPECT_EQ(Key(VK_HOME), "7000");
  EXPECT_EQ(Key(VK_HOME, {}, 1 << 24), "7000") << "the extended Home key is no keypad key";
}

// The steps build on each other. Pressing Ctrl alone empties the field, Ctrl+2 and Ctrl+5 then
// type 25, and K turns that into 250. C takes the position without its sign, so -300 gives 300. H
// takes half of it, 150, which RoundUp lifts to the next hundred, 200.
TEST_F(WindowServices, ExactQuantitiesAndThePositionKeys) {
  m_global->Settings.QuickOE.ExactQty = true;
  Key('5');
  EXPECT_EQ(Key(VK_CONTROL), "");
  Key('2', {VK_CONTROL});
  EXPECT_EQ(Key('5', {VK_CONTROL}), "25");
  EXPECT_EQ(Key('K'), "250");
  EXPECT_EQ(Key('C', {}, 0, -300), "300");
  m_global->Settings.Misc.RoundUp = true;
  EXPECT_EQ(Key('H', {}, 0, -300), "200");
  EXPECT_EQ(Key('C', {VK_CONTROL}, 0, -700), "200") << "Ctrl types quantities";
  Key('M');
  CString price;
  m_window->price.GetWindowText(price);
  EXPECT_EQ(price, LoadResText(2879));
}

// Bit 30 of lParam says the key was already down, so the repeated Enter adds nothing to the count.
// Ctrl+Enter is a fresh press and sends again.
TEST_F(WindowServices, EnterSendsOnceAndOnlyAsTheSettingsSay) {
  Key(VK_RETURN);
  EXPECT_EQ(m_window->entered, 0);
  m_global->Settings.Misc.EnterXmit = true;
  Key(VK_RETURN);
  Key(VK_RETURN, {}, 1 << 30);
  EXPECT_EQ(m_window->entered, 1) << "a held Enter sends once";
  Key(VK_RETURN, {VK_CONTROL});
  EXPECT_EQ(m_window->entered, 2);
}

TEST_F(WindowServices, QuickKeysPickTheirDestination) {
  m_window->combo.AddString("ARCA");
  m_window->combo.AddString("NSDQ");
  m_global->Settings.QuickOeDestMap["N"] = "NSDQ";
  Key('N');
  CString chosen;
  m_window->combo.GetWindowText(chosen);
  EXPECT_EQ(chosen, "NSDQ");
}

TEST(HotKeyNames, ModifiersThenTheKey) {
  HeadlessScreen screen;
  EXPECT_EQ(CStationWindows::HotKeyText(0x03, 'A'),
            LoadResText(3226) + LoadResText(3227) + CString("A"));
  // A key without a text of its own yields an empty string.
  EXPECT_EQ(CStationWindows::HotKeyText(0, 0x2C), "");
  EXPECT_EQ(CStationWindows::HotKeyText(0x04, VK_F1 + 11), LoadResText(3228) + CString("F12"));
  EXPECT_EQ(CStationWindows::HotKeyText(0, VK_NUMPAD0 + 3), "Num 3");
  EXPECT_EQ(CStationWindows::HotKeyText(0, 0xDC), "\\");
}

// The amount is split evenly over the channels above zero, and what one channel can't give up
// passes to the others. Taking 60 from (10, 200, 0) asks 30 of each: red gives its 10 and green
// gives 50, leaving 150. An amount of 1 over two channels divides to a share of 0 and changes
// nothing.
TEST(SharedDrawing, DarkenColorSpreadsOverTheLitChannels) {
  EXPECT_EQ(CSharedDrawing::DarkenColor(RGB(10, 200, 0), 60), RGB(0, 150, 0));
  EXPECT_EQ(CSharedDrawing::DarkenColor(RGB(10, 200, 0), 0), RGB(10, 200, 0));
  EXPECT_EQ(CSharedDrawing::DarkenColor(RGB(0, 0, 0), 50), RGB(0, 0, 0));
  EXPECT_EQ(CSharedDrawing::DarkenColor(RGB(10, 200, 0), 1), RGB(10, 200, 0)) << "share 0";
  EXPECT_EQ(CSharedDrawing::DarkenColor(RGB(30, 30, 30), 300), RGB(0, 0, 0));
}

TEST(SharedDrawing, OrderStatusColours) {
  EXPECT_EQ(CSharedDrawing::GetOrderStatusColor(nullptr, 0), GetSysColor(COLOR_WINDOWTEXT));
  COrderUpdateItem order;
  order.Status = OrderStatus::Canceled;
  EXPECT_EQ(CSharedDrawing::GetOrderStatusColor(&order, 0), RGB(176, 176, 176));
  // The second argument changes the shade for the same status: a cancelled order goes from grey
  // 176 at 0 to grey 128 at 7. A cancelled order with executed shares turns green instead.
  EXPECT_EQ(CSharedDrawing::GetOrderStatusColor(&order, 7), RGB(128, 128, 128));
  order.CumExecQty = 100;
  EXPECT_EQ(CSharedDrawing::GetOrderStatusColor(&order, 0), RGB(128, 255, 128));
  order.Status = OrderStatus::PartiallyFilled;
  EXPECT_EQ(CSharedDrawing::GetOrderStatusColor(&order, 0), RGB(32, 255, 32));
  EXPECT_EQ(CSharedDrawing::GetOrderStatusColor(&order, 100), RGB(64, 255, 64));
  order.Status = OrderStatus::Adjusted;
  order.CumExecQty = 0;
  EXPECT_EQ(CSharedDrawing::GetOrderStatusColor(&order, 11), RGB(228, 114, 0));
  order.Status = 99;
  EXPECT_EQ(CSharedDrawing::GetOrderStatusColor(&order, 100), RGB(255, 72, 72));
}

TEST_F(WindowServices, GradientRowsAndBracketedNames) {
  CClientDC dc(m_window);
  CSharedDrawing::DrawGradient(&dc, CRect(0, 20, 50, 30), RGB(192, 192, 0), 0xFF00, 0xFF00, 0,
                               0xC000, 0xC000, 0);
  const auto record = dc.GetRecord();
  ASSERT_TRUE(record);
  const std::vector<DrawOp>& ops = record->Ops();
  // The checks below read the last two drawing operations, so fewer than two must stop the test
  // here.
  ASSERT_GE(ops.size(), 2u);
  const DrawOp& gradient = ops[ops.size() - 2];
  EXPECT_EQ(gradient.kind, DrawOpKind::Gradient);
  // Of the 10 rows, the upper 6 are the gradient and the lower 4 a solid fill. The gradient's
  // 16-bit channels keep their intensity in the high byte: 0xFF00 is 255, and the end value 0xC000
  // is 192, the same as the solid colour below.
  EXPECT_EQ(gradient.rect, CRect(0, 20, 50, 26));
  EXPECT_EQ(gradient.color, RGB(255, 255, 0));
  EXPECT_EQ(ops.back().rect, CRect(0, 26, 50, 30));
  EXPECT_EQ(ops.back().brush.color, RGB(192, 192, 0));

  // Indexing alone creates the entries. The second fill must not double them, and "ALL" gains the
  // brackets that "[FAST]" already has.
  m_global->Settings.MultiLists["[FAST]"];
  m_global->Settings.MultiLists["ALL"];
  m_global->FillBracketedNameCombo(&m_window->combo, 'E');
  m_global->FillBracketedNameCombo(&m_window->combo, 'E');
  ASSERT_EQ(m_window->combo.GetCount(), 2);
  CString first;
  m_window->combo.GetLBText(0, first);
  EXPECT_EQ(first, "[ALL]");
  // The match ignores case, and the entry takes the spelling passed in: "[FAST]" becomes "[fast]"
  // at the top, with the count still 2.
  CStationWindows::ComboMoveToTop(&m_window->combo, "[fast]");
  EXPECT_EQ(m_window->combo.GetCount(), 2);
  m_window->combo.GetLBText(0, first);
  EXPECT_EQ(first, "[fast]");
}

// An empty list gives an empty string. A name not in the list counts as lying outside it: next
// gives the first entry, previous gives the last.
TEST_F(WindowServices, DestinationListWraps) {
  EXPECT_EQ(m_global->GetNextListEntry("X"), "");
  m_global->Settings.QuickOeDests.AddTail("ARCA");
  EXPECT_EQ(m_global->GetNextListEntry("anything"), "ARCA");
  m_global->Settings.QuickOeDests.AddTail("NSDQ");
  m_global->Settings.QuickOeDests.AddTail("EDGX");
  EXPECT_EQ(m_global->GetNextListEntry("NSDQ"), "EDGX");
  EXPECT_EQ(m_global->GetNextListEntry("EDGX"), "ARCA");
  EXPECT_EQ(m_global->GetPrevListEntry("ARCA"), "EDGX");
  EXPECT_EQ(m_global->GetPrevListEntry("none"), "EDGX");
}

// A dialog that closes itself, or destroys its own window, as soon as it runs.
class CQuickDialog : public CDialog {
 public:
  explicit CQuickDialog(bool destroy) : CDialog(100), m_destroy(destroy) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Sampled while the modal run is under way, the only time when the other windows' disabled
    // state can be seen.
    enabledDuring = ::IsWindowEnabled(parentToCheck);
    if (m_destroy) {
      DestroyWindow();
    } else {
      EndDialog(IDOK);
    }
    return TRUE;
  }
  // Must be set before the dialog runs, since OnInitDialog reads it.
  HWND parentToCheck = nullptr;
  BOOL enabledDuring = TRUE;

 private:
  bool m_destroy;
};

// Both ways of ending are run, because a dialog that destroys its own window never calls
// EndDialog, yet the windows must be enabled again and the modal dialog forgotten.
TEST_F(WindowServices, ModalRunsDisableEveryWindowAndAlwaysEnableThemAgain) {
  for (bool destroy : {false, true}) {
    CQuickDialog dialog(destroy);
    dialog.parentToCheck = m_windowHwnd();
    m_global->DoModal(&dialog, true);
    EXPECT_FALSE(dialog.enabledDuring) << destroy;
    EXPECT_TRUE(IsWindowEnabled(m_windowHwnd())) << destroy;
    EXPECT_EQ(m_global->GetModalDialog(), nullptr);
  }
  CQuickDialog plain(false);
  plain.parentToCheck = m_windowHwnd();
  EXPECT_EQ(m_global->DoModal(&plain, false), IDOK);
  EXPECT_TRUE(plain.enabledDuring) << "without disabling nothing is disabled";
}

TEST_F(WindowServices, TheSessionsEndEndsTheModalDialogWithCancel) {
  CDialog dialog(100);
  // The callback runs once the dialog is up, so the close request arrives from inside DoModal,
  // which must then return IDCANCEL.
  m_screen->Dialogs().OnNextDialog([&](CWnd*) { m_global->FrameHub.CloseModelessDialogs(); });
  EXPECT_EQ(m_global->DoModal(&dialog, true), IDCANCEL);
  EXPECT_TRUE(m_screen->Dialogs().Failures().empty()) << "no dialog was left open";
  EXPECT_EQ(m_global->GetModalDialog(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(m_windowHwnd()));
}

}  // namespace
