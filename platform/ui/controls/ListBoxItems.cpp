/*
 * Moves an item's text or data value between message parameters and a ListItem, and puts measure
 * and draw questions to the list's parent window. The caller's `hasStrings` flag decides which of
 * the two an item message stores or returns. The question structures live on the stack, which is
 * enough because SendMessage returns only after the parent has answered.
 */
#include "platform/ui/controls/ListBoxItems.h"

#include "platform/loop/Messaging.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/draw/OwnerDraw.h"

void TakeItemParam(ListItem& item, bool hasStrings, LPARAM lParam) {
  if (hasStrings) {
    item.text = TextOfParam(lParam);
  } else {
    item.data = static_cast<DWORD_PTR>(lParam);
  }
}

UINT AskItemHeight(const WindowState& s, UINT ctlType, int itemId, DWORD_PTR data, UINT height) {
  if (!s.parent) return height;
  MEASUREITEMSTRUCT measure;
  measure.CtlType = ctlType;
  measure.CtlID = s.id;
  measure.itemID = static_cast<UINT>(itemId);
  measure.itemHeight = height;
  measure.itemData = data;
  ::SendMessage(s.parent, WM_MEASUREITEM, s.id, reinterpret_cast<LPARAM>(&measure));
  return measure.itemHeight;
}

void AskToDrawItem(const WindowState& s, UINT ctlType, HWND h, HDC dc, int index, DWORD_PTR data,
                   const CRect& r, UINT state) {
  if (!s.parent) return;
  DRAWITEMSTRUCT item;
  item.CtlType = ctlType;
  item.CtlID = s.id;
  item.itemID = static_cast<UINT>(index);
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = state;
  item.hwndItem = h;
  item.hDC = dc;
  item.rcItem = r;
  item.itemData = data;
  ::SendMessage(s.parent, WM_DRAWITEM, s.id, reinterpret_cast<LPARAM>(&item));
}

LRESULT GetItemTextMessage(const ListItem* item, bool hasStrings, LPARAM lParam) {
  if (!item) return -1;
  if (!hasStrings) {
    // A null lParam skips the copy, yet the size is still answered: 8 bytes in a 64-bit build.
    if (lParam) *reinterpret_cast<DWORD_PTR*>(lParam) = item->data;
    return sizeof(DWORD_PTR);
  }
  // The caller's buffer holds the text: the length message's answer + 1 bytes.
  return CopyTextOut(item->text, reinterpret_cast<char*>(lParam),
                     static_cast<std::size_t>(item->text.GetLength()) + 1);
}

LRESULT GetItemTextLengthMessage(const ListItem* item, bool hasStrings) {
  if (!item) return -1;
  return hasStrings ? item->text.GetLength() : static_cast<int>(sizeof(DWORD_PTR));
}

LRESULT GetItemDataMessage(const ListItem* item) {
  // A stored value of -1 looks the same as a missing item, so a caller that keeps such values has
  // to check the index first.
  return item ? static_cast<LRESULT>(item->data) : -1;
}

LRESULT SetItemDataMessage(ListItem* item, LPARAM lParam) {
  if (!item) return -1;
  item->data = static_cast<DWORD_PTR>(lParam);
  return 0;
}
