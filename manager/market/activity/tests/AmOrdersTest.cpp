// The order activity monitor's lists: which orders each pane holds and shows as updates,
// order-id messages and events come, its limit, and which marked orders a cancel may touch.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "manager/market/activity/AmOrders.h"
#include "msglib/marketdata/ControlMsgs.h"
#include "msglib/orders/OrderIdMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"

namespace {

constexpr OrvTime kNine = 1'800'000'000;

COrderUpdateMsg Update(int recordId, char confirm = 0, char action = 'C') {
  COrderUpdateMsg update;
  update.RecordId = recordId;
  update.MsgConfirm = confirm;
  update.Action = action;
  update.Sym = "IBM";
  update.Dest = "ARCA";
  update.LvsQty = 100;
  return update;
}

std::vector<int> Ids(const CAmOrderList& list) {
  std::vector<int> ids;
  for (const auto& entry : list.Entries()) ids.push_back(entry->record.RecordId);
  return ids;
}

TEST(AmTopList, KeepsTheNewestUpToItsLimitReusingTheOldest) {
  CAmTopList top;
  for (int id = 1; id <= 51; ++id) top.ApplyUpdate(Update(id), kNine + id);
  ASSERT_EQ(top.Size(), 50);
  EXPECT_EQ(top.Entries().front()->record.RecordId, 51);
  EXPECT_EQ(top.Entries().back()->record.RecordId, 2);
  EXPECT_EQ(top.Find(1), nullptr);

  // A later update keeps the stamp of the order's first arrival.
  const CString stamp = top.Find(30)->record.OrderTime;
  top.ApplyUpdate(Update(30, 'X'), kNine + 999);
  EXPECT_EQ(top.Find(30)->record.OrderTime, stamp);
  EXPECT_EQ(top.Find(30)->record.MsgConfirm, 'X');

  // A lowered limit drops the oldest at once; none lets the list grow.
  top.SetLimit(3);
  EXPECT_EQ(Ids(top), (std::vector<int>{51, 50, 49}));
  top.SetLimit(-1);
  for (int id = 100; id < 110; ++id) top.ApplyUpdate(Update(id), kNine);
  EXPECT_EQ(top.Size(), 13);
}

TEST(AmTopList, AStoredLimitOfZeroIsTheDefaultAndNeverReusesFromAnEmptyList) {
  CAmTopList top;
  top.SetLimit(0);
  EXPECT_EQ(top.GetLimit(), CAmTopList::kDefaultLimit);
  top.ApplyUpdate(Update(7), kNine);
  EXPECT_EQ(Ids(top), (std::vector<int>{7}));
}

TEST(AmLists, EachPaneTakesWhatItsRulesSay) {
  CAmTopList top;
  CAmBottomList bottom;
  const auto both = [&](const COrderUpdateMsg& update) {
    top.ApplyUpdate(update, kNine);
    bottom.ApplyUpdate(update, kNine);
  };
  both(Update(1, 0, 'D'));  // a deletion of an order nobody holds
  both(Update(2, 'X'));     // confirmed with its first update
  both(Update(3));
  both(Update(4));
  EXPECT_EQ(Ids(top), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(Ids(bottom), (std::vector<int>{4, 3}));

  // An order id that confirms takes the order out of the bottom pane only.
  COrderIdMsg id;
  id.RecordId = 3;
  id.MsgConfirm = 'X';
  id.ExchClOrdId = "E-3";
  id.SenderPid = "GW1";
  top.ApplyOrderId(id);
  bottom.ApplyOrderId(id);
  EXPECT_EQ(Ids(bottom), (std::vector<int>{4}));
  EXPECT_EQ(top.Find(3)->record.ExchClOrdId, "E-3");
  EXPECT_EQ(top.Find(3)->record.SenderPid, "GW1");

  // A deletion takes the order out of both; its bottom entry is reused for the next order.
  const SAmEntry* freed = bottom.Find(4);
  both(Update(4, 0, 'D'));
  EXPECT_EQ(top.Find(4), nullptr);
  EXPECT_EQ(bottom.Size(), 0);
  both(Update(5));
  EXPECT_EQ(bottom.Find(5), freed);

  // A trigger price needs both of the event's valid bits.
  CGeneralEventMsg event;
  event.OrderRecordId = 5;
  event.TriggerPrice = 9.5;
  event.ValidFields = CGeneralEventMsg::kOrderRecordIdValid;
  top.ApplyGeneralEvent(event);
  EXPECT_EQ(top.Find(5)->record.TriggerPrice, 0);
  event.ValidFields |= CGeneralEventMsg::kTriggerPriceValid;
  top.ApplyGeneralEvent(event);
  EXPECT_EQ(top.Find(5)->record.TriggerPrice, 9.5);
}

TEST(AmBottomList, ShowsAnOrderOnceItWaitedUnlessExcludedOrRemoved) {
  CAmBottomList bottom;
  bottom.ApplyUpdate(Update(8), kNine);
  const SAmEntry& entry = *bottom.Find(8);
  const std::set<CString> excluded{"NSDQ"};
  const std::set<int> removed{9};
  CAmBottomList::SShowRules rules{kNine + 4, 5, &excluded, &removed};
  EXPECT_FALSE(CAmBottomList::IsShown(entry, rules)) << "four seconds old";
  rules.now = kNine + 5;
  EXPECT_TRUE(CAmBottomList::IsShown(entry, rules));
  const std::set<CString> arca{"ARCA"};
  rules.excludedDests = &arca;
  EXPECT_FALSE(CAmBottomList::IsShown(entry, rules));
  rules.excludedDests = &excluded;
  const std::set<int> gone{8};
  rules.removed = &gone;
  EXPECT_FALSE(CAmBottomList::IsShown(entry, rules));
}

TEST(AmCancel, PassesOverOrdersWithoutLeavesOrKeptByTheirFlags) {
  struct SCase {
    int leaves;
    int flags;
    bool cancelled;
  };
  const SCase cases[] = {
      {100, 0, true},         {0, 0, false},         {100, 0x4, false},
      {100, 0x4 | 0x8, true}, {100, 0x20000, false}, {100, 0x20000 | 0x8, true},
  };
  for (const SCase& c : cases) {
    COrderUpdateItem order;
    order.LvsQty = c.leaves;
    order.OrderFlags = c.flags;
    EXPECT_EQ(AmMayCancel(order), c.cancelled) << c.leaves << " 0x" << std::hex << c.flags;
  }
}

}  // namespace
