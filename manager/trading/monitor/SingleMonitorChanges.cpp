// The monitor's changes of one order: the quick-change box over the row.

#include <memory>

#include "manager/core/services/MsgConversions.h"
#include "manager/core/session/Global.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/monitor/TmQuickChangeDlg.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "utility/MsgEnums.h"

namespace {

constexpr UINT kTextNothingChanged = 3550;
constexpr UINT kTextNothingChangedCaption = 3551;
constexpr int kQuickChangeNotSentFlag = 0x8;
constexpr int kStopPriceType = 7;

// The price types whose one price the box steps: limit, limit on close, stop, and the other
// limit kinds.
bool TmQuickChangePriceType(int type) {
  return type == 5 || type == 6 || type == 7 || type == 9 || type == 11 || type == 28;
}

}  // namespace

bool CSingleMonitorView::MayQuickChange(const CTmOrderRow* row) const {
  return MayChangeOrders() && GetListCtrl().GetSelectedCount() == 1 && MayReplaceRow(row) &&
         TmQuickChangePriceType(row->order->PriceType) &&
         (row->order->OrderFlags & kQuickChangeNotSentFlag) == 0;
}

void CSingleMonitorView::QuickChange() {
  if (m_quickChange || !m_frame) return;
  CTmOrderRow* row = FocusedOrderRow();
  if (!MayQuickChange(row)) return;
  const int recordId = row->order->RecordId;
  const CString symbol = row->order->Sym;
  m_frame->SubscribeSymbolQuote(symbol, true);
  const bool stop = row->order->PriceType == kStopPriceType;
  CTmQuickChangeDlg box(m_global, *row->order, stop ? row->order->StpPrice : row->order->LmtPrice,
                        this);
  CRect rect;
  GetListCtrl().GetItemRect(FocusedItem(), &rect, LVIR_BOUNDS);
  GetListCtrl().ClientToScreen(&rect);
  box.SetAnchor(rect, false);
  box.SetTextFont(GetListCtrl().GetFont());
  CWndGuard guard(this);
  m_quickChange = &box;
  const bool ok = m_global->DoModal(&box, true) == IDOK;
  if (!guard.IsAlive()) return;
  m_quickChange = nullptr;
  // The frame's own symbol is what it keeps subscribed.
  if (m_frame) m_frame->SubscribeSymbolQuote(m_frame->GetQuoteSymbol(), false);
  row = FindOrderRow(recordId);
  if (!ok || !row || !row->order) return;
  const COrderUpdateItem& order = *row->order;
  const double oldPrice = stop ? order.StpPrice : order.LmtPrice;
  if (box.GetQty() == order.Qty && box.GetPrice() == oldPrice) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextNothingChanged),
                LoadResText(kTextNothingChangedCaption), MB_OK | MB_ICONWARNING, nullptr);
    return;
  }
  COrderMsg replace;
  CMsgConversions::OrderItemToMsg(&replace, &order);
  replace.ClearReason();
  replace.AddReason(MsgReasons::Replace);
  replace.OldQty = order.Qty;
  replace.OldAcct = order.Acct;
  replace.ClOrdId.Empty();
  replace.Qty = box.GetQty();
  replace.LvsQty += box.GetQty() - order.Qty;
  (stop ? replace.StpPrice : replace.LmtPrice) = box.GetPrice();
  m_global->FrameHub.SendOrder(&replace, m_frame, nullptr, true);
}

void CSingleMonitorView::OnUpdateQuickChange(CCmdUI* cmd) {
  cmd->Enable(!m_quickChange && MayQuickChange(FocusedOrderRow()));
}
