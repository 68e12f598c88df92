#pragma once
// The edit control: the model owns all editing. A typed character (WM_CHAR) is inserted at the
// selection, Backspace and Delete remove, arrows, Home and End move the caret (with Shift they
// select), Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z copy, paste, cut and undo, and the edit tells its
// parent with EN_UPDATE, EN_CHANGE, EN_MAXTEXT, EN_SETFOCUS and EN_KILLFOCUS. Because the model
// edits, a subclass that filters WM_CHAR (the order-entry edits) behaves the same headless and
// on screen: the presenter only forwards keys and shows the state.
//
// The text is the window text; positions are byte offsets that never split a character.
// Single-line edits scroll sideways to keep the caret in view; multi-line edits break lines at
// CRLF and, without ES_AUTOHSCROLL, wrap at word boundaries.

#include <cstdint>
#include <vector>

#include "platform/base/String.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/WindowState.h"

class EditControl : public WindowExtension {
 public:
  bool vScrollBar = false;  // a multi-line edit made with WS_VSCROLL keeps its bar
  std::size_t anchor = 0;   // where the selection started
  std::size_t caret = 0;    // where it ends; the caret is here
  int limit = kDefaultEditLimit;
  int leftMargin = 1;
  int rightMargin = 1;
  bool modified = false;
  char32_t passwordChar = U'*';
  int scrollX = 0;    // pixels scrolled left (single-line)
  int firstLine = 0;  // first visible line (multi-line)
  bool tracking = false;
  // Where and when the last double click was: a press soon after on the same spot is a triple
  // click.
  std::int64_t doubleClickTick = -1;
  CPoint doubleClickPoint;
  // One step of undo: the text and selection before the last change.
  bool canUndo = false;
  CString undoText;
  std::size_t undoAnchor = 0;
  std::size_t undoCaret = 0;

  std::size_t SelStart() const { return anchor < caret ? anchor : caret; }
  std::size_t SelEnd() const { return anchor < caret ? caret : anchor; }
};

// One line of a multi-line edit: [start, end) of the text, without its line break.
struct EditLine {
  std::size_t start = 0;
  std::size_t end = 0;
};
// The lines of an edit as it shows them (a single-line edit has one).
std::vector<EditLine> EditLines(HWND edit);
// The text position nearest a point of the edit's client area.
std::size_t EditCharFromPoint(HWND edit, CPoint client);

LRESULT EditControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
