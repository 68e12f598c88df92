/*
 * Checks commission and interest rate messages against their exact wire text, then reads frames
 * back through the typed classes. Outgoing messages are encoded first and inspected afterwards,
 * because the encode also fills in Object and settles the Compressed flag on the message itself.
 * Incoming cases use handwritten frames, which can hold values and gaps that the encoders would
 * not produce. Each test builds its own messages, so the order of the tests doesn't matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "msglib/admin/CommMsgs.h"
#include "msglib/admin/InterestRateMsgs.h"
#include "msglib/admin/tests/AdminTestUtil.h"
#include "msglib/core/BodyCompression.h"

namespace {

// The default is the station with -S added, and it is applied only when Object is empty, so a name
// set by the caller survives the encode.
TEST(CommList, RequestObjectNameDefaultsToTheStation) {
  CCommListRqstMsg m;
  m.Station = "TRADER1";
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(m.Object, "TRADER1-S");
  CCommListRqstMsg preset;
  preset.Object = "OWN";
  ASSERT_TRUE(preset.OrvEncode(frame));
  EXPECT_EQ(preset.Object, "OWN");
}

TEST(CommList, EmptyReplyGoesOutWithoutBodyUncompressed) {
  CCommListRplyMsg m;
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_FALSE(m.Compressed);
  EXPECT_EQ(BodyOf(frame), "");
}

// Compression is switched off so that the body can be compared as plain text. The station comes
// before the first frame.
TEST(CommList, ItemsAreFramedAsKindThirty) {
  CCommListRplyMsg m;
  m.Compressed = false;
  m.Station = "T1";
  for (const char* name : {"C1", "C2"}) {
    m.CommItems.push_back(std::make_unique<CCommItem>());
    m.CommItems.back()->CommName = name;
    m.CommItems.back()->Rate = 0.5;
  }
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "34=T1~25=30~339=C1~165=0.5~26=30~25=30~339=C2~165=0.5~26=30~");
}

// The item turns the flag on for the value 1 alone, while the maintenance messages go by the
// field's presence, so even 170=0 sets it there. A default item writes nothing at all.
TEST(CommPassThru, EntryReadsOnlyOneWhileMaintenanceReadsAnyValue) {
  CCommItem item;
  item.OrvDecode("170=2~");
  EXPECT_FALSE(item.PassThru);
  item.OrvDecode("170=1~");
  EXPECT_TRUE(item.PassThru);
  CString nothing;
  EXPECT_EQ(CCommItem().OrvEncode(nothing), 0);

  auto rqst = Receive<CCommMaintRqstMsg>(MakeFrame(MsgTypes::CommMaintRqstMsg, "170=2~"));
  ASSERT_TRUE(rqst && rqst->OrvDecode());
  EXPECT_TRUE(rqst->PassThru);
  auto rply = Receive<CCommMaintRplyMsg>(MakeFrame(MsgTypes::CommMaintRplyMsg, "170=0~"));
  ASSERT_TRUE(rply && rply->OrvDecode());
  EXPECT_TRUE(rply->PassThru);
}

// Both masks are written even when zero, because the reader takes a missing mask as 0 and not as
// the constructor's 1 or 3.
TEST(CommMaint, MasksAlwaysTravelAndReadZeroWhenAbsent) {
  CCommMaintRqstMsg m;
  m.Action = 'D';
  m.CommName = "C1";
  m.OriginPid = "T1";
  m.FieldMask = 0;
  m.FlagsMask = 0;
  m.Flags = 1;
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(m.Object, "-ALLCOMMS-");
  EXPECT_EQ(BodyOf(frame), "146=D~339=C1~296=0~302=0~299=1~85=T1~");

  CCommMaintRqstMsg defaults;
  EXPECT_EQ(defaults.FieldMask, 1);
  EXPECT_EQ(defaults.FlagsMask, 3);
  auto back = Receive<CCommMaintRqstMsg>(MakeFrame(MsgTypes::CommMaintRqstMsg, "146=C~"));
  ASSERT_TRUE(back && back->OrvDecode());
  EXPECT_EQ(back->FieldMask, 0);
  EXPECT_EQ(back->FlagsMask, 0);
}

TEST(CommMaint, ReplyWritesFlagsBeforeText) {
  CCommMaintRplyMsg m;
  m.Result = -1;
  m.Text = "No such schedule";
  m.Flags = 2;
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(BodyOf(frame), "243=-1~299=2~94=No such schedule~");
}

// Gives the wire text of an item in which only the rate is set, so no date field gets into the
// comparison.
std::string RateText(double rate) {
  CInterestRateItem item;
  item.Rate = rate;
  CString out;
  item.OrvEncode(out);
  return out.Str();
}

// The fifth decimal is rounded, so 0.123456 is sent as 0.1235 and the rest is lost. A zero rate is
// left out, and a missing rate reads as zero, so the two agree.
TEST(InterestRate, RateTravelsWithExactlyFourDecimals) {
  EXPECT_EQ(RateText(0.0525), "165=0.0525~");
  EXPECT_EQ(RateText(0.123456), "165=0.1235~");
  EXPECT_EQ(RateText(0), "");
  CInterestRateItem item;
  item.OrvDecode("106=202401~26=34~");
  EXPECT_EQ(item.Rate, 0);
  EXPECT_EQ(item.Date, "202401");
}

// Field 27 in the body neither fails the decode nor adds to Reasons.
TEST(InterestRate, RequestHasAFixedObjectAndIgnoresItsBody) {
  CInterestRateRqstMsg m;
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(m.Object, "-INTEREST-RATE-");
  auto back = Receive<CInterestRateRqstMsg>(MakeFrame(MsgTypes::InterestRateRqstMsg, "27=5~"));
  ASSERT_TRUE(back && back->OrvDecode());
  EXPECT_TRUE(back->Reasons.empty());
}

// The flag starts out true and the encode clears it, as there is no body to compress.
TEST(InterestRate, EmptyReplyGoesOutUncompressedWithoutBody) {
  CInterestRateRplyMsg m;
  EXPECT_TRUE(m.Compressed);
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_FALSE(m.Compressed);
  EXPECT_EQ(BodyOf(frame), "");
}

// The body has to be inflated before it can be compared, using the original length that the encode
// stored in OrigBodyLen. The receiver does the same work inside OrvDecode.
TEST(InterestRate, MaintenanceCarriesEveryPeriodInOrderCompressed) {
  CInterestRateMaintRqstMsg m;
  m.MsgVersion = 502;
  for (const char* date : {"202401", "202402", "202403"}) {
    m.Rates.push_back(std::make_unique<CInterestRateItem>());
    m.Rates.back()->Date = date;
    m.Rates.back()->Rate = 0.05;
  }
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(m.Object, "-INTEREST-RATE-");
  ASSERT_TRUE(m.Compressed);
  std::string body;
  ASSERT_TRUE(OrvZlibInflate(BodyOf(frame), m.OrigBodyLen, body));
  EXPECT_EQ(body,
            "25=34~106=202401~165=0.0500~26=34~25=34~106=202402~165=0.0500~26=34~"
            "25=34~106=202403~165=0.0500~26=34~");
  auto back = Receive<CInterestRateMaintRqstMsg>(frame.Str());
  ASSERT_TRUE(back && back->OrvDecode());
  ASSERT_EQ(back->Rates.size(), 3u);
  EXPECT_EQ(back->Rates[2]->Date, "202403");
  EXPECT_EQ(back->MsgVersion, 502);
}

}  // namespace
