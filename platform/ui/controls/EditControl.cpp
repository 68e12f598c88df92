/*
 * Runs single-line and multi-line text boxes. The text lives in the window state as UTF-8, while
 * the model holds anchor, caret, scroll position and one undo step; positions are byte offsets
 * kept on character boundaries. Lines are not stored: ComputeLines works them out again from text,
 * font and width whenever they are needed. Typing, pasting and deleting go through
 * ReplaceSelection, and caret moves through SetSelection. After each message EditControlProc
 * brings the scroll bar and then the system caret in line with the model. Parent notifications can
 * destroy the edit, so code that goes on after one must look it up again.
 */
#include "platform/ui/controls/EditControl.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/Time.h"
#include "platform/loop/Messaging.h"
#include "platform/sys/Sound.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/Caret.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/services/Clipboard.h"

namespace {

WindowManager& WM() { return WindowManager::Get(); }
using Msg = ControlMessage<EditControl>;

bool IsMultiLine(const WindowState& s) { return (s.style & ES_MULTILINE) != 0; }
bool IsReadOnly(const WindowState& s) { return (s.style & ES_READONLY) != 0; }
// Long lines are wrapped just in a multi-line edit that has no way to scroll sideways, neither by
// typing nor by a bar.
bool Wraps(const WindowState& s) {
  return IsMultiLine(s) && !(s.style & ES_AUTOHSCROLL) && !(s.style & WS_HSCROLL);
}

// Each byte of a multi-byte UTF-8 character has its top bit set, so accented and non-Latin letters
// count as parts of words. This also lets callers test the byte before a position without finding
// the start of its character.
bool IsWordChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         (static_cast<unsigned char>(c) & 0x80);
}

// The top bit of the key state means held down; the low bit is the toggle state and is ignored.
bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// What the edit shows for its text: the password character for each character of a password.
std::string DisplayText(const WindowState& s, const EditControl& m, std::size_t from,
                        std::size_t to) {
  const std::string& text = s.text.Str();
  to = std::min(to, text.size());
  if (from >= to) return std::string();
  if (!(s.style & ES_PASSWORD)) return text.substr(from, to - from);
  std::string out;
  // Steps by character, not by byte, so a two-byte letter shows as one mark. Measuring uses this
  // text as well, which keeps caret and mouse positions right for passwords.
  for (std::size_t i = from; i < to; i = NextCharBoundary(text, i))
    out += EncodeUtf8(m.passwordChar);
  return out;
}

// The client area less the margins. If the margins leave no room the width is 0, not negative, and
// ComputeLines then does not wrap.
CRect FormatRect(HWND h, const EditControl& m) {
  CRect r = WM().GetClientRect(h);
  r.left += m.leftMargin;
  r.right = std::max(r.left, r.right - m.rightMargin);
  return r;
}

// At least 1, because callers divide by it.
int LineHeight(HWND h) { return std::max<int>(1, ControlTextMetrics(h).tmHeight); }

// A single line is centred in the height: 15 pixels of text in 23 start at 4. Text taller than the
// edit starts at 0 so that its top stays visible.
int TextTop(HWND h, const WindowState& s) {
  if (IsMultiLine(s)) return 0;
  CRect client = WM().GetClientRect(h);
  return std::max(0, (client.Height() - LineHeight(h)) / 2);
}

// Measures what is shown, so a password's width is that of its marks.
int WidthOf(HWND h, const WindowState& s, const EditControl& m, std::size_t from, std::size_t to) {
  return ControlTextWidth(h, DisplayText(s, m, from, to));
}

// Lines split at line breaks and, for wrapping edits, at word boundaries.
std::vector<EditLine> ComputeLines(HWND h, const WindowState& s, const EditControl& m) {
  std::vector<EditLine> lines;
  const std::string& text = s.text.Str();
  if (!IsMultiLine(s)) {
    // A single-line edit is one line even if its text holds line breaks.
    lines.push_back({0, text.size()});
    return lines;
  }
  const int width = FormatRect(h, m).Width();
  std::size_t start = 0;
  for (;;) {
    std::size_t brk = text.find_first_of("\r\n", start);
    std::size_t end = brk == std::string::npos ? text.size() : brk;
    // Wrap the hard line into display lines.
    std::size_t lineStart = start;
    // Takes display lines off the front until the rest fits. With room for eight equal characters,
    // "hello world" fits up to 8, but the last space ends at 6, so the lines are 0-6 and 6-11. The
    // space stays on the upper line, and both lines share position 6.
    while (Wraps(s) && width > 0 && lineStart < end && WidthOf(h, s, m, lineStart, end) > width) {
      std::size_t fit = lineStart;
      std::size_t lastSpace = std::string::npos;
      for (std::size_t i = lineStart; i < end;) {
        std::size_t next = NextCharBoundary(text, i);
        // The whole stretch from the line's start is measured for each character, so a long
        // wrapped text costs much more than its length suggests.
        if (WidthOf(h, s, m, lineStart, next) > width) break;
        if (text[i] == ' ') lastSpace = next;
        fit = next;
        i = next;
      }
      // An edit narrower than one character still takes one per line; without this the loop would
      // not advance.
      if (fit == lineStart) fit = NextCharBoundary(text, lineStart);
      std::size_t cut = lastSpace != std::string::npos && lastSpace > lineStart ? lastSpace : fit;
      lines.push_back({lineStart, cut});
      lineStart = cut;
    }
    lines.push_back({lineStart, end});
    if (brk == std::string::npos) break;
    // A carriage return with its line feed is one break of two bytes; either alone is a break of
    // one.
    start = brk + ((text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

// The first line whose end is not before the position wins, so a position shared by two wrapped
// lines belongs to the upper one. A position past the text gives the last line.
int LineOf(const std::vector<EditLine>& lines, std::size_t pos) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (pos <= lines[i].end) return static_cast<int>(i);
  }
  return static_cast<int>(lines.size()) - 1;
}

// Where a line's text starts: scrolled sideways in a single-line edit, moved right or to the
// middle by ES_RIGHT and ES_CENTER while it is narrower than the edit.
int LineLeft(HWND h, const WindowState& s, const EditControl& m, const EditLine& line) {
  const CRect fmt = FormatRect(h, m);
  const int width = WidthOf(h, s, m, line.start, line.end);
  if ((s.style & ES_RIGHT) && width < fmt.Width()) return fmt.right - width;
  if ((s.style & ES_CENTER) && width < fmt.Width()) return fmt.left + (fmt.Width() - width) / 2;
  return fmt.left - (IsMultiLine(s) ? 0 : m.scrollX);
}

// Gives client coordinates, which are negative in height for a line scrolled off the top. A
// position between a carriage return and its line feed falls to the next line but lies before its
// start; the std::max puts it at that start.
CPoint PosFromChar(HWND h, const WindowState& s, const EditControl& m, std::size_t pos) {
  const auto lines = ComputeLines(h, s, m);
  const int line = LineOf(lines, pos);
  const EditLine& l = lines[static_cast<std::size_t>(line)];
  const int x = LineLeft(h, s, m, l) + WidthOf(h, s, m, l.start, std::max(pos, l.start));
  return CPoint(x, IsMultiLine(s) ? (line - m.firstLine) * LineHeight(h) : TextTop(h, s));
}

// Finds the gap nearest to x, measured from the line's text start. For a character from 10 to 18
// the middle is 14: x = 13 gives the position before it, x = 14 the one after. Right of the text
// gives the line's end.
std::size_t CharInLine(HWND h, const WindowState& s, const EditControl& m, const EditLine& line,
                       int x) {
  const std::string& text = s.text.Str();
  std::size_t best = line.start;
  for (std::size_t i = line.start; i < line.end;) {
    std::size_t next = NextCharBoundary(text, i);
    const int left = WidthOf(h, s, m, line.start, i);
    const int right = WidthOf(h, s, m, line.start, next);
    if (x < (left + right) / 2) return i;
    best = next;
    i = next;
  }
  return best;
}

std::size_t CharFromPoint(HWND h, const WindowState& s, const EditControl& m, CPoint pt) {
  const auto lines = ComputeLines(h, s, m);
  // A drag can leave the edit above or below, so the line is held to those that exist.
  const int line = IsMultiLine(s) ? std::clamp(pt.y / LineHeight(h) + m.firstLine, 0,
                                               static_cast<int>(lines.size()) - 1)
                                  : 0;
  const EditLine& l = lines[static_cast<std::size_t>(line)];
  return CharInLine(h, s, m, l, pt.x - LineLeft(h, s, m, l));
}

// Scrolls no further than needed and changes the model alone; repainting is left to the caller.
void ScrollCaretIntoView(HWND h, WindowState& s, EditControl& m) {
  const CRect fmt = FormatRect(h, m);
  if (!IsMultiLine(s)) {
    const int caretX = WidthOf(h, s, m, 0, m.caret);
    // With a width of 100 and no scrolling yet, a caret at 130 scrolls to 30, which puts it at the
    // right edge.
    if (caretX - m.scrollX > fmt.Width()) m.scrollX = caretX - fmt.Width();
    if (caretX < m.scrollX) m.scrollX = caretX;
    m.scrollX = std::max(0, m.scrollX);
    return;
  }
  const auto lines = ComputeLines(h, s, m);
  const int line = LineOf(lines, m.caret);
  const int visible = std::max(1, WM().GetClientRect(h).Height() / LineHeight(h));
  if (line < m.firstLine) m.firstLine = line;
  if (line >= m.firstLine + visible) m.firstLine = line - visible + 1;
}

// The anchor is the end that stays while Shift or the mouse extends; the caret is the end that
// moves and may lie before it. Both are brought to character boundaries of the present text, and
// an unchanged selection returns early without announcing anything.
void SetSelection(HWND h, WindowState& s, EditControl& m, std::size_t anchor, std::size_t caret) {
  const std::string& text = s.text.Str();
  anchor = CharBoundaryAt(text, anchor);
  caret = CharBoundaryAt(text, caret);
  if (anchor == m.anchor && caret == m.caret) return;
  m.anchor = anchor;
  m.caret = caret;
  ScrollCaretIntoView(h, s, m);
  ControlChanged(h, ControlChange::Selection);
}

// Tells the parent about a change; false when the edit did not survive it.
bool NotifyChange(HWND h) {
  // The parent hears EN_UPDATE before EN_CHANGE, and its answer to either may destroy the edit,
  // hence the check after each.
  NotifyParentCommand(h, EN_UPDATE);
  if (!IsWindow(h)) return false;
  NotifyParentCommand(h, EN_CHANGE);
  return IsWindow(h);
}

// Leaves anchor and caret alone, so they may point beyond the new text. The caller must set both
// before anything measures or paints.
void StoreText(HWND h, WindowState& s, CString text) {
  s.text = std::move(text);
  WM().NotifyChanged(h, WindowChange::Text);
}

// Replaces the selection; from the user, the text limit applies (what does not fit is dropped
// and the parent hears EN_MAXTEXT). Returns whether the text changed.
bool ReplaceSelection(HWND h, std::string insert, bool fromUser, bool canUndo = true) {
  WindowState* s = WM().Find(h);
  EditControl* m = ControlModel<EditControl>(h);
  if (!s || !m) return false;
  const std::string& text = s->text.Str();
  const std::size_t start = m->SelStart(), end = m->SelEnd();
  if (fromUser) {
    // The limit counts bytes of the text as it will be. With limit 10, 8 bytes of text and 3
    // selected, 5 are kept and 5 fit, so 7 pasted bytes are cut to 5, at a character boundary.
    const std::size_t kept = text.size() - (end - start);
    const std::size_t room =
        static_cast<std::size_t>(m->limit) > kept ? static_cast<std::size_t>(m->limit) - kept : 0;
    if (insert.size() > room) {
      insert.resize(CharBoundaryAt(insert, room));
      NotifyParentCommand(h, EN_MAXTEXT);
      // The parent may have destroyed the edit while hearing EN_MAXTEXT.
      if (!(s = WM().Find(h)) || !(m = ControlModel<EditControl>(h))) return false;
      // When nothing fits, the selection stays; going on would turn a refused insertion into a
      // deletion.
      if (insert.empty()) return false;
    }
  }
  if (insert.empty() && start == end) return false;
  // The undo step is a copy of the whole text with its selection. It has to be taken before
  // StoreText overwrites them.
  if (canUndo) {
    m->canUndo = true;
    m->undoText = s->text;
    m->undoAnchor = m->anchor;
    m->undoCaret = m->caret;
  }
  std::string changed = s->text.Str();
  changed.replace(start, end - start, insert);
  StoreText(h, *s, CString(std::move(changed)));
  // The caret ends up behind the inserted text with nothing selected.
  m->anchor = m->caret = start + insert.size();
  m->modified = true;
  ScrollCaretIntoView(h, *s, *m);
  ControlChanged(h, ControlChange::Selection);
  // Comes last because the parent may destroy the edit here; neither pointer is used afterwards.
  NotifyChange(h);
  return true;
}

// Changes ASCII letters alone, so the bytes of multi-byte characters stay intact. With both styles
// set, upper case wins.
std::string CaseOf(const WindowState& s, std::string text) {
  if (s.style & ES_UPPERCASE) {
    for (char& c : text)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  } else if (s.style & ES_LOWERCASE) {
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// A password is not put on the clipboard, and an empty selection leaves the clipboard's present
// content in place. The text is offered in two formats so that readers of either can take it; the
// clipboard owns the blocks once they are set.
void Copy(HWND h, const WindowState& s, const EditControl& m) {
  if ((s.style & ES_PASSWORD) || m.SelStart() == m.SelEnd()) return;
  const CString selected(s.text.Str().substr(m.SelStart(), m.SelEnd() - m.SelStart()));
  if (!OpenClipboard(h)) return;
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, GlobalAllocUnicodeText(selected));
  SetClipboardData(CF_TEXT, GlobalAllocText(selected));
  CloseClipboard();
}

void Paste(HWND h, const WindowState& s) {
  if (IsReadOnly(s)) return;
  CString text;
  bool ok = false;
  // Unicode text is tried first; the plain format is used when the first is absent or cannot be
  // read.
  for (UINT format : {CF_UNICODETEXT, CF_TEXT}) {
    if (HGLOBAL block = GetClipboardData(format)) {
      ok = ReadTextBlock(block, format, kMaxExternalClipboardBytes, text);
      if (ok) break;
    }
  }
  if (!ok) return;
  std::string insert = text.Str();
  // A single-line edit takes what stands before the first line break. Without a break
  // find_first_of gives npos, and substr then keeps everything.
  if (!IsMultiLine(s)) insert = insert.substr(0, insert.find_first_of("\r\n"));
  ReplaceSelection(h, CaseOf(s, insert), true);
}

// Swaps the present text and selection with the saved ones. After typing "c" behind "ab", one undo
// gives "ab" and the next "abc" again, which is why canUndo stays true.
void Undo(HWND h) {
  WindowState* s = WM().Find(h);
  EditControl* m = ControlModel<EditControl>(h);
  if (!s || !m || !m->canUndo) return;
  // Undo is itself undone by the next undo, as the edit always did.
  CString text = m->undoText;
  const std::size_t anchor = m->undoAnchor, caret = m->undoCaret;
  m->undoText = s->text;
  m->undoAnchor = m->anchor;
  m->undoCaret = m->caret;
  StoreText(h, *s, text);
  m->anchor = CharBoundaryAt(s->text.Str(), anchor);
  m->caret = CharBoundaryAt(s->text.Str(), caret);
  m->modified = true;
  ScrollCaretIntoView(h, *s, *m);
  ControlChanged(h, ControlChange::Selection);
  NotifyChange(h);
}

// For Ctrl+Left: passes over spaces and punctuation first, then over the word before them. In "foo
// bar" position 4 leads to 0 and position 7 to 4.
std::size_t WordStart(const std::string& text, std::size_t pos) {
  while (pos > 0 && !IsWordChar(text[pos - 1])) pos = PrevCharBoundary(text, pos);
  while (pos > 0 && IsWordChar(text[pos - 1])) pos = PrevCharBoundary(text, pos);
  return pos;
}

// For Ctrl+Right: leaves the present word and then the gap, so it stops at the start of the next
// word. In "foo bar" position 0 leads to 4.
std::size_t WordEnd(const std::string& text, std::size_t pos) {
  while (pos < text.size() && IsWordChar(text[pos])) pos = NextCharBoundary(text, pos);
  while (pos < text.size() && !IsWordChar(text[pos])) pos = NextCharBoundary(text, pos);
  return pos;
}

// The combo box around an edit (its edit part), or null.
HWND ComboParent(const WindowState& s) {
  return s.parent && IsClassOf(s.parent, "COMBOBOX") ? s.parent : nullptr;
}

// A label edit of a list or tree: Enter and Esc end the editing there.
HWND LabelEditParent(const WindowState& s) {
  return s.parent && (IsClassOf(s.parent, "SysListView32") || IsClassOf(s.parent, "SysTreeView32"))
             ? s.parent
             : nullptr;
}

bool ComboDropped(const WindowState& s) {
  HWND combo = ComboParent(s);
  return combo && ::SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void PressKey(HWND h, WindowState& s, EditControl& m, UINT vk) {
  const std::string& text = s.text.Str();
  const bool shift = KeyDown(VK_SHIFT);
  const bool control = KeyDown(VK_CONTROL);
  // With Shift the anchor stays and the selection grows or shrinks; without it anchor and caret
  // land on the same place.
  auto moveTo = [&](std::size_t caret) { SetSelection(h, s, m, shift ? m.anchor : caret, caret); };
  switch (vk) {
    case VK_LEFT:
      // Without Shift, an arrow first closes a selection at the side it points to instead of
      // moving on from the caret.
      if (!shift && m.SelStart() != m.SelEnd()) return moveTo(m.SelStart());
      return moveTo(control ? WordStart(text, m.caret) : PrevCharBoundary(text, m.caret));
    case VK_RIGHT:
      if (!shift && m.SelStart() != m.SelEnd()) return moveTo(m.SelEnd());
      return moveTo(control ? WordEnd(text, m.caret) : NextCharBoundary(text, m.caret));
    case VK_HOME:
    case VK_END: {
      // In a multi-line edit Home and End stay on the display line, and Ctrl takes them to the
      // ends of the text.
      if (!IsMultiLine(s) || control) return moveTo(vk == VK_HOME ? 0 : text.size());
      const auto lines = ComputeLines(h, s, m);
      const EditLine& line = lines[static_cast<std::size_t>(LineOf(lines, m.caret))];
      return moveTo(vk == VK_HOME ? line.start : line.end);
    }
    case VK_UP:
    case VK_DOWN: {
      if (!IsMultiLine(s)) return;
      const auto lines = ComputeLines(h, s, m);
      const int line = LineOf(lines, m.caret);
      const int target = line + (vk == VK_UP ? -1 : 1);
      if (target < 0 || target >= static_cast<int>(lines.size())) return;
      // Up and Down aim for the same distance in pixels from the line's start, not the same
      // character count, so the caret stays roughly in its column with uneven letter widths. The
      // distance is measured anew at each press.
      const int x = WidthOf(h, s, m, lines[static_cast<std::size_t>(line)].start, m.caret);
      return moveTo(CharInLine(h, s, m, lines[static_cast<std::size_t>(target)], x));
    }
    case VK_DELETE:
      if (IsReadOnly(s)) return;
      if (shift) {
        Copy(h, s, m);
        ReplaceSelection(h, std::string(), true);
        return;
      }
      if (m.SelStart() == m.SelEnd()) {
        if (m.caret >= text.size()) return;
        // With nothing selected, the next character is selected first, so one routine handles both
        // kinds of deletion. At the end of the text there is nothing to take.
        m.anchor = NextCharBoundary(text, m.caret);
      }
      ReplaceSelection(h, std::string(), true);
      return;
    case VK_INSERT:
      if (control) Copy(h, s, m);
      if (shift) Paste(h, s);
      return;
    default:
      return;
  }
}

void OnChar(HWND h, WindowState& s, EditControl& m, char32_t ch) {
  switch (ch) {
    case 1:  // Ctrl+A
      SetSelection(h, s, m, 0, s.text.Str().size());
      return;
    case 3:  // Ctrl+C
      Copy(h, s, m);
      return;
    case 22:  // Ctrl+V
      Paste(h, s);
      return;
    case 24:  // Ctrl+X
      if (IsReadOnly(s)) return;
      Copy(h, s, m);
      ReplaceSelection(h, std::string(), true);
      return;
    case 26:  // Ctrl+Z
      if (!IsReadOnly(s)) Undo(h);
      return;
    case 8: {  // Backspace
      if (IsReadOnly(s)) return;
      if (m.SelStart() == m.SelEnd()) {
        if (m.caret == 0) return;
        // The character before the caret is selected and then removed, the mirror of the Delete
        // key.
        m.anchor = PrevCharBoundary(s.text.Str(), m.caret);
      }
      ReplaceSelection(h, std::string(), true);
      return;
    }
    case '\r':
      // Enter is stored as a carriage return and line feed, which ComputeLines counts as one
      // break. A single-line edit ignores it.
      if (IsMultiLine(s) && !IsReadOnly(s)) ReplaceSelection(h, "\r\n", true);
      return;
    default:
      break;
  }
  // Control characters without a case above are dropped, such as Tab, Esc and the 127 that
  // Ctrl+Backspace sends.
  if (ch < 32 || ch == 127 || IsReadOnly(s)) return;
  if ((s.style & ES_NUMBER) && !(ch >= '0' && ch <= '9')) {
    MessageBeep(0);
    return;
  }
  ReplaceSelection(h, CaseOf(s, EncodeUtf8(ch)), true);
}

// Draws the visible lines from firstLine down, each in up to three pieces so the selection can
// have its own colours.
void Paint(HWND h, WindowState& s, EditControl& m) {
  CPaintDC dc(CWnd::FromHandle(h));
  const bool enabled = !(s.style & WS_DISABLED);
  HBRUSH brush =
      ControlColors(h, dc, enabled && !IsReadOnly(s) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
  CRect client = WM().GetClientRect(h);
  if (CBrush* b = CBrush::FromHandle(brush)) dc.FillRect(&client, b);
  if (!enabled) dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  CFont* font = CFont::FromHandle(ControlFontHandle(h));
  CFont* oldFont = dc.SelectObject(font);
  dc.SetBkMode(TRANSPARENT);
  const CRect fmt = FormatRect(h, m);
  // Set after the background is filled, so the margins are painted while scrolled text cannot run
  // over them.
  dc.IntersectClipRect(fmt);
  // The selection is hidden without the focus unless ES_NOHIDESEL asks for it to stay.
  const bool showSelection =
      (WM().GetFocus() == h || (s.style & ES_NOHIDESEL)) && m.SelStart() != m.SelEnd();
  // Kept because the loop changes the DC's colour for selected pieces and has to return to this
  // one.
  const COLORREF textColor = dc.GetTextColor();
  const int height = LineHeight(h);
  const int top = TextTop(h, s);
  const auto lines = ComputeLines(h, s, m);
  for (std::size_t i = IsMultiLine(s) ? static_cast<std::size_t>(m.firstLine) : 0; i < lines.size();
       ++i) {
    const EditLine& line = lines[i];
    const int y = IsMultiLine(s) ? (static_cast<int>(i) - m.firstLine) * height : top;
    if (y >= client.bottom) break;
    int x = LineLeft(h, s, m, line);
    // Before the selection, the selection, after it.
    const std::size_t cuts[] = {line.start, std::clamp(m.SelStart(), line.start, line.end),
                                std::clamp(m.SelEnd(), line.start, line.end), line.end};
    for (int part = 0; part < 3; ++part) {
      if (cuts[part] >= cuts[part + 1]) continue;
      const std::string piece = DisplayText(s, m, cuts[part], cuts[part + 1]);
      const int pieceWidth = ControlTextWidth(h, piece);
      const bool selected = part == 1 && showSelection;
      if (selected) {
        dc.FillSolidRect(CRect(x, y, x + pieceWidth, y + height), GetSysColor(COLOR_HIGHLIGHT));
        dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
      } else {
        dc.SetTextColor(textColor);
      }
      dc.TextOut(x, y, CString(piece));
      x += pieceWidth;
    }
  }
  dc.SelectObject(oldFont);
}

// Tells a dialog which keys to leave to the edit. In an open combo list or a label edit, Enter and
// Esc must arrive here rather than press the dialog's buttons. Otherwise Enter is claimed just for
// a multi-line edit with ES_WANTRETURN; the message pointer may be null when the dialog asks in
// general.
UINT DialogCode(const WindowState& s, LPARAM lParam) {
  UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  if (ComboDropped(s) || LabelEditParent(s)) code |= DLGC_WANTALLKEYS;
  if (IsMultiLine(s) && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN &&
      (s.style & ES_WANTRETURN)) {
    code |= DLGC_WANTALLKEYS;
  }
  return code;
}

}  // namespace

// Entry point for code outside this file. A window that is gone or is not an edit gives an empty
// list.
std::vector<EditLine> EditLines(HWND h) {
  WindowState* s = WM().Find(h);
  EditControl* m = ControlModel<EditControl>(h);
  if (!s || !m) return {};
  return ComputeLines(h, *s, *m);
}

std::size_t EditCharFromPoint(HWND h, CPoint client) {
  WindowState* s = WM().Find(h);
  EditControl* m = ControlModel<EditControl>(h);
  return s && m ? CharFromPoint(h, *s, *m, client) : 0;
}

namespace {

LRESULT OnNcCreate(Msg& c) {
  if (c.s->style & ES_PASSWORD) c.m->passwordChar = U'*';
  // Taken from the style at creation, and later used by FollowBars to decide whether the edit
  // keeps a bar.
  c.m->vScrollBar = IsMultiLine(*c.s) && (c.s->style & WS_VSCROLL);
  return TRUE;
}

// A text set from outside is a fresh start: no limit applies, the undo step is dropped, the caret
// goes to the front and the modified flag is cleared. The parent still hears of the change.
LRESULT OnSetText(Msg& c) {
  CString newText = TextOfParam(c.lParam);
  c.m->canUndo = false;
  StoreText(c.h, *c.s, std::move(newText));
  c.m->anchor = c.m->caret = 0;
  c.m->scrollX = 0;
  c.m->firstLine = 0;
  c.m->modified = false;
  ControlChanged(c.h, ControlChange::Selection);
  NotifyChange(c.h);
  return TRUE;
}

LRESULT OnKeyDown(Msg& c) {
  // The edit part of a combo box leaves list keys to the combo.
  const bool listKey = c.wParam == VK_UP || c.wParam == VK_DOWN || c.wParam == VK_PRIOR ||
                       c.wParam == VK_NEXT || c.wParam == VK_F4 ||
                       ((c.wParam == VK_RETURN || c.wParam == VK_ESCAPE) && ComboDropped(*c.s));
  // Tested before the WM_SYSKEYDOWN case below, so that Alt+Down reaches the combo box as well.
  if (HWND combo = ComboParent(*c.s); combo && listKey) {
    return ::SendMessage(combo, c.msg, c.wParam, c.lParam);
  }
  if (c.msg == WM_SYSKEYDOWN) return c.Default();
  if (HWND owner = LabelEditParent(*c.s);
      owner && (c.wParam == VK_RETURN || c.wParam == VK_ESCAPE)) {
    ::SendMessage(owner, WM_ORV_ENDLABELEDIT, c.wParam == VK_RETURN ? 1 : 0, 0);
    return 0;
  }
  PressKey(c.h, *c.s, *c.m, static_cast<UINT>(c.wParam));
  return 0;
}

// A press soon after a double click, near where it was: the third click of a triple click.
bool IsThirdClick(EditControl& m, CPoint at) {
  // A tick of -1 means no double click is waiting. The test for a negative span covers a tick
  // later than the present one.
  const std::int64_t since = GetClock().TickMs() - m.doubleClickTick;
  const bool third =
      m.doubleClickTick >= 0 && since >= 0 &&
      since <= static_cast<std::int64_t>(GetDoubleClickTime()) &&
      std::abs(at.x - m.doubleClickPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
      std::abs(at.y - m.doubleClickPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  // Cleared whatever the result, so a fourth quick click counts as an ordinary press.
  m.doubleClickTick = -1;
  return third;
}

LRESULT OnLButtonDown(Msg& c) {
  if (WM().GetFocus() != c.h) WM().SetFocus(c.h);
  // Taking the focus runs other handlers, so the edit is looked up again in case it is gone.
  if (!(c.s = WM().Find(c.h)) || !(c.m = ControlModel<EditControl>(c.h))) return 0;
  const CPoint at(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  if (IsThirdClick(*c.m, at)) {
    // A triple click selects the line, which is the whole text of a single-line edit.
    const auto lines = ComputeLines(c.h, *c.s, *c.m);
    const EditLine& line = lines[static_cast<std::size_t>(LineOf(lines, c.m->caret))];
    SetSelection(c.h, *c.s, *c.m, line.start, line.end);
    // Returns without tracking, so a small move of the mouse does not shrink the selected line.
    return 0;
  }
  const std::size_t pos = CharFromPoint(c.h, *c.s, *c.m, at);
  // With Shift the old anchor stays and the selection reaches to the click; otherwise a new one
  // starts there.
  SetSelection(c.h, *c.s, *c.m, (c.wParam & MK_SHIFT) ? c.m->anchor : pos, pos);
  c.m->tracking = true;
  // Capture keeps mouse moves coming while the drag is outside the edit.
  WM().SetCapture(c.h);
  return 0;
}

LRESULT OnMouseMove(Msg& c) {
  if (c.m->tracking && WM().GetCapture() == c.h) {
    SetSelection(
        c.h, *c.s, *c.m, c.m->anchor,
        CharFromPoint(c.h, *c.s, *c.m, CPoint(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam))));
  }
  return 0;
}

LRESULT OnLButtonUp(Msg& c) {
  if (c.m->tracking) {
    c.m->tracking = false;
    if (WM().GetCapture() == c.h) WM().ReleaseCapture();
  }
  return 0;
}

// Grows from the click in both directions over word characters. Where neither side has one, the
// selection is empty at the click. Time and place are kept for IsThirdClick.
LRESULT OnLButtonDblClk(Msg& c) {
  const std::string& text = c.s->text.Str();
  const std::size_t pos =
      CharFromPoint(c.h, *c.s, *c.m, CPoint(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam)));
  std::size_t start = pos, end = pos;
  while (start > 0 && IsWordChar(text[start - 1])) start = PrevCharBoundary(text, start);
  while (end < text.size() && IsWordChar(text[end])) end = NextCharBoundary(text, end);
  SetSelection(c.h, *c.s, *c.m, start, end);
  c.m->doubleClickTick = GetClock().TickMs();
  c.m->doubleClickPoint = CPoint(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  return 0;
}

// The capture has gone, perhaps to another window, so the drag ends even without a button release.
LRESULT OnCaptureChanged(Msg& c) {
  c.m->tracking = false;
  return 0;
}

// The focused edit's caret: a line tall, before the character at the caret position.
void PlaceCaret(HWND h) {
  WindowState* s = WM().Find(h);
  EditControl* m = ControlModel<EditControl>(h);
  // The caret is shared by all windows, so it is moved just while this edit owns it. The lookup
  // also covers an edit destroyed by the message just handled.
  if (!s || !m || GetCaretState().owner != h) return;
  const CPoint at = PosFromChar(h, *s, *m, m->caret);
  SetCaretPos(at.x, at.y);
}

// A new caret starts hidden, so it is put in place before it is shown.
void MakeCaret(HWND h) {
  CreateCaret(h, nullptr, 1, LineHeight(h));
  PlaceCaret(h);
  ShowCaret(h);
}

LRESULT OnSetFocus(Msg& c) {
  MakeCaret(c.h);
  ControlChanged(c.h, ControlChange::Selection);
  NotifyParentCommand(c.h, EN_SETFOCUS);
  return 0;
}

LRESULT OnKillFocus(Msg& c) {
  c.m->tracking = false;
  // Another window may already have made its own caret, which must not be destroyed.
  if (GetCaretState().owner == c.h) DestroyCaret();
  ControlChanged(c.h, ControlChange::Selection);
  NotifyParentCommand(c.h, EN_KILLFOCUS);
  return 0;
}

LRESULT OnSetFont(Msg& c) {
  c.Default();
  if ((c.s = WM().Find(c.h))) ScrollCaretIntoView(c.h, *c.s, *c.m);
  // A new font may make the lines taller.
  if (GetCaretState().owner == c.h) MakeCaret(c.h);
  return 0;
}

LRESULT OnCut(Msg& c) {
  if (!IsReadOnly(*c.s)) {
    Copy(c.h, *c.s, *c.m);
    ReplaceSelection(c.h, std::string(), true);
  }
  return 0;
}

LRESULT OnClear(Msg& c) {
  if (!IsReadOnly(*c.s)) ReplaceSelection(c.h, std::string(), true);
  return 0;
}

LRESULT OnUndo(Msg& c) {
  Undo(c.h);
  return c.m->canUndo ? TRUE : FALSE;
}

// The pointers receive the full offsets. The packed result has 16 bits for each, so larger values
// are held at 65535 instead of wrapping: 70000 would otherwise read as 4464.
LRESULT OnGetSel(Msg& c) {
  const std::size_t start = c.m->SelStart(), end = c.m->SelEnd();
  if (c.wParam) *reinterpret_cast<DWORD*>(c.wParam) = static_cast<DWORD>(start);
  if (c.lParam) *reinterpret_cast<DWORD*>(c.lParam) = static_cast<DWORD>(end);
  return static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(std::min<std::size_t>(start, 0xFFFF)),
                                       static_cast<unsigned>(std::min<std::size_t>(end, 0xFFFF))));
}

LRESULT OnSetSel(Msg& c) {
  const std::string& text = c.s->text.Str();
  // The parameter is unsigned, so it is made signed first to recognise -1.
  const auto start = static_cast<long long>(static_cast<LPARAM>(c.wParam));
  const auto end = static_cast<long long>(c.lParam);
  // A start of -1 removes the selection at the caret. An end of -1 means the end of the text, so 0
  // and -1 select everything. A start beyond the end is allowed and puts the caret before the
  // anchor.
  if (start == -1) {
    SetSelection(c.h, *c.s, *c.m, c.m->caret, c.m->caret);
  } else if (end == -1) {
    SetSelection(c.h, *c.s, *c.m, static_cast<std::size_t>(std::max<long long>(0, start)),
                 text.size());
  } else {
    SetSelection(c.h, *c.s, *c.m, static_cast<std::size_t>(std::max<long long>(0, start)),
                 static_cast<std::size_t>(std::max<long long>(0, end)));
  }
  return 0;
}

// Counts as user input, so the text limit applies. wParam decides whether the change can be
// undone.
LRESULT OnReplaceSel(Msg& c) {
  std::string insert = TextOfParam(c.lParam).Str();
  if (!IsMultiLine(*c.s)) insert = insert.substr(0, insert.find_first_of("\r\n"));
  if (!ReplaceSelection(c.h, insert, true, c.wParam != 0)) {
    // Even an empty replacement of an empty selection is a change the parent hears of.
    if (insert.empty() && IsWindow(c.h)) NotifyChange(c.h);
  }
  return 0;
}

// Zero or a value too large means the highest limit. Text already longer is not cut; it just
// cannot grow.
LRESULT OnLimitText(Msg& c) {
  c.m->limit = c.wParam == 0 || c.wParam > 0x7FFFFFFE ? 0x7FFFFFFE : static_cast<int>(c.wParam);
  return 0;
}

LRESULT OnSetReadOnly(Msg& c) {
  WM().SetStyle(
      c.h, c.wParam ? (c.s->style | ES_READONLY) : (c.s->style & ~static_cast<DWORD>(ES_READONLY)));
  WM().Invalidate(c.h, nullptr, true);
  return TRUE;
}

// The flags in wParam choose which margins change; the low word is the left one and the high word
// the right. 0xFFFF gives 1 pixel.
LRESULT OnSetMargins(Msg& c) {
  if (c.wParam & EC_LEFTMARGIN) c.m->leftMargin = LOWORD(c.lParam) == 0xFFFF ? 1 : LOWORD(c.lParam);
  if (c.wParam & EC_RIGHTMARGIN)
    c.m->rightMargin = HIWORD(c.lParam) == 0xFFFF ? 1 : HIWORD(c.lParam);
  // The margins change the width, which can move the wrapping and so the caret's line.
  ScrollCaretIntoView(c.h, *c.s, *c.m);
  WM().Invalidate(c.h, nullptr, true);
  return 0;
}

LRESULT OnGetMargins(Msg& c) {
  return static_cast<LRESULT>(
      MAKELONG(static_cast<unsigned>(c.m->leftMargin), static_cast<unsigned>(c.m->rightMargin)));
}

LRESULT OnScrollCaret(Msg& c) {
  ScrollCaretIntoView(c.h, *c.s, *c.m);
  WM().Invalidate(c.h, nullptr, true);
  return TRUE;
}

LRESULT OnSetModify(Msg& c) {
  c.m->modified = c.wParam != 0;
  return 0;
}

LRESULT OnEmptyUndoBuffer(Msg& c) {
  c.m->canUndo = false;
  return 0;
}

// Zero turns masking off by removing the style. The style decides whether text is masked; the
// character just says with what.
LRESULT OnSetPasswordChar(Msg& c) {
  c.m->passwordChar = static_cast<char32_t>(c.wParam);
  WM().SetStyle(
      c.h, c.wParam ? (c.s->style | ES_PASSWORD) : (c.s->style & ~static_cast<DWORD>(ES_PASSWORD)));
  WM().Invalidate(c.h, nullptr, true);
  return 0;
}

LRESULT OnGetPasswordChar(Msg& c) {
  return (c.s->style & ES_PASSWORD) ? static_cast<LRESULT>(c.m->passwordChar) : 0;
}

// Gives the byte offset where a display line starts; -1 asks for the caret's line, and a line that
// does not exist returns -1.
LRESULT OnLineIndex(Msg& c) {
  const auto lines = ComputeLines(c.h, *c.s, *c.m);
  int line = static_cast<int>(static_cast<LPARAM>(c.wParam));
  if (line == -1) line = LineOf(lines, c.m->caret);
  if (line < 0 || line >= static_cast<int>(lines.size())) return -1;
  return static_cast<LRESULT>(lines[static_cast<std::size_t>(line)].start);
}

LRESULT OnLineFromChar(Msg& c) {
  const auto lines = ComputeLines(c.h, *c.s, *c.m);
  const auto pos = static_cast<long long>(static_cast<LPARAM>(c.wParam));
  return LineOf(lines, pos < 0 ? c.m->caret : static_cast<std::size_t>(pos));
}

// Takes a character position, not a line number, and gives the length in bytes of the display line
// around it, without its break.
LRESULT OnLineLength(Msg& c) {
  const auto lines = ComputeLines(c.h, *c.s, *c.m);
  const auto pos = static_cast<long long>(static_cast<LPARAM>(c.wParam));
  const EditLine& line = lines[static_cast<std::size_t>(
      LineOf(lines, pos < 0 ? c.m->caret : static_cast<std::size_t>(pos)))];
  return static_cast<LRESULT>(line.end - line.start);
}

LRESULT OnGetLine(Msg& c) {
  const std::string& text = c.s->text.Str();
  const auto lines = ComputeLines(c.h, *c.s, *c.m);
  const auto line = static_cast<std::size_t>(c.wParam);
  char* buffer = reinterpret_cast<char*>(c.lParam);
  if (!buffer || line >= lines.size()) return 0;
  // The buffer's first word holds its size; the line is copied without a NUL.
  const std::size_t room = *reinterpret_cast<const WORD*>(buffer);
  const std::size_t n =
      CharBoundaryAt(text, std::min(lines[line].end, lines[line].start + room)) - lines[line].start;
  std::copy_n(text.data() + lines[line].start, n, buffer);
  return static_cast<LRESULT>(n);
}

// Moves by a signed number of display lines and ignores sideways scrolling. The last line may
// become the top one: of 10 lines, 7 plus 5 gives 9.
LRESULT OnLineScroll(Msg& c) {
  if (IsMultiLine(*c.s)) {
    c.m->firstLine =
        std::clamp(c.m->firstLine + static_cast<int>(c.lParam), 0,
                   std::max(0, static_cast<int>(ComputeLines(c.h, *c.s, *c.m).size()) - 1));
    ControlChanged(c.h, ControlChange::Scroll);
  }
  return TRUE;
}

// Counts whole lines, so a line cut off at the bottom is left out; the least is 1.
int VisibleLines(HWND h) { return std::max(1, WM().GetClientRect(h).Height() / LineHeight(h)); }

LRESULT OnVScroll(Msg& c) {
  if (!IsMultiLine(*c.s)) return 0;
  return ScrollLines(c.h, c.wParam, c.m->firstLine,
                     static_cast<int>(ComputeLines(c.h, *c.s, *c.m).size()), VisibleLines(c.h));
}

// A multi-line edit made with a vertical bar keeps it, greyed while all its lines fit.
void FollowBars(HWND h) {
  WindowState* s = WM().Find(h);
  EditControl* m = ControlModel<EditControl>(h);
  // Edits without a bar leave before the lines are computed, which matters as this runs after each
  // message.
  if (!s || !m || s->destroying || !m->vScrollBar) return;
  const int count = static_cast<int>(ComputeLines(h, *s, *m).size());
  FollowScrollBar(h, SB_VERT, count, VisibleLines(h), m->firstLine, true);
}

LRESULT OnPosFromChar(Msg& c) {
  const std::string& text = c.s->text.Str();
  const CPoint pt =
      PosFromChar(c.h, *c.s, *c.m, CharBoundaryAt(text, static_cast<std::size_t>(c.wParam)));
  // Each coordinate is cut to 16 bits, so a caller must read them as signed to get the negative
  // ones of scrolled-off text.
  return static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(pt.x), static_cast<unsigned>(pt.y)));
}

// The low word is the position, held at 65535; the high word is the line counted from the start of
// the text, not from the first visible line.
LRESULT OnCharFromPos(Msg& c) {
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  const std::size_t pos = CharFromPoint(c.h, *c.s, *c.m, pt);
  const auto lines = ComputeLines(c.h, *c.s, *c.m);
  return static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(std::min<std::size_t>(pos, 0xFFFF)),
                                       static_cast<unsigned>(LineOf(lines, pos))));
}

LRESULT OnGetRect(Msg& c) {
  if (c.lParam) *reinterpret_cast<CRect*>(c.lParam) = FormatRect(c.h, *c.m);
  return 0;
}

LRESULT Dispatch(Msg& c) {
  switch (c.msg) {
    case WM_NCCREATE:
      return OnNcCreate(c);
    case WM_SETTEXT:
      return OnSetText(c);
    case WM_GETDLGCODE:
      return DialogCode(*c.s, c.lParam);
    case WM_CHAR:
      OnChar(c.h, *c.s, *c.m, static_cast<char32_t>(c.wParam));
      return 0;
    case WM_VSCROLL:
      return OnVScroll(c);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return OnKeyDown(c);
    case WM_LBUTTONDOWN:
      return OnLButtonDown(c);
    case WM_MOUSEMOVE:
      return OnMouseMove(c);
    case WM_LBUTTONUP:
      return OnLButtonUp(c);
    case WM_LBUTTONDBLCLK:
      return OnLButtonDblClk(c);
    case WM_CAPTURECHANGED:
      return OnCaptureChanged(c);
    case WM_SETFOCUS:
      return OnSetFocus(c);
    case WM_KILLFOCUS:
      return OnKillFocus(c);
    case WM_ENABLE:
      WM().Invalidate(c.h, nullptr, true);
      return 0;
    case WM_SETFONT:
      return OnSetFont(c);
    case WM_ERASEBKGND:
      // Paint fills the client area itself, so a separate erase would just flicker.
      return TRUE;
    case WM_PAINT:
      Paint(c.h, *c.s, *c.m);
      return 0;
    case WM_COPY:
      Copy(c.h, *c.s, *c.m);
      return 0;
    case WM_CUT:
      return OnCut(c);
    case WM_PASTE:
      Paste(c.h, *c.s);
      return 0;
    case WM_CLEAR:
      return OnClear(c);
    case WM_UNDO:
    case EM_UNDO:
      return OnUndo(c);
    case EM_GETSEL:
      return OnGetSel(c);
    case EM_SETSEL:
      return OnSetSel(c);
    case EM_REPLACESEL:
      return OnReplaceSel(c);
    case EM_LIMITTEXT:
      return OnLimitText(c);
    case EM_GETLIMITTEXT:
      return c.m->limit;
    case EM_SETREADONLY:
      return OnSetReadOnly(c);
    case EM_SETMARGINS:
      return OnSetMargins(c);
    case EM_GETMARGINS:
      return OnGetMargins(c);
    case EM_SCROLLCARET:
      return OnScrollCaret(c);
    case EM_GETMODIFY:
      return c.m->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      return OnSetModify(c);
    case EM_CANUNDO:
      return c.m->canUndo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
      return OnEmptyUndoBuffer(c);
    case EM_SETPASSWORDCHAR:
      return OnSetPasswordChar(c);
    case EM_GETPASSWORDCHAR:
      return OnGetPasswordChar(c);
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(ComputeLines(c.h, *c.s, *c.m).size());
    case EM_LINEINDEX:
      return OnLineIndex(c);
    case EM_LINEFROMCHAR:
      return OnLineFromChar(c);
    case EM_LINELENGTH:
      return OnLineLength(c);
    case EM_GETLINE:
      return OnGetLine(c);
    case EM_GETFIRSTVISIBLELINE:
      return IsMultiLine(*c.s) ? c.m->firstLine : 0;
    case EM_LINESCROLL:
      return OnLineScroll(c);
    case EM_POSFROMCHAR:
      return OnPosFromChar(c);
    case EM_CHARFROMPOS:
      return OnCharFromPos(c);
    case EM_GETRECT:
      return OnGetRect(c);
    default:
      return c.Default();
  }
}

}  // namespace

namespace {

// Painting, questions and the mouse passing over move nothing: placing the caret measures the
// lines, which a long multi-line text makes dear.
bool MayMoveCaret(HWND h, UINT msg) {
  switch (msg) {
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_NCPAINT:
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETDLGCODE:
    case WM_GETFONT:
      return false;
    case WM_MOUSEMOVE: {
      const EditControl* m = ControlModel<EditControl>(h);
      // A moving mouse changes the selection just during a drag; otherwise the measuring can be
      // saved.
      return m && m->tracking;
    }
    default:
      // Unlisted messages count as moving the caret: a needless placing costs time, while a missed
      // one would leave the caret in the wrong spot.
      return true;
  }
}

}  // namespace

LRESULT EditControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DispatchToControl(h, msg, wParam, lParam, Dispatch);
  // Runs before the caret is placed, since a bar can change the width and with it the wrapping.
  // The message may have destroyed the window, which both helpers check for themselves.
  FollowBars(h);
  // Whatever moved the text (typing, selecting, scrolling, a new text) moved the caret too.
  if (MayMoveCaret(h, msg)) PlaceCaret(h);
  return result;
}
