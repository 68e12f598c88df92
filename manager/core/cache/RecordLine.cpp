/*
 * Builds lines by appending pairs to the caller's string and reads them back one pair at a time
 * through the message library's field parser.
 */
#include "manager/core/cache/RecordLine.h"

#include "msglib/core/BaseMsg.h"
#include "platform/base/Numbers.h"
#include "platform/base/Time.h"

namespace {
constexpr int kMaxValueChars = 1024;
constexpr int kMaxDateChars = 21;
}  // namespace

void AppendLineText(CString& line, int tag, const CString& value) {
  line += CString(FormatC("%d=", tag)) + value + "~";
}

void AppendLineNumber(CString& line, int tag, int value) {
  line += CString(FormatC("%d=%d~", tag, value));
}

void AppendLineAmount(CString& line, int tag, double value) {
  // 0.125 is exact in binary and could print as 0.12; moved up, it prints as 0.13.
  if (value != 0) value += 1e-15;
  line += CString(FormatC("%d=%.2lf~", tag, value));
}

bool ParseLine(const CString& line, const std::function<void(int tag, std::string_view)>& field) {
  const char* p = line.GetString();
  for (;;) {
    MsgTags tag;
    std::string_view value;
    const int used = CBaseMsg::OrvFieldParse(p, tag, value, kMaxValueChars);
    // Zero characters used ends the line normally; a negative count stops it as malformed.
    if (used == 0) return true;
    if (used < 0) return false;
    field(static_cast<int>(tag), value);
    p += used;
  }
}

CString TodayDateLine() {
  return CString("~") + CString(FormatLocalTime(GetClock().Now(), "%Y%m%d"));
}

// Position 1 skips the "~" that TodayDateLine puts first.
CString DateOfLine(const CString& line) { return line.Mid(1, kMaxDateChars); }
