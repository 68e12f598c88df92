#pragma once
// The text in which rows of symbols travel when the user drags them from one window to another:
// for each row "1=" and its symbol, then "2=" and its second form and "3=" and a third text
// when those lists reach that far, each field closed by "~". The n-th entries of the three lists
// belong to one row.

#include <functional>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/loop/Messages.h"
#include "platform/ui/services/DragDrop.h"

class CDragAndDropInfo {
 public:
  // Longest drag text; rows that would make it longer are left out whole from the first field
  // that does not fit, so a reader never meets a cut value.
  static constexpr int kMaxText = 1023;

  CString IncodeFixString() const;
  // Appends the values of tags 1, 2 and 3 to their lists (other tags are skipped). False when
  // a malformed field stopped the reading; what was read before it stays.
  bool DecodeFixString(const CString& text);
  void Clear();

  CStringList Symbols;      // tag 1
  CStringList SecondTexts;  // tag 2
  CStringList ThirdTexts;   // tag 3
};

// Drags one symbol as drag text; the drop's effect (none when the symbol is empty).
DROPEFFECT DragOneSymbol(const CString& symbol);

// A symbol box's symbol dragged out of it: a press in the box's edit field that moves a few
// pixels with the left button held becomes a drag, so that a press alone still places the caret.
class CSymbolBoxDrag {
 public:
  // One message before its window sees it, `box` being the symbol box. True when `startDrag`
  // ran the drag (the message is then used up, and the box's window may be gone).
  bool Track(const MSG& msg, HWND box, const std::function<void()>& startDrag);

 private:
  bool m_pressed = false;
  CPoint m_press;
};
