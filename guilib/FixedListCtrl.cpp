/*
 * Swallows the header notifications that would resize a column while the list is fixed, and posts
 * the column-width message to the parent when the frame of a non-empty list changes. Erasing is
 * left to the base class except for one pass after EraseOnceMore.
 */
#include "guilib/FixedListCtrl.h"

#include "platform/ui/core/StationMessages.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/wrappers/HeaderCtrl.h"

namespace {
// The header's begin-track and divider double-click, in both forms.
constexpr UINT kHdnDividerDblClickW = 0u - 325u;
// HDN_FIRST is 0u - 300u, so this is HDN_FIRST - 26.
constexpr UINT kHdnBeginTrackW = 0u - 326u;
}  // namespace

IMPLEMENT_DYNAMIC(CFixedListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CFixedListCtrl, CListCtrl)
ON_WM_WINDOWPOSCHANGED()
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_ORV_COLUMN_WIDTH, OnColumnWidth)
END_MESSAGE_MAP()

BOOL CFixedListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
  if (m_fixed && nm &&
      (nm->code == HDN_BEGINTRACK || nm->code == HDN_DIVIDERDBLCLICK ||
       nm->code == kHdnBeginTrackW || nm->code == kHdnDividerDblClickW)) {
    // A result of 1 tells the header not to start tracking; returning TRUE keeps the notification
    // from the base class.
    if (result) *result = 1;
    return TRUE;
  }
  return CListCtrl::OnNotify(wParam, lParam, result);
}

void CFixedListCtrl::OnWindowPosChanged(WINDOWPOS* pos) {
  if (pos && (pos->flags & SWP_FRAMECHANGED) && GetItemCount() > 0) {
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_ORV_COLUMN_WIDTH);
  }
  CListCtrl::OnWindowPosChanged(pos);
}

LRESULT CFixedListCtrl::OnColumnWidth(WPARAM, LPARAM) {
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_ORV_COLUMN_WIDTH);
  return Default();
}

BOOL CFixedListCtrl::OnEraseBkgnd(CDC* dc) {
  if (m_eraseDone) return CListCtrl::OnEraseBkgnd(dc);
  const COLORREF background = GetBkColor();
  CRect client;
  GetClientRect(&client);
  CRect heading;
  if (CHeaderCtrl* header = GetHeaderCtrl()) header->GetItemRect(0, &heading);
  const int top = heading.bottom;
  dc->FillSolidRect(CRect(client.left, top, client.left + 2, client.bottom), background);
  dc->FillSolidRect(CRect(client.left, top, client.right, top + 2), background);
  int below = top;
  if (const int count = GetItemCount(); count > 0) {
    CRect last;
    GetItemRect(count - 1, &last, LVIR_BOUNDS);
    below = last.bottom;
  }
  // With a heading ending at 20, a last item ending at 120 and a client height of 200, this fills
  // 120 to 200; an empty list is filled from the heading down.
  dc->FillSolidRect(CRect(client.left, below, client.right, client.bottom), background);
  m_eraseDone = true;
  return TRUE;
}
