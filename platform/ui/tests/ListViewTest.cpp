/*
 * Exercises the report list through injected mouse and keyboard input, and checks the result in
 * its rows, its painted picture and the notices its parent receives. The fixture builds a parent
 * window with a three-column list, whose rows carry pointers to quotes held by the fixture. The
 * parent sorts, supplies the volume text and can refuse header tracking or dragging through flags.
 * Other classes cover custom drawing and a list that hears its own notices inside a frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/ModelObserver.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/ImageList.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/frames/ListView.h"
#include "platform/ui/tests/ControlsTest.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/HeaderCtrl.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

struct Quote {
  std::string symbol;
  double last;
  int volume;
};

// Receives the two rows' item parameters, which here are pointers to quotes. The third argument
// packs two things: the column in the low 16 bits and the direction above them. Column 1
// descending is 1 + 65536 = 65537, which unpacks to column 1 and a non-zero direction.
int CompareQuotes(LPARAM a, LPARAM b, LPARAM param) {
  const auto* x = reinterpret_cast<const Quote*>(a);
  const auto* y = reinterpret_cast<const Quote*>(b);
  const int column = static_cast<int>(param & 0xFFFF);
  const bool descending = (param >> 16) != 0;
  // For the numeric columns a smaller value gives -1, and otherwise the comparison itself turns
  // into 1 or 0, so equal values compare as 0. 171.0 against 190.25 gives -1, and 1 once negated
  // for descending order.
  int order = column == 0   ? x->symbol.compare(y->symbol)
              : column == 1 ? (x->last < y->last ? -1 : x->last > y->last)
                            : (x->volume < y->volume ? -1 : x->volume > y->volume);
  return descending ? -order : order;
}

// The quote list's parent: sorts by the clicked column, toggling the direction, and answers
// texts on demand.
class CQuoteWindow : public CNotifyLog {
 public:
  // The list's delete notices come here while the members they fill still exist.
  ~CQuoteWindow() override { DestroyWindow(); }
  CListCtrl m_list;
  // Starts at -1, which matches no column, so the first click on any heading sorts ascending.
  int m_sortColumn = -1;
  bool m_descending = false;
  bool m_refuseTrack = false;
  bool m_refuseDrag = false;
  bool m_keepLabel = true;
  std::vector<LPARAM> m_deleted;
  std::vector<std::string> m_labels;

 protected:
  void OnColumnClick(NMHDR* nm, LRESULT*) {
    const int column = reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem;
    // Has to be worked out before the remembered column is overwritten in the next step, or every
    // click would look like a repeat and flip the direction.
    m_descending = column == m_sortColumn ? !m_descending : false;
    m_sortColumn = column;
    m_list.SortItems(CompareQuotes, static_cast<DWORD_PTR>(column | (m_descending ? 1 << 16 : 0)));
  }
  // Asked for cells that were set to LPSTR_TEXTCALLBACK. The fixture does that for the volume
  // column alone, so the handler does not look at the column. It relies on the row's parameter
  // being a valid quote pointer.
  void OnGetDispInfo(NMHDR* nm, LRESULT*) {
    auto* info = reinterpret_cast<NMLVDISPINFO*>(nm);
    const auto* quote = reinterpret_cast<const Quote*>(info->item.lParam);
    const std::string text = std::to_string(quote->volume);
    // Writes into the buffer the list supplies; the size limit includes the terminating zero, so a
    // longer text is cut off.
    snprintf(info->item.pszText, static_cast<std::size_t>(info->item.cchTextMax), "%s",
             text.c_str());
  }
  // Keeps the row's parameter, which tells the tests which quote's row went.
  void OnDeleteItem(NMHDR* nm, LRESULT*) {
    m_deleted.push_back(reinterpret_cast<NMLISTVIEW*>(nm)->lParam);
  }
  // Answering TRUE forbids the header to start resizing a column.
  void OnBeginTrack(NMHDR*, LRESULT* result) { *result = m_refuseTrack ? TRUE : FALSE; }
  // TRUE here makes the header drop the new order and keep the old one.
  void OnEndDrag(NMHDR*, LRESULT* result) { *result = m_refuseDrag ? TRUE : FALSE; }
  void OnEndLabelEdit(NMHDR* nm, LRESULT* result) {
    auto* info = reinterpret_cast<NMLVDISPINFO*>(nm);
    // A null text means the edit was cancelled, so it is recorded under a marker instead of being
    // read as a string.
    m_labels.push_back(info->item.pszText ? info->item.pszText : "<cancelled>");
    *result = m_keepLabel ? TRUE : FALSE;
  }
  DECLARE_MESSAGE_MAP()
};

constexpr UINT IDC_QUOTES = 900;

BEGIN_MESSAGE_MAP(CQuoteWindow, CNotifyLog)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_QUOTES, OnColumnClick)
ON_NOTIFY(LVN_GETDISPINFO, IDC_QUOTES, OnGetDispInfo)
ON_NOTIFY(LVN_DELETEITEM, IDC_QUOTES, OnDeleteItem)
ON_NOTIFY(HDN_BEGINTRACK, 0, OnBeginTrack)
ON_NOTIFY(HDN_ENDDRAG, 0, OnEndDrag)
ON_NOTIFY(LVN_ENDLABELEDIT, IDC_QUOTES, OnEndLabelEdit)
END_MESSAGE_MAP()

class ListViews : public ControlsTest {
 protected:
  // Uses EXPECT because the ASSERT macros return from the function, which a constructor does not
  // allow.
  ListViews() {
    EXPECT_TRUE(m_window.CreateTop(CRect(50, 50, 550, 350)));
    m_window.SetActiveWindow();
    EXPECT_TRUE(m_window.m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS,
                                       CRect(0, 0, 400, 250), &m_window, IDC_QUOTES));
    CListCtrl& list = m_window.m_list;
    list.InsertColumn(0, "Symbol", LVCFMT_LEFT, 80);
    list.InsertColumn(1, "Last", LVCFMT_RIGHT, 70);
    list.InsertColumn(2, "Volume", LVCFMT_RIGHT, 90);
    // Iterates by reference, since each element's address is stored in its row; a copy's address
    // would be dangling as soon as the loop moved on.
    for (Quote& q : m_quotes) {
      const int i = list.InsertItem(LVIF_TEXT | LVIF_PARAM, list.GetItemCount(), q.symbol.c_str(),
                                    0, 0, 0, reinterpret_cast<LPARAM>(&q));
      // The number is printed with six decimals and cut to five characters: 410.5 becomes
      // "410.500000" and then "410.5", while 190.25 shows as "190.2".
      list.SetItemText(i, 1, CString(std::to_string(q.last).substr(0, 5)));
      list.SetItemText(i, 2, LPSTR_TEXTCALLBACK);
    }
  }
  std::vector<std::string> Symbols() {
    std::vector<std::string> out;
    for (int i = 0; i < m_window.m_list.GetItemCount(); ++i)
      out.push_back(m_window.m_list.GetItemText(i, 0).Str());
    return out;
  }
  // Screen point at the middle of a heading. The offset moves it sideways, which matters when a
  // drop must land in one half of the target.
  CPoint HeaderPoint(int column, int dx = 0) {
    CHeaderCtrl* header = m_window.m_list.GetHeaderCtrl();
    CRect r;
    header->GetItemRect(column, &r);
    return ClientToScreenPoint(header, CPoint(r.CenterPoint().x + dx, r.CenterPoint().y));
  }
  // Aims at the label part of a cell, leaving out any icon or check box area.
  CPoint RowPoint(int item, int subItem = 0) {
    CRect r;
    m_window.m_list.GetSubItemRect(item, subItem, LVIR_LABEL, r);
    return ClientToScreenPoint(&m_window.m_list, r.CenterPoint());
  }

  // Declared before the window, and therefore destroyed after it, so the pointers held by the rows
  // stay valid while the list is taken down.
  Quote m_quotes[4] = {
      {"MSFT", 410.5, 300}, {"AAPL", 190.25, 900}, {"IBM", 171.0, 100}, {"INTC", 30.75, 700}};
  CQuoteWindow m_window;
};

TEST_F(ListViews, ClickingAColumnHeadingSortsByItAndAgainReversesIt) {
  // The prices in ascending order are 30.75, 171.0, 190.25 and 410.5, which puts INTC first. The
  // second click finds the same column remembered and reverses this.
  InjectClick(HeaderPoint(1));
  EXPECT_EQ(Symbols(), (std::vector<std::string>{"INTC", "IBM", "AAPL", "MSFT"}));
  Advance(1000);
  InjectClick(HeaderPoint(1));
  EXPECT_EQ(Symbols(), (std::vector<std::string>{"MSFT", "AAPL", "IBM", "INTC"}));
  Advance(1000);
  // A different column starts ascending again although the last sort was descending: volumes 100,
  // 300, 700, 900.
  InjectClick(HeaderPoint(2));
  EXPECT_EQ(Symbols(), (std::vector<std::string>{"IBM", "MSFT", "INTC", "AAPL"}));
  EXPECT_EQ(m_window.m_list.GetItemText(0, 2), "100") << "the text comes from the parent";
  std::vector<UINT> clicks;
  for (UINT code : m_window.CodesFrom(IDC_QUOTES))
    if (code == LVN_COLUMNCLICK) clicks.push_back(code);
  EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(ListViews, AComparatorThatNeverSaysEqualStillKeepsEveryRow) {
  // Returns 1 for every pair, so both (a, b) and (b, a) claim to be greater. No order can satisfy
  // that, and the sort has to cope without losing or doubling a row.
  auto never_equal = [](LPARAM a, LPARAM b, LPARAM) -> int { return a < b ? 1 : 1; };
  m_window.m_list.SortItems(never_equal, 0);
  std::vector<std::string> symbols = Symbols();
  // The resulting order is not defined, so the names are sorted here and only their completeness
  // is compared.
  std::sort(symbols.begin(), symbols.end());
  EXPECT_EQ(symbols, (std::vector<std::string>{"AAPL", "IBM", "INTC", "MSFT"}));
}

// A list that colours its own cells, as the account and order lists do.
class CColouredList : public CListCtrl {
 protected:
  // Each stage's result asks for the next one: the whole list asks for rows, each row asks for its
  // cells. Without those answers the cell stage, where text colours are chosen, would never be
  // reached.
  void OnCustomDraw(NMHDR* nm, LRESULT* result) {
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(nm);
    switch (cd->nmcd.dwDrawStage) {
      case CDDS_PREPAINT:
        *result = CDRF_NOTIFYITEMDRAW;
        return;
      case CDDS_ITEMPREPAINT:
        // Rows count from zero, so this colours the second one. It is set at the row stage and
        // holds for the cells of that row.
        if (cd->nmcd.dwItemSpec == 1) cd->clrTextBk = RGB(255, 255, 192);
        *result = CDRF_NOTIFYSUBITEMDRAW;
        return;
      case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const CString text = GetItemText(static_cast<int>(cd->nmcd.dwItemSpec), cd->iSubItem);
        // Position 0 means the text begins with a minus sign; "-12.50" turns red, while "8.25" has
        // none and keeps the list's colour.
        if (text.Find('-') == 0) cd->clrText = RGB(255, 0, 0);
        if (cd->iSubItem == 2) {
          // This cell is drawn here, and the list leaves it alone.
          CDC* dc = CDC::FromHandle(cd->nmcd.hdc);
          dc->FillSolidRect(cd->nmcd.rc, RGB(0, 0, 64));
          *result = CDRF_SKIPDEFAULT;
          return;
        }
        *result = CDRF_DODEFAULT;
        return;
      }
      default:
        *result = CDRF_DODEFAULT;
    }
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColouredList, CListCtrl)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

TEST_F(ListViews, CustomDrawColoursAreWhatThePaintedCellsShow) {
  CColouredList list;
  ASSERT_TRUE(
      list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &m_parent, 901));
  list.InsertColumn(0, "Account", LVCFMT_LEFT, 100);
  list.InsertColumn(1, "P&L", LVCFMT_RIGHT, 80);
  list.InsertColumn(2, "Flag", LVCFMT_LEFT, 60);
  for (const char* account : {"ACC1", "ACC2"}) list.InsertItem(list.GetItemCount(), account);
  list.SetItemText(0, 1, "-12.50");
  list.SetItemText(1, 1, "8.25");
  list.SetItemText(1, 2, "hidden");
  auto screen = m_screen->Screen(&list);
  auto loss = screen->FindText("-12.50");
  ASSERT_TRUE(loss);
  EXPECT_EQ(loss->textColor, RGB(255, 0, 0));
  CRect cell;
  list.GetSubItemRect(1, 1, LVIR_BOUNDS, cell);
  // Samples two pixels inside the corner, where the right-aligned text does not reach and only the
  // background shows.
  EXPECT_EQ(screen->ColorAt(CPoint(cell.left + 2, cell.top + 2)), RGB(255, 255, 192));
  EXPECT_EQ(screen->FindText("8.25")->textColor, list.GetTextColor());
  EXPECT_FALSE(screen->FindText("hidden")) << "the list skipped the cell its owner drew";
  list.GetSubItemRect(1, 2, LVIR_BOUNDS, cell);
  EXPECT_EQ(screen->ColorAt(cell.CenterPoint()), RGB(0, 0, 64));
  // Cell texts are right-aligned in a right-aligned column.
  list.GetSubItemRect(0, 1, LVIR_BOUNDS, cell);
  // The column is 80 wide and starts at 100, so the text must begin to the right of 100 + 26 =
  // 126.
  EXPECT_GT(loss->rect.left, cell.left + cell.Width() / 3);
}

TEST_F(ListViews, AChangedCellRepaintsItsRowOnly) {
  CListCtrl& list = m_window.m_list;
  // Clears what building the list had invalidated, so that the region read below comes from the
  // one changed cell.
  m_screen->Paint();
  const HWND h = list.GetSafeHwnd();
  CRect row;
  list.GetItemRect(2, &row, LVIR_BOUNDS);
  list.SetItemText(2, 1, "172.5");
  const CRect client = WindowManager::Get().GetClientRect(h);
  // The whole width of the row is repainted, not just the cell, but nothing above or below it.
  EXPECT_EQ(WindowManager::Get().InvalidRegion(h).Bounds(),
            CRect(0, row.top, client.right, row.bottom));
  m_screen->Paint();
  // Only the row was painted again; the whole picture holds the new text beside the old rows.
  std::vector<std::string> painted;
  for (const TextHit& hit : WindowManager::Get().LastPaint(h)->AllTexts())
    painted.push_back(hit.text.Str());
  EXPECT_EQ(painted, (std::vector<std::string>{"IBM", "172.5", "100"}));
  const auto screen = m_screen->Screen(&list);
  EXPECT_TRUE(screen->FindText("172.5"));
  EXPECT_TRUE(screen->FindText("MSFT"));
  EXPECT_FALSE(screen->FindText("171.0"));
  // A row scrolled out of sight asks for no painting.
  for (int i = 0; i < 40; ++i) list.InsertItem(list.GetItemCount(), "SPY");
  // The insertions ask for painting themselves; it is done here so that the next region belongs to
  // the text change alone.
  m_screen->Paint();
  list.SetItemText(list.GetItemCount() - 1, 0, "QQQ");
  EXPECT_TRUE(WindowManager::Get().InvalidRegion(h).IsEmpty());
}

TEST_F(ListViews, SelectionFollowsClicksAndKeysAndEveryChangeIsTold) {
  CListCtrl& list = m_window.m_list;
  // Drops the notices from building the list, so the codes checked at the end come from the input
  // below.
  m_window.notes.clear();
  InjectClick(RowPoint(1, 1));
  EXPECT_EQ(list.GetSelectedCount(), 0u) << "without full-row selection a row is its first cell";
  InjectClick(RowPoint(1));
  EXPECT_EQ(list.GetSelectedCount(), 1u);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
  InjectKeyDown(VK_CONTROL);
  // With Control held the click adds row 3 to the selection and keeps row 1.
  InjectClick(RowPoint(3));
  InjectKeyUp(VK_CONTROL);
  EXPECT_EQ(list.GetSelectedCount(), 2u);
  Advance(1000);
  // Moves from row 3, the last one clicked, to row 2. Without Control the new row replaces the
  // whole selection.
  PressKey(VK_UP);
  EXPECT_EQ(list.GetSelectedCount(), 1u);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
  // The key is only reported to the parent. The list deletes nothing itself, which is why row 2 is
  // still selected afterwards.
  PressKey(VK_DELETE);
  LISTPOS pos = list.GetFirstSelectedItemPosition();
  EXPECT_EQ(list.GetNextSelectedItem(pos), 2);
  // Fetching a row advances the position, and zero says that no further selected row follows.
  EXPECT_EQ(pos, 0u);
  const std::vector<UINT> codes = m_window.CodesFrom(IDC_QUOTES);
  auto has = [&](UINT code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); };
  EXPECT_TRUE(has(LVN_ITEMCHANGING));
  EXPECT_TRUE(has(LVN_ITEMCHANGED));
  EXPECT_TRUE(has(NM_CLICK));
  EXPECT_TRUE(has(LVN_KEYDOWN));
}

TEST_F(ListViews, ClicksReportTheItemAndSubItemUnderTheMouse) {
  class Activation : public CNotifyLog {
   public:
    // Start at -2 because -1 is what a list reports for a place without an item, so a missing
    // notice stays distinguishable.
    int item = -2, subItem = -2;

   protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
      auto* nm = reinterpret_cast<NMITEMACTIVATE*>(lParam);
      if (nm->hdr.code == NM_DBLCLK) {
        item = nm->iItem;
        subItem = nm->iSubItem;
      }
      // Hands the message on after reading it, so that logging and the normal dispatch still take
      // place.
      return CNotifyLog::OnNotify(wParam, lParam, result);
    }
  } parent;
  ASSERT_TRUE(parent.CreateTop());
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 7));
  // With this style a hit in the second column belongs to the row as well; without it only the
  // first cell would count.
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  list.InsertColumn(0, "A", LVCFMT_LEFT, 100);
  list.InsertColumn(1, "B", LVCFMT_LEFT, 100);
  list.InsertItem(0, "one");
  list.InsertItem(1, "two");
  CRect cell;
  list.GetSubItemRect(1, 1, LVIR_BOUNDS, cell);
  InjectDoubleClick(ClientToScreenPoint(&list, cell.CenterPoint()));
  EXPECT_EQ(parent.item, 1);
  EXPECT_EQ(parent.subItem, 1);
}

TEST_F(ListViews, CheckBoxesToggleOnTheirBoxAndWithSpace) {
  CListCtrl& list = m_window.m_list;
  list.SetExtendedStyle(LVS_EX_CHECKBOXES);
  EXPECT_FALSE(list.GetCheck(0));
  CRect icon;
  list.GetItemRect(0, &icon, LVIR_BOUNDS);
  // Six pixels from the row's left edge falls inside the check box and not on the label.
  InjectClick(ClientToScreenPoint(&list, CPoint(icon.left + 6, icon.CenterPoint().y)));
  EXPECT_TRUE(list.GetCheck(0));
  EXPECT_EQ(list.GetSelectedCount(), 0u) << "a click on the box does not select";
  // Gives row 2 the focus without selecting it; the space bar works on the focused row.
  list.SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);
  PressKey(VK_SPACE);
  EXPECT_TRUE(list.GetCheck(2));
  list.SetCheck(0, FALSE);
  EXPECT_FALSE(list.GetCheck(0));
}

TEST_F(ListViews, RowsHearOfTheirDeletionWhicheverWayTheyGo) {
  CListCtrl& list = m_window.m_list;
  // No sort has run yet, so row 0 is still the first quote.
  list.DeleteItem(0);
  EXPECT_EQ(m_window.m_deleted, (std::vector<LPARAM>{reinterpret_cast<LPARAM>(&m_quotes[0])}));
  list.DeleteAllItems();
  // One row deleted singly plus three by the bulk call make four.
  EXPECT_EQ(m_window.m_deleted.size(), 4u) << "the delete-all notice does not silence the rows";
  list.InsertItem(LVIF_PARAM | LVIF_TEXT, 0, "X", 0, 0, 0, reinterpret_cast<LPARAM>(&m_quotes[3]));
  list.DestroyWindow();
  EXPECT_EQ(m_window.m_deleted.back(), reinterpret_cast<LPARAM>(&m_quotes[3]))
      << "destroying the list deletes its rows too";
}

TEST_F(ListViews, DraggingADividerResizesTheColumnUnlessTheParentRefuses) {
  CListCtrl& list = m_window.m_list;
  CHeaderCtrl* header = list.GetHeaderCtrl();
  CRect r;
  header->GetItemRect(0, &r);
  // The right edge of the first heading, which is also the edge that resizes it.
  const CPoint divider = ClientToScreenPoint(header, CPoint(r.right, r.CenterPoint().y));
  m_window.notes.clear();
  InjectMouseDown(divider);
  InjectMouseMove(CPoint(divider.x + 25, divider.y));
  InjectMouseUp(CPoint(divider.x + 25, divider.y));
  // The column began at 80 and followed the mouse by 25 pixels.
  EXPECT_EQ(list.GetColumnWidth(0), 105);
  // The header's notices carry its own id, 0, and not the list's.
  const std::vector<UINT> codes = m_window.CodesFrom(0);
  for (UINT code : {HDN_BEGINTRACK, HDN_ENDTRACK, HDN_ITEMCHANGED})
    EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << static_cast<int>(code);
  CRect cell;
  list.GetSubItemRect(0, 1, LVIR_BOUNDS, cell);
  EXPECT_EQ(cell.left, 105) << "the next column moved with the divider";

  Advance(1000);
  m_window.m_refuseTrack = true;
  // The divider now sits 25 pixels further right. Had the parent agreed, this drag of 35 more
  // would have made the column 140 wide.
  InjectMouseDown(CPoint(divider.x + 25, divider.y));
  InjectMouseMove(CPoint(divider.x + 60, divider.y));
  InjectMouseUp(CPoint(divider.x + 60, divider.y));
  EXPECT_EQ(list.GetColumnWidth(0), 105);
}

TEST_F(ListViews, DraggingAHeadingReordersColumnsWhenTheListAllowsIt) {
  CListCtrl& list = m_window.m_list;
  // Drops 20 pixels right of the target's centre, in its right half, so the dragged heading lands
  // behind the target instead of before it.
  auto drag = [&](int column, int toColumn) {
    InjectMouseDown(HeaderPoint(column));
    InjectMouseMove(HeaderPoint(toColumn, 20));
    InjectMouseUp(HeaderPoint(toColumn, 20));
    Advance(1000);
  };
  int order[3] = {};
  drag(0, 2);
  list.GetColumnOrderArray(order, 3);
  EXPECT_EQ(std::vector<int>(order, order + 3), (std::vector<int>{0, 1, 2}))
      << "without header drag and drop a drag is a click";
  list.SetExtendedStyle(LVS_EX_HEADERDRAGDROP);
  m_window.m_refuseDrag = true;
  drag(0, 2);
  list.GetColumnOrderArray(order, 3);
  EXPECT_EQ(std::vector<int>(order, order + 3), (std::vector<int>{0, 1, 2}));
  m_window.m_refuseDrag = false;
  drag(0, 2);
  list.GetColumnOrderArray(order, 3);
  // The array lists column numbers from left to right: Last, Volume, then Symbol.
  EXPECT_EQ(std::vector<int>(order, order + 3), (std::vector<int>{1, 2, 0}));
  CRect symbol;
  list.GetSubItemRect(0, 0, LVIR_BOUNDS, symbol);
  // Reordering changes only where columns are drawn. Column numbers stay the same, so the symbol
  // is still read from column 0.
  EXPECT_EQ(list.GetItemText(0, 0), "MSFT");
  auto screen = m_screen->Screen(&list);
  ASSERT_TRUE(screen->FindText("MSFT"));
  // The two columns now in front are 70 and 90 wide, so the symbols start at 160 or later.
  EXPECT_GE(screen->FindText("MSFT")->rect.left, 160) << "the symbol column is drawn last now";
}

TEST_F(ListViews, LabelsAreEditedInAnEditTheParentConfirms) {
  CListCtrl& list = m_window.m_list;
  CEdit* edit = list.EditLabel(1);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
  // Replaces the old label instead of adding to it, as the exact text checked after Return shows.
  TypeText("AMZN");
  PressKey(VK_RETURN);
  EXPECT_EQ(list.GetItemText(1, 0), "AMZN");
  // The edit ends with the label, so the pointer obtained above must not be used from here on.
  EXPECT_EQ(list.GetEditControl(), nullptr);
  list.EditLabel(2);
  TypeText("NVDA");
  // Escape leaves the row's text alone, yet the parent is still told, with a null text.
  PressKey(VK_ESCAPE);
  EXPECT_EQ(list.GetItemText(2, 0), "IBM");
  EXPECT_EQ(m_window.m_labels, (std::vector<std::string>{"AMZN", "<cancelled>"}));
}

TEST_F(ListViews, ImageListsDrawByNumberAndDragImagesAreSeenMoving) {
  CImageList icons;
  ASSERT_TRUE(icons.Create(678, 24, 0, RGB(255, 0, 255)));
  EXPECT_EQ(icons.GetImageCount(), 31) << "a 744-pixel strip of 24-pixel images";
  CListCtrl& list = m_window.m_list;
  list.SetImageList(&icons, LVSIL_SMALL);
  LVITEM item;
  // The mask limits the change to the image, leaving the row's text and parameter as they were.
  item.mask = LVIF_IMAGE;
  item.iItem = 0;
  item.iImage = 5;
  list.SetItem(&item);
  auto screen = m_screen->Screen(&list);
  bool found = false;
  for (const DrawOp& op : screen->Ops()) {
    if (op.kind == DrawOpKind::ImageListImage && op.imageIndex == 5) {
      found = true;
      // A draw operation names its image list by serial number; looking that up must lead back to
      // the very list set above.
      EXPECT_EQ(FindImageListBySerial(op.imageId), FindImageList(icons));
    }
  }
  EXPECT_TRUE(found);

  struct Watcher : ModelObserver {
    std::vector<std::pair<CPoint, bool>> moves;
    void OnDragImageMoved(CPoint pt, bool visible) override { moves.emplace_back(pt, visible); }
  } watcher;
  WindowManager::Get().AddObserver(&watcher);
  // The caller owns the image list made for dragging, hence the smart pointer.
  std::unique_ptr<CImageList> row(list.CreateDragImage(1, nullptr));
  ASSERT_TRUE(row);
  ASSERT_TRUE(row->BeginDrag(0, CPoint(8, 8)));
  CImageList::DragEnter(nullptr, CPoint(300, 200));
  CImageList::DragMove(CPoint(320, 210));
  CImageList::DragLeave(nullptr);
  CImageList::EndDrag();
  WindowManager::Get().RemoveObserver(&watcher);
  // Entering, moving and leaving are reported once each, and ending the drag adds no fourth
  // report. The last one, from leaving, says the image is hidden.
  ASSERT_EQ(watcher.moves.size(), 3u);
  EXPECT_EQ(watcher.moves[1], std::make_pair(CPoint(320, 210), true));
  EXPECT_FALSE(watcher.moves[2].second);
  EXPECT_FALSE(CurrentDragImage().dragging);
}

// The main list of the station is a list view in a frame: its notifications come back to it.
class CAccountView : public CListView {
  // The frame creates the view from its runtime class, which needs this declaration and its
  // counterpart below.
  DECLARE_DYNCREATE(CAccountView)

 public:
  std::vector<int> clicked;

 protected:
  void OnColumnClick(NMHDR* nm, LRESULT*) {
    clicked.push_back(reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem);
  }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CAccountView, CListView)
BEGIN_MESSAGE_MAP(CAccountView, CListView)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

TEST_F(ListViews, AListViewInAFrameHearsItsOwnNotifications) {
  // Tells the frame which view class to create while it is itself being created.
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(CAccountView);
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Accounts", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            CRect(100, 100, 600, 400), nullptr, nullptr, 0, &context));
  frame->InitialUpdateFrame(nullptr, TRUE);
  // The view was given the first pane's id, which is how it is found here without the frame
  // handing it out.
  auto* view = static_cast<CAccountView*>(frame->GetDescendantWindow(IDW_PANE_FIRST, TRUE));
  ASSERT_NE(view, nullptr);
  // Nothing in this class asks for the report style, so the list view must supply it; without it
  // there would be no headings to click.
  EXPECT_TRUE(view->GetStyle() & LVS_REPORT);
  CListCtrl& list = view->GetListCtrl();
  list.InsertColumn(0, "Account", LVCFMT_LEFT, 100);
  list.InsertColumn(1, "Equity", LVCFMT_RIGHT, 100);
  CHeaderCtrl* header = list.GetHeaderCtrl();
  CRect r;
  header->GetItemRect(1, &r);
  // The header tells the list, the list tells its parent frame, and the frame's dispatch reflects
  // the notice back to the view.
  ClickAt(header, r.CenterPoint());
  EXPECT_EQ(view->clicked, (std::vector<int>{1}));
  // A frame window deletes its own object when its window is destroyed, so no delete follows.
  frame->DestroyWindow();
}

}  // namespace
