#include "platform/ui/wrappers/DragListBox.h"

#include "platform/ui/controls/ListBoxControl.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"

IMPLEMENT_DYNAMIC(CDragListBox, CListBox)

HBRUSH GetHalftoneBrush() {
  static HBRUSH brush = [] {
    static const WORD pattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, pattern);
    return CreatePatternBrush(bitmap);
  }();
  return brush;
}

BOOL CDragListBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  if (!CListBox::Create(style, rect, parent, id)) return FALSE;
  ::MakeDragList(m_hWnd);
  return TRUE;
}

void CDragListBox::PreSubclassWindow() {
  CListBox::PreSubclassWindow();
  ::MakeDragList(m_hWnd);
}

int CDragListBox::ItemFromPt(CPoint screen, BOOL autoScroll) const {
  return ::LBItemFromPt(m_hWnd, screen, autoScroll);
}

BOOL CDragListBox::BeginDrag(CPoint screen) {
  m_nLast = -1;
  DrawInsert(ItemFromPt(screen));
  return TRUE;
}

UINT CDragListBox::Dragging(CPoint screen) {
  const int item = ItemFromPt(screen, FALSE);
  DrawInsert(item);
  ItemFromPt(screen, TRUE);
  return item >= 0 ? DL_MOVECURSOR : DL_STOPCURSOR;
}

void CDragListBox::CancelDrag(CPoint) { DrawInsert(-1); }

void CDragListBox::Dropped(int source, CPoint screen) {
  DrawInsert(-1);
  const int target = ItemFromPt(screen);
  if (source < 0 || target < 0 || source == target || target == source + 1) return;
  CString text;
  GetText(source, text);
  const DWORD_PTR data = GetItemData(source);
  DeleteString(static_cast<UINT>(source));
  const int at = source < target ? target - 1 : target;
  InsertString(at, text);
  SetItemData(at, data);
  SetCurSel(at);
}

void CDragListBox::DrawInsert(int index) {
  if (index == m_nLast) return;
  DrawSingle(m_nLast);
  DrawSingle(index);
  m_nLast = index;
}

void CDragListBox::DrawSingle(int index) {
  if (index < 0) return;
  CRect item;
  GetItemRect(index, &item);
  CRect client;
  GetClientRect(&client);
  CClientDC dc(this);
  dc.IntersectClipRect(client);
  CBrush* old = dc.SelectObject(CBrush::FromHandle(GetHalftoneBrush()));
  dc.PatBlt(item.left, item.top - 2, item.Width(), 4, PATINVERT);
  dc.SelectObject(old);
}

BOOL CDragListBox::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg == DragListMessage() && lParam) {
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
        Dropped(GetCurSel(), info->ptCursor);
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
  return CListBox::OnChildNotify(msg, wParam, lParam, result);
}
