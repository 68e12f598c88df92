/*
 * Drives a header control by sending it one HDM_ message per operation, so items, order and sizes
 * live in the control and the wrapper adds no fields of its own. Image lists go out as raw handles
 * and come back through CImageList::FromHandle. Owner drawing runs the other way: a WM_DRAWITEM
 * arrives at OnChildNotify, which tries the base class and then falls back on DrawItem.
 */
#include "platform/ui/wrappers/HeaderCtrl.h"

#include "platform/ui/draw/ImageList.h"

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

BOOL CHeaderCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysHeader32", nullptr, style, rect, parent, id);
}

int CHeaderCtrl::GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
BOOL CHeaderCtrl::GetItem(int index, HDITEM* item) const {
  return static_cast<BOOL>(
      SendMessage(HDM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
BOOL CHeaderCtrl::SetItem(int index, HDITEM* item) {
  return static_cast<BOOL>(
      SendMessage(HDM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
int CHeaderCtrl::InsertItem(int index, HDITEM* item) {
  return static_cast<int>(
      SendMessage(HDM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
BOOL CHeaderCtrl::DeleteItem(int index) {
  return static_cast<BOOL>(SendMessage(HDM_DELETEITEM, static_cast<WPARAM>(index)));
}
BOOL CHeaderCtrl::GetItemRect(int index, CRect* rect) const {
  return static_cast<BOOL>(
      SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
// Order is the place counted from the left, the result the item's index: with an order array of
// {2, 0, 1}, order 0 gives index 2.
int CHeaderCtrl::OrderToIndex(int order) const {
  return static_cast<int>(SendMessage(HDM_ORDERTOINDEX, static_cast<WPARAM>(order)));
}
BOOL CHeaderCtrl::GetOrderArray(int* order, int count) const {
  // A negative count, the default, means all items, so the array must then have room for
  // GetItemCount() entries.
  if (count < 0) count = GetItemCount();
  return static_cast<BOOL>(
      SendMessage(HDM_GETORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(order)));
}
BOOL CHeaderCtrl::SetOrderArray(int count, const int* order) {
  return static_cast<BOOL>(
      SendMessage(HDM_SETORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(order)));
}
int CHeaderCtrl::HitTest(HDHITTESTINFO* info) const {
  return static_cast<int>(SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
BOOL CHeaderCtrl::Layout(HDLAYOUT* layout) {
  return static_cast<BOOL>(SendMessage(HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(layout)));
}
// Null images sends a null handle, which takes the image list away; the result wraps the list that
// was set before.
CImageList* CHeaderCtrl::SetImageList(CImageList* images) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(
      HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images ? images->GetSafeHandle() : nullptr))));
}
CImageList* CHeaderCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(HDM_GETIMAGELIST)));
}

// Draws nothing, yet OnChildNotify still reports the message as handled.
void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CHeaderCtrl::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg == WM_DRAWITEM) {
    // A nonzero answer from the base means the item is already dealt with, so DrawItem must not
    // run as well.
    if (!CWnd::OnChildNotify(msg, wParam, lParam, result))
      DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result) *result = TRUE;
    return TRUE;
  }
  return CWnd::OnChildNotify(msg, wParam, lParam, result);
}
