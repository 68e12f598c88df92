// The order and trade monitor with 100,000 orders of 20 accounts in the cache: loading them into
// the all-orders list (painting off, appended, one sort), one order update applied with live
// sorting off (row found, the visible page marked), a re-sort of the whole list by quantity,
// the status counts of the 2-second timer, a full pass of a two-condition filter over every row,
// one repaint of the visible page, and one changed row of the page updated and painted.
// Goals: load under 300 ms; update under 5 us; re-sort under 50 ms; counts under 1 ms; filter
// pass under 20 ms; a changed row updated and painted under 0.2 ms.

#include <benchmark/benchmark.h>

#include <memory>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/session/Global.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "testsupport/TempFolder.h"
#include "utility/DateTimeText.h"

namespace {

constexpr int kOrders = 100000;
constexpr int kAccounts = 20;

COrderUpdateMsg OrderMsg(int id) {
  static const char* const kSyms[] = {"IBM", "MSFT", "AAPL", "TSLA", "NVDA", "AMZN", "GOOG"};
  COrderUpdateMsg msg;
  msg.RecordId = id;
  msg.Acct.Format("ACCT%02d", id % kAccounts);
  msg.Sym = kSyms[id % 7];
  msg.Side = id % 3 ? 'B' : 'S';
  msg.Qty = 100 * (1 + id % 50);
  msg.LvsQty = id % 4 ? msg.Qty : 0;
  msg.LmtPrice = 10 + (id % 1000) / 10.0;
  msg.PriceType = PriceTypes::Lmt;
  msg.Status = msg.LvsQty ? 13 : 5;
  msg.Dest = "ARCA";
  msg.OrderTime.Format("%s%02d%02d%02d", GetCurrentDateText().GetString(), 9 + id / 36000 % 7,
                       id / 600 % 60, id / 10 % 60);
  msg.UpdateTime = msg.OrderTime;
  return msg;
}

// A monitor in a folder of its own over a cache of `kOrders` orders.
struct Monitor {
  Monitor() {
    global.Settings.Desk.ShowOrders = true;
    for (int i = 0; i < kAccounts; ++i) {
      auto acct = std::make_unique<CAcctItem>();
      acct->Acct.Format("ACCT%02d", i);
      acct->GroupId = "DESK";
      global.Cache.GetAccounts()[acct->Acct] = std::move(acct);
    }
    for (int id = 1; id <= kOrders; ++id) {
      COrderUpdateMsg msg = OrderMsg(id);
      global.Cache.UpdateOrder(&msg, 'E');
    }
    frame = CSingleMonitorFrame::Open({});
    frame->MoveWindow(CRect(0, 0, 1400, 800));
    view = frame->GetView();
    screen.Paint();
  }
  ~Monitor() { frame->DestroyWindow(); }

  HeadlessScreen screen;
  CWorkFolder folder{"orv-bench"};
  CGlobal global;
  CSingleMonitorFrame* frame = nullptr;
  CSingleMonitorView* view = nullptr;
};

Monitor& Shared() {
  static Monitor monitor;
  return monitor;
}

void BM_MonitorLoad100kOrders(benchmark::State& state) {
  Monitor& m = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    m.view->ClearOrderRows();
    state.ResumeTiming();
    m.view->SelectList(CSingleMonitorView::kAll);
  }
  state.counters["rows"] = m.view->GetListCtrl().GetItemCount();
}
BENCHMARK(BM_MonitorLoad100kOrders)->Unit(benchmark::kMillisecond);

void BM_MonitorOrderUpdateLiveSortOff(benchmark::State& state) {
  Monitor& m = Shared();
  m.view->m_settings.liveSort = false;
  std::vector<COrderUpdateMsg> updates;
  for (int i = 1; i <= 1000; ++i) updates.push_back(OrderMsg(i * 97 % kOrders + 1));
  std::size_t next = 0;
  for (auto _ : state) {
    COrderUpdateMsg& msg = updates[next];
    next = (next + 1) % updates.size();
    COrderUpdateItem* record = m.global.Cache.FindOrderByNumber(msg.RecordId);
    m.frame->OnUpdateMsg(&msg, record);
  }
}
BENCHMARK(BM_MonitorOrderUpdateLiveSortOff)->Unit(benchmark::kMicrosecond);

// The same with the list painted before each update, so that every update marks the page.
void BM_MonitorOrderUpdateAfterPaint(benchmark::State& state) {
  Monitor& m = Shared();
  m.view->m_settings.liveSort = false;
  COrderUpdateMsg msg = OrderMsg(m.view->GetListCtrl().GetTopIndex() + 1);
  for (auto _ : state) {
    state.PauseTiming();
    m.screen.Paint();
    state.ResumeTiming();
    COrderUpdateItem* record = m.global.Cache.FindOrderByNumber(msg.RecordId);
    m.frame->OnUpdateMsg(&msg, record);
  }
}
BENCHMARK(BM_MonitorOrderUpdateAfterPaint)->Unit(benchmark::kMicrosecond);

void BM_MonitorResort100k(benchmark::State& state) {
  Monitor& m = Shared();
  const int qty = m.view->ColumnIndexOf(6);
  bool ascending = true;
  for (auto _ : state) {
    m.view->SortList(qty, ascending);
    ascending = !ascending;
  }
  state.counters["rows"] = m.view->GetListCtrl().GetItemCount();
}
BENCHMARK(BM_MonitorResort100k)->Unit(benchmark::kMillisecond);

void BM_MonitorStatusCounts100k(benchmark::State& state) {
  Monitor& m = Shared();
  for (auto _ : state) m.view->UpdateStatusCounts();
}
BENCHMARK(BM_MonitorStatusCounts100k)->Unit(benchmark::kMicrosecond);

void BM_MonitorFilterPass100k(benchmark::State& state) {
  Monitor& m = Shared();
  CTmFilter& filter = m.view->GetFilter();
  auto acct = std::make_unique<CFilterItem>();
  acct->m_kind = CFilterItem::kValueSet;
  for (int i = 0; i < kAccounts; i += 2) {
    CString name;
    name.Format("ACCT%02d", i);
    acct->AddValue(name);
  }
  filter.SetCondition(15, std::move(acct));
  auto qty = std::make_unique<CFilterItem>();
  qty->m_kind = CFilterItem::kNumber;
  qty->m_operator = CFilterItem::kGreater;
  qty->m_number = 1000;
  filter.SetCondition(6, std::move(qty));
  std::vector<CTmOrderRow*> rows;
  for (int id = 1; id <= kOrders; ++id) rows.push_back(m.view->FindOrderRow(id));
  int passed = 0;
  for (auto _ : state) {
    passed = 0;
    for (CTmOrderRow* row : rows) passed += filter.FilterOrderRow(*row) ? 1 : 0;
  }
  state.counters["passed"] = passed;
  filter.RemoveAll();
}
BENCHMARK(BM_MonitorFilterPass100k)->Unit(benchmark::kMillisecond);

void BM_MonitorRepaintVisiblePage(benchmark::State& state) {
  Monitor& m = Shared();
  state.counters["visible"] = m.view->GetListCtrl().GetCountPerPage();
  for (auto _ : state) {
    m.view->Invalidate(FALSE);
    benchmark::DoNotOptimize(m.screen.Paint());
  }
}
BENCHMARK(BM_MonitorRepaintVisiblePage)->Unit(benchmark::kMillisecond);

// An order of the visible page changes and the window paints what that changed.
void BM_MonitorChangedRowPainted(benchmark::State& state) {
  Monitor& m = Shared();
  m.view->m_settings.liveSort = false;
  m.screen.Paint();
  CListCtrl& list = m.view->GetListCtrl();
  const auto* top = reinterpret_cast<const CTmOrderRow*>(list.GetItemData(list.GetTopIndex()));
  COrderUpdateMsg msg = OrderMsg(top->order->RecordId);
  for (auto _ : state) {
    COrderUpdateItem* record = m.global.Cache.FindOrderByNumber(msg.RecordId);
    m.frame->OnUpdateMsg(&msg, record);
    benchmark::DoNotOptimize(m.screen.Paint());
  }
}
BENCHMARK(BM_MonitorChangedRowPainted)->Unit(benchmark::kMicrosecond);

}  // namespace
