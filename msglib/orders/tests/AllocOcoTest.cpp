// Allocations, OCO groups, close orders, order ids and opening positions: their list forms and
// the rules that keep rules apart.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "msglib/orders/AcctAllocMsgs.h"
#include "msglib/orders/OcoMsgs.h"
#include "msglib/orders/OpeningPositionMaintMsgs.h"
#include "msglib/orders/OrderIdMsgs.h"
#include "msglib/orders/TradeAllocMsgs.h"
#include "msglib/orders/tests/MsgTestUtil.h"

namespace {

using ordtest::BodyOf;
using ordtest::Frame;
using ordtest::Receive;

// Returned as a unique_ptr because Items.Add takes the rule over.
std::unique_ptr<CAcctAllocItem> Rule(const char* parent, const char* child, double rate) {
  auto rule = std::make_unique<CAcctAllocItem>();
  rule->Parent = parent;
  rule->Child = child;
  rule->Rate = rate;
  return rule;
}

// Tag 333, the parent, is what starts a new rule, so it is repeated for B2 although both rules
// share parent A. Tags 334 and 165 then belong to the latest 333.
TEST(AcctAllocList, RulesFollowEachOtherWithoutMarkers) {
  CAcctAllocListRplyMsg reply;
  reply.Items.Add(Rule("A", "B1", 50));
  reply.Items.Add(Rule("A", "B2", 50));
  CString frame;
  ASSERT_TRUE(reply.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "333=A~334=B1~165=50~333=A~334=B2~165=50~");
  auto got = Receive<CAcctAllocListRplyMsg>(frame);
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->Items.size(), 2u);
  EXPECT_EQ(got->Items[1]->Child, "B2");
}

// With no 333 to start it, the second rule could not be told from the first on the reading side.
// One such rule refuses the whole reply and leaves no partial frame, even though the rule before
// it is complete.
TEST(AcctAllocList, RuleWithoutParentIsRefused) {
  CAcctAllocListRplyMsg reply;
  reply.Items.Add(Rule("A", "B1", 50));
  reply.Items.Add(Rule("", "B2", 50));
  CString frame;
  EXPECT_FALSE(reply.OrvEncode(frame));
  EXPECT_TRUE(frame.IsEmpty());
}

// The 334=X and 165=9 stand before any 333, so they have no rule to go to. They must neither
// create one nor leak into the first: its child is B1 and its rate 25, not X and 9.
TEST(AcctAllocList, FieldsBeforeTheFirstParentAreDropped) {
  auto got = Receive<CAcctAllocListRplyMsg>(
      CString(Frame(MsgTypes::AcctAllocListRplyMsg, "12=1~334=X~165=9~333=A~334=B1~165=25~")));
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->Items.size(), 1u);
  EXPECT_EQ(got->Items[0]->Parent, "A");
  EXPECT_EQ(got->Items[0]->Child, "B1");
  EXPECT_EQ(got->Items[0]->Rate, 25);
}

// Without a parent the tag 333 is left out, and Object stays empty too, since in this request it
// is filled from Parent.
TEST(AcctAllocMaint, DeleteRequestCarriesActionAndStationOnly) {
  CAcctAllocMaintRqstMsg rqst;
  rqst.Action = 'D';
  rqst.Station = "P7";
  CString frame;
  ASSERT_TRUE(rqst.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "146=D~34=P7~");
  EXPECT_TRUE(rqst.Object.IsEmpty());
}

// Here the parent is written once, ahead of the children, and 334 starts each child. The items'
// own Parent is not sent, so "ignored" is lost and both children come back with P1. A zero rate is
// left out: C2 has no 165, and its rate is read back as the default 0.
TEST(AcctAllocMaint, ChildrenTakeTheMessagesParent) {
  CAcctAllocMaintRqstMsg rqst;
  rqst.Action = 'A';
  rqst.Parent = "P1";
  rqst.Items.Add(Rule("ignored", "C1", 30));
  rqst.Items.Add(Rule("", "C2", 0));
  CString frame;
  ASSERT_TRUE(rqst.OrvEncode(frame));
  EXPECT_EQ(rqst.Object, "P1");
  EXPECT_EQ(BodyOf(frame), "146=A~333=P1~334=C1~165=30~334=C2~");
  auto got = Receive<CAcctAllocMaintRqstMsg>(frame);
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->Items.size(), 2u);
  EXPECT_EQ(got->Items[0]->Parent, "P1");
  EXPECT_EQ(got->Items[1]->Parent, "P1");
  EXPECT_EQ(got->Items[1]->Rate, 0);
}

// Since 334 starts a child, a rule without one would let its 165=70 be read as the rate of C1. The
// whole request is refused instead.
TEST(AcctAllocMaint, RuleWithoutChildIsRefused) {
  CAcctAllocMaintRqstMsg rqst;
  rqst.Parent = "P1";
  rqst.Items.Add(Rule("P1", "C1", 30));
  rqst.Items.Add(Rule("P1", "", 70));
  CString frame;
  EXPECT_FALSE(rqst.OrvEncode(frame));
  EXPECT_TRUE(frame.IsEmpty());
}

// The record numbers are written as a repeated 108 ahead of the lines, and a 0 among them is kept,
// unlike a plain field at its default. Each line stands between 25=32 and 26=32. The two reals
// have different forms: the price keeps 13 decimals here and the rate 12, so 0.0012345678912 goes
// out as 0.001234567891. Fields follow their own fixed order, which is why 476 precedes 477
// although PutCall was set first.
TEST(TradeAlloc, RecordNumbersPrecedeTheLinesZeroIncluded) {
  CTradeAllocRqstMsg rqst;
  rqst.Acct = "ACC1";
  rqst.OrderRecordIds = {0, 17};
  auto line = std::make_unique<CTradeAllocItem>();
  line->ExecPrice = 10.123456789012345;
  line->CommRate = 0.0012345678912;
  line->PutCall = 'C';
  line->OpenClose = 'O';
  line->CoverUncover = 'U';
  rqst.Items.Add(std::move(line));
  CString frame;
  ASSERT_TRUE(rqst.OrvEncode(frame));
  EXPECT_EQ(rqst.Object, "ACC1");
  EXPECT_EQ(BodyOf(frame),
            "54=ACC1~108=0~108=17~25=32~89=10.1234567890123~177=0.001234567891~476=O~477=C~"
            "478=U~26=32~");
}

// The presence of the tag counts, not its value: 394=0 still turns OldClear on. NewClear stays
// false because its tag is absent.
TEST(TradeAlloc, ClearFlagsAreSetByAnyValue) {
  auto got = Receive<CTradeAllocRqstMsg>(
      CString(Frame(MsgTypes::TradeAllocRqstMsg, "3=A1~12=1~394=0~108=5~")));
  ASSERT_NE(got, nullptr);
  EXPECT_TRUE(got->OldClear);
  EXPECT_FALSE(got->NewClear);
  EXPECT_EQ(got->OrderRecordIds, std::vector<int>{5});
}

// Each item sits between its own 25=36 and 26=36. The instrument is written as 308=E although
// nobody set it, and the origin field 85 comes before the first item.
TEST(OcoRequest, ItemsFollowTheOriginFields) {
  COcoMaintRqstMsg rqst;
  rqst.Acct = "ACC1";
  rqst.Action = 'C';
  rqst.OriginPid = "42";
  for (int id : {7, 8, 9}) {
    auto item = std::make_unique<COcoItem>();
    item->OrderRecordId = id;
    rqst.Items.Add(std::move(item));
  }
  CString frame;
  ASSERT_TRUE(rqst.OrvEncode(frame));
  EXPECT_EQ(rqst.Object, "ACC1");
  EXPECT_EQ(BodyOf(frame),
            "54=ACC1~146=C~85=42~25=36~308=E~108=7~26=36~25=36~308=E~108=8~26=36~25=36~308=E~"
            "108=9~26=36~");
}

// The two ways to copy differ: construction from a pointer resets OcoId to 0, so the new item can
// join another group, while the copy constructor keeps 12.
TEST(OcoItem, BuiltFromAnotherItLeavesTheGroupOut) {
  COcoItem source;
  source.Instrument = 'O';
  source.OrderRecordId = 5;
  source.OcoId = 12;
  COcoItem fromPointer(&source);
  EXPECT_EQ(fromPointer.Instrument, 'O');
  EXPECT_EQ(fromPointer.OrderRecordId, 5);
  EXPECT_EQ(fromPointer.OcoId, 0);
  EXPECT_EQ(COcoItem(source).OcoId, 12);
}

TEST(OcoReply, WritesOnlyWhatIsSet) {
  COcoMaintRplyMsg reply;
  reply.Action = 'C';
  reply.OcoId = 3;
  CString frame;
  ASSERT_TRUE(reply.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "146=C~534=3~");
}

// GetNextGiveup gives an empty string until GetFirstGiveup has started the walk, and again once
// the last entry has been returned. GetFirstGiveup starts over at any time. On the wire the
// giveups are a repeated 69, and their order is the order of the AddGiveup calls.
TEST(CloseOrders, GiveupsTravelInOrderAndWalkOnce) {
  CCloseOrdersMsg msg;
  EXPECT_EQ(msg.GetNextGiveup(), "");
  msg.Dest = "NSDQ";
  msg.AddGiveup("GS");
  msg.AddGiveup("MS");
  msg.AddGiveup("JP");
  msg.Gtc = true;
  CString frame;
  ASSERT_TRUE(msg.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "68=NSDQ~69=GS~69=MS~69=JP~581=1~");

  auto got = Receive<CCloseOrdersMsg>(frame);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->GetGiveupCount(), 3);
  EXPECT_EQ(got->GetNextGiveup(), "");
  EXPECT_EQ(got->GetFirstGiveup(), "GS");
  EXPECT_EQ(got->GetNextGiveup(), "MS");
  EXPECT_EQ(got->GetNextGiveup(), "JP");
  EXPECT_EQ(got->GetNextGiveup(), "");
  EXPECT_EQ(got->GetFirstGiveup(), "GS");
}

// A sender that means false has to leave 581 out, since even 581=0 reads as true.
TEST(CloseOrders, AnyGtcValueSetsIt) {
  auto got = Receive<CCloseOrdersMsg>(CString(Frame(MsgTypes::CloseOrdersMsg, "12=1~581=0~")));
  ASSERT_NE(got, nullptr);
  EXPECT_TRUE(got->Gtc);
}

// Encoding copies Acct into Object as a side effect, so the message itself is changed and not just
// the frame.
TEST(OrderIds, ObjectIsTheAccountAndNoConfirmationLeavesItsTagOut) {
  COrderIdMsg ids;
  ids.Acct = "A1";
  ids.ClOrdId = "C1";
  CString frame;
  ASSERT_TRUE(ids.OrvEncode(frame));
  EXPECT_EQ(ids.Object, "A1");
  EXPECT_EQ(BodyOf(frame), "54=A1~56=C1~");
}

// A position or close price of 0 has no tag, and the reader gets 0 back from the field defaults,
// so nothing is lost by leaving them out.
TEST(OpeningPosition, FlatPositionAndZeroPriceAreLeftOut) {
  COpeningPositionMaintRqstMsg rqst;
  rqst.Acct = "A1";
  rqst.Sym = "XYZ";
  rqst.MarkToMkt = 1.5;
  CString frame;
  ASSERT_TRUE(rqst.OrvEncode(frame));
  EXPECT_EQ(rqst.Object, "A1");
  EXPECT_EQ(BodyOf(frame), "54=A1~29=XYZ~533=1.5~");
  auto got = Receive<COpeningPositionMaintRqstMsg>(frame);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->Position, 0);
  EXPECT_EQ(got->ClosePrice, 0);
  EXPECT_EQ(got->MarkToMkt, 1.5);
}

}  // namespace
