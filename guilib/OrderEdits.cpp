/*
 * Filters keystrokes in the order-entry edits and steps their numbers. WindowProc takes out
 * Ctrl+A; each OnChar then judges the character, mostly against the current text and selection,
 * and ends in TypeChar, which puts it in, or RefuseChar, which beeps and shows a tip. PassOn posts
 * the character to the parent where the edit reports typing. Steps and quantity letters rewrite
 * the whole text through SetTypedText, which marks it as modified. The quantity edit also posts
 * itself a message to restore its thousands separators once a key has been dealt with.
 */
#include "guilib/OrderEdits.h"

#include <algorithm>
#include <cstdlib>

#include "guilib/GuiHelpers.h"
#include "guilib/GuiText.h"
#include "guilib/NumberText.h"
#include "platform/base/Numbers.h"
#include "platform/loop/Messaging.h"
#include "platform/sys/Sound.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/wrappers/ToolTipCtrl.h"

namespace {

// What the tip of a refused character says, by the kind of value the edit holds.
constexpr UINT kTextRefusedChar = 9942;
constexpr UINT kTextRefusedForNumber = 9943;
constexpr UINT kTextRefusedForQuantity = 9944;
constexpr UINT kTextRefusedForName = 9945;

// Ctrl+C, Backspace, Ctrl+V and Ctrl+X: typed in every edit that lists them.
bool IsEditingKey(UINT ch) { return ch == 3 || ch == 8 || ch == 22 || ch == 24; }
bool IsDigit(UINT ch) { return ch >= '0' && ch <= '9'; }
bool IsUpper(UINT ch) { return ch >= 'A' && ch <= 'Z'; }
bool IsLower(UINT ch) { return ch >= 'a' && ch <= 'z'; }
bool IsLetter(UINT ch) { return IsUpper(ch) || IsLower(ch); }
UINT ToUpper(UINT ch) { return IsLower(ch) ? ch - 'a' + 'A' : ch; }

// Symbols type in capitals by default and small letters with Shift, unless Caps Lock is on
// (or held), which leaves the letter as typed.
UINT SymbolCase(UINT ch) {
  const short caps = GetKeyState(VK_CAPITAL);
  if ((caps & 0x0001) || (caps & 0x8000)) return ch;
  // WM_CHAR arrives with Shift already applied, so swapping the case turns an unshifted "a" into
  // "A" and a shifted "A" into "a".
  if (IsUpper(ch)) return ch - 'A' + 'a';
  if (IsLower(ch)) return ch - 'a' + 'A';
  return ch;
}

int FindChar(const CString& text, char ch) { return text.Find(ch); }

}  // namespace

void GoToNextControl(CWnd* control) {
  if (!control) return;
  CWnd* parent = control->GetParent();
  // The edit part of a combo has the combo as its parent, and the tab order is that of the dialog
  // around the combo, so the search starts one level up.
  if (parent && IsClassOf(parent->m_hWnd, "COMBOBOX")) {
    control = parent;
    parent = control->GetParent();
  }
  if (!parent) return;
  CWnd* next = parent->GetNextDlgTabItem(control);
  // The search wraps round, so a dialog with a single tab stop gives back the control it started
  // from.
  if (!next || next->m_hWnd == control->m_hWnd) return;
  next->SetFocus();
  // Reached from the keyboard, an edit's text is selected so that typing replaces it.
  if (next->SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL) next->SendMessage(EM_SETSEL, 0, -1);
}

// ---- COrvEdit

IMPLEMENT_DYNAMIC(COrvEdit, CEdit)

BEGIN_MESSAGE_MAP(COrvEdit, CEdit)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

COrvEdit::COrvEdit() = default;
// Defined here because the header only forward-declares CToolTipCtrl, and the unique_ptr needs the
// complete type to delete it.
COrvEdit::~COrvEdit() = default;

LRESULT COrvEdit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  constexpr WPARAM kCtrlA = 1;
  if (msg == WM_CHAR && wParam == kCtrlA) {
    SetSel(0, -1);
    return 0;
  }
  return CEdit::WindowProc(msg, wParam, lParam);
}

void COrvEdit::TypeChar(UINT ch, UINT repeat, UINT) {
  // Goes straight to the control's own procedure: the character as changed by the caller is what
  // lands in the text, and the derived OnChar is not run a second time.
  DefWindowProc(WM_CHAR, ch, static_cast<LPARAM>(repeat));
}

void COrvEdit::SetTypedText(const CString& text) {
  SetWindowText(text);
  // Must follow SetWindowText, which clears the modified flag.
  SetModify(TRUE);
}

void COrvEdit::PassOn(UINT ch) {
  // Posted, not sent, so the parent handles it after the calling handler has returned and finds
  // the text already updated. The repeat count and key flags are not carried along.
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_CHAR, ch, 0);
}

void COrvEdit::RefuseChar() {
  MessageBeep(0);
  if (!GetSafeHwnd()) return;
  const CString text = RefusedCharText();
  if (!m_refusalTip) {
    auto tip = std::make_unique<CToolTipCtrl>();
    // m_refusalTip is set only after Create succeeds, so after a failure the next refused
    // character tries again.
    if (!tip->Create(this)) return;
    m_refusalTip = std::move(tip);
  }
  m_refusalTip->AddTool(this, text.GetString());
  CRect box;
  // TrackPosition gets screen coordinates, which is what GetWindowRect yields: the tip sits 2
  // pixels below the edit's left corner.
  GetWindowRect(&box);
  m_refusalTip->TrackPosition(CPoint(box.left, box.bottom + 2));
  m_refusalTip->TrackActivate(this, TRUE);
}

CString COrvEdit::RefusedCharText() const {
  return GuiWord(kTextRefusedChar, "That character cannot be typed here.");
}

void COrvEdit::HideRefusal() {
  if (m_refusalTip && m_refusalTip->GetSafeHwnd()) m_refusalTip->TrackActivate(this, FALSE);
}

void COrvEdit::OnKillFocus(CWnd* newWnd) {
  HideRefusal();
  CEdit::OnKillFocus(newWnd);
}

void COrvEdit::OnSetFocus(CWnd* oldWnd) {
  CEdit::OnSetFocus(oldWnd);
  // After the base handler, so that this selection is the one that stays.
  if (m_selectAllOnFocus) SetSel(0, -1);
}

CString COrvEdit::Text() const {
  CString text;
  GetWindowText(text);
  return text;
}

// ---- Accounts, traders, upper case

IMPLEMENT_DYNAMIC(CAcctEdit, COrvEdit)
IMPLEMENT_DYNAMIC(CTraderEdit, CAcctEdit)

BEGIN_MESSAGE_MAP(CAcctEdit, COrvEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

bool CAcctEdit::Accepts(UINT ch) const {
  return IsLetter(ch) || IsDigit(ch) || IsEditingKey(ch) || ch == '\r' || ch == '_';
}

CString CAcctEdit::RefusedCharText() const {
  return GuiWord(kTextRefusedForName, "Only letters and digits can be typed here.");
}

// Only the accepted set differs from accounts: CAcctEdit's OnChar and message map are inherited
// and reach this through the virtual call.
bool CTraderEdit::Accepts(UINT ch) const { return IsLetter(ch) || IsDigit(ch) || IsEditingKey(ch); }

void CAcctEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (!Accepts(ch)) return RefuseChar();
  TypeChar(ch, repeat, flags);
  if (m_notifyParent) PassOn(ch);
}

IMPLEMENT_DYNAMIC(CUpperEdit, COrvEdit)

BEGIN_MESSAGE_MAP(CUpperEdit, COrvEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

void CUpperEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  // Done before both calls, so the text and the parent get the same capital.
  ch = ToUpper(ch);
  TypeChar(ch, repeat, flags);
  PassOn(ch);
}

// ---- Symbols and filters

IMPLEMENT_DYNAMIC(CSymbolEdit, COrvEdit)

BEGIN_MESSAGE_MAP(CSymbolEdit, COrvEdit)
ON_WM_CHAR()
ON_WM_SETFOCUS()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CSymbolEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  int start = 0, end = 0;
  GetSel(start, end);
  // A symbol begins with a capital however Shift and Caps Lock stand: small letters are only
  // for the suffixes after it.
  ch = start == 0 ? ToUpper(ch) : SymbolCase(ch);
  // The start is also 0 when the whole text is selected: with "IBM" selected, ":" is refused,
  // while with the caret after it ":" is typed.
  if (start == 0 && (ch == ':' || ch == ' ')) return RefuseChar();
  TypeChar(ch, repeat, flags);
  if (m_notifyParent) PassOn(ch);
}

void CSymbolEdit::OnSetFocus(CWnd* oldWnd) {
  CEdit::OnSetFocus(oldWnd);
  // COrvEdit's handler is bypassed, so m_selectAllOnFocus has no say here.
  SetSel(m_index ? 1 : 0, -1);
}

void CSymbolEdit::OnLButtonDown(UINT flags, CPoint pt) {
  CEdit::OnLButtonDown(flags, pt);
  // The window around the field (a bar or a row) learns of the click too.
  CWnd* parent = GetParent();
  CWnd* outer = parent ? parent->GetParent() : nullptr;
  // ClientToScreen needs a live window, so the edit is checked again after the base handler has
  // run.
  if (!outer || !IsWindow(m_hWnd)) return;
  CPoint at = pt;
  ClientToScreen(&at);
  outer->ScreenToClient(&at);
  // Mouse positions are relative to the window that receives them, hence the way through screen
  // coordinates. Only the left button is reported; Shift and Ctrl are dropped.
  outer->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
}

IMPLEMENT_DYNAMIC(CFilterEdit, COrvEdit)

BEGIN_MESSAGE_MAP(CFilterEdit, COrvEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

void CFilterEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (m_symbolMode) ch = SymbolCase(ch);
  const CString text = Text();
  const int star = FindChar(text, '*');
  int a = 0, b = 0;
  GetSel(a, b);
  bool typed = false;
  // These cases keep the star single and last. In "IB*" the star is at 2: "X" is typed with the
  // caret at 2, giving "IBX*", but refused at 3. A second "*" is taken only when the selection
  // covers the old one, and Backspace works anywhere.
  if (star < 0) {
    typed = ch != '*' || a == text.GetLength();
  } else if (ch == 8) {
    typed = true;
  } else if (ch == '*') {
    typed = a <= star && star < b;
  } else {
    typed = a <= star;
  }
  if (!typed) return RefuseChar();
  TypeChar(ch, repeat, flags);
}

// ---- Decimal numbers

IMPLEMENT_DYNAMIC(CDoubleEdit, COrvEdit)

BEGIN_MESSAGE_MAP(CDoubleEdit, COrvEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

void CDoubleEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  const CString text = Text();
  const char decimal = GetDisplaySeparators().decimal;
  const int n = text.GetLength();
  const int d = FindChar(text, decimal);
  const int minus = FindChar(text, '-');
  int a = 0, b = 0;
  GetSel(a, b);
  bool typed = false;
  if (IsEditingKey(ch)) {
    typed = true;
  } else if (ch == '.' || ch == ',') {
    // A new separator may leave no more than m_precision characters behind it. With precision 2
    // and "12345", a caret at 3 passes (2 + 3 >= 5) and gives "123.45"; at 2 it fails. A separator
    // already there must lie inside the selection, which replaces it.
    typed = ch == static_cast<unsigned char>(decimal) && m_precision > 0 &&
            ((d < 0 && m_precision + a >= n) || (a <= d && d < b));
  } else if (ch == '-') {
    // A second minus is taken only if the selection starts at 0 and is not empty, since it then
    // covers the old sign.
    typed = m_negative && a == 0 && (minus < 0 || b > 0);
  } else if (IsDigit(ch)) {
    // With precision 2, "1.25" has d = 1 and n = 4, so 1 + 2 < 4 and a digit at the end is
    // refused. It still fits before the separator or over a selection. The last condition keeps
    // digits from going in front of a leading minus.
    typed = (d < 0 || d + m_precision >= n || a <= d || a != b) && (minus < 0 || a > 0 || b > 0);
  }
  if (!typed) return RefuseChar();
  TypeChar(ch, repeat, flags);
}

CString CDoubleEdit::RefusedCharText() const {
  return GuiWord(kTextRefusedForNumber, "Only a number can be typed here.");
}

void CDoubleEdit::SetValue(double value) {
  // The default precision allows any number of decimals; such an edit shows what the value has.
  constexpr int kMostDecimals = 10;
  // The default precision of 99 takes this branch.
  if (m_precision > kMostDecimals || m_precision < 0) {
    SetWindowText(DoubleToDisplayString(value));
    return;
  }
  SetWindowText(QuoteToString(value, false, m_precision, 0, false, false));
}

double CDoubleEdit::GetValue() const { return DisplayTextToDouble(Text()); }

void CDoubleEdit::IncrementAmt(int direction) {
  double value = GetValue() + (direction > 0 ? m_step : -m_step);
  // Where negatives are not allowed, a step down stops at zero: 0.004 less 0.01 becomes 0.
  if (value < 0 && !m_negative) value = 0;
  SetTypedText(DoubleToDisplayString(value));
  SetSel(0, -1);
}

// ---- Prices

IMPLEMENT_DYNAMIC(CPriceEdit, COrvEdit)

BEGIN_MESSAGE_MAP(CPriceEdit, COrvEdit)
ON_WM_CHAR()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CPriceEdit::CPriceEdit() : m_decimalSeparator(GetDisplaySeparators().decimal) {
  // The decimal sign is read once, at construction; CDoubleEdit asks for it at each character
  // instead.
  m_selectAllOnFocus = true;
}

bool CPriceEdit::SeparatorFits(const CString& text, int a, int b) const {
  const int n = text.GetLength();
  const int d = text.Find(m_decimalSeparator);
  const int blank = FindChar(text, ' ');
  const int slash = FindChar(text, '/');
  if (m_precision <= 0) return false;
  if (!((d < 0 && m_precision + a >= n) || (a <= d && d < b))) return false;
  // A price such as "12 3/8" takes no decimal sign unless the selection covers both blank and
  // slash. At the default precision, selecting from 2 to the end lets "." through and leaves
  // "12.".
  if (blank >= 0 && !(a <= blank && blank < b)) return false;
  if (slash >= 0 && !(a <= slash && slash < b)) return false;
  return true;
}

void CPriceEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (!m_allowEdit) return RefuseChar();
  CString text = Text();
  // A price word or a reference price is replaced by what is typed.
  if (!text.IsEmpty() && (IsLetter(static_cast<unsigned char>(text[0])) || text[0] == '(')) {
    // Backspace thus clears the word as a whole. The positions read next are 0 and the end, so the
    // digit tests below see a replacement and let the digit in.
    SetSel(0, -1);
  }
  int a = 0, b = 0;
  GetSel(a, b);
  const int n = text.GetLength();
  const int d = text.Find(m_decimalSeparator);
  const int minus = FindChar(text, '-');
  const int slash = FindChar(text, '/');
  // A letter outside this list, such as F, leaves `typed` false and is refused.
  static constexpr char kComboKeys[] = "ABCDEHKLMNOPSTWYZ";
  bool typed = false;
  if (IsEditingKey(ch)) {
    typed = true;
  } else if (IsLetter(ch)) {
    for (const char* key = kComboKeys; *key; ++key) {
      if (ToUpper(ch) == static_cast<UINT>(*key)) {
        // The combo picks its entry by the letter: taken, though not typed here.
        PassOn(ch);
        return;
      }
    }
  } else if (IsDigit(ch)) {
    const bool fullDecimals = d >= 0 && d + m_precision < n && a > d && a == b;
    const bool beforeSign = minus >= 0 && a == 0 && b == 0;
    // Up to three digits fit after the slash: "5 3/16" has two and takes another, "5 3/128" has
    // three and does not. Blank and slash are themselves refused as typed characters, so a
    // fraction arrives by paste or from code.
    const bool fullFraction = slash >= 0 && n - slash - 1 > 2 && a > slash;
    typed = !fullDecimals && !beforeSign && !fullFraction;
  } else if (ch == '-') {
    typed = m_negative && a == 0 && (minus < 0 || b > 0);
  } else if ((ch == '.' || ch == ',') && m_decimalSeparator == CString(static_cast<char>(ch))) {
    typed = SeparatorFits(text, a, b);
  }
  if (!typed) return RefuseChar();
  TypeChar(ch, repeat, flags);
}

CString CPriceEdit::RefusedCharText() const {
  return GuiWord(kTextRefusedForNumber, "Only a number can be typed here.");
}

void CPriceEdit::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  if (m_arrows) {
    const bool shift = IsKeyDown(VK_SHIFT);
    if (vk == VK_UP || vk == VK_DOWN) {
      const int direction = vk == VK_UP ? 1 : -1;
      if (!shift) {
        IncrementPrice(direction, true, false, false);
      } else if (m_shiftIncUpDown > 0) {
        IncrementPrice(direction, true, true, false);
      }
      // Up and Down are used up even when the Shift step is 0 and nothing changes.
      return;
    }
    if (vk == VK_LEFT || vk == VK_RIGHT) {
      const double step = shift ? m_shiftIncLeftRight : m_incLeftRight;
      // Without a step, as by default, Left and Right fall through and move the caret.
      if (step > 0) {
        IncrementPrice(vk == VK_RIGHT ? 1 : -1, false, shift, false);
        return;
      }
    }
  }
  // When editing is not allowed the control does not see the key, so Delete cannot change the
  // text.
  if (m_allowEdit) CEdit::OnKeyDown(vk, repeat, flags);
}

void CPriceEdit::IncrementPrice(int direction, bool upDown, bool shift, bool takeFocus) {
  const double step = upDown ? (shift ? m_shiftIncUpDown : m_incUpDown)
                             : (shift ? m_shiftIncLeftRight : m_incLeftRight);
  const double change = direction >= 1 ? step : -step;
  if (takeFocus) SetFocus();
  CString text = Text();
  // Trim works on `text` itself, so the stepping below starts from the trimmed text.
  const bool reference = text.Trim().Left(1) == "(";
  if (StepPriceText(text, change, m_allowEdit, m_negative, m_minPrice)) SetTypedText(text);
  if (!reference && m_allowEdit) {
    // A step made while the focus is elsewhere leaves the selection alone.
    if (takeFocus || GetFocus() == this) {
      SetSel(0, -1);
      SendMessage(EM_SCROLLCARET);
    }
  }
  // Has the form of the control's own EN_CHANGE: id and code in wParam, window in lParam. It is
  // posted even when StepPriceText returned false.
  if (CWnd* parent = GetParent())
    parent->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), EN_CHANGE),
                        reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- Quantities

IMPLEMENT_DYNAMIC(CQtyEdit, COrvEdit)

BEGIN_MESSAGE_MAP(CQtyEdit, COrvEdit)
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_MESSAGE(WM_ORV_QTY_REFORMAT, OnReformat)
END_MESSAGE_MAP()

CQtyEdit::CQtyEdit() : m_thousandsSeparator(GetDisplaySeparators().thousands) {
  m_selectAllOnFocus = true;
}

int CQtyEdit::QtyToNum(const CString& text) const {
  CString digits = text;
  // With a comma as separator "12,500" reads as 12500. The check guards the [0], since an empty
  // separator has no first character.
  if (!m_thousandsSeparator.IsEmpty()) digits.Remove(m_thousandsSeparator[0]);
  return OrvAtoi(digits.Str());
}

void CQtyEdit::Regroup() {
  // Only the separators change: typed or not, the quantity stays as it was.
  const BOOL typed = GetModify();
  SetWindowText(FormatQty(QtyToNum(Text()), true, false));
  // SetWindowText has just cleared the flag, so the saved state is put back.
  SetModify(typed);
}

CString CQtyEdit::RefusedCharText() const {
  return GuiWord(kTextRefusedForQuantity, "Only a quantity can be typed here.");
}

void CQtyEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  const CString text = Text();
  // H and K multiply a count, so an empty text or one starting with 0 refuses them.
  const bool startsWithCount = !text.IsEmpty() && text[0] >= '1' && text[0] <= '9';
  bool moveOn = false;
  switch (ToUpper(ch)) {
    case 'F':
      SetTypedText("500");
      moveOn = true;
      break;
    case 'H':
    case 'K':
      if (startsWithCount) {
        // The zeros go at the end whatever is selected: "3" becomes "300" with H and "3000" with
        // K. With commas on, "1,500" and K first give "1,500000", which Regroup reads as 1500000.
        SetTypedText(text + (ToUpper(ch) == 'H' ? "00" : "000"));
        moveOn = true;
      } else {
        RefuseChar();
      }
      break;
    case 'M':
      SetTypedText("1000");
      moveOn = true;
      break;
    default:
      if (IsEditingKey(ch) || IsDigit(ch)) {
        TypeChar(ch, repeat, flags);
      } else {
        RefuseChar();
      }
      break;
  }
  if (m_commas && IsWindow(m_hWnd)) {
    Regroup();
    // Regrouping may change the length, so the end is measured afterwards.
    const int end = GetWindowTextLength();
    SetSel(end, end);
  }
  // Last, so the text is complete before the focus leaves.
  if (moveOn) GoToNextCtrl();
}

void CQtyEdit::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  if (m_arrows && (vk == VK_UP || vk == VK_DOWN)) {
    IncrementQty(vk == VK_UP ? 1 : -1, 100, 100);
    return;
  }
  // Delete produces no WM_CHAR, so OnChar cannot regroup after it. Posting lets CEdit remove the
  // character first.
  if (vk == VK_DELETE) PostMessage(WM_ORV_QTY_REFORMAT, 0, 0);
  CEdit::OnKeyDown(vk, repeat, flags);
}

void CQtyEdit::IncrementQty(int direction, int amount, int fallback) {
  // 64 bits wide, so that a step up from near the int maximum cannot overflow before the clamp.
  long long step = m_step;
  if (step == -1) step = amount != 0 ? std::llabs(amount) : fallback;
  CString text = Text();
  text.Trim();
  long long qty = QtyToNum(text) + (direction >= 1 ? step : -step);
  // With the defaults, 150 stepped down by 100 gives 50 and is raised to 100. clamp requires m_min
  // not to exceed m_max.
  qty = std::clamp<long long>(qty, m_min, m_max);
  CString number;
  number.Format("%lld", qty);
  SetTypedText(number);
  SetSel(0, -1);
  SendMessage(EM_SCROLLCARET);
  // The number was written without separators; the 1 asks OnReformat to select everything again
  // after adding them.
  PostMessage(WM_ORV_QTY_REFORMAT, 1, 0);
}

LRESULT CQtyEdit::OnReformat(WPARAM selectAll, LPARAM) {
  if (!m_commas) return 0;
  int start = 0, end = -1;
  // Read before Regroup, because replacing the text loses the selection. The initial 0 and -1 mean
  // the whole text.
  if (!selectAll) GetSel(start, end);
  Regroup();
  SetSel(start, end);
  return 0;
}
