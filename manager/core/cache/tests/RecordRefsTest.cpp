/*
 * Checks that handles to the cache's quotes, orders and accounts do not lead to a record that has
 * gone. A quote handle ends with its record, even when the same symbol is loaded again, whereas
 * order and account handles find their record anew, by its number or its name, once the lists are
 * replaced. The helpers put records in through replies, pushed updates and list pages, and the
 * tests compare each handle with the record the cache then finds.
 */
#include <gtest/gtest.h>

#include <memory>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/tests/TestCacheHost.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "platform/res/ResourceModule.h"

namespace {

class RecordHandles : public ::testing::Test {
 protected:
  void SetUp() override {
    cache = std::make_unique<CBaseCache>();
    cache->SetHost(&host);
  }

  CQuoteInfo* LoadQuote(const char* sym, char instrument, double bid) {
    CQuoteRplyMsg reply;
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = sym;
    item->Instrument = instrument;
    item->MarketLetter = '*';
    item->BidPrice = bid;
    item->Presence[0] = CQuoteItem::kHasBid;
    reply.AddQuoteItem(std::move(item));
    cache->LoadQuoteList(&reply, nullptr);
    return cache->FindQuoteInfo(sym);
  }

  COrderUpdateItem* Update(int recordId, const char* tempId = "") {
    COrderUpdateMsg msg;
    msg.Instrument = 'O';
    msg.RecordId = recordId;
    // The temporary id ties the update to an order still being sent; left empty, the update stands
    // on its number alone.
    msg.TempId = tempId;
    msg.LvsQty = 5;
    msg.Sym = "XYZ 240119C00050000";
    msg.Acct = "A1";
    msg.Side = 'B';
    msg.Action = 'C';
    return cache->UpdateOrder(&msg, 'O');
  }

  // A new list of the options orders: what was held goes, then the page comes.
  void ReloadOrders(std::initializer_list<int> recordIds) {
    cache->RequestOrderList(0, 'O');
    COrderListRplyMsg page;
    page.Instrument = 'O';
    for (int id : recordIds) {
      auto item = std::make_unique<COrderUpdateItem>();
      item->RecordId = id;
      // Account and symbol differ from those of Update, so a test can tell a listed order from a
      // pushed one.
      item->Acct = "A2";
      item->Sym = "ABC 240216P00010000";
      page.AddOrderUpdateItem(std::move(item));
    }
    cache->AddOrderList(&page);
    // The state is put back to its defaults once the page is in, so each reload starts alike.
    if (CBaseCache::ListState* state = cache->GetOrderListState('O')) *state = {};
  }

  void LoadAccounts(std::initializer_list<const char*> names, const char* description) {
    // LastAcct stays empty, so the reply counts as a first page and the accounts it does not name
    // go.
    CAcctRplyMsg reply;
    for (const char* name : names) {
      auto acct = std::make_unique<CAcctItem>();
      acct->Acct = name;
      acct->Description = description;
      reply.Accts.push_back(std::move(acct));
    }
    CString last;
    cache->Positions().ApplyAccountReply(reply, last);
  }

  ScopedWorkDir dir;
  TestCacheHost host;
  std::unique_ptr<CBaseCache> cache;
};

TEST_F(RecordHandles, AQuoteHandleReadsEmptyOnceItsRecordWentAndItsCellServesAnother) {
  CQuoteInfo* option = LoadQuote("XYZ 240119C00050000", 'O', 1.5);
  const CQuoteRef held = cache->HoldQuote(option);
  ASSERT_EQ(held.get(), option);
  EXPECT_TRUE(held.Holds(option));
  EXPECT_EQ(held, cache->HoldQuote(option));

  cache->RemoveQuoteInfo("XYZ 240119C00050000");
  EXPECT_FALSE(held);
  // The next record takes the cell: a pointer kept past the removal would read it.
  CQuoteInfo* other = LoadQuote("ABC 240216P00010000", 'O', 7.25);
  // The new record must lie at the old address, or the checks below would not show that two
  // records at one address are told apart.
  EXPECT_EQ(static_cast<void*>(other), static_cast<void*>(option));
  EXPECT_EQ(held.get(), nullptr);
  EXPECT_FALSE(held.Holds(other));
  // The same symbol asked for again is a record of its own.
  LoadQuote("XYZ 240119C00050000", 'O', 1.6);
  EXPECT_EQ(held.get(), nullptr);

  const CQuoteRef again = cache->HoldQuote(cache->FindQuoteInfo("XYZ 240119C00050000"));
  ASSERT_TRUE(again);
  cache->ClearQuoteInfos();
  LoadQuote("XYZ 240119C00050000", 'O', 1.7);
  EXPECT_EQ(again.get(), nullptr);
  EXPECT_EQ(cache->HoldQuote(nullptr).get(), nullptr);
  // A record the cache did not make gets an empty handle, just as a null pointer does.
  const CQuoteInfo notACacheRecord;
  EXPECT_EQ(cache->HoldQuote(&notACacheRecord).get(), nullptr);
}

TEST_F(RecordHandles, AnOrderHandleFindsItsOrderAgainAfterANewListOrReadsEmpty) {
  COrderUpdateItem* order = Update(41);
  COrderUpdateItem* second = Update(42);
  const COrderRef held = cache->HoldOrder(order);
  const COrderRef gone = cache->HoldOrder(second);
  ASSERT_EQ(held.get(), order);
  EXPECT_EQ(held.Instrument(), 'O');
  EXPECT_EQ(held.RecordId(), 41);

  ReloadOrders({41, 43});
  COrderUpdateItem* listed = cache->GetOrderStore('O')->FindNumbered(41);
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(held.get(), listed);
  // The pushed order had account A1, so A2 shows that the handle reads the listed record.
  EXPECT_EQ(held->Acct, "A2");
  EXPECT_EQ(gone.get(), nullptr) << "order 42 is in no list any more";

  // A later page may still bring it.
  COrderListRplyMsg page;
  page.Instrument = 'O';
  auto item = std::make_unique<COrderUpdateItem>();
  item->RecordId = 42;
  page.AddOrderUpdateItem(std::move(item));
  cache->AddOrderList(&page);
  EXPECT_EQ(gone.get(), cache->GetOrderStore('O')->FindNumbered(42));
}

TEST_F(RecordHandles, AnOrderBeingSentIsFollowedOnceNumberedAndLostWithoutANumber) {
  COrderMsg sent;
  sent.Instrument = 'O';
  sent.TempId = "T1";
  sent.Sym = "XYZ 240119C00050000";
  sent.Acct = "A1";
  sent.Qty = 5;
  const COrderRef numbered = cache->HoldOrder(cache->AddPendingOrder(&sent));
  // The message is used again with another temporary id, giving a second pending order that no
  // update in this test numbers.
  sent.TempId = "T2";
  const COrderRef unnumbered = cache->HoldOrder(cache->AddPendingOrder(&sent));
  ASSERT_TRUE(numbered);
  ASSERT_TRUE(unnumbered);
  EXPECT_EQ(numbered.RecordId(), 0);

  // The update names T1, so the pending order takes number 50 and the handle made earlier follows
  // it.
  COrderUpdateItem* record = Update(50, "T1");
  EXPECT_EQ(numbered.get(), record);
  EXPECT_EQ(numbered.RecordId(), 50);

  ReloadOrders({50});
  EXPECT_EQ(numbered.get(), cache->GetOrderStore('O')->FindNumbered(50));
  // With no number there is nothing to look for in the new list, so this handle reads empty.
  EXPECT_EQ(unnumbered.get(), nullptr);
}

TEST_F(RecordHandles, AnAccountHandleFindsItsAccountAgainAfterAReloadOrReadsEmpty) {
  LoadAccounts({"A1", "A2"}, "first");
  const CAcctRef held = cache->HoldAccount(cache->FindAccount("A1"));
  const CAcctRef gone = cache->HoldAccount(cache->FindAccount("A2"));
  ASSERT_TRUE(held);
  EXPECT_EQ(held->Description, "first");

  LoadAccounts({"A1"}, "second");
  ASSERT_TRUE(held);
  EXPECT_EQ(held.get(), cache->FindAccount("A1"));
  EXPECT_EQ(held->Description, "second");
  // A2 is not in the second reply, so the account is gone, but the handle still knows the name it
  // was made for.
  EXPECT_EQ(gone.get(), nullptr);
  EXPECT_EQ(gone.Acct(), "A2");
}

}  // namespace
