#pragma once
// What the list box and combo box wrappers do alike: read an item's text, and draw or measure
// the items of an owner-drawn list when the parent's WM_DRAWITEM and WM_MEASUREITEM reach them
// by reflection.

#include <algorithm>
#include <vector>

#include "platform/base/String.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/draw/OwnerDraw.h"

// An item's text, `length` bytes long as the list answered (negative when there is no such
// item: the text is then empty), read with `copy(buffer)`, which answers the bytes copied.
template <typename Copy>
void ReadItemText(int length, Copy copy, CString& text) {
  if (length < 0) {
    text.Empty();
    return;
  }
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = copy(buffer.data());
  text = CString(buffer.data(), std::max(0, copied));
}

// The end of an owner-drawn list's OnChildNotify: a WM_DRAWITEM or WM_MEASUREITEM that the
// message map left alone (`mapped` is the base class's answer) goes to the list's own DrawItem
// or MeasureItem, and either counts as handled; any other message keeps the base's answer.
template <typename List>
BOOL ReflectItemDrawing(List& list, UINT msg, LPARAM lParam, BOOL mapped, LRESULT* result) {
  if (msg != WM_DRAWITEM && msg != WM_MEASUREITEM) return mapped;
  if (!mapped) {
    if (msg == WM_DRAWITEM) {
      list.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    } else {
      list.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    }
  }
  if (result) *result = TRUE;
  return TRUE;
}
