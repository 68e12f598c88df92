/*
 * Runs a time picker over a grid cell from its creation to its close. The constructor builds,
 * sizes and focuses the window; an ending key is stored in m_nLastChar and the focus is given to
 * the parent, and that loss of focus runs EndEdit. EndEdit writes the time, sends the notice and
 * posts the close, so the key has to be stored before the focus moves.
 */
#include "guilib/InPlaceDateTime.h"

#include "guilib/InPlaceEdit.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/controls/DateTimeControl.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/PaintDC.h"

IMPLEMENT_DYNAMIC(CInPlaceDateTime, CDateTimeCtrl)

namespace {
constexpr const char* kTimeFormat = "HH:mm:ss";
}  // namespace

BEGIN_MESSAGE_MAP(CInPlaceDateTime, CDateTimeCtrl)
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_KILLFOCUS()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CInPlaceDateTime::CInPlaceDateTime(CWnd* parent, const CRect& rect, DWORD style, UINT id, int row,
                                   int col, CTime* cellTime, UINT firstChar,
                                   const CString& initText)
    : m_pTime(cellTime),
      m_nRow(row),
      m_nCol(col),
      m_initText(initText),
      m_initTime(cellTime ? *cellTime : CTime()) {
  if (!Create(style | WS_CHILD | WS_VISIBLE | WS_BORDER, rect, parent, id)) return;
  SetFont(parent->GetFont());
  SetFormat(kTimeFormat);
  if (m_pTime) SetTime(m_pTime);
  // As wide as the widest time and a spin button, a third taller than the text.
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetFont());
  const CSize text = dc.GetTextExtent("23:59:59");
  dc.SelectObject(old);
  const int width = text.cx + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXBORDER);
  // A text 15 pixels high gives 15 * 4 / 3 = 20, plus the two borders. Only the left and top of
  // the given rectangle are kept.
  const int height = text.cy * 4 / 3 + 2 * GetSystemMetrics(SM_CYBORDER);
  MoveWindow(CRect(rect.left, rect.top, rect.left + width, rect.top + height));
  SetFocus();
  const bool moveKey = firstChar >= VK_PRIOR && firstChar <= VK_DOWN;
  // The key that opened the picker is passed on, so a digit typed on the cell is not lost; a
  // click, Enter and the paging and arrow keys only open it.
  if (firstChar != VK_LBUTTON && firstChar != VK_RETURN && !moveKey)
    SendMessage(WM_CHAR, firstChar, 0);
}

CInPlaceDateTime::~CInPlaceDateTime() = default;

void CInPlaceDateTime::PostNcDestroy() { DeleteWhenUnwound(); }

UINT CInPlaceDateTime::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CInPlaceDateTime::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  m_keyDownSeen = true;
  if (IsCtrlMoveKey(ch)) {
    m_nLastChar = ch;
    GetParent()->SetFocus();
    return;
  }
  CDateTimeCtrl::OnKeyDown(ch, repeat, flags);
}

void CInPlaceDateTime::OnKeyUp(UINT ch, UINT repeat, UINT flags) {
  // The release of the key that opened the picker can arrive here without its press; m_keyDownSeen
  // keeps it from ending the edit at once.
  if (IsEndKey(ch) && m_keyDownSeen) {
    // Must come before the focus moves, since EndEdit reads the picker and would otherwise store
    // the changed time in the cell.
    if (ch == VK_ESCAPE) SetTime(&m_initTime);
    m_nLastChar = ch;
    GetParent()->SetFocus();
    return;
  }
  CDateTimeCtrl::OnKeyUp(ch, repeat, flags);
}

void CInPlaceDateTime::OnKillFocus(CWnd* newWnd) {
  CDateTimeCtrl::OnKillFocus(newWnd);
  if (newWnd != this) EndEdit();
}

void CInPlaceDateTime::EndEdit() {
  if (m_ending || !GetSafeHwnd()) return;
  // Stays set, because the close is only posted and the focus may be lost again before it arrives.
  m_ending = true;
  // The text the picker shows; Escape reports the one the cell had.
  SYSTEMTIME shown;
  const bool valid = GetTime(&shown) == GDT_VALID;
  const CString text =
      m_nLastChar == VK_ESCAPE || !valid ? m_initText : FormatDateTime(shown, kTimeFormat);
  // Written before the notice, so its receiver already finds the new time in the cell.
  if (m_pTime && valid) GetTime(*m_pTime);
  SendEndEditNotice(*this, m_nRow, m_nCol, m_nLastChar, text);
  if (GetSafeHwnd()) PostMessage(WM_CLOSE, 0, 0);
}
