/*
 * Shows the attribute letters of the order or trade lists with their meanings, in a window that
 * stays open beside the monitor. CreateAndShow creates it, OnInitDialog fills the list and trims
 * the height to whole rows, and OnSize keeps the list filling the window. On closing, the frame is
 * told which of the two legends has gone.
 */
#include "manager/trading/monitor/TmLegendDlg.h"

#include <algorithm>

#include "guilib/TextIds.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/TmRows.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/wrappers/HeaderCtrl.h"

namespace {

constexpr UINT kTextTradeTitle = 3915;
constexpr UINT kTextOrderTitle = 3916;

}  // namespace

BEGIN_MESSAGE_MAP(CTmAttribLegendDlg, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

CTmAttribLegendDlg::CTmAttribLegendDlg(CSingleMonitorFrame* frame, bool trades)
    : CDialog(kTemplate, frame), m_frame(frame), m_trades(trades) {}

BOOL CTmAttribLegendDlg::CreateAndShow() {
  if (!Create(kTemplate, m_frame)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CTmAttribLegendDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow(m_frame);
  if (m_frame) SetIcon(m_frame->GetIcon(FALSE), FALSE);
  SetWindowText(LoadResText(m_trades ? kTextTradeTitle : kTextOrderTitle));
  m_list.SubclassDlgItem(kList, this);
  // The list fills the window from the start, not only from the first resize.
  CRect area;
  GetClientRect(&area);
  m_list.MoveWindow(area);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  CRect client;
  m_list.GetClientRect(&client);
  // The letters get a seventh of the width left beside a scroll bar: with 717 and a bar of 17,
  // that is 100 for the letters and 600 for the meanings.
  const int unit = (client.Width() - GetSystemMetrics(SM_CXVSCROLL)) / 7;
  // A first column cannot be centred: the letters go in the second, and the first goes.
  m_list.InsertColumn(0, "", LVCFMT_LEFT, 0);
  m_list.InsertColumn(1, LoadResText(kTextLetter), LVCFMT_CENTER, unit);
  m_list.InsertColumn(2, LoadResText(kTextMeaning), LVCFMT_LEFT,
                      client.Width() - GetSystemMetrics(SM_CXVSCROLL) - unit);
  // The remaining columns move down to 0 and 1, which is why the meaning is set as text 1 below.
  m_list.DeleteColumn(0);
  for (const TmLegendEntry& entry : TmAttributeLegend(m_trades)) {
    const int item = m_list.InsertItem(m_list.GetItemCount(), CString(entry.letter));
    m_list.SetItemText(item, 1, entry.text);
  }
  // This has to follow the filling, since it measures the first row.
  FitWholeRows();
  return TRUE;
}

void CTmAttribLegendDlg::FitWholeRows() {
  CRect row;
  if (m_list.GetItemCount() == 0 || !m_list.GetItemRect(0, &row, LVIR_BOUNDS)) return;
  CRect client;
  GetClientRect(&client);
  // Adding the scrolled-off rows gives where the first row starts when unscrolled. With height
  // 200, top 24, rows of 17 and 20 items, 10 rows fit and the window shrinks by 6.
  const int top = row.top + m_list.GetTopIndex() * row.Height();
  const int rows = std::min(m_list.GetItemCount(), (client.Height() - top) / row.Height());
  const int extra = client.Height() - top - rows * row.Height();
  if (extra <= 0) return;
  CRect window;
  GetWindowRect(&window);
  SetWindowPos(static_cast<const CWnd*>(nullptr), 0, 0, window.Width(), window.Height() - extra,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTmAttribLegendDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Size messages can arrive before OnInitDialog has attached the list.
  if (!m_list.GetSafeHwnd()) return;
  m_list.MoveWindow(0, 0, cx, cy);
  if (CHeaderCtrl* header = m_list.GetHeaderCtrl()) {
    CRect r;
    header->GetWindowRect(&r);
    m_list.ScreenToClient(&r);
    header->MoveWindow(r.left, r.top, cx, r.Height());
  }
}

void CTmAttribLegendDlg::PostNcDestroy() {
  // The frame is told first, while m_trades can still be read; the object's deletion is requested
  // last.
  if (m_frame) m_frame->LegendClosed(m_trades);
  DeleteWhenUnwound();
}
