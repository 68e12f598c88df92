/*
 * Drives combo boxes with synthetic clicks and keys, then checks their state and what they tell
 * their parent. The combos are children of m_parent, whose notes log the notification codes, or
 * controls of a dialog. The open list is a separate top-level window, so the tests find it through
 * the window manager. Two subclasses cover the hooks a combo offers: one attaches to the edit part
 * from a colour request, the other measures and draws its own items. Painting goes through
 * m_screen, and drawn text is read back with its colour.
 */
#include <gtest/gtest.h>

#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/tests/ControlsTest.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"

namespace {

class ComboBoxes : public ControlsTest {
 protected:
  // The dropped list's window.
  static HWND DroppedList() {
    // The visibility test matters as well as the class name: a list that exists but is hidden does
    // not count, so null means that no list is showing.
    for (HWND h : WindowManager::Get().TopLevelWindows()) {
      WindowState* s = WindowManager::Get().Find(h);
      if (s && s->wndClass && s->wndClass->name == "ComboLBox" && (s->style & WS_VISIBLE)) return h;
    }
    return nullptr;
  }
  // Clicks item `index` of the open list.
  static void ClickListItem(CComboBox& combo, int index) {
    HWND list = DroppedList();
    // A fatal assertion leaves only this helper, not the test that called it, so callers still
    // check the outcome themselves.
    ASSERT_NE(list, nullptr);
    const int height = combo.GetItemHeight(0);
    // Aims at the middle of the row: with rows 16 high, index 1 gives 16 + 8 = 24. This holds
    // while the list is not scrolled and every row is as high as item 0.
    ClickAt(CWnd::FromHandle(list), CPoint(10, index * height + height / 2));
  }
};

TEST_F(ComboBoxes, PickingAnItemFromTheDroppedListIsToldInOrder) {
  CComboBox side;
  ASSERT_TRUE(side.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
                          CRect(10, 10, 110, 200), &m_parent, 71));
  for (const char* text : {"BUY", "SELL", "SSHRT"}) side.AddString(text);
  CRect r;
  side.GetWindowRect(&r);
  EXPECT_LT(r.Height(), 40) << "the window is the selection field; the rest is the list";

  // The code lists below are compared whole and in order, so whatever was logged during creation
  // has to go first.
  m_parent.notes.clear();
  Click(&side, CenterOf(&side));
  EXPECT_TRUE(side.GetDroppedState());
  ClickListItem(side, 1);
  EXPECT_FALSE(side.GetDroppedState());
  EXPECT_EQ(side.GetCurSel(), 1);
  CString text;
  side.GetWindowText(text);
  EXPECT_EQ(text, "SELL");
  EXPECT_EQ(m_parent.CodesFrom(71), (std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE,
                                                       CBN_SELENDOK, CBN_CLOSEUP}));

  // Keys pick without opening; a click outside an open list cancels it.
  m_parent.notes.clear();
  // The combo still has the focus, so no CBN_SETFOCUS is expected this time. Down moves from SELL
  // (1) to SSHRT (2), then the letter picks BUY (0): two CBN_SELCHANGE codes and no drop-down.
  PressKey(VK_DOWN);
  TypeText("b");
  EXPECT_EQ(side.GetCurSel(), 0);
  Click(&side, CenterOf(&side));
  Click(&m_parent, CPoint(300, 250));
  EXPECT_FALSE(side.GetDroppedState());
  EXPECT_EQ(m_parent.CodesFrom(71), (std::vector<UINT>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_DROPDOWN,
                                                       CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboBoxes, FindingIsCaseBlindByPrefixOrWholeText) {
  CComboBox tif;
  ASSERT_TRUE(
      tif.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 110, 200), &m_parent, 72));
  for (const char* text : {"DAY", "GTC", "GTX", "IOC"}) tif.AddString(text);
  // The items stand at DAY 0, GTC 1, GTX 2 and IOC 3. A start of -1 means before the first item,
  // so the whole list is searched from the top.
  EXPECT_EQ(tif.FindString(-1, "gt"), 1);
  EXPECT_EQ(tif.FindString(1, "gt"), 2) << "the search starts after the given item";
  EXPECT_EQ(tif.FindString(2, "gt"), 1) << "and wraps";
  EXPECT_EQ(tif.FindString(-1, ""), 0) << "every item begins with the empty text";
  EXPECT_EQ(tif.FindStringExact(-1, "gt"), CB_ERR);
  EXPECT_EQ(tif.FindStringExact(-1, "ioc"), 3);
  EXPECT_EQ(tif.SelectString(-1, "GTX"), 2);
  EXPECT_EQ(tif.SelectString(-1, "FOK"), CB_ERR);
  EXPECT_EQ(tif.GetCurSel(), 2) << "a failed select leaves the selection";
  // Removing DAY shifts GTX from 2 to 1, and the selection follows the item, not the number.
  tif.DeleteString(0);
  EXPECT_EQ(tif.GetCurSel(), 1);
}

// A drop-down combo that takes over its edit part the first time it is asked for the edit's
// colours, as the order-entry combos do.
class CUpperCombo : public CComboBox {
 public:
  // Has no window until the first colour request for the edit; OnCtlColor uses that empty handle
  // to tell whether it still has to attach.
  CEdit m_edit;
  int m_attachCount = 0;

 protected:
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    // The request arrives with each paint of the edit, so without the handle test the second one
    // would subclass the same window again. The id test keeps other children out.
    if (kind == CTLCOLOR_EDIT && !m_edit.GetSafeHwnd() && wnd->GetDlgCtrlID() == kComboEditId) {
      m_edit.SubclassWindow(wnd->GetSafeHwnd());
      ++m_attachCount;
    }
    return CComboBox::OnCtlColor(dc, wnd, kind);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpperCombo, CComboBox)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST_F(ComboBoxes, DropDownCombosEditThroughTheirEditPart) {
  CDialog ticket;
  ASSERT_TRUE(ticket.Create(kTicketTemplate, &m_parent));
  CUpperCombo symbol;
  ASSERT_TRUE(symbol.SubclassDlgItem(IDC_SYMBOL, &ticket));
  for (const char* text : {"IBM", "INTC", "MSFT"}) symbol.AddString(text);
  ticket.ShowWindow(SW_SHOW);
  CWnd* edit = symbol.GetDlgItem(kComboEditId);
  ASSERT_NE(edit, nullptr);
  m_screen->Paint();
  EXPECT_EQ(symbol.m_attachCount, 1) << "painting the edit asked the combo for its colours";
  m_screen->Paint();
  EXPECT_EQ(symbol.m_attachCount, 1);

  CNotifyLog* log = &m_parent;
  symbol.SetFocus();
  EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd()) << "the focus goes on to the edit part";
  log->notes.clear();
  // INTC (1) is the first item that begins with "IN". The selection moves there, but the text
  // stays as typed and is not completed.
  TypeText("IN");
  CString text;
  symbol.GetWindowText(text);
  EXPECT_EQ(text, "IN");
  EXPECT_EQ(symbol.GetCurSel(), 1) << "typing moves the selection to the first item it begins";
  PressKey(VK_DOWN);
  symbol.GetWindowText(text);
  EXPECT_EQ(text, "MSFT");
  edit->GetWindowText(text);
  EXPECT_EQ(text, "MSFT");
  symbol.SetWindowText("AAPL");
  EXPECT_EQ(symbol.GetCurSel(), CB_ERR);
  // Done while symbol and its m_edit still exist, because both are attached to windows that belong
  // to the dialog.
  ticket.DestroyWindow();
}

// The buy/sell combo: owner-drawn items it measures and draws itself.
class CBuySellCombo : public CComboBox {
 public:
  int measured = 0;
  void MeasureItem(LPMEASUREITEMSTRUCT item) override {
    ++measured;
    item->itemHeight = 18;
  }
  void DrawItem(LPDRAWITEMSTRUCT item) override {
    // itemID is unsigned, so the -1 that stands for no item only shows as negative after the cast.
    // Without this return GetLBText would be asked for an item that is not there.
    if (static_cast<int>(item->itemID) < 0) return;
    CString text;
    GetLBText(static_cast<int>(item->itemID), text);
    CDC* dc = CDC::FromHandle(item->hDC);
    // The two colours let the test tell a selected item from a plain one in the recorded drawing.
    dc->SetTextColor((item->itemState & ODS_SELECTED) ? RGB(255, 255, 255) : RGB(0, 0, 160));
    CRect r = item->rcItem;
    dc->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER);
  }
};

TEST_F(ComboBoxes, OwnerDrawnItemsAreMeasuredAndDrawnByTheCombo) {
  CBuySellCombo side;
  // CBS_HASSTRINGS makes the combo keep the text although it is owner-drawn, which DrawItem needs
  // for GetLBText. The variable style asks for a height item by item.
  ASSERT_TRUE(
      side.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
                  CRect(10, 10, 110, 200), &m_parent, 73));
  side.AddString("BUY");
  side.AddString("SELL");
  // One call is for the selection field and one for each of the two strings added: 1 + 2 = 3.
  EXPECT_EQ(side.measured, 3) << "the selection field and each item";
  EXPECT_EQ(side.GetItemHeight(1), 18);
  side.SetCurSel(0);
  side.ShowDropDown(TRUE);
  m_screen->Paint();
  auto list = WindowManager::Get().Screen(DroppedList());
  ASSERT_TRUE(list->FindText("SELL"));
  EXPECT_EQ(list->FindText("SELL")->textColor, RGB(0, 0, 160));
  EXPECT_EQ(list->FindText("BUY")->textColor, RGB(255, 255, 255)) << "the selected item";
  auto field = WindowManager::Get().Screen(side.m_hWnd);
  EXPECT_TRUE(field->FindText("BUY")) << "the selection field is drawn by the combo too";
}

}  // namespace
