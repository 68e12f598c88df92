#include "manager/trading/history/OrderHistoryView.h"

#include "manager/maint/ActLogRows.h"
#include "manager/trading/history/OrderHistoryFrame.h"
#include "msglib/admin/LogMsgs.h"

IMPLEMENT_DYNCREATE(COrderHistoryView, CActivityLogView)

COrderHistoryView::COrderHistoryView() : CActivityLogView(true) {}
COrderHistoryView::~COrderHistoryView() = default;

void COrderHistoryView::ShowHistory(CLogListRplyMsg& reply) {
  RemoveAllRows();
  for (const std::unique_ptr<CLogItem>& item : reply.LogItems) {
    if (item && !item->LogMsg.IsEmpty()) AddRow(*item, false);
  }
  SortList(ColumnIndexOf(kTimeColumn), m_ascending);
}

void COrderHistoryView::ApplyMessage(const CBaseMsg& msg) {
  const auto* frame = dynamic_cast<const COrderHistoryFrame*>(LogFrame());
  CLogItem row;
  // The rows are the activity log's; only those of the window's order or basket are shown.
  if (!frame || !ActLog::RowFromMessage(msg, false, 0, row)) return;
  const int orderId = frame->GetOrderRecordId();
  const int basketId = frame->GetBasketRecordId();
  // A basket's own update counts by its basket alone.
  const bool basketUpdate = msg.MsgType == MsgTypes::BasketUpdateMsg;
  const bool ofOrder = !basketUpdate && orderId > 0 && row.OrderRecordId == orderId;
  const bool ofBasket = basketId > 0 && row.BasketRecordId == basketId;
  if (ofOrder || ofBasket) AddRow(row, false);
}
