#pragma once
// The "tag=value~" lines of the cache's local data files (local account figures, master
// groups): numbers in the C locale, amounts with two decimals.

#include <functional>
#include <string_view>

#include "platform/base/String.h"

// "%d=%s~".
void AppendLineText(CString& line, int tag, const CString& value);
// "%d=%d~".
void AppendLineNumber(CString& line, int tag, int value);
// "%d=%.2lf~" of an amount moved up by 1e-15 when not zero, so that halves round up.
void AppendLineAmount(CString& line, int tag, double value);
// Calls `field` for each pair in order; false at a malformed pair (the pairs before it were
// handed over).
bool ParseLine(const CString& line, const std::function<void(int tag, std::string_view)>& field);
// The date line that starts each file: "~" and "%Y%m%d" of today.
CString TodayDateLine();
// The date a "~" line carries, at most 21 characters of it.
CString DateOfLine(const CString& line);
