// The order flow's busiest coding paths: an order update (an execution report of about 215
// bytes) decoded into its typed message, a new order encoded, and a 250-item compressed page of
// the order list. The "allocs" counter is heap allocations per iteration, counted by the
// replaced global operator new.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <optional>

#include "bench/AllocationCount.h"
#include "msglib/core/FramePool.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"

namespace {

// A partial fill of a day limit order, as the order server reports it.
void FillUpdate(COrderUpdateMsg& u) {
  u.Station = "TRD01";
  u.Acct = "ACCT1234";
  u.SeqNo = 10234;
  u.ClOrdId = "TRD01-10234";
  u.ExchOrderId = "NQ8812345";
  u.Side = 'B';
  u.Qty = 1000;
  u.LvsQty = 600;
  u.Sym = "MSFT";
  u.LmtPrice = 412.37;
  u.PriceType = PriceTypes::Lmt;
  u.Tif = 'D';
  u.Dest = "NSDQ";
  u.Status = OrderStatus::PartiallyFilled;
  u.CumExecQty = 400;
  u.AvgExecPrice = 412.3625;
  u.OrderTime = "20240119093015";
  u.UpdateTime = "20240119093102";
  u.RecordId = 5551234;
}

// A new day limit order as an order window sends it.
void FillOrder(COrderMsg& o) {
  o.AddReason(MsgReasons::Create);
  o.Acct = "ACCT1234";
  o.SeqNo = 10235;
  o.ClOrdId = "TRD01-10235";
  o.Side = 'B';
  o.Qty = 1000;
  o.Sym = "MSFT";
  o.LmtPrice = 412.37;
  o.PriceType = PriceTypes::Lmt;
  o.Tif = 'D';
  o.Dest = "NSDQ";
  o.Station = "TRD01";
  o.OrderTime = "20240119093015";
  o.LastPrice = 412.36;
  o.BidPrice = 412.35;
  o.AskPrice = 412.38;
}

template <class T>
std::unique_ptr<T> Received(const CString& frame) {
  CBaseMsg generic;
  if (!generic.OrvReadFrame(frame.GetString(), frame.GetLength())) return nullptr;
  return std::make_unique<T>(&generic);
}

// The typed message built from a received frame and decoded, as a receiver does it once the
// connection has cut the frame: built taking the frame over, decoded, and deleted. Each round's
// message takes the frame from the last one, so that the frame moves once a round, as it does on
// a receiver, rather than twice.
void OrderUpdateDecode(benchmark::State& state) {
  COrderUpdateMsg sent;
  FillUpdate(sent);
  CString frame;
  sent.OrvEncode(frame);
  CBaseMsg generic;
  generic.OrvReadFrame(frame.GetString(), frame.GetLength());
  std::array<std::optional<COrderUpdateMsg>, 2> updates;
  updates[0].emplace(&generic);
  std::size_t last = 0;
  AllocationCounter allocations(state);
  for (auto _ : state) {
    COrderUpdateMsg& update = updates[last ^ 1].emplace(&*updates[last]);
    bool ok = update.OrvDecode();
    benchmark::DoNotOptimize(ok);
    updates[last].reset();
    last ^= 1;
  }
  state.counters["bytes"] = frame.GetLength();
}
BENCHMARK(OrderUpdateDecode);

// The receiver's whole path: the frame read into a generic message, taken over by the typed
// message and decoded.
void OrderUpdateReceive(benchmark::State& state) {
  COrderUpdateMsg sent;
  FillUpdate(sent);
  CString frame;
  sent.OrvEncode(frame);
  AllocationCounter allocations(state);
  for (auto _ : state) {
    CBaseMsg generic;
    generic.OrvReadFrame(frame.GetString(), frame.GetLength());
    COrderUpdateMsg update(&generic);
    bool ok = update.OrvDecode();
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(OrderUpdateReceive);

// The station's reader: the connection cuts the frame straight into the order update's class,
// its bytes in a buffer of the connection's frame pool, and decodes it; the message is deleted
// as the GUI thread deletes it once handled.
void OrderUpdateReceiveOnReader(benchmark::State& state) {
  COrderUpdateMsg sent;
  FillUpdate(sent);
  CString frame;
  sent.OrvEncode(frame);
  FrameInfo info;
  if (OrvDetectFrame(frame.GetString(), static_cast<std::size_t>(frame.GetLength()), info) !=
      FrameStatus::Complete) {
    state.SkipWithError("the frame did not cut");
    return;
  }
  const CFramePoolHandle pool = CFramePool::Create(512, 4096);
  AllocationCounter allocations(state);
  for (auto _ : state) {
    std::unique_ptr<COrderUpdateMsg> update(new COrderUpdateMsg(nullptr));
    bool ok = update->OrvReadFrame(frame.GetString(), info, pool.get()) && update->OrvDecode();
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(OrderUpdateReceiveOnReader);

void OrderEncode(benchmark::State& state) {
  COrderMsg order;
  FillOrder(order);
  CString out;
  order.OrvEncode(out);
  AllocationCounter allocations(state);
  for (auto _ : state) {
    bool ok = order.OrvEncode(out);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["bytes"] = out.GetLength();
}
BENCHMARK(OrderEncode);

COrderListRplyMsg FullPage() {
  COrderListRplyMsg page;
  page.Compressed = true;
  page.Station = "TRD01";
  page.RqstRecordCnt = 250;
  COrderUpdateMsg fields;
  FillUpdate(fields);
  for (int i = 0; i < 250; ++i) {
    auto item = std::make_unique<COrderUpdateItem>();
    item->Station = fields.Station;
    item->Acct = fields.Acct;
    item->SeqNo = fields.SeqNo + i;
    item->ClOrdId = fields.ClOrdId;
    item->Side = i % 2 ? 'S' : 'B';
    item->Qty = 100 * (1 + i % 10);
    item->LvsQty = item->Qty / 2;
    item->Sym = fields.Sym;
    item->LmtPrice = fields.LmtPrice + i * 0.01;
    item->PriceType = fields.PriceType;
    item->Tif = 'D';
    item->Dest = fields.Dest;
    item->Status = fields.Status;
    item->CumExecQty = item->Qty - item->LvsQty;
    item->AvgExecPrice = fields.AvgExecPrice;
    item->OrderTime = fields.OrderTime;
    item->UpdateTime = fields.UpdateTime;
    item->RecordId = fields.RecordId + i;
    page.AddOrderUpdateItem(std::move(item));
  }
  return page;
}

void OrderListPageEncode(benchmark::State& state) {
  COrderListRplyMsg page = FullPage();
  CString out;
  for (auto _ : state) {
    page.Compressed = true;
    bool ok = page.OrvEncode(out);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["bytes"] = out.GetLength();
  state.counters["plain"] = page.OrigBodyLen;
}
BENCHMARK(OrderListPageEncode)->Unit(benchmark::kMicrosecond);

void OrderListPageDecode(benchmark::State& state) {
  COrderListRplyMsg page = FullPage();
  CString frame;
  page.OrvEncode(frame);
  auto received = Received<COrderListRplyMsg>(frame);
  for (auto _ : state) {
    received->Clear();
    bool ok = received->OrvDecode();
    benchmark::DoNotOptimize(ok);
  }
  state.counters["items"] = received->GetOrderUpdateItemCount();
}
BENCHMARK(OrderListPageDecode)->Unit(benchmark::kMicrosecond);

}  // namespace
