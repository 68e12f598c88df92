/*
 * Edits a number as text. Each click takes the entry control's text through ApplyKey and writes
 * the result back, so the control holds the working value. The public `entered` fills the control
 * at the start and is updated only in OnOK, so cancelling leaves it as it was.
 */
#include "manager/maint/NumpadDlg.h"

#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"

namespace {

// The text each key adds, from "7" (1168) to "." (1180).
constexpr const char* kNumpadKeyTexts[] = {"7", "8", "9", "4",  "5",   "6", "1",
                                           "2", "3", "0", "00", "000", "."};

}  // namespace

// Single keys use a range of one id, because the range form passes the id that OnKey needs.
BEGIN_MESSAGE_MAP(CNumpadDlg, CDialog)
ON_COMMAND_RANGE(CNumpadDlg::kFirstKey, CNumpadDlg::kPoint, OnKey)
ON_COMMAND_RANGE(CNumpadDlg::kBackspace, CNumpadDlg::kBackspace, OnKey)
ON_COMMAND_RANGE(CNumpadDlg::kClear, CNumpadDlg::kClear, OnKey)
END_MESSAGE_MAP()

CNumpadDlg::CNumpadDlg(const CRect& anchor, bool decimal, CWnd* parent)
    : CDialog(kTemplate, parent), m_anchor(anchor), m_decimal(decimal) {}

CString CNumpadDlg::ApplyKey(const CString& text, int key) {
  if (key == kClear) return {};
  if (key == kBackspace) return text.IsEmpty() ? text : text.Left(text.GetLength() - 1);
  if (key < kFirstKey || key > kPoint) return text;
  const bool zeros = key == kZero || key == kDoubleZero || key == kTripleZero;
  // A number cannot begin with a zero key, but it can begin with the point: one half is entered as
  // ".5".
  if (zeros && text.IsEmpty()) return text;
  if (key == kPoint && text.Find('.') >= 0) return text;
  // The range check above keeps the index inside the table: key 1172 gives index 4, which is "5".
  return text + kNumpadKeyTexts[key - kFirstKey];
}

CPoint CNumpadDlg::PlaceFor(const CRect& anchor, CSize size, const CRect& screen) {
  CPoint at(anchor.left, anchor.bottom);
  if (at.x + size.cx > screen.right) at.x = screen.right - size.cx;
  // With an anchor from 700 to 720, a height of 200 and a screen bottom of 800, 920 is too low, so
  // the pad opens at 500.
  if (at.y + size.cy > screen.bottom) at.y = anchor.top - size.cy;
  return at;
}

BOOL CNumpadDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kEntry, entered);
  for (int id : {kDoubleZero, kTripleZero}) {
    if (CWnd* key = GetDlgItem(id)) key->EnableWindow(!m_decimal);
  }
  if (CWnd* key = GetDlgItem(kPoint)) key->EnableWindow(m_decimal);
  CRect own;
  GetWindowRect(&own);
  // The virtual screen spans all monitors and can start at negative coordinates, so right and
  // bottom are origin plus extent.
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const CRect screen(left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                     top + GetSystemMetrics(SM_CYVIRTUALSCREEN));
  const CPoint at = PlaceFor(m_anchor, own.Size(), screen);
  SetWindowPos(static_cast<const CWnd*>(nullptr), at.x, at.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

void CNumpadDlg::OnKey(UINT id) {
  CString text;
  GetDlgItemText(kEntry, text);
  SetDlgItemText(kEntry, ApplyKey(text, static_cast<int>(id)));
}

void CNumpadDlg::OnOK() {
  GetDlgItemText(kEntry, entered);
  CDialog::OnOK();
}
