/*
 * Checks the small connection messages: ping, general, logout, ack, identify and compression.
 * Their text frames start with a 16-character header giving length and type, followed by routing
 * fields up to 12=1 and then the body; a ping has the header alone. The tests fix which fields are
 * sent, and how overlong or odd values are read.
 */
#include <gtest/gtest.h>

#include <string>

#include "msglib/marketdata/CompressionMsg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/tests/MsgTestUtil.h"

namespace {

using msgtest::BodyOf;
using msgtest::Receive;
using msgtest::TextFrame;

// Name, port, reason and compression are all ignored, and none of them makes OrvEncode fail.
TEST(PingMsg, IsTheHeaderAloneWhateverTheRoutingHolds) {
  CPingMsg ping;
  ping.Object = "X";
  ping.SourcePort = 7000;
  ping.AddReason(MsgReasons::Create);
  ping.Compressed = true;
  CString out;
  ASSERT_TRUE(ping.OrvEncode(out));
  EXPECT_EQ(out.Str(), "1=000000~2=0001~");
}

TEST(GeneralMsg, EncodesActionAndValueBehindTheRouting) {
  CGeneralMsg m;
  m.Object = "X";
  m.Action = 7;
  m.Value = "on";
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  // The length 28 counts what follows the header: 15 characters of routing and 13 of body.
  EXPECT_EQ(out.Str(), "1=000028~2=0032~3=X~690=1~12=1~146=7~147=on~");
}

// Value has a limit of its own, well above the 1024 characters at which the logout station stops.
TEST(GeneralMsg, LongValuesDecodeUpToTheirOwnLimit) {
  std::string value(5000, 'v');
  auto m = Receive<CGeneralMsg>(TextFrame(32, "12=1~146=2~147=" + value + "~"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Value.GetLength(), 5000);
  EXPECT_EQ(m->Action, 2);

  bool ok = true;
  Receive<CGeneralMsg>(
      TextFrame(32, "12=1~147=" + std::string(CGeneralMsg::kMaxValueLen + 1, 'v') + "~"), &ok);
  EXPECT_FALSE(ok);
}

TEST(LogoutMsg, StationOverTheValueLimitIsMalformed) {
  bool ok = true;
  auto m = Receive<CLogoutMsg>(TextFrame(4, "12=1~616=3~34=" + std::string(1025, 's') + "~"), &ok);
  // Receive returns the message even when its body fails to decode, so ok has to be checked as
  // well.
  ASSERT_TRUE(m);
  EXPECT_FALSE(ok);
  EXPECT_EQ(m->LogoutReason, 3);  // read before the bad field, kept
}

TEST(LogoutMsg, DecodesFromTheFrameStartAndLeavesTheRoutingAsItWas) {
  auto m = Receive<CLogoutMsg>(TextFrame(4, "3=TRD1-S~239=4~12=1~616=2~34=TRD1~"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Station, "TRD1");
  EXPECT_EQ(m->LogoutReason, 2);
  EXPECT_EQ(m->Object, "TRD1-S");
  EXPECT_EQ(m->VezNo, 4);
}

TEST(AckMsg, AccountIsTheDefaultObjectAndPriceIsAPlainReal) {
  CAckMsg m;
  m.Acct = "A1";
  m.LmtPrice = 12.5;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_NE(out.Str().find("~3=A1~"), std::string::npos);
  EXPECT_EQ(BodyOf(out), "54=A1~62=12.5~");
}

TEST(AckMsg, OwnVezNoTravelsInTheBodyApartFromTheRoutingOne) {
  CAckMsg m;
  m.Acct = "A1";
  m.VezNo = 7;
  // CAckMsg has a VezNo that hides the base one, hence the qualified name. Both use tag 239, so
  // only their place before or behind 12=1 tells them apart.
  m.CBaseMsg::VezNo = 3;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_NE(out.Str().find("239=3~12=1~"), std::string::npos);
  EXPECT_EQ(BodyOf(out), "54=A1~239=7~");
  auto back = Receive<CAckMsg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->VezNo, 7);
  EXPECT_EQ(back->CBaseMsg::VezNo, 3);
}

struct FlagReadCase {
  const char* body;
  bool compressMsgs;
  bool multicast;
};

class IdentifyFlags : public testing::TestWithParam<FlagReadCase> {};

TEST_P(IdentifyFlags, EachFlagReadsByItsOwnRule) {
  auto m = Receive<CIdentifyMsg>(TextFrame(5, std::string("12=1~") + GetParam().body));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->CompressMsgs, GetParam().compressMsgs);
  EXPECT_EQ(m->Multicast, GetParam().multicast);
}

// Tag 543 is on only when its value begins with 1, so 10 counts and Y doesn't. Tag 569 is on when
// it is present, even as 0.
INSTANTIATE_TEST_SUITE_P(IdentifyMsg, IdentifyFlags,
                         testing::Values(FlagReadCase{"543=0~569=0~", false, true},
                                         FlagReadCase{"543=10~", true, false},
                                         FlagReadCase{"543=Y~", false, false},
                                         FlagReadCase{"569=1~", false, true}));

// The flag is sent even when it is off, unlike fields that are left out at their default.
TEST(CompressionMsg, AlwaysCarriesItsFlag) {
  CCompressionMsg m;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "543=0~");
  m.CompressMsgs = true;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "543=1~");
}

TEST(CompressionMsg, OnlyAValueBeginningWithOneTurnsCompressionOn) {
  // The first entry spells out its type because the element type can't be deduced from the nested
  // braces of the others.
  for (auto [body, on] : {std::pair<const char*, bool>{"543=1~", true},
                          {"543=0~", false},
                          {"543=Y~", false},
                          {"", false}}) {
    auto m = Receive<CCompressionMsg>(TextFrame(170, std::string("12=1~") + body));
    ASSERT_TRUE(m) << body;
    EXPECT_EQ(m->CompressMsgs, on) << body;
  }
}

}  // namespace
