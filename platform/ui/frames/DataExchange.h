#pragma once
// Dialog data exchange: UpdateData(FALSE) puts member values into the controls, UpdateData(TRUE)
// reads them back and validates them. A value that does not convert or validate shows the
// framework's box, puts the focus on the control (selecting an edit's text) and fails the
// exchange: the remaining exchanges of that pass do nothing, UpdateData returns FALSE and the
// dialog or page stays open. No exception is thrown.

#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "platform/base/Types.h"
#include "platform/loop/Handle.h"

class CWnd;

// The framework's texts for failed exchanges (the language pack may word them; English is
// built in).
constexpr UINT IDP_PARSE_INT = 61712;
constexpr UINT IDP_PARSE_REAL = 61713;
constexpr UINT IDP_PARSE_INT_RANGE = 61714;
constexpr UINT IDP_PARSE_REAL_RANGE = 61715;
constexpr UINT IDP_PARSE_STRING_SIZE = 61716;
constexpr UINT IDP_PARSE_RADIO_BUTTON = 61717;
constexpr UINT IDP_PARSE_UINT = 61719;
// The field's label, then what it wants: "%s: %s".
constexpr UINT IDP_PARSE_FIELD = 61720;

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate);

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  UINT m_idLastControl = 0;
  BOOL m_bEditLastControl = FALSE;

  // The control's window, noted as the one a failure refers to; null when the dialog has no
  // such control or an earlier exchange failed.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Focuses the last control and fails the pass.
  void Fail();
  bool Failed() const { return m_failed; }

 private:
  bool m_failed = false;
};

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, long long& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Text(CDataExchange* dx, int id, float& value);
// 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* dx, int id, int& value);
// `id` is the first button of a group; the value is the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
// Loading selects the first item the text begins (a drop-down combo shows the text when none
// does); saving reads the combo's text.
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBString(CDataExchange* dx, int id, CString& value);
// A time of 0 is the "no date" state of a date-time control with a check box.
void DDX_DateTimeCtrl(CDataExchange* dx, int id, CTime& value);
void DDX_IPAddress(CDataExchange* dx, int id, DWORD& value);
// Binds `control` to the dialog's control (subclassing it) the first time.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minimum, UINT maximum);
void DDV_MinMaxLong(CDataExchange* dx, long value, long minimum, long maximum);
void DDV_MinMaxDouble(CDataExchange* dx, double value, double minimum, double maximum);
void DDV_MinMaxFloat(CDataExchange* dx, float value, float minimum, float maximum);
