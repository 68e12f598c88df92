/*
 * Works a rich edit control through its messages, with text, selection and formats all held by the
 * control. The selection calls meet in the two CHARRANGE overloads, and GetSelText feeds the
 * selection it reads to GetTextRange, which clamps the range and sizes the buffer. Structures are
 * passed by address and need to live only until SendMessage returns.
 */
#include "platform/ui/wrappers/RichEditCtrl.h"

#include <vector>

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

namespace {
// Takes const void* so that constant text and writable structures go through one cast; the LPARAM
// no longer shows which it was.
LPARAM Ptr(const void* p) { return reinterpret_cast<LPARAM>(p); }
}  // namespace

BOOL CRichEditCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CWnd::Create("RichEdit20A", nullptr, style, rect, parent, id);
}

// The end is exclusive: 2 and 5 select three characters, and 0 and -1 select everything.
void CRichEditCtrl::SetSel(long start, long end) {
  CHARRANGE range{static_cast<LONG>(start), static_cast<LONG>(end)};
  SetSel(range);
}
void CRichEditCtrl::SetSel(CHARRANGE& range) { SendMessage(EM_EXSETSEL, 0, Ptr(&range)); }
void CRichEditCtrl::GetSel(long& start, long& end) const {
  CHARRANGE range;
  GetSel(range);
  start = range.cpMin;
  end = range.cpMax;
}
void CRichEditCtrl::GetSel(CHARRANGE& range) const { SendMessage(EM_EXGETSEL, 0, Ptr(&range)); }

CString CRichEditCtrl::GetSelText() const {
  CHARRANGE range;
  GetSel(range);
  CString text;
  GetTextRange(range.cpMin, range.cpMax, text);
  return text;
}

void CRichEditCtrl::ReplaceSel(const char* text, BOOL canUndo) {
  // Null is sent as an empty string, which deletes the selection.
  SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), Ptr(text ? text : ""));
}
void CRichEditCtrl::HideSelection(BOOL hide, BOOL permanent) {
  SendMessage(EM_HIDESELECTION, static_cast<WPARAM>(hide), permanent);
}
BOOL CRichEditCtrl::SetReadOnly(BOOL readOnly) {
  return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly)));
}
void CRichEditCtrl::LimitText(long chars) { SendMessage(EM_EXLIMITTEXT, 0, chars); }
// With systemColor nonzero the control uses the system window colour and ignores color. The
// previous colour is returned.
COLORREF CRichEditCtrl::SetBackgroundColor(BOOL systemColor, COLORREF color) {
  return static_cast<COLORREF>(
      SendMessage(EM_SETBKGNDCOLOR, static_cast<WPARAM>(systemColor), static_cast<LPARAM>(color)));
}
// The caller fills cbSize and dwMask first; only attributes named in the mask are changed.
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& format) {
  return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, Ptr(&format)));
}
BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& format) {
  return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, Ptr(&format)));
}
BOOL CRichEditCtrl::SetWordCharFormat(CHARFORMAT& format) { return SetSelectionCharFormat(format); }
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& format) const {
  return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, Ptr(&format)));
}
DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& format) const {
  return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, Ptr(&format)));
}
// Replaces the whole mask and returns the old one. To add one event, combine it with
// GetEventMask().
DWORD CRichEditCtrl::SetEventMask(DWORD mask) {
  return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, static_cast<LPARAM>(mask)));
}
DWORD CRichEditCtrl::GetEventMask() const {
  return static_cast<DWORD>(SendMessage(EM_GETEVENTMASK));
}
BOOL CRichEditCtrl::SetAutoURLDetect(BOOL detect) {
  // The message answers 0 for success, so the test turns that into TRUE.
  return SendMessage(EM_AUTOURLDETECT, static_cast<WPARAM>(detect)) == 0 ? TRUE : FALSE;
}
int CRichEditCtrl::GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
int CRichEditCtrl::LineIndex(int line) const {
  return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(line)));
}
long CRichEditCtrl::LineFromChar(long index) const {
  return static_cast<long>(SendMessage(EM_EXLINEFROMCHAR, 0, index));
}
int CRichEditCtrl::LineLength(int index) const {
  return static_cast<int>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(index)));
}

int CRichEditCtrl::GetTextRange(int first, int last, CString& text) const {
  const long length = GetTextLength();
  // A negative or too large end means the end of the text. With 10 characters, 4 and -1 become 4
  // to 10, giving a buffer of 6 * 4 + 1 = 25 bytes.
  if (last < 0 || last > length) last = static_cast<int>(length);
  if (first < 0) first = 0;
  // An empty or reversed range leaves here, so last - first below is always positive.
  if (first >= last) {
    text.Empty();
    return 0;
  }
  // Four bytes a character is room enough for any of them in UTF-8.
  std::vector<char> buffer(static_cast<std::size_t>(last - first) * 4 + 1, '\0');
  TEXTRANGE range;
  range.chrg = {first, last};
  range.lpstrText = buffer.data();
  const int n = static_cast<int>(SendMessage(EM_GETTEXTRANGE, 0, Ptr(&range)));
  // The count returned by the control sets the length, so n is in bytes and can exceed last -
  // first for non-ASCII text.
  text = CString(std::string(buffer.data(), static_cast<std::size_t>(n)));
  return n;
}

long CRichEditCtrl::GetTextLength() const {
  return static_cast<long>(SendMessage(EM_GETTEXTLENGTHEX));
}
// Returns the index of the first character that did not fit, which is where the next page starts.
// A null range tells the control to drop its cached formatting data.
long CRichEditCtrl::FormatRange(FORMATRANGE* range, BOOL display) {
  return static_cast<long>(SendMessage(EM_FORMATRANGE, static_cast<WPARAM>(display), Ptr(range)));
}
BOOL CRichEditCtrl::SetTargetDevice(HDC dc, long lineWidth) {
  return static_cast<BOOL>(
      SendMessage(EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(dc), lineWidth));
}
