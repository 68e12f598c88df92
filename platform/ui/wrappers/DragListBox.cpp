/*
 * Supplies the shared halftone brush and the inverted band that marks where a dragged item will
 * land.
 */
#include "platform/ui/wrappers/DragListBox.h"

#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"

IMPLEMENT_DYNAMIC(CDragListBox, CListBox)

HBRUSH GetHalftoneBrush() {
  // Built on the first call and then shared, so callers must not delete it.
  static HBRUSH brush = [] {
    static const WORD pattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, pattern);
    return CreatePatternBrush(bitmap);
  }();
  return brush;
}

void InvertDragInsertMark(CListBox& list, int index) {
  // -1 means no mark.
  if (index < 0) return;
  CRect item;
  list.GetItemRect(index, &item);
  CRect client;
  list.GetClientRect(&client);
  CClientDC dc(&list);
  dc.IntersectClipRect(client);
  CBrush* old = dc.SelectObject(CBrush::FromHandle(GetHalftoneBrush()));
  // Straddles the item's upper edge: top 40 covers rows 38 to 41.
  dc.PatBlt(item.left, item.top - 2, item.Width(), 4, PATINVERT);
  dc.SelectObject(old);
}
