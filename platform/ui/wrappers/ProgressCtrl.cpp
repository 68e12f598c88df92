/*
 * Drives a progress bar by turning calls into PBM_ messages. Range, position and step live in the
 * control and no copy is kept here, so a getter asks the control afresh. The window must exist
 * before any of these messages can reach it.
 */
#include "platform/ui/wrappers/ProgressCtrl.h"

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BOOL CProgressCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CWnd::Create("msctls_progress32", nullptr, style, rect, parent, id);
}
void CProgressCtrl::SetRange(short low, short high) {
  // Both limits share one LPARAM, low in the low word: 0 and 100 travel as 0x00640000. Limits
  // beyond 16 bits need SetRange32.
  SendMessage(PBM_SETRANGE, 0, MAKELPARAM(low, high));
}
void CProgressCtrl::SetRange32(int low, int high) {
  SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(static_cast<LPARAM>(low)), high);
}
void CProgressCtrl::GetRange(int& low, int& high) const {
  PBRANGE range;
  // TRUE only selects which limit the message returns, and that result is dropped; both limits
  // come from range.
  SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
  low = range.iLow;
  high = range.iHigh;
}
// Returns the position before the change, as OffsetPos and StepIt do.
int CProgressCtrl::SetPos(int pos) {
  return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(static_cast<LPARAM>(pos))));
}
int CProgressCtrl::GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
int CProgressCtrl::OffsetPos(int delta) {
  return static_cast<int>(
      SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(static_cast<LPARAM>(delta))));
}
int CProgressCtrl::SetStep(int step) {
  return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(static_cast<LPARAM>(step))));
}
int CProgressCtrl::StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
COLORREF CProgressCtrl::SetBarColor(COLORREF color) {
  return static_cast<COLORREF>(SendMessage(PBM_SETBARCOLOR, 0, static_cast<LPARAM>(color)));
}
COLORREF CProgressCtrl::SetBkColor(COLORREF color) {
  return static_cast<COLORREF>(SendMessage(PBM_SETBKCOLOR, 0, static_cast<LPARAM>(color)));
}
