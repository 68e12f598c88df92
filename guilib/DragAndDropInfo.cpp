/*
 * Turns rows of symbols into tagged text and back, and starts the drags that carry it.
 * DragOneSymbol encodes a single row, puts it on an OLE data source as Unicode text and runs the
 * drag. Separately, CSymbolBoxDrag watches messages ahead of their window and calls its callback
 * once a press has turned into a drag.
 */
#include "guilib/DragAndDropInfo.h"

#include <cstdlib>

#include "guilib/FieldParse.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/OleDataSource.h"

namespace {

// Appends one field when it fits whole; false when it does not.
bool AppendField(CString& text, int tag, const CString& value) {
  CString field;
  field.Format("%d=%s~", tag, value.GetString());
  // Measured with tag, "=" and "~" included: symbol "AB" takes the five characters of "1=AB~".
  if (text.GetLength() + field.GetLength() > CDragAndDropInfo::kMaxText) return false;
  text += field;
  return true;
}

}  // namespace

CString CDragAndDropInfo::IncodeFixString() const {
  CString text;
  auto second = SecondTexts.GetHeadPosition();
  auto third = ThirdTexts.GetHeadPosition();
  auto row = Symbols.GetHeadPosition();
  while (row) {
    if (!AppendField(text, 1, Symbols.GetNext(row))) break;
    // A list that has run out has a null position and adds no field, while the symbols go on. A
    // field that does not fit ends the whole text, so the last row may lack its later fields.
    if (second && !AppendField(text, 2, SecondTexts.GetNext(second))) break;
    if (third && !AppendField(text, 3, ThirdTexts.GetNext(third))) break;
  }
  return text;
}

bool CDragAndDropInfo::DecodeFixString(const CString& text) {
  const char* rest = text.GetString();
  for (;;) {
    int tag = 0;
    CString value;
    const int used = OrvGuiFieldParse(rest, tag, value, 1024);
    if (used == 0) return true;
    if (used < 0) return false;
    if (tag == 1) Symbols.AddTail(value);
    if (tag == 2) SecondTexts.AddTail(value);
    if (tag == 3) ThirdTexts.AddTail(value);
    // Skips the field just read, closing "~" included, so the next pass starts on a tag.
    rest += used;
  }
}

void CDragAndDropInfo::Clear() {
  Symbols.RemoveAll();
  SecondTexts.RemoveAll();
  ThirdTexts.RemoveAll();
}

DROPEFFECT DragOneSymbol(const CString& symbol) {
  if (symbol.IsEmpty()) return DROPEFFECT_NONE;
  CDragAndDropInfo info;
  info.Symbols.AddTail(symbol);
  COleDataSource source;
  if (!source.CacheGlobalData(CF_UNICODETEXT, GlobalAllocUnicodeText(info.IncodeFixString()))) {
    return DROPEFFECT_NONE;
  }
  return source.DoDragDrop(DROPEFFECT_COPY);
}

bool CSymbolBoxDrag::Track(const MSG& msg, HWND box, const std::function<void()>& startDrag) {
  // How far the pointer moves with the button held before a press becomes a drag.
  constexpr int kDragDistance = 4;
  // The box's edit field (the combo's child).
  const HWND edit = msg.hwnd;
  // A release seen by another window still ends the press, so a later move over the edit cannot
  // start a drag.
  if (!edit || !box || ::GetParent(edit) != box) {
    if (msg.message == WM_LBUTTONUP) m_pressed = false;
    return false;
  }
  const CPoint point(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
  switch (msg.message) {
    case WM_LBUTTONDOWN:
      m_pressed = true;
      m_press = point;
      return false;
    case WM_MOUSEMOVE:
      // The button state in the move itself is checked too, in case the release never came through
      // here.
      if (!m_pressed || (msg.wParam & MK_LBUTTON) == 0) {
        m_pressed = false;
        return false;
      }
      // Either axis is enough: a move of (3, 3) stays a click, (4, 0) starts the drag.
      if (std::abs(point.x - m_press.x) < kDragDistance &&
          std::abs(point.y - m_press.y) < kDragDistance) {
        return false;
      }
      // Cleared before the callback, so messages handled during the drag do not start a second
      // one.
      m_pressed = false;
      // The edit's own selection drag gives way to the symbol's.
      if (::GetCapture() == edit) ReleaseCapture();
      startDrag();
      return true;
    case WM_LBUTTONUP:
      m_pressed = false;
      return false;
    default:
      return false;
  }
}
