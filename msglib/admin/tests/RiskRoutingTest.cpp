/*
 * Checks the records for risk, margin tiers, routing and destinations, alone and inside their
 * messages. The item tests compare the exact text of an encoded item, because a default that is
 * left out must read back as the same value at the other end. The message tests cover the object
 * name that encoding derives, the items that a reply picks out of its begin fields, and
 * compression. The destination list differs from the others: its names are plain repeated fields
 * without framing.
 */
#include <gtest/gtest.h>

#include <string>

#include "msglib/admin/DestListMsgs.h"
#include "msglib/admin/MarginTierMsgs.h"
#include "msglib/admin/RiskListMsgs.h"
#include "msglib/admin/RoutingMsgs.h"
#include "msglib/admin/tests/AdminTestUtil.h"

namespace {

// Gives the text of the item alone; the begin and end fields belong to the list around it and do
// not appear.
template <class Item>
std::string Encoded(const Item& item) {
  CString out;
  item.OrvEncode(out);
  return out.Str();
}

// The two limits treat zero differently. An open order limit of 0 means none and is not sent. For
// the position cost, none is sent as -2, and it is the value 0 that leaves the field out.
TEST(RiskItem, ADefaultRowCarriesOnlyItsPositionCostLimitAndNoOpenOrderLimit) {
  EXPECT_EQ(Encoded(CRiskItem()), "576=-2~");
  // An item from a server that knows neither limit: both read as none.
  CRiskItem item;
  // The 12 characters returned include the item's end field, 26=31~, so a caller can go on right
  // behind the item.
  EXPECT_EQ(item.OrvDecode("54=A1~26=31~"), 12);
  EXPECT_EQ(item.PositionCostLmt, CRiskItem::kNoPositionCostLmt);
  EXPECT_EQ(item.OpenOrderLmt, 0);
  item.OpenOrderLmt = 7;
  // Clear also drops the account read before; the next encoded text no longer starts with field
  // 54.
  item.Clear();
  EXPECT_EQ(item.OpenOrderLmt, 0);
  item.Margin = 0.5;
  item.MarginAdj = 3;
  item.PositionCostLmt = 0;
  EXPECT_EQ(Encoded(item), "389=0.5~390=3~");
  item.OpenOrderLmt = 3;
  EXPECT_EQ(Encoded(item), "389=0.5~390=3~600=3~");
  CRiskItem back;
  back.OrvDecode("600=3~26=31~");
  EXPECT_EQ(back.OpenOrderLmt, 3);
}

// A routing item without field 308 reads as E, which is why E may be left out there while O has to
// be sent. Null names in the constructor simply produce no fields.
TEST(RecordInstrument, MarginTierWritesEveryLetterRoutingItemAllButE) {
  CMarginTierItem tier;
  tier.Instrument = 'E';
  EXPECT_EQ(Encoded(tier), "308=E~");
  EXPECT_EQ(Encoded(CRoutingItem("ARCA", nullptr, 'E')), "68=ARCA~");
  EXPECT_EQ(Encoded(CRoutingItem(nullptr, nullptr, 'O')), "308=O~");
  CRoutingItem decoded;
  decoded.OrvDecode("68=ARCA~26=23~");
  EXPECT_EQ(decoded.Instrument, 'E');
}

// Assignment from an item and from a pointer to one must both carry the instrument. If O were lost
// on the way, the item would go out without field 308 and be read as E.
TEST(RecordInstrument, AssignedRoutingItemTakesTheSourceInstrument) {
  CRoutingItem source("ARCA", "GU", 'O');
  CRoutingItem byReference;
  byReference = source;
  CRoutingItem byPointer;
  byPointer = &source;
  EXPECT_EQ(byReference.Instrument, 'O');
  EXPECT_EQ(byPointer.Instrument, 'O');
  EXPECT_EQ(byPointer.Giveup, "GU");
}

// The object name is filled in while encoding. With both station and account set the station wins,
// giving T1-S; an account alone is used as it is, without a suffix.
TEST(RecordRequests, ObjectNamesDefaultFromStationOrAccount) {
  struct Case {
    CBaseMsg* msg;
    const char* object;
  };
  CRiskListRqstMsg byAcct;
  byAcct.Acct = "A1";
  CRiskListRqstMsg byStation;
  byStation.Station = "T1";
  byStation.Acct = "A1";
  CMarginTierRqstMsg tiers;
  tiers.Station = "T1";
  CRoutingRqstMsg routing;
  routing.Acct = "A1";
  CDestListRqstMsg dests;
  dests.Station = "T1";
  for (const Case& c : {Case{&byAcct, "A1"}, Case{&byStation, "T1-S"}, Case{&tiers, "T1-S"},
                        Case{&routing, "A1"}, Case{&dests, "T1-S"}}) {
    CString frame;
    ASSERT_TRUE(c.msg->OrvEncode(frame));
    EXPECT_EQ(c.msg->Object, c.object);
    EXPECT_FALSE(c.msg->Compressed);
  }
}

// The framing value is ignored: 25=99 opens a routing item in a routing reply, and 25=38 and 25=31
// both open risk items in a risk reply. The reply's own type decides what is built.
TEST(RecordReplies, AnyBeginFieldStartsAnItemOfTheReplysOwnKind) {
  auto routing = Receive<CRoutingRplyMsg>(
      MakeFrame(MsgTypes::RoutingRplyMsg, "54=A1~25=99~68=ARCA~69=GU~26=99~"));
  ASSERT_TRUE(routing && routing->OrvDecode());
  ASSERT_EQ(routing->GetRoutingCount(), 1);
  EXPECT_EQ(routing->GetFirstRouting()->Dest, "ARCA");
  EXPECT_EQ(routing->GetNextRouting(), nullptr);

  auto risk = Receive<CRiskListRplyMsg>(
      MakeFrame(MsgTypes::RiskListRplyMsg, "25=38~388=IBM~26=38~25=31~388=MSFT~26=31~"));
  ASSERT_TRUE(risk && risk->OrvDecode());
  ASSERT_EQ(risk->GetRiskItemCount(), 2);
  EXPECT_EQ(risk->GetFirstRiskItem()->Product, "IBM");
}

// Encoding itself switches the flag off when there are no tiers, as the trade point table does.
TEST(RecordReplies, EmptyMarginTierReplyGoesOutUncompressed) {
  CMarginTierRplyMsg m;
  EXPECT_TRUE(m.Compressed);
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_FALSE(m.Compressed);
  EXPECT_EQ(BodyOf(frame), "");
}

// The two tiers differ only in their side, so finding S at index 1 shows that both arrived and
// kept their order.
TEST(RecordReplies, MarginTiersTravelCompressed) {
  CMarginTierRplyMsg m;
  m.Station = "T1";
  for (char side : {'B', 'S'}) {
    m.MarginTiers.push_back(std::make_unique<CMarginTierItem>());
    m.MarginTiers.back()->Side = side;
    m.MarginTiers.back()->FloorPrice = 5;
  }
  auto back = RoundTrip(m);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->Compressed);
  ASSERT_EQ(back->MarginTiers.size(), 2u);
  EXPECT_EQ(back->MarginTiers[1]->Side, 'S');
  EXPECT_EQ(back->Station, "T1");
}

// The comparison respects case: the second ARCA is dropped and arca is kept, which makes two.
TEST(DestList, AddDestKeepsOneOfEachExactName) {
  CDestListRplyMsg m;
  m.AddDest("ARCA");
  m.AddDest("ARCA");
  m.AddDest("arca");
  EXPECT_EQ(m.GetDestCount(), 2);
}

// The two kinds of destination keep separate tags, 68 and 312, and their own lists.
TEST(DestList, NamesTravelAsRepeatedFieldsInOrder) {
  CDestListRplyMsg m;
  m.Station = "T1";
  m.AddDest("ARCA");
  m.AddDest("NSDQ");
  m.BulletDests.push_back("BX1");
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "34=T1~68=ARCA~68=NSDQ~312=BX1~");
}

// The empty name is put in directly, not through AddDest. The one behind it must still arrive, so
// the result has two names instead of three.
TEST(DestList, EmptyNameIsLeftOutSoTheReceiverCanReadTheRest) {
  CDestListRplyMsg m;
  m.Dests = {"ARCA", "", "NSDQ"};
  auto back = RoundTrip(m);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Dests, (std::vector<CString>{"ARCA", "NSDQ"}));
}

// Decoding keeps repeated names, unlike AddDest. Past the end the iteration returns an empty text,
// again on each further call, so an empty name inside the list would look like its end to a loop
// that stops there.
TEST(DestList, ReceivedDuplicatesAreKeptAndIterationEndsEmpty) {
  auto m = Receive<CDestListRplyMsg>(MakeFrame(MsgTypes::DestListRplyMsg, "68=ARCA~68=ARCA~"));
  ASSERT_TRUE(m && m->OrvDecode());
  EXPECT_EQ(m->GetFirstDest(), "ARCA");
  EXPECT_EQ(m->GetNextDest(), "ARCA");
  EXPECT_EQ(m->GetNextDest(), "");
  EXPECT_EQ(m->GetNextDest(), "");
  CDestListRplyMsg empty;
  EXPECT_EQ(empty.GetFirstDest(), "");
}

}  // namespace
