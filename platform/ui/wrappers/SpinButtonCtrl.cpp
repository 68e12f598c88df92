/*
 * Controls an up-down control through UDM_ messages. Range and position each come in a 16-bit form
 * packed into words and a 32-bit form that carries whole ints. The buddy is the window paired with
 * the arrows; it travels as a handle and comes back as a wrapper through CWnd::FromHandle.
 */
#include "platform/ui/wrappers/SpinButtonCtrl.h"

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CWnd::Create("msctls_updown32", nullptr, style, rect, parent, id);
}
void CSpinButtonCtrl::SetRange(short lower, short upper) {
  // The upper limit goes in the low word, the reverse of the progress bar: 0 to 100 travels as
  // 0x00000064.
  SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower));
}
void CSpinButtonCtrl::SetRange32(int lower, int upper) {
  SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(static_cast<LPARAM>(lower)), upper);
}
// The result is still packed, upper limit in the low word and lower in the high word; GetRange32
// gives them apart.
DWORD CSpinButtonCtrl::GetRange() const { return static_cast<DWORD>(SendMessage(UDM_GETRANGE)); }
void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}
int CSpinButtonCtrl::SetPos(int pos) {
  // Only the low 16 bits of pos survive: 70000 would arrive as 4464. Use SetPos32 for such values.
  return static_cast<int>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(pos, 0)));
}
int CSpinButtonCtrl::GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }
int CSpinButtonCtrl::SetPos32(int pos) {
  return static_cast<int>(SendMessage(UDM_SETPOS32, 0, pos));
}
int CSpinButtonCtrl::GetPos32(BOOL* error) const {
  return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error)));
}
// Returns the previous buddy, not the new one.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  return CWnd::FromHandle(
      reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(SafeHwnd(buddy)))));
}
CWnd* CSpinButtonCtrl::GetBuddy() const {
  return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY)));
}
int CSpinButtonCtrl::SetBase(int base) {
  return static_cast<int>(SendMessage(UDM_SETBASE, static_cast<WPARAM>(base)));
}
int CSpinButtonCtrl::GetBase() const { return static_cast<int>(SendMessage(UDM_GETBASE)); }
BOOL CSpinButtonCtrl::SetAccel(int count, UDACCEL* accel) {
  // accel must point to at least count entries.
  return static_cast<BOOL>(
      SendMessage(UDM_SETACCEL, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(accel)));
}
