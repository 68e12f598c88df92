/*
 * Wraps an edit control by sending EM_ and clipboard messages, leaving text, selection and undo
 * state in the control. Character positions count from the start of the whole text, so line work
 * goes from a line number through LineIndex to a position and from there to LineLength. Reading a
 * line combines these with the buffer protocol of EM_GETLINE.
 */
#include "platform/ui/wrappers/Edit.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CWnd::Create("EDIT", nullptr, style, rect, parent, id);
}

// Fetches both ends as full 32-bit values; the packed overload below has just 16 bits for each.
void CEdit::GetSel(int& start, int& end) const {
  DWORD s = 0, e = 0;
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  start = static_cast<int>(s);
  end = static_cast<int>(e);
}

DWORD CEdit::GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }

void CEdit::SetSel(int start, int end, BOOL noScroll) {
  // (0, -1) selects everything, and a start of -1 removes the selection.
  SendMessage(EM_SETSEL, static_cast<WPARAM>(static_cast<LPARAM>(start)), end);
  if (!noScroll) SendMessage(EM_SCROLLCARET);
}

void CEdit::SetSel(DWORD selection, BOOL noScroll) {
  // The casts to short restore the sign: a high word of 0xFFFF becomes -1, meaning the end of the
  // text, and not 65535.
  SetSel(static_cast<short>(LOWORD(selection)), static_cast<short>(HIWORD(selection)), noScroll);
}

void CEdit::ReplaceSel(const char* text, BOOL canUndo) {
  // Null is sent as an empty string, which deletes the selection.
  SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text ? text : ""));
}

void CEdit::Clear() { SendMessage(WM_CLEAR); }
void CEdit::Copy() { SendMessage(WM_COPY); }
void CEdit::Cut() { SendMessage(WM_CUT); }
void CEdit::Paste() { SendMessage(WM_PASTE); }
BOOL CEdit::Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
BOOL CEdit::CanUndo() const { return static_cast<BOOL>(SendMessage(EM_CANUNDO)); }
void CEdit::EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
void CEdit::LimitText(int chars) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(chars)); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
BOOL CEdit::SetReadOnly(BOOL readOnly) {
  return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly));
}

void CEdit::SetMargins(UINT left, UINT right) {
  // Both flags are set, so each call replaces both margins.
  SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(left, right));
}

DWORD CEdit::GetMargins() const { return static_cast<DWORD>(SendMessage(EM_GETMARGINS)); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
void CEdit::SetModify(BOOL modified) { SendMessage(EM_SETMODIFY, modified); }
void CEdit::SetPasswordChar(char ch) {
  // Going through unsigned char stops sign extension: 0xB7 stays 0xB7 where char is signed.
  SendMessage(EM_SETPASSWORDCHAR, static_cast<unsigned char>(ch));
}
char CEdit::GetPasswordChar() const { return static_cast<char>(SendMessage(EM_GETPASSWORDCHAR)); }
int CEdit::GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
// Line -1 means the line with the caret; a line past the end gives -1.
int CEdit::LineIndex(int line) const {
  return static_cast<int>(
      SendMessage(EM_LINEINDEX, static_cast<WPARAM>(static_cast<LPARAM>(line))));
}
// Takes a character position, not a line number; any position within the line will do.
int CEdit::LineLength(int charIndex) const {
  return static_cast<int>(
      SendMessage(EM_LINELENGTH, static_cast<WPARAM>(static_cast<LPARAM>(charIndex))));
}
int CEdit::LineFromChar(int charIndex) const {
  return static_cast<int>(
      SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(static_cast<LPARAM>(charIndex))));
}

int CEdit::GetLine(int line, char* buffer, int maxLength) const {
  // EM_GETLINE reads the buffer's capacity from its first WORD, so anything smaller than two bytes
  // cannot be used. The reply is the number of characters copied, and the control adds no
  // terminating zero.
  if (!buffer || maxLength < static_cast<int>(sizeof(WORD))) return 0;
  *reinterpret_cast<WORD*>(buffer) = static_cast<WORD>(std::min(maxLength, 0xFFFF));
  return static_cast<int>(
      SendMessage(EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer)));
}

CString CEdit::GetLine(int line) const {
  const int length = LineLength(LineIndex(line));
  if (LineIndex(line) < 0) return CString();
  // An empty line still needs room for the size WORD: length 0 gives 3 bytes, length 10 gives 11.
  std::vector<char> buffer(static_cast<std::size_t>(std::max(length, 2)) + 1, '\0');
  const int copied = GetLine(line, buffer.data(), static_cast<int>(buffer.size()));
  // The count sets the string's length, because the buffer may still hold the size WORD after an
  // empty line.
  return CString(buffer.data(), copied);
}

int CEdit::GetFirstVisibleLine() const {
  return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE));
}
void CEdit::LineScroll(int lines, int chars) {
  // The message takes the horizontal amount first, the reverse of this method's parameters.
  SendMessage(EM_LINESCROLL, static_cast<WPARAM>(chars), lines);
}

CPoint CEdit::PosFromChar(UINT charIndex) const {
  const LRESULT r = SendMessage(EM_POSFROMCHAR, charIndex);
  // Characters scrolled out above or to the left have negative coordinates, which the casts to
  // short preserve.
  return CPoint(static_cast<short>(LOWORD(r)), static_cast<short>(HIWORD(r)));
}

// The reply packs the character index in the low word and the line in the high word, so callers
// must split it.
int CEdit::CharFromPos(CPoint pt) const {
  return static_cast<int>(SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y)));
}

// Gives the formatting rectangle in which text is laid out, which can be smaller than the client
// area.
void CEdit::GetRect(CRect* rect) const {
  SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(rect));
}

CEdit* EditWrapperOf(HWND edit) { return WrapperOf<CEdit>(edit); }
