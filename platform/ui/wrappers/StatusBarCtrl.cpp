/*
 * Handles a status bar as numbered parts, each with its own text, icon and rectangle. Values are
 * packed into message words here and unpacked again on return. Reading text takes two messages,
 * the length first and then the characters.
 */
#include "platform/ui/wrappers/StatusBarCtrl.h"

#include <vector>

IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)

BOOL CStatusBarCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CWnd::Create("msctls_statusbar32", nullptr, style, rect, parent, id);
}
BOOL CStatusBarCtrl::SetText(const char* text, int part, int type) {
  // The part fills the low byte and the drawing type sits in the bits above it: part 1 with type
  // 0x200 is sent as 0x201.
  return static_cast<BOOL>(SendMessage(SB_SETTEXT, static_cast<WPARAM>((part & 0xFF) | type),
                                       reinterpret_cast<LPARAM>(text)));
}
CString CStatusBarCtrl::GetText(int part, int* type) const {
  // Must come before SB_GETTEXT, which is told no buffer size. A length of 5 gives 6 bytes, the
  // last for the terminator. This call also fills type.
  const int length = GetTextLength(part, type);
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  SendMessage(SB_GETTEXT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(buffer.data()));
  return CString(buffer.data());
}
int CStatusBarCtrl::GetTextLength(int part, int* type) const {
  const LRESULT r = SendMessage(SB_GETTEXTLENGTH, static_cast<WPARAM>(part));
  // The high word is the drawing type and the low word the length: 0x02000005 means type 0x200 and
  // 5 characters.
  if (type) *type = HIWORD(r);
  return LOWORD(r);
}
// Each entry of rights is the right edge of a part in client coordinates; -1 stretches that part
// to the end of the bar.
BOOL CStatusBarCtrl::SetParts(int count, const int* rights) {
  return static_cast<BOOL>(
      SendMessage(SB_SETPARTS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rights)));
}
int CStatusBarCtrl::GetParts(int count, int* rights) const {
  return static_cast<int>(
      SendMessage(SB_GETPARTS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rights)));
}
BOOL CStatusBarCtrl::GetRect(int part, CRect* rect) const {
  return static_cast<BOOL>(
      SendMessage(SB_GETRECT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(rect)));
}
BOOL CStatusBarCtrl::SetIcon(int part, HICON icon) {
  return static_cast<BOOL>(
      SendMessage(SB_SETICON, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(icon)));
}
HICON CStatusBarCtrl::GetIcon(int part) const {
  return reinterpret_cast<HICON>(SendMessage(SB_GETICON, static_cast<WPARAM>(part)));
}
void CStatusBarCtrl::SetMinHeight(int height) {
  SendMessage(SB_SETMINHEIGHT, static_cast<WPARAM>(height));
}
