/*
 * Checks the order side of the cache: how orders enter from the trader, from updates and from list
 * pages, how they are found, and how they leave. An order may start under a temporary id and later
 * move to its record id, and the tests hold on to its pointer to show that the same record lives
 * on. Two structures must stay in step, the lookup by number or key and the set of open orders.
 * Later tests cover exposure, the duplicate rule, list requests and the change log, partly against
 * a plain walk or a saved copy.
 */
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/tests/TestCacheHost.h"
#include "msglib/marketdata/ControlMsgs.h"
#include "msglib/orders/OrderIdMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "platform/res/ResourceModule.h"
#include "utility/DateTimeText.h"

namespace {

class OrderStore : public ::testing::Test {
 protected:
  void SetUp() override {
    cache = std::make_unique<CBaseCache>();
    cache->SetHost(&host);
  }

  // Builds an update for an open IBM order by default: leaves of 100 and action 'C'. Action 'D'
  // deletes the order, leaves of 0 close it, and an empty temporary id refers to no pending order.
  COrderUpdateMsg Update(int recordId, const char* tempId = "", int leaves = 100,
                         char action = 'C') {
    COrderUpdateMsg msg;
    msg.Instrument = 'E';
    msg.RecordId = recordId;
    msg.TempId = tempId;
    msg.LvsQty = leaves;
    msg.Sym = "IBM";
    msg.Acct = "A1";
    msg.Side = 'B';
    msg.Station = "TRADER1";
    msg.Status = 1;
    msg.Action = action;
    return msg;
  }

  // Builds an order as the trader enters it, without a record id. Station is left unset too, which
  // the duplicate rule's test relies on.
  COrderMsg NewOrder(const char* tempId, int qty = 300) {
    COrderMsg order;
    order.Instrument = 'E';
    order.TempId = tempId;
    order.Sym = "IBM";
    order.Acct = "A1";
    order.Side = 'B';
    order.Qty = qty;
    return order;
  }

  // Returns an owning pointer because the list page takes over its items.
  std::unique_ptr<COrderUpdateItem> ListItem(int recordId, int leaves, const char* sym = "IBM") {
    auto item = std::make_unique<COrderUpdateItem>();
    item->Instrument = 'E';
    item->RecordId = recordId;
    item->LvsQty = leaves;
    item->Sym = sym;
    return item;
  }

  ScopedWorkDir dir;
  TestCacheHost host;
  // Declared last so that it is destroyed first: the cache holds a pointer to the host and must
  // not outlive it.
  std::unique_ptr<CBaseCache> cache;
};

TEST_F(OrderStore, FirstUpdateMovesAPendingOrderFromItsTemporaryIdToItsRecordId) {
  COrderMsg order = NewOrder("T-1");
  COrderUpdateItem* pending = cache->AddPendingOrder(&order);
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(pending->Status, 13);
  // A pending order has no fills yet, so its leaves start at the full quantity of 300 and it
  // counts as open at once.
  EXPECT_EQ(pending->LvsQty, 300);
  EXPECT_EQ(cache->FindOrderByKey("T-1"), pending);

  // The update carries both ids. The temporary one finds the pending record, which is then filed
  // under 4711 instead of a second record being made.
  COrderUpdateMsg update = Update(4711, "T-1", 300);
  COrderUpdateItem* stored = cache->UpdateOrder(&update, 'E');
  EXPECT_EQ(stored, pending) << "the window's pointer stays the order's";
  const COrderStore* store = cache->GetOrderStore('E');
  EXPECT_EQ(store->GetCount(), 1);
  EXPECT_EQ(store->FindNumbered(4711), pending);
  // The old key has to go, or the order could be reached under two names.
  EXPECT_EQ(cache->FindOrderByKey("T-1"), nullptr);
  EXPECT_EQ(store->GetOpenOrders().size(), 1u);
}

TEST_F(OrderStore, TemporaryIdThatLooksLikeARecordNumberNeverTakesOverThatOrder) {
  COrderUpdateMsg listed = Update(12345, "", 100);
  COrderUpdateItem* numbered = cache->UpdateOrder(&listed, 'E');
  // An update whose temporary id is another order's number names no pending order.
  COrderUpdateMsg other = Update(777, "12345", 50);
  other.Sym = "MSFT";
  COrderUpdateItem* second = cache->UpdateOrder(&other, 'E');
  EXPECT_NE(second, numbered);
  EXPECT_EQ(cache->FindOrderByNumber(12345), numbered);
  EXPECT_EQ(numbered->Sym, "IBM");
  EXPECT_EQ(cache->FindOrderByNumber(777)->Sym, "MSFT");
  EXPECT_EQ(cache->GetOrderStore('E')->GetCount(), 2);
}

TEST_F(OrderStore, PendingOrderMeetingItsListedRecordRetiresWithoutLosingEither) {
  COrderMsg order = NewOrder("T-9");
  COrderUpdateItem* pending = cache->AddPendingOrder(&order);
  // The list page arrives before the update that links the two ids, so the same order is held
  // twice for a while: once as T-9 and once as 900.
  COrderListRplyMsg page;
  page.Instrument = 'E';
  page.AddOrderUpdateItem(ListItem(900, 300));
  cache->AddOrderList(&page);
  COrderUpdateItem* listed = cache->FindOrderByNumber(900);

  COrderUpdateMsg update = Update(900, "T-9", 200);
  // The listed record wins because 900 is already taken, and its leaves go from 300 to 200. The
  // pending record is moved to the deleted orders rather than freed, since a window may still
  // point to it.
  EXPECT_EQ(cache->UpdateOrder(&update, 'E'), listed);
  EXPECT_EQ(listed->LvsQty, 200);
  EXPECT_EQ(cache->GetOrderStore('E')->GetCount(), 1);
  EXPECT_EQ(cache->GetDeletedOrderCount(), 1);
  EXPECT_EQ(pending->TempId, "T-9") << "the retired record stays readable";
}

TEST_F(OrderStore, StatusedUpdateKeepsThePreviousStatusAndTakesEverythingElse) {
  COrderUpdateMsg first = Update(10);
  first.Status = 5;
  cache->UpdateOrder(&first, 'E');
  COrderUpdateMsg statused = Update(10, "", 40);
  // An update with status 17 does not overwrite the stored status: 5 stays, while the leaves still
  // change from 100 to 40.
  statused.Status = 17;
  COrderUpdateItem* order = cache->UpdateOrder(&statused, 'E');
  EXPECT_EQ(order->Status, 5);
  EXPECT_EQ(order->LvsQty, 40);
}

TEST_F(OrderStore, DeletionLeavesBothMapsAndKeepsTheRecordAlive) {
  COrderUpdateMsg open = Update(20, "", 100);
  COrderUpdateItem* order = cache->UpdateOrder(&open, 'E');
  // Leaves are still 100, so it is the action and not an empty quantity that takes the order out
  // of the open ones.
  COrderUpdateMsg deletion = Update(20, "", 100, 'D');
  EXPECT_EQ(cache->UpdateOrder(&deletion, 'E'), order);
  EXPECT_EQ(cache->FindOrderByNumber(20), nullptr);
  EXPECT_TRUE(cache->GetOrderStore('E')->GetOpenOrders().empty());
  EXPECT_EQ(cache->GetDeletedOrderCount(), 1);
  // Reading through the old pointer is valid because a deleted record is kept, not freed.
  EXPECT_EQ(order->RecordId, 20);
}

TEST_F(OrderStore, UpdateBringingLeavesToZeroLeavesTheOpenOrders) {
  COrderUpdateMsg open = Update(30, "", 100);
  COrderUpdateItem* order = cache->UpdateOrder(&open, 'E');
  EXPECT_TRUE(cache->GetOrderStore('E')->IsOpen(order));
  // Closing differs from deleting: with leaves of 0 the order drops out of the open set but can
  // still be found by its number.
  COrderUpdateMsg filled = Update(30, "", 0);
  cache->UpdateOrder(&filled, 'E');
  EXPECT_FALSE(cache->GetOrderStore('E')->IsOpen(order));
  EXPECT_EQ(cache->FindOrderByNumber(30), order);
}

TEST_F(OrderStore, RelistedOrderReplacesItsRecordInPlaceWithoutCountingTwice) {
  COrderListRplyMsg page;
  page.Instrument = 'E';
  page.AddOrderUpdateItem(ListItem(40, 100));
  // For this page of one order the call returns that order's record id.
  EXPECT_EQ(cache->AddOrderList(&page), 40);
  COrderUpdateItem* first = cache->FindOrderByNumber(40);
  // HolderData is attached when the order is first stored. Replacing the record with the relisted
  // item must not drop it, or whoever uses it would lose its link to the order.
  void* companion = first->HolderData;
  ASSERT_NE(companion, nullptr);

  COrderListRplyMsg again;
  again.Instrument = 'E';
  // The second listing changes the symbol and brings leaves to 0, so the record must be updated in
  // place and closed in the same step.
  again.AddOrderUpdateItem(ListItem(40, 0, "IBM.N"));
  cache->AddOrderList(&again);
  EXPECT_EQ(cache->FindOrderByNumber(40), first);
  EXPECT_EQ(first->Sym, "IBM.N");
  EXPECT_EQ(first->HolderData, companion);
  EXPECT_EQ(cache->GetOrderStore('E')->GetCount(), 1);
  EXPECT_TRUE(cache->GetOrderStore('E')->GetOpenOrders().empty());
}

TEST_F(OrderStore, ReturnedUnnumberedOrderLeavesThePendingOrders) {
  COrderMsg order = NewOrder("T-2");
  cache->AddPendingOrder(&order);
  // The order never received a number, so the removal has to find it by its temporary id.
  cache->RemovePendingOrder(&order);
  EXPECT_EQ(cache->FindOrderByKey("T-2"), nullptr);
  EXPECT_EQ(cache->GetOrderStore('E')->GetCount(), 0);
}

TEST_F(OrderStore, ClassWithoutAStoreStoresNothing) {
  COrderUpdateMsg update = Update(50);
  // Class 'Z' has no store. Callers must expect null from the update, from the pending order and
  // from the store lookup.
  EXPECT_EQ(cache->UpdateOrder(&update, 'Z'), nullptr);
  COrderMsg order = NewOrder("T-3");
  order.Instrument = 'Z';
  EXPECT_EQ(cache->AddPendingOrder(&order), nullptr);
  EXPECT_EQ(cache->GetOrderStore('Z'), nullptr);
}

TEST_F(OrderStore, StatusAndTriggerPriceReachTheNumberedOrder) {
  COrderUpdateMsg update = Update(60);
  COrderUpdateItem* order = cache->UpdateOrder(&update, 'E');
  COrderIdMsg ids;
  ids.Instrument = 'E';
  ids.RecordId = 60;
  ids.ExchOrderId = "X-60";
  ids.MsgConfirm = 'Y';
  cache->UpdateOrderStatus(&ids);
  EXPECT_EQ(order->ExchOrderId, "X-60");
  EXPECT_EQ(order->MsgConfirm, 'Y');

  CGeneralEventMsg event;
  event.Instrument = 'E';
  event.OrderRecordId = 60;
  event.TriggerPrice = 12.5;
  // The event already carries a price of 12.5, but without its valid bit the price is ignored.
  // Both bits, for the record id and for the price, are needed before the order changes.
  event.ValidFields = CGeneralEventMsg::kOrderRecordIdValid;
  cache->ApplyTriggerPrice(&event);
  EXPECT_EQ(order->TriggerPrice, 0);
  event.ValidFields |= CGeneralEventMsg::kTriggerPriceValid;
  cache->ApplyTriggerPrice(&event);
  EXPECT_EQ(order->TriggerPrice, 12.5);
}

TEST_F(OrderStore, NewestOpenOrderSkipsUnnumberedOrdersLegsAndFilteredStations) {
  struct Row {
    int recordId;
    int flags2;
    const char* station;
  };
  // Orders 9 and 7 have the higher numbers but must be passed over, 9 for its flag 0x10 and 7 for
  // its station. That leaves 5 and 6, and the last argument picks between them: true gives 6,
  // false gives 5.
  for (Row row :
       {Row{5, 0, "TRADER1"}, Row{9, 0x10, "TRADER1"}, Row{7, 0, "HIDDEN"}, Row{6, 0, "TRADER1"}}) {
    COrderUpdateMsg update = Update(row.recordId);
    update.OrderFlags2 = row.flags2;
    update.Station = row.station;
    cache->UpdateOrder(&update, 'E');
  }
  // This order is open and in the same symbol, but has no number yet, so it cannot be the answer.
  COrderMsg pending = NewOrder("T-4");
  cache->AddPendingOrder(&pending);
  EXPECT_EQ(cache->FindNewestOpenOrder("IBM", 'E', true)->RecordId, 6);
  EXPECT_EQ(cache->FindNewestOpenOrder("IBM", 'E', false)->RecordId, 5);
  EXPECT_EQ(cache->FindNewestOpenOrder("MSFT", 'E', false), nullptr);
}

TEST_F(OrderStore, ExposureByFuturesRootCountsOtherExpiriesOfTheRoot) {
  struct Row {
    int recordId;
    const char* sym;
    char side;
    int leaves;
  };
  // Only the first two rows share the root ES. NQZ9 has another root, and XX is too short to leave
  // a root once two letters are taken off.
  for (Row row : {Row{1, "ESZ9", 'B', 5}, Row{2, "ESH0", 'S', 2}, Row{3, "NQZ9", 'B', 7},
                  Row{4, "XX", 'B', 9}}) {
    COrderUpdateMsg update = Update(row.recordId, "", row.leaves);
    update.Instrument = 'F';
    update.Sym = row.sym;
    update.Side = row.side;
    cache->UpdateOrder(&update, 'F');
  }
  COrderMsg order;
  order.Instrument = 'F';
  order.Sym = "ESM0";
  order.Acct = "A1";
  // The last argument widens the match from the symbol to its root: buying 5 and selling 2 gives 3
  // for ESM0. With it off, no open order is in ESM0 itself and the sum is 0.
  EXPECT_EQ(cache->GetOpenOrderExposure(&order, true, true, true, true), 5 - 2);
  EXPECT_EQ(cache->GetOpenOrderExposure(&order, true, true, true, false), 0);
  order.Sym = "ESZ9";
  order.RecordId = 1;  // the order being changed counts no more
  // Order 1 is the only open one in ESZ9. Counting it would give 5, and a change to an order would
  // then be measured on top of the order it replaces.
  EXPECT_EQ(cache->GetOpenOrderExposure(&order, true, true, true, false), 0);
}

TEST_F(OrderStore, DuplicateOrderRuleTreatsShortSidesAsOneAndEndsAfterThirtySeconds) {
  const OrvTime now = MakeLocalTime(2026, 3, 2, 10, 0, 31);
  host.serverTime = now;
  const CString venue = "NYSE";
  auto pack = std::make_shared<ResourceCatalog>();
  // The rule compares the stored order's destination with text 2980 of the resources, so the
  // catalog must hold the same venue as the update.
  pack->AddText(2980, venue);
  SetResourceModule(pack);
  struct Case {
    int ageSeconds;
    char storedSide;
    char newSide;
    bool found;
  };
  // Sides 'E' and 'T' match each other, while 'S' and 'T' do not, even at age 0. The limit is
  // inclusive: with the time at 10:00:31, an order of 10:00:01 still counts and one of 10:00:00
  // does not.
  const Case cases[] = {
      {30, 'E', 'T', true}, {31, 'E', 'T', false}, {0, 'S', 'T', false}, {10, 'T', 'T', true}};
  for (const Case& c : cases) {
    // A cache of its own for each case, so that an order stored by an earlier case cannot be found
    // by a later one.
    CBaseCache fresh;
    fresh.SetHost(&host);
    COrderUpdateMsg update = Update(1, "", 100);
    update.Side = c.storedSide;
    update.Dest = venue;
    update.OrderTime = DateTimeToText(now - c.ageSeconds);
    fresh.UpdateOrder(&update, 'E');
    COrderMsg order = NewOrder("T-5");
    order.Side = c.newSide;
    EXPECT_EQ(fresh.FindRecentDuplicateOrder(&order) != nullptr, c.found)
        << c.ageSeconds << " s, " << c.storedSide << " then " << c.newSide;
    // NewOrder left the station empty, so the search itself filled it in, and it does so whether
    // or not a duplicate was found.
    EXPECT_EQ(order.Station, "TRADER1");
  }
  // The resource module is global and would otherwise carry over into later tests.
  SetResourceModule(nullptr);
}

TEST_F(OrderStore, SendTimesOlderThanFiveSecondsArePurged) {
  ManualClock clock(1767225600);
  SetClock(&clock);
  auto& times = cache->GetSendTimes();
  times["four"] = clock.Now() - 4;
  // An entry of exactly five seconds is already dropped, while one of four stays. A time in the
  // future stays as well.
  times["five"] = clock.Now() - 5;
  times["future"] = clock.Now() + 60;
  cache->PurgeSendTimes();
  // Uninstalled before the function ends, because the clock is a local variable.
  SetClock(nullptr);
  EXPECT_EQ(times.count("four"), 1u);
  EXPECT_EQ(times.count("five"), 0u);
  EXPECT_EQ(times.count("future"), 1u);
}

TEST_F(OrderStore, FreshListRequestClearsTheClassOnceAndAsksForTheFirstPage) {
  COrderUpdateMsg update = Update(70);
  cache->UpdateOrder(&update, 'E');
  // Starting from 0 asks for the whole list, so the orders held for the class are cleared first
  // and the request goes out as type 21.
  cache->RequestOrderList(0, 'E');
  EXPECT_EQ(cache->GetOrderStore('E')->GetCount(), 0);
  ASSERT_EQ(host.SentOn("server").size(), 1u);
  EXPECT_EQ(host.sent.back().msgType, 21);

  cache->UpdateOrder(&update, 'E');
  // Clearing a second time would throw away orders that arrived since the first request. The order
  // put back above must survive, and nothing more is sent.
  cache->RequestOrderList(0, 'E');  // already requested: nothing
  EXPECT_EQ(cache->GetOrderStore('E')->GetCount(), 1);
  EXPECT_EQ(host.SentOn("server").size(), 1u);
  cache->RequestOrderList(70, 'E');  // a further page
  EXPECT_EQ(host.SentOn("server").size(), 2u);

  host.mainConnection = false;
  // Without the main connection nothing is sent, yet the request is still marked as made.
  cache->RequestTradeList(0, 'O');
  EXPECT_EQ(host.SentOn("server").size(), 2u);
  EXPECT_TRUE(cache->GetTradeListState('O')->FullListRequested);
}

TEST_F(OrderStore, CancelRequestsGoOutWithoutSideX) {
  COrderMsg cancel;
  cancel.Side = 'X';
  EXPECT_TRUE(cache->RecordCancelRequest(&cancel));
  // The call changes the caller's message: side 'X' becomes 0 before the request goes out.
  EXPECT_EQ(cancel.Side, 0);
}

}  // namespace

// The exposure found through the account-and-symbol index equals a walk of every open order,
// on random books that orders enter, change account or symbol, fill and leave.
TEST_F(OrderStore, ExposureByAccountAndSymbolMatchesAWalkOfEveryOpenOrder) {
  // The fixed seed keeps the sequence the same from run to run, so a failure can be repeated.
  std::mt19937 random(29);
  const char* accts[] = {"A1", "A2", "A3"};
  const char* syms[] = {"IBM", "MSFT", "AAPL", "T"};
  const char sides[] = {'B', 'S', 'T', 'E', 'M', 'P'};
  // The plain answer to compare with: buying sides 'B' and 'M' add their leaves and the other four
  // subtract them. It reads the open set directly, so it does not depend on the index under test.
  auto walked = [&](const COrderMsg& order) {
    int sum = 0;
    for (const COrderUpdateItem* o : cache->GetOrderStore('E')->GetOpenOrders()) {
      if (o->Acct != order.Acct || o->Sym != order.Sym) continue;
      sum += (o->Side == 'B' || o->Side == 'M') ? o->LvsQty : -o->LvsQty;
    }
    return sum;
  };
  for (int round = 0; round < 2000; ++round) {
    // Only 60 record ids over 2000 rounds, so most updates hit an order already held and move it
    // to another account, symbol, side or quantity. About one in four has leaves of 0 and about
    // one in ten deletes.
    COrderUpdateMsg update =
        Update(static_cast<int>(random() % 60) + 1, "", static_cast<int>(random() % 4) * 100,
               random() % 10 == 0 ? 'D' : 'C');
    update.Acct = accts[random() % 3];
    update.Sym = syms[random() % 4];
    update.Side = sides[random() % 6];
    cache->UpdateOrder(&update, 'E');
    // The comparison walks the open orders for 12 pairs, so it runs every 50th round, 40 times in
    // all.
    if (round % 50 != 0) continue;
    for (const char* acct : accts) {
      for (const char* sym : syms) {
        COrderMsg order = NewOrder("");
        order.Acct = acct;
        order.Sym = sym;
        EXPECT_EQ(cache->GetOpenOrderExposure(&order, true, true, true, false), walked(order))
            << acct << " " << sym << " after " << round;
      }
    }
  }
}

// Orders are found by number wherever their numbers lie: in sequence, far beyond the orders
// held, or brought into reach as more orders come; and are gone once deleted or cleared.
TEST_F(OrderStore, OrdersAreFoundByNumberWhereverTheirNumbersLie) {
  // These come first, while almost nothing is held, so their numbers lie far beyond the count of
  // orders. The 20000 that follow may bring some of them into reach.
  const int far[] = {70000, 2000000000, 131072};
  for (int id : far) {
    COrderUpdateMsg update = Update(id);
    cache->UpdateOrder(&update, 'E');
  }
  for (int id = 1; id <= 20000; ++id) {
    COrderUpdateMsg update = Update(id);
    cache->UpdateOrder(&update, 'E');
  }
  for (int id : {1, 777, 20000, 70000, 2000000000, 131072}) {
    const COrderUpdateItem* order = cache->FindOrderByNumber(id);
    ASSERT_NE(order, nullptr) << id;
    EXPECT_EQ(order->RecordId, id);
  }
  // 20001 and 69999 lie right beside held orders. They must come back as null, not as a neighbour
  // or a leftover entry.
  EXPECT_EQ(cache->FindOrderByNumber(20001), nullptr);
  EXPECT_EQ(cache->FindOrderByNumber(69999), nullptr);
  for (int id : {777, 70000, 2000000000}) {
    COrderUpdateMsg deletion = Update(id, "", 0, 'D');
    cache->UpdateOrder(&deletion, 'E');
    EXPECT_EQ(cache->FindOrderByNumber(id), nullptr) << id;
  }
  EXPECT_NE(cache->FindOrderByNumber(778), nullptr);
  // An update merged in place finds the order's open mark through the number too, for orders
  // numbered before their numbers came into reach as well: a fill closes it, a reopening opens.
  const COrderStore* store = cache->GetOrderStore('E');
  for (int id : {1, 20000, 131072}) {
    const COrderUpdateItem* order = cache->FindOrderByNumber(id);
    // Leaves of 0 close the order and 50 reopen it. The order ends open, which the count below
    // depends on.
    for (int leaves : {0, 50}) {
      COrderUpdateMsg update = Update(id, "", leaves);
      EXPECT_EQ(cache->UpdateOrder(&update, 'E'), order) << id;
      EXPECT_EQ(store->IsOpen(order), leaves > 0) << id << " " << leaves;
    }
  }
  // Three far orders and 20000 in sequence make 20003; the three deletions leave 20000.
  EXPECT_EQ(store->GetOpenOrders().size(), 20000u);
  cache->ClearOrders('E');
  EXPECT_EQ(cache->FindOrderByNumber(1), nullptr);
  EXPECT_EQ(cache->FindOrderByNumber(131072), nullptr);
}

// The look-ahead of a drain may name any record id of any class: held or not, within the
// numbered index or beyond it, of a class without a store. It reads nothing it cannot reach
// and changes nothing.
TEST_F(OrderStore, LookAheadOfAnyRecordChangesNothing) {
  for (int id : {1, 2, 3, 70000}) {
    COrderUpdateMsg update = Update(id);
    cache->UpdateOrder(&update, 'E');
  }
  const COrderStore* store = cache->GetOrderStore('E');
  const auto open = store->GetOpenOrders().size();
  const std::uint64_t seq = store->ChangeSeq();
  for (char instrument : {'E', 'F', 'Z'}) {
    // Held ids are mixed with an unheld neighbour, numbers far out of range, 0 and a negative one.
    // Each goes through all the steps, since a later step may follow what an earlier one would
    // have brought in.
    for (int id : {1, 3, 4, 70000, 69999, 2000000000, 0, -5}) {
      for (std::size_t step = 0; step < std::size(CBaseCache::kPrefetchAhead); ++step) {
        cache->PrefetchOrder(instrument, id, static_cast<int>(step));
      }
    }
  }
  EXPECT_EQ(store->GetNumberedCount(), 4);
  EXPECT_EQ(store->GetOpenOrders().size(), open);
  // The change sequence is the strictest of these checks: it would move even if an order were
  // touched and left with the same values.
  EXPECT_EQ(store->ChangeSeq(), seq);
  for (int id : {1, 3, 70000}) {
    const COrderUpdateItem* order = cache->FindOrderByNumber(id);
    ASSERT_NE(order, nullptr) << id;
    EXPECT_EQ(order->RecordId, id);
    EXPECT_EQ(order->LvsQty, 100);
    EXPECT_EQ(order->Sym, "IBM");
  }
  EXPECT_EQ(cache->FindOrderByNumber(4), nullptr);
}

// The open orders' change log keeps its newest changes, in order, however many came: read back
// after it has gone round several times, it holds what was read of it while fresh; a reader too
// far behind starts over.
TEST_F(OrderStore, ChangeLogKeepsTheNewestChangesInOrder) {
  COrderStore* store = cache->GetOrderStore('E');
  const char* accts[] = {"A1", "A22", "ACCOUNT333"};
  const char* syms[] = {"IBM", "MSFT", "A.VERY.LONG.SYMBOL"};
  using Changes = std::vector<std::pair<CString, CString>>;
  const auto readFrom = [&](std::uint64_t seq, Changes& into) {
    return store->ChangesSince(
        seq, [&](const CString& acct, const CString& sym) { into.emplace_back(acct, sym); });
  };
  const std::uint64_t start = store->ChangeSeq();
  // Each round's changes, read while they are fresh, with the round's first mark.
  std::vector<std::pair<std::uint64_t, Changes>> rounds;
  for (int round = 0; round < 40; ++round) {
    const std::uint64_t mark = store->ChangeSeq();
    for (int i = 0; i < 500; ++i) {
      // Seven orders rotate through three accounts and three symbols at different paces, so
      // neighbouring entries differ and a log read back out of order would show.
      COrderUpdateMsg update = Update(1 + (i + round) % 7);
      update.Acct = accts[(i + round) % 3];
      update.Sym = syms[i / 3 % 3];
      cache->UpdateOrder(&update, 'E');
    }
    Changes fresh;
    ASSERT_TRUE(readFrom(mark, fresh));
    // The expected count comes from the sequence numbers, not from the 500 updates, so the test
    // does not fix how many entries one update writes.
    ASSERT_EQ(fresh.size(), store->ChangeSeq() - mark);
    rounds.emplace_back(mark, std::move(fresh));
  }
  Changes ignored;
  // The log has long overwritten the first changes, so it refuses instead of handing over a list
  // with a gap. What was collected in that case is not used.
  EXPECT_FALSE(readFrom(start, ignored));
  // The last rounds that still fit whole.
  const std::size_t first = rounds.size() - 2;
  Changes expected;
  for (std::size_t r = first; r < rounds.size(); ++r) {
    expected.insert(expected.end(), rounds[r].second.begin(), rounds[r].second.end());
  }
  Changes read;
  // Two rounds are read back in one call, across the mark between them, and must equal the two
  // fresh readings joined together.
  ASSERT_TRUE(readFrom(rounds[first].first, read));
  EXPECT_EQ(read, expected);
}
