// The monitor's maintenance requests: fills entered by hand. They go to the order server
// directly (not through the order checks: booking a fill is the server's right to grant), with
// the station's connection and origin, and their answers come back to the frame.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/services/MsgConversions.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/monitor/NewAllocationDlg.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/monitor/TmChgSelectedTradesDlg.h"
#include "manager/trading/monitor/TmQuickFillDlg.h"
#include "msglib/orders/OcoMsgs.h"
#include "msglib/orders/OrderMaintMsgs.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/loop/MsgLoop.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// The commands here turn the rows selected in a monitor list into requests: a hand-entered fill, a
// group made or dissolved, orders adjusted to done, trades changed. These leave through
// SendMaintenance, while allocation gathers trades from the cache and hands them to
// RunTradeAllocation. Dialogs and pacing let messages in, so rows may change or vanish and the
// view itself may be destroyed meanwhile. QuickFill, AdjustOrders and ChangeSelectedTrades
// therefore carry record ids across a wait, look the rows up again and test a CWndGuard before
// touching the view.
constexpr int kHandFillFlag = 0x1000;

}  // namespace

// The order of steps matters: the origin host and address are copied from the request's own source
// fields, so the stamp of the main connection comes first. SourceThreadId carries the frame's wire
// id, which ties the answer to this window. With withOrigin false those two origin fields stay as
// the caller left them.
template <class Request>
void CSingleMonitorView::SendMaintenance(Request& request, const CString& originPid,
                                         bool withOrigin) {
  // Without the order server's connection the request is dropped, as nothing could take it.
  if (!m_station || !m_frame || !StationSession().HasMainConnection()) return;
  StationSession().StampFromMainConnection(request);
  request.OriginPid = originPid;
  if (withOrigin) {
    request.OriginHostName = request.SourceHostName.Get();
    request.OriginIp = request.SourceIp.Get();
  }
  request.SourceThreadId = m_frame->GetWireId();
  StationSession().SendToServer(&request);
}

// Accepts a null row, so the result of FocusedOrderRow or FindOrderRow can be passed straight in.
// An order with nothing left to fill and the parent of a complex option order are refused.
bool CSingleMonitorView::MayQuickFill(const CTmOrderRow* row) const {
  return IsOrderKind() && row && row->order && row->order->LvsQty > 0 &&
         !CSymbolTests::IsComplexOptionOrder(row->order.get());
}

void CSingleMonitorView::QuickFill() {
  const CTmOrderRow* row = FocusedOrderRow();
  if (!MayQuickFill(row) || !m_station || !m_frame) return;
  // The id is all that is kept across the dialog; the row pointer may be dangling once the modal
  // loop has run.
  const int recordId = row->order->RecordId;
  // The dialog works on its own copy of the order, as the row may change while it is up.
  CTmQuickFillDlg dialog(*row->order, m_frame);
  CWndGuard guard(this);
  const bool ok = StationWindows().DoModal(&dialog, true) == IDOK;
  if (!guard.IsAlive() || !ok) return;
  // Looked up again after the dialog, so the request below is built from the order as it stands
  // now. An order deleted in the meantime ends the command without a request.
  row = FindOrderRow(recordId);
  if (!row || !row->order.get()) return;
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
  // The leaves after this fill: an order with 500 left and a fill of 200 goes out with Qty 200 and
  // LvsQty 300.
  request.LvsQty = order.LvsQty - dialog.fillQty;
  request.ExecPrice = StringToDouble(dialog.fillPriceText);
  request.Contra = dialog.contraText;
  request.TradeTime = dialog.tradeTime;
  request.Source = 'T';
  request.PossDupe = false;
  request.OrderRecordId = order.RecordId;
  // The fill names its order through OrderRecordId; its own record id is sent as 0.
  request.RecordId = 0;
  request.ClearFlag = dialog.clear != 0;
  request.Flags |= kHandFillFlag;
  request.Instrument = order.Instrument;
  SendMaintenance(request, StationCmdLine().OriginPid, true);
}

// Exactly one selected row is asked for because QuickFill works on the focused row alone and would
// ignore the rest of a larger selection.
void CSingleMonitorView::OnUpdateQuickFill(CCmdUI* cmd) {
  cmd->Enable(GetListCtrl().GetSelectedCount() == 1 && MayQuickFill(FocusedOrderRow()));
}

// --- One-cancels-other groups --------------------------------------------------------------------

namespace {

constexpr std::uint32_t kOcoRight = 0x80000;
constexpr std::uint32_t kMaintenanceRight = 0x8;
constexpr UINT kTextOcoRowRefused = 3911;
constexpr UINT kTextOcoTooFew = 3912;
constexpr UINT kTextOcoNotOneGroup = 3913;
constexpr UINT kTextAdjustQuestion = 3885;
constexpr UINT kTextAdjustCaption = 3886;
constexpr UINT kTextAdjustNone = 3887;
constexpr UINT kTextAdjustNoneCaption = 3888;
constexpr int kAdjustedStatus = 16;
// The wait between two requests of a batch; 40 ms keeps a long selection to about 25 requests a
// second.
constexpr int kPacingMs = 40;
constexpr int kOrderFlagMaintained = 0x8;
constexpr int kOrderFlagServerStop = 0x4;
constexpr int kOrderFlagTrailing = 0x20000;

}  // namespace

// Returns the row pointers stored as item data, in list order. They hold only while the rows
// exist, so callers that let messages in must turn them into record ids first.
std::vector<const CTmOrderRow*> CSingleMonitorView::SelectedOrderRows() const {
  std::vector<const CTmOrderRow*> rows;
  CListCtrl& list = GetListCtrl();
  for (LISTPOS pos = list.GetFirstSelectedItemPosition(); pos;) {
    rows.push_back(
        reinterpret_cast<const CTmOrderRow*>(list.GetItemData(list.GetNextSelectedItem(pos))));
  }
  return rows;
}

// IsCancelable goes first and has to answer false for a missing row or record, as the tests after
// it dereference both. An OcoId of 1 or more means the order already belongs to a group.
bool CSingleMonitorView::MayGroupRow(const CTmOrderRow* row) const {
  return IsCancelable(row) && row->order->OcoId < 1 &&
         !CSymbolTests::IsComplexOptionOrder(row->order.get());
}

bool CSingleMonitorView::MayUseOcoGroups() const {
  return m_station && (StationConfig().Features3 & kOcoRight) != 0 && IsOrderKind();
}

// Builds one request with an item for each selected order. The group is all or nothing: with five
// rows selected and one of them refused, the method returns before anything is sent. Fewer than
// two orders are refused as well.
void CSingleMonitorView::CreateOcoGroup() {
  if (!MayUseOcoGroups()) return;
  COcoMaintRqstMsg request;
  request.Action = 'C';
  if (StationSettings().Misc.OcoPartFill == 1) request.Flags |= 0x1;
  CString acct;
  for (const CTmOrderRow* row : SelectedOrderRows()) {
    // The request names one account: rows of another are refused rather than grouped under it.
    if (!MayGroupRow(row) || (!acct.IsEmpty() && row->order->Acct != acct)) {
      Inform(LoadResText(kTextOcoRowRefused));
      return;
    }
    acct = row->order->Acct;
    auto item = std::make_unique<COcoItem>();
    item->Instrument = row->order->Instrument;
    item->OrderRecordId = row->order->RecordId;
    request.Items.push_back(std::move(item));
  }
  if (request.Items.size() < 2) {
    Inform(LoadResText(kTextOcoTooFew));
    return;
  }
  request.Acct = acct;
  SendMaintenance(request, StationSession().GetUserId(), true);
}

// The selection must lie within a single group, but need not cover it: one selected member is
// enough. The request therefore carries one item with the group's OcoId and no order record id,
// taken from the first row once every row has been checked against it.
void CSingleMonitorView::DissolveOcoGroup() {
  if (!MayUseOcoGroups()) return;
  const std::vector<const CTmOrderRow*> rows = SelectedOrderRows();
  if (rows.empty()) return;
  const CTmOrderRow* first = rows.front();
  for (const CTmOrderRow* row : rows) {
    if (!IsCancelable(row) || row->order->OcoId < 1 || !first->order ||
        row->order->OcoId != first->order->OcoId) {
      Inform(LoadResText(kTextOcoNotOneGroup));
      return;
    }
  }
  COcoMaintRqstMsg request;
  request.Action = 'D';
  auto item = std::make_unique<COcoItem>();
  item->Instrument = first->order->Instrument;
  item->OcoId = first->order->OcoId;
  request.Items.push_back(std::move(item));
  request.Acct = first->order->Acct;
  SendMaintenance(request, StationSession().GetUserId(), true);
}

void CSingleMonitorView::OnUpdateCreateOcoGroup(CCmdUI* cmd) {
  const std::vector<const CTmOrderRow*> rows = SelectedOrderRows();
  bool may = MayUseOcoGroups() && rows.size() >= 2;
  for (const CTmOrderRow* row : rows) may = may && MayGroupRow(row);
  cmd->Enable(may);
}

void CSingleMonitorView::OnUpdateDissolveOcoGroup(CCmdUI* cmd) {
  const std::vector<const CTmOrderRow*> rows = SelectedOrderRows();
  // The empty test has to precede rows.front(), and IsCancelable the read of its order; the chain
  // of && keeps that order.
  bool may = MayUseOcoGroups() && !rows.empty() && IsCancelable(rows.front()) &&
             rows.front()->order->OcoId >= 1;
  for (const CTmOrderRow* row : rows) {
    may = may && IsCancelable(row) && row->order->OcoId == rows.front()->order->OcoId;
  }
  cmd->Enable(may);
}

// --- Adjusting orders to done --------------------------------------------------------------------

void CSingleMonitorView::PaceRequests(CWndGuard& guard) {
  // Pumps messages until the time is up, or ends early when the view is destroyed. Callers must
  // test the guard and find their rows anew afterwards. Where the thread has no message loop there
  // is no pause at all.
  if (CMsgLoop* loop = CMsgLoop::Current()) {
    loop->PumpUntil([&] { return !guard.IsAlive(); }, kPacingMs);
  }
}

// Sends a change for each selected order that sets it to the adjusted status with nothing left.
// The rows are checked three times: when collected, at the start of each turn, and after the order
// checker has admitted the request, since an order may be filled or cancelled at any of the waits
// between.
void CSingleMonitorView::AdjustOrders() {
  if (!IsOrderKind() || !m_station || !m_frame) return;
  CListCtrl& list = GetListCtrl();
  if (list.GetSelectedCount() == 0) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextAdjustNone), LoadResText(kTextAdjustNoneCaption),
                MB_OK | MB_ICONINFORMATION, nullptr);
    return;
  }
  if (!Ask(FormatResText(kTextAdjustQuestion, static_cast<int>(list.GetSelectedCount())),
           LoadResText(kTextAdjustCaption), true)) {
    return;
  }
  // Collected by record id: the pacing lets updates change or remove rows between requests.
  std::vector<int> recordIds;
  for (const CTmOrderRow* row : SelectedOrderRows()) {
    if (IsCancelable(row)) recordIds.push_back(row->order->RecordId);
  }
  CWndGuard guard(this);
  for (int recordId : recordIds) {
    if (!guard.IsAlive()) return;
    const CTmOrderRow* row = FindOrderRow(recordId);
    if (!IsCancelable(row)) continue;
    // Traced with numbers: flags 0x4 or 0x20000 skip the order, while 0xC passes because bit 0x8
    // is set too, and flags with none of these bits pass.
    const int flags = row->order->OrderFlags;
    // Orders the server keeps itself (its stops and trailing stops) are not adjusted by hand.
    if ((flags & kOrderFlagMaintained) == 0 &&
        (flags & (kOrderFlagServerStop | kOrderFlagTrailing)) != 0) {
      continue;
    }
    // One request an order a second and the station's send rate hold for these as for every
    // cancel; without an order server the rest stay, which the trader is told once.
    const auto admitted = StationOrderChecker().AdmitRecordRequest(*row->order, m_frame);
    if (admitted == COrderChecker::RecordRequest::Unreachable) return;
    if (admitted == COrderChecker::RecordRequest::Refused) continue;
    // The rate's wait lets messages in.
    row = guard.IsAlive() ? FindOrderRow(recordId) : nullptr;
    if (!IsCancelable(row)) continue;
    COrderMaintRqstMsg request;
    // The conversion fills the request from the order first; the assignments after it override
    // single fields and would be lost if they came before.
    CMsgConversions::OrderItemToMaintRqst(&request, row->order.get());
    request.Action = 'C';
    request.Status = kAdjustedStatus;
    request.LvsQty = 0;
    request.Open = false;
    SendMaintenance(request, StationCmdLine().OriginPid, true);
    PaceRequests(guard);
  }
}

// The selection is not tested here, as AdjustOrders answers an empty one with a message of its
// own.
void CSingleMonitorView::OnUpdateAdjustOrders(CCmdUI* cmd) {
  cmd->Enable(IsOrderKind() && m_station && (StationConfig().Features & kMaintenanceRight) != 0);
}

// --- Trade allocation ----------------------------------------------------------------------------

namespace {

constexpr std::uint32_t kAllocationRight = 0x4000;
constexpr UINT kTextNothingToAllocate = 3904;
constexpr UINT kTextNoTradesToAllocate = 3905;

}  // namespace

void CSingleMonitorView::OnUpdateAllocate(CCmdUI* cmd) {
  cmd->Enable(m_kind == kAll && m_station && GetListCtrl().GetSelectedCount() > 0 &&
              (StationConfig().Features & kAllocationRight) != 0);
}

void CSingleMonitorView::AllocateTrades() {
  if (m_kind != kAll || !m_station || !m_frame) return;
  // Index 0 holds the record ids of 'E' orders and index 1 those of 'O' orders. They are kept
  // apart because each set is matched only against the trade map of its own class: option order 42
  // does not pick up an 'E' trade whose OrderRecordId is 42.
  std::set<int> orderIds[2];
  for (const CTmOrderRow* row : SelectedOrderRows()) {
    const COrderUpdateItem* order = row ? row->order.get() : nullptr;
    if (!order || order->CumExecQty <= 0) continue;
    if (order->Instrument == 'E' || order->Instrument == 'O') {
      orderIds[order->Instrument == 'O' ? 1 : 0].insert(order->RecordId);
    }
  }
  const auto info = [&](UINT textId) {
    XMessageBox(GetSafeHwnd(), LoadResText(textId), CSingleMonitorFrame::KindName(),
                MB_OK | MB_ICONINFORMATION, nullptr);
  };
  if (orderIds[0].empty() && orderIds[1].empty()) {
    info(kTextNothingToAllocate);
    return;
  }
  std::vector<const CTradeUpdateItem*> trades;
  for (int kind = 0; kind < 2; ++kind) {
    const auto* map = StationCache().GetTradeMap(kind == 0 ? 'E' : 'O');
    if (!map || orderIds[kind].empty()) continue;
    // Walks the whole trade map of the class, as trades are keyed by their own record id and not
    // by their order's. A class without selected orders was skipped above.
    for (const auto& [recordId, trade] : *map) {
      if (trade && trade->Qty > 0 && orderIds[kind].count(trade->OrderRecordId) != 0) {
        trades.push_back(trade.get());
      }
    }
  }
  if (trades.empty()) {
    info(kTextNoTradesToAllocate);
    return;
  }
  // The trades go in the order they were done, as the trader reads them.
  std::sort(trades.begin(), trades.end(), [](const CTradeUpdateItem* a, const CTradeUpdateItem* b) {
    return a->RecordId < b->RecordId;
  });
  // RunTradeAllocation may outlast the view, so the settings are saved only if the guard still
  // finds it.
  CWndGuard guard(this);
  RunTradeAllocation(m_frame, trades);
  if (guard.IsAlive()) SaveSettings(false);
}

// --- Trade changes -------------------------------------------------------------------------------

namespace {

constexpr UINT kTextNoTradeSelected = 3884;
constexpr UINT kTextTradesUnchanged = 3883;
constexpr int kTradeFlagBit = 0x1;

}  // namespace

// Applies the fields ticked in the dialog to the selected trades, one paced request for each trade
// that would really change. Trades that already have all the wanted values are counted and
// reported once at the end.
void CSingleMonitorView::ChangeSelectedTrades() {
  if (IsOrderKind() || !m_station || !m_frame) return;
  CListCtrl& list = GetListCtrl();
  if (list.GetSelectedCount() == 0) {
    Inform(LoadResText(kTextNoTradeSelected));
    return;
  }
  CTmChgSelectedTradesDlg dialog(m_frame);
  CWndGuard guard(this);
  const bool ok = StationWindows().DoModal(&dialog, true) == IDOK;
  if (!guard.IsAlive() || !ok) return;
  const CString commission =
      dialog.commissionText == LoadResText(kTextNoCommission) ? CString() : dialog.commissionText;
  // The first entry of each choice stands for yes: index 0 gives true, any other index false.
  const bool cleared = dialog.clearIndex == 0;
  const bool flagged = dialog.flagIndex == 0;
  // Collected by record id: the pacing lets updates change or remove rows between requests.
  std::vector<int> recordIds;
  for (LISTPOS pos = list.GetFirstSelectedItemPosition(); pos;) {
    const auto* row =
        reinterpret_cast<const CTmTradeRow*>(list.GetItemData(list.GetNextSelectedItem(pos)));
    if (row && row->trade) recordIds.push_back(row->trade->RecordId);
  }
  // Fixed before the loop, so the ids are looked up in the store they were collected from even if
  // the view's kind changes during a pause.
  const bool prior = m_kind == kPrior;
  int unchanged = 0;
  for (int recordId : recordIds) {
    if (!guard.IsAlive()) return;
    const CTmTradeRow* row = prior ? FindPriorRow(recordId) : FindTradeRow(recordId);
    if (!row || !row->trade) continue;
    const CTradeUpdateItem& trade = *row->trade;
    // A field that is not ticked counts as equal. With only the account ticked, a trade already in
    // that account is skipped whatever its commission or contra; with nothing ticked every trade
    // counts as unchanged.
    const bool same =
        (!dialog.changeAccount || trade.Acct == dialog.accountText) &&
        (!dialog.changeClear || trade.ClearFlag == cleared) &&
        (!dialog.changeCommission || trade.CommName == commission) &&
        (!dialog.changeFlag || ((trade.TradeFlags & kTradeFlagBit) != 0) == flagged) &&
        (!dialog.changeContra || trade.Contra == dialog.contraText);
    if (same) {
      ++unchanged;
      continue;
    }
    CTradeMaintRqstMsg request;
    CMsgConversions::TradeItemToMaintRqst(&request, &trade);
    request.Action = 'C';
    request.Source = 'M';
    if (dialog.changeAccount) request.Acct = dialog.accountText;
    if (dialog.changeClear) request.ClearFlag = cleared;
    if (dialog.changeCommission) request.CommName = commission;
    if (dialog.changeFlag) {
      // Touches just the one bit: flags 0x9 become 0x8 when the mark is taken away, and 0x8
      // becomes 0x9 when it is set.
      request.Flags = flagged ? (request.Flags | kTradeFlagBit) : (request.Flags & ~kTradeFlagBit);
    }
    if (dialog.changeContra) {
      // Without a code table the text goes out as typed. With one, the text is translated to its
      // code, and a text the table lacks leaves the contra taken from the trade.
      if (dialog.contraCodes.empty()) {
        request.Contra = dialog.contraText;
      } else if (const auto code = dialog.contraCodes.find(dialog.contraText);
                 code != dialog.contraCodes.end()) {
        request.Contra = code->second;
      }
    }
    SendMaintenance(request, StationCmdLine().OriginPid, false);
    PaceRequests(guard);
  }
  if (unchanged > 0 && guard.IsAlive()) {
    XMessageBox(GetSafeHwnd(), FormatResText(kTextTradesUnchanged, unchanged),
                CSingleMonitorFrame::KindName(), MB_OK | MB_ICONWARNING, nullptr);
  }
}

void CSingleMonitorView::OnUpdateChangeSelectedTrades(CCmdUI* cmd) {
  cmd->Enable(!IsOrderKind() && GetListCtrl().GetSelectedCount() > 0 && m_station &&
              (StationConfig().Features & kMaintenanceRight) != 0);
}
