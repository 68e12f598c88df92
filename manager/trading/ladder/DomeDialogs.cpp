#include "manager/trading/ladder/DomeDialogs.h"

#include "manager/core/login/LoginDialogSupport.h"
#include "manager/core/session/OrderConfirmDlg.h"
#include "manager/trading/ladder/DomeRules.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/SysColorTable.h"

BEGIN_MESSAGE_MAP(CDomeConfirmDlg, CDialog)
ON_WM_CTLCOLOR()
ON_BN_CLICKED(CDomeConfirmDlg::kSend, OnSend)
ON_BN_CLICKED(CDomeConfirmDlg::kReverse, OnReverse)
END_MESSAGE_MAP()

CDomeConfirmDlg::CDomeConfirmDlg(COrderMsg* order, CWnd* parent)
    : CDialog(kTemplate, parent), m_order(order) {}

BOOL CDomeConfirmDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetBoldFont(GetDlgItem(kSummary), m_boldFont);
  m_sideColour = dome::SideColour(m_order ? m_order->Side : 0, GetSysColor(COLOR_WINDOWTEXT));
  SetDlgItemText(kSummary, m_order ? COrderConfirmDlg::Summary(*m_order, CString()) : CString());
  return TRUE;
}

HBRUSH CDomeConfirmDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
  if (dc && wnd && wnd->GetDlgCtrlID() == kSummary) dc->SetTextColor(m_sideColour);
  return brush;
}

void CDomeConfirmDlg::OnReverse() {
  if (m_order) m_order->Side = dome::ReverseSide(m_order->Side);
  EndDialog(IDOK);
}
