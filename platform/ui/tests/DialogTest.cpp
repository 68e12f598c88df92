/*
 * Runs dialogs built from the order ticket template and checks keyboard movement, data exchange,
 * closing and the default button. For a modal dialog the test first hands the screen a callback;
 * DoModal then blocks while the callback plays the user, and the members are checked after it
 * returns. The last test leaves dialogs aside and checks which wrapper class GetDlgItem gives for
 * each window class.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/loop/Messaging.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/tests/ControlsTest.h"
#include "platform/ui/wrappers/Button.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/DateTimeCtrl.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/HeaderCtrl.h"
#include "platform/ui/wrappers/HotKeyCtrl.h"
#include "platform/ui/wrappers/IPAddressCtrl.h"
#include "platform/ui/wrappers/ListBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "platform/ui/wrappers/ProgressCtrl.h"
#include "platform/ui/wrappers/RichEditCtrl.h"
#include "platform/ui/wrappers/ScrollBar.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"
#include "platform/ui/wrappers/Static.h"
#include "platform/ui/wrappers/StatusBarCtrl.h"
#include "platform/ui/wrappers/TabCtrl.h"
#include "platform/ui/wrappers/ToolBarCtrl.h"
#include "platform/ui/wrappers/ToolTipCtrl.h"
#include "platform/ui/wrappers/TreeCtrl.h"

namespace {

// The order ticket as an order window would write it: members exchanged with the controls.
class COrderTicket : public CDialog {
 public:
  COrderTicket(CWnd* parent) : CDialog(kTicketTemplate, parent) {}
  int m_qty = 100;
  // An index into the strings added in OnInitDialog: 1 is SELL.
  int m_side = 1;
  CString m_symbol = "IBM";
  int m_allOrNone = 0;
  // Counts radio buttons from IDC_DAY: 0 is DAY, 1 is GTC, 2 is IOC.
  int m_tif = 1;
  CString m_note = "ok";

 protected:
  BOOL OnInitDialog() override {
    // The list must be filled before the base call, which moves the members into the controls:
    // index 1 can only be selected once it exists. The cast relies on GetDlgItem giving a wrapper
    // of the control's own class.
    if (auto* side = static_cast<CComboBox*>(GetDlgItem(IDC_SIDE))) {
      for (const char* text : {"BUY", "SELL", "SSHRT"})
        side->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    return CDialog::OnInitDialog();
  }
  // One function serves both directions; dx knows which way the data goes. Each DDV check must
  // directly follow the DDX line of its member, because a failed check returns the focus to the
  // control exchanged last.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, IDC_QTY, m_qty);
    DDV_MinMaxInt(dx, m_qty, 1, 10000);
    DDX_CBIndex(dx, IDC_SIDE, m_side);
    DDX_CBString(dx, IDC_SYMBOL, m_symbol);
    DDX_Check(dx, IDC_ALL_OR_NONE, m_allOrNone);
    DDX_Radio(dx, IDC_DAY, m_tif);
    DDX_Text(dx, IDC_PRICE, m_note);
    DDV_MaxChars(dx, m_note, 5);
  }
};

class Dialogs : public ControlsTest {
 protected:
  static HWND Focus() { return ::GetFocus(); }
  static UINT FocusId() { return static_cast<UINT>(::GetDlgCtrlID(::GetFocus())); }
};

TEST_F(Dialogs, TabWalksTheTabStopsAndArrowsWalkARadioGroup) {
  m_screen->Dialogs().OnNextDialog([](CWnd* wnd) {
    EXPECT_EQ(FocusId(), IDC_QTY) << "the first tab stop has the focus";
    std::vector<UINT> order;
    // The ticket has nine tab stops, counting the radio group as one, so the ninth press is back
    // at the quantity.
    for (int i = 0; i < 9; ++i) {
      PressKey(VK_TAB);
      const HWND focus = ::GetFocus();
      // The focus of a drop-down combo is its edit part; count the combo.
      const HWND parent = ::GetParent(focus);
      order.push_back(
          static_cast<UINT>(::GetDlgCtrlID(parent == wnd->GetSafeHwnd() ? focus : parent)));
    }
    // Only DAY has WS_TABSTOP in the template, yet Tab lands on GTC, which m_tif = 1 has checked.
    EXPECT_EQ(order, (std::vector<UINT>{IDC_SIDE, IDC_SYMBOL, IDC_ALL_OR_NONE, IDC_GTC,
                                        IDC_ACCOUNTS, IDC_PRICE, IDOK, IDCANCEL, IDC_QTY}))
        << "the group enters at its checked radio button";
    PressKey(VK_TAB, HOTKEYF_SHIFT);
    EXPECT_EQ(FocusId(), IDCANCEL);
    wnd->GetDlgItem(IDC_GTC)->SetFocus();
    PressKey(VK_RIGHT);
    EXPECT_EQ(FocusId(), IDC_IOC);
    EXPECT_EQ(wnd->IsDlgButtonChecked(IDC_IOC), BST_CHECKED);
    EXPECT_EQ(wnd->IsDlgButtonChecked(IDC_GTC), BST_UNCHECKED);
    // IOC is the last button before the next WS_GROUP control, so another step right goes round to
    // DAY.
    PressKey(VK_RIGHT);
    EXPECT_EQ(FocusId(), IDC_DAY) << "arrows wrap inside the group";
    // From the radio button Enter would press the default button, Send, and the ticket would end
    // with IDOK.
    wnd->GetDlgItem(IDCANCEL)->SetFocus();
    PressKey(VK_RETURN);  // Enter presses the focused button
  });
  COrderTicket ticket(&m_parent);
  EXPECT_EQ(ticket.DoModal(), static_cast<int>(IDCANCEL));
  // The arrows left DAY checked, which would read back as 0, so a 1 here shows that nothing was
  // copied out.
  EXPECT_EQ(ticket.m_tif, 1) << "a cancelled dialog leaves its members";
}

TEST_F(Dialogs, DataExchangeFillsTheControlsAndRefusesBadValuesKeepingTheDialogOpen) {
  // Both answers must be in place before DoModal, as a box opens in the middle of a key press.
  // "lots" meets the first one, 20000 the second.
  m_screen->Dialogs().ExpectMessageBox(IDOK, "integer");
  m_screen->Dialogs().ExpectMessageBox(IDOK, "between 1 and 10000");
  m_screen->Dialogs().OnNextDialog([](CWnd* wnd) {
    CString text;
    wnd->GetDlgItemText(IDC_QTY, text);
    EXPECT_EQ(text, "100");
    wnd->GetDlgItemText(IDC_SIDE, text);
    EXPECT_EQ(text, "SELL");
    EXPECT_EQ(wnd->GetCheckedRadioButton(IDC_DAY, IDC_IOC), static_cast<int>(IDC_GTC));
    // Typing past the limit the exchange put on the note does nothing.
    wnd->GetDlgItem(IDC_PRICE)->SetFocus();
    // The note starts as "ok" with a limit of 5, so a, b and c go in and d, e and f are refused.
    TypeText("abcdef");
    wnd->GetDlgItemText(IDC_PRICE, text);
    EXPECT_EQ(text.GetLength(), 5);

    wnd->GetDlgItem(IDC_QTY)->SetFocus();
    TypeText("lots");
    PressKey(VK_RETURN);
    // ASSERT leaves only this callback. Going on after the dialog had ended would send the
    // remaining keys to some other window.
    ASSERT_TRUE(wnd->ContinueModal()) << "the box was shown and the ticket stays open";
    EXPECT_EQ(FocusId(), IDC_QTY);
    DWORD start = 0, end = 0;
    ::SendMessage(::GetFocus(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                  reinterpret_cast<LPARAM>(&end));
    // An end of 4 also shows that "lots" replaced the old "100" and was not added to it.
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(DWORD{0}, DWORD{4}))
        << "the faulty text is selected for retyping";
    TypeText("20000");
    PressKey(VK_RETURN);
    ASSERT_TRUE(wnd->ContinueModal());
    // End drops the selection that the refused value left. Three backspaces then cut "20000" to
    // "20", which is in range; with the selection still there the first one would have emptied the
    // field.
    PressKey(VK_END);
    PressKey(VK_BACK);
    PressKey(VK_BACK);
    PressKey(VK_BACK);
    wnd->CheckDlgButton(IDC_ALL_OR_NONE, BST_CHECKED);
    PressKey(VK_RETURN);
  });
  COrderTicket ticket(&m_parent);
  EXPECT_EQ(ticket.DoModal(), static_cast<int>(IDOK));
  EXPECT_EQ(ticket.m_qty, 20);
  EXPECT_EQ(ticket.m_allOrNone, 1);
  EXPECT_EQ(ticket.m_note, "abcok") << "typed at the caret, which a program's text leaves at 0";
  EXPECT_TRUE(m_screen->Dialogs().Failures().empty());
  // Exactly two boxes: the last Enter passed every check.
  ASSERT_EQ(m_screen->Dialogs().Boxes().size(), 2u);
}

TEST_F(Dialogs, TheCloseBoxIsTheCancelButtonUnlessThatIsDisabled) {
  m_screen->Dialogs().OnNextDialog([](CWnd* wnd) {
    wnd->GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    // SC_CLOSE is what the close box in the caption sends. With Cancel disabled it must do
    // nothing, so the same message is sent again after enabling the button.
    wnd->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    ASSERT_TRUE(wnd->ContinueModal());
    wnd->GetDlgItem(IDCANCEL)->EnableWindow(TRUE);
    wnd->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  });
  COrderTicket ticket(&m_parent);
  EXPECT_EQ(ticket.DoModal(), static_cast<int>(IDCANCEL));
}

TEST_F(Dialogs, ChangingTheDefaultButtonMovesItsLook) {
  // A plain CDialog shown modeless: no members are exchanged, and the test talks to the window
  // directly.
  CDialog ticket;
  ASSERT_TRUE(ticket.Create(kTicketTemplate, &m_parent));
  ticket.SendMessage(DM_SETDEFID, IDCANCEL);
  // The button kind is a number in the low bits of the style, not a flag of its own, so it is
  // masked out and compared whole.
  EXPECT_EQ(ticket.GetDlgItem(IDOK)->GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON));
  EXPECT_EQ(ticket.GetDlgItem(IDCANCEL)->GetStyle() & BS_TYPEMASK,
            static_cast<DWORD>(BS_DEFPUSHBUTTON));
  // The answer holds the id in its low word and a marker in the high word that says there is one.
  EXPECT_EQ(LOWORD(ticket.SendMessage(DM_GETDEFID)), IDCANCEL);
  ticket.DestroyWindow();
}

TEST_F(Dialogs, ControlsWithoutAnObjectOfTheirOwnAreReachedThroughWrappersOfTheirClass) {
  struct Case {
    const char* className;
    const CRuntimeClass* wrapper;
  };
  // The spellings mix upper and lower case because class names are matched without regard to case.
  // The last entry is a class with no special wrapper, which must come back as plain CWnd.
  const Case cases[] = {
      {"BUTTON", RUNTIME_CLASS(CButton)},
      {"Edit", RUNTIME_CLASS(CEdit)},
      {"STATIC", RUNTIME_CLASS(CStatic)},
      {"ComboBox", RUNTIME_CLASS(CComboBox)},
      {"LISTBOX", RUNTIME_CLASS(CListBox)},
      {"SCROLLBAR", RUNTIME_CLASS(CScrollBar)},
      {"SysListView32", RUNTIME_CLASS(CListCtrl)},
      {"SysTreeView32", RUNTIME_CLASS(CTreeCtrl)},
      {"SysHeader32", RUNTIME_CLASS(CHeaderCtrl)},
      {"SysTabControl32", RUNTIME_CLASS(CTabCtrl)},
      {"msctls_updown32", RUNTIME_CLASS(CSpinButtonCtrl)},
      {"SysDateTimePick32", RUNTIME_CLASS(CDateTimeCtrl)},
      {"SysIPAddress32", RUNTIME_CLASS(CIPAddressCtrl)},
      {"msctls_hotkey32", RUNTIME_CLASS(CHotKeyCtrl)},
      {"msctls_progress32", RUNTIME_CLASS(CProgressCtrl)},
      {"msctls_statusbar32", RUNTIME_CLASS(CStatusBarCtrl)},
      {"ToolbarWindow32", RUNTIME_CLASS(CToolBarCtrl)},
      {"tooltips_class32", RUNTIME_CLASS(CToolTipCtrl)},
      {"RichEdit20A", RUNTIME_CLASS(CRichEditCtrl)},
      {kWndClassName, RUNTIME_CLASS(CWnd)},
  };
  UINT id = 2000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    // A fresh id for each control lets GetDlgItem find the new one among all those already sitting
    // in the same place.
    MakeControl(c.className, 0, CRect(0, 0, 100, 20), ++id);
    CWnd* wnd = m_parent.GetDlgItem(static_cast<int>(id));
    ASSERT_NE(wnd, nullptr);
    // Compares the exact class; a wrapper of a base class would not pass.
    EXPECT_EQ(wnd->GetRuntimeClass(), c.wrapper);
    EXPECT_EQ(m_parent.GetDlgItem(static_cast<int>(id)), wnd) << "one wrapper per window";
  }

  // The temporary wrapper works the control, and stands aside for an object bound later.
  const HWND side = MakeControl("COMBOBOX", CBS_DROPDOWNLIST, CRect(0, 30, 90, 200), 3000)->m_hWnd;
  auto* combo = static_cast<CComboBox*>(m_parent.GetDlgItem(3000));
  EXPECT_EQ(combo->AddString("BUY"), 0);
  CComboBox own;
  ASSERT_TRUE(own.SubclassDlgItem(3000, &m_parent));
  EXPECT_EQ(CWnd::FromHandle(side), &own);
  // The string lives in the window, not in the wrapper that added it, so it is still there after
  // another object takes over.
  EXPECT_EQ(own.GetCount(), 1);
  EXPECT_EQ(WrapperOf<CListBox>(side), nullptr) << "a wrapper of another class is refused";
}

}  // namespace
