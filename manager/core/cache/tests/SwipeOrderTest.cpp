/*
 * Runs swipe orders from the checker's send through the cache to the child orders that reach the
 * server. A test loads a quote and books, adds a parent whose limit is an offset, and reads the
 * children's destinations and limits. The first child goes out once the books are there or their
 * wait is over. Reporting that child as finished makes the cache pick the next entry or end the
 * swipe. Quotes and books are mostly loaded before the parent is added, so the first child is sent
 * within the add itself. Waiting is driven by a manual clock, so no test sleeps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "manager/core/cache/SwipeOrder.h"
#include "manager/core/checks/tests/OrderServicesTestSupport.h"
#include "msglib/marketdata/BookItem.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "platform/base/Time.h"

namespace {

// One book entry. It has no size because LoadBook gives each entry 100.
struct Level {
  const char* venue;
  char side;  // 'B' bid, 'S' ask
  double price;
};

// A swipe list "SW" over ARCA and ISLD (in that priority), with the swipe report on.
class SwipeOrders : public OrderServices {
 protected:
  // The order of the AddTail calls is the priority that the tie test depends on, so ARCA must stay
  // first. The key "SW" has to match the ExecBroker that AddSwipe sets.
  SwipeOrders() {
    host.settings.SwipeLists["SW"].AddTail("ARCA");
    host.settings.SwipeLists["SW"].AddTail("ISLD");
    host.settings.DestinationMaps["SW"] = {{"ARCA", "ARCA"}, {"ISLD", "ISLD"}};
    host.settings.Misc.SwipeBox = true;
    SetClock(&clock);
  }
  // The clock is a member and is destroyed after this body but before the base class, so the
  // global pointer to it has to be dropped here.
  ~SwipeOrders() override { SetClock(nullptr); }

  void LoadQuote(double bid, double ask) {
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = "IBM";
    item->Instrument = 'E';
    item->MarketLetter = '*';
    item->BidPrice = bid;
    item->AskPrice = ask;
    item->Presence[0] = CQuoteItem::kHasBid | CQuoteItem::kHasAsk;
    CQuoteRplyMsg reply;
    reply.AddQuoteItem(std::move(item));
    cache->LoadQuoteList(&reply, nullptr);
  }

  // An empty list of levels still counts as an answer from that origin. This is how a test says
  // that a book has arrived with nothing in it.
  void LoadBook(const char* origin, const std::vector<Level>& levels) {
    CBookRplyMsg reply;
    reply.Sym = "IBM";
    reply.Origin = origin;
    for (const Level& level : levels) {
      auto item = std::make_unique<CBookItem>();
      item->MarketMaker = level.venue;
      item->Side = level.side;
      item->Price = level.price;
      item->Size = 100;
      reply.AddBookItem(std::move(item));
    }
    cache->UpdateLevelTwoInfo(&reply);
  }

  // Every book the swipe of IBM asks for: the level 2 quotes, the station's book and the two
  // listed venues' books.
  void LoadAllBooks(const std::vector<Level>& levels) {
    // All entries go into one book, so a test's choice of child depends on price and venue and not
    // on which book held the entry.
    LoadBook("2", {});
    LoadBook("ISLD", {});
    LoadBook("ISB", {});
    LoadBook("ARB", levels);
  }

  // The offset travels in LmtPrice and is added to the quote: buying with 0.02 at an ask of 10.00
  // gives a limit of 10.02. A negative offset means no limit.
  void AddSwipe(char side, int qty, double offset) {
    COrderMsg parent;
    parent.AddReason(MsgReasons::Create);
    parent.Sym = "IBM";
    parent.Side = side;
    parent.Qty = qty;
    parent.LmtPrice = offset;
    parent.PriceType = static_cast<int>(PriceTypes::Lmt);
    parent.Dest = "SWIPE";
    parent.ExecBroker = "SW";
    parent.Acct = "A1";
    // The same 77 comes back as the swipe's VezNo and as the requester of its final report.
    parent.SourceThreadId = 77;
    // The id is fixed, so a test can call this once only; a second swipe in the same test would
    // need another expected id.
    EXPECT_EQ(checker->SendSwipeOrder(&parent, nullptr, nullptr, true), "T-1");
  }

  // The children sent so far, as (destination, limit) pairs.
  std::vector<std::pair<CString, double>> Children() const {
    std::vector<std::pair<CString, double>> out;
    for (const auto& order : ServerOrders()) out.emplace_back(order->Dest, order->LmtPrice);
    return out;
  }

  // The last child's final update with `executed` done.
  void FinishChild(int executed) {
    COrderUpdateMsg update;
    // The batch id ties the update to its swipe. At least one child must have been sent, since
    // back() on an empty list is undefined.
    update.BatchId = ServerOrders().back()->BatchId;
    update.LvsQty = 0;
    // This is the child's own count, not the swipe's total: finishing with 200 and then 100 makes
    // 300 done.
    update.CumExecQty = executed;
    cache->OnSwipeChildOrderUpdate(&update);
  }

  ManualClock clock;
};

using ChildList = std::vector<std::pair<CString, double>>;

TEST_F(SwipeOrders, ParentIsKeptUnderItsTempIdAndAsksForQuotesAndBooks) {
  // With the entitlement on, the level 2 request is expected to carry a special instruction of 4.
  orderHost.bookEntitled = true;
  // No quote or book has been loaded, so the swipe can only register its requests and wait.
  AddSwipe('B', 500, 0.02);
  const CSwipeOrder* swipe = cache->FindSwipeOrder("T-1");
  ASSERT_NE(swipe, nullptr);
  EXPECT_EQ(swipe->BatchId, "T-1");
  EXPECT_EQ(swipe->VezNo, 77);
  EXPECT_EQ(swipe->OldQty, 500);
  EXPECT_EQ(swipe->Tif, 'I');
  EXPECT_TRUE(swipe->PossDupe) << "the limit waits for the books";
  EXPECT_NE(swipe->OrderFlags & CSwipeOrder::kSwipeParentFlag, 0);
  EXPECT_EQ(swipe->BookSet, (std::set<CString>{"2", "ARB", "ISB", "ISLD"}));
  EXPECT_EQ(*cache->FindSwipeKeyList("IBM"), (std::vector<CString>{"T-1"}));
  EXPECT_TRUE(ServerOrders().empty()) << "the parent itself never goes to the server";

  const auto quotes = host.SentOn("quoterqst");
  ASSERT_EQ(quotes.size(), 2u);
  EXPECT_EQ(quotes[0]->level, 1);
  EXPECT_EQ(quotes[1]->level, 2);
  EXPECT_EQ(quotes[1]->specialInst, 4) << "the entitled station's own stream";
  std::set<CString> books;
  for (const SentMsg* m : host.SentOn("bookrqst")) {
    EXPECT_TRUE(m->registering);
    books.insert(m->bookOrigin + " " + m->object);
  }
  // The swipe waits for four books but sends three book requests. Origin "2" is filled by the
  // level 2 quote request checked above.
  EXPECT_EQ(books, (std::set<CString>{"ARB -BOOKARCA-", "ISB -BOOKISLD-", "ISLD -ISLD-"}));
}

// One parent object is used for both refusals, so the checks at the end also show that the first
// refusal left nothing on it.
TEST_F(SwipeOrders, SwipeListTheSendDoesNotKnowOrAMissingLimitIsRefused) {
  COrderMsg parent;
  parent.AddReason(MsgReasons::Create);
  parent.Sym = "IBM";
  parent.Dest = "SWIPE";
  parent.ExecBroker = "NONE";
  parent.LmtPrice = 0.05;
  EXPECT_EQ(checker->SendSwipeOrder(&parent, nullptr, nullptr, true), "");
  parent.ExecBroker = "SW";
  parent.LmtPrice = 0;
  parent.PriceType = static_cast<int>(PriceTypes::Mkt);
  EXPECT_EQ(checker->SendSwipeOrder(&parent, nullptr, nullptr, true), "");
  EXPECT_EQ(orderHost.reports, (std::vector<CString>{"No list NONE.", "Needs a limit."}));
  EXPECT_EQ(cache->GetSwipeOrderCount(), 0);
  EXPECT_TRUE(ServerOrders().empty());
  // Nothing of the refused orders is left: no pending record, none retired, no id used.
  EXPECT_EQ(parent.TempId, "");
  EXPECT_EQ(cache->GetOrderStore(parent.Instrument)->GetPendingCount(), 0);
  EXPECT_EQ(cache->GetDeletedOrderCount(), 0);
}

TEST_F(SwipeOrders, TieAtTheBestAskGoesToTheFirstListedDestination) {
  LoadQuote(9.99, 10.00);
  // ISLD comes first in the book, yet ARCA gets the child, so the tie is settled by the swipe list
  // and not by the order of arrival.
  LoadAllBooks({{"ISLD", 'S', 10.00}, {"ARCA", 'S', 10.00}, {"ISLD", 'S', 10.01}});
  AddSwipe('B', 500, 0.02);
  EXPECT_EQ(Children(), (ChildList{{"ARCA", 10.00}}));
  EXPECT_EQ(cache->FindSwipeKeyList("IBM"), nullptr) << "a swipe that ran leaves the waiting list";
  EXPECT_DOUBLE_EQ(cache->FindSwipeOrder("T-1")->StpPrice, 10.02);

  FinishChild(100);
  EXPECT_EQ(Children(), (ChildList{{"ARCA", 10.00}, {"ISLD", 10.00}}))
      << "the used entry is not offered again";
  FinishChild(100);
  EXPECT_EQ(Children().back(), std::make_pair(CString("ISLD"), 10.01));
  // Two children filled 100 each, so the third asks for the rest: 500 - 100 - 100 = 300.
  EXPECT_EQ(ServerOrders().back()->Qty, 300);
  // The parent's ExecBroker holds the list name, which must not travel on to a child.
  EXPECT_EQ(ServerOrders().back()->ExecBroker, "");
}

TEST_F(SwipeOrders, EntryBeyondTheLimitEndsTheWalkAndTheSwipeWithItsReport) {
  LoadQuote(9.99, 10.00);
  // The entry beyond the limit stands between two good ones. ARCA at 10.01 is still reached, which
  // shows that entries are taken by price and not by book position.
  LoadAllBooks({{"ARCA", 'S', 10.00}, {"ISLD", 'S', 10.05}, {"ARCA", 'S', 10.01}});
  AddSwipe('B', 500, 0.02);
  FinishChild(200);
  EXPECT_EQ(Children(), (ChildList{{"ARCA", 10.00}, {"ARCA", 10.01}}));
  // 200 shares are still open here, but the only entry left is ISLD at 10.05, so the swipe ends
  // unfilled.
  FinishChild(100);
  EXPECT_EQ(cache->GetSwipeOrderCount(), 0) << "10.05 is beyond the limit of 10.02";
  ASSERT_EQ(orderHost.swipeReports.size(), 1u);
  EXPECT_EQ(orderHost.swipeReports[0].requester, 77);
  EXPECT_EQ(orderHost.swipeReports[0].text, "Done 300 of 500.");
  EXPECT_EQ(orderHost.swipeReports[0].summary, "BUY 500 IBM at 0.02 SWIPE A1");
  EXPECT_EQ(cache->FindLevelTwoInfo("IBM"), nullptr) << "the last swipe of IBM lets its books go";
  std::set<CString> released;
  for (const SentMsg* m : host.SentOn("bookrqst")) {
    // Requests and releases share one path, and only the registering flag tells them apart.
    if (!m->registering) released.insert(m->bookOrigin);
  }
  EXPECT_EQ(released, (std::set<CString>{"ARB", "ISB", "ISLD"}));
  EXPECT_FALSE(host.SentOn("quoterqst").back()->registering);
}

TEST_F(SwipeOrders, NegativeOffsetSellsIntoEveryPricedBid) {
  LoadQuote(9.99, 10.00);
  LoadAllBooks({{"ISLD", 'B', 9.99}, {"ARCA", 'B', 0.01}});
  // With no limit even the bid at 0.01, far below 9.99, is used. The first child ends without a
  // fill, and the swipe goes on to the next bid.
  AddSwipe('S', 200, -1);
  FinishChild(0);
  EXPECT_EQ(Children(), (ChildList{{"ISLD", 9.99}, {"ARCA", 0.01}}));
}

TEST_F(SwipeOrders, TenChildrenInARowWithoutAFillEndTheSwipe) {
  LoadQuote(9.99, 10.00);
  std::vector<Level> asks;
  // Twelve asks run from 10.00 to 10.11. Ten children use them up to 10.09, so two are left and
  // the end must come from the count of unfilled children.
  for (int i = 0; i < 12; ++i) asks.push_back({"ARCA", 'S', 10.00 + i * 0.01});
  LoadAllBooks(asks);
  AddSwipe('B', 500, -1);
  // The add sends the first child and each of the first nine finishes sends another. The tenth
  // finish ends the swipe.
  for (int i = 0; i < 10; ++i) FinishChild(0);
  EXPECT_EQ(Children().size(), 10u);
  EXPECT_EQ(cache->GetSwipeOrderCount(), 0);
  ASSERT_EQ(orderHost.swipeReports.size(), 1u);
  EXPECT_EQ(orderHost.swipeReports[0].text, "Done 0 of 500. Stalled.");
  EXPECT_EQ(orderHost.swipeReports[0].summary, "BUY 500 IBM at No limit SWIPE A1");
}

TEST_F(SwipeOrders, MissingBookHoldsTheSwipeUntilTwoSecondsAfterItsRequests) {
  LoadQuote(9.99, 10.00);
  LoadBook("2", {});
  LoadBook("ARB", {{"ARCA", 'S', 10.00}});
  AddSwipe('B', 100, 0.05);
  EXPECT_TRUE(Children().empty());
  // The call returns 1 for the waiting swipe although no child goes out.
  EXPECT_EQ(cache->ProcessSwipeOrdersForSymbol("IBM"), 1);
  EXPECT_TRUE(Children().empty()) << "two books are still missing";
  clock.AdvanceMs(1000);
  cache->RunDueSwipeOrders();
  EXPECT_TRUE(Children().empty());
  // The two steps add up to exactly 2000 ms, which is already enough. The swipe then runs with the
  // books it has.
  clock.AdvanceMs(1000);
  cache->RunDueSwipeOrders();
  EXPECT_EQ(Children(), (ChildList{{"ARCA", 10.00}}));
  cache->RunDueSwipeOrders();
  EXPECT_EQ(Children().size(), 1u) << "a busy swipe waits for its child";
}

TEST_F(SwipeOrders, CancelOfTheSymbolsBuysRemovesItsSwipeAndItsBooks) {
  LoadQuote(9.99, 10.00);
  // The other books stay missing, so the swipe is still waiting and has no child when the cancels
  // arrive.
  LoadBook("2", {});
  AddSwipe('B', 100, 0.05);
  // In these calls '=' cancels sells and '<' cancels buys.
  cache->CancelOpenOrders("IBM", '=', "", 'E', nullptr, nullptr);
  EXPECT_EQ(cache->GetSwipeOrderCount(), 1) << "a sell cancel leaves a buy swipe";
  cache->CancelOpenOrders("", '<', "", 'E', nullptr, nullptr);
  EXPECT_EQ(cache->GetSwipeOrderCount(), 1) << "swipes are cancelled by their symbol";
  EXPECT_NE(cache->FindLevelTwoInfo("IBM"), nullptr);
  cache->CancelOpenOrders("IBM", '<', "", 'E', nullptr, nullptr);
  EXPECT_EQ(cache->GetSwipeOrderCount(), 0);
  EXPECT_EQ(cache->FindSwipeKeyList("IBM"), nullptr);
  EXPECT_EQ(cache->FindLevelTwoInfo("IBM"), nullptr);
  const auto quotes = host.SentOn("quoterqst");
  EXPECT_FALSE(quotes.back()->registering) << "the level 2 quotes are given up";
}

}  // namespace
