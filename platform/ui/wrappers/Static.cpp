/*
 * Wraps a static control: icon and bitmap calls become STM_ messages, and a reflected WM_DRAWITEM
 * ends in the virtual DrawItem unless a message map entry takes it first.
 */
#include "platform/ui/wrappers/Static.h"

#include "platform/ui/draw/OwnerDraw.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(const char* text, DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CWnd::Create("STATIC", text, style, rect, parent, id);
}

// Returns the icon shown before. Neither handle is destroyed here.
HICON CStatic::SetIcon(HICON icon) {
  return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
}
HICON CStatic::GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(
      SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}
HBITMAP CStatic::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP));
}

// Draws nothing by default; owner-drawn subclasses override it.
void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatic::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg == WM_DRAWITEM) {
    // The base class goes first, so a handler in the message map replaces DrawItem.
    if (!CWnd::OnChildNotify(msg, wParam, lParam, result))
      DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    // Reported as handled either way, even when DrawItem is the empty default.
    if (result) *result = TRUE;
    return TRUE;
  }
  return CWnd::OnChildNotify(msg, wParam, lParam, result);
}
