/*
 * Tests two list controls through injected mouse input: a check list whose items are dragged to
 * new places, and a report list whose column dividers can be locked. Each fixture creates its list
 * in the logging parent and turns items or dividers into screen points for a press, a move and a
 * release. The results are read back from the list itself, from the messages the parent received,
 * or from the recorded paint.
 */
#include "guilib/DragCheckListBox.h"
#include "guilib/FixedListCtrl.h"
#include "guilib/tests/ControlWindows.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/wrappers/HeaderCtrl.h"

namespace {

class DragCheckLists : public ControlWindowsTest {
 protected:
  void SetUp() override {
    ControlWindowsTest::SetUp();
    ASSERT_TRUE(
        m_list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                      CRect(10, 10, 160, 150), &m_parent, 2100));
    for (const char* text : {"Bid", "Ask", "Last", "Volume"}) {
      const int i = m_list.AddString(text);
      // Data 100 to 103 names the items by their first places, so a test can tell whether the data
      // travelled with the text.
      m_list.SetItemData(i, static_cast<DWORD_PTR>(100 + i));
    }
    m_list.SetCheck(0, 1);
  }
  CPoint ItemPoint(int index) {
    CRect r;
    m_list.GetItemRect(index, &r);
    return CPoint(r.CenterPoint().x + 20, r.CenterPoint().y);
  }
  void Drag(int from, CPoint to) {
    InjectMouseDown(ClientToScreenPoint(&m_list, ItemPoint(from)));
    InjectMouseMove(ClientToScreenPoint(&m_list, to));
    // Checked while the button is still down, since the mark lasts only as long as the drag. FALSE
    // keeps the lookup from scrolling the list. For a point outside the items both sides must be
    // -1.
    EXPECT_EQ(m_list.GetInsertMark(), m_list.ItemFromPt(ClientToScreenPoint(&m_list, to), FALSE));
    InjectMouseUp(ClientToScreenPoint(&m_list, to));
    Advance(1000);
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (int i = 0; i < m_list.GetCount(); ++i) {
      CString text;
      m_list.GetText(i, text);
      out.push_back(text.Str());
    }
    return out;
  }

  CDragCheckListBox m_list;
};

TEST_F(DragCheckLists, AnItemMovesWithItsCheckAndData) {
  // A dropped item goes in front of the item under the pointer. Dropping "Bid" on "Ask" puts it in
  // front of its own neighbour, which is where it already was.
  Drag(0, ItemPoint(1));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Bid", "Ask", "Last", "Volume"}))
      << "just below itself changes nothing";
  // In front of "Volume" means index 3 while "Bid" is still at 0. Once "Bid" has left its old
  // place everything moves up by one, so it ends at index 2.
  Drag(0, ItemPoint(3));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Ask", "Last", "Bid", "Volume"}));
  EXPECT_EQ(m_list.GetCheck(2), 1);
  EXPECT_EQ(m_list.GetCheck(0), 0);
  // 100 is the data given to "Bid" at the start; the check and the selection must have moved to
  // index 2 with it.
  EXPECT_EQ(m_list.GetItemData(2), 100u);
  EXPECT_EQ(m_list.GetCurSel(), 2);
  // Moving up needs no such correction: the target index 0 lies before the item taken out.
  Drag(3, ItemPoint(0));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Volume", "Ask", "Last", "Bid"}));
  Drag(1, CPoint(500, 500));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Volume", "Ask", "Last", "Bid"}))
      << "a drop outside the items changes nothing";
  EXPECT_EQ(m_list.GetInsertMark(), -1) << "and takes the mark away";
}

class FixedLists : public ControlWindowsTest {
 protected:
  void SetUp() override {
    ControlWindowsTest::SetUp();
    ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 410, 210),
                              &m_parent, 2200));
    m_list.InsertColumn(0, "Account", LVCFMT_LEFT, 100);
    m_list.InsertColumn(1, "Equity", LVCFMT_RIGHT, 100);
    // One row is needed because an empty list does not report its column layout, as the forwarding
    // test shows.
    m_list.InsertItem(0, "ACC1");
  }
  CPoint Divider(int column) {
    CHeaderCtrl* header = m_list.GetHeaderCtrl();
    CRect r;
    header->GetItemRect(column, &r);
    // The rectangle is in the header's coordinates, so the header and not the list does the
    // conversion. The right edge of a heading is the divider that sizes its column.
    return ClientToScreenPoint(header, CPoint(r.right, r.CenterPoint().y));
  }
  void DragDivider(int column, int dx) {
    const CPoint at = Divider(column);
    InjectMouseDown(at);
    InjectMouseMove(CPoint(at.x + dx, at.y));
    InjectMouseUp(CPoint(at.x + dx, at.y));
    Advance(1000);
  }
  // Counts all such messages the parent has logged so far, so the expected numbers in a test add
  // up rather than start again.
  std::size_t Forwarded() { return m_parent.Of(WM_ORV_COLUMN_WIDTH).size(); }

  CFixedListCtrl m_list;
};

TEST_F(FixedLists, AFixedListRefusesDraggingAndDoubleClickingDividers) {
  // The list is fixed from creation; nothing here has called SetFixed yet.
  DragDivider(0, 30);
  EXPECT_EQ(m_list.GetColumnWidth(0), 100);
  InjectDoubleClick(Divider(0));
  Advance(1000);
  EXPECT_EQ(m_list.GetColumnWidth(0), 100);
  m_list.SetFixed(false);
  DragDivider(0, 30);
  EXPECT_EQ(m_list.GetColumnWidth(0), 130);
  InjectDoubleClick(Divider(0));
  EXPECT_NE(m_list.GetColumnWidth(0), 130) << "the double click fits the column";
}

TEST_F(FixedLists, ColumnLayoutChangesGoOnToTheParent) {
  m_list.SendMessage(WM_ORV_COLUMN_WIDTH);
  Pump();
  EXPECT_EQ(Forwarded(), 1u);
  // With moving, sizing and reordering all switched off, only the frame change is left, and that
  // alone must count as a layout change.
  m_list.SetWindowPos(static_cast<HWND>(nullptr), 0, 0, 0, 0,
                      SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  Pump();
  EXPECT_EQ(Forwarded(), 2u);
  m_list.DeleteAllItems();
  m_list.SetWindowPos(static_cast<HWND>(nullptr), 0, 0, 0, 0,
                      SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  Pump();
  EXPECT_EQ(Forwarded(), 2u) << "an empty list has no layout to tell";
}

TEST_F(FixedLists, TheOneTimeEraseFillsTheBordersAndBelowTheItems) {
  m_list.SetBkColor(RGB(10, 20, 30));
  // The custom erase's own strip: two pixels wide down the left from below the headings.
  auto leftStrips = [&] {
    m_screen->Paint();
    // A copy of the last paint's operations, taken right after painting so that it belongs to this
    // erase.
    const DisplayList painted = *WindowManager::Get().Find(m_list.GetSafeHwnd())->lastPaint;
    int strips = 0;
    for (const DrawOp& op : painted.Ops())
      strips += op.kind == DrawOpKind::FillRect && op.rect.left == 0 && op.rect.Width() == 2;
    return strips;
  };
  m_list.Invalidate(TRUE);
  EXPECT_EQ(leftStrips(), 0) << "the plain erase until asked";
  m_list.EraseOnceMore();
  m_list.Invalidate(TRUE);
  EXPECT_EQ(leftStrips(), 1);
  CRect row;
  m_list.GetItemRect(0, &row, LVIR_BOUNDS);
  // The point lies 40 pixels below the only row, where nothing but the erase can have put the
  // list's background colour.
  EXPECT_EQ(Picture(&m_list).ColorAt(CPoint(300, row.bottom + 40)), RGB(10, 20, 30));
  m_list.Invalidate(TRUE);
  EXPECT_EQ(leftStrips(), 0) << "only once";
}

}  // namespace
