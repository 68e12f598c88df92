/*
 * Checks the exchange message in three respects: what its encoder sends, how its decoder reads
 * flags and fields with similar names, and the log line FormatLog makes of it. The log cases share
 * one sample order from Execution(), which each case alters through its own function before the
 * line is compared whole. A change to that sample therefore shows in all the expected lines.
 */
#include <gtest/gtest.h>

#include <string>

#include "msglib/marketdata/ExchMsg.h"
#include "msglib/marketdata/tests/MsgTestUtil.h"

namespace {

using msgtest::BodyOf;
using msgtest::Receive;
using msgtest::TextFrame;

TEST(ExchMsg, AccountAloneIsTheWholeBodyAndTheObjectName) {
  CExchMsg m;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "");
  m.Acct = "A1";
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "54=A1~");
  // The encoder writes the account into the message's own Object, so the message is changed by
  // being sent.
  EXPECT_EQ(m.Object, "A1");
  // A name that is already there is left alone; the account fills only an empty one.
  m.Object = "KEPT";
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(m.Object, "KEPT");
}

TEST(ExchMsg, FieldsWithDefaultsOtherThanZeroFollowTheirOwnRules) {
  struct Case {
    void (*set)(CExchMsg&);
    const char* body;
  };
  // Zero is a value to send for the first and the fourth case, where a negative number means
  // unset: a volume of 0 gives 457=0~, while -0.5 gives nothing. ClearFlag is true by default, so
  // only false travels.
  const Case cases[] = {
      {[](CExchMsg& m) { m.TargetPctVolume = 0; }, "457=0~"},
      {[](CExchMsg& m) { m.TargetPctVolume = -0.5; }, ""},
      {[](CExchMsg& m) { m.TargetPctVolume = 25; }, "457=25~"},
      {[](CExchMsg& m) { m.MarketStructure = 0; }, "454=0~"},
      {[](CExchMsg& m) { m.OrderCompletion = -1; }, ""},
      {[](CExchMsg& m) { m.ClearFlag = false; }, "206=0~"},
      {[](CExchMsg& m) { m.Tilt = 0.1; }, "452=0.1~"},
      {[](CExchMsg& m) { m.AvgExecPrice = 10.123456789012; }, "103=10.123456789012~"},
  };
  for (const Case& c : cases) {
    CExchMsg m;
    m.Object = "X";
    c.set(m);
    CString out;
    ASSERT_TRUE(m.OrvEncode(out));
    EXPECT_EQ(BodyOf(out), c.body);
  }
}

TEST(ExchMsg, FlagsReadByTheirOwnRules) {
  // PossDupe stays false in both frames, though 97 carries 10 in one and Y in the other. The other
  // flags come out true from a frame that also holds 0 and 1x, so no common rule for reading flags
  // may be put in their place.
  auto m = Receive<CExchMsg>(TextFrame(11, "12=1~97=10~100=1~467=0~365=1x~"));
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->PossDupe);
  EXPECT_TRUE(m->CxlBal);
  EXPECT_TRUE(m->Moo);
  EXPECT_TRUE(m->ValidLvsQty);
  EXPECT_TRUE(m->ClearFlag);  // absent: the default
  auto y = Receive<CExchMsg>(TextFrame(11, "12=1~97=Y~206=0~"));
  ASSERT_TRUE(y);
  EXPECT_FALSE(y->PossDupe);
  EXPECT_FALSE(y->ClearFlag);
}

TEST(ExchMsg, BodyVezNoAndOldFieldsLandInTheirOwnMembers) {
  // Tag 239 stands on both sides of 12=1~. The 3 before it belongs to the header and the 7 behind
  // it to the body.
  auto m = Receive<CExchMsg>(TextFrame(11, "239=3~12=1~27=9~239=7~120=G~121=E~"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->VezNo, 7);
  // The derived class has a VezNo of its own that hides the one of the base, so the header's value
  // needs the qualified name.
  EXPECT_EQ(m->CBaseMsg::VezNo, 3);
  EXPECT_EQ(m->ExecInst, "G");
  EXPECT_EQ(m->OldExecInst, "E");
  EXPECT_TRUE(m->IsReason(MsgReasons::Trade));
}

// An equity buy of 100 XYZ limit 25.6, day order of account A1.
CExchMsg Execution() {
  CExchMsg m;
  // With this reason the line opens with BOT and shows the execution price before the limit, as in
  // 25.5 ON 25.6.
  m.AddReason(MsgReasons::Trade);
  m.Side = 'B';
  m.ExecQty = 100;
  m.Qty = 100;
  m.Sym = "XYZ";
  m.ExecPrice = 25.5;
  m.PriceType = PriceTypes::Lmt;
  m.LmtPrice = 25.6;
  m.Tif = 'D';
  m.Acct = "A1";
  m.SeqNo = 12;
  return m;
}

struct LogCase {
  const char* name;
  // Runs on top of Execution(), so a case sets only what differs from that order.
  void (*set)(CExchMsg&);
  // Whether FormatLog adds the account and sequence in brackets, such as (A1-12).
  bool withIds;
  const char* line;
};

class ExchMsgLog : public testing::TestWithParam<LogCase> {};

TEST_P(ExchMsgLog, LineReadsAsTheEventHappened) {
  CExchMsg m = Execution();
  GetParam().set(m);
  EXPECT_EQ(m.FormatLog(GetParam().withIds), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    ExchMsg, ExchMsgLog,
    testing::Values(
        LogCase{"Execution", [](CExchMsg&) {}, true, "BOT 100 XYZ 25.5 ON 25.6 DAY (A1-12)"},
        LogCase{"ExecutionWithVez", [](CExchMsg& m) { m.VezNo = 3; }, true,
                "BOT 100 XYZ 25.5 ON 25.6 DAY (A1-12-3)"},
        LogCase{"ExecutionWithoutIds", [](CExchMsg&) {}, false, "BOT 100 XYZ 25.5 ON 25.6 DAY"},
        LogCase{"ExecutionWithLeaves", [](CExchMsg& m) { m.LvsQty = 50; }, true,
                "BOT 100 XYZ 25.5 ON 25.6 DAY LVS 50 (A1-12)"},
        LogCase{"RejectedCancelWithLeaves",
                [](CExchMsg& m) {
                  // SetReason takes the place of the trade reason, so the line no longer reads
                  // BOT; the confirmed execution further down uses AddReason and keeps it.
                  m.SetReason(MsgReasons::Reject);
                  m.ExchMsgType = StatusRejectKinds::StatusRejectCxlLvs;
                  m.Side = 'S';
                  m.Qty = 200;
                  m.Sym = "ABCD";
                  m.PriceType = PriceTypes::Mkt;
                  m.LvsQty = 150;
                },
                false, "CXL SELL 200 ABCD MKT DAY LVS 150"},
        LogCase{"RejectedChange",
                [](CExchMsg& m) {
                  m.SetReason(MsgReasons::Reject);
                  m.ExchMsgType = StatusRejectKinds::StatusRejectCxlReplace;
                  // The new order is printed first and the cancelled one after it, built from the
                  // old fields: 50, GTC, AON and sequence 11. Symbol and limit get no old value
                  // here and print alike in both halves.
                  m.OldQty = 50;
                  m.OldTif = 'G';
                  m.OldExecInst = "G";
                  m.OldSeqNo = 11;
                },
                true, "BUY 100 XYZ 25.6 DAY (A1-12)CXL BUY 50 XYZ 25.6 GTC AON (A1-11)"},
        LogCase{"PossibleDuplicateOfAFuturesOrder",
                [](CExchMsg& m) {
                  m.Instrument = 'F';
                  // The duplicate prefix is printed in place of the futures prefix, not beside it.
                  m.PossDupe = true;
                },
                false, "POSS DUPE BOT 100 XYZ 25.5 ON 25.6 DAY"},
        // The prefix keeps its own blank and the line adds one: logs have always read so.
        LogCase{"FuturesPrefix", [](CExchMsg& m) { m.Instrument = 'F'; }, false,
                "FUTURES:  BOT 100 XYZ 25.5 ON 25.6 DAY"},
        LogCase{"TextGetsAColon", [](CExchMsg& m) { m.Text = "Late"; }, false,
                "Late: BOT 100 XYZ 25.5 ON 25.6 DAY"},
        LogCase{"TextKeepsItsColon", [](CExchMsg& m) { m.Text = "Note:"; }, false,
                "Note: BOT 100 XYZ 25.5 ON 25.6 DAY"},
        LogCase{"ConfirmedExecution", [](CExchMsg& m) { m.AddReason(MsgReasons::OrderConfirm); },
                false, "ORDER CONFIRM: BOT 100 XYZ 25.5 ON 25.6 DAY"},
        LogCase{"FixReport",
                [](CExchMsg& m) {
                  m.AddReason(MsgReasons::Fix);
                  // A leaves quantity of zero that was set is printed as LVS 0, while the plain
                  // execution, which sets none, has no LVS part.
                  m.LvsQty = 0;
                  m.CumExecQty = 100;
                  m.AvgExecPrice = 25.5;
                  m.ClOrdId = "C1";
                  m.OldClOrdId = "C0";
                  m.Status = OrderStatus::Filled;
                  // Does not show in the expected line.
                  m.Discretion = 0.5;
                },
                true,
                "BUY 100 XYZ 25.6 LVS 0 LastQty/Px=100/25.5, CumQty/AvgPx=100/25.5, )Acct=A1, "
                "ClOrdId=C1, Orig=C0, Status=Filled"},
        LogCase{"CancelConfirmationNamesTheOldSequence",
                [](CExchMsg& m) {
                  m.SetReason(MsgReasons::UrOut);
                  m.UrOutQty = 100;
                  // The brackets then hold 11, although SeqNo is still 12.
                  m.OldSeqNo = 11;
                },
                true, "BUY 100 XYZ 25.6 DAY UROUT 100 (A1-11)"},
        LogCase{"ForeignCurrency", [](CExchMsg& m) { m.Currency = "EUR"; }, false,
                "BOT 100 XYZ 25.5 ON 25.6 EUR DAY"},
        LogCase{"StoppedAtTheOpening",
                [](CExchMsg& m) {
                  m.SetReason(MsgReasons::UrStpd);
                  // A price of -1 turns into the words AT OPG in front of the order.
                  m.GenericPrice = -1;
                },
                false, "AT OPG BUY 100 XYZ 25.6 DAY"},
        LogCase{"BustedTrade", [](CExchMsg& m) { m.SetReason(MsgReasons::BustedTrade); }, false,
                "BOT 100 XYZ 25.5 DAY"}),
    [](const testing::TestParamInfo<LogCase>& info) { return info.param.name; });

}  // namespace
