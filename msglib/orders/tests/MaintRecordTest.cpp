// Maintenance requests and records: their default bodies, the masks, and the flag and real
// forms that differ between them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "msglib/orders/BasketItem.h"
#include "msglib/orders/OcoMsgs.h"
#include "msglib/orders/OrderMaintMsgs.h"
#include "msglib/orders/OrderRecordMsgs.h"
#include "msglib/orders/OrderTradeQueryMsgs.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "msglib/orders/TradeRecordMsgs.h"
#include "msglib/orders/tests/MsgTestUtil.h"

namespace {

using ordtest::BodyOf;
using ordtest::Frame;
using ordtest::Receive;

// Works on its own copy of the message, which `set` may change before encoding. A case that starts
// from defaults passes {} and must then name Msg explicitly, because {} gives the compiler no type
// to deduce. The check inside is an EXPECT, since the ASSERT macros cannot be used in a function
// that returns a value.
template <class Msg>
std::string Body(Msg msg, const std::function<void(Msg&)>& set = {}) {
  if (set) set(msg);
  CString frame;
  EXPECT_TRUE(msg.OrvEncode(frame));
  return BodyOf(frame);
}

// The item's fields alone, without the markers that a list puts around them.
template <class Item>
std::string ItemText(const Item& item) {
  CString out;
  item.OrvEncode(out);
  return out.Str();
}

// `body` is a function, so the message is built and encoded while the test runs, not when the
// cases are registered. `name` ends up in the test's name and must be unique and free of spaces.
struct BodyCase {
  const char* name;
  std::function<std::string()> body;
  const char* expected;
};

class DefaultBody : public ::testing::TestWithParam<BodyCase> {};

TEST_P(DefaultBody, IsExactlyTheExpectedFields) {
  EXPECT_EQ(GetParam().body(), GetParam().expected);
}

// The default masks have all their low bits set: 2147483647 is 31 bits, 2047 is 11 and 511 is 9 in
// the order request, while 1048575 is 20 and 32767 is 15 in the trade request. A new request thus
// selects everything until the caller narrows it.
INSTANTIATE_TEST_SUITE_P(
    Classes, DefaultBody,
    ::testing::Values(
        BodyCase{"OrderMaintRequestSelectsEverything", [] { return Body(COrderMaintRqstMsg()); },
                 "302=2147483647~442=2047~296=511~"},
        BodyCase{"OrderMaintMasksTravelAtZero",
                 [] {
                   // A mask of 0 must be written, while Display at 0 produces no field at all.
                   return Body<COrderMaintRqstMsg>({}, [](auto& m) {
                     m.FlagsMask = m.Flags2Mask = m.FieldMask = 0;
                     m.Display = 0;
                   });
                 },
                 "302=0~442=0~296=0~"},
        BodyCase{"TradeMaintRequestSelectsEverything", [] { return Body(CTradeMaintRqstMsg()); },
                 "302=1048575~296=32767~442=1~"},
        BodyCase{"TradeMaintFlagsAndMaskChanged",
                 [] {
                   // A flag is sent only when it differs from its default. ClearFlag and EcnFee
                   // start as true, so they travel as 206=0 and 228=0 when switched off; CoverPos
                   // starts as false and travels as 289=1 when switched on.
                   return Body<CTradeMaintRqstMsg>({}, [](auto& m) {
                     m.ClearFlag = false;
                     m.EcnFee = false;
                     m.Flags2Mask = 2;
                     m.CoverPos = true;
                   });
                 },
                 "206=0~228=0~302=1048575~296=32767~289=1~442=2~"},
        BodyCase{"TradeRecordReplySendsItsUnknownCommission",
                 [] { return Body(CTradeRecordRplyMsg()); }, "198=-1~"},
        BodyCase{"TradeRecordReplySendsAZeroCommission",
                 [] { return Body<CTradeRecordRplyMsg>({}, [](auto& m) { m.CommAmt = 0; }); },
                 "198=0~"},
        BodyCase{"TradeRecordReplyFlags",
                 [] {
                   return Body<CTradeRecordRplyMsg>({}, [](auto& m) {
                     m.Marketable = m.PossDupe = m.Deleted = m.CoverPos = true;
                     m.ClearFlag = m.EcnFee = false;
                   });
                 },
                 "175=1~198=-1~97=1~206=0~228=0~207=1~289=1~"},
        BodyCase{"OrderRecordReplyIsEmpty", [] { return Body(COrderRecordRplyMsg()); }, ""},
        BodyCase{"OrderRecordRealForms",
                 [] {
                   // The form of a real belongs to the field, not to the value: 12.345678905 is
                   // written as 12.34567891 for LmtPrice but as 12.3456789 for Tilt, and
                   // AvgExecPrice keeps twelve decimals. MarketStructure is written at 0 because
                   // its unset value is -1.
                   return Body<COrderRecordRplyMsg>({}, [](auto& m) {
                     m.AvgExecPrice = 10.123456789012;
                     m.LmtPrice = 12.345678905;
                     m.Tilt = 12.345678905;
                     m.TargetPctVolume = 0.25;
                     m.MarketStructure = 0;
                   });
                 },
                 "103=10.123456789012~62=12.34567891~452=12.3456789~454=0~457=0.25~"},
        BodyCase{"OrderRecordRequest",
                 [] {
                   return Body<COrderRecordRqstMsg>({}, [](auto& m) {
                     m.Acct = "A1";
                     m.RecordId = 42;
                   });
                 },
                 "54=A1~70=42~"},
        BodyCase{"TradeRecordRequest",
                 [] {
                   return Body<CTradeRecordRqstMsg>({}, [](auto& m) {
                     m.Acct = "A1";
                     m.Date = "d";
                     m.RecordId = 7;
                   });
                 },
                 "54=A1~106=d~70=7~"},
        BodyCase{"OrderQueryRequestLeavesItsDefaultsOut",
                 [] { return Body<COrderQueryRqstMsg>({}, [](auto& m) { m.Acct = "A1"; }); },
                 "54=A1~"},
        BodyCase{"OrderQueryRequestNotRegistering",
                 [] {
                   // Registering does not default to 0, so 0 is a real choice and has to be sent.
                   return Body<COrderQueryRqstMsg>({}, [](auto& m) {
                     m.Acct = "A1";
                     m.Registering = 0;
                   });
                 },
                 "54=A1~19=0~"},
        BodyCase{"OcoItemAlwaysNamesItsInstrument", [] { return ItemText(COcoItem()); }, "308=E~"},
        BodyCase{"OcoItemWithoutInstrument",
                 [] {
                   // The instrument is written even at its default 'E', as the case above shows;
                   // only a zero character drops the tag.
                   COcoItem item;
                   item.Instrument = 0;
                   item.OcoId = 12;
                   return ItemText(item);
                 },
                 "534=12~"},
        BodyCase{"BasketItemAtDefaultsIsEmpty", [] { return ItemText(CBasketItem()); }, ""},
        BodyCase{"BasketStatusZeroTravels",
                 [] {
                   // An item at its defaults writes nothing, so a Status of 0 is distinct from the
                   // unset one and must be sent.
                   CBasketItem item;
                   item.Status = 0;
                   return ItemText(item);
                 },
                 "101=0~"}),
    [](const auto& info) { return std::string(info.param.name); });

// A new request has FieldMask 511, but a received one without the tag reads 0. This is why a
// sender writes its masks even at 0 or at their defaults: one left out would not be read as
// "everything".
TEST(MaintMasks, OrderRequestReadsAMissingMaskAsZero) {
  auto rqst = Receive<COrderMaintRqstMsg>(
      CString(Frame(MsgTypes::OrderMaintRqstMsg, "3=A1~12=1~54=A1~302=7~197=0~")));
  ASSERT_NE(rqst, nullptr);
  EXPECT_EQ(rqst->FlagsMask, 7);
  EXPECT_EQ(rqst->Flags2Mask, 0);
  EXPECT_EQ(rqst->FieldMask, 0);
  EXPECT_FALSE(rqst->Open);
  EXPECT_EQ(COrderMaintRqstMsg().FieldMask, 511);
}

// In the trade request a missing FieldMask or FlagsMask also becomes 0, but Flags2Mask keeps its
// 1. The flags differ too: 289=0 turns CoverPos on, as any value does, while 97=0 reads as false
// for PossDupe. ClearFlag has no tag here and keeps its default of true.
TEST(MaintMasks, TradeRequestKeepsItsFlags2MaskDefault) {
  auto rqst = Receive<CTradeMaintRqstMsg>(
      CString(Frame(MsgTypes::TradeMaintRqstMsg, "3=A1~12=1~54=A1~289=0~97=0~")));
  ASSERT_NE(rqst, nullptr);
  EXPECT_EQ(rqst->FieldMask, 0);
  EXPECT_EQ(rqst->FlagsMask, 0);
  EXPECT_EQ(rqst->Flags2Mask, 1);
  EXPECT_TRUE(rqst->ClearFlag);
  EXPECT_TRUE(rqst->CoverPos);
  EXPECT_FALSE(rqst->PossDupe);
}

// Absent fields must be told from zeros, so CommAmt, TargetPctVolume and MarketStructure stay at
// -1. Flags follow two rules: 206=x and 197=0 give false, while 289=0 and 467=0 give true because
// the tag is present. EcnFee is absent and stays true.
TEST(RecordDefaults, MissingFieldsKeepTheirUnsetValues) {
  auto trade = Receive<CTradeRecordRplyMsg>(
      CString(Frame(MsgTypes::TradeRecordRplyMsg, "12=1~54=A1~206=x~289=0~")));
  ASSERT_NE(trade, nullptr);
  EXPECT_EQ(trade->CommAmt, -1.0);
  EXPECT_FALSE(trade->ClearFlag);
  EXPECT_TRUE(trade->EcnFee);
  EXPECT_TRUE(trade->CoverPos);

  auto order = Receive<COrderRecordRplyMsg>(
      CString(Frame(MsgTypes::OrderRecordRplyMsg, "12=1~54=A1~197=0~467=0~")));
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->TargetPctVolume, -1.0);
  EXPECT_EQ(order->MarketStructure, -1);
  EXPECT_FALSE(order->Open);
  EXPECT_TRUE(order->Moo);
}

// Since a missing 198 reads as -1, leaving out a zero would turn a commission known to be 0 into
// an unknown one.
TEST(RecordCommission, ZeroArrivesAsZero) {
  CTradeRecordRplyMsg sent;
  sent.CommAmt = 0;
  CString frame;
  ASSERT_TRUE(sent.OrvEncode(frame));
  auto got = Receive<CTradeRecordRplyMsg>(frame);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->CommAmt, 0.0);
}

}  // namespace
