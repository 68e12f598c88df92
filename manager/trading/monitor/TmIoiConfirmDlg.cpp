/*
 * Turns an order into one line of text when the dialog is constructed, and shows that line in bold
 * when the window opens.
 */
#include "manager/trading/monitor/TmIoiConfirmDlg.h"

#include "guilib/CodeTables.h"
#include "manager/core/services/Formatting.h"
#include "msglib/orders/OrderUpdateItem.h"

CTmIoiConfirmDlg::CTmIoiConfirmDlg(const COrderUpdateItem& order, CWnd* parent)
    : CDialog(kTemplate, parent), m_orderText(DescribeOrder(order)) {}

CString CTmIoiConfirmDlg::DescribeOrder(const COrderUpdateItem& order) {
  CString text;
  // Format takes variable arguments, so the texts go in as character pointers; the temporaries
  // behind them live until the call ends.
  text.Format("%s %d %s %s %s %s", OrvGuiOrderSideCodeToString(order.Side).GetString(), order.Qty,
              order.Sym.GetString(), CFormatting::OrderItemPriceText(order, true).GetString(),
              order.Acct.GetString(), order.Dest.GetString());
  return text;
}

BOOL CTmIoiConfirmDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CWnd* line = GetDlgItem(kOrderTextId);
  if (!line) return TRUE;
  LOGFONT font{};
  if (CFont* shown = line->GetFont(); shown && shown->GetLogFont(&font)) {
    font.lfWeight = FW_BOLD;
    // The control does not own the font, so it is kept in a member.
    if (m_boldFont.CreateFontIndirect(&font)) line->SetFont(&m_boldFont);
  }
  line->SetWindowText(m_orderText);
  return TRUE;
}
