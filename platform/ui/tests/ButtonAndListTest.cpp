/*
 * Drives buttons and list boxes with injected mouse and keyboard input, then checks their state,
 * what they tell their parent and what they paint. Controls are children of the fixture's parent
 * window, which records notification codes by control id; a test clears that record once its
 * controls are made, so that it counts later input alone. State is read back through the control
 * messages or the wrapper classes. Paint is called where drawing has to be up to date before it is
 * inspected.
 */
#include <gtest/gtest.h>

#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/tests/ControlsTest.h"
#include "platform/ui/wrappers/Button.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/DragListBox.h"

namespace {

class Buttons : public ControlsTest {};

TEST_F(Buttons, ClickingAnAutoCheckBoxTogglesItAndTellsTheParent) {
  CWnd* box = MakeControl("BUTTON", BS_AUTOCHECKBOX, CRect(10, 10, 150, 28), 21, "All or none");
  m_parent.notes.clear();
  Click(box, CPoint(5, 9));
  EXPECT_EQ(box->SendMessage(BM_GETCHECK), BST_CHECKED);
  Click(box, CPoint(5, 9));
  EXPECT_EQ(box->SendMessage(BM_GETCHECK), BST_UNCHECKED);
  EXPECT_EQ(m_parent.CodesFrom(21), (std::vector<UINT>{BN_CLICKED, BN_CLICKED}));
  // A press that leaves the button before the release is no click.
  InjectMouseDown(ClientToScreenPoint(box, CPoint(5, 9)));
  // x = 400 is far outside the 140-pixel-wide box. The move comes before the release so that the
  // button sees the pointer leave while it is held.
  InjectMouseMove(ClientToScreenPoint(box, CPoint(400, 9)));
  InjectMouseUp(ClientToScreenPoint(box, CPoint(400, 9)));
  EXPECT_EQ(box->SendMessage(BM_GETCHECK), BST_UNCHECKED);
  EXPECT_EQ(m_parent.CodesFrom(21).size(), 2u);
}

TEST_F(Buttons, AGroupBoxLetsTheMouseThroughToTheControlsItFrames) {
  CWnd* box = MakeControl("BUTTON", BS_AUTOCHECKBOX, CRect(20, 30, 160, 48), 22, "Confirm");
  CWnd* group = MakeControl("BUTTON", BS_GROUPBOX, CRect(10, 10, 200, 80), 23, "Orders");
  // Raises the group box above the check box without moving, sizing or activating it. The click
  // below then has to pass through the group box to arrive.
  group->SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Click(box, CPoint(5, 9));
  EXPECT_EQ(box->SendMessage(BM_GETCHECK), BST_CHECKED);
  // Where it frames nothing, the point is its parent's.
  EXPECT_EQ(WindowManager::Get().WindowFromPoint(ClientToScreenPoint(group, CPoint(100, 60))),
            m_parent.GetSafeHwnd());
}

TEST_F(Buttons, AutoRadioButtonsKeepOneCheckedInTheirGroup) {
  // WS_GROUP starts a group and the following buttons without it belong to it: DAY and GTC form
  // one, X begins the next.
  CWnd* day =
      MakeControl("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, CRect(10, 10, 70, 28), 31, "DAY");
  CWnd* gtc = MakeControl("BUTTON", BS_AUTORADIOBUTTON, CRect(80, 10, 140, 28), 32, "GTC");
  CWnd* other =
      MakeControl("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, CRect(10, 40, 70, 58), 33, "X");
  other->SendMessage(BM_SETCHECK, BST_CHECKED);
  Click(day, CPoint(3, 9));
  Click(gtc, CPoint(3, 9));
  EXPECT_EQ(day->SendMessage(BM_GETCHECK), BST_UNCHECKED);
  EXPECT_EQ(gtc->SendMessage(BM_GETCHECK), BST_CHECKED);
  EXPECT_EQ(other->SendMessage(BM_GETCHECK), BST_CHECKED) << "another group is left alone";
  EXPECT_TRUE(gtc->GetStyle() & WS_TABSTOP) << "Tab enters the group at its checked button";
  EXPECT_FALSE(day->GetStyle() & WS_TABSTOP);
}

TEST_F(Buttons, SpaceClicksAndADisabledButtonDoesNothing) {
  CWnd* send = MakeControl("BUTTON", BS_PUSHBUTTON | WS_TABSTOP, CRect(10, 10, 80, 34), 41, "Send");
  m_parent.notes.clear();
  // No click comes first, so the test counts on the button already having the focus.
  PressKey(VK_SPACE);
  EXPECT_EQ(m_parent.CodesFrom(41), (std::vector<UINT>{BN_CLICKED}));
  send->EnableWindow(FALSE);
  Click(send, CPoint(10, 10));
  // BM_CLICK is sent straight to the window, past the mouse input that a disabled window does not
  // get. It must be ignored too, leaving the count at 1.
  send->SendMessage(BM_CLICK);
  EXPECT_EQ(m_parent.CodesFrom(41).size(), 1u);
}

// An owner-drawn button as the order windows have: it draws itself when its parent is asked.
class CSideButton : public CButton {
 public:
  // One entry for each paint, so back() is the state at the latest one.
  std::vector<UINT> states;
  void DrawItem(LPDRAWITEMSTRUCT item) override {
    states.push_back(item->itemState);
    CDC* dc = CDC::FromHandle(item->hDC);
    dc->FillSolidRect(item->rcItem, RGB(0, 128, 0));
  }
};

TEST_F(Buttons, OwnerDrawnButtonsDrawThemselvesPressedWhileHeld) {
  CSideButton buy;
  ASSERT_TRUE(buy.Create("BUY", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 90, 40),
                         &m_parent, 51));
  m_screen->Paint();
  ASSERT_FALSE(buy.states.empty());
  EXPECT_FALSE(buy.states.back() & ODS_SELECTED);
  InjectMouseDown(ClientToScreenPoint(&buy, CPoint(5, 5)));
  // The press changes the state, but the new state is recorded when the button is drawn again. The
  // press also gives it the focus, hence both flags.
  m_screen->Paint();
  EXPECT_TRUE(buy.states.back() & ODS_SELECTED);
  EXPECT_TRUE(buy.states.back() & ODS_FOCUS);
  InjectMouseUp(ClientToScreenPoint(&buy, CPoint(5, 5)));
  // (40, 15) is the middle of the 80 by 30 button. DrawItem fills the same colour pressed or not,
  // so no further Paint is needed after the release.
  EXPECT_EQ(WindowManager::Get().Screen(buy.m_hWnd)->ColorAt(CPoint(40, 15)), RGB(0, 128, 0));
}

class ListBoxes : public ControlsTest {
 protected:
  // LBS_NOTIFY is added for every list, as without it the parent would hear of no selection. The
  // items start with different letters, so one typed character picks exactly one of them.
  CWnd* MakeList(DWORD style, UINT id = 61) {
    CWnd* list = MakeControl("LISTBOX", style | LBS_NOTIFY, CRect(10, 10, 160, 150), id);
    for (const char* text : {"ARCA", "BATS", "EDGA", "INET", "NSDQ"})
      list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    return list;
  }
  // A point in the list's client coordinates, 30 pixels in and halfway down the item. Tests of
  // check boxes use its y alone.
  static CPoint ItemPoint(CWnd* list, int index) {
    CRect r;
    list->SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return CPoint(r.left + 30, r.CenterPoint().y);
  }
};

TEST_F(ListBoxes, ClicksKeysAndCharactersSelectAndAreTold) {
  CWnd* list = MakeList(0);
  m_parent.notes.clear();
  Click(list, ItemPoint(list, 2));
  EXPECT_EQ(list->SendMessage(LB_GETCURSEL), 2);
  PressKey(VK_DOWN);
  EXPECT_EQ(list->SendMessage(LB_GETCURSEL), 3);
  // Jumps from item 3 to BATS at 1, the one item that starts with b, whatever the case.
  TypeText("b");
  EXPECT_EQ(list->SendMessage(LB_GETCURSEL), 1);
  list->SendMessage(LB_SETCURSEL, 0);  // a program's choice is not told
  EXPECT_EQ(m_parent.CodesFrom(61),
            (std::vector<UINT>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}));
  m_parent.notes.clear();
  InjectDoubleClick(ClientToScreenPoint(list, ItemPoint(list, 4)));
  // Item 4 was not selected, so the first press of the double click changes the selection before
  // the double click is told.
  EXPECT_EQ(m_parent.CodesFrom(61), (std::vector<UINT>{LBN_SELCHANGE, LBN_DBLCLK}));
}

TEST_F(ListBoxes, ExtendedSelectionTakesRangesAndSingleItemsWithTheKeysHeld) {
  CWnd* list = MakeList(LBS_EXTENDEDSEL);
  // This click sets the anchor at 1. Shift and a click on 3 select 1 to 3, then Ctrl and a click
  // on 2 take that one out again, leaving 1 and 3.
  Click(list, ItemPoint(list, 1));
  InjectKeyDown(VK_SHIFT);
  Click(list, ItemPoint(list, 3));
  InjectKeyUp(VK_SHIFT);
  InjectKeyDown(VK_CONTROL);
  Click(list, ItemPoint(list, 2));
  InjectKeyUp(VK_CONTROL);
  int selected[5] = {};
  const int count =
      static_cast<int>(list->SendMessage(LB_GETSELITEMS, 5, reinterpret_cast<LPARAM>(selected)));
  EXPECT_EQ(std::vector<int>(selected, selected + count), (std::vector<int>{1, 3}));
}

TEST_F(ListBoxes, CheckListItemsToggleOnTheirBoxUnlessDisabled) {
  CCheckListBox list;
  ASSERT_TRUE(
      list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(10, 10, 160, 150), &m_parent, 62));
  for (const char* text : {"Open", "Filled", "Cancelled"}) list.AddString(text);
  list.Enable(2, FALSE);
  m_parent.notes.clear();
  // x = 5 lies on the check box; a click further right would just select the item.
  Click(&list, CPoint(5, ItemPoint(&list, 0).y));
  Click(&list, CPoint(5, ItemPoint(&list, 2).y));
  // Space toggles the current item, so the choice is moved to 1 first. The keyboard focus comes
  // from the clicks before.
  list.SetCurSel(1);
  PressKey(VK_SPACE);
  EXPECT_EQ(list.GetCheck(0), 1);
  EXPECT_EQ(list.GetCheck(1), 1);
  EXPECT_EQ(list.GetCheck(2), 0);
  // Selection codes arrive from the same control and are left out. Items 0 and 1 each give one
  // change, the disabled item 2 none.
  std::vector<UINT> changes;
  for (UINT code : m_parent.CodesFrom(62))
    if (code == CLBN_CHKCHANGE) changes.push_back(code);
  EXPECT_EQ(changes.size(), 2u);
  // The check boxes are drawn in front of the items.
  m_screen->Paint();
  auto screen = WindowManager::Get().Screen(list.m_hWnd);
  EXPECT_TRUE(screen->FindText("Filled"));
  EXPECT_GE(screen->FindText("Filled")->rect.left, kCheckListBoxWidth);
}

TEST_F(ListBoxes, DraggingAnItemMovesItWithItsData) {
  CDragListBox list;
  ASSERT_TRUE(
      list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(10, 10, 160, 150), &m_parent, 63));
  for (const char* text : {"Bid", "Ask", "Last", "Volume"}) {
    const int i = list.AddString(text);
    // The data records the original index, so 100 stays the mark of "Bid" wherever it moves.
    list.SetItemData(i, static_cast<DWORD_PTR>(100 + i));
  }
  auto drag = [&](int from, CPoint to) {
    InjectMouseDown(ClientToScreenPoint(&list, ItemPoint(&list, from)));
    InjectMouseMove(ClientToScreenPoint(&list, to));
    // Checked between the move and the release, while the drag is on. Outside the items both sides
    // are -1. FALSE keeps the lookup from scrolling the list.
    EXPECT_EQ(list.GetInsertMark(), list.ItemFromPt(ClientToScreenPoint(&list, to), FALSE));
    InjectMouseUp(ClientToScreenPoint(&list, to));
    Advance(1000);  // the next press is no double click
  };
  // A drop on an item inserts before it. Before item 1 is where item 0 already is.
  drag(0, ItemPoint(&list, 1));
  CString text;
  list.GetText(0, text);
  EXPECT_EQ(text, "Bid") << "dropping just below itself changes nothing";
  // Inserting before item 3 puts "Bid" at index 2, not 3, since taking it out of index 0 moves the
  // others up: Ask, Last, Bid, Volume.
  drag(0, ItemPoint(&list, 3));
  list.GetText(2, text);
  EXPECT_EQ(text, "Bid");
  EXPECT_EQ(list.GetItemData(2), 100u);
  EXPECT_EQ(list.GetCurSel(), 2);
  EXPECT_EQ(list.GetInsertMark(), -1) << "the mark goes when the drag ends";
  drag(1, CPoint(500, 500));
  list.GetText(1, text);
  EXPECT_EQ(text, "Last") << "a drop outside the items changes nothing";
}

}  // namespace
