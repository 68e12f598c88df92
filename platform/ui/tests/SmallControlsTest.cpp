/*
 * Drives the small common controls with injected mouse and key input and a clock moved by hand,
 * then checks their values, the notifications their parents received and what was drawn. Most
 * controls are children of the fixture's m_parent, each under its own id, because notifications
 * are looked up by that id. The two parent classes here answer back: one can refuse a spin step,
 * the other supplies tip text. State carries over from one input to the next within a test, so the
 * order of the steps matters.
 */
#include <gtest/gtest.h>

#include "platform/ui/core/Caret.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/tests/ControlsTest.h"
#include "platform/ui/wrappers/DateTimeCtrl.h"
#include "platform/ui/wrappers/HotKeyCtrl.h"
#include "platform/ui/wrappers/IPAddressCtrl.h"
#include "platform/ui/wrappers/ProgressCtrl.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"
#include "platform/ui/wrappers/ToolTipCtrl.h"

namespace {

// A price field with spin arrows, as the price spin combo has: the parent may refuse a step and
// re-centres the position after each.
class CSpinParent : public CNotifyLog {
 public:
  // Read afresh at each step, so a test can change the answer between two clicks.
  bool m_refuse = false;
  std::vector<int> m_deltas;
  int m_scrolls = 0;

 protected:
  void OnDeltaPos(NMHDR* nm, LRESULT* result) {
    // The step is logged before it is answered, so a refused one is listed too.
    m_deltas.push_back(reinterpret_cast<NMUPDOWN*>(nm)->iDelta);
    *result = m_refuse ? 1 : 0;
  }
  void OnVScroll(UINT code, UINT, CScrollBar*) {
    // Other scroll codes are ignored, so one accepted step counts once.
    if (code == SB_THUMBPOSITION) ++m_scrolls;
  }
  DECLARE_MESSAGE_MAP()
};

// The entry is bound to id 602: a spin control created under another id would never ask
// OnDeltaPos, and its steps could not be refused.
BEGIN_MESSAGE_MAP(CSpinParent, CNotifyLog)
ON_NOTIFY(UDN_DELTAPOS, 602, OnDeltaPos)
ON_WM_VSCROLL()
END_MESSAGE_MAP()

class SmallControls : public ControlsTest {};

TEST_F(SmallControls, SpinArrowsStepTheBuddyUnlessTheParentRefuses) {
  CSpinParent parent;
  ASSERT_TRUE(parent.CreateTop());
  CWnd edit;
  // The edit has to exist before the spin control, since UDS_AUTOBUDDY takes the window just
  // before it in z-order as the buddy.
  ASSERT_TRUE(edit.Create("EDIT", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 30), &parent, 601));
  CSpinButtonCtrl spin;
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY,
                          CRect(0, 0, 16, 20), &parent, 602));
  EXPECT_EQ(spin.GetBuddy()->GetSafeHwnd(), edit.GetSafeHwnd());
  CRect r;
  // GetWindowRect gives screen coordinates; they are converted so that they compare with the
  // edit's right edge, 90 in the parent.
  spin.GetWindowRect(&r);
  parent.ScreenToClient(&r);
  EXPECT_EQ(r.left, 90) << "the arrows sit against the buddy's right side";
  spin.SetRange(0, 32767);
  spin.SetPos(16383);
  // The control is 20 high, so y = 3 hits the upper arrow (+1) and y = 17 the lower one (-1):
  // 16383 goes to 16384 and back.
  ClickAt(&spin, CPoint(8, 3));
  EXPECT_EQ(spin.GetPos32(), 16384);
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, "16384");
  ClickAt(&spin, CPoint(8, 17));
  EXPECT_EQ(spin.GetPos32(), 16383);
  parent.m_refuse = true;
  ClickAt(&spin, CPoint(8, 3));
  EXPECT_EQ(spin.GetPos32(), 16383);
  // Three clicks were asked about, but only the first two moved the position, hence three deltas
  // and two scrolls.
  EXPECT_EQ(parent.m_deltas, (std::vector<int>{1, -1, 1}));
  EXPECT_EQ(parent.m_scrolls, 2) << "a refused step tells nobody it moved";
}

TEST_F(SmallControls, DateTimePickersEditFieldByFieldAndHaveANoDateState) {
  CDateTimeCtrl picker;
  ASSERT_TRUE(
      picker.Create(WS_CHILD | WS_VISIBLE | DTS_SHOWNONE, CRect(10, 10, 160, 32), &m_parent, 701));
  // Only time fields are shown, so the keys below cannot reach the date and the day must still be
  // 2 at the end.
  picker.SetFormat("HH:mm:ss");
  const CTime start(2026, 3, 2, 9, 30, 0);
  picker.SetTime(&start);
  EXPECT_TRUE(m_screen->Screen(&picker)->FindText("09"));
  picker.SetFocus();
  // Drops whatever the setup caused, so that the count below covers the typed keys alone.
  m_parent.notes.clear();
  // Up steps the hour, 15 then replaces it, Right moves on to the minutes and 45 fills them. That
  // makes 1 + 2 + 2 = 5 notifications; Right changes no value and adds none.
  PressKey(VK_UP);
  TypeText("15");
  PressKey(VK_RIGHT);
  TypeText("45");
  CTime value;
  EXPECT_EQ(picker.GetTime(value), static_cast<DWORD>(GDT_VALID));
  EXPECT_EQ(value.GetHour(), 15);
  EXPECT_EQ(value.GetMinute(), 45);
  EXPECT_EQ(value.GetDay(), 2);
  EXPECT_EQ(m_parent.CodesFrom(701).size(), 5u) << "the step and every digit that changed it";
  // With DTS_SHOWNONE, space clears the check box. The picker then reports GDT_NONE and the CTime
  // passed in is set to zero instead of keeping its old value.
  PressKey(VK_SPACE);
  EXPECT_EQ(picker.GetTime(value), static_cast<DWORD>(GDT_NONE));
  EXPECT_EQ(value.GetTime(), 0);

  // Data exchange keeps the no-date state both ways.
  CDataExchange save(&m_parent, TRUE);
  // Starts from a real time, so a zero afterwards proves that the exchange wrote to the member.
  CTime member = start;
  DDX_DateTimeCtrl(&save, 701, member);
  EXPECT_EQ(member.GetTime(), 0);
  CDataExchange load(&m_parent, FALSE);
  // The save left the member at zero; it needs a real time again to show that loading one ticks
  // the check box once more.
  member = start;
  DDX_DateTimeCtrl(&load, 701, member);
  EXPECT_EQ(picker.GetTime(value), static_cast<DWORD>(GDT_VALID));
  EXPECT_EQ(value, start);
}

TEST_F(SmallControls, DateTimeRangesHoldTheValue) {
  CDateTimeCtrl picker;
  ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 160, 32), &m_parent, 702));
  const CTime earliest(2026, 3, 2, 0, 0, 0), latest(2026, 3, 6, 0, 0, 0);
  picker.SetRange(&earliest, &latest);
  const CTime before(2026, 2, 20, 0, 0, 0);
  // A time before the range is moved to its nearest end, not rejected: 20 February becomes 2
  // March.
  picker.SetTime(&before);
  CTime value;
  picker.GetTime(value);
  EXPECT_EQ(value, earliest);
  // The cast says which kind of null time is meant.
  EXPECT_FALSE(picker.SetTime(static_cast<const CTime*>(nullptr))) << "no check box, no no-date";
}

TEST_F(SmallControls, ProgressBarsFillTheirShareAndStepAround) {
  CProgressCtrl progress;
  ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 16), &m_parent, 703));
  progress.SetRange32(0, 1000);
  progress.SetStep(250);
  progress.StepIt();
  progress.StepIt();
  EXPECT_EQ(progress.GetPos(), 500);
  auto screen = m_screen->Screen(&progress);
  // 500 of 1000 fills half of the 200 pixels, so the edge is at x = 100; the samples sit one pixel
  // to either side of it.
  EXPECT_EQ(screen->ColorAt(CPoint(99, 8)), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(screen->ColorAt(CPoint(101, 8)), GetSysColor(COLOR_BTNFACE));
  // A position past the range stops at its upper end.
  progress.SetPos(5000);
  EXPECT_EQ(progress.GetPos(), 1000);
}

TEST_F(SmallControls, IpAddressesAreTypedFieldByField) {
  CIPAddressCtrl address;
  ASSERT_TRUE(address.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 20), &m_parent, 704));
  address.SetFocus();
  EXPECT_TRUE(address.IsBlank());
  // Each dot moves the typing on to the next field.
  TypeText("192.168.1.20");
  DWORD value = 0;
  // The return value is the number of fields filled in, not a success flag.
  EXPECT_EQ(address.GetAddress(value), 4);
  EXPECT_EQ(value, MAKEIPADDRESS(192, 168, 1, 20));
  EXPECT_FALSE(m_parent.CodesFrom(704).empty());
  // Each field shows in its own quarter, the caret after the last one's digits.
  auto screen = m_screen->Screen(&address);
  const auto first = screen->FindText("192");
  const auto last = screen->FindText("20");
  ASSERT_TRUE(first && last);
  // In whole pixels the first quarter ends at 150 / 4 = 37 and the last begins at 450 / 4 = 112.
  EXPECT_LT(first->rect.right, 150 / 4);
  EXPECT_GT(last->rect.left, 3 * 150 / 4);
  EXPECT_EQ(GetCaretState().owner, address.GetSafeHwnd());
  EXPECT_GE(GetCaretState().rect.left, last->rect.right - 1);
  address.ClearAddress();
  // After clearing, typing starts in the first field again, though it had ended in the fourth. The
  // other three stay blank, so GetAddress returns 1 and only b1 is checked.
  TypeText("300");
  BYTE b1, b2, b3, b4;
  EXPECT_EQ(address.GetAddress(b1, b2, b3, b4), 1);
  EXPECT_EQ(b1, 255) << "a field holds at most 255";
}

TEST_F(SmallControls, HotKeyControlsTakeTheKeyWithItsModifiers) {
  CHotKeyCtrl hotKey;
  ASSERT_TRUE(hotKey.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 20), &m_parent, 705));
  hotKey.SetFocus();
  PressKey('B', HOTKEYF_CONTROL | HOTKEYF_SHIFT);
  WORD key = 0, modifiers = 0;
  hotKey.GetHotKey(key, modifiers);
  EXPECT_EQ(key, 'B');
  EXPECT_EQ(modifiers, HOTKEYF_CONTROL | HOTKEYF_SHIFT);
  EXPECT_EQ(hotKey.GetHotKeyName(), "Ctrl + Shift + B");
  // A new key replaces the whole combination, so Ctrl and Shift are gone. The packed form has the
  // key in the low byte and the modifier flags in the high byte.
  PressKey(VK_UP, HOTKEYF_EXT);
  EXPECT_EQ(hotKey.GetHotKey(), static_cast<DWORD>(MAKEWORD(VK_UP, HOTKEYF_EXT)));
  // Backspace without modifiers empties the control and is not taken as a hot key.
  PressKey(VK_BACK);
  EXPECT_EQ(hotKey.GetHotKey(), 0u);
}

// A window with tips for its controls, answering the text request by control id.
class CTipWindow : public CNotifyLog {
 public:
  // Longer than szText can hold, so it is handed over by pointer. It is a member because the
  // pointer must stay valid after the handler has returned.
  CString m_longText = CString('x', 120);

 protected:
  BOOL OnToolTipText(UINT, NMHDR* nm, LRESULT* result) {
    auto* info = reinterpret_cast<NMTTDISPINFO*>(nm);
    // Only with this flag is idFrom a window handle that can be turned into a control id. FALSE
    // leaves the request to other handlers.
    if (!(info->uFlags & TTF_IDISHWND)) return FALSE;
    const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(nm->idFrom));
    if (id == 801) std::snprintf(info->szText, sizeof(info->szText), "Price");
    if (id == 802) info->lpszText = const_cast<char*>(m_longText.GetString());
    *result = 0;
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

// The id is 0 because the request comes from the tooltip window, not from the control under the
// mouse.
BEGIN_MESSAGE_MAP(CTipWindow, CNotifyLog)
ON_NOTIFY_EX(TTN_NEEDTEXT, 0, OnToolTipText)
END_MESSAGE_MAP()

TEST_F(SmallControls, TipsShowAfterTheDelayWithTheTextTheWindowGives) {
  CTipWindow window;
  ASSERT_TRUE(window.CreateTop());
  window.EnableToolTips(TRUE);
  CWnd price, notes;
  ASSERT_TRUE(price.Create("EDIT", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 30), &window, 801));
  ASSERT_TRUE(notes.Create("EDIT", "", WS_CHILD | WS_VISIBLE, CRect(10, 50, 90, 70), &window, 802));
  // Looks the tip up anew at each call, as it comes and goes during the test; a hidden tip window
  // counts as none.
  auto tipWindow = []() -> WindowState* {
    for (HWND h : WindowManager::Get().TopLevelWindows()) {
      WindowState* s = WindowManager::Get().Find(h);
      if (s && s->wndClass->name == "tooltips_class32" && (s->style & WS_VISIBLE)) return s;
    }
    return nullptr;
  };
  InjectMouseMove(ClientToScreenPoint(&price, CPoint(5, 5)));
  Advance(200);
  EXPECT_EQ(tipWindow(), nullptr) << "not before the 250 ms delay";
  // 200 + 60 = 260 ms since the mouse moved, just past the delay.
  Advance(60);
  ASSERT_NE(tipWindow(), nullptr);
  EXPECT_EQ(tipWindow()->text, "Price");
  InjectMouseDown(ClientToScreenPoint(&price, CPoint(5, 5)));
  InjectMouseUp(ClientToScreenPoint(&price, CPoint(5, 5)));
  EXPECT_EQ(tipWindow(), nullptr) << "a press hides the tip";
  InjectMouseMove(ClientToScreenPoint(&notes, CPoint(5, 5)));
  // The delay is counted again from the move onto the second control.
  Advance(300);
  ASSERT_NE(tipWindow(), nullptr);
  EXPECT_EQ(tipWindow()->text.GetLength(), 79) << "tip texts are cut to 79 characters";
}

TEST_F(SmallControls, ATooltipControlServesTheToolsItWasGiven) {
  CToolTipCtrl tips;
  ASSERT_TRUE(tips.Create(&m_parent));
  CWnd button;
  ASSERT_TRUE(button.Create("BUTTON", "Send", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 30),
                            &m_parent, 803));
  tips.AddTool(&button, "Send the order");
  EXPECT_EQ(tips.GetToolCount(), 1);
  CString text;
  tips.GetText(text, &button);
  EXPECT_EQ(text, "Send the order");
  // Built by hand, since the control learns of the mouse only through RelayEvent here: lParam
  // holds client coordinates, the last member the same point on the screen.
  MSG move{button.GetSafeHwnd(),
           WM_MOUSEMOVE,
           0,
           MAKELPARAM(5, 5),
           0,
           ClientToScreenPoint(&button, CPoint(5, 5))};
  tips.RelayEvent(&move);
  Advance(kToolTipInitialDelay);
  EXPECT_TRUE(tips.IsWindowVisible());
  tips.Pop();
  EXPECT_FALSE(tips.IsWindowVisible());
}

}  // namespace

TEST_F(SmallControls, AnIconStaticDrawsItsIconAtTheSizeItWasLoadedAt) {
  // The control is 15 by 16, which matches neither icon size, so an icon stretched to its control
  // would fail the check.
  CWnd* status = MakeControl("STATIC", WS_CHILD | WS_VISIBLE | SS_ICON, CRect(10, 10, 25, 26), 901);
  for (const int size : {16, 32}) {
    status->SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(LoadResIcon(110, size, size)), 0);
    // Lets the control repaint before its drawing is read. On the second pass exactly one icon
    // must be found again, so the new drawing has to replace the old one.
    Pump();
    std::vector<CRect> drawn;
    for (const DrawOp& op : m_screen->Screen(status)->Ops()) {
      if (op.kind == DrawOpKind::Icon && op.imageId == 110) drawn.push_back(op.rect);
    }
    ASSERT_EQ(drawn.size(), 1u) << size;
    EXPECT_EQ(drawn[0].Size(), CSize(size, size));
  }
}
