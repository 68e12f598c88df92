/*
 * Exercises the cache's ways of cancelling open orders: by symbol and side family, by price,
 * across classes, and on a request from a local program. A test usually fills the cache through
 * AddOpenOrder, runs one cancel call and reads back with CancelledIds the numbers that went out.
 * The sent messages pile up in host.sent, so a test with several phases empties it and calls
 * ForgetRequests before it cancels the same orders again. Questions and replies to programs are
 * recorded by orderHost, which also supplies the user's yes or no.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "manager/core/checks/tests/OrderServicesTestSupport.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "utility/MsgEnums.h"

namespace {

// Keeps the order of the collected list, so comparing the result with a case's numbers also checks
// the sequence in which orders were gathered. The pointers are followed unchecked and must not be
// null.
std::vector<int> IdsOf(const std::vector<COrderUpdateItem*>& orders) {
  std::vector<int> ids;
  for (const COrderUpdateItem* order : orders) ids.push_back(order->RecordId);
  return ids;
}

// Order numbers follow the positions in sides, which makes the expected lists readable: '<' takes
// 1 to 3 (B, C, M), '=' takes 4 and 5 (S, P), '>' takes 6 and 7 (T, E), '?' joins the last two
// families and ';' takes the lot. An unknown mode such as 'x' selects nothing.
TEST_F(OrderServices, CancelModesSelectTheirSideFamilies) {
  const char sides[] = {'B', 'C', 'M', 'S', 'P', 'T', 'E'};
  for (int i = 0; i < 7; ++i) AddOpenOrder(i + 1, "IBM", sides[i]);
  const struct {
    char mode;
    std::vector<int> ids;
  } cases[] = {
      {';', {1, 2, 3, 4, 5, 6, 7}}, {'<', {1, 2, 3}}, {'=', {4, 5}}, {'>', {6, 7}},
      {'?', {4, 5, 6, 7}},          {'x', {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.mode));
    std::vector<COrderUpdateItem*> collected;
    // With a list passed in, the call gathers orders instead of sending cancels. The seven orders
    // therefore stay open and can serve all the cases.
    cache->CancelOpenOrders("IBM", c.mode, "", 'E', nullptr, &collected);
    EXPECT_EQ(IdsOf(collected), c.ids);
  }
  EXPECT_TRUE(CancelledIds().empty()) << "a collecting list sends nothing";
}

// Orders 2 to 7 each miss exactly one condition of the first call: another account, another
// symbol, a filtered station, a leg flag, the order being changed, and another class. Order 1
// alone meets them all, so a condition that stops working shows up as its own extra number.
TEST_F(OrderServices, OnlyNumberedVisibleSingleOrdersOfTheSymbolAndAccountAreCancelled) {
  AddOpenOrder(1, "IBM", 'B');
  AddOpenOrder(2, "IBM", 'B', 10, 'E', "A2");
  AddOpenOrder(3, "MSFT", 'B');
  AddOpenOrder(4, "IBM", 'B')->Station = host.filteredStation;
  AddOpenOrder(5, "IBM", 'B')->OrderFlags2 = 0x10;  // a leg of a multi-leg order
  AddOpenOrder(6, "IBM", 'B');
  AddOpenOrder(7, "IBM", 'B', 10, 'O');
  COrderMsg changing;
  // The order passed as the fifth argument is spared by its number. The second call passes null
  // there, and 6 is then cancelled like the others.
  changing.RecordId = 6;
  cache->CancelOpenOrders("IBM", ';', "A1", 'E', &changing, nullptr);
  EXPECT_EQ(CancelledIds(), (std::vector<int>{1}));

  host.sent.clear();
  ForgetRequests();
  // Dropping the symbol and account lets 2 and 3 in; the station, leg and class conditions still
  // hold back 4, 5 and 7.
  cache->CancelOpenOrders("", '<', "", 'E', nullptr, nullptr);
  EXPECT_EQ(CancelledIds(), (std::vector<int>{1, 2, 3, 6}))
      << "no symbol and no account: every cancellable buy of the class";
}

// A cancel may wait for the send rate or show a notice while messages are served; a new order
// list arriving then frees every order record. The orders still to cancel are found again by
// number; one the new list no longer holds open is left alone.
TEST_F(OrderServices, ANewOrderListDuringACancelLeavesTheRestFoundAgainByNumber) {
  bool reloaded = false;
  std::vector<int> stillOpen;
  // Plays the part of a new order list arriving inside the first send. The flag is set before the
  // reload, so later sends of the same cancel pass straight through and the list is replaced once
  // per phase.
  host.afterServerSend = [&] {
    if (std::exchange(reloaded, true)) return;
    cache->ClearOrders('E');
    for (int id : stillOpen) AddOpenOrder(id, "IBM", 'B');
  };
  for (int id : {1, 2, 3}) AddOpenOrder(id, "IBM", 'B');
  stillOpen = {2, 3};
  cache->CancelOpenOrders("IBM", ';', "", 'E', nullptr, nullptr);
  EXPECT_EQ(CancelledIds(), (std::vector<int>{1, 2, 3}));

  host.sent.clear();
  ForgetRequests();
  cache->ClearOrders('E');
  for (int id : {4, 5, 6}) AddOpenOrder(id, "IBM", 'B');
  reloaded = false;
  // After 4 is sent the list holds just 6. A loop that went on with its old pointers would read
  // freed records here, while a lookup by number finds nothing for 5 and moves on to 6.
  stillOpen = {6};
  cache->CancelClassOrders('E');
  EXPECT_EQ(CancelledIds(), (std::vector<int>{4, 6})) << "5 is no longer open";
  // The callback refers to locals of this test by reference, and host outlives them, so it is
  // detached before they go out of scope.
  host.afterServerSend = nullptr;
}

// The stored order is a sell, yet the message carries side 0: a cancel identifies its order by
// number, account and class and does not repeat the order's terms.
TEST_F(OrderServices, CancelGoesOutWithOnlyTheCancelReasonAndTheOrdersIds) {
  COrderUpdateItem* order = AddOpenOrder(42, "IBM", 'S', 10, 'O', "ACC9");
  cache->CancelOrder(order, 'O');
  const auto sent = ServerOrders();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->Reasons, (std::vector<MsgReasons>{MsgReasons::Cancel}));
  EXPECT_EQ(sent[0]->Instrument, 'O');
  EXPECT_EQ(sent[0]->RecordId, 42);
  EXPECT_EQ(sent[0]->Acct, "ACC9");
  EXPECT_EQ(sent[0]->Source, 'M');
  EXPECT_EQ(sent[0]->OriginPid, host.userId);
  EXPECT_EQ(sent[0]->Side, 0) << "the cancel names no side";

  host.sent.clear();
  ForgetRequests();
  host.mainConnection = false;
  cache->CancelOrder(order, 'O');
  EXPECT_TRUE(ServerOrders().empty()) << "without the main connection nothing is written";
}

// For buys the best price is the highest, for sells the lowest. Orders 1 and 2 differ by 5e-11,
// under the 1e-10 tolerance, and so share the top buy level; 4 and 5 share 11.0 although their
// side letters differ. The least aggressive are 3 at 9.99 and 6 at 12.0.
TEST_F(OrderServices, AggressivenessCancelsTakeEveryOrderAtTheBestPriceOfEachSide) {
  AddOpenOrder(1, "IBM", 'B', 10.0);
  AddOpenOrder(2, "IBM", 'B', 10.00000000005);  // the same price level within 1e-10
  AddOpenOrder(3, "IBM", 'B', 9.99);
  AddOpenOrder(4, "IBM", 'S', 11.0);
  AddOpenOrder(5, "IBM", 'T', 11.0);
  AddOpenOrder(6, "IBM", 'S', 12.0);
  // A stop-limit order priced 0 would be the lowest buy if it were ranked, and would displace
  // order 3 in the last case.
  AddOpenOrder(7, "IBM", 'B', 0)->PriceType = static_cast<int>(PriceTypes::LmtStp);
  AddOpenOrder(8, "MSFT", 'B', 50.0);
  // The last argument of the most aggressive cancel picks the sides: 54 both, 55 buys, 56 sells.
  const struct {
    const char* name;
    void (*run)(CBaseCache&);
    std::vector<int> ids;
  } cases[] = {
      {"most, both",
       [](CBaseCache& c) { c.CancelMostAggressiveOrders("IBM", 'E', 54); },
       {1, 2, 4, 5}},
      {"most, buys", [](CBaseCache& c) { c.CancelMostAggressiveOrders("IBM", 'E', 55); }, {1, 2}},
      {"most, sells", [](CBaseCache& c) { c.CancelMostAggressiveOrders("IBM", 'E', 56); }, {4, 5}},
      {"least", [](CBaseCache& c) { c.CancelLeastAggressiveOrders("IBM", 'E'); }, {3, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.sent.clear();
    ForgetRequests();
    c.run(*cache);
    std::vector<int> ids = CancelledIds();
    // Sorted because the cases state which orders go out, not in what sequence.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, c.ids);
  }
}

// A market order has price 0 but ranks above the limit of 10.0, so price alone does not decide the
// ranking.
TEST_F(OrderServices, MarketBuyIsTheMostAggressiveUnlessItsFlagKeepsItOut) {
  AddOpenOrder(1, "IBM", 'B', 10.0);
  COrderUpdateItem* market = AddOpenOrder(2, "IBM", 'B', 0);
  market->PriceType = static_cast<int>(PriceTypes::Mkt);
  cache->CancelMostAggressiveOrders("IBM", 'E', 55);
  EXPECT_EQ(CancelledIds(), (std::vector<int>{2}));

  host.sent.clear();
  ForgetRequests();
  // With this flag the market order drops out of both rankings. Order 1 is then the best and the
  // worst buy at once, and host.sent, not emptied between the two calls, shows it twice.
  market->OrderFlags |= 0x20000;
  cache->CancelMostAggressiveOrders("IBM", 'E', 55);
  ForgetRequests();
  cache->CancelLeastAggressiveOrders("IBM", 'E');
  EXPECT_EQ(CancelledIds(), (std::vector<int>{1, 1}));
}

// Orders 1 to 4 cover the classes E, F, O and X, which are cancelled; order 5, of class B, stays.
// The swipe's key list must disappear along with the count.
TEST_F(OrderServices, CancelEverythingLeavesLocateOrdersAndDropsSwipes) {
  AddOpenOrder(1, "IBM", 'B', 10, 'E');
  AddOpenOrder(2, "ES", 'B', 10, 'F');
  AddOpenOrder(3, "IBM", 'B', 10, 'O');
  AddOpenOrder(4, "EUR/USD", 'B', 10, 'X');
  AddOpenOrder(5, "IBM", 'E', 10, 'B');
  COrderMsg parent;
  parent.Sym = "IBM";
  parent.TempId = "T-9";
  parent.ExecBroker = "NOLIST";
  cache->AddSwipeOrder(&parent);
  ASSERT_EQ(cache->GetSwipeOrderCount(), 1);

  cache->CancelAllInstrumentOrders();
  EXPECT_EQ(CancelledIds(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(cache->GetSwipeOrderCount(), 0);
  EXPECT_EQ(cache->FindSwipeKeyList("IBM"), nullptr);
}

// The account lies between the underscore and the last two characters. "IBM_ACC1xE" has 10
// characters with the underscore at 3, leaving 10 - 2 - 4 = 4 for "ACC1"; "IBM_xO" leaves 0, a
// valid empty account; "ABCD_E" would leave -1 and is refused.
TEST(CancelRequestParsing, SymbolAccountAndClassComeFromTheirPlacesOrNothingAtAll) {
  const struct {
    const char* value;
    bool ok;
    const char* sym;
    const char* acct;
    char instrument;
  } cases[] = {
      {"IBM_ACC1xE", true, "IBM", "ACC1", 'E'},
      {"IBM_xO", true, "IBM", "", 'O'},
      {"_ACC1xE", true, "", "ACC1", 'E'},
      {"ABCD_E", false, "", "", 0},  // no room for the account: never a negative length
      {"AB_E", false, "", "", 0},
      {"IBMACC1xE", false, "", "", 0},
      {"", false, "", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    CString sym, acct;
    char instrument = 0;
    ASSERT_EQ(CBaseCache::ParseCancelRequest(c.value, sym, acct, instrument), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(sym, c.sym);
    EXPECT_EQ(acct, c.acct);
    EXPECT_EQ(instrument, c.instrument);
  }
}

// Action 60 asks for buys and 59 for both sides. Under 60 with account ACC1, order 2 fails on its
// side and order 3 on its account, leaving 1. Refusing the question stops the cancels but not the
// reply, action 15.
TEST_F(OrderServices, LocalProgramsCancelRequestAsksFirstWhenTheOptionIsOn) {
  AddOpenOrder(1, "IBM", 'B', 10, 'E', "ACC1");
  AddOpenOrder(2, "IBM", 'S', 10, 'E', "ACC1");
  AddOpenOrder(3, "IBM", 'B', 10, 'E', "ACC2");
  host.settings.Misc.MultiCxlConfirm = true;
  CGeneralMsg request;
  request.Action = 60;
  request.Value = "IBM_ACC1xE";

  orderHost.answerYes = false;
  cache->OnCancelOrdersGeneralMsg(&request, nullptr);
  ASSERT_EQ(orderHost.questions.size(), 1u);
  EXPECT_EQ(orderHost.questions[0].text, "Cancel all buy orders in IBM?");
  EXPECT_EQ(orderHost.questions[0].caption, "Cancel All buy Orders");
  EXPECT_TRUE(CancelledIds().empty());
  EXPECT_EQ(orderHost.generalActions, (std::vector<int>{15})) << "the program hears back anyway";

  orderHost.answerYes = true;
  cache->OnCancelOrdersGeneralMsg(&request, nullptr);
  EXPECT_EQ(CancelledIds(), (std::vector<int>{1}));

  host.sent.clear();
  ForgetRequests();
  host.settings.Misc.MultiCxlConfirm = false;
  request.Action = 59;
  request.Value = "IBM_xE";
  cache->OnCancelOrdersGeneralMsg(&request, nullptr);
  EXPECT_EQ(orderHost.questions.size(), 2u) << "no question with the option off";
  EXPECT_EQ(CancelledIds(), (std::vector<int>{1, 2, 3})) << "no account: every account";
}

// The open order carries the symbol in front of the underscore, so a lenient parser would cancel
// it. Unlike a refused question, a malformed request gets no reply to the program, just a log
// entry.
TEST_F(OrderServices, MalformedCancelRequestDoesNothingButSaysSo) {
  AddOpenOrder(1, "ABCD", 'B');
  CGeneralMsg request;
  request.Action = 59;
  request.Value = "ABCD_E";
  cache->OnCancelOrdersGeneralMsg(&request, nullptr);
  EXPECT_TRUE(CancelledIds().empty());
  EXPECT_TRUE(orderHost.generalActions.empty());
  EXPECT_FALSE(host.log.empty());
}

// generalActions is not emptied between the calls: one 15 belongs to the no and one to the yes.
TEST_F(OrderServices, CancelAllRequestRunsOnYesAndAlwaysAnswers) {
  AddOpenOrder(1, "IBM", 'B');
  host.settings.Misc.MultiCxlConfirm = true;
  orderHost.answerYes = false;
  cache->OnCancelAllGeneralMsg(nullptr, nullptr);
  EXPECT_TRUE(CancelledIds().empty());
  orderHost.answerYes = true;
  cache->OnCancelAllGeneralMsg(nullptr, nullptr);
  EXPECT_EQ(CancelledIds(), (std::vector<int>{1}));
  EXPECT_EQ(orderHost.generalActions, (std::vector<int>{15, 15}));
}

// The option stays on for both calls, so the third argument alone decides whether the user is
// asked; the question count stays at 1.
TEST_F(OrderServices, AskedSwipeCancelKeepsTheSwipesOnNo) {
  COrderMsg parent;
  parent.Sym = "IBM";
  parent.TempId = "T-9";
  cache->AddSwipeOrder(&parent);
  host.settings.Misc.MultiCxlConfirm = true;
  orderHost.answerYes = false;
  cache->CancelAllSwipeOrders(nullptr, nullptr, true);
  EXPECT_EQ(cache->GetSwipeOrderCount(), 1);
  cache->CancelAllSwipeOrders(nullptr, nullptr, false);
  EXPECT_EQ(cache->GetSwipeOrderCount(), 0) << "without the ask flag there is no question";
  EXPECT_EQ(orderHost.questions.size(), 1u);
}

}  // namespace
