/*
 * Runs a date-time picker whose text is cut into fields by a format string and edited one field at
 * a time. Parse turns the format into tokens; painting, mouse hits and key handling each parse it
 * again, so they agree on the layout without a cached copy. The model's field index counts
 * editable tokens alone, and typed and typedDigits hold a number still being entered. Key and
 * mouse edits build a changed copy of the value and pass it to UserSet, which clamps it to the
 * range and tells the parent if it differs. Values set by message are clamped too, but the parent
 * is not notified.
 */
#include "platform/ui/controls/DateTimeControl.h"

#include <algorithm>
#include <tuple>

#include "platform/base/Time.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

WindowManager& WM() { return WindowManager::Get(); }
using Msg = ControlMessage<DateTimeControl>;

enum class Field { Literal, Day, DayName, Month, Year, Hour12, Hour24, Minute, Second, AmPm };

// One piece of a parsed format. The width is the length of the letter run, which picks the style
// of the text (1 for "5", 2 for "05"); a quoted piece keeps 0. The literal is filled just for
// Field::Literal.
struct Token {
  Field field = Field::Literal;
  int width = 0;
  CString literal;
};

constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
// Width in pixels of the strip that holds the check box. Paint and OnLButtonDown both use it, so
// the box drawn and the area that toggles it stay together.
constexpr int kCheckWidth = 16;

// Reads the format from left to right, taking a quoted piece or a run of one repeated character as
// a token. "h:mm tt" gives Hour12 of width 1, ":", Minute of width 2, " " and AmPm of width 2.
std::vector<Token> Parse(const CString& format) {
  std::vector<Token> tokens;
  const std::string& f = format.Str();
  for (std::size_t i = 0; i < f.size();) {
    const char c = f[i];
    if (c == '\'') {
      const std::size_t end = f.find('\'', i + 1);
      Token t;
      // A quote with no closing partner takes the rest of the format as its text. Two quotes side
      // by side give an empty literal, which draws nothing.
      t.literal = CString(f.substr(i + 1, (end == std::string::npos ? f.size() : end) - i - 1));
      tokens.push_back(t);
      i = end == std::string::npos ? f.size() : end + 1;
      continue;
    }
    std::size_t run = i;
    while (run < f.size() && f[run] == c) ++run;
    const int count = static_cast<int>(run - i);
    Token t;
    t.width = count;
    switch (c) {
      case 'd':
        // One or two d's are the day of the month, three or more the weekday name, which is worked
        // out from the date and so cannot be edited.
        t.field = count >= 3 ? Field::DayName : Field::Day;
        break;
      case 'M':
        t.field = Field::Month;
        break;
      case 'y':
        t.field = Field::Year;
        break;
      case 'h':
        t.field = Field::Hour12;
        break;
      case 'H':
        t.field = Field::Hour24;
        break;
      case 'm':
        t.field = Field::Minute;
        break;
      case 's':
        t.field = Field::Second;
        break;
      case 't':
        t.field = Field::AmPm;
        break;
      default:
        // Letters without a meaning here are shown as they stand, like separators.
        t.literal = CString(f.substr(i, run - i));
        break;
    }
    tokens.push_back(t);
    i = run;
  }
  return tokens;
}

bool Editable(Field f) { return f != Field::Literal && f != Field::DayName; }

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A month outside 1 to 12 gives 31 rather than reading past the table.
int DaysIn(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 31;
  return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// Gives 0 for Sunday to 6 for Saturday. January and February count with the year before, so a leap
// day takes effect from March. For 29 February 2024: 2023 + 505 - 20 + 5 + 3 + 29 = 2545, and 2545
// % 7 = 4, a Thursday. The month must be 1 to 12, as it indexes the table.
int DayOfWeek(int year, int month, int day) {
  static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) --year;
  return (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
}

// Screens times that come in by message. Weekday and milliseconds are not looked at; ClampToRange
// works out the weekday afterwards.
bool IsValidTime(const SYSTEMTIME& st) {
  return st.wYear >= 1601 && st.wYear <= 9999 && st.wMonth >= 1 && st.wMonth <= 12 &&
         st.wDay >= 1 && st.wDay <= DaysIn(st.wYear, st.wMonth) && st.wHour < 24 &&
         st.wMinute < 60 && st.wSecond < 60;
}

// Tuples compare from the first element on, so the order year to second makes < and > mean earlier
// and later. Weekday and milliseconds take no part.
auto Key(const SYSTEMTIME& st) {
  return std::make_tuple(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

// Restores the two rules a field change can break: the day exists in its month, and the weekday
// matches the date. 31 January with the month set to 2 becomes the 28th, or the 29th in a leap
// year.
void Normalise(SYSTEMTIME& st) {
  st.wDay = static_cast<WORD>(std::min<int>(st.wDay, DaysIn(st.wYear, st.wMonth)));
  st.wDayOfWeek = static_cast<WORD>(DayOfWeek(st.wYear, st.wMonth, st.wDay));
}

// The maximum is tested last, so it wins if the two bounds cross.
void ClampToRange(DateTimeControl& m) {
  if (m.hasMin && Key(m.value) < Key(m.minimum)) m.value = m.minimum;
  if (m.hasMax && Key(m.value) > Key(m.maximum)) m.value = m.maximum;
  Normalise(m.value);
}

CString FormatOf(const WindowState& s, const DateTimeControl& m) {
  if (!m.format.IsEmpty()) return m.format;
  // DTS_TIMEFORMAT is made of more than one bit and shares one with DTS_UPDOWN, so all its bits
  // must be present; a plain & would turn a date picker with arrows into a time picker.
  if ((s.style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) return "h:mm:ss tt";
  if (s.style & DTS_LONGDATEFORMAT) return "dddd, MMMM d, yyyy";
  return "M/d/yyyy";
}

// Indexes are taken modulo the table size, so a month or weekday out of range still reads inside
// the name tables. Month 1 gives (1 + 11) % 12 = 0, January.
CString TokenText(const Token& t, const SYSTEMTIME& v) {
  CString out;
  switch (t.field) {
    case Field::Literal:
      return t.literal;
    case Field::Day:
      out.Format(t.width >= 2 ? "%02d" : "%d", v.wDay);
      return out;
    case Field::DayName:
      return t.width == 3 ? CString(kDays[v.wDayOfWeek % 7]).Left(3)
                          : CString(kDays[v.wDayOfWeek % 7]);
    case Field::Month:
      if (t.width >= 4) return kMonths[(v.wMonth + 11) % 12];
      if (t.width == 3) return CString(kMonths[(v.wMonth + 11) % 12]).Left(3);
      out.Format(t.width == 2 ? "%02d" : "%d", v.wMonth);
      return out;
    case Field::Year:
      // One or two y's show the last two digits with a leading zero: 2005 becomes "05".
      out.Format(t.width <= 2 ? "%02d" : "%d", t.width <= 2 ? v.wYear % 100 : v.wYear);
      return out;
    case Field::Hour12:
      // Hours 0 and 12 both show as 12; 15 shows as 3.
      out.Format(t.width >= 2 ? "%02d" : "%d", v.wHour % 12 == 0 ? 12 : v.wHour % 12);
      return out;
    case Field::Hour24:
      out.Format(t.width >= 2 ? "%02d" : "%d", v.wHour);
      return out;
    case Field::Minute:
      out.Format(t.width >= 2 ? "%02d" : "%d", v.wMinute);
      return out;
    case Field::Second:
      out.Format(t.width >= 2 ? "%02d" : "%d", v.wSecond);
      return out;
    case Field::AmPm:
      return CString(v.wHour < 12 ? "AM" : "PM").Left(t.width >= 2 ? 2 : 1);
  }
  return out;
}

// Maps the model's field index to a token index. In "dddd, MMMM d, yyyy" the editable tokens are
// 3, 5 and 8, so field 1 is the day at token 5.
std::vector<int> EditableTokens(const std::vector<Token>& tokens) {
  std::vector<int> out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (Editable(tokens[i].field)) out.push_back(static_cast<int>(i));
  }
  return out;
}

// The index is clamped because a style change can leave a format with fewer fields than the index
// was set for. A format with nothing to edit gives Literal, which Step and TypeDigit leave alone.
Field CurrentField(const WindowState& s, const DateTimeControl& m) {
  const auto tokens = Parse(FormatOf(s, m));
  const auto editable = EditableTokens(tokens);
  if (editable.empty()) return Field::Literal;
  return tokens[static_cast<std::size_t>(editable[static_cast<std::size_t>(
                    std::clamp(m.field, 0, static_cast<int>(editable.size()) - 1))])]
      .field;
}

// Moves one field without carrying into the next: a minute going past 59 returns to 0 and the hour
// stays.
void Step(SYSTEMTIME& v, Field field, int delta) {
  auto wrap = [](int value, int low, int high) {
    const int span = high - low + 1;
    // The span is added before the second % because C++ keeps the sign of a negative remainder.
    // Day 1 stepped down in a 31-day month: -1 % 31 = -1, plus 31 is 30, so the result is day 31.
    return low + ((value - low) % span + span) % span;
  };
  switch (field) {
    case Field::Day:
      v.wDay = static_cast<WORD>(wrap(v.wDay + delta, 1, DaysIn(v.wYear, v.wMonth)));
      break;
    case Field::Month:
      v.wMonth = static_cast<WORD>(wrap(v.wMonth + delta, 1, 12));
      break;
    case Field::Year:
      // The year stops at its ends instead of wrapping, within the years IsValidTime accepts.
      v.wYear = static_cast<WORD>(std::clamp(v.wYear + delta, 1601, 9999));
      break;
    case Field::Hour12:
    case Field::Hour24:
      v.wHour = static_cast<WORD>(wrap(v.wHour + delta, 0, 23));
      break;
    case Field::Minute:
      v.wMinute = static_cast<WORD>(wrap(v.wMinute + delta, 0, 59));
      break;
    case Field::Second:
      v.wSecond = static_cast<WORD>(wrap(v.wSecond + delta, 0, 59));
      break;
    case Field::AmPm:
      // Half a day is added in either direction, since there are just two states: 15 becomes 3 and
      // 3 becomes 15.
      v.wHour = static_cast<WORD>((v.wHour + 12) % 24);
      break;
    default:
      break;
  }
  Normalise(v);
}

// Announces a user's change, first as a control change and then to the parent. The notification
// carries the value even when the check box is off; dwFlags tells the two cases apart.
void Changed(HWND h) {
  DateTimeControl* m = ControlModel<DateTimeControl>(h);
  if (!m) return;
  ControlChanged(h, ControlChange::Value);
  NMDATETIMECHANGE change;
  change.dwFlags = m->valid ? GDT_VALID : GDT_NONE;
  change.st = m->value;
  NotifyParent(h, change.nmhdr, DTN_DATETIMECHANGE);
}

void UserSet(HWND h, DateTimeControl& m, const SYSTEMTIME& v) {
  const SYSTEMTIME before = m.value;
  m.value = v;
  ClampToRange(m);
  // Compared after clamping, so a step beyond the range that ends on the old value sends nothing.
  if (!(m.value == before)) Changed(h);
}

// Adds a digit to the number being typed and applies it at once when it fits, so the value follows
// the typing. For a month, "1" sets January and waits, since 10 is still possible; a following "2"
// gives 12. A first "3" is complete, as 30 is over 12. AmPm takes no digits.
void TypeDigit(HWND h, const WindowState& s, DateTimeControl& m, int digit) {
  const Field field = CurrentField(s, m);
  int low = 0, high = 59, digits = 2;
  switch (field) {
    case Field::Day:
      low = 1;
      high = DaysIn(m.value.wYear, m.value.wMonth);
      break;
    case Field::Month:
      low = 1;
      high = 12;
      break;
    case Field::Year:
      low = 1601;
      high = 9999;
      digits = 4;
      break;
    case Field::Hour12:
      low = 1;
      high = 12;
      break;
    case Field::Hour24:
      high = 23;
      break;
    case Field::Minute:
    case Field::Second:
      break;
    default:
      return;
  }
  m.typed = m.typed * 10 + digit;
  ++m.typedDigits;
  SYSTEMTIME v = m.value;
  const int value = m.typed;
  // A number above the limit is not applied. A year waits for its fourth digit, because 2, 20 and
  // 202 on the way to 2024 would each be raised to 1601.
  if (value <= high && (field != Field::Year || m.typedDigits == digits)) {
    switch (field) {
      case Field::Day:
        // A leading zero counts as the lowest value for now: typing "05" sets day 1, then day 5.
        v.wDay = static_cast<WORD>(std::max(value, low));
        break;
      case Field::Month:
        v.wMonth = static_cast<WORD>(std::max(value, low));
        break;
      case Field::Year:
        v.wYear = static_cast<WORD>(std::max(value, low));
        break;
      case Field::Hour12:
        // Typing keeps the half of the day. At 15:00, "4" gives 4 + 12 = 16; 12 counts as 0 within
        // its half, so it gives noon in the afternoon and midnight in the morning.
        v.wHour = static_cast<WORD>((std::max(value, low) % 12) + (v.wHour >= 12 ? 12 : 0));
        break;
      case Field::Hour24:
        v.wHour = static_cast<WORD>(value);
        break;
      case Field::Minute:
        v.wMinute = static_cast<WORD>(value);
        break;
      case Field::Second:
        v.wSecond = static_cast<WORD>(value);
        break;
      default:
        break;
    }
    Normalise(v);
    UserSet(h, m, v);
  }
  // A full field, or one more digit could only overflow it: the next digit starts afresh.
  if (m.typedDigits >= digits || m.typed * 10 > high) {
    m.typed = 0;
    m.typedDigits = 0;
  }
}

// Goes round at both ends: from field 0 of three, -1 leads to (-1 % 3 + 3) % 3 = 2. A half-typed
// number is dropped so its digits do not run on into the new field.
void MoveField(DateTimeControl& m, const WindowState& s, int delta) {
  const int count = static_cast<int>(EditableTokens(Parse(FormatOf(s, m))).size());
  if (count == 0) return;
  m.field = ((m.field + delta) % count + count) % count;
  m.typed = m.typedDigits = 0;
}

// Works just with DTS_SHOWNONE. The value itself is kept, so checking the box again brings the old
// date back.
void ToggleValid(HWND h, const WindowState& s, DateTimeControl& m) {
  if (!(s.style & DTS_SHOWNONE)) return;
  m.valid = !m.valid;
  Changed(h);
}

// Lays out check box, arrows and text with the same offsets OnLButtonDown uses to find what was
// clicked; a change to one needs the other.
void Paint(HWND h, const WindowState& s, const DateTimeControl& m) {
  CPaintDC dc(CWnd::FromHandle(h));
  const CRect client = WM().GetClientRect(h);
  HBRUSH brush = ControlColors(h, dc, WM_CTLCOLOREDIT);
  if (CBrush* b = CBrush::FromHandle(brush)) dc.FillRect(&client, b);
  dc.SelectObject(CFont::FromHandle(ControlFontHandle(h)));
  CRect text = client;
  text.left += 2;
  if (s.style & DTS_SHOWNONE) {
    CRect box(client.left + 2, client.top + (client.Height() - 13) / 2, client.left + 15, 0);
    box.bottom = box.top + 13;
    dc.DrawFrameControl(&box, DFC_BUTTON, DFCS_BUTTONCHECK | (m.valid ? DFCS_CHECKED : 0));
    text.left = client.left + kCheckWidth + 2;
  }
  if (s.style & DTS_UPDOWN) {
    const int arrows = GetSystemMetrics(SM_CXVSCROLL);
    CRect up(client.right - arrows, client.top, client.right, client.CenterPoint().y);
    CRect down(client.right - arrows, client.CenterPoint().y, client.right, client.bottom);
    dc.DrawFrameControl(&up, DFC_SCROLL, DFCS_SCROLLUP);
    dc.DrawFrameControl(&down, DFC_SCROLL, DFCS_SCROLLDOWN);
    text.right -= arrows;
  }
  const bool enabled = m.valid && !(s.style & WS_DISABLED);
  // Read after ControlColors, where the parent may have set the DC's text colour, and before the
  // loop starts changing that colour for the highlight.
  const COLORREF color = enabled ? dc.GetTextColor() : GetSysColor(COLOR_GRAYTEXT);
  dc.SetBkMode(TRANSPARENT);
  const auto tokens = Parse(FormatOf(s, m));
  const auto editable = EditableTokens(tokens);
  const bool focused = WM().GetFocus() == h;
  int x = text.left;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const CString piece = TokenText(tokens[i], m.value);
    const int width = ControlTextWidth(h, piece.Str());
    const bool current =
        focused && enabled && !editable.empty() &&
        editable[static_cast<std::size_t>(
            std::clamp(m.field, 0, static_cast<int>(editable.size()) - 1))] == static_cast<int>(i);
    if (current) {
      dc.FillSolidRect(CRect(x, text.top + 1, x + width, text.bottom - 1),
                       GetSysColor(COLOR_HIGHLIGHT));
      dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      dc.SetTextColor(color);
    }
    CRect r(x, text.top, x + width, text.bottom);
    // DT_NOPREFIX keeps an ampersand in a quoted literal from being taken as an underline mark.
    dc.DrawText(piece, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    x += width;
  }
}

SYSTEMTIME Now() {
  const LocalTimeParts parts = ToLocalParts(GetClock().Now());
  SYSTEMTIME st;
  st.wYear = static_cast<WORD>(parts.year);
  st.wMonth = static_cast<WORD>(parts.month);
  st.wDay = static_cast<WORD>(parts.day);
  st.wHour = static_cast<WORD>(parts.hour);
  st.wMinute = static_cast<WORD>(parts.minute);
  st.wSecond = static_cast<WORD>(parts.second);
  st.wDayOfWeek = static_cast<WORD>(parts.dayOfWeek);
  return st;
}

}  // namespace

// The weekday name comes from wDayOfWeek as the caller gives it; it is not worked out from the
// date here.
CString FormatDateTime(const SYSTEMTIME& value, const CString& format) {
  CString out;
  for (const Token& t : Parse(format)) out += TokenText(t, value);
  return out;
}

namespace {

// Starts with the current local time, so the value is a real date before a message or a paint
// reads it.
LRESULT OnNcCreate(Msg& c) {
  c.m->value = Now();
  return TRUE;
}

// Drops a half-typed number and repaints, because the current field is highlighted just while the
// control has the focus.
LRESULT OnFocusChange(Msg& c) {
  c.m->typed = c.m->typedDigits = 0;
  WM().Invalidate(c.h, nullptr, true);
  return 0;
}

// Left and Right choose a field even while the value is off; Up and Down change the value and so
// need it on.
LRESULT OnKeyDown(Msg& c) {
  switch (c.wParam) {
    case VK_LEFT:
    case VK_RIGHT:
      MoveField(*c.m, *c.s, c.wParam == VK_LEFT ? -1 : 1);
      WM().Invalidate(c.h, nullptr, true);
      return 0;
    case VK_UP:
    case VK_DOWN: {
      if (!c.m->valid) return 0;
      SYSTEMTIME v = c.m->value;
      Step(v, CurrentField(*c.s, *c.m), c.wParam == VK_UP ? 1 : -1);
      c.m->typed = c.m->typedDigits = 0;
      UserSet(c.h, *c.m, v);
      return 0;
    }
    default:
      return 0;
  }
}

// Space works while the value is off, as it is the key that turns it on again. A separator moves
// to the next field, so "3/14/" can be typed straight through in a month-first format.
LRESULT OnChar(Msg& c) {
  if (c.wParam == ' ') {
    ToggleValid(c.h, *c.s, *c.m);
  } else if (c.wParam >= '0' && c.wParam <= '9' && c.m->valid) {
    TypeDigit(c.h, *c.s, *c.m, static_cast<int>(c.wParam - '0'));
  } else if (c.m->valid && (c.wParam == '/' || c.wParam == ':' || c.wParam == '.')) {
    MoveField(*c.m, *c.s, 1);
    WM().Invalidate(c.h, nullptr, true);
  }
  return 0;
}

LRESULT OnLButtonDown(Msg& c) {
  if (WM().GetFocus() != c.h) WM().SetFocus(c.h);
  // Setting the focus runs other handlers, which may destroy the control, so state and model are
  // looked up again before use.
  if (!(c.s = WM().Find(c.h)) || !(c.m = ControlModel<DateTimeControl>(c.h))) return 0;
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  const CRect client = WM().GetClientRect(c.h);
  if ((c.s->style & DTS_SHOWNONE) && pt.x < kCheckWidth) {
    ToggleValid(c.h, *c.s, *c.m);
    return 0;
  }
  if ((c.s->style & DTS_UPDOWN) && pt.x >= client.right - GetSystemMetrics(SM_CXVSCROLL)) {
    if (!c.m->valid) return 0;
    SYSTEMTIME v = c.m->value;
    // The upper half of the arrow strip steps up, the lower half down, acting on the current
    // field.
    Step(v, CurrentField(*c.s, *c.m), pt.y < client.CenterPoint().y ? 1 : -1);
    UserSet(c.h, *c.m, v);
    return 0;
  }
  // The field under the mouse becomes the current one.
  const auto tokens = Parse(FormatOf(*c.s, *c.m));
  // Must equal the left edge where Paint starts the text.
  int x = (c.s->style & DTS_SHOWNONE) ? kCheckWidth + 2 : 2;
  int editableIndex = -1;
  for (const Token& t : tokens) {
    if (Editable(t.field)) ++editableIndex;
    x += ControlTextWidth(c.h, TokenText(t, c.m->value).Str());
    if (pt.x < x) {
      // A click on a separator or weekday name leaves the current field as it was, and so does one
      // to the right of the text.
      if (Editable(t.field)) c.m->field = editableIndex;
      break;
    }
  }
  c.m->typed = c.m->typedDigits = 0;
  WM().Invalidate(c.h, nullptr, true);
  return 0;
}

// The stored time is written out even when the value is off; the caller must go by the returned
// flag.
LRESULT OnGetSystemTime(Msg& c) {
  if (c.lParam) *reinterpret_cast<SYSTEMTIME*>(c.lParam) = c.m->value;
  return c.m->valid ? GDT_VALID : GDT_NONE;
}

// A refused request returns FALSE and leaves the model as it was: "no date" without DTS_SHOWNONE,
// a null pointer, or a time that does not exist such as 30 February.
LRESULT OnSetSystemTime(Msg& c) {
  if (static_cast<LRESULT>(c.wParam) == GDT_NONE) {
    if (!(c.s->style & DTS_SHOWNONE)) return FALSE;
    c.m->valid = false;
  } else {
    const auto* st = reinterpret_cast<const SYSTEMTIME*>(c.lParam);
    if (!st || !IsValidTime(*st)) return FALSE;
    c.m->value = *st;
    c.m->valid = true;
    ClampToRange(*c.m);
  }
  ControlChanged(c.h, ControlChange::Value);
  return TRUE;
}

// The parameter points to two times, minimum first. A bound whose flag is absent or whose time is
// invalid is removed, so each call replaces the whole range. The present value is then pulled into
// the new range.
LRESULT OnSetRange(Msg& c) {
  const auto* range = reinterpret_cast<const SYSTEMTIME*>(c.lParam);
  c.m->hasMin = (c.wParam & GDTR_MIN) && range && IsValidTime(range[0]);
  c.m->hasMax = (c.wParam & GDTR_MAX) && range && IsValidTime(range[1]);
  if (c.m->hasMin) c.m->minimum = range[0];
  if (c.m->hasMax) c.m->maximum = range[1];
  ClampToRange(*c.m);
  ControlChanged(c.h, ControlChange::Value);
  return TRUE;
}

LRESULT OnGetRange(Msg& c) {
  auto* range = reinterpret_cast<SYSTEMTIME*>(c.lParam);
  if (range) {
    range[0] = c.m->hasMin ? c.m->minimum : SYSTEMTIME();
    range[1] = c.m->hasMax ? c.m->maximum : SYSTEMTIME();
  }
  return (c.m->hasMin ? GDTR_MIN : 0) | (c.m->hasMax ? GDTR_MAX : 0);
}

LRESULT OnSetFormat(Msg& c) {
  c.m->format = TextOfParam(c.lParam);
  // The index belonged to the old format's fields. An empty format returns the picker to the one
  // its style implies.
  c.m->field = 0;
  WM().Invalidate(c.h, nullptr, true);
  return TRUE;
}

LRESULT Dispatch(Msg& c) {
  switch (c.msg) {
    case WM_NCCREATE:
      return OnNcCreate(c);
    case WM_GETDLGCODE:
      // Asks a dialog to pass on arrows and characters, which it would otherwise use to move
      // between controls.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return OnFocusChange(c);
    case WM_KEYDOWN:
      return OnKeyDown(c);
    case WM_CHAR:
      return OnChar(c);
    case WM_LBUTTONDOWN:
      return OnLButtonDown(c);
    case WM_ENABLE:
      WM().Invalidate(c.h, nullptr, true);
      return 0;
    case WM_ERASEBKGND:
      // Claims the erasing as done, since Paint fills the whole client area itself; erasing first
      // would flicker.
      return TRUE;
    case WM_PAINT:
      Paint(c.h, *c.s, *c.m);
      return 0;
    case DTM_GETSYSTEMTIME:
      return OnGetSystemTime(c);
    case DTM_SETSYSTEMTIME:
      return OnSetSystemTime(c);
    case DTM_SETRANGE:
      return OnSetRange(c);
    case DTM_GETRANGE:
      return OnGetRange(c);
    case DTM_SETFORMAT:
      return OnSetFormat(c);
    default:
      return c.Default();
  }
}

}  // namespace

LRESULT DateTimeControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl(h, msg, wParam, lParam, Dispatch);
}
