// The monitor's maintenance requests: fills entered by hand. They go to the order server
// directly (not through the order checks: booking a fill is the server's right to grant), with
// the station's connection and origin, and their answers come back to the frame.

#include "guilib/NumberText.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/Global.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/monitor/TmQuickFillDlg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr int kHandFillFlag = 0x1000;

}  // namespace

template <class Request>
void CSingleMonitorView::SendMaintenance(Request& request, const CString& originPid,
                                         bool withOrigin) {
  // Without the order server's connection the request is dropped, as nothing could take it.
  if (!m_global || !m_frame || !m_global->HasMainConnection()) return;
  m_global->StampFromMainConnection(request);
  request.OriginPid = originPid;
  if (withOrigin) {
    request.OriginHostName = request.SourceHostName.Get();
    request.OriginIp = request.SourceIp.Get();
  }
  request.SourceThreadId = m_frame->GetWireId();
  m_global->SendToServer(request);
}

bool CSingleMonitorView::MayQuickFill(const CTmOrderRow* row) const {
  return IsOrderKind() && row && row->order && row->order->LvsQty > 0 &&
         !CSymbolTests::IsComplexOptionOrder(row->order);
}

void CSingleMonitorView::QuickFill() {
  const CTmOrderRow* row = FocusedOrderRow();
  if (!MayQuickFill(row) || !m_global || !m_frame) return;
  const int recordId = row->order->RecordId;
  // The dialog reads the order while it is up; it works on a copy, as the row may change.
  const COrderUpdateItem shown = *row->order;
  CTmQuickFillDlg dialog(m_global, shown, m_frame);
  CWndGuard guard(this);
  const bool ok = m_global->DoModal(&dialog, true) == IDOK;
  if (!guard.IsAlive() || !ok) return;
  row = FindOrderRow(recordId);
  if (!row || !row->order) return;
  const COrderUpdateItem& order = *row->order;
  CTradeMaintRqstMsg request;
  request.Action = 'A';
  request.Acct = order.Acct;
  request.SeqNo = order.SeqNo;
  request.ClOrdId = order.ClOrdId;
  request.ExchClOrdId = order.ExchClOrdId;
  request.ExchOrderId = order.ExchOrderId;
  request.ExchOrderId2 = order.ExchOrderId2;
  request.Side = order.Side;
  request.Sym = order.Sym;
  request.LmtPrice = order.LmtPrice;
  request.StpPrice = order.StpPrice;
  request.PriceType = order.PriceType;
  request.Tif = order.Tif;
  request.TifSeconds = order.TifSeconds;
  request.ExecInst = order.ExecInst;
  request.Dest = order.Dest;
  request.ExecBroker = order.ExecBroker;
  request.OrderTime = order.OrderTime;
  request.Qty = dialog.fillQty;
  request.LvsQty = order.LvsQty - dialog.fillQty;
  request.ExecPrice = StringToDouble(dialog.fillPriceText);
  request.Contra = dialog.contraText;
  request.TradeTime = dialog.tradeTime;
  request.Source = 'T';
  request.PossDupe = false;
  request.OrderRecordId = order.RecordId;
  request.RecordId = 0;
  request.ClearFlag = dialog.clear != 0;
  request.Flags |= kHandFillFlag;
  request.Instrument = order.Instrument;
  SendMaintenance(request, m_global->CmdLine.OriginPid, true);
}

void CSingleMonitorView::OnUpdateQuickFill(CCmdUI* cmd) {
  cmd->Enable(GetListCtrl().GetSelectedCount() == 1 && MayQuickFill(FocusedOrderRow()));
}
