#include "manager/trading/history/OrderHistoryView.h"

#include "guilib/NumberText.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/session/Global.h"
#include "manager/trading/history/OrderHistoryFrame.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {
constexpr UINT kTextTime = 6227;
constexpr UINT kTextMessage = 2640;
constexpr int kTimeWidth = 120;
constexpr int kMessageWidth = 400;
constexpr int kFillerWidth = 70;
}  // namespace

IMPLEMENT_DYNCREATE(COrderHistoryView, CListView)

COrderHistoryView::COrderHistoryView() = default;
COrderHistoryView::~COrderHistoryView() = default;

void COrderHistoryView::OnInitialUpdate() {
  CListView::OnInitialUpdate();
  m_frame = dynamic_cast<COrderHistoryFrame*>(GetParentFrame());
  if (m_frame) m_frame->SetView(this);
  CListCtrl& list = GetListCtrl();
  list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_SHOWSELALWAYS);
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  if (HasGlobal()) {
    const CString file = TheGlobal().GetLayoutFileName();
    m_newestFirst = CSettingsSection(file, m_frame ? m_frame->GetSection().GetString() : "")
                        .Switch("Sort", true);
  }
  list.InsertColumn(kTimeColumn, LoadResText(kTextTime), LVCFMT_LEFT, kTimeWidth);
  list.InsertColumn(kMessageColumn, LoadResText(kTextMessage), LVCFMT_LEFT, kMessageWidth);
  list.InsertColumn(kMessageColumn + 1, "", LVCFMT_LEFT, kFillerWidth);
}

CString COrderHistoryView::TimeText(const CString& time) {
  return ToDateDisplayGui(time) + " " + ToTimeDisplayGui(time);
}

const CLogItem* COrderHistoryView::RowAt(int item) const {
  if (!GetSafeHwnd() || item < 0 || item >= GetListCtrl().GetItemCount()) return nullptr;
  return reinterpret_cast<const CLogItem*>(GetListCtrl().GetItemData(item));
}

void COrderHistoryView::AddRow(std::unique_ptr<CLogItem> item) {
  if (!item) return;
  CListCtrl& list = GetListCtrl();
  const int at = m_newestFirst ? 0 : list.GetItemCount();
  const bool followed =
      !m_newestFirst && at > 0 && list.GetTopIndex() + list.GetCountPerPage() >= at;
  const int row = list.InsertItem(at, TimeText(item->Time));
  list.SetItemText(row, kMessageColumn, item->LogMsg);
  list.SetItemData(row, reinterpret_cast<DWORD_PTR>(item.get()));
  m_rows.push_back(std::move(item));
  // The list follows new lines at its end while its last line was in sight.
  if (followed) list.EnsureVisible(row, FALSE);
}

void COrderHistoryView::ShowHistory(CLogListRplyMsg& reply) {
  GetListCtrl().DeleteAllItems();
  m_rows.clear();
  // The server lists oldest first; each line is added as it would have been pushed.
  for (CLogItem* item = reply.GetFirstLogItem(); item; item = reply.GetNextLogItem()) {
    if (!item->LogMsg.IsEmpty()) AddRow(std::make_unique<CLogItem>(*item));
  }
}

void COrderHistoryView::ApplyMessage(CBaseMsg& msg) {
  if (!m_frame) return;
  const int orderId = m_frame->GetOrderRecordId();
  const int basketId = m_frame->GetBasketRecordId();
  auto belongs = [&](int order, int basket) {
    return (orderId > 0 && order == orderId) || (basketId > 0 && basket == basketId);
  };
  auto row = std::make_unique<CLogItem>();
  switch (msg.MsgType) {
    case MsgTypes::LogMsg: {
      auto& log = static_cast<CLogMsg&>(msg);
      if (log.LogMsg.IsEmpty() || !belongs(log.OrderRecordId, log.BasketRecordId)) return;
      row->Time = log.Time;
      row->LogMsg = log.LogMsg;
      row->OrderRecordId = log.OrderRecordId;
      row->Acct = log.Acct;
      break;
    }
    case MsgTypes::OrderUpdateMsg:
    case MsgTypes::FuturesOrderUpdateMsg:
    case MsgTypes::OptionsOrderUpdateMsg:
    case MsgTypes::ForexOrderUpdateMsg:
    case MsgTypes::BulletOrderUpdateMsg: {
      auto& update = static_cast<COrderUpdateMsg&>(msg);
      if (update.LogMsg.IsEmpty() || !belongs(update.RecordId, update.BasketRecordId)) return;
      row->Time = update.UpdateTime;
      row->LogMsg = update.LogMsg;
      row->OrderRecordId = update.RecordId;
      row->Acct = update.Acct;
      break;
    }
    case MsgTypes::TradeUpdateMsg:
    case MsgTypes::FuturesTradeUpdateMsg:
    case MsgTypes::OptionsTradeUpdateMsg:
    case MsgTypes::ForexTradeUpdateMsg: {
      auto& trade = static_cast<CTradeUpdateMsg&>(msg);
      if (trade.LogMsg.IsEmpty() || !belongs(trade.OrderRecordId, trade.BasketRecordId)) return;
      row->Time = trade.TradeTime;
      row->LogMsg = trade.LogMsg;
      row->OrderRecordId = trade.OrderRecordId;
      row->Acct = trade.Acct;
      break;
    }
    default:
      return;
  }
  AddRow(std::move(row));
}
