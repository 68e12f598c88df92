/*
 * Lets a tab control skip and refuse disabled tabs, with the derived class deciding which are
 * enabled and whether the current one may be left. Keyboard moves look for a target with
 * NextEnabledTab or PrevEnabledTab and go through MoveTo to SetActiveTab. Mouse changes come from
 * the control itself and are checked in OnSelChanging.
 */
#include "guilib/OrvTabCtrl.h"

#include "guilib/ControlPaint.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/draw/DC.h"

IMPLEMENT_DYNAMIC(COrvTabCtrl, CTabCtrl)

BEGIN_MESSAGE_MAP(COrvTabCtrl, CTabCtrl)
ON_NOTIFY_REFLECT_EX(TCN_SELCHANGING, OnSelChanging)
END_MESSAGE_MAP()

namespace {
// The high bit says the key is down now; the other bits do not matter here.
bool AsyncDown(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }
}  // namespace

int COrvTabCtrl::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!CTabCtrl::SubclassDlgItem(id, parent)) return 0;
  ModifyStyle(0, TCS_OWNERDRAWFIXED);
  // This already calls the derived class's IsTabEnabled, so its answer must be ready before
  // subclassing. When tab 0 is enabled, the selection stays as it is and the parent is not
  // notified.
  if (!IsTabEnabled(0)) SetActiveTab(NextEnabledTab(0, true));
  return 1;
}

int COrvTabCtrl::SetActiveTab(int index) {
  CWnd* parent = GetParent();
  NMHDR nm;
  nm.hwndFrom = m_hWnd;
  nm.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nm.code = TCN_SELCHANGING;
  // SetCurSel sends no notifications of its own, so both are sent by hand around it. Only a
  // negative answer refuses; the TRUE that OnSelChanging uses would not.
  if (parent && parent->SendMessage(WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm)) < 0)
    return 0;
  SetCurSel(index);
  nm.code = TCN_SELCHANGE;
  if (parent) parent->SendMessage(WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
  return 1;
}

int COrvTabCtrl::NextEnabledTab(int index, bool wrap) const {
  const int count = GetItemCount();
  // Stopping before count keeps index itself out of the search. With 4 tabs and index 3, wrapping
  // tries 0, 1 and 2.
  for (int step = 1; step < count; ++step) {
    const int i = index + step;
    if (i >= count && !wrap) return -1;
    if (IsTabEnabled(i % count)) return i % count;
  }
  return -1;
}

int COrvTabCtrl::PrevEnabledTab(int index, bool wrap) const {
  const int count = GetItemCount();
  for (int step = 1; step < count; ++step) {
    const int i = index - step;
    if (i < 0 && !wrap) return -1;
    // Adding count keeps the remainder from going negative: before tab 0 of 4, i is -1 and becomes
    // 3.
    if (IsTabEnabled((i + count) % count)) return (i + count) % count;
  }
  return -1;
}

void COrvTabCtrl::MoveTo(int target) {
  if (target >= 0 && CanLeaveTab(GetCurSel())) SetActiveTab(target);
}

int COrvTabCtrl::TranslatePropSheetMsg(MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN || !AsyncDown(VK_CONTROL)) return 0;
  const int current = GetCurSel();
  switch (msg->wParam) {
    case VK_TAB:
    case VK_NEXT:
      MoveTo(msg->wParam == VK_TAB && AsyncDown(VK_SHIFT) ? PrevEnabledTab(current, true)
                                                          : NextEnabledTab(current, true));
      // The key counts as used even when no move was possible, so the sheet does not act on it as
      // well.
      return 1;
    case VK_PRIOR:
      MoveTo(PrevEnabledTab(current, true));
      return 1;
    default:
      return 0;
  }
}

BOOL COrvTabCtrl::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_LEFT || msg->wParam == VK_RIGHT)) {
    const int current = GetCurSel();
    MoveTo(msg->wParam == VK_LEFT ? PrevEnabledTab(current, false)
                                  : NextEnabledTab(current, false));
    // The arrow is swallowed even at the last enabled tab, since the control's own handling knows
    // nothing of disabled tabs.
    return TRUE;
  }
  return CTabCtrl::PreTranslateMessage(msg);
}

BOOL COrvTabCtrl::OnSelChanging(NMHDR*, LRESULT* result) {
  CPoint cursor;
  GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  TCHITTESTINFO hit;
  hit.pt = cursor;
  // The notification does not say which tab is wanted, so the one under the pointer is taken. Off
  // the tabs, CanLeaveTab alone decides.
  const int tab = HitTest(&hit);
  const bool allowed = (tab < 0 || IsTabEnabled(tab)) && CanLeaveTab(GetCurSel());
  *result = allowed ? FALSE : TRUE;
  return TRUE;
}

void COrvTabCtrl::DrawItem(LPDRAWITEMSTRUCT item) {
  const int index = static_cast<int>(item->itemID);
  char text[129] = {};
  TCITEM tab;
  tab.mask = TCIF_TEXT;
  tab.pszText = text;
  // One less than the zeroed buffer, so the last byte stays a terminator.
  tab.cchTextMax = 128;
  GetItem(index, &tab);
  CRect rect = item->rcItem;
  rect.OffsetRect(1, 3);
  OnDrawText(CDC::FromHandle(item->hDC), rect, CString(text), !IsTabEnabled(index),
             index == GetCurSel());
}

// The unnamed last argument tells an override whether the tab is selected; this default ignores
// it.
void COrvTabCtrl::OnDrawText(CDC* dc, CRect rect, const CString& text, bool disabled, bool) {
  if (!disabled)
    dc->FillSolidRect(rect.left, rect.bottom - 5, rect.Width() - 2, 1, GetSkinColor(COLOR_BTNFACE));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  constexpr UINT kFormat = DT_CENTER | DT_VCENTER;
  if (disabled) {
    // Embossed: a light copy below and right of the grey text.
    dc->SetTextColor(GetSkinColor(COLOR_BTNHIGHLIGHT));
    CRect light = rect;
    dc->DrawText(text, &light, kFormat);
    rect.OffsetRect(-1, -1);
    dc->SetTextColor(GetSkinColor(COLOR_GRAYTEXT));
  } else {
    dc->SetTextColor(GetSkinColor(COLOR_BTNTEXT));
  }
  dc->DrawText(text, &rect, kFormat);
  dc->SetBkMode(oldMode);
}
