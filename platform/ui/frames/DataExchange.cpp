/*
 * Moves values between a dialog's controls and its members, in the direction m_bSaveAndValidate
 * gives. CWnd::UpdateData makes a CDataExchange for one pass and hands it to DoDataExchange, where
 * the DDX functions copy values and the DDV functions check or limit them. PrepareCtrl records the
 * control in hand, so a DDV call must follow the DDX call of its own field: the error box, the
 * focus and the length limit go to that last control. The first failure sets a flag that makes
 * PrepareCtrl return null, so later exchanges leave their values alone.
 */
#include "platform/ui/frames/DataExchange.h"

#include <cfloat>
#include <climits>
#include <limits>

#include "platform/base/Numbers.h"
#include "platform/loop/Messaging.h"
#include "platform/res/CheckedFormat.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

// The framework's wording, used when the language pack has none of its own.
struct FrameworkText {
  UINT id;
  const char* english;
};
// The slots must match what the callers of FailWithBox pass: RangeCheck passes its limits already
// formatted as strings, DDV_MaxChars passes an int.
constexpr FrameworkText kTexts[] = {
    {IDP_PARSE_INT, "Please enter an integer."},
    {IDP_PARSE_REAL, "Please enter a number."},
    {IDP_PARSE_INT_RANGE, "Please enter an integer between %s and %s."},
    {IDP_PARSE_REAL_RANGE, "Please enter a number between %s and %s."},
    {IDP_PARSE_STRING_SIZE, "Please enter no more than %d characters."},
    {IDP_PARSE_RADIO_BUTTON, "Please select a button."},
    {IDP_PARSE_UINT, "Please enter a positive integer."},
    {IDP_PARSE_FIELD, "%s: %s"},
};

CString FrameworkFormat(UINT id) {
  // A text from the resources wins over the table; an id found in neither gives an empty string.
  CString text = LoadResText(id);
  if (!text.IsEmpty()) return text;
  for (const FrameworkText& t : kTexts) {
    if (t.id == id) return CString(t.english);
  }
  return CString();
}

// The label a dialog shows before a field (the static text just ahead of it), without its
// mnemonic and colon; empty when the field has none.
CString FieldLabel(CDataExchange* dx) {
  if (!dx->m_pDlgWnd) return CString();
  HWND field = ::GetDlgItem(dx->m_pDlgWnd->GetSafeHwnd(), static_cast<int>(dx->m_idLastControl));
  // Relies on the label being the sibling directly before its field; a window of another class
  // there means no label.
  HWND label = field ? WindowManager::Get().GetWindow(field, GW_HWNDPREV) : nullptr;
  if (!label || !IsClassOf(label, "STATIC")) return CString();
  CString text;
  if (CWnd* wnd = CWnd::FromHandle(label)) wnd->GetWindowText(text);
  // Turns "&Name :" into "Name": the last Trim removes the space that stood before the colon.
  text.Remove('&');
  text.Trim();
  text.TrimRight(':');
  text.Trim();
  return text;
}

template <typename... Args>
void FailWithBox(CDataExchange* dx, UINT id, const Args&... args) {
  // The box comes before Fail, so the focus is set on the control after AppMessageBox has
  // returned.
  const CString format = FrameworkFormat(id);
  CString text;
  // When the arguments cannot be formatted, the user still sees the raw text.
  if (!FormatChecked(text, format.Str(), args...)) text = format;
  // A dialog of many fields names the one it means.
  if (const CString label = FieldLabel(dx); !label.IsEmpty()) {
    CString named;
    // With the label "Age" the text becomes "Age: Please enter an integer."
    if (FormatChecked(named, FrameworkFormat(IDP_PARSE_FIELD).Str(), label, text)) text = named;
  }
  AppMessageBox(text, MB_ICONEXCLAMATION);
  dx->Fail();
}

CString TextOf(HWND h) {
  CString text;
  if (CWnd* wnd = CWnd::FromHandle(h)) wnd->GetWindowText(text);
  return text;
}

void SetTextOf(HWND h, const CString& text) {
  if (CWnd* wnd = CWnd::FromHandle(h)) wnd->SetWindowText(text);
}

// Reads a whole trimmed text as a number of T; false when it is not one.
template <typename T>
bool ParseInteger(CString text, T& value) {
  text.Trim();
  // The conversion must use up the whole text: "12x" stops after 2 of 3 characters and is refused,
  // and an empty text uses none.
  std::size_t used = 0;
  if constexpr (std::is_signed_v<T>) {
    // Parsed at the widest size and then compared with the limits of T, so 3000000000 is refused
    // for a 32-bit int instead of being cut down by the cast.
    const long long v = OrvStrtoll(text.Str(), 10, &used);
    if (used == 0 || used != text.Str().size() || v < std::numeric_limits<T>::min() ||
        v > std::numeric_limits<T>::max())
      return false;
    value = static_cast<T>(v);
  } else {
    // A minus sign is refused before the conversion, because strtoull by its standard accepts one
    // and wraps the result, which would turn "-1" into a huge number.
    if (!text.IsEmpty() && text.GetAt(0) == '-') return false;
    const unsigned long long v = OrvStrtoull(text.Str(), 10, &used);
    if (used == 0 || used != text.Str().size() || v > std::numeric_limits<T>::max()) return false;
    value = static_cast<T>(v);
  }
  return true;
}

template <typename T>
void ExchangeInteger(CDataExchange* dx, int id, T& value) {
  HWND h = dx->PrepareEditCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    // ParseInteger assigns after its checks, so a text that is refused leaves the member's old
    // value in place.
    if (!ParseInteger(TextOf(h), value))
      FailWithBox(dx, std::is_signed_v<T> ? IDP_PARSE_INT : IDP_PARSE_UINT);
  } else {
    CString text;
    if constexpr (std::is_signed_v<T>) {
      // Widening to long long lets one format serve int, long and long long, whatever the size of
      // long on the platform.
      text.Format("%lld", static_cast<long long>(value));
    } else {
      text.Format("%llu", static_cast<unsigned long long>(value));
    }
    SetTextOf(h, text);
  }
}

template <typename T>
void ExchangeReal(CDataExchange* dx, int id, T& value, int digits) {
  HWND h = dx->PrepareEditCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    CString text = TextOf(h);
    text.Trim();
    std::size_t used = 0;
    const double v = OrvStrtod(text.Str(), &used);
    // As with integers, trailing characters are an error: "1.5 cm" stops after 3 of 6 characters.
    if (used == 0 || used != text.Str().size()) {
      FailWithBox(dx, IDP_PARSE_REAL);
      return;
    }
    value = static_cast<T>(v);
  } else {
    CString text;
    // The callers pass the digits their type can hold faithfully, so a float of 0.1 shows as "0.1"
    // and not as "0.100000001490116".
    text.Format("%.*g", digits, static_cast<double>(value));
    SetTextOf(h, text);
  }
}

template <typename T>
void RangeCheck(CDataExchange* dx, T value, T minimum, T maximum, UINT textId) {
  // Both limits are allowed values. After a failed conversion the value is stale, so checking it
  // would bring up a second box. A NaN fails both comparisons and is reported as out of range.
  if (!dx->m_bSaveAndValidate || dx->Failed() || (value >= minimum && value <= maximum)) return;
  CString low, high;
  if constexpr (std::is_floating_point_v<T>) {
    low.Format("%.*g", DBL_DIG, static_cast<double>(minimum));
    high.Format("%.*g", DBL_DIG, static_cast<double>(maximum));
  } else {
    low.Format("%lld", static_cast<long long>(minimum));
    high.Format("%lld", static_cast<long long>(maximum));
  }
  FailWithBox(dx, textId, low, high);
}

// The result for a window the manager does not know is -1, which no masked style can equal, so
// DDX_Radio skips it.
int ButtonType(HWND h) {
  WindowState* s = WindowManager::Get().Find(h);
  return s ? static_cast<int>(s->style & BS_TYPEMASK) : -1;
}

}  // namespace

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

HWND CDataExchange::PrepareCtrl(int id) {
  if (m_failed || !m_pDlgWnd) return nullptr;
  HWND h = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), id);
  if (!h) return nullptr;
  m_idLastControl = static_cast<UINT>(id);
  // Cleared here and raised afterwards by PrepareEditCtrl, so the flag describes the latest
  // control and not an earlier edit.
  m_bEditLastControl = FALSE;
  return h;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND h = PrepareCtrl(id);
  if (h) m_bEditLastControl = TRUE;
  return h;
}

void CDataExchange::Fail() {
  // The first failure decides where the focus goes; later calls change nothing.
  if (m_failed) return;
  m_failed = true;
  // A failure while loading ends the pass without moving the focus.
  if (!m_bSaveAndValidate || !m_pDlgWnd) return;
  HWND control = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), static_cast<int>(m_idLastControl));
  if (!control) return;
  ::SetFocus(control);
  // Selecting the whole text lets the user type straight over the rejected value.
  if (m_bEditLastControl) ::SendMessage(control, EM_SETSEL, 0, -1);
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareEditCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    value = TextOf(h);
  } else {
    SetTextOf(h, value);
  }
}

void DDX_Text(CDataExchange* dx, int id, int& value) { ExchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) { ExchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, long& value) { ExchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, long long& value) { ExchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, double& value) { ExchangeReal(dx, id, value, DBL_DIG); }
void DDX_Text(CDataExchange* dx, int id, float& value) { ExchangeReal(dx, id, value, FLT_DIG); }

// A value outside 0 to 2 is loaded as unchecked; the member itself is not corrected.
void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessage(h, BM_GETCHECK, 0, 0));
  } else {
    ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value), 0);
  }
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND first = dx->PrepareCtrl(id);
  if (!first) return;
  // Stays -1 when the loop finds no checked button. On loading, -1 matches no index and so
  // unchecks the whole group.
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND h : ControlGroupOf(first)) {
    const int type = ButtonType(h);
    // Other controls in the group do not advance the index: in radio, check box, radio, the second
    // radio button is 1.
    if (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON) continue;
    if (dx->m_bSaveAndValidate) {
      if (::SendMessage(h, BM_GETCHECK, 0, 0)) value = index;
    } else {
      ::SendMessage(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    // CB_GETCURSEL answers -1 when nothing is selected, and loading -1 clears the selection, so
    // "none" survives a round trip.
    index = static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0));
  } else {
    ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(static_cast<LPARAM>(index)), 0);
  }
}

namespace {
// The find message is the one difference between the two callers, and it matters just for loading:
// CB_FINDSTRING lets "Re" select "Red", while CB_FINDSTRINGEXACT needs the whole item.
void ExchangeComboString(CDataExchange* dx, int id, CString& value, UINT find) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    value = TextOf(h);
    return;
  }
  // Starting after item -1 searches the list from its first item.
  const LRESULT found =
      ::SendMessage(h, find, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  if (found != CB_ERR) {
    ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
  } else {
    // Not in the list: a drop-down combo shows the text; a drop list shows nothing.
    ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetTextOf(h, value);
  }
}
}  // namespace

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  ExchangeComboString(dx, id, value, CB_FINDSTRING);
}
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
  ExchangeComboString(dx, id, value, CB_FINDSTRINGEXACT);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    index = static_cast<int>(::SendMessage(h, LB_GETCURSEL, 0, 0));
  } else {
    ::SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(static_cast<LPARAM>(index)), 0);
  }
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    const int sel = static_cast<int>(::SendMessage(h, LB_GETCURSEL, 0, 0));
    // Emptied first, so a list without a selection saves as an empty string.
    value.Empty();
    if (sel >= 0) {
      const int length =
          static_cast<int>(::SendMessage(h, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0));
      // LB_GETTEXTLEN leaves out the terminating null that LB_GETTEXT writes, hence the extra
      // byte: "Red" needs 4. An error of -1 counts as length 0.
      std::string buffer(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
      const LRESULT copied = ::SendMessage(h, LB_GETTEXT, static_cast<WPARAM>(sel),
                                           reinterpret_cast<LPARAM>(buffer.data()));
      // Drops the terminating null again, so "Red" shrinks from 4 bytes to 3; a failed read leaves
      // an empty string.
      buffer.resize(static_cast<std::size_t>(std::max<LRESULT>(copied, 0)));
      value = CString(buffer);
    }
  } else {
    ::SendMessage(h, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                  reinterpret_cast<LPARAM>(value.GetString()));
  }
}

void DDX_DateTimeCtrl(CDataExchange* dx, int id, CTime& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    SYSTEMTIME st;
    const LRESULT state = ::SendMessage(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    // An unchecked control does not report GDT_VALID, so its fields are ignored and the member
    // gets a default CTime.
    value = state == GDT_VALID
                ? CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond)
                : CTime();
    return;
  }
  // Unchecks the control's box instead of showing the date that a time of 0 would stand for.
  if (value.GetTime() == 0) {
    ::SendMessage(h, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    return;
  }
  SYSTEMTIME st;
  st.wYear = static_cast<WORD>(value.GetYear());
  st.wMonth = static_cast<WORD>(value.GetMonth());
  st.wDay = static_cast<WORD>(value.GetDay());
  st.wHour = static_cast<WORD>(value.GetHour());
  st.wMinute = static_cast<WORD>(value.GetMinute());
  st.wSecond = static_cast<WORD>(value.GetSecond());
  // CTime counts the days of the week from 1 for Sunday, SYSTEMTIME from 0, so Wednesday goes from
  // 4 to 3.
  st.wDayOfWeek = static_cast<WORD>(value.GetDayOfWeek() - 1);
  ::SendMessage(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

// The DWORD holds the four fields with the first in the highest byte: fields 1, 2, 3 and 4 make
// 0x01020304.
void DDX_IPAddress(CDataExchange* dx, int id, DWORD& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    ::SendMessage(h, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&value));
  } else {
    ::SendMessage(h, IPM_SETADDRESS, 0, static_cast<LPARAM>(value));
  }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // Binding ignores the direction of the pass, so the first load already attaches the object. Once
  // it has a window, later passes return before PrepareCtrl and leave the last control as it was.
  if (control.GetSafeHwnd()) return;
  HWND h = dx->PrepareCtrl(id);
  if (h && !control.SubclassWindow(h)) dx->Fail();
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
  if (dx->Failed()) return;
  if (dx->m_bSaveAndValidate) {
    // The limit itself is allowed: with maxChars 10, a text of 10 characters passes and one of 11
    // fails.
    if (value.GetLength() > maxChars) FailWithBox(dx, IDP_PARSE_STRING_SIZE, maxChars);
    return;
  }
  // On loading, the limit goes into the control so that typing stops there. It needs the edit
  // flag, which the DDX_Text functions set through PrepareEditCtrl.
  if (dx->m_bEditLastControl && dx->m_pDlgWnd) {
    HWND control =
        ::GetDlgItem(dx->m_pDlgWnd->GetSafeHwnd(), static_cast<int>(dx->m_idLastControl));
    // DDX_Text can also serve a combo box, which takes its own limit message.
    const bool combo = IsClassOf(control, "COMBOBOX");
    ::SendMessage(control, combo ? CB_LIMITTEXT : EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
  }
}

// The value and both limits must have the same type in these wrappers, as RangeCheck deduces one T
// from all three.
void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum) {
  RangeCheck(dx, value, minimum, maximum, IDP_PARSE_INT_RANGE);
}
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minimum, UINT maximum) {
  RangeCheck(dx, value, minimum, maximum, IDP_PARSE_INT_RANGE);
}
void DDV_MinMaxLong(CDataExchange* dx, long value, long minimum, long maximum) {
  RangeCheck(dx, value, minimum, maximum, IDP_PARSE_INT_RANGE);
}
void DDV_MinMaxDouble(CDataExchange* dx, double value, double minimum, double maximum) {
  RangeCheck(dx, value, minimum, maximum, IDP_PARSE_REAL_RANGE);
}
void DDV_MinMaxFloat(CDataExchange* dx, float value, float minimum, float maximum) {
  RangeCheck(dx, value, minimum, maximum, IDP_PARSE_REAL_RANGE);
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  // A new object for each call means an earlier failure does not carry over. Nothing is rolled
  // back on FALSE: members read before the failure keep their new values, as does one that
  // converted and then failed its range check.
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return dx.Failed() ? FALSE : TRUE;
}
