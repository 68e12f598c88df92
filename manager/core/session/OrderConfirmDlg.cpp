/*
 * Asks the trader to confirm an order, showing a one-line summary and its approximate value.
 * ConfirmIfAsked is the entry: it decides whether the question is needed and turns the dialog's
 * outcome into a yes or no. On opening, the order checker works out the value, which is shown and
 * also stored in the order's ApproxPrice, so showing the dialog modifies the order.
 */
#include "manager/core/session/OrderConfirmDlg.h"

#include "guilib/CodeTables.h"
#include "guilib/NumberText.h"
#include "manager/core/login/LoginDialogSupport.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/session/Global.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"

namespace {
constexpr UINT kValueText = 3685;
constexpr UINT kValueUnknownText = 7712;
}  // namespace

COrderConfirmDlg::COrderConfirmDlg(COrderMsg* order, CWnd* parent, const CString& extra)
    : CDialog(kTemplate, parent), m_order(order), m_extra(extra) {}

// True means go ahead, including when the trader has confirmations switched off; a null order or
// an absent global gives false, the same answer as a cancel.
bool COrderConfirmDlg::ConfirmIfAsked(COrderMsg* order, CWnd* parent, const CString& extra) {
  if (order == nullptr || !HasGlobal()) return false;
  CGlobal& global = TheGlobal();
  if (!global.Settings.Misc.OrderConfirm) return true;
  COrderConfirmDlg dialog(order, parent, extra);
  return global.DoModal(&dialog, true) == IDOK;
}

CString COrderConfirmDlg::Summary(const COrderMsg& order, const CString& extra) {
  // The part between symbol and price brings its own spaces, since the format has none there: a
  // single space, or " (text) " when there is extra text.
  CString extraPart(" ");
  if (!extra.IsEmpty()) extraPart.Format(" (%s) ", extra.GetString());
  CString line;
  line.Format("%s %d %s%s%s %s %s %s", OrvGuiOrderSideCodeToString(order.Side).GetString(),
              order.Qty, order.Sym.GetString(), extraPart.GetString(),
              CFormatting::OrderMsgPriceText(order, true).GetString(), order.Acct.GetString(),
              order.Dest.GetString(), order.ExecBroker.GetString());
  return line;
}

BOOL COrderConfirmDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetBoldFont(GetDlgItem(kSummary), m_boldFont);
  if (m_order == nullptr) return TRUE;
  SetDlgItemText(kSummary, Summary(*m_order, m_extra));
  // Worked out afresh on each opening: the market may have moved since the last look.
  m_value = 0;
  bool found = false;
  if (HasGlobal()) {
    CGlobal& global = TheGlobal();
    // The checker leaves its result in the order's ApproxPrice, which is read back only when it
    // reports success.
    found =
        global.OrderChecker.ComputeOrderValue(m_order, 0, global.Cache.FindAccount(m_order->Acct));
    if (found) m_value = m_order->ApproxPrice;
  }
  // On failure this puts 0 in the order, so that a value from an earlier opening does not linger.
  m_order->ApproxPrice = m_value;
  // Without a price a value of $0.00 would read as a free order.
  SetDlgItemText(kValue,
                 found ? FormatResText(kValueText, FormatCurrency(m_value, true, true).GetString())
                       : LoadResText(kValueUnknownText));
  return TRUE;
}
