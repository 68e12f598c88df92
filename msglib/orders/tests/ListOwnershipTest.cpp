// Messages own their list items: clearing a message or destroying it deletes them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "msglib/orders/AcctAllocMsgs.h"
#include "msglib/orders/BasketMsgs.h"
#include "msglib/orders/OcoMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/OrderTradeQueryMsgs.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeAllocMsgs.h"

namespace {

// One counter for all item types. The tests share the process, so each sets it to 0 before running
// its case.
int g_deleted = 0;

// An item that counts its own destruction. The `override` makes the compiler insist on a virtual
// destructor in Item, without which deleting through an Item pointer would not reach this class.
template <class Item>
struct Counted : Item {
  ~Counted() override { ++g_deleted; }
};

// The returned pointer has the plain item type, so a message takes the counted item as it would
// take a real one.
template <class Item>
std::unique_ptr<Item> Make() {
  return std::make_unique<Counted<Item>>();
}

// The message types have no common list interface, so each case hides its own behind the same
// function signature, and one pair of tests can run them all.
struct OwnerCase {
  // Used as the last part of the test's name, so it must be unique among the cases and hold only
  // letters, digits or underscores.
  const char* name;
  // Fills a new message with two items, then clears it (or, with `destroy`, destroys it).
  std::function<void(bool destroy)> run;
};

// Takes the message over, so the case's lambda has no pointer left that could keep the message or
// its items alive.
template <class Msg>
void ClearOrDestroy(std::unique_ptr<Msg> msg, bool destroy) {
  if (destroy) {
    // Deletes the message while its items are still in it, so they can only go through the
    // destructors of its list members.
    msg.reset();
  } else {
    msg->Clear();
  }
}

class ListOwnership : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(ListOwnership, ClearDeletesTheItems) {
  g_deleted = 0;
  GetParam().run(false);
  EXPECT_EQ(g_deleted, 2);
}

// The expected 2 is the number of items a case puts in; a lower count means that an item outlived
// its message.
TEST_P(ListOwnership, DestroyingDeletesTheItems) {
  g_deleted = 0;
  GetParam().run(true);
  EXPECT_EQ(g_deleted, 2);
}

// Each case must put in exactly two counted items, since the tests compare with a fixed 2. A new
// message with an item list gets its own entry here, with a name of its own. The lambda at the end
// turns that name into the test's name, where a plain index would otherwise stand.
INSTANTIATE_TEST_SUITE_P(
    Owners, ListOwnership,
    ::testing::Values(OwnerCase{"OrderLegs",
                                [](bool destroy) {
                                  auto m = std::make_unique<COrderMsg>();
                                  m->Legs.Add(Make<COrderLegItem>());
                                  m->Legs.Add(Make<COrderLegItem>());
                                  ClearOrDestroy(std::move(m), destroy);
                                }},
                      OwnerCase{"OrderListReply",
                                [](bool destroy) {
                                  auto m = std::make_unique<COrderListRplyMsg>();
                                  // This reply takes its items through its own Add method, where
                                  // the query reply below exposes the list itself. Both ways hand
                                  // over ownership with the unique_ptr.
                                  m->AddOrderUpdateItem(Make<COrderUpdateItem>());
                                  m->AddOrderUpdateItem(Make<COrderUpdateItem>());
                                  ClearOrDestroy(std::move(m), destroy);
                                }},
                      OwnerCase{"OrderQueryReply",
                                [](bool destroy) {
                                  auto m = std::make_unique<COrderQueryRplyMsg>();
                                  m->Items.Add(Make<COrderUpdateItem>());
                                  m->Items.Add(Make<COrderUpdateItem>());
                                  ClearOrDestroy(std::move(m), destroy);
                                }},
                      OwnerCase{"TradeQueryReply",
                                [](bool destroy) {
                                  auto m = std::make_unique<CTradeQueryRplyMsg>();
                                  m->Items.Add(Make<CTradeUpdateItem>());
                                  m->Items.Add(Make<CTradeUpdateItem>());
                                  ClearOrDestroy(std::move(m), destroy);
                                }},
                      OwnerCase{"BasketOrderListReply",
                                [](bool destroy) {
                                  auto m = std::make_unique<CBasketOrderListRplyMsg>();
                                  // This message has two separate lists, so the case gives one
                                  // item to each. The total of 2 is reached only if both lists
                                  // release theirs.
                                  m->OrderItems.Add(Make<COrderUpdateItem>());
                                  m->TradeItems.Add(Make<CTradeUpdateItem>());
                                  ClearOrDestroy(std::move(m), destroy);
                                }},
                      OwnerCase{"PositionReply",
                                [](bool destroy) {
                                  auto m = std::make_unique<CPositionRplyMsg>();
                                  m->AddPositionItem(Make<CPositionItem>());
                                  m->AddPositionItem(Make<CPositionItem>());
                                  ClearOrDestroy(std::move(m), destroy);
                                }},
                      OwnerCase{"OcoRequest",
                                [](bool destroy) {
                                  auto m = std::make_unique<COcoMaintRqstMsg>();
                                  m->Items.Add(Make<COcoItem>());
                                  m->Items.Add(Make<COcoItem>());
                                  ClearOrDestroy(std::move(m), destroy);
                                }},
                      OwnerCase{"AcctAllocMaintRequest",
                                [](bool destroy) {
                                  auto m = std::make_unique<CAcctAllocMaintRqstMsg>();
                                  m->Items.Add(Make<CAcctAllocItem>());
                                  m->Items.Add(Make<CAcctAllocItem>());
                                  ClearOrDestroy(std::move(m), destroy);
                                }},
                      OwnerCase{"TradeAllocRequest",
                                [](bool destroy) {
                                  auto m = std::make_unique<CTradeAllocRqstMsg>();
                                  m->Items.Add(Make<CTradeAllocItem>());
                                  m->Items.Add(Make<CTradeAllocItem>());
                                  ClearOrDestroy(std::move(m), destroy);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
