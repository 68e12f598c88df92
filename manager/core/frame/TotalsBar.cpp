/*
 * Keeps a one-row list fitted to its bar and lets derived classes draw that row. The bar takes its
 * height from the list's first item, and each resize stretches the list over the whole bar. Custom
 * draw notifications from the list are turned into calls of OnPrePaint and PaintItem.
 */
#include "manager/core/frame/TotalsBar.h"

#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/wrappers/ListCtrl.h"

IMPLEMENT_DYNAMIC(CTotalsBar, CDialogBar)

BEGIN_MESSAGE_MAP(CTotalsBar, CDialogBar)
ON_NOTIFY(NM_CUSTOMDRAW, CTotalsBar::kListId, OnCustomDraw)
ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CTotalsBar::Create(CWnd* parent, UINT templateId, UINT style, UINT barId) {
  if (!CDialogBar::Create(parent, templateId, style, barId)) return FALSE;
  CListCtrl* list = GetList();
  if (!list) return FALSE;
  list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  return TRUE;
}

CListCtrl* CTotalsBar::GetList() const { return static_cast<CListCtrl*>(GetDlgItem(kListId)); }

CSize CTotalsBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  // One row of the list's font, however tall the template made the bar.
  if (CListCtrl* list = GetList(); list && list->GetItemCount() > 0) {
    // The height can only be measured on an existing item; with an empty list the bar keeps the
    // height it had. A row of 17 and an edge of 2 give 21.
    CRect row;
    if (list->GetItemRect(0, &row, LVIR_BOUNDS) && row.Height() > 0) {
      m_sizeDefault.cy = row.Height() + 2 * GetSystemMetrics(SM_CXEDGE);
    }
  }
  return CDialogBar::CalcFixedLayout(stretch, horz);
}

void CTotalsBar::OnPrePaint(CListCtrl&) {}

// By default the list draws the item itself.
bool CTotalsBar::PaintItem(CListCtrl&, CDC&, int, const CRect&, bool) { return false; }

void CTotalsBar::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  CListCtrl* list = GetList();
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      // The hook runs once per paint, before the items. Without the item notifications requested
      // here, PaintItem would never be called.
      if (list) OnPrePaint(*list);
      *result = CDRF_NOTIFYITEMDRAW;
      return;
    case CDDS_ITEMPREPAINT:
      // Once PaintItem has drawn the row, the list must skip its own drawing or it would paint
      // over it.
      if (list && PaintItem(*list, *CDC::FromHandle(draw->nmcd.hdc),
                            static_cast<int>(draw->nmcd.dwItemSpec), CRect(draw->nmcd.rc),
                            (draw->nmcd.uItemState & CDIS_SELECTED) != 0)) {
        *result = CDRF_SKIPDEFAULT;
        return;
      }
      break;
    default:
      break;
  }
  *result = CDRF_DODEFAULT;
}

void CTotalsBar::OnSize(UINT type, int cx, int cy) {
  CDialogBar::OnSize(type, cx, cy);
  // A size message can arrive before the list exists, hence the check.
  if (CListCtrl* list = GetList()) list->MoveWindow(0, 0, cx, cy);
}
