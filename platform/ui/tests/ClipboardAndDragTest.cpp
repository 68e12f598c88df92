/*
 * Runs drags and clipboard copies between a watch list in one window and a drop view in another. A
 * press and a short move make the list send LVN_BEGINDRAG; its parent then wraps the symbol in a
 * data source and calls DoDragDrop, which returns when the drag is over. The rest of the drag is
 * therefore scripted with OnNextDrag beforehand and runs inside the drag loop, so results can be
 * checked as soon as StartDragFrom returns. The view accepts Unicode text of the form "1=IBM~" and
 * keeps the symbol. Ctrl+C takes another path, through a data source placed on the clipboard.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/frames/View.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/OleDataObject.h"
#include "platform/ui/services/OleDataSource.h"
#include "platform/ui/services/OleDropTarget.h"
#include "platform/ui/tests/ControlsTest.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kListId = 1040;

// A watch list: a report list of symbols whose rows drag out as symbol text and copy (Ctrl+C)
// as tab- and CRLF-separated text.
class CWatchList : public CWnd {
 public:
  CListCtrl list;
  // One effect per drag, added after DoDragDrop has returned, so a finished drag shows up here
  // even when it was cancelled.
  std::vector<DROPEFFECT> dragResults;
  int keys = 0;  // LVN_KEYDOWN heard

  BOOL CreateAt(const CRect& rect) {
    if (!CreateEx(0, nullptr, "Watch list", WS_OVERLAPPED | WS_VISIBLE, rect, nullptr, 0))
      return FALSE;
    if (!list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 300, 200),
                     this, kListId)) {
      return FALSE;
    }
    list.InsertColumn(0, "Symbol", LVCFMT_LEFT, 100);
    list.InsertColumn(1, "Last", LVCFMT_RIGHT, 80);
    // The middle row starts with a letter outside ASCII, so the drag and copy tests also check the
    // conversion to UTF-16 and back.
    const char* rows[][2] = {{"IBM", "143.20"}, {"ÉRIC", "7.05"}, {"MSFT", "402.10"}};
    for (int i = 0; i < 3; ++i) {
      list.InsertItem(i, rows[i][0]);
      list.SetItemText(i, 1, rows[i][1]);
    }
    return TRUE;
  }

  // In screen coordinates, as the injected input needs. The label's rectangle keeps the point on
  // the symbol instead of the whole row.
  CPoint RowPoint(int row) const {
    CRect r;
    list.GetItemRect(row, &r, LVIR_LABEL);
    return ClientToScreenPoint(const_cast<CListCtrl*>(&list), r.CenterPoint());
  }

 protected:
  // Both the drag and the copy start here, and TRUE marks the notification as handled. Everything
  // else goes on to the base class.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
    if (nm->idFrom == kListId && nm->code == LVN_BEGINDRAG) {
      const auto* drag = reinterpret_cast<const NMLISTVIEW*>(lParam);
      // A local source is enough for a drag, because DoDragDrop does not return before the drag
      // has ended. The copy below needs one that lives longer.
      COleDataSource source;
      source.CacheGlobalData(CF_UNICODETEXT,
                             GlobalAllocUnicodeText("1=" + list.GetItemText(drag->iItem, 0) + "~"));
      dragResults.push_back(source.DoDragDrop(DROPEFFECT_COPY));
      return TRUE;
    }
    // Counts every key the list reports, before Ctrl+C is singled out; the Esc test relies on it
    // staying at 0.
    if (nm->idFrom == kListId && nm->code == LVN_KEYDOWN) ++keys;
    if (nm->idFrom == kListId && nm->code == LVN_KEYDOWN &&
        reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey == 'C' &&
        (GetKeyState(VK_CONTROL) & 0x8000)) {
      CopySelectedRows();
      return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, result);
  }

 private:
  // GetNextSelectedItem returns the row and moves pos on to the next selected one, which is null
  // after the last. Each row ends with CR and LF, the last one included.
  void CopySelectedRows() {
    CString text;
    LISTPOS pos = list.GetFirstSelectedItemPosition();
    while (pos) {
      const int row = list.GetNextSelectedItem(pos);
      text += list.GetItemText(row, 0) + "\t" + list.GetItemText(row, 1) + "\r\n";
    }
    // On the heap, because the source stays the clipboard's owner after this method returns. It is
    // not deleted here: it goes when the contents are replaced.
    auto* source = new COleDataSource;
    source->CacheGlobalData(CF_UNICODETEXT, GlobalAllocUnicodeText(text));
    source->SetClipboard();
  }
};

// An order ticket's view that takes dropped symbols.
class CTicketView : public CView {
 public:
  COleDropTarget target;
  CString symbol;
  int entered = 0, left = 0;

  // Entering gives the same answer as moving over the view, so the effect is right from the first
  // moment.
  DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point) override {
    ++entered;
    return OnDragOver(data, keyState, point);
  }
  DROPEFFECT OnDragOver(COleDataObject* data, DWORD, CPoint) override {
    return data->IsDataAvailable(CF_UNICODETEXT) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  }
  void OnDragLeave() override { ++left; }
  // The block from GetGlobalData belongs to the caller, so it is freed once the text is read,
  // before any early return. Text that is too large, unreadable or without the "1=" prefix is
  // refused with FALSE.
  BOOL OnDrop(COleDataObject* data, DROPEFFECT, CPoint) override {
    HGLOBAL block = data->GetGlobalData(CF_UNICODETEXT);
    CString text;
    const bool read = ReadTextBlock(block, CF_UNICODETEXT, kMaxExternalDropBytes, text);
    GlobalFree(block);
    if (!read || text.Left(2) != "1=") return FALSE;
    // Drops the two leading characters and the last one: "1=IBM~" has length 6, so Mid(2, 3) gives
    // "IBM".
    symbol = text.Mid(2, text.GetLength() - 3);
    return TRUE;
  }
};

class ClipboardAndDrag : public ControlsTest {
 protected:
  // The two windows stand side by side without overlapping, so each point belongs to one of them.
  // The view is registered as a drop target after its window exists, and the list gets the focus
  // so that keys reach it.
  ClipboardAndDrag() {
    EXPECT_TRUE(m_watch.CreateAt(CRect(100, 100, 420, 320)));
    EXPECT_TRUE(m_ticketFrame.CreateEx(0, nullptr, "Ticket", WS_OVERLAPPED | WS_VISIBLE,
                                       CRect(500, 100, 800, 320), nullptr, 0));
    m_view = new CTicketView;
    EXPECT_TRUE(m_view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 250, 180),
                               &m_ticketFrame, 0xE900));
    EXPECT_TRUE(m_view->target.Register(m_view));
    m_watch.list.SetFocus();
  }
  CPoint TicketPoint() const { return ClientToScreenPoint(m_view, CPoint(100, 80)); }
  // Presses on a row and moves far enough to start a drag.
  void StartDragFrom(int row) {
    // Ten pixels each way is enough to turn the press into a drag. The move does not return until
    // the drag loop has ended, so a script must be set before this call.
    const CPoint at = m_watch.RowPoint(row);
    InjectMouseDown(at);
    InjectMouseMove(CPoint(at.x + 10, at.y + 10));
  }
  // Gives 0 for a cursor that is not a standard one, which matches none of the ids tested.
  static UINT CursorShown() {
    bool standard = false;
    UINT id = 0;
    DescribeCursor(GetCursor(), &standard, &id);
    return standard ? id : 0;
  }

  CWatchList m_watch;
  CWnd m_ticketFrame;
  CTicketView* m_view = nullptr;
};

TEST_F(ClipboardAndDrag, APressOnOneOfSeveralSelectedRowsKeepsThemForADragAndAClickNarrows) {
  CListCtrl& list = m_watch.list;
  for (int row : {0, 2}) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  const auto selected = [&] {
    std::vector<int> rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
      if (list.GetItemState(row, LVIS_SELECTED)) rows.push_back(row);
    }
    return rows;
  };
  // Dragged: both rows stay selected, the drag starts from the pressed one.
  m_screen->Drags().OnNextDrag([&] { InjectMouseUp(TicketPoint()); });
  // The pressed row is one of the two selected, and pressing it must not yet drop the other from
  // the selection.
  StartDragFrom(2);
  ASSERT_EQ(m_watch.dragResults.size(), 1u);
  EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
  // Clicked without moving (away from the last press, so not a double click): the row alone.
  const CPoint at(m_watch.RowPoint(2).x - 20, m_watch.RowPoint(2).y);
  InjectMouseDown(at);
  EXPECT_EQ(selected(), (std::vector<int>{0, 2})) << "nothing changes before the release";
  InjectMouseUp(at);
  EXPECT_EQ(selected(), std::vector<int>{2});
}

TEST_F(ClipboardAndDrag, ASymbolDraggedFromAListDropsOnAnotherWindowsView) {
  m_screen->Drags().OnNextDrag([this] {
    // (280, 200) lies in the frame but beyond the view, which covers 250 by 180 from the corner.
    InjectMouseMove(ClientToScreenPoint(&m_ticketFrame, CPoint(280, 200)));
    EXPECT_EQ(CursorShown(), IDC_NO) << "the frame around the view takes no drops";
    InjectMouseMove(TicketPoint());
    EXPECT_EQ(CursorShown(), IDC_ARROW);
    EXPECT_EQ(m_view->entered, 1);
    InjectMouseUp(TicketPoint());
  });
  StartDragFrom(1);
  EXPECT_EQ(m_watch.dragResults, (std::vector<DROPEFFECT>{DROPEFFECT_COPY}));
  EXPECT_EQ(m_view->symbol, "ÉRIC");
  EXPECT_EQ(m_view->left, 0) << "a drop is not a leave";
  // The drag loop must give the mouse capture back when it ends.
  EXPECT_EQ(WindowManager::Get().GetCapture(), nullptr);
  EXPECT_TRUE(m_screen->Drags().Failures().empty());
}

TEST_F(ClipboardAndDrag, EscCancelsADragAndTheKeyReachesNoWindow) {
  m_screen->Drags().OnNextDrag([this] {
    InjectMouseMove(TicketPoint());
    PressKey(VK_ESCAPE);
  });
  StartDragFrom(0);
  // Esc ended the drag with the button still down. The late release over the view must not count
  // as a drop.
  InjectMouseUp(TicketPoint());
  EXPECT_EQ(m_watch.dragResults, (std::vector<DROPEFFECT>{DROPEFFECT_NONE}));
  EXPECT_EQ(m_view->symbol, "");
  // A cancelled drag leaves the view it was over, so one entry is matched by one leave.
  EXPECT_EQ((std::vector<int>{m_view->entered, m_view->left}), (std::vector<int>{1, 1}));
  EXPECT_EQ(m_watch.keys, 0) << "the drag loop ate the key";

  // A drag nobody scripted is cancelled and reported, never left hanging.
  Advance(1000);
  StartDragFrom(0);
  InjectMouseUp(TicketPoint());
  EXPECT_EQ(m_watch.dragResults.back(), DROPEFFECT_NONE);
  EXPECT_EQ(m_screen->Drags().Failures().size(), 1u);
  EXPECT_FALSE(DragDrop::InProgress());
}

TEST_F(ClipboardAndDrag, DropsFromOtherProgramsAreBounded) {
  FormatData huge;
  // One UTF-16 unit, two bytes, above the limit.
  huge.Set(CF_UNICODETEXT, std::vector<unsigned char>(kMaxExternalDropBytes + 2, 'x'));
  std::string error;
  EXPECT_EQ(DragDrop::SimulateDrop(huge, m_view->GetSafeHwnd(), CPoint(20, 20), MK_LBUTTON,
                                   DROPEFFECT_COPY, &error),
            DROPEFFECT_NONE);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(m_view->entered, 0) << "the view never saw the oversized data";

  FormatData symbol;
  const CString text = "1=MSFT~";
  // Goes through the same helper as the watch list, so the bytes are laid out as in a real drag.
  // They are copied out while the block is locked, and the block is then freed, as FormatData
  // keeps its own vector.
  HGLOBAL block = GlobalAllocUnicodeText(text);
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(block));
  symbol.Set(CF_UNICODETEXT, std::vector<unsigned char>(bytes, bytes + GlobalSize(block)));
  GlobalUnlock(block);
  GlobalFree(block);
  error.clear();
  EXPECT_EQ(DragDrop::SimulateDrop(symbol, m_view->GetSafeHwnd(), CPoint(20, 20)), DROPEFFECT_COPY);
  EXPECT_EQ(m_view->symbol, "MSFT");

  // A revoked target takes nothing more.
  m_view->target.Revoke();
  // The symbol just accepted is offered again at the same point, so the refusal can come from
  // Revoke alone.
  EXPECT_EQ(DragDrop::SimulateDrop(symbol, m_view->GetSafeHwnd(), CPoint(20, 20)), DROPEFFECT_NONE);
}

TEST_F(ClipboardAndDrag, CopiedRowsGoToTheClipboardAsUnicodeTextOwnedByTheDataSource) {
  // The first click sets the anchor and the click with Shift extends the selection to row 1. Shift
  // is released before Ctrl+C so that it does not change the key.
  InjectClick(m_watch.RowPoint(0));
  InjectKeyDown(VK_SHIFT);
  InjectClick(m_watch.RowPoint(1));
  InjectKeyUp(VK_SHIFT);
  PressKey('C', HOTKEYF_CONTROL);
  EXPECT_EQ(Clipboard::Formats(), (std::vector<UINT>{CF_UNICODETEXT}));
  EXPECT_EQ(Clipboard::Text(), "IBM\t143.20\r\nÉRIC\t7.05\r\n");
  const std::vector<unsigned char> bytes = Clipboard::Data(CF_UNICODETEXT);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ((std::vector<unsigned char>(bytes.end() - 2, bytes.end())),
            (std::vector<unsigned char>{0, 0}))
      << "ended by a 16-bit NUL";
  // The first row, "IBM", a tab, "143.20", CR and LF, has 12 characters, so the second starts at
  // byte 24. É is U+00C9, stored with its low byte first.
  EXPECT_EQ((std::vector<unsigned char>(bytes.begin() + 24, bytes.begin() + 26)),
            (std::vector<unsigned char>{0xC9, 0x00}))
      << "UTF-16: the É of the second row";

  COleDataObject pasted;
  pasted.AttachClipboard();
  EXPECT_TRUE(pasted.IsDataAvailable(CF_UNICODETEXT));
  // The source offered Unicode text alone, and no plain-text version is made from it.
  EXPECT_FALSE(pasted.IsDataAvailable(CF_TEXT));
  ASSERT_NE(COleDataSource::GetClipboardOwner(), nullptr);
  // Replacing the contents takes the ownership away from the source that CopySelectedRows put
  // there.
  Clipboard::SetText("from another program");
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), nullptr) << "the source went with its contents";
}

}  // namespace
