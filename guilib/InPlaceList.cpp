/*
 * Opens a drop-down list over a grid cell, either as a pure list or with an edit part that is
 * subclassed as CComboEdit. In the second case keys reach the edit first: it steps prices, filters
 * characters by the list's type and passes ending keys to the list. The list stores the ending key
 * and gives the focus to the parent; the focus loss runs EndEdit, which reads the text, sends the
 * notice and posts the close. The two parts share the list's m_keyDownSeen, so a press seen by
 * either lets a later release end the edit.
 */
#include "guilib/InPlaceList.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "guilib/InPlaceEdit.h"
#include "guilib/NumberText.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/PaintDC.h"

IMPLEMENT_DYNAMIC(CComboEdit, CEdit)
IMPLEMENT_DYNAMIC(CInPlaceList, CComboBox)

BEGIN_MESSAGE_MAP(CComboEdit, CEdit)
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_CHAR()
ON_WM_KILLFOCUS()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CInPlaceList, CComboBox)
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_CHAR()
ON_WM_KILLFOCUS()
ON_WM_GETDLGCODE()
ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDown)
ON_CONTROL_REFLECT(CBN_SELENDOK, OnSelendOK)
END_MESSAGE_MAP()

namespace {

bool ShiftHeld() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

// A key that types a character, Shift held or not: a letter, a digit, the space, the keypad's
// digits and signs, or a punctuation key.
bool TypesCharacter(UINT vk) {
  // With Ctrl or Alt down the key is a command and not a character; the high bit of either state
  // is enough.
  if ((GetKeyState(VK_CONTROL) | GetKeyState(VK_MENU)) & 0x8000) return false;
  constexpr UINT kFirstPunctuation = 0xBA, kLastPunctuation = 0xC0;
  constexpr UINT kFirstBracket = 0xDB, kLastBracket = 0xDF, kBackslash102 = 0xE2;
  return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || vk == VK_SPACE ||
         (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE) ||
         (vk >= kFirstPunctuation && vk <= kLastPunctuation) ||
         (vk >= kFirstBracket && vk <= kLastBracket) || vk == kBackslash102;
}

// The reference prices a letter picks in a price list.
const char* ReferenceFor(UINT ch) {
  // Folds capitals to small letters, so 'A' and 'a' both pick "(Ask)".
  switch (ch | 0x20) {
    case 'a':
      return "(Ask)";
    case 'b':
      return "(Bid)";
    case 'c':
      return "MKT CLO";
    case 'l':
      return "(Last)";
    case 'm':
      return "MKT";
    case 'p':
      return "PEG";
    default:
      return nullptr;
  }
}

}  // namespace

// --- The edit part ---

BOOL CComboEdit::PreTranslateMessage(MSG* msg) {
  // Alt with a key stays out of the edit; key presses are handled before any accelerator,
  // except those that type a character: a press taken here would make none.
  if (msg->message == WM_SYSCHAR) return TRUE;
  if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd &&
      TypesCharacter(static_cast<UINT>(msg->wParam))) {
    // Left to normal processing, so that the message loop can still turn the press into a WM_CHAR.
    return CEdit::PreTranslateMessage(msg);
  }
  if ((msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) && msg->hwnd == m_hWnd) {
    // Sent straight to the handlers and reported as done, so neither an accelerator nor the
    // dialog's own key handling sees it.
    SendMessage(msg->message, msg->wParam, msg->lParam);
    return TRUE;
  }
  return CEdit::PreTranslateMessage(msg);
}

UINT CComboEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CComboEdit::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  // Until the list has linked itself, the edit behaves as a plain one.
  if (!m_pList) return CEdit::OnKeyDown(ch, repeat, flags);
  // The list does not see presses made in its edit; without this call EndKey would ignore Tab,
  // Enter and Escape.
  m_pList->KeyDownSeen();
  if (m_pList->GetType() == InPlaceListType::Price) {
    const bool shift = ShiftHeld();
    if (ch == VK_LEFT || ch == VK_RIGHT) {
      const double inc = shift ? m_price.shiftIncLR : m_price.incLR;
      // With no left and right step set, the arrows fall through and move the caret, provided the
      // price can be edited.
      if (inc > 0) return Step(ch == VK_RIGHT ? inc : -inc);
    } else if (ch == VK_UP || ch == VK_DOWN) {
      const double inc = shift ? m_price.shiftInc : m_price.inc;
      // Shift with no step of its own does nothing; it does not fall back to the normal step.
      if (shift && inc == 0) return;
      return Step(ch == VK_UP ? inc : -inc);
    }
    // In a price that cannot be edited, keys other than the stepping ones are dropped.
    if (m_price.allowEdit) CEdit::OnKeyDown(ch, repeat, flags);
    return;
  }
  if (IsCtrlMoveKey(ch)) return m_pList->CtrlMoveKey(ch);
  CEdit::OnKeyDown(ch, repeat, flags);
}

void CComboEdit::OnKeyUp(UINT ch, UINT repeat, UINT flags) {
  if (m_pList && IsEndKey(ch)) return m_pList->EndKey(ch);
  CEdit::OnKeyUp(ch, repeat, flags);
}

void CComboEdit::Step(double amount) {
  SetFocus();
  CString text;
  GetWindowText(text);
  // The text is replaced only when StepPriceText reports success; otherwise the old price stays.
  if (StepPriceText(text, amount, m_price.allowEdit, m_price.negative, 0.01)) SetWindowText(text);
  // Leaves the price selected, so a typed digit starts a new one.
  SetSel(0, -1);
}

namespace {

// A price edit's text, with the selection [s, t) and where the text's separators stand (-1:
// none).
struct SPriceTextMarks {
  int s, t, n, dot, minus, space, slash;
  // The selection takes the separator at `at` (or there is none), so typing replaces it.
  bool Covered(int at) const { return at < 0 || (s <= at && at < t); }
};

// Copy, backspace, tab, enter, paste, cut and escape always reach a price edit.
bool IsPriceEditKey(UINT ch) {
  constexpr UINT kKeys[] = {3, 8, 9, 13, 22, 24, 27};
  return std::find(std::begin(kKeys), std::end(kKeys), ch) != std::end(kKeys);
}

bool PriceDigitFits(const SPriceTextMarks& m) {
  // A digit before the point is not limited by the decimals after it.
  const bool decimalsRoom = m.dot < 0 || m.dot + 99 >= m.n || m.s <= m.dot;
  // At most three digits may follow the slash: in "100 1/12" the slash is at 5 and the length is
  // 8, so 5 + 3 >= 8 admits one more, and at length 9 the next is refused.
  const bool fractionRoom = m.slash < 0 || m.slash + 3 >= m.n || m.s <= m.slash;
  // A digit that replaces a selection is accepted without counting.
  return m.t > m.s || (decimalsRoom && fractionRoom);
}

bool PriceMinusFits(const SPriceTextMarks& m) {
  // With a fraction such as "1 1/2", a minus is refused at a bare caret: the selection must start
  // at 0 and reach past the space and the slash.
  return m.s == 0 && (m.minus < 0 || m.t > 0) && (m.space < 0 || m.t > m.space) &&
         (m.slash < 0 || m.t > m.slash);
}

// Whether a typed character keeps a price's text a price: one point, a space and a slash for a
// fraction, a leading minus where prices may be negative.
bool PriceCharFits(UINT ch, const SPriceTextMarks& m, bool negative) {
  switch (ch) {
    case '.':
      // A point and a fraction exclude each other, so any space or slash must be in the selection
      // that the point replaces.
      return ((m.dot < 0 && m.s + 99 >= m.n) || m.Covered(m.dot)) && m.Covered(m.space) &&
             m.Covered(m.slash);
    case ' ':
      // A space needs something before it and no other space or point left in the text.
      return m.s > 0 && m.Covered(m.space) && m.Covered(m.dot);
    case '/':
      // No space is required first, so "1/2" can be typed as well as "100 1/2".
      return m.s > 0 && m.Covered(m.slash) && m.Covered(m.dot);
    case '-':
      return negative && PriceMinusFits(m);
    default:
      return ch >= '0' && ch <= '9' && PriceDigitFits(m);
  }
}

}  // namespace

bool CComboEdit::AcceptsPriceChar(UINT ch) {
  CString text;
  GetWindowText(text);
  // A reference price ("(Bid)", "MKT", ...) is replaced whole by what is typed.
  if (!text.IsEmpty() && (std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '(')) {
    // Must happen before the selection is read below. With "MKT" the marks then get s = 0 and t =
    // 3, and a typed 5 passes as a replacement.
    SetSel(0, -1);
  }
  SPriceTextMarks marks{};
  GetSel(marks.s, marks.t);
  marks.n = text.GetLength();
  marks.dot = text.Find('.');
  marks.minus = text.Find('-');
  marks.space = text.Find(' ');
  marks.slash = text.Find('/');
  return IsPriceEditKey(ch) || PriceCharFits(ch, marks, m_price.negative);
}

void CComboEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (!m_pList) return CEdit::OnChar(ch, repeat, flags);
  switch (m_pList->GetType()) {
    case InPlaceListType::Quantity:
      // Shortcuts go first, because the filter below lets through only digits and the copy,
      // backspace, paste and cut characters.
      if (ApplyQuantityKey(*this, ch)) return;
      if (ch == 3 || ch == 8 || ch == 22 || ch == 24 || (ch >= '0' && ch <= '9'))
        CEdit::OnChar(ch, repeat, flags);
      return;
    case InPlaceListType::Price: {
      if (!m_price.allowEdit) return;
      if (ch < 128 && std::strchr("abcelmopstwABCELMOPSTW", static_cast<int>(ch))) {
        // The list's OnChar picks the reference price. Letters without one, such as 'e' or 's',
        // change nothing and are not typed either.
        m_pList->SendMessage(WM_CHAR, ch, 0);
        return;
      }
      if (AcceptsPriceChar(ch)) CEdit::OnChar(ch, repeat, flags);
      return;
    }
    default:
      CEdit::OnChar(ch, repeat, flags);
  }
}

void CComboEdit::OnKillFocus(CWnd* newWnd) {
  CEdit::OnKillFocus(newWnd);
  // For a list with an edit part this is where the edit ends; CInPlaceList::OnKillFocus leaves
  // that case alone.
  if (m_pList) m_pList->EndEdit();
}

// --- The list ---

CInPlaceList::CInPlaceList(CWnd* parent, const CRect& rect, DWORD style, UINT id, int row, int col,
                           const std::vector<CString>& options, const CString& initText,
                           UINT firstChar, InPlaceListType type)
    : m_initText(initText), m_nRow(row), m_nCol(col), m_type(type) {
  const int height = rect.Height();
  CRect dropped = rect;
  // The height given to a combo box at creation includes its dropped part, so each visible line
  // adds one cell height.
  dropped.bottom = rect.bottom + m_nNumLines * height + GetSystemMetrics(SM_CYHSCROLL);
  if (!Create(style | WS_VISIBLE | WS_CHILD | WS_BORDER | WS_VSCROLL | CBS_AUTOHSCROLL, dropped,
              parent, id))
    return;
  SetFont(parent->GetFont());
  for (const CString& option : options) AddString(option);
  // Index -1 sets the height of the closed field, not of the items, so that it matches the cell.
  SetItemHeight(-1, static_cast<UINT>(height));
  SetDropDownWidth();
  ShowText(initText);
  ShowDropDown();
  // A pure list has no edit child to subclass, and the opening key is not passed on.
  if (IsPureList()) {
    SetFocus();
    return;
  }
  if (m_edit.SubclassDlgItem(kComboEditId, this)) m_edit.m_pList = this;
  SetFocus();
  if (!m_edit.GetSafeHwnd()) return;
  if (firstChar == VK_BACK) {
    const int end = m_edit.GetWindowTextLength();
    // Backspace opens the edit with the caret at the end; the key itself is not passed on.
    m_edit.SetSel(end, end);
  } else if (firstChar >= VK_PRIOR && firstChar <= VK_DOWN) {
    m_edit.SetSel(0, -1);
  } else if (firstChar != VK_LBUTTON) {
    m_edit.SetSel(0, -1);
    SendMessage(WM_CHAR, firstChar, 0);
  }
}

CInPlaceList::~CInPlaceList() = default;

void CInPlaceList::PostNcDestroy() { DeleteWhenUnwound(); }

// The low two bits together hold the kind of combo box, so they are masked and compared as a whole
// and not tested as single flags.
bool CInPlaceList::IsPureList() const { return (GetStyle() & 0x3) == CBS_DROPDOWNLIST; }

UINT CInPlaceList::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CInPlaceList::ShowText(const CString& text) {
  // FindString compares the beginnings of items without regard to case; -1 starts the search at
  // the top.
  const int item = FindString(-1, text);
  if (item >= 0) {
    SetCurSel(item);
  } else {
    SetWindowText(text);
  }
}

void CInPlaceList::SetDropDownWidth() {
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetFont());
  int width = 0;
  for (int i = 0; i < GetCount(); ++i) {
    CString item;
    GetLBText(i, item);
    width = std::max(width, static_cast<int>(dc.GetTextExtent(item).cx));
  }
  // Room for the scroll bar and one more digit. The "0" is measured while the list's font is still
  // selected, hence before the old one is put back.
  width += GetSystemMetrics(SM_CXVSCROLL) + dc.GetTextExtent("0").cx;
  dc.SelectObject(old);
  // An item width of 90 with a scroll bar of 17 and a digit of 7 gives 114; wider lists stop at
  // 200 pixels.
  SetDroppedWidth(static_cast<UINT>(std::min(width, 200)));
}

void CInPlaceList::OnDropDown() { SetDropDownWidth(); }

void CInPlaceList::OnSelendOK() {
  const int item = GetCurSel();
  if (item >= 0 && m_edit.GetSafeHwnd()) {
    CString text;
    GetLBText(item, text);
    // EndEdit reads the edit and not the list's selection, so the choice is copied there before
    // the focus moves.
    m_edit.SetWindowText(text);
  }
  GetParent()->SetFocus();
}

void CInPlaceList::CtrlMoveKey(UINT ch) {
  // A list with an edit part does not end on these keys.
  if (!IsPureList()) return;
  m_nLastChar = ch;
  GetParent()->SetFocus();
}

void CInPlaceList::EndKey(UINT ch) {
  // Ignores the release of a key that was pressed before the list opened.
  if (!m_keyDownSeen) return;
  if (ch == VK_ESCAPE) {
    // Put back before the focus moves, as EndEdit reports the text then shown.
    ShowText(m_initText);
    if (m_edit.GetSafeHwnd() && FindString(-1, m_initText) < 0) m_edit.SetWindowText(m_initText);
  }
  m_nLastChar = ch;
  GetParent()->SetFocus();
}

void CInPlaceList::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  m_keyDownSeen = true;
  if (IsPureList() && IsCtrlMoveKey(ch)) return CtrlMoveKey(ch);
  // With an edit part, keys belong to the edit, so the list does not act on them a second time.
  if (!IsPureList()) return;
  CComboBox::OnKeyDown(ch, repeat, flags);
}

void CInPlaceList::OnKeyUp(UINT ch, UINT repeat, UINT flags) {
  if (IsEndKey(ch)) return EndKey(ch);
  CComboBox::OnKeyUp(ch, repeat, flags);
}

void CInPlaceList::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (m_type != InPlaceListType::Price) return CComboBox::OnChar(ch, repeat, flags);
  // While the list is open, letters do not pick a reference price.
  if (GetDroppedState()) return;
  if (const char* reference = ReferenceFor(ch)) {
    const int item = FindString(-1, reference);
    // A reference that the list does not offer leaves the price unchanged.
    if (item >= 0) {
      SetCurSel(item);
      if (m_edit.GetSafeHwnd()) {
        m_edit.SetWindowText(reference);
        m_edit.SetSel(0, -1);
      }
    }
  }
}

void CInPlaceList::OnKillFocus(CWnd* newWnd) {
  CComboBox::OnKillFocus(newWnd);
  // Focus moving to the list itself or one of its children is still the same edit. With an edit
  // part, the end comes from CComboEdit::OnKillFocus.
  if (!IsPureList() || newWnd == this || (newWnd && IsChild(newWnd))) return;
  EndEdit();
}

void CInPlaceList::EndEdit() {
  if (m_ending || !GetSafeHwnd()) return;
  // Not reset, so losing the focus again while the posted close is waiting sends no second notice.
  m_ending = true;
  CString text;
  if (m_edit.GetSafeHwnd()) {
    m_edit.GetWindowText(text);
  } else {
    GetWindowText(text);
  }
  // Sent in the name of the list and not of its inner edit, so the receiver sees the control id
  // the list was created with.
  SendEndEditNotice(*this, m_nRow, m_nCol, m_nLastChar, text);
  // The window is checked again because the notice may have closed it. The close is posted since
  // this can run inside the edit child's own focus handler.
  if (GetSafeHwnd()) PostMessage(WM_CLOSE, 0, 0);
}
