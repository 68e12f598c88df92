/*
 * Sends and reads an IPv4 address as one packed DWORD, with overloads that split it into four
 * bytes.
 */
#include "platform/ui/wrappers/IPAddressCtrl.h"

IMPLEMENT_DYNAMIC(CIPAddressCtrl, CWnd)

BOOL CIPAddressCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysIPAddress32", nullptr, style, rect, parent, id);
}
void CIPAddressCtrl::SetAddress(DWORD address) {
  SendMessage(IPM_SETADDRESS, 0, static_cast<LPARAM>(address));
}
void CIPAddressCtrl::SetAddress(BYTE b1, BYTE b2, BYTE b3, BYTE b4) {
  // The first byte becomes the highest: 192, 168, 0, 1 is sent as 0xC0A80001.
  SetAddress(MAKEIPADDRESS(b1, b2, b3, b4));
}
int CIPAddressCtrl::GetAddress(DWORD& address) const {
  return static_cast<int>(SendMessage(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)));
}
int CIPAddressCtrl::GetAddress(BYTE& b1, BYTE& b2, BYTE& b3, BYTE& b4) const {
  DWORD address = 0;
  // The count is kept apart from the address, since a blank field and a typed 0 give the same
  // byte.
  const int filled = GetAddress(address);
  b1 = FIRST_IPADDRESS(address);
  b2 = SECOND_IPADDRESS(address);
  b3 = THIRD_IPADDRESS(address);
  b4 = FOURTH_IPADDRESS(address);
  return filled;
}
void CIPAddressCtrl::ClearAddress() { SendMessage(IPM_CLEARADDRESS); }
BOOL CIPAddressCtrl::IsBlank() const { return static_cast<BOOL>(SendMessage(IPM_ISBLANK)); }
