#pragma once
// The date-time picker: a date or time shown in a format (short date, long date, time, or a
// custom one such as "HH:mm:ss"), edited field by field (arrows choose a field and step it,
// digits type it), kept inside an optional range. With DTS_SHOWNONE a check box in front turns
// the value off: the "no date" state (GDT_NONE). Each change the user makes is told with
// DTN_DATETIMECHANGE.

#include <vector>

#include "platform/base/String.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/WindowState.h"

class DateTimeControl : public WindowExtension {
 public:
  SYSTEMTIME value;
  bool valid = true;
  CString format;  // empty: the style's format
  bool hasMin = false;
  bool hasMax = false;
  SYSTEMTIME minimum;
  SYSTEMTIME maximum;
  int field = 0;  // the editable field the keys act on
  int typed = 0;  // digits typed into the field so far
  int typedDigits = 0;
};

LRESULT DateTimeControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The text the picker shows for a value in a format (the format's tokens: d dd ddd dddd M MM
// MMM MMMM y yy yyyy h hh H HH m mm s ss t tt, and 'quoted' text).
CString FormatDateTime(const SYSTEMTIME& value, const CString& format);
