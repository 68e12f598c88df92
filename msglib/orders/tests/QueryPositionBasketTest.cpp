// Queries, positions and baskets: account lists, partial decoding, list kinds and compression
// choices, and the default objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "msglib/orders/BasketMsgs.h"
#include "msglib/orders/OrderTradeQueryMsgs.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/tests/MsgTestUtil.h"

namespace {

using ordtest::BodyOf;
using ordtest::Frame;
using ordtest::Receive;

// Builds the header for a handwritten message and receives it. The result is null if reading or
// decoding fails, so callers check it before use.
template <class Msg>
std::unique_ptr<Msg> Received(int type, const std::string& routingAndBody) {
  return Receive<Msg>(CString(Frame(type, routingAndBody)));
}

// A received query reply with two accounts and three items, not yet decoded.
std::unique_ptr<COrderQueryRplyMsg> QueryReplyFrame(const std::string& accounts) {
  // The account block goes between the reply's own fields and its items. The items carry
  // quantities 1, 2 and 3 so that a test can tell them apart.
  std::string body =
      "3=A1~12=1~229=5~127=<~" + accounts + "25=12~60=1~26=12~25=12~60=2~26=12~25=12~60=3~26=12~";
  std::string frame = Frame(MsgTypes::OrderQueryRplyMsg, body);
  CBaseMsg generic;
  if (!generic.OrvReadFrame(frame.data(), static_cast<int>(frame.size()))) return nullptr;
  // Takes over the frame as Receive does but stops short of decoding, leaving the test to choose
  // between DecodeMainBody and OrvDecode.
  return std::make_unique<COrderQueryRplyMsg>(&generic);
}

TEST(QueryReply, AccountsCloseWithEndListOnlyWhenThereAreAny) {
  COrderQueryRplyMsg reply;
  reply.AcctList = {"A1", "A2"};
  CString frame;
  ASSERT_TRUE(reply.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "54=A1~54=A2~24=20~");
  // With no accounts the closing 24=20~ must vanish as well. The same frame string is used again,
  // so the comparison also shows that encoding replaces its old content.
  reply.AcctList.clear();
  reply.Open = true;
  ASSERT_TRUE(reply.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "197=1~");
}

TEST(QueryReply, MainBodyStopsBeforeTheItems) {
  auto withAccounts = QueryReplyFrame("54=A1~54=A2~24=20~");
  ASSERT_NE(withAccounts, nullptr);
  ASSERT_TRUE(withAccounts->DecodeMainBody());
  EXPECT_EQ(withAccounts->AcctList, (std::vector<CString>{"A1", "A2"}));
  // The frame holds three items, yet none is read: the partial decode ends once the accounts are
  // complete.
  EXPECT_TRUE(withAccounts->Items.empty());
  EXPECT_EQ(withAccounts->RqstRecordId, 5);

  // Without accounts there is no 24=20~ to stop at, so the first item's 25=12~ has to end the main
  // body by itself.
  auto noAccounts = QueryReplyFrame("");
  ASSERT_NE(noAccounts, nullptr);
  ASSERT_TRUE(noAccounts->DecodeMainBody());
  EXPECT_TRUE(noAccounts->AcctList.empty());
  EXPECT_TRUE(noAccounts->Items.empty());
  EXPECT_EQ(noAccounts->RqstType, '<');
}

TEST(QueryReply, FullDecodeReadsAccountsAndEveryItem) {
  auto reply = QueryReplyFrame("54=A1~54=A2~24=20~");
  ASSERT_NE(reply, nullptr);
  ASSERT_TRUE(reply->OrvDecode());
  EXPECT_EQ(reply->AcctList.size(), 2u);
  ASSERT_EQ(reply->Items.size(), 3u);
  // Quantity 3 at index 2 shows that the items keep the order they have in the frame.
  EXPECT_EQ(reply->Items[2]->Qty, 3);
}

TEST(QueryOpenFlag, AnyValueSetsItInRequestAndReply) {
  auto rqst = Received<COrderQueryRqstMsg>(MsgTypes::OrderQueryRqstMsg, "3=A1~12=1~197=0~");
  ASSERT_NE(rqst, nullptr);
  // The flag goes by the presence of tag 197 and not by its value, so even 0 turns it on.
  EXPECT_TRUE(rqst->Open);
  auto reply = Received<COrderQueryRplyMsg>(MsgTypes::OrderQueryRplyMsg, "3=A1~12=1~197=0~");
  ASSERT_NE(reply, nullptr);
  EXPECT_TRUE(reply->Open);
}

TEST(QueryRequest, AsksForCompressionAndKeepsAnObjectAlreadySet) {
  CTradeQueryRqstMsg rqst;
  rqst.Acct = "A1";
  // Set although Acct is also set, to show that the account does not overwrite an object chosen by
  // the caller.
  rqst.Object = "DESK";
  CString frame;
  ASSERT_TRUE(rqst.OrvEncode(frame));
  EXPECT_EQ(rqst.Object, "DESK");
  EXPECT_NE(frame.Str().find("267=0000000000~266=1~"), std::string::npos);
}

TEST(QueryReply, CompressedEmptyReplyDecodesEmpty) {
  CTradeQueryRplyMsg reply;
  // There is no account or item to pack, and the reply must still come through the compressed path
  // as an empty one instead of failing.
  reply.Compressed = true;
  CString frame;
  ASSERT_TRUE(reply.OrvEncode(frame));
  auto got = Receive<CTradeQueryRplyMsg>(frame);
  ASSERT_NE(got, nullptr);
  EXPECT_TRUE(got->AcctList.empty());
  EXPECT_TRUE(got->Items.empty());
}

// The count is of significant digits, not decimals. 1234.56789012345 cut to twelve is
// 1234.56789012; cut to ten it is 1234.567890, and the trailing zero is dropped.
TEST(PositionRecord, TwelveDigitsInTheItemTenInTheMessage) {
  CPositionMsg msg;
  msg.Acct = "ACC1";
  msg.Sym = "XYZ";
  msg.DollarsBot = 1234.56789012345;
  msg.Real = -2.5;
  CString frame;
  ASSERT_TRUE(msg.OrvEncode(frame));
  EXPECT_EQ(msg.Object, "ACC1");
  EXPECT_EQ(BodyOf(frame), "54=ACC1~29=XYZ~158=1234.56789~156=-2.5~");

  CPositionItem item;
  item.DollarsBot = 1234.56789012345;
  item.Real = -2.5;
  item.Instrument = 'O';
  CString text;
  item.OrvEncode(text);
  EXPECT_EQ(text.Str(), "158=1234.56789012~156=-2.5~308=O~");
}

TEST(PositionRequest, StationObjectAndDefaultsLeftOut) {
  CPositionRqstMsg rqst;
  rqst.Station = "P7";
  CString frame;
  ASSERT_TRUE(rqst.OrvEncode(frame));
  EXPECT_EQ(rqst.Object, "P7-S");
  EXPECT_EQ(BodyOf(frame), "34=P7~");

  // With no station the object is still formed and consists of the suffix alone.
  CPositionRqstMsg noStation;
  ASSERT_TRUE(noStation.OrvEncode(frame));
  EXPECT_EQ(noStation.Object, "-S");
}

TEST(PositionReply, AnyListKindStartsAPositionItem) {
  auto reply = Received<CPositionRplyMsg>(MsgTypes::PositionRplyMsg,
                                          "3=P7-S~12=1~34=P7~23=16~25=3~54=A1~26=3~24=16~26=17~");
  ASSERT_NE(reply, nullptr);
  ASSERT_EQ(reply->GetPositionItemCount(), 1);
  EXPECT_EQ(reply->GetFirstPositionItem()->Acct, "A1");
  // The reply remembers its place between the two calls, and null marks the end of the list. The
  // item was opened with kind 3 inside a list of kind 16, and counts as a position all the same.
  EXPECT_EQ(reply->GetNextPositionItem(), nullptr);
}

TEST(BasketOrder, IssuesAndQuantityTravelOnlyAboveZero) {
  CBasketOrderMsg order;
  order.OriginPid = "4711";
  // The same -1 is given to two fields with different rules: Issues is dropped because it is not
  // above zero, while Delta is written as 507=-1.
  order.Issues = -1;
  order.Delta = -1;
  CString frame;
  ASSERT_TRUE(order.OrvEncode(frame));
  EXPECT_EQ(order.Object, "4711-S");
  EXPECT_EQ(BodyOf(frame), "507=-1~85=4711~");
}

TEST(BasketUpdate, ObjectIsTheStationsAndStatusZeroTravels) {
  CBasketUpdateMsg update;
  update.Station = "P7";
  // A status of 0 is a value to send, so it must appear as 101=0~ and not be taken for unset.
  update.Status = 0;
  CString frame;
  ASSERT_TRUE(update.OrvEncode(frame));
  EXPECT_EQ(update.Object, "P7-S");
  EXPECT_EQ(BodyOf(frame), "34=P7~101=0~");
}

TEST(BasketOrderList, RequestFlagsTravelAsOneAndAnyValueSetsThem) {
  CBasketOrderListRqstMsg rqst;
  rqst.Orders = rqst.Trades = true;
  CString frame;
  ASSERT_TRUE(rqst.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "518=1~519=1~");
  auto got =
      Received<CBasketOrderListRqstMsg>(MsgTypes::BasketOrderListRqstMsg, "3=-S~12=1~518=0~");
  ASSERT_NE(got, nullptr);
  // 518=0 turns Orders on because its tag is present; 519 is absent, so Trades stays off.
  EXPECT_TRUE(got->Orders);
  EXPECT_FALSE(got->Trades);
}

TEST(BasketOrderList, OrdersPrecedeTradesAndTheMarkChoosesTheList) {
  CBasketOrderListRplyMsg reply;
  // Compression is switched off so that the body can be compared as plain text.
  reply.Compressed = false;
  reply.TradeItems.AddNew()->Qty = 1;
  reply.TradeItems.AddNew()->Qty = 2;
  // Added after the trades but written before them. Kind 12 marks an order and kind 14 a trade.
  reply.OrderItems.AddNew()->Qty = 3;
  CString frame;
  ASSERT_TRUE(reply.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "25=12~60=3~26=12~25=14~60=1~26=14~25=14~60=2~26=14~");

  // Here the trade comes first, so only the kind can send each item to its list. The item of kind
  // 35 goes to neither list: its fields 34 and 513 land in the reply's own Station and
  // BasketRecordId.
  auto got = Received<CBasketOrderListRplyMsg>(
      MsgTypes::BasketOrderListRplyMsg,
      "3=-S~12=1~25=14~60=1~26=14~25=35~34=P9~513=4~26=35~25=12~60=3~26=12~");
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->OrderItems.size(), 1u);
  EXPECT_EQ(got->TradeItems.size(), 1u);
  EXPECT_EQ(got->Station, "P9");
  EXPECT_EQ(got->BasketRecordId, 4);
}

TEST(BasketList, RepliesGoCompressedUnlessTheyHaveNothing) {
  CBasketListRplyMsg empty;
  CString frame;
  ASSERT_TRUE(empty.OrvEncode(frame));
  // Encoding itself turns Compressed off for a reply with nothing in it, so the flag can change
  // under the caller.
  EXPECT_FALSE(empty.Compressed);
  // The length field takes the first 9 characters of the header, and the message type the next 7.
  EXPECT_EQ(frame.Str().substr(9, 7), "2=0155~");

  CBasketListRplyMsg full;
  full.Station = "P7";
  full.Items.AddNew()->BasketName = "B1";
  ASSERT_TRUE(full.OrvEncode(frame));
  // Position 16 is the first character behind the header. A nonzero 267 there marks the compressed
  // form, so the content is checked by receiving it and not by comparing text.
  EXPECT_EQ(frame.Str().substr(16, 15), "267=0000000025~");
  auto got = Receive<CBasketListRplyMsg>(frame);
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->Items.size(), 1u);
  EXPECT_EQ(got->Items[0]->BasketName, "B1");
}

}  // namespace
