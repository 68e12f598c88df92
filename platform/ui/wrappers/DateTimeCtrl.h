#pragma once
// CDateTimeCtrl: the wrapper of a date-time picker. A time of 0 (or a null pointer) stands for
// the "no date" state of pickers with a check box.

#include "platform/base/Time.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Wnd.h"

class CDateTimeCtrl : public CWnd {
  DECLARE_DYNAMIC(CDateTimeCtrl)

 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
  // GDT_VALID or GDT_NONE; a time of 0 for no date.
  DWORD GetTime(CTime& time) const;
  DWORD GetTime(SYSTEMTIME* time) const;
  BOOL SetTime(const CTime* time);
  BOOL SetTime(const SYSTEMTIME* time);
  BOOL SetFormat(const char* format);
  BOOL SetRange(const CTime* minimum, const CTime* maximum);
  DWORD GetRange(CTime* minimum, CTime* maximum) const;
};

SYSTEMTIME SystemTimeOf(const CTime& time);
CTime TimeOf(const SYSTEMTIME& time);
