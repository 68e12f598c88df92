/*
 * Turns clicks on pad keys into edits of one entry field. OnKey reads the entry, gets the key's
 * text from the derived pad's KeyText, lets ApplyKeyText work out the new text and writes it back,
 * so the control itself holds the value while the pad is open. `entered` fills the entry at the
 * start and is read back only on OK, so cancelling leaves it as it was.
 */
#include "manager/windows/NumpadDlg.h"

#include <cstring>

#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"

namespace {

// The text each number pad key adds, from "7" (1168) to "." (1180).
constexpr const char* kNumpadKeyTexts[] = {"7", "8", "9", "4",  "5",   "6", "1",
                                           "2", "3", "0", "00", "000", "."};
// The keypad's, from "7" (1168) to "/" (1204): the digits, then the letters row by row.
constexpr const char* kKeypadKeyTexts[] = {
    "7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "Q", "W", "E", "R", "T", "Y", "U", "I", "O",
    "P", "A", "S", "D", "F", "G", "H", "J", "K", "L", "Z", "X", "C", "V", "B", "N", "M", "/"};
constexpr int kLastPadKey = 1204;
constexpr COLORREF kPadKeyBlue = RGB(0, 0, 255);
constexpr COLORREF kPadKeyRed = RGB(255, 0, 0);

// The id's distance from the first key is the table index: 1177 gives index 9, "0", and 1180 gives
// index 12, ".". Table and ids must keep the same order.
const char* NumpadKeyTextOf(int key) {
  return key >= CNumpadDlg::kFirstKey && key <= CNumpadDlg::kPoint
             ? kNumpadKeyTexts[key - CNumpadDlg::kFirstKey]
             : nullptr;
}

// The same id can mean another text here: 1178 is "Q" on this pad and "00" on the number pad.
const char* KeypadKeyTextOf(int key) {
  return key >= CKeypadDlg::kFirstKey && key <= CKeypadDlg::kLastKey
             ? kKeypadKeyTexts[key - CKeypadDlg::kFirstKey]
             : nullptr;
}

}  // namespace

// One map serves both pads. An id in the range that a pad has no text for leaves the entry
// unchanged. Backspace and clear are ranges of one id because a range handler is passed the id,
// which OnKey needs.
BEGIN_MESSAGE_MAP(COnScreenPadDlg, CDialog)
ON_COMMAND_RANGE(COnScreenPadDlg::kFirstKey, kLastPadKey, OnKey)
ON_COMMAND_RANGE(COnScreenPadDlg::kBackspace, COnScreenPadDlg::kBackspace, OnKey)
ON_COMMAND_RANGE(COnScreenPadDlg::kClear, COnScreenPadDlg::kClear, OnKey)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

COnScreenPadDlg::COnScreenPadDlg(UINT templateId, int entryId, const CRect& anchor, CWnd* parent)
    : CDialog(templateId, parent), m_entryId(entryId), m_anchor(anchor) {}

CString COnScreenPadDlg::ApplyKeyText(const CString& text, int key, const char* keyText) {
  // Clear and backspace are handled before the null test, because their ids lie outside both
  // tables and have no text.
  if (key == kClear) return {};
  if (key == kBackspace) return text.IsEmpty() ? text : text.Left(text.GetLength() - 1);
  if (!keyText) return text;
  // The first character covers "0", "00" and "000" alike. On an empty entry they do nothing, while
  // "5" and "00" give "500". A fraction below one starts with the point, as in ".05".
  const bool zeros = keyText[0] == '0';
  if (zeros && text.IsEmpty()) return text;
  if (std::strcmp(keyText, ".") == 0 && text.Find('.') >= 0) return text;
  return text + keyText;
}

CPoint COnScreenPadDlg::PlaceFor(const CRect& anchor, CSize size, const CRect& screen) {
  CPoint at(anchor.left, anchor.bottom);
  // A pad 200 wide at x = 1800 on a screen ending at 1920 moves left to 1720.
  if (at.x + size.cx > screen.right) at.x = screen.right - size.cx;
  // A pad 300 high below a field spanning 980 to 1000 would pass a screen bottom of 1080, so it
  // opens above, at 680.
  if (at.y + size.cy > screen.bottom) at.y = anchor.top - size.cy;
  return at;
}

BOOL COnScreenPadDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Any earlier brush is freed first, so the same dialog object can be opened more than once.
  m_white.DeleteObject();
  m_white.CreateSolidBrush(RGB(255, 255, 255));
  SetDlgItemText(m_entryId, entered);
  CRect own;
  GetWindowRect(&own);
  // The virtual screen spans all monitors, so its left and top can be negative when one stands
  // left of or above the primary.
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const CRect screen(left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                     top + GetSystemMetrics(SM_CYVIRTUALSCREEN));
  const CPoint at = PlaceFor(m_anchor, own.Size(), screen);
  SetWindowPos(static_cast<const CWnd*>(nullptr), at.x, at.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

void COnScreenPadDlg::OnKey(UINT id) {
  CString text;
  GetDlgItemText(m_entryId, text);
  SetDlgItemText(m_entryId,
                 ApplyKeyText(text, static_cast<int>(id), KeyText(static_cast<int>(id))));
}

void COnScreenPadDlg::OnOK() {
  // The text is read before the base closes the dialog, while the entry control still exists.
  GetDlgItemText(m_entryId, entered);
  CDialog::OnOK();
}

HBRUSH COnScreenPadDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  // The base sets its default colours first, so the ones chosen below stay in force.
  HBRUSH brush = CDialog::OnCtlColor(dc, wnd, kind);
  const int id = wnd ? wnd->GetDlgCtrlID() : 0;
  if (id == m_entryId) {
    // The text background and the returned brush must match, or the characters would stand on
    // differently coloured boxes. The brush is a member because it is used after this call
    // returns.
    dc->SetBkColor(RGB(255, 255, 255));
    return m_white;
  }
  // The number keys in blue; the keypad's letters, which share ids with the number pad's zero
  // groups and point, keep the plain text colour.
  const char* keyText = KeyText(id);
  if (keyText && (keyText[0] == '.' || (keyText[0] >= '0' && keyText[0] <= '9'))) {
    dc->SetTextColor(kPadKeyBlue);
  }
  if (id == kBackspace || id == kClear) dc->SetTextColor(kPadKeyRed);
  return brush;
}

CNumpadDlg::CNumpadDlg(const CRect& anchor, bool decimal, CWnd* parent)
    : COnScreenPadDlg(kTemplate, kEntry, anchor, parent), m_decimal(decimal) {}

const char* CNumpadDlg::KeyText(int key) const { return NumpadKeyTextOf(key); }

// This needs no open dialog and uses the same table as KeyText, so it gives the same result as a
// click.
CString CNumpadDlg::ApplyKey(const CString& text, int key) {
  return ApplyKeyText(text, key, NumpadKeyTextOf(key));
}

BOOL CNumpadDlg::OnInitDialog() {
  COnScreenPadDlg::OnInitDialog();
  for (int id : {kDoubleZero, kTripleZero}) {
    // A disabled key sends no command, so this alone keeps a point out of whole numbers entered by
    // clicking.
    if (CWnd* key = GetDlgItem(id)) key->EnableWindow(!m_decimal);
  }
  if (CWnd* key = GetDlgItem(kPoint)) key->EnableWindow(m_decimal);
  return TRUE;
}

CKeypadDlg::CKeypadDlg(const CRect& anchor, CWnd* parent)
    : COnScreenPadDlg(kTemplate, kEntry, anchor, parent) {}

const char* CKeypadDlg::KeyText(int key) const { return KeypadKeyTextOf(key); }

CString CKeypadDlg::ApplyKey(const CString& text, int key) {
  return ApplyKeyText(text, key, KeypadKeyTextOf(key));
}
