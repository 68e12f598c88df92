/*
 * Joins a price combo and a pair of spin arrows in one child window. CreateEx makes the frame and
 * lays out both parts, and CreateInPlaceOf does the same over a dialog's placeholder. Afterwards
 * the window mostly relays: commands from the combo go on to the parent, and arrow clicks become
 * price steps in the combo's edit.
 */
#include "guilib/PriceSpinCombo.h"

#include <algorithm>
#include <cstdio>

#include "guilib/GuiText.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/Theme.h"

IMPLEMENT_DYNAMIC(CPriceSpinCombo, CWnd)

BEGIN_MESSAGE_MAP(CPriceSpinCombo, CWnd)
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void CPriceSpinCombo::OnSetFocus(CWnd*) {
  // Focus can arrive before the combo exists, for example if its creation has not been reached.
  if (m_combo.GetSafeHwnd()) m_combo.SetFocus();
}

BOOL CPriceSpinCombo::CreateEx(DWORD exStyle, const char* className, const char* windowName,
                               DWORD style, const CRect& rect, CWnd* parent, UINT id, void* param) {
  const bool themed = IsThemeActive() != FALSE;
  CRect area = rect;
  if (themed) {
    // The theme draws the frame; the window's own border would double it.
    area.DeflateRect(1, 1);
    exStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
    style &= ~static_cast<DWORD>(WS_BORDER);
  }
  if (!CWnd::CreateEx(exStyle, className, windowName, style, area, parent, id, param)) return FALSE;
  const int arrows = GetSystemMetrics(SM_CXVSCROLL);
  CRect client;
  GetClientRect(&client);
  const int cx = client.Width(), cy = client.Height();
  // The 300 includes the drop-down list, not just the visible field. With a client width of 100
  // and arrows 17 wide, the themed combo spans 0 to 84 and the arrows 84 to 101; unthemed, the
  // combo starts 2 pixels outside and ends at 85, with the arrows from 83 to 100.
  const CRect comboRect =
      themed ? CRect(0, 0, cx - arrows + 1, 300) : CRect(-2, -2, cx - arrows + 2, 300);
  const CRect spinRect =
      themed ? CRect(cx - arrows + 1, -1, cx + 1, cy + 1) : CRect(cx - arrows, 0, cx, cy);
  if (!m_combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, comboRect,
                      this, kPriceSpinComboId) ||
      !m_spin.Create(WS_CHILD | WS_VISIBLE, spinRect, this, kPriceSpinArrowsId)) {
    // A failure of either part takes the whole window down, so the caller never gets half a
    // control.
    DestroyWindow();
    return FALSE;
  }
  if (parent) m_combo.SetFont(parent->GetFont());
  m_combo.TakeOverEdit();
  const int extra = themed ? 0 : 4;
  // Index 0 sets the height of the list rows and -1 that of the field itself. A height of 22 gives
  // 14 and 16 with a theme, 18 and 20 without; the floor of 1 covers very low windows.
  m_combo.SetItemHeight(0, static_cast<UINT>(std::max(1, cy - 8 + extra)));
  m_combo.SetItemHeight(-1, static_cast<UINT>(std::max(1, cy - 6 + extra)));
  // From the middle of the range the arrows can always move both ways.
  m_spin.SetRange32(0, 32767);
  m_spin.SetPos32(16383);
  EnableToolTips(TRUE);
  return TRUE;
}

BOOL CPriceSpinCombo::CreateInPlaceOf(CWnd* dialog, UINT placeId, UINT id) {
  CWnd* place = dialog ? dialog->GetDlgItem(static_cast<int>(placeId)) : nullptr;
  if (!place) return FALSE;
  CRect rect;
  place->GetWindowRect(&rect);
  dialog->ScreenToClient(&rect);
  // CreateEx takes this pixel off again under a theme, so the control then covers the placeholder
  // exactly.
  rect.InflateRect(1, 1);
  place->ShowWindow(SW_HIDE);
  if (!CreateEx(WS_EX_CLIENTEDGE | WS_EX_CONTROLPARENT, nullptr, nullptr,
                WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, rect, dialog, id)) {
    return FALSE;
  }
  // Tab order follows the window order, so the control goes right behind the hidden placeholder.
  SetWindowPos(place, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return TRUE;
}

BOOL CPriceSpinCombo::OnCommand(WPARAM wParam, LPARAM lParam) {
  CWnd* owner = GetParent();
  if (owner && reinterpret_cast<HWND>(lParam) == m_combo.m_hWnd) {
    // Posted, not sent, so the owner acts after the combo has finished its own handling. The
    // second post carries this window's id and handle, for owners that know just the whole
    // control.
    owner->PostMessage(WM_COMMAND, wParam, lParam);
    const UINT code = HIWORD(wParam);
    if (code == CBN_SELCHANGE || code == EN_CHANGE)
      owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code),
                         reinterpret_cast<LPARAM>(m_hWnd));
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CPriceSpinCombo::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->code == UDN_DELTAPOS && header->hwndFrom == m_spin.m_hWnd) {
    const auto* change = reinterpret_cast<NMUPDOWN*>(lParam);
    if (m_combo.GetEdit().GetSafeHwnd())
      m_combo.GetEdit().IncrementPrice(change->iDelta, true, false, true);
    if (result) *result = 0;
    return TRUE;
  }
  if (header && header->code == TTN_NEEDTEXT) {
    auto* tip = reinterpret_cast<NMTTDISPINFO*>(lParam);
    // With this flag idFrom holds a window handle, otherwise a control id, so each is compared
    // with its own kind.
    const bool comboTool = (tip->uFlags & TTF_IDISHWND)
                               ? reinterpret_cast<HWND>(header->idFrom) == m_combo.m_hWnd
                               : header->idFrom == kPriceSpinComboId;
    if (comboTool) {
      const CString text = GuiWord(2781, "Price");
      // The text is copied into the notification's own buffer, cut to fit, because the local
      // string is gone once this returns.
      std::snprintf(tip->szText, sizeof tip->szText, "%s", text.GetString());
      tip->lpszText = tip->szText;
      return TRUE;
    }
  }
  return CWnd::OnNotify(wParam, lParam, result);
}
