#pragma once
// CDragListBox: a list box whose items the user reorders by dragging. Attaching makes the list
// a drag list; the drag-list messages reach the object's BeginDrag, Dragging, Dropped and
// CancelDrag, and an insertion mark (a band inverted with the halftone brush above the target
// item) follows the mouse. Dropping moves the item with its text and data.
//
// TDragList gives the same to any list box class (a check list box keeps its checks too).

#include "platform/ui/controls/ListBoxControl.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/wrappers/ListBox.h"

// The 50% grey pattern brush used for marks drawn by inversion.
HBRUSH GetHalftoneBrush();
// The insertion mark above item `index` inverted with the halftone brush; twice takes it away.
void InvertDragInsertMark(CListBox& list, int index);

template <typename ListBase>
class TDragList : public ListBase {
 public:
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    if (!ListBase::Create(style, rect, parent, id)) return FALSE;
    ::MakeDragList(this->m_hWnd);
    return TRUE;
  }
  // The item under a screen point, -1 for none.
  int ItemFromPt(CPoint screen, BOOL autoScroll = TRUE) const {
    return ::LBItemFromPt(this->m_hWnd, screen, autoScroll);
  }
  int GetInsertMark() const { return m_nLast; }

  virtual BOOL BeginDrag(CPoint screen) {
    m_nLast = -1;
    DrawInsert(ItemFromPt(screen));
    return TRUE;
  }
  virtual UINT Dragging(CPoint screen) {
    const int item = ItemFromPt(screen, FALSE);
    DrawInsert(item);
    ItemFromPt(screen, TRUE);  // scrolls near the edges
    return item >= 0 ? DL_MOVECURSOR : DL_STOPCURSOR;
  }
  virtual void CancelDrag(CPoint) { DrawInsert(-1); }
  virtual void Dropped(int source, CPoint screen) {
    DrawInsert(-1);
    const int target = ItemFromPt(screen);
    if (source < 0 || target < 0 || source == target || target == source + 1) return;
    const int at = source < target ? target - 1 : target;
    MoveItem(source, at);
    this->SetCurSel(at);
  }
  virtual void DrawInsert(int index) {
    if (index == m_nLast) return;
    DrawSingle(m_nLast);
    DrawSingle(index);
    m_nLast = index;
  }

 protected:
  // Takes item `from` out and puts it in again at `to`, with its text and data.
  virtual void MoveItem(int from, int to) {
    CString text;
    this->GetText(from, text);
    const DWORD_PTR data = this->GetItemData(from);
    this->DeleteString(static_cast<UINT>(from));
    this->InsertString(to, text);
    this->SetItemData(to, data);
  }
  void DrawSingle(int index) { InvertDragInsertMark(*this, index); }
  void PreSubclassWindow() override {
    ListBase::PreSubclassWindow();
    ::MakeDragList(this->m_hWnd);
  }
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (msg != DragListMessage() || !lParam)
      return ListBase::OnChildNotify(msg, wParam, lParam, result);
    const auto* info = reinterpret_cast<const DRAGLISTINFO*>(lParam);
    LRESULT answer = 0;
    switch (info->uNotification) {
      case DL_BEGINDRAG:
        answer = BeginDrag(info->ptCursor);
        break;
      case DL_DRAGGING:
        answer = Dragging(info->ptCursor);
        break;
      case DL_DROPPED:
        Dropped(this->GetCurSel(), info->ptCursor);
        break;
      case DL_CANCELDRAG:
        CancelDrag(info->ptCursor);
        break;
      default:
        break;
    }
    if (result) *result = answer;
    return TRUE;
  }

  int m_nLast = -1;
};

class CDragListBox : public TDragList<CListBox> {
  DECLARE_DYNAMIC(CDragListBox)
};
