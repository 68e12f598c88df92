/*
 * Checks the account maintenance request and reply on the wire: which fields a frame carries, how
 * masks behave when absent, how list items are sorted and how compression is chosen. Tests either
 * encode a message and compare the frame's text, or hand a frame written by hand to Receive and
 * decode it. RoundTrip does both in turn.
 */
#include <gtest/gtest.h>

#include <string>

#include "msglib/admin/AcctMaintRplyMsg.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/admin/tests/AdminFill.h"
#include "msglib/admin/tests/AdminTestUtil.h"
#include "msglib/core/BodyCompression.h"

namespace {

// The masks are sent even at their defaults, so this text ends the body of each default request.
// The values are runs of low bits: 536870911 is bits 0-28 and 268435455 is bits 0-27.
constexpr const char* kDefaultMasks =
    "296=536870911~302=2147483647~442=2147483647~535=268435455~537=0~";

// The body of a compressed frame, inflated.
std::string InflatedBody(const CString& frame, int origLen) {
  // An inflate that fails is reported but does not stop the test; the comparison that follows then
  // fails as well.
  std::string packed = BodyOf(frame);
  std::string body;
  EXPECT_TRUE(OrvZlibInflate(packed, origLen, body));
  return body;
}

TEST(AcctMaint, ChangeRequestCarriesEveryMaskCompressed) {
  CAcctMaintRqstMsg m;
  m.Action = 'C';
  m.Acct = "A1";
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(m.Object, "-ALLACCTS-");
  EXPECT_TRUE(m.Compressed);
  std::string routing = RoutingOf(frame, kCompressedHeaderLen);
  EXPECT_NE(routing.find("492=502~"), std::string::npos);
  EXPECT_NE(routing.find("266=1~"), std::string::npos);
  // The first two fields take 9 + 7 = 16 characters, and the length in field 1 counts what comes
  // after them. Field 267 adds 15 and holds the body's size before compression.
  EXPECT_EQ(frame.Str().substr(0, kCompressedHeaderLen),
            FormatC("1=%06d~2=0061~267=%010d~", frame.GetLength() - 16, m.OrigBodyLen));
  EXPECT_EQ(InflatedBody(frame, m.OrigBodyLen), std::string("146=C~54=A1~") + kDefaultMasks);
}

// Encoding changes the message itself: 4 with bit 0 added gives 5, in the frame and in Flags
// afterwards.
TEST(AcctMaint, ShortSaleEnforcementThreeSetsTheFirstFlagAndKeepsIt) {
  CAcctMaintRqstMsg m;
  m.Compressed = false;
  m.ShortSaleEnforcement = 3;
  m.Flags = 4;
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_NE(BodyOf(frame).find("180=3~"), std::string::npos);
  EXPECT_NE(BodyOf(frame).find("299=5~"), std::string::npos);
  EXPECT_EQ(m.Flags, 5);
}

TEST(AcctMaint, EnforcementIsWrittenFromZero) {
  CAcctMaintRqstMsg m;
  m.Compressed = false;
  CString unset;
  ASSERT_TRUE(m.OrvEncode(unset));
  EXPECT_EQ(BodyOf(unset), kDefaultMasks);
  // The unset value is -1, so 0 is a real setting and must be sent.
  m.ShortSaleEnforcement = 0;
  CString zero;
  ASSERT_TRUE(m.OrvEncode(zero));
  EXPECT_EQ(BodyOf(zero), std::string("180=0~") + kDefaultMasks);
}

TEST(AcctMaint, MasksTheFrameDoesNotCarryReadZeroExceptTheLastTwo) {
  // An update has another message type but is decoded by the request class, and MsgType keeps the
  // received value.
  auto m = Receive<CAcctMaintRqstMsg>(MakeFrame(MsgTypes::AcctUpdateMsg, "146=C~54=A1~170=0~"));
  ASSERT_TRUE(m && m->OrvDecode());
  EXPECT_EQ(m->MsgType, MsgTypes::AcctUpdateMsg);
  EXPECT_EQ(m->FieldMask, 0);
  EXPECT_EQ(m->FlagsMask, 0);
  EXPECT_EQ(m->Flags2Mask, 0);
  EXPECT_EQ(m->Flags3Mask, CAcctMaintRqstMsg::kAllFlags3);
  EXPECT_EQ(m->Flags4Mask, 0);
  EXPECT_TRUE(m->PassThru);  // any value sets it in this class
}

TEST(AcctMaint, ItemsOfEachKindGoToTheirOwnListInAnyOrder) {
  // Kinds 31, 23 and 38 go to the risk, routing and margin lists. Kind 77 is unknown, so its 54=A2
  // replaces the request's own A1.
  auto m = Receive<CAcctMaintRqstMsg>(
      MakeFrame(MsgTypes::RiskUpdateMsg,
                "25=31~54=A1~388=IBM~26=31~25=23~68=ARCA~26=23~25=38~58=B~26=38~25=31~388=*X~26=31~"
                "25=77~54=A2~26=77~"));
  ASSERT_TRUE(m && m->OrvDecode());
  ASSERT_EQ(m->RiskItems.size(), 2u);
  EXPECT_EQ(m->RiskItems[1]->Product, "*X");
  ASSERT_EQ(m->RoutingItems.size(), 1u);
  // The frame sends no instrument for this item, so 'E' is the routing item's default.
  EXPECT_EQ(m->RoutingItems[0]->Instrument, 'E');
  ASSERT_EQ(m->MarginTiers.size(), 1u);
  EXPECT_EQ(m->MarginTiers[0]->Side, 'B');
  EXPECT_EQ(m->Acct, "A2");  // another kind starts nothing: its fields are the request's
}

TEST(AcctMaint, SenderMayClearCompressionForAPlainBody) {
  CAcctMaintRqstMsg m;
  m.Compressed = false;
  m.Action = 'D';
  m.Acct = "A1";
  auto back = RoundTrip(m);
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->Compressed);
  EXPECT_EQ(back->Action, 'D');
  // Arrives in full because the mask is sent even at its default; an absent one would read 0.
  EXPECT_EQ(back->FieldMask, CAcctMaintRqstMsg::kAllFields);
}

TEST(AcctMaint, ReceivedUpdateKeepsItsVersionAndCompression) {
  CAcctMaintRqstMsg sent;
  Fill(sent);
  // Differs from the default of 502, so a version reset on receipt would show.
  sent.MsgVersion = 600;
  auto back = RoundTrip(sent);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->MsgVersion, 600);
  EXPECT_TRUE(back->Compressed);
}

TEST(AcctMaint, ReplyWritesItsThreeFields) {
  CAcctMaintRplyMsg m;
  m.Action = 'D';
  m.Acct = "A1";
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  // Text is empty and therefore left out.
  EXPECT_EQ(BodyOf(frame), "146=D~54=A1~");
}

}  // namespace
