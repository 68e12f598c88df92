// The rows behind the monitor's lists: loading them from the cache, following each pushed
// update, the legs of complex orders, and the counts of the status bar.

#include <algorithm>

#include "guilib/NumberText.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/MsgConversions.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/monitor/TmOrderChangeDlg.h"
#include "manager/trading/monitor/TmQuickChangeDlg.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/marketdata/ControlMsgs.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/orders/OrderIdMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/frames/ProgressWnd.h"
#include "utility/MsgEnums.h"

namespace {

// The rows live in the view's own stores, and the list items point at them through their item
// data. Loads fill the stores from the station cache; pushed updates then find a row by record id,
// or by temporary id until there is one, and insert, repaint or remove its item as the filter and
// the kind of list ask. Inserting marks a row shown and counts it, and the delete notification
// undoes both, so an item has to leave the list before its row is destroyed. Legs are listed only
// below an expanded parent, whose quantities are worked out from theirs.
constexpr int kStatused = 17;
constexpr int kDeskTrade = 0x8000;
// Every load walks the classes in this order, so before any sorting the rows stand class by class.
constexpr char kLoadClasses[] = {'E', 'F', 'O', 'X'};
constexpr UINT kTextOpenCount = 3890;
constexpr UINT kTextTradeCount = 3891;
constexpr UINT kTextPriorCount = 3892;
constexpr UINT kTextLeavesSum = 3893;
constexpr UINT kTextTradedSum = 3894;
constexpr UINT kTextPriorTradedSum = 3895;
constexpr UINT kTextTotalQty = 3900;
constexpr UINT kTextTotalLeaves = 3901;
constexpr UINT kTextTotalExecuted = 3902;
constexpr UINT kTextAveragePrice = 3903;
constexpr UINT kTextLoadingOrders = 7520;
constexpr UINT kTextLoadingTrades = 7521;
// An insert position past every list's end.
constexpr int kAppend = 0x7FFFFFFF;

}  // namespace

// --- Visibility ----------------------------------------------------------------------------------

bool CSingleMonitorView::IsLeg(const CTmOrderRow* row) const {
  return row && row->order && CSymbolTests::IsComplexOrderLeg(row->order.get());
}

bool CSingleMonitorView::IsParent(const CTmOrderRow* row) const {
  return row && row->order && CSymbolTests::IsComplexOptionOrder(row->order.get());
}

bool CSingleMonitorView::PassesVisibility(CTmOrderRow& row) const {
  // The listed mark stays the list's: the tests only answer.
  const bool listed = row.shown;
  const bool passes = m_filter.FilterOrderRow(row);
  row.shown = listed;
  if (!passes) return false;
  // A leg that passes the filter is shown without the desk and class tests, as it is listed only
  // beneath its parent, which had to pass them.
  if (IsLeg(&row)) return true;
  const bool desk = m_station && StationSettings().Desk.ShowOrders;
  if (!desk && m_station &&
      StationDests().GetDestRealDest(row.order->Dest, row.order->Instrument) == "DESK") {
    return false;
  }
  return IsClassShown(row.order->Instrument);
}

// Works as the order test does, including putting the shown mark back after the filter, as the
// mark must agree with the list and the counts.
bool CSingleMonitorView::PassesVisibility(CTmTradeRow& row) const {
  const bool listed = row.shown;
  const bool passes = m_filter.FilterTradeRow(row);
  row.shown = listed;
  return passes && IsTradeShownByClass(row.trade);
}

// Desk trades are recognised by a flag of the trade itself, where orders are tested by the real
// destination behind their Dest. A null trade, as left by DropRecords, is not shown.
bool CSingleMonitorView::IsTradeShownByClass(const CTradeUpdateItem* trade) const {
  if (!trade) return false;
  const bool desk = m_station && StationSettings().Desk.ShowOrders;
  if (!desk && (trade->TradeFlags & kDeskTrade)) return false;
  return IsClassShown(trade->Instrument);
}

const CAcctItem* CSingleMonitorView::AccountOf(const CString& acct) const {
  return m_station ? StationCache().FindAccount(acct) : nullptr;
}

// --- Listing rows --------------------------------------------------------------------------------

bool CSingleMonitorView::InsertOrderRow(CTmOrderRow* row, bool atEnd, int index) {
  // The kind test keeps order rows out of a trade list, where the item data would be read as
  // another type. False means the row was not listed; callers such as ExpandLegs advance their
  // position only on true.
  if (!row || !IsOrderKind() || !PassesVisibility(*row)) return false;
  // An index past the end appends: a load of many rows never asks for the count.
  const int at = index >= 0 ? index : ((atEnd || m_settings.liveSort) ? kAppend : 0);
  // The text is a callback, so the control asks for cell texts when it paints and a changed row
  // needs no more than a repaint. The item data is the row's address, which stays good because the
  // stores hold rows through pointers and never move the row itself.
  const int item = GetListCtrl().InsertItem(LVIF_TEXT | LVIF_PARAM, at, LPSTR_TEXTCALLBACK, 0, 0, 0,
                                            reinterpret_cast<LPARAM>(row));
  if (item < 0) return false;
  row->shown = true;
  CountListed(*row, 1);
  return true;
}

bool CSingleMonitorView::InsertTradeRow(CTmTradeRow* row, bool atEnd) {
  if (!row || IsOrderKind() || !PassesVisibility(*row)) return false;
  // Without live sorting a new trade goes to the top, position 0; with it the place does not
  // matter, as ResortIfLive follows, so it is appended.
  const int at = (atEnd || m_settings.liveSort) ? kAppend : 0;
  const int item = GetListCtrl().InsertItem(LVIF_TEXT | LVIF_PARAM, at, LPSTR_TEXTCALLBACK, 0, 0, 0,
                                            reinterpret_cast<LPARAM>(row));
  if (item < 0) return false;
  row->shown = true;
  CountListed(*row, 1);
  return true;
}

// Takes a row out of the counts and clears its shown mark for every item deleted, whichever method
// deletes it; those methods must not subtract again. The item data is read by the current kind, so
// a list has to be emptied before the kind switches between orders and trades.
void CSingleMonitorView::OnItemDeleted(NMHDR* header, LRESULT* result) {
  const auto* deleted = reinterpret_cast<const NMLISTVIEW*>(header);
  *result = 0;
  if (!deleted->lParam) return;
  if (IsOrderKind()) {
    auto* row = reinterpret_cast<CTmOrderRow*>(deleted->lParam);
    if (row->shown) CountListed(*row, -1);
    row->shown = false;
  } else {
    auto* row = reinterpret_cast<CTmTradeRow*>(deleted->lParam);
    if (row->shown) CountListed(*row, -1);
    row->shown = false;
  }
}

// The rows must still exist here, as the delete handler writes to them. The counts are zeroed
// last, so nothing the handler subtracts can remain in them.
void CSingleMonitorView::ClearList() {
  GetListCtrl().DeleteAllItems();
  m_counts = SCounts{};
}

// What was added is remembered in the row, and a removal subtracts that amount rather than the
// order's present leaves, which may have changed since. Legs are left out, as their parent stands
// for them. Negative leaves count as 0, and an order with 0 leaves is listed but not open.
void CSingleMonitorView::CountListed(CTmOrderRow& row, int sign) {
  if (IsLeg(&row)) return;
  if (sign > 0) row.countedLeaves = row.order ? std::max(row.order->LvsQty, 0) : 0;
  m_counts.listed += sign;
  if (row.countedLeaves > 0) {
    m_counts.open += sign;
    m_counts.quantity += sign * static_cast<long long>(row.countedLeaves);
  }
}

// The same scheme for trades: countedQty keeps the quantity that was added, so a later correction
// of the trade cannot unbalance the sum.
void CSingleMonitorView::CountListed(CTmTradeRow& row, int sign) {
  if (sign > 0) row.countedQty = row.trade ? row.trade->Qty : 0;
  m_counts.listed += sign;
  m_counts.quantity += sign * static_cast<long long>(row.countedQty);
}

// Subtracts the remembered figure and adds the present one. A listed order going from 300 leaves
// to 100 takes 300 off and puts 100 on, leaving the open count alone; going on to 0 it also lowers
// the open count by one.
void CSingleMonitorView::RecountChanged(CTmOrderRow& row) {
  if (!row.shown || !IsOrderKind()) return;
  CountListed(row, -1);
  CountListed(row, 1);
}

void CSingleMonitorView::RecountChanged(CTmTradeRow& row) {
  if (!row.shown || IsOrderKind()) return;
  CountListed(row, -1);
  CountListed(row, 1);
}

// A walk over the entire list, with -1 for a row not found. Its callers need it only to remove an
// item; repainting looks just at the visible page through FindVisibleItem.
int CSingleMonitorView::FindItemOf(const void* row) const {
  CListCtrl& list = GetListCtrl();
  const int count = list.GetItemCount();
  for (int item = 0; item < count; ++item) {
    if (list.GetItemData(item) == reinterpret_cast<DWORD_PTR>(row)) return item;
  }
  return -1;
}

void CSingleMonitorView::DeleteRowItem(int item) {
  CListCtrl& list = GetListCtrl();
  const auto* row = reinterpret_cast<const CTmOrderRow*>(list.GetItemData(item));
  if (IsOrderKind() && IsParent(row)) {
    // Its listed legs go with it.
    while (item + 1 < list.GetItemCount() &&
           IsLeg(reinterpret_cast<const CTmOrderRow*>(list.GetItemData(item + 1)))) {
      // The next leg moves up into item + 1 after each deletion, so the index stays and the loop
      // ends at the first row that is no leg. Left behind, the legs would seem to belong to the
      // row above.
      list.DeleteItem(item + 1);
    }
  }
  list.DeleteItem(item);
}

// A changed row is recounted before it is repainted. A removal skips the recount, because the
// delete handler takes the remembered amount off.
void CSingleMonitorView::RefreshOrderRow(CTmOrderRow* row, bool remove) {
  if (!IsOrderKind() || !row) return;
  if (!remove) RecountChanged(*row);
  RefreshRow(row, remove);
}

void CSingleMonitorView::RefreshTradeRow(CTmTradeRow* row, bool remove) {
  if (IsOrderKind() || !row) return;
  if (!remove) RecountChanged(*row);
  RefreshRow(row, remove);
}

// The pointer is untyped, but must be of the row type that belongs to the current kind, as the
// shown mark is read through a cast.
void CSingleMonitorView::RefreshRow(const void* row, bool remove) {
  CListCtrl& list = GetListCtrl();
  if (remove) {
    const int item = FindItemOf(row);
    if (item < 0) return;
    DeleteRowItem(item);
    Invalidate();
    return;
  }
  // A listed row's new texts are painted on its own line when it is on the visible page. When
  // many rows change before one paint, the page is marked once instead.
  const bool listed = IsOrderKind() ? static_cast<const CTmOrderRow*>(row)->shown
                                    : static_cast<const CTmTradeRow*>(row)->shown;
  if (!listed || m_pageMarked) return;
  // Up to kRowsMarkedPerPaint changed rows are invalidated line by line. The next one invalidates
  // the whole list and sets m_pageMarked, after which further rows return early at the test above.
  if (++m_rowsMarked > kRowsMarkedPerPaint) {
    list.Invalidate(FALSE);
    m_pageMarked = true;
    return;
  }
  InvalidateItem(FindVisibleItem(reinterpret_cast<DWORD_PTR>(row)));
}

// Brings the list in line with the filter after a change: a hidden row is tried for insertion, and
// a listed row that no longer passes is removed with its legs. The row must hold its record.
// Leaves that ran out are not looked at for a listed row; that is left to CheckOpenList.
void CSingleMonitorView::ReevaluateOrderRow(CTmOrderRow* row) {
  if (!IsOrderKind() || !row || IsLeg(row)) return;
  if (!row->shown) {
    if (m_kind == kAll || row->order->LvsQty > 0) InsertOrderRow(row, false);
    return;
  }
  if (PassesVisibility(*row)) return;
  const int item = FindItemOf(row);
  if (item < 0) return;
  DeleteRowItem(item);
  Invalidate();
}

// The insertion tests visibility itself, so a hidden row that still fails the filter simply stays
// out.
void CSingleMonitorView::ReevaluateTradeRow(CTmTradeRow* row) {
  if (IsOrderKind() || !row) return;
  if (!row->shown) {
    InsertTradeRow(row, false);
    return;
  }
  if (PassesVisibility(*row)) return;
  const int item = FindItemOf(row);
  if (item < 0) return;
  GetListCtrl().DeleteItem(item);
  Invalidate();
}

// Applies the one rule special to the open list, that an order is in it exactly while it has
// leaves. It acts on the shown mark, so calling it after ReevaluateOrderRow does not insert a row
// twice.
void CSingleMonitorView::CheckOpenList(CTmOrderRow* row) {
  if (m_kind != kOpen || !row || !row->order || IsLeg(row)) return;
  if (!row->shown && row->order->LvsQty > 0) {
    InsertOrderRow(row, false);
  } else if (row->shown && row->order->LvsQty <= 0) {
    const int item = FindItemOf(row);
    if (item < 0) return;
    DeleteRowItem(item);
    Invalidate();
  }
}

// A negative sort index means that no column is sorted.
void CSingleMonitorView::ResortIfLive() {
  if (m_settings.liveSort && m_sortIndex >= 0) SortList(m_sortIndex, m_ascending);
}

// --- Loading and showing -----------------------------------------------------------------------

CTmOrderRow* CSingleMonitorView::StoreNewOrderRow(COrderUpdateItem* record, const CAcctItem& acct) {
  // Files the row under its record id, or under its temporary id while the record id is below 1.
  // Parents and legs are also entered by batch id as plain pointers, which ForgetOrderRow has to
  // take out again. The row is not listed here; the caller decides that.
  auto row = std::make_unique<CTmOrderRow>(
      CTmOrderRow::Make(m_station ? StationCache().HoldOrder(record) : COrderRef(), acct));
  CTmOrderRow* stored = row.get();
  if (record->RecordId >= 1) {
    m_orderRows[record->RecordId] = std::move(row);
  } else {
    m_pendingRows[record->TempId] = std::move(row);
  }
  if (IsParent(stored)) m_parents[record->BatchId] = stored;
  if (IsLeg(stored)) m_legs[record->BatchId].push_back(stored);
  return stored;
}

// The progress window is painted at each step without serving other messages: an update
// handled in the middle of a load would change the store being read. For the same reason the
// load cannot be cancelled, and the window shows no Cancel button.
void CSingleMonitorView::BeginLoadProgress(int rows, UINT textId) {
  m_loadProgress.reset();
  m_loadProgressDone = 0;
  // Small loads show no window. Then m_loadProgress stays empty, and StepLoadProgress does
  // nothing, so callers need no test of their own.
  if (rows < kLoadProgressRows || !GetSafeHwnd()) return;
  auto progress = std::make_unique<CProgressWnd>();
  if (!progress->Create(this, m_station ? StationSession().GetAppTitle().GetString() : "")) return;
  progress->SetCancellable(false);
  progress->SetRange(0, rows, kLoadProgressStep);
  progress->SetText(FormatResText(textId, FormatQty(rows, true, false).GetString()));
  progress->Show();
  progress->UpdateWindow();
  m_loadProgress = std::move(progress);
}

// Called for every record, but the window is moved and painted only at each multiple of
// kLoadProgressStep, which keeps the painting from slowing the load.
void CSingleMonitorView::StepLoadProgress() {
  if (!m_loadProgress || ++m_loadProgressDone % kLoadProgressStep != 0) return;
  m_loadProgress->SetPos(m_loadProgressDone);
  m_loadProgress->UpdateWindow();
  if (m_loadProgressHook) m_loadProgressHook(*m_loadProgress);
}

void CSingleMonitorView::EndLoadProgress() { m_loadProgress.reset(); }

void CSingleMonitorView::LoadOrders() {
  if (!IsOrderKind() || !m_station) return;
  CListCtrl& list = GetListCtrl();
  int total = 0;
  for (char instrument : kLoadClasses) {
    if (const COrderStore* store = StationCache().GetOrderStore(instrument)) {
      total += store->GetCount();
    }
  }
  // Tells the control how many items to expect, so it can allocate once instead of growing during
  // the inserts. The total may exceed what ends up listed, as legs and filtered orders are in it.
  list.SetItemCount(total);
  BeginLoadProgress(total, kTextLoadingOrders);
  SetRedraw(FALSE);
  for (char instrument : kLoadClasses) {
    const COrderStore* store = StationCache().GetOrderStore(instrument);
    if (!store) continue;
    store->ForEachOrder([&](COrderUpdateItem* record) {
      StepLoadProgress();
      const CAcctItem* acct = AccountOf(record->Acct);
      // An order of an account the station does not know gets no row at all, and so stays out of
      // the counts too.
      if (!acct) return;
      // Lets the load run over a store that already has rows: a known order keeps its row, along
      // with its shown and expanded marks, and is not inserted again.
      const bool known = record->RecordId >= 1 ? m_orderRows.count(record->RecordId) != 0
                                               : m_pendingRows.count(record->TempId) != 0;
      if (known) return;
      CTmOrderRow* row = StoreNewOrderRow(record, *acct);
      if (IsLeg(row)) return;
      if (m_kind == kAll || record->LvsQty > 0) InsertOrderRow(row, true);
    });
  }
  SetRedraw(TRUE);
  Invalidate();
  // Comes before the sort, as it rewrites the parents' quantities and may add or remove their
  // items. It has to wait until the loop is done, when all legs of a batch are stored.
  RecalcAllParents();
  RestoreSort();
  SetExpanderWidth();
  EndLoadProgress();
  // Set last, so that updates reach the view only once the stores are complete.
  if (m_frame) m_frame->SetOrderUpdatesAccepted(true);
}

void CSingleMonitorView::LoadTrades() {
  if (m_kind != kTrade || !m_station) return;
  int total = 0;
  for (char instrument : kLoadClasses) {
    if (const CBaseCache::CTradeMap* trades = StationCache().GetTradeMap(instrument)) {
      total += static_cast<int>(trades->size());
    }
  }
  BeginLoadProgress(total, kTextLoadingTrades);
  SetRedraw(FALSE);
  for (char instrument : kLoadClasses) {
    CBaseCache::CTradeMap* trades = StationCache().GetTradeMap(instrument);
    if (!trades) continue;
    for (auto& [id, record] : *trades) {
      StepLoadProgress();
      if (!record) continue;
      const CAcctItem* acct = AccountOf(record->Acct);
      // Trades already in the store are passed over here, so a repeated load creates no second
      // row; listing stored rows is the work of ShowTrades.
      if (!acct || m_tradeRows.count(record->RecordId)) continue;
      auto row = std::make_unique<CTmTradeRow>(CTmTradeRow::Make(record.get(), *acct));
      CTmTradeRow* stored = row.get();
      m_tradeRows[record->RecordId] = std::move(row);
      InsertTradeRow(stored, true);
    }
  }
  SetRedraw(TRUE);
  Invalidate();
  RestoreSort();
  EndLoadProgress();
  if (m_frame) m_frame->SetTradeUpdatesAccepted(true);
}

// Lists rows that are already stored, without reading the cache. It does not empty the list first,
// so the caller must have done so, or the rows would appear twice.
void CSingleMonitorView::ShowOrders(bool all) {
  if (!IsOrderKind()) return;
  BeginLoadProgress(static_cast<int>(m_orderRows.size() + m_pendingRows.size()),
                    kTextLoadingOrders);
  SetRedraw(FALSE);
  auto show = [&](CTmOrderRow* row) {
    StepLoadProgress();
    if (!row->order || IsLeg(row)) return;
    if (all || row->order->LvsQty > 0) InsertOrderRow(row, true);
  };
  for (auto& [id, row] : m_orderRows) show(row.get());
  for (auto& [id, row] : m_pendingRows) show(row.get());
  SetRedraw(TRUE);
  Invalidate();
  RecalcAllParents();
  RestoreSort();
  SetExpanderWidth();
  EndLoadProgress();
}

void CSingleMonitorView::ShowTrades() {
  if (m_kind != kTrade) return;
  BeginLoadProgress(static_cast<int>(m_tradeRows.size()), kTextLoadingTrades);
  SetRedraw(FALSE);
  for (auto& [id, row] : m_tradeRows) {
    StepLoadProgress();
    InsertTradeRow(row.get(), true);
  }
  SetRedraw(TRUE);
  Invalidate();
  RestoreSort();
  EndLoadProgress();
}

// The rows are parts of the stored prior entries, so each address handed to the list lasts as long
// as its entry in m_priorRows.
void CSingleMonitorView::ShowPriorTrades() {
  if (m_kind != kPrior) return;
  BeginLoadProgress(static_cast<int>(m_priorRows.size()), kTextLoadingTrades);
  SetRedraw(FALSE);
  for (auto& [id, prior] : m_priorRows) {
    StepLoadProgress();
    InsertTradeRow(&prior->row, true);
  }
  SetRedraw(TRUE);
  Invalidate();
  RestoreSort();
  EndLoadProgress();
}

// The list is emptied while the rows still exist; the other way round its items would point at
// freed memory. The parent and leg entries are plain pointers into the stores and are cleared with
// them.
void CSingleMonitorView::ClearOrderRows() {
  if (IsOrderKind() && GetSafeHwnd()) ClearList();
  m_orderRows.clear();
  m_pendingRows.clear();
  m_parents.clear();
  ClearLegLists();
}

void CSingleMonitorView::ClearLegLists() { m_legs.clear(); }

void CSingleMonitorView::ClearTradeRows() {
  if (m_kind == kTrade && GetSafeHwnd()) ClearList();
  m_tradeRows.clear();
}

// The list is touched only when it shows prior trades; under another kind its items belong to a
// different store.
void CSingleMonitorView::ClearPriorTradeRows() {
  if (m_kind == kPrior && GetSafeHwnd()) ClearList();
  m_priorRows.clear();
}

// Lets go of the records but keeps the rows and their list items, so code that reads a row has to
// allow for a missing record. OnOrderUpdate and OnTradeUpdate hand a row its record again when the
// next update for it arrives.
void CSingleMonitorView::DropRecords() {
  for (auto& [id, row] : m_orderRows) row->order.reset();
  for (auto& [id, row] : m_pendingRows) row->order.reset();
  for (auto& [id, row] : m_tradeRows) row->trade = nullptr;
  for (auto& [id, prior] : m_priorRows) {
    prior->row.trade = nullptr;
    prior->record.reset();
  }
  Invalidate();
}

// --- Updates -------------------------------------------------------------------------------------

CTmOrderRow* CSingleMonitorView::FindOrderRow(int recordId) const {
  auto it = m_orderRows.find(recordId);
  return it == m_orderRows.end() ? nullptr : it->second.get();
}

CTmOrderRow* CSingleMonitorView::FindPendingOrderRow(const CString& tempId) const {
  auto it = m_pendingRows.find(tempId);
  return it == m_pendingRows.end() ? nullptr : it->second.get();
}

CTmTradeRow* CSingleMonitorView::FindTradeRow(int recordId) const {
  auto it = m_tradeRows.find(recordId);
  return it == m_tradeRows.end() ? nullptr : it->second.get();
}

CTmTradeRow* CSingleMonitorView::FindPriorRow(int recordId) const {
  auto it = m_priorRows.find(recordId);
  return it == m_priorRows.end() ? nullptr : &it->second->row;
}

// Destroys a stored row, so its list item must be gone already and the caller must not use the
// pointer afterwards. The batch entries go first, since the batch id is read from the row's
// record.
void CSingleMonitorView::ForgetOrderRow(CTmOrderRow* row) {
  const COrderUpdateItem* order = row->order.get();
  if (order) {
    auto parent = m_parents.find(order->BatchId);
    if (parent != m_parents.end() && parent->second == row) m_parents.erase(parent);
    auto legs = m_legs.find(order->BatchId);
    if (legs != m_legs.end()) {
      auto& list = legs->second;
      list.erase(std::remove(list.begin(), list.end(), row), list.end());
    }
  }
  // Searched by address and not by id, as the row may sit in either store.
  for (auto it = m_orderRows.begin(); it != m_orderRows.end(); ++it) {
    if (it->second.get() == row) {
      m_orderRows.erase(it);
      return;
    }
  }
  for (auto it = m_pendingRows.begin(); it != m_pendingRows.end(); ++it) {
    if (it->second.get() == row) {
      m_pendingRows.erase(it);
      return;
    }
  }
}

void CSingleMonitorView::OnOrderUpdate(const COrderUpdateMsg& msg, COrderUpdateItem* record) {
  // An order the server numbers now leaves the temporary ids for its record id.
  if (msg.RecordId >= 1 && !msg.TempId.IsEmpty()) {
    auto pending = m_pendingRows.find(msg.TempId);
    if (pending != m_pendingRows.end()) {
      // Only the ownership moves, from the temporary id to the record id. The row keeps its
      // address, so its list item and its entries in m_parents and m_legs stay valid.
      std::unique_ptr<CTmOrderRow> moved = std::move(pending->second);
      m_pendingRows.erase(pending);
      if (!m_orderRows.count(msg.RecordId)) {
        m_orderRows[msg.RecordId] = std::move(moved);
      } else {
        // A row with that record id exists already, so the temporary one is a duplicate and leaves
        // the list and the batch entries. It is freed when moved goes out of scope, after both
        // calls have used it.
        RefreshOrderRow(moved.get(), true);
        ForgetOrderRow(moved.get());
      }
    }
  }
  CTmOrderRow* row =
      msg.RecordId >= 1 ? FindOrderRow(msg.RecordId) : FindPendingOrderRow(msg.TempId);
  if (row && !row->order.get()) {
    // A row that let go of its record takes the cache's again.
    if (record) row->order = StationCache().HoldOrder(record);
    if (!record) row = nullptr;
  }
  if (row) {
    if (msg.Action == 'D') {
      RefreshOrderRow(row, true);
      // The row is gone after the next call, so everything below works from the message.
      const CString batch = msg.BatchId;
      ForgetOrderRow(row);
      auto parent = m_parents.find(batch);
      if (parent != m_parents.end() && !parent->second) m_parents.erase(parent);
    } else {
      // The cache may have replaced its record object for the same order; the row then takes hold
      // of the new one, or it would go on showing old values.
      if (record && !row->order.Holds(record)) row->order = StationCache().HoldOrder(record);
      row->statused = msg.Status == kStatused;
      // The three calls build on each other: the first recounts and repaints, the second applies
      // the filter, the third drops an order without leaves from the open list or adds one that
      // has leaves again.
      RefreshOrderRow(row, false);
      ReevaluateOrderRow(row);
      CheckOpenList(row);
    }
  } else {
    if (msg.Action == 'D' || !record) return;
    const CAcctItem* acct = AccountOf(record->Acct);
    if (acct) {
      CTmOrderRow* added = StoreNewOrderRow(record, *acct);
      if (!msg.BoAcct.IsEmpty()) added->boAcct = msg.BoAcct;
      added->statused = msg.Status == kStatused;
      if (!IsLeg(added)) {
        // Under a trade kind the row is stored but not listed; it appears when ShowOrders runs. A
        // new leg is not inserted either, but goes on to the parent's recalculation below.
        const bool listed = m_kind == kAll || (m_kind == kOpen && msg.LvsQty > 0);
        if (!listed) return;
        InsertOrderRow(added, false);
      }
    }
  }
  if (msg.OrderFlags2 & (0x08 | 0x10)) RecalcParent(msg.BatchId, true);
  if (IsOrderKind()) ResortIfLive();
  if (msg.IsReason(MsgReasons::Ioi) && msg.Action != 'D') ConfirmIoi(msg.RecordId);
}

void CSingleMonitorView::OnTradeUpdate(const CTradeUpdateMsg& msg, CTradeUpdateItem* record) {
  CTmTradeRow* row = FindTradeRow(msg.RecordId);
  if (row && !row->trade) row->trade = record;
  if (row && row->trade) {
    if (msg.Action == 'D') {
      // Out of the list before out of the store, as the list item points at the row.
      RefreshTradeRow(row, true);
      m_tradeRows.erase(msg.RecordId);
    } else {
      // The value is worked out from the trade and kept in the row, so it has to be renewed before
      // the repaint asks for it.
      row->ComputeValue();
      RefreshTradeRow(row, false);
      if (m_kind == kTrade) ReevaluateTradeRow(row);
    }
  } else {
    if (msg.Action == 'D' || !record) return;
    const CAcctItem* acct = AccountOf(record->Acct);
    if (!acct) return;
    auto added = std::make_unique<CTmTradeRow>(CTmTradeRow::Make(record, *acct));
    CTmTradeRow* stored = added.get();
    m_tradeRows[msg.RecordId] = std::move(added);
    if (m_kind != kTrade) return;
    InsertTradeRow(stored, false);
  }
  if (m_kind == kTrade) ResortIfLive();
}

// Prior trades are not in the cache's trade maps, so each row owns its record and the message is
// written into that copy. A deletion, or a change to an account the station does not know, removes
// the row.
void CSingleMonitorView::OnPriorTradeUpdate(const CTradeUpdateMsg& msg) {
  auto it = m_priorRows.find(msg.RecordId);
  if (it != m_priorRows.end() && it->second->record) {
    SPriorRow& prior = *it->second;
    const CAcctItem* acct = AccountOf(msg.Acct);
    if (msg.Action != 'D' && acct) {
      CMsgConversions::TradeUpdateMsgToItem(prior.record.get(), &msg);
      prior.row.TakeAccountTexts(*acct);
      prior.row.ComputeValue();
      RefreshTradeRow(&prior.row, false);
      if (m_kind == kPrior) ReevaluateTradeRow(&prior.row);
    } else {
      RefreshTradeRow(&prior.row, true);
      m_priorRows.erase(it);
    }
  } else {
    if (msg.Action == 'D') return;
    auto record = std::make_unique<CTradeUpdateItem>();
    CMsgConversions::TradeUpdateMsgToItem(record.get(), &msg);
    const CAcctItem* acct = AccountOf(record->Acct);
    if (!acct) return;
    auto prior = std::make_unique<SPriorRow>();
    prior->row = CTmTradeRow::Make(record.get(), *acct);
    // Moving the unique_ptr leaves the record where it is, so the pointer the row was made with
    // stays good.
    prior->record = std::move(record);
    CTmTradeRow* stored = &prior->row;
    m_priorRows[msg.RecordId] = std::move(prior);
    if (m_kind != kPrior) return;
    InsertTradeRow(stored, false);
  }
  if (m_kind == kPrior) ResortIfLive();
}

// Takes one page of the query into the store and returns the record id of its last item, or 0 for
// an empty page. Trades already stored are skipped, so overlapping pages cause no duplicates.
// Sorting waits for the last page instead of being repeated for each one.
int CSingleMonitorView::AddPriorTrades(CTradeListRplyMsg& reply, bool lastPage) {
  int last = 0;
  for (const auto& item : reply.Items()) {
    if (!item) continue;
    // Noted before the account test, so a page full of unknown accounts still yields an id to
    // continue from.
    last = item->RecordId;
    const CAcctItem* acct = AccountOf(item->Acct);
    if (!acct || m_priorRows.count(item->RecordId)) continue;
    auto prior = std::make_unique<SPriorRow>();
    // A copy, because the reply is cleared below while the row lives on.
    prior->record = std::make_unique<CTradeUpdateItem>(*item);
    prior->row = CTmTradeRow::Make(prior->record.get(), *acct);
    CTmTradeRow* stored = &prior->row;
    m_priorRows[item->RecordId] = std::move(prior);
    if (m_kind == kPrior) InsertTradeRow(stored, true);
  }
  reply.Clear();
  if (lastPage && m_kind == kPrior) RestoreSort();
  UpdateStatusCounts();
  PostMessage(kHeaderRefreshMsg);
  return last;
}

void CSingleMonitorView::OnOrderId(const COrderIdMsg& msg) {
  // Both dialogs are told before the row is looked up, so it happens even for an order that has no
  // row here.
  if (m_quickChange) m_quickChange->CloseIfOrder(msg.RecordId);
  if (m_changeDlg) m_changeDlg->CloseIfOrder(msg.RecordId);
  CTmOrderRow* row = FindOrderRow(msg.RecordId);
  if (!row || !row->order.get()) return;
  RefreshOrderRow(row, false);
  ReevaluateOrderRow(row);
  CheckOpenList(row);
}

void CSingleMonitorView::OnGeneralEvent(const CGeneralEventMsg& msg) {
  // Both low bits are needed: ValidFields 0x03 or 0x07 goes on, 0x01 or 0x02 is ignored.
  if ((msg.ValidFields & 0x03) != 0x03) return;
  CTmOrderRow* row = FindOrderRow(msg.OrderRecordId);
  if (!row || !row->order.get()) return;
  RefreshOrderRow(row, false);
  ReevaluateOrderRow(row);
  CheckOpenList(row);
}

// The rows keep their own copies of account data, so a change of the account has to be written
// into every row of it, in all four stores and whether listed or not. A row without its record
// cannot be matched and is passed over.
void CSingleMonitorView::OnAcctUpdate(const CString& acct, const CAcctItem& record) {
  bool changed = false;
  auto orders = [&](auto& store) {
    for (auto& [id, row] : store) {
      if (!row->order || row->order->Acct != acct) continue;
      row->groupId = record.GroupId;
      row->boGroupId = record.BoGroupId;
      changed = true;
    }
  };
  orders(m_orderRows);
  orders(m_pendingRows);
  for (auto& [id, row] : m_tradeRows) {
    if (!row->trade || row->trade->Acct != acct) continue;
    row->TakeAccountTexts(record);
    changed = true;
  }
  for (auto& [id, prior] : m_priorRows) {
    if (!prior->row.trade || prior->row.trade->Acct != acct) continue;
    prior->row.TakeAccountTexts(record);
    changed = true;
  }
  if (changed) Invalidate(FALSE);
}

// --- Complex orders ------------------------------------------------------------------------------

void CSingleMonitorView::RecalcParent(const CString& batchId, bool redraw) {
  // Needs the parent, its record and a leg list; while one of them is still to arrive the call
  // does nothing, and a later update of the batch can make up for it.
  auto parent = m_parents.find(batchId);
  auto legs = m_legs.find(batchId);
  if (parent == m_parents.end() || legs == m_legs.end() || !parent->second->order.get()) return;
  long long leaves = 0, executed = 0, ratios = 0;
  for (const CTmOrderRow* leg : legs->second) {
    if (!leg->order.get()) continue;
    leaves += leg->order->LvsQty;
    executed += leg->order->CumExecQty;
    ratios += leg->order->LegRatioQty;
  }
  CTmOrderRow* row = parent->second;
  // Legs whose ratios sum to nothing leave the parent as it was.
  if (ratios != 0) {
    // The legs' sums are divided by the sum of their ratios. Ratios 1 and 2 with 30 and 60 left
    // give 90 / 3 = 30 for the parent, and 10 and 20 executed give 30 / 3 = 10. The division drops
    // the remainder: 10 and 19 executed give 29 / 3 = 9.
    row->order->CumExecQty = static_cast<int>(executed / ratios);
    row->order->LvsQty = static_cast<int>(leaves / ratios);
    // With redraw the recount is done by RefreshOrderRow below, so it is needed here only without.
    if (!redraw) RecountChanged(*row);
    if (m_station) {
      // The parent's record was just changed in place, so the order store is told about it through
      // UpdateOpen.
      if (COrderStore* store = StationCache().GetOrderStore(row->order->Instrument)) {
        store->UpdateOpen(row->order.get());
      }
    }
  }
  if (redraw) RefreshOrderRow(row, false);
  ReevaluateOrderRow(row);
  CheckOpenList(row);
}

// The batch ids are copied first, which keeps the walk independent of whatever RecalcParent does
// to the rows and the list.
void CSingleMonitorView::RecalcAllParents() {
  std::vector<CString> batches;
  batches.reserve(m_parents.size());
  for (const auto& [batch, row] : m_parents) batches.push_back(batch);
  for (const CString& batch : batches) RecalcParent(batch, false);
}

void CSingleMonitorView::OnClick(NMHDR* header, LRESULT* result) {
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  *result = 0;
  if (!IsOrderKind() || click->iItem < 0) return;
  // The first column carries the expander, so a click there opens or closes the legs and goes no
  // further.
  if (click->iSubItem == 0) {
    ToggleLegs(click->iItem);
    return;
  }
  // The cancel cell is drawn as a button: a click on it cancels the row's order, which the
  // click has just selected and focused.
  if (ColumnIdAt(click->iSubItem) == TmColumns::kOrderCancel && FocusedItem() == click->iItem) {
    CancelOrder();
  }
}

// The new state is stored in the row before the list is changed, because ExpandLegs tests it and
// ReinsertLegRows relies on it later.
void CSingleMonitorView::ToggleLegs(int item) {
  CListCtrl& list = GetListCtrl();
  if (item < 0 || item >= list.GetItemCount()) return;
  auto* row = reinterpret_cast<CTmOrderRow*>(list.GetItemData(item));
  if (!IsParent(row)) return;
  row->expanded = !row->expanded;
  if (row->expanded) {
    ExpandLegs(item);
  } else {
    CollapseLegs(item);
  }
  Invalidate();
  UpdateWindow();
}

void CSingleMonitorView::ExpandLegs(int item) {
  CListCtrl& list = GetListCtrl();
  const auto* row = reinterpret_cast<const CTmOrderRow*>(list.GetItemData(item));
  if (!IsParent(row) || !row->expanded) return;
  auto legs = m_legs.find(row->order->BatchId);
  if (legs == m_legs.end()) return;
  // The position moves on only for a leg that was inserted. If the second of three legs is
  // filtered out, the first goes to item + 1 and the third to item + 2, with no gap.
  int at = item + 1;
  const auto& list2 = legs->second;
  for (std::size_t i = 0; i < list2.size(); ++i) {
    list2[i]->lastLeg = i + 1 == list2.size();
    if (InsertOrderRow(list2[i], false, at)) ++at;
  }
}

void CSingleMonitorView::CollapseLegs(int item) {
  CListCtrl& list = GetListCtrl();
  int last = item;
  while (last + 1 < list.GetItemCount() &&
         IsLeg(reinterpret_cast<const CTmOrderRow*>(list.GetItemData(last + 1)))) {
    ++last;
  }
  // Deleted from the bottom up, so the positions still to be deleted do not shift. The delete
  // handler clears each leg's shown mark.
  for (int i = last; i > item; --i) list.DeleteItem(i);
}

// Takes out the legs of every parent but leaves the expanded marks, from which ReinsertLegRows can
// put them back.
void CSingleMonitorView::RemoveLegRows() {
  CListCtrl& list = GetListCtrl();
  for (int item = list.GetItemCount() - 1; item >= 0; --item) {
    if (IsLeg(reinterpret_cast<const CTmOrderRow*>(list.GetItemData(item)))) list.DeleteItem(item);
  }
}

// Runs from the bottom up: legs inserted below a parent shift only rows already visited. It
// expects a list without legs, as ExpandLegs does not look for ones already there.
void CSingleMonitorView::ReinsertLegRows() {
  CListCtrl& list = GetListCtrl();
  for (int item = list.GetItemCount() - 1; item >= 0; --item) {
    const auto* row = reinterpret_cast<const CTmOrderRow*>(list.GetItemData(item));
    if (IsParent(row) && row->expanded) ExpandLegs(item);
  }
}

// --- Counts and totals ---------------------------------------------------------------------------

void CSingleMonitorView::UpdateStatusCounts() {
  // The defaults serve the list of all orders: rows listed and orders open. The open list shows
  // orders open and the sum of leaves, the trade lists the rows and the sum of quantities.
  UINT firstText = kTextOrderCount, secondText = kTextOpenCount;
  long long first = m_counts.listed, second = m_counts.open;
  switch (m_kind) {
    case kOpen:
      firstText = kTextOpenCount;
      secondText = kTextLeavesSum;
      first = m_counts.open;
      second = m_counts.quantity;
      break;
    case kTrade:
      firstText = kTextTradeCount;
      secondText = kTextTradedSum;
      second = m_counts.quantity;
      break;
    case kPrior:
      firstText = kTextPriorCount;
      secondText = kTextPriorTradedSum;
      second = m_counts.quantity;
      break;
    default:
      break;
  }
  auto grouped = [](long long n) { return FormatQty(static_cast<int>(n), true, false); };
  // Remembers what the panes now say, so ShowChangedCounts formats texts again only when a count
  // differs.
  m_shownCounts = m_counts;
  m_statusTexts[0] = FormatResText(firstText, grouped(first).GetString());
  m_statusTexts[1] = FormatResText(secondText, grouped(second).GetString());
  if (m_frame) {
    m_frame->SetPaneText(1, m_statusTexts[0]);
    m_frame->SetPaneText(2, m_statusTexts[1]);
  }
}

void CSingleMonitorView::ShowChangedCounts() {
  if (!(m_counts == m_shownCounts)) UpdateStatusCounts();
}

// Totals of the selected rows for one column's header; empty for a column without a total or with
// fewer than two rows selected. All sums are gathered in one pass whichever column asks, and rows
// without a record add nothing.
CString CSingleMonitorView::HeaderTotalsText(int columnId) const {
  CListCtrl& list = GetListCtrl();
  if (list.GetSelectedCount() < 2) return {};
  LISTPOS pos = list.GetFirstSelectedItemPosition();
  long long qty = 0, leaves = 0, executed = 0;
  double weighted = 0;
  const bool orders = IsOrderKind();
  while (pos) {
    const int item = list.GetNextSelectedItem(pos);
    const DWORD_PTR data = list.GetItemData(item);
    if (!data) continue;
    if (orders) {
      const COrderUpdateItem* o = reinterpret_cast<const CTmOrderRow*>(data)->order.get();
      if (!o) continue;
      qty += o->Qty;
      leaves += o->LvsQty;
      executed += o->CumExecQty;
      weighted += o->AvgExecPrice * o->CumExecQty;
    } else {
      const CTradeUpdateItem* t = reinterpret_cast<const CTmTradeRow*>(data)->trade;
      if (!t) continue;
      qty += t->Qty;
      leaves += t->LvsQty;
      weighted += t->ExecPrice * t->Qty;
    }
  }
  // The average is weighted by what was executed: 100 at 10.00 and 300 at 12.00 give 4600 / 400 =
  // 11.50. Orders without any execution have a base of 0 and yield 0 instead of a division by
  // zero.
  const long long base = orders ? executed : qty;
  const double average = base > 0 ? weighted / static_cast<double>(base) : 0;
  auto priceText = [&] {
    return LoadResText(kTextAveragePrice) +
           (m_station ? StationFormatting().FormatPrice(average) : DoubleToString(average, true));
  };
  // These column ids differ between order and trade lists and have to match the ids the columns
  // are defined with.
  const int qtyColumn = orders ? 6 : 53;
  const int leavesColumn = orders ? 7 : 60;
  const int priceColumn = orders ? 19 : 54;
  if (columnId == qtyColumn) return FormatResText(kTextTotalQty, static_cast<int>(qty));
  if (columnId == leavesColumn) return FormatResText(kTextTotalLeaves, static_cast<int>(leaves));
  if (orders && columnId == 18)
    return FormatResText(kTextTotalExecuted, static_cast<int>(executed));
  if (columnId == priceColumn) return priceText();
  return {};
}

// A leg cannot be cancelled by itself, and an order without leaves has nothing to cancel. While a
// cancel is pending another one is allowed only if IsOldEnough accepts the order.
bool CSingleMonitorView::MayCancelRow(const CTmOrderRow* row) const {
  if (!row || !row->order || row->order->LvsQty <= 0 || IsLeg(row)) return false;
  return row->order->Status != OrderStatusNs::PendingCancel || IsOldEnough(row->order.get());
}
