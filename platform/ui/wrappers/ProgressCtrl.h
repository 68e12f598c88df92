/*
 * Declares a window wrapper that holds no range or position of its own; the control is asked each
 * time.
 */
#pragma once
// CProgressCtrl: the wrapper of a progress bar.

#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Wnd.h"

class CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)

 public:
  using CWnd::Create;
  // This overload would hide those of CWnd, hence the using line above it.
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
  void SetRange(short low, short high);
  void SetRange32(int low, int high);
  void GetRange(int& low, int& high) const;
  int SetPos(int pos);
  int GetPos() const;
  int OffsetPos(int delta);
  int SetStep(int step);
  int StepIt();
  COLORREF SetBarColor(COLORREF color);
  COLORREF SetBkColor(COLORREF color);
};
