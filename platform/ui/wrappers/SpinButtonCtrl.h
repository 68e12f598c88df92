#pragma once
// CSpinButtonCtrl: the wrapper of an up-down control.

#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Wnd.h"

class CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)

 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
  void SetRange(short lower, short upper);
  void SetRange32(int lower, int upper);
  DWORD GetRange() const;
  void GetRange32(int& lower, int& upper) const;
  int SetPos(int pos);
  // The position in the low word (as it always came).
  int GetPos() const;
  int SetPos32(int pos);
  int GetPos32(BOOL* error = nullptr) const;
  CWnd* SetBuddy(CWnd* buddy);
  CWnd* GetBuddy() const;
  int SetBase(int base);
  int GetBase() const;
  BOOL SetAccel(int count, UDACCEL* accel);
};
