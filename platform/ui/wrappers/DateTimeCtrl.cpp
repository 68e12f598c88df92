/*
 * Connects a date-time picker, which speaks SYSTEMTIME, with callers that use CTime. The two free
 * functions convert between the types, and the CTime overloads build on them and on the SYSTEMTIME
 * overloads that exchange messages with the control. Ranges travel as a pair, minimum first, with
 * flags telling which of the two count.
 */
#include "platform/ui/wrappers/DateTimeCtrl.h"

IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

SYSTEMTIME SystemTimeOf(const CTime& time) {
  SYSTEMTIME st;
  if (time.GetTime() == 0) return st;
  st.wYear = static_cast<WORD>(time.GetYear());
  st.wMonth = static_cast<WORD>(time.GetMonth());
  st.wDay = static_cast<WORD>(time.GetDay());
  st.wHour = static_cast<WORD>(time.GetHour());
  st.wMinute = static_cast<WORD>(time.GetMinute());
  st.wSecond = static_cast<WORD>(time.GetSecond());
  // CTime counts Sunday as 1 and SYSTEMTIME counts it as 0, so Wednesday goes from 4 to 3.
  st.wDayOfWeek = static_cast<WORD>(time.GetDayOfWeek() - 1);
  return st;
}

CTime TimeOf(const SYSTEMTIME& st) {
  // Year 0 is taken as no date and becomes the zero time.
  if (st.wYear == 0) return CTime();
  return CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

BOOL CDateTimeCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysDateTimePick32", nullptr, style, rect, parent, id);
}

DWORD CDateTimeCtrl::GetTime(CTime& time) const {
  SYSTEMTIME st;
  const DWORD state = GetTime(&st);
  // The structure is converted only when the control reports a valid date.
  time = state == GDT_VALID ? TimeOf(st) : CTime();
  return state;
}

DWORD CDateTimeCtrl::GetTime(SYSTEMTIME* time) const {
  return static_cast<DWORD>(SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(time)));
}

// A bare nullptr fits both overloads and does not compile; pass a typed null pointer to clear the
// date.
BOOL CDateTimeCtrl::SetTime(const CTime* time) {
  if (!time || time->GetTime() == 0)
    return static_cast<BOOL>(SendMessage(DTM_SETSYSTEMTIME, GDT_NONE));
  const SYSTEMTIME st = SystemTimeOf(*time);
  return SetTime(&st);
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* time) {
  if (!time) return static_cast<BOOL>(SendMessage(DTM_SETSYSTEMTIME, GDT_NONE));
  return static_cast<BOOL>(
      SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(time)));
}

// A null format brings back the control's default format.
BOOL CDateTimeCtrl::SetFormat(const char* format) {
  return static_cast<BOOL>(SendMessage(DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(format)));
}

BOOL CDateTimeCtrl::SetRange(const CTime* minimum, const CTime* maximum) {
  SYSTEMTIME range[2];
  WPARAM flags = 0;
  // A null or zero bound leaves its flag out; with only a minimum, flags is GDTR_MIN.
  if (minimum && minimum->GetTime()) {
    range[0] = SystemTimeOf(*minimum);
    flags |= GDTR_MIN;
  }
  if (maximum && maximum->GetTime()) {
    range[1] = SystemTimeOf(*maximum);
    flags |= GDTR_MAX;
  }
  return static_cast<BOOL>(SendMessage(DTM_SETRANGE, flags, reinterpret_cast<LPARAM>(range)));
}

DWORD CDateTimeCtrl::GetRange(CTime* minimum, CTime* maximum) const {
  SYSTEMTIME range[2];
  const DWORD flags =
      static_cast<DWORD>(SendMessage(DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(range)));
  // Either pointer may be null. A missing bound becomes the zero time, which SetRange again reads
  // as no bound.
  if (minimum) *minimum = (flags & GDTR_MIN) ? TimeOf(range[0]) : CTime();
  if (maximum) *maximum = (flags & GDTR_MAX) ? TimeOf(range[1]) : CTime();
  return flags;
}
