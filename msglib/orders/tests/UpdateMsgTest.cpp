/*
 * Round-trip tests for order and trade updates, both as whole framed messages and as bare list
 * items. Text frames built by the helper go through Receive or OrvReadFrame and OrvDecode, and the
 * resulting members are compared; in the other direction members are set and the text from
 * OrvEncode is compared byte for byte. Items are decoded straight from a character range, with no
 * frame around them. In the frames used here field 12 closes the routing part, so a field means
 * one thing before it and may mean another after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "msglib/orders/tests/MsgTestUtil.h"

namespace {

using ordtest::BodyOf;
using ordtest::Frame;
using ordtest::Receive;

// Takes the message by non-const reference because encoding may change it, as the Object test
// below shows. A failed encode is reported, but the body is still extracted.
template <class Msg>
std::string EncodedBody(Msg& msg) {
  CString frame;
  EXPECT_TRUE(msg.OrvEncode(frame));
  return BodyOf(frame);
}

// Hands on the item decoder's result: the number of characters consumed, or -1 for a malformed
// field.
template <class Item>
int DecodeItem(Item& item, const std::string& text) {
  return item.OrvDecode(text.data(), text.data() + text.size());
}

// The decoder reads from the frame's first byte: a routing field the class reads too (VezNo)
// sets its own member unless the body carries one; a frame whose routing part holds none of
// them is read from behind it. Each frame is decoded twice, as the second message of a kind
// goes by what the first one learnt of its table.
TEST(OrderUpdateDecode, TakesTheRoutingPartsVezNoUnlessTheBodyHasOne) {
  struct Case {
    const char* routingAndBody;
    int own;
    int base;
  };
  // In the second row 239=5 stands before field 12 and 239=7 behind it, so the base member keeps 5
  // while the update's own member ends at 7. In the last row only the body has the field, and the
  // base member stays 0.
  const Case cases[] = {
      {"3=A1~239=5~12=1~146=C~60=100~", 5, 5},
      {"3=A1~239=5~12=1~146=C~239=7~60=100~", 7, 5},
      {"3=A1~690=2~12=1~146=C~60=100~", 0, 0},
      {"3=A1~12=1~146=C~239=9~60=100~", 9, 0},
  };
  for (const Case& c : cases) {
    for (int round = 0; round < 2; ++round) {
      const CString frame(Frame(MsgTypes::OrderUpdateMsg, c.routingAndBody));
      auto m = Receive<COrderUpdateMsg>(frame);
      ASSERT_TRUE(m) << c.routingAndBody;
      EXPECT_EQ(m->VezNo, c.own) << c.routingAndBody;
      // The update's VezNo hides the one in CBaseMsg, so the base value is reachable only by its
      // qualified name.
      EXPECT_EQ(m->CBaseMsg::VezNo, c.base) << c.routingAndBody;
      EXPECT_EQ(m->Object, "A1") << c.routingAndBody;
      EXPECT_EQ(m->Qty, 100) << c.routingAndBody;
    }
  }
}

// A default message still sends field 146 because its Action starts as 'C'. A default item has
// nothing that differs from its defaults, so it writes no text and returns 0.
TEST(UpdateDefaults, MessagesSendTheirActionAloneAndItemsNothing) {
  COrderUpdateMsg order;
  EXPECT_EQ(EncodedBody(order), "146=C~");
  CTradeUpdateMsg trade;
  EXPECT_EQ(EncodedBody(trade), "146=C~");

  CString out;
  EXPECT_EQ(COrderUpdateItem().OrvEncode(out), 0);
  EXPECT_EQ(CTradeUpdateItem().OrvEncode(out), 0);
  EXPECT_TRUE(out.IsEmpty());
}

TEST(UpdateObject, DefaultsToTheAccountOrStaysEmpty) {
  COrderUpdateMsg withAcct;
  withAcct.Acct = "A1";
  CString frame;
  ASSERT_TRUE(withAcct.OrvEncode(frame));
  // Encoding fills Object in the message itself, not only in the frame.
  EXPECT_EQ(withAcct.Object, "A1");

  CTradeUpdateMsg without;
  ASSERT_TRUE(without.OrvEncode(frame));
  // The leading ~ ties the search to a whole tag; a plain "3=" would also match the end of a tag
  // such as 103.
  EXPECT_EQ(frame.Str().find("~3="), std::string::npos);
}

TEST(UpdateRealForms, AveragePriceHasFifteenDigitsTiltNoNudge) {
  COrderUpdateMsg m;
  // An Action of 0 keeps field 146 out, so the expected text holds the prices alone.
  m.Action = 0;
  m.AvgExecPrice = 1234.56789012345;
  m.LmtPrice = 1234.56789012345;
  m.Tilt = 0.10000000005;
  m.TargetPctVolume = 12.5;
  // The average price keeps all 15 digits of 1234.56789012345, while the limit price is cut to ten
  // and loses its trailing zero: 1234.56789.
  EXPECT_EQ(EncodedBody(m), "62=1234.56789~103=1234.56789012345~452=0.1~457=12.5~");

  CTradeUpdateMsg t;
  t.Action = 0;
  t.ExecPrice = 0.10000000005;
  t.LmtPrice = -2.5;
  // 0.10000000005 lies halfway at the tenth digit. ExecPrice goes up to 0.1000000001, whereas Tilt
  // above came out as 0.1.
  EXPECT_EQ(EncodedBody(t), "89=0.1000000001~62=-2.5~");
}

TEST(TradeUpdateFlags, DefaultTrueFlagsTravelOnlyWhenFalse) {
  CTradeUpdateItem item;
  item.ClearFlag = false;
  item.EcnFee = false;
  item.PossDupe = true;
  CString out;
  item.OrvEncode(out);
  // ClearFlag and EcnFee start as true, so their fields appear only to carry a 0. PossDupe starts
  // as false and is sent as 1.
  EXPECT_EQ(out.Str(), "97=1~206=0~228=0~");
}

struct FlagReadCase {
  const char* text;
  bool clearFlag;
  bool possDupe;
  bool coverPos;
};

class TradeUpdateFlagRead : public ::testing::TestWithParam<FlagReadCase> {};

TEST_P(TradeUpdateFlagRead, OnlyTheValueOneSetsTheStrictFlags) {
  CTradeUpdateItem item;
  DecodeItem(item, GetParam().text);
  EXPECT_EQ(item.ClearFlag, GetParam().clearFlag);
  EXPECT_EQ(item.PossDupe, GetParam().possDupe);
  EXPECT_EQ(item.CoverPos, GetParam().coverPos);
}

// For 206 and 97 only "1" gives true; "Y" and "true" give false, which for ClearFlag overrides its
// default. Field 289 sets CoverPos by being present, even with 0. The last row has none of these
// fields and shows the defaults.
INSTANTIATE_TEST_SUITE_P(Values, TradeUpdateFlagRead,
                         ::testing::Values(FlagReadCase{"206=0~", false, false, false},
                                           FlagReadCase{"206=Y~97=Y~", false, false, false},
                                           FlagReadCase{"206=true~", false, false, false},
                                           FlagReadCase{"206=1~97=1~", true, true, false},
                                           FlagReadCase{"289=0~", true, false, true},
                                           FlagReadCase{"60=5~", true, false, false}));

TEST(OrderUpdateFlags, AnyValueSetsThem) {
  COrderUpdateItem item;
  DecodeItem(item, "467=0~470=N~");
  EXPECT_TRUE(item.Moo);
  EXPECT_TRUE(item.TakeLiquidity);
}

TEST(UpdateItemDecode, StopsAtTheFirstEndListItem) {
  COrderUpdateItem order;
  // 60=100~ is 7 characters and 26=12~ is 6, so the count of 13 includes the end marker, and field
  // 61 behind it is left unread.
  EXPECT_EQ(DecodeItem(order, "60=100~26=12~61=5~"), 13);
  EXPECT_EQ(order.Qty, 100);
  EXPECT_EQ(order.LvsQty, 0);

  CTradeUpdateItem trade;
  EXPECT_EQ(DecodeItem(trade, "60=100~26=14~89=5~"), 13);
  EXPECT_EQ(trade.Qty, 100);
  EXPECT_EQ(trade.ExecPrice, 0);
}

TEST(UpdateItemDecode, EndOfTextReturnsWhatWasReadAndMalformedFails) {
  COrderUpdateItem item;
  EXPECT_EQ(DecodeItem(item, "60=100~"), 7);
  // An empty number is malformed, not zero.
  EXPECT_EQ(DecodeItem(item, "60=~"), -1);
  // Field 25 does not end the item: 6 + 5 + 5 characters make 16, the whole text.
  EXPECT_EQ(DecodeItem(item, "308=O~25=9~60=7~"), 16);
  EXPECT_EQ(item.Instrument, 'O');
}

TEST(UpdateItemHolderData, CopyKeepsItAssignmentClearsIt) {
  // A local variable serves as holder data, so an item may carry this pointer but must never free
  // it.
  int holder = 0;
  COrderUpdateItem source;
  source.Acct = "A1";
  source.HolderData = &holder;

  COrderUpdateItem copied(source);
  EXPECT_EQ(copied.HolderData, &holder);

  COrderUpdateItem assigned;
  assigned.HolderData = &holder;
  // Assignment clears the target's pointer whether or not the source has one; the trade case below
  // assigns between two items that both hold it.
  assigned = source;
  EXPECT_EQ(assigned.HolderData, nullptr);
  EXPECT_EQ(assigned.Acct, "A1");

  COrderUpdateItem fromPointer(&source);
  EXPECT_EQ(fromPointer.HolderData, nullptr);
  EXPECT_EQ(fromPointer.Acct, "A1");

  CTradeUpdateItem trade;
  trade.HolderData = &holder;
  CTradeUpdateItem tradeCopy(trade);
  EXPECT_EQ(tradeCopy.HolderData, &holder);
  tradeCopy = trade;
  EXPECT_EQ(tradeCopy.HolderData, nullptr);
  trade.Clear();
  EXPECT_EQ(trade.HolderData, nullptr);
}

TEST(UpdateVezNo, RoutingValueUnlessTheBodyCarriesOne) {
  auto fromRouting =
      Receive<COrderUpdateMsg>(CString(Frame(MsgTypes::OrderUpdateMsg, "3=A1~239=7~12=1~146=C~")));
  ASSERT_NE(fromRouting, nullptr);
  EXPECT_EQ(fromRouting->VezNo, 7);

  auto fromBody = Receive<CTradeUpdateMsg>(
      CString(Frame(MsgTypes::TradeUpdateMsg, "3=A1~239=7~12=1~146=C~239=9~")));
  ASSERT_NE(fromBody, nullptr);
  EXPECT_EQ(fromBody->VezNo, 9);
  EXPECT_EQ(fromBody->CBaseMsg::VezNo, 7);
}

// A decoder from the frame's first byte meets the header and the routing part once more. Read
// straight after the connection read the routing part, or from a copy of the frame whose routing
// part it reads anew, an update decodes to the same message: the same frame again.
TEST(UpdateDecode, RoutingPartReadTwiceOrOnceGivesTheSameUpdate) {
  const char* routings[] = {
      "3=A1~690=1~12=1~",
      "3=A1~239=7~12=1~",        // a routing field the update reads as its own
      "3=A1~308=O~492=2~12=1~",  // fields of the routing table it does not read
      "3=A1~27=5~12=1~",         // a reason ahead of 12: read once more
      "0003=A1~12=1~",           // a tag written with a leading zero
      "3=A1~94=x~12=1~",         // a field of no routing table
  };
  for (const char* routing : routings) {
    SCOPED_TRACE(routing);
    const std::string frame =
        Frame(MsgTypes::OrderUpdateMsg, std::string(routing) + "27=3~146=C~54=A1~60=100~");
    CBaseMsg generic;
    ASSERT_TRUE(generic.OrvReadFrame(frame.data(), static_cast<int>(frame.size())));
    // The copy has to be taken after the frame is read and before either update is built, so that
    // both start from the same state.
    CBaseMsg copy(generic);
    COrderUpdateMsg straight(&generic);
    COrderUpdateMsg fromCopy(&copy);
    ASSERT_TRUE(straight.OrvDecode());
    ASSERT_TRUE(fromCopy.OrvDecode());
    EXPECT_EQ(straight.GetReasonString(), fromCopy.GetReasonString());
    EXPECT_EQ(straight.VezNo, fromCopy.VezNo);
    EXPECT_EQ(straight.Qty, 100);
    // Comparing the encoded frames also covers fields that the checks above do not name.
    CString again;
    CString againFromCopy;
    ASSERT_TRUE(straight.OrvEncode(again));
    ASSERT_TRUE(fromCopy.OrvEncode(againFromCopy));
    EXPECT_EQ(again.Str(), againFromCopy.Str());
  }
}

TEST(UpdateFamily, AReceivedUpdateKeepsItsFramesType) {
  auto options = Receive<COrderUpdateMsg>(
      CString(Frame(MsgTypes::OptionsOrderUpdateMsg, "3=A1~308=O~12=1~60=1~")));
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->MsgType, MsgTypes::OptionsOrderUpdateMsg);
  EXPECT_EQ(options->Instrument, 'O');
  // The frame has no field 146, so the default Action survives decoding.
  EXPECT_EQ(options->Action, 'C');
}

TEST(UpdateDecode, MalformedFieldFailsAndKeepsWhatWasRead) {
  CBaseMsg generic;
  std::string frame = Frame(MsgTypes::TradeUpdateMsg, "3=A1~12=1~60=5~89=x~61");
  // Reading the frame succeeds although its body is malformed; the failure shows only in
  // OrvDecode, after field 60 has been stored.
  ASSERT_TRUE(generic.OrvReadFrame(frame.data(), static_cast<int>(frame.size())));
  CTradeUpdateMsg trade(&generic);
  EXPECT_FALSE(trade.OrvDecode());
  EXPECT_EQ(trade.Qty, 5);
}

TEST(UpdateText, ReceivedLongestTextsReencodeIntact) {
  std::string text(1024, 'r');
  auto update = Receive<COrderUpdateMsg>(CString(Frame(
      MsgTypes::OrderUpdateMsg, "3=A1~12=1~105=" + text + "~349=" + text + "~405=" + text + "~")));
  ASSERT_NE(update, nullptr);
  CString frame;
  ASSERT_TRUE(update->OrvEncode(frame));
  // Decoding, encoding and decoding again reveals a text shortened in either direction.
  auto again = Receive<COrderUpdateMsg>(frame);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->LogMsg.Str(), text);
  EXPECT_EQ(again->OrderCreator.Str(), text);
  EXPECT_EQ(again->User.Str(), text);
}

}  // namespace
