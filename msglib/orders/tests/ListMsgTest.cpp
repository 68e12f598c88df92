/*
 * Checks the order and trade list messages: what a request asks for, how a reply is compressed,
 * paged and walked, and how its items are read back. Most tests encode a message, compare the raw
 * text or bytes, then pass the frame to Receive for a typed message. Where the encoder would not
 * produce the wanted input, Frame builds one from hand-written text. Receive gives null when
 * decoding fails, so the tests check its result before using it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/tests/MsgTestUtil.h"

namespace {

using ordtest::BodyOf;
using ordtest::Frame;
using ordtest::Receive;

// The bytes behind the routing part of a compressed frame: the zlib stream.
std::string PackedBody(const CString& frame) {
  // The body begins after the first "~12=1~", which is six characters long, hence the + 6. The
  // frame has to contain that marker.
  const std::string& s = frame.Str();
  return s.substr(s.find("~12=1~") + 6);
}

std::unique_ptr<COrderUpdateItem> OrderItem(int recordId) {
  auto item = std::make_unique<COrderUpdateItem>();
  item->RecordId = recordId;
  item->Acct = "A1";
  item->Sym = "XYZ";
  item->Qty = 100;
  item->LmtPrice = 25.5;
  item->Status = OrderStatus::New;
  return item;
}

// Skipping 16 characters leaves out the start of the frame and its tag 2 field, so the comparison
// begins at 267. Object is built from the station, T1 giving T1-S. RqstType and RecordCnt are not
// in the body because they are at their defaults, and the reader restores them from there.
TEST(ListRequest, AsksForACompressedReplyWithAPlainBody) {
  COrderListRqstMsg rqst;
  rqst.Station = "T1";
  CString frame;
  ASSERT_TRUE(rqst.OrvEncode(frame));
  EXPECT_EQ(rqst.Object, "T1-S");
  EXPECT_EQ(frame.Str().substr(16), "267=0000000000~266=1~3=T1-S~690=1~12=1~34=T1~");

  auto received = Receive<COrderListRqstMsg>(frame);
  ASSERT_NE(received, nullptr);
  EXPECT_EQ(received->Station, "T1");
  EXPECT_EQ(received->RqstType, '>');
  EXPECT_EQ(received->RecordCnt, kNoRecordLimit);
}

// The station fills Object only when it is empty; a value the caller has set wins.
TEST(ListRequest, ObjectAlreadySetIsKept) {
  CTradeListRqstMsg rqst;
  rqst.Station = "T1";
  rqst.Object = "OTHER";
  CString frame;
  ASSERT_TRUE(rqst.OrvEncode(frame));
  EXPECT_EQ(rqst.Object, "OTHER");
}

// Unlike the flags that any value turns on, this one is true for 115=1 alone: "0" and "yes" both
// read as false.
TEST(ListRequest, PriorTradingDateIsReadOnlyFromOne) {
  CTradeListRqstMsg rqst;
  rqst.PriorTradingDate = true;
  rqst.RecordCnt = 250;
  CString frame;
  ASSERT_TRUE(rqst.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "115=1~128=250~");
  for (const char* value : {"0", "yes"}) {
    auto received = Receive<CTradeListRqstMsg>(
        CString(Frame(MsgTypes::TradeListRqstMsg, "3=X-S~12=1~115=" + std::string(value) + "~")));
    ASSERT_NE(received, nullptr);
    EXPECT_FALSE(received->PriorTradingDate) << value;
  }
}

// The two lists are packed at different levels, but the level matters only to the writer: the
// reader unpacks both streams the same way, as the second half of the test shows.
TEST(ListReplyCompression, OrderListUsesTheDefaultLevelTradeListLevelNine) {
  COrderListRplyMsg orders;
  orders.Compressed = true;
  orders.AddOrderUpdateItem(OrderItem(1));
  CString orderFrame;
  ASSERT_TRUE(orders.OrvEncode(orderFrame));
  // The second byte of a zlib stream records the level class: 9C default, DA best.
  EXPECT_EQ(PackedBody(orderFrame).substr(0, 2), "\x78\x9C");

  CTradeListRplyMsg trades;
  trades.Compressed = true;
  trades.AddTradeUpdateItem(std::make_unique<CTradeUpdateItem>());
  trades.Station = "T1";
  CString tradeFrame;
  ASSERT_TRUE(trades.OrvEncode(tradeFrame));
  EXPECT_EQ(PackedBody(tradeFrame).substr(0, 2), "\x78\xDA");

  auto gotOrders = Receive<COrderListRplyMsg>(orderFrame);
  ASSERT_NE(gotOrders, nullptr);
  ASSERT_EQ(gotOrders->GetOrderUpdateItemCount(), 1);
  EXPECT_EQ(gotOrders->Items()[0]->Sym, "XYZ");
  auto gotTrades = Receive<CTradeListRplyMsg>(tradeFrame);
  ASSERT_NE(gotTrades, nullptr);
  EXPECT_EQ(gotTrades->GetTradeUpdateItemCount(), 1);
  EXPECT_EQ(gotTrades->Station, "T1");
}

// With no items there is nothing to pack, so encoding switches Compressed off in the message
// itself and writes a plain frame that ends at 12=1. Tag 690 is still present. The comparison
// starts at tag 2, behind the first nine characters.
TEST(ListReplyCompression, EmptyReplyGoesPlainAndDecodesEmpty) {
  COrderListRplyMsg reply;
  reply.Compressed = true;
  CString frame;
  ASSERT_TRUE(reply.OrvEncode(frame));
  EXPECT_FALSE(reply.Compressed);
  EXPECT_EQ(frame.Str().substr(9), "2=0022~267=0000000000~266=1~690=1~12=1~");
  auto received = Receive<COrderListRplyMsg>(frame);
  ASSERT_NE(received, nullptr);
  EXPECT_EQ(received->GetOrderUpdateItemCount(), 0);
}

TEST(ListReplyCompression, DamagedStreamFailsTheDecode) {
  COrderListRplyMsg reply;
  reply.Compressed = true;
  reply.AddOrderUpdateItem(OrderItem(1));
  CString frame;
  ASSERT_TRUE(reply.OrvEncode(frame));
  // XOR with a non-zero value is certain to change the byte. With the stream running to the end of
  // the frame, this byte lies in the four-byte checksum that closes a zlib stream, so unpacking
  // must report an error even if the data before it is intact.
  frame.Str()[frame.GetLength() - 3] ^= 0x55;
  EXPECT_EQ(Receive<COrderListRplyMsg>(frame), nullptr);
}

// `last` is the answer expected from IsLastPage on the received reply.
struct PageCase {
  int items;
  int pageSize;
  bool last;
};

class ListPaging : public ::testing::TestWithParam<PageCase> {};

// Both lists page alike: a short page, an empty one or one without a page size ends the load,
// so a reader never asks for the same empty page again.
TEST_P(ListPaging, AShortEmptyOrUnsizedPageIsTheLast) {
  const PageCase& c = GetParam();
  COrderListRplyMsg orders;
  CTradeListRplyMsg trades;
  // Only the order list is packed, so paging is checked on a compressed and on a plain reply in
  // the same run.
  orders.Compressed = true;
  orders.RqstRecordCnt = trades.RqstRecordCnt = c.pageSize;
  // Record ids run from 1001 upwards, which makes the last one 1000 plus the item count: 250 items
  // end at 1250. An empty page has no last record and gives 0.
  for (int i = 1; i <= c.items; ++i) {
    orders.AddOrderUpdateItem(OrderItem(1000 + i));
    auto trade = std::make_unique<CTradeUpdateItem>();
    trade->RecordId = 1000 + i;
    trades.AddTradeUpdateItem(std::move(trade));
  }
  CString orderFrame, tradeFrame;
  ASSERT_TRUE(orders.OrvEncode(orderFrame));
  ASSERT_TRUE(trades.OrvEncode(tradeFrame));
  auto receivedOrders = Receive<COrderListRplyMsg>(orderFrame);
  auto receivedTrades = Receive<CTradeListRplyMsg>(tradeFrame);
  ASSERT_NE(receivedOrders, nullptr);
  ASSERT_NE(receivedTrades, nullptr);
  EXPECT_EQ(receivedOrders->GetOrderUpdateItemCount(), c.items);
  // The page size must travel with the reply, including 0 and negative values, because the reader
  // judges the page from the reply alone.
  EXPECT_EQ(receivedOrders->RqstRecordCnt, c.pageSize);
  EXPECT_EQ(receivedOrders->IsLastPage(), c.last);
  EXPECT_EQ(receivedTrades->IsLastPage(), c.last);
  EXPECT_EQ(receivedOrders->LastRecordId(), c.items ? 1000 + c.items : 0);
  EXPECT_EQ(receivedTrades->LastRecordId(), c.items ? 1000 + c.items : 0);
}

// Only a page with at least as many items as were asked for leaves more to load: 250 and 251 of
// 250 do, 249 does not. Without a positive page size the count does not matter, so 3 items with
// size 0 are already the last page.
INSTANTIATE_TEST_SUITE_P(Sizes, ListPaging,
                         ::testing::Values(PageCase{250, 250, false}, PageCase{251, 250, false},
                                           PageCase{249, 250, true}, PageCase{0, 250, true},
                                           PageCase{0, 0, true}, PageCase{3, 0, true},
                                           PageCase{0, -1, true},
                                           PageCase{0, kNoRecordLimit, true}));

// GetNext gives null before GetFirst has been called and again after the last item; GetFirst gives
// null on an empty reply.
TEST(ListReplyItems, FirstAndNextWalkTheItemsInOrder) {
  CTradeListRplyMsg reply;
  EXPECT_EQ(reply.GetNextTradeUpdateItem(), nullptr);
  EXPECT_EQ(reply.GetFirstTradeUpdateItem(), nullptr);
  for (int id : {1, 2, 3}) {
    auto item = std::make_unique<CTradeUpdateItem>();
    item->RecordId = id;
    reply.AddTradeUpdateItem(std::move(item));
  }
  EXPECT_EQ(reply.GetFirstTradeUpdateItem()->RecordId, 1);
  EXPECT_EQ(reply.GetNextTradeUpdateItem()->RecordId, 2);
  EXPECT_EQ(reply.GetNextTradeUpdateItem()->RecordId, 3);
  EXPECT_EQ(reply.GetNextTradeUpdateItem(), nullptr);
}

// The markers carry kind 14, which is the trade item's, yet an order item is made. The class of
// the reply decides the item type, not the number in the marker.
TEST(ListReplyItems, AnyBeginListItemStartsAnItemOfTheRepliesKind) {
  auto reply = Receive<COrderListRplyMsg>(
      CString(Frame(MsgTypes::OrderListRplyMsg, "3=T1-S~12=1~25=14~60=7~26=14~")));
  ASSERT_NE(reply, nullptr);
  ASSERT_EQ(reply->GetOrderUpdateItemCount(), 1);
  EXPECT_EQ(reply->Items()[0]->Qty, 7);
}

// The second item has an empty value for 60, which is malformed. Decoding stops there, so the
// well-formed third item is not read and the count is 1. The frame is read by hand here because
// Receive would give null on failure and the partly filled reply could not be examined.
TEST(ListReplyItems, MalformedItemFailsAndKeepsTheEarlierOnes) {
  CBaseMsg generic;
  std::string frame = Frame(MsgTypes::TradeListRplyMsg,
                            "3=T1-S~12=1~25=14~60=7~26=14~25=14~60=~26=14~25=14~60=8~26=14~");
  ASSERT_TRUE(generic.OrvReadFrame(frame.data(), static_cast<int>(frame.size())));
  CTradeListRplyMsg reply(&generic);
  EXPECT_FALSE(reply.OrvDecode());
  ASSERT_EQ(reply.GetTradeUpdateItemCount(), 1);
  EXPECT_EQ(reply.Items()[0]->Qty, 7);
}

// Tag 239 exists both in the base's routing part and in the reply's own fields. Found behind 12=1
// it belongs to the reply, and the base's VezNo must stay 0.
TEST(ListReplyVezNo, TheBodysValueIsTheReplysOwn) {
  auto reply =
      Receive<CTradeListRplyMsg>(CString(Frame(MsgTypes::TradeListRplyMsg, "3=T1-S~12=1~239=5~")));
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->VezNo, 5);
  EXPECT_EQ(reply->CBaseMsg::VezNo, 0);
}

}  // namespace
