#pragma once
// CIPAddressCtrl: the wrapper of an IP address control.

#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Wnd.h"

class CIPAddressCtrl : public CWnd {
  DECLARE_DYNAMIC(CIPAddressCtrl)

 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
  void SetAddress(DWORD address);
  void SetAddress(BYTE b1, BYTE b2, BYTE b3, BYTE b4);
  // How many of the four fields are filled in; blank fields read 0.
  int GetAddress(DWORD& address) const;
  int GetAddress(BYTE& b1, BYTE& b2, BYTE& b3, BYTE& b4) const;
  void ClearAddress();
  BOOL IsBlank() const;
};
