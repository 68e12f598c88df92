#include "manager/maint/traders/TraderLegendDlg.h"

#include "guilib/TextIds.h"
#include "manager/maint/traders/TraderListFrame.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/wrappers/HeaderCtrl.h"

namespace {

// The code takes one part of the width, its description the other six.
constexpr int kLegendWidthParts = 7;

}  // namespace

BEGIN_MESSAGE_MAP(CTlAttribLegendDlg, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

CTlAttribLegendDlg::CTlAttribLegendDlg(CTraderListFrame* frame, const STraderListContext& ctx)
    : CDialog(kTemplate, nullptr), m_frame(frame), m_ctx(ctx) {}

BOOL CTlAttribLegendDlg::CreateAndShow() {
  if (!Create(kTemplate, nullptr)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CTlAttribLegendDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_frame) SetIcon(m_frame->GetIcon(FALSE), FALSE);
  m_list.SubclassDlgItem(kList, this);
  FillLegend();
  ShowWholeRows();
  return TRUE;
}

void CTlAttribLegendDlg::ShowWholeRows() {
  // The window ends under the last row it shows in full, not across one.
  CRect first;
  if (m_list.GetItemCount() == 0 || !m_list.GetItemRect(0, &first, LVIR_BOUNDS)) return;
  CRect client;
  GetClientRect(&client);
  const int below = (client.Height() - first.top) % first.Height();
  if (below <= 0) return;
  CRect window;
  GetWindowRect(&window);
  SetWindowPos(static_cast<const CWnd*>(nullptr), 0, 0, window.Width(), window.Height() - below,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTlAttribLegendDlg::FillLegend() {
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  CRect client;
  m_list.GetClientRect(&client);
  const int width = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
  const int part = width / kLegendWidthParts;
  // A first column cannot be centred: the codes go in the second, and the first goes.
  m_list.InsertColumn(0, "", LVCFMT_LEFT, 0);
  m_list.InsertColumn(1, LoadResText(kTextLetter), LVCFMT_CENTER, part);
  m_list.InsertColumn(2, LoadResText(kTextMeaning), LVCFMT_LEFT, width - part);
  m_list.DeleteColumn(0);
  for (const TraderList::SLegendRow& row : TraderList::LegendRows(m_ctx)) {
    const int item = m_list.InsertItem(m_list.GetItemCount(), row.code);
    m_list.SetItemText(item, 1, LoadResText(row.text));
  }
}

void CTlAttribLegendDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (!m_list.GetSafeHwnd()) return;
  m_list.MoveWindow(0, 0, cx, cy);
  // The header follows the list's width; the columns keep theirs.
  if (CHeaderCtrl* header = m_list.GetHeaderCtrl()) {
    CRect bar;
    header->GetWindowRect(&bar);
    m_list.ScreenToClient(&bar);
    header->MoveWindow(bar.left, bar.top, cx, bar.Height());
  }
}

void CTlAttribLegendDlg::PostNcDestroy() {
  if (m_frame) m_frame->LegendClosed();
  DeleteWhenUnwound();
}
