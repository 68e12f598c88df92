#include "manager/market/AlertLegendDlg.h"

#include "manager/market/SwStatusIcons.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/wrappers/HeaderCtrl.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kTextIconColumn = 6516;
constexpr UINT kTextMeaningColumn = 3918;

}  // namespace

BEGIN_MESSAGE_MAP(CAlertLegendDlg, CDialog)
ON_WM_SIZE()
ON_NOTIFY(NM_CUSTOMDRAW, CAlertLegendDlg::kList, OnCustomDraw)
END_MESSAGE_MAP()

CAlertLegendDlg::CAlertLegendDlg(CWnd* owner, std::function<void()> onGone)
    : m_owner(owner), m_onGone(std::move(onGone)) {}

bool CAlertLegendDlg::Open() {
  if (!Create(kTemplate, m_owner)) return false;
  ShowWindow(SW_SHOW);
  return true;
}

BOOL CAlertLegendDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_owner) CenterWindow(m_owner);
  auto& list = *static_cast<CListCtrl*>(GetDlgItem(kList));
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  CRect client;
  list.GetClientRect(&client);
  list.InsertColumn(0, LoadResText(kTextIconColumn), LVCFMT_CENTER, client.Width() / 5);
  list.InsertColumn(1, LoadResText(kTextMeaningColumn), LVCFMT_LEFT,
                    client.Width() - client.Width() / 5);
  for (int i = 0; i < static_cast<int>(SwIcon::Count); ++i) {
    const int item = list.InsertItem(i, "");
    list.SetItemText(item, 1, LoadResText(SwIconText(static_cast<SwIcon>(i))));
  }
  FitList();
  return TRUE;
}

void CAlertLegendDlg::FitList() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return;
  CRect client;
  GetClientRect(&client);
  list->MoveWindow(&client);
  CRect inside;
  list->GetClientRect(&inside);
  const int icons = list->GetColumnWidth(0);
  list->SetColumnWidth(1, std::max(0, inside.Width() - icons));
}

void CAlertLegendDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  FitList();
}

void CAlertLegendDlg::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  *result = CDRF_DODEFAULT;
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
    *result = CDRF_NOTIFYITEMDRAW;
  } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
    *result = CDRF_NOTIFYPOSTPAINT;
  } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPOSTPAINT) {
    // The icon, drawn as the window draws it, in the middle of the first cell.
    auto& list = *static_cast<CListCtrl*>(GetDlgItem(kList));
    const int item = static_cast<int>(draw->nmcd.dwItemSpec);
    CRect cell;
    list.GetSubItemRect(item, 0, LVIR_BOUNDS, cell);
    cell.right = cell.left + list.GetColumnWidth(0);
    const CPoint middle = cell.CenterPoint();
    const CRect box(middle.x - kSwIconSize / 2, middle.y - kSwIconSize / 2,
                    middle.x - kSwIconSize / 2 + kSwIconSize,
                    middle.y - kSwIconSize / 2 + kSwIconSize);
    DrawSwIcon(CDC::FromHandle(draw->nmcd.hdc), box, static_cast<SwIcon>(item));
  }
}

void CAlertLegendDlg::OnOK() { DestroyWindow(); }

void CAlertLegendDlg::OnCancel() { DestroyWindow(); }

void CAlertLegendDlg::PostNcDestroy() {
  if (m_onGone) m_onGone();
  DeleteWhenUnwound();
}
