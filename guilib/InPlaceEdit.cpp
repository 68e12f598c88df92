/*
 * Runs a text editor over a grid cell and holds the helpers the other in-place editors share: the
 * tests for ending keys, the quantity shortcuts and the end notice. Typed characters go through
 * OnChar, which takes ending keys first, then shortcuts, then the filter in Accepts. An ending key
 * is stored and the focus handed to the parent; the loss of focus then runs EndEdit, which reads
 * the text, sends the notice and closes the window.
 */
#include "guilib/InPlaceEdit.h"

#include <algorithm>

#include "guilib/GridCell.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/PaintDC.h"

IMPLEMENT_DYNAMIC(CInPlaceEdit, CEdit)

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_KILLFOCUS()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

namespace {
// One end at a time, though closing moves the focus again.
bool g_ending = false;

// The range from space to the down arrow also holds the paging keys, Home and End. A space
// therefore opens the editor with its text selected and is not typed.
bool IsMoveKey(UINT ch) { return ch == VK_TAB || (ch >= VK_SPACE && ch <= VK_DOWN); }
}  // namespace

CInPlaceEdit::CInPlaceEdit(CWnd* parent, const CRect& rect, DWORD style, UINT id, int row, int col,
                           const CString& initText, UINT firstChar, InPlaceType type, int precision,
                           bool negative)
    : m_nRow(row),
      m_nColumn(col),
      m_Rect(rect),
      m_type(type),
      m_precision(precision),
      m_negative(negative),
      m_initText(initText) {
  if (!Create(style | WS_BORDER | WS_VISIBLE | WS_CHILD | ES_AUTOHSCROLL, rect, parent, id)) return;
  SetFont(parent->GetFont());
  SetWindowText(initText);
  SetFocus();
  if (firstChar == VK_BACK) {
    const int end = GetWindowTextLength();
    SetSel(end, end);
    // Posted, so the key is handled after the constructor has returned. With the caret at the end,
    // "125" becomes "12".
    PostMessage(WM_CHAR, VK_BACK, 0);
  } else if (IsMoveKey(firstChar)) {
    SetSel(0, -1);
  } else {
    // With everything selected, the first character typed replaces the old text.
    SetSel(0, -1);
    PostMessage(WM_CHAR, firstChar, 0);
  }
}

CInPlaceEdit::~CInPlaceEdit() = default;

void CInPlaceEdit::PostNcDestroy() { DeleteWhenUnwound(); }

UINT CInPlaceEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CInPlaceEdit::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  m_keyDownSeen = true;
  if (IsCtrlMoveKey(ch)) {
    // Has to precede SetFocus, which leads to EndEdit, where this key is reported.
    m_nLastChar = ch;
    GetParent()->SetFocus();
    return;
  }
  CEdit::OnKeyDown(ch, repeat, flags);
}

void CInPlaceEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (IsEndKey(ch) && m_keyDownSeen) {
    // EndEdit reports whatever the window shows, so the old text is put back before the focus
    // moves.
    if (ch == VK_ESCAPE) SetWindowText(m_initText);
    m_nLastChar = ch;
    GetParent()->SetFocus();
    return;
  }
  // An end key with no key press seen here, such as the Enter that opened the editor, is
  // swallowed.
  if (IsEndKey(ch)) return;
  if (m_type == InPlaceType::Quantity && ApplyQuantityKey(*this, ch)) {
    Widen();
    return;
  }
  if (Accepts(ch)) CEdit::OnChar(ch, repeat, flags);
  Widen();
}

bool CInPlaceEdit::Accepts(UINT ch) {
  if (m_type == InPlaceType::Plain || m_type == InPlaceType::Quantity) return true;
  CString text;
  GetWindowText(text);
  int s = 0, t = 0;
  GetSel(s, t);
  const int n = text.GetLength();
  const int dot = text.Find('.');
  const int minus = text.Find('-');
  // The control characters for copy, backspace, paste and cut.
  if (ch == 3 || ch == 8 || ch == 22 || ch == 24) return true;
  // A minus goes only to the front, and an existing one must lie in the selection being replaced.
  if (ch == '-') return m_negative && s == 0 && (minus < 0 || t > 0);
  const bool digit = ch >= '0' && ch <= '9';
  // Stops a digit from being put before the minus: with "-5" and the caret at 0 it is refused.
  const bool signOk = minus < 0 || s > 0 || t > 0;
  if (m_type == InPlaceType::Integer) return digit && signOk;
  // A new point may leave at most m_precision digits behind it: with precision 2 and "12345" it
  // fits at position 3, giving "123.45", but not at 2. A second point is accepted only when the
  // selection replaces the first.
  if (ch == '.')
    return m_precision > 0 && ((dot < 0 && m_precision + s >= n) || (s <= dot && dot < t));
  // With precision 2, "1.2" takes another digit at its end (1 + 2 >= 3), but "1.25" does not (1 +
  // 2 < 4). Before the point, or over a selection, decimals are not counted.
  return digit && (dot < 0 || dot + m_precision >= n || s <= dot || t > s) && signOk;
}

void CInPlaceEdit::Widen() {
  CString text;
  GetWindowText(text);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetFont());
  // The two blanks leave room for the next character before the field has to grow again.
  const int width = dc.GetTextExtent(text + "  ").cx;
  dc.SelectObject(old);
  CRect rect;
  GetWindowRect(&rect);
  GetParent()->ScreenToClient(&rect);
  // The field grows but does not shrink while the user deletes.
  if (width <= rect.Width()) return;
  CRect parentClient;
  GetParent()->GetClientRect(&parentClient);
  rect.right = std::min(rect.left + width, parentClient.right);
  MoveWindow(&rect);
}

void CInPlaceEdit::OnKillFocus(CWnd* newWnd) {
  CEdit::OnKillFocus(newWnd);
  EndEdit();
}

void CInPlaceEdit::EndEdit() {
  if (g_ending || !GetSafeHwnd()) return;
  g_ending = true;
  CString text;
  GetWindowText(text);
  SendEndEditNotice(*this, m_nRow, m_nColumn, m_nLastChar, text);
  g_ending = false;
  if (GetSafeHwnd()) SendMessage(WM_CLOSE, 0, 0);
}

bool ApplyQuantityKey(CEdit& edit, UINT ch) {
  // Setting this bit folds capitals to small letters, so 'F' and 'f' act alike.
  const UINT lower = ch | 0x20;
  if (lower != 'f' && lower != 'm' && lower != 'h' && lower != 'k') return false;
  CString text;
  edit.GetWindowText(text);
  const bool startsWithDigit = !text.IsEmpty() && text[0] >= '1' && text[0] <= '9';
  if (lower == 'f') edit.SetWindowText("500");
  if (lower == 'm') edit.SetWindowText("1000");
  // "5" becomes "500" with H and "5000" with K. An empty text, or one beginning with 0, stays
  // unchanged, yet the key still counts as handled and no letter is typed.
  if ((lower == 'h' || lower == 'k') && startsWithDigit)
    edit.SetWindowText(text + (lower == 'h' ? "00" : "000"));
  edit.SetSel(0, -1);
  return true;
}

void SendEndEditNotice(CWnd& editor, int row, int col, UINT lastKey, const CString& text) {
  // Lives on the stack, which is enough because the notice is sent and not posted; a receiver must
  // copy what it wants to keep.
  GV_DISPINFO info;
  info.hdr.hwndFrom = editor.GetSafeHwnd();
  info.hdr.idFrom = static_cast<UINT_PTR>(editor.GetDlgCtrlID());
  info.hdr.code = LVN_ENDLABELEDITA;
  info.item.mask = GVIF_TEXT | GVIF_PARAM;
  info.item.row = row;
  info.item.col = col;
  info.item.strText = text;
  info.item.lParam = static_cast<LPARAM>(lastKey);
  CWnd* owner = editor.GetOwner() ? editor.GetOwner() : editor.GetParent();
  if (owner && owner->GetSafeHwnd())
    owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(editor.GetDlgCtrlID()),
                       reinterpret_cast<LPARAM>(&info));
}

bool IsCtrlMoveKey(UINT ch) {
  // End and Home lie between the page keys and the arrows in the key codes and are left out.
  const bool pageOrArrow = ch == VK_PRIOR || ch == VK_NEXT || (ch >= VK_LEFT && ch <= VK_DOWN);
  return pageOrArrow && (GetKeyState(VK_CONTROL) & 0x8000);
}

bool IsEndKey(UINT ch) { return ch == VK_TAB || ch == VK_RETURN || ch == VK_ESCAPE; }
