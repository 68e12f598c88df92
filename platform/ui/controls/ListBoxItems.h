#pragma once
// What the list box and the combo box's list do alike with their items. An item is a text or,
// in an owner-drawn list without strings, a value of the owner's; an owner-drawn list of
// variable height keeps each item's height. The answers to messages use the error code both
// lists share (LB_ERR and CB_ERR are both -1).

#include <algorithm>
#include <vector>

#include "platform/base/String.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/WindowState.h"

struct ListItem {
  CString text;
  DWORD_PTR data = 0;
  int height = 0;  // owner-drawn variable items only
};

// An added or inserted item's text (or, without strings, its value) from the message's lParam.
void TakeItemParam(ListItem& item, bool hasStrings, LPARAM lParam);

// Inserts `item` in order of text (without case) when `sorted`, else at `index` (last when out
// of range); returns where it went.
template <typename Item>
int InsertItem(std::vector<Item>& items, Item item, int index, bool sorted) {
  const int count = static_cast<int>(items.size());
  if (sorted) {
    index = 0;
    while (index < count &&
           items[static_cast<std::size_t>(index)].text.CompareNoCase(item.text) <= 0)
      ++index;
  } else if (index < 0 || index > count) {
    index = count;
  }
  items.insert(items.begin() + index, std::move(item));
  return index;
}

// The first item after `start` (round past the end; -1 starts at the top) whose text begins
// with `text`, or equals it when `exact`, both without case; -1 when none does.
template <typename Item>
int FindItem(const std::vector<Item>& items, int start, const CString& text, bool exact) {
  const int count = static_cast<int>(items.size());
  if (count == 0) return -1;
  if (start < -1 || start >= count) start = -1;
  for (int n = 0; n < count; ++n) {
    const int i = (start + 1 + n) % count;
    const CString& item = items[static_cast<std::size_t>(i)].text;
    if (exact ? EqualsNoCase(item, text) : StartsWithNoCase(item, text)) return i;
  }
  return -1;
}

// Item `i`'s height: its own in a list of `variable` height once measured, else `itemHeight`.
template <typename Item>
int ItemHeight(const std::vector<Item>& items, int i, bool variable, int itemHeight) {
  if (variable && i >= 0 && i < static_cast<int>(items.size()) &&
      items[static_cast<std::size_t>(i)].height > 0)
    return items[static_cast<std::size_t>(i)].height;
  return std::max(1, itemHeight);
}

// Asks the list's parent for an owner-drawn item's height (item -1: a combo box's field),
// telling it `height` first; what the parent leaves there comes back (`height` without one).
UINT AskItemHeight(const WindowState& s, UINT ctlType, int itemId, DWORD_PTR data, UINT height);

// Asks the list's parent to draw an owner-drawn item (index -1: a combo box's empty field) of
// window `h` into `dc` at `r`, in `state` (ODS_* bits); nothing without a parent.
void AskToDrawItem(const WindowState& s, UINT ctlType, HWND h, HDC dc, int index, DWORD_PTR data,
                   const CRect& r, UINT state);

// The item messages the lists answer alike, with the index in wParam: the text (or, without
// strings, the value) copied to lParam, its length, and the value kept with the item.
LRESULT GetItemTextMessage(const ListItem* item, bool hasStrings, LPARAM lParam);
LRESULT GetItemTextLengthMessage(const ListItem* item, bool hasStrings);
LRESULT GetItemDataMessage(const ListItem* item);
LRESULT SetItemDataMessage(ListItem* item, LPARAM lParam);

// The item a message's wParam names, or null when it names none.
template <typename Item>
Item* ItemAtParam(std::vector<Item>& items, WPARAM wParam) {
  const int i = IndexInRange(wParam, static_cast<int>(items.size()));
  return i < 0 ? nullptr : &items[static_cast<std::size_t>(i)];
}
