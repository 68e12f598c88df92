/*
 * Fixes the wire rules of COrderMsg that differ from field to field: which zero values are
 * written, how reals are rounded, what a flag accepts as true, how legs are framed, and what
 * copying and failed decoding leave behind. Encoding tests compare the complete body behind the
 * routing part, so an extra or missing field fails them. Decoding tests wrap a handwritten body in
 * a frame and send it through the read, take-over and decode steps of a receiver. Field and flag
 * rules are tables of cases run by one parameterized test each.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/tests/MsgTestUtil.h"

namespace {

using ordtest::BodyOf;
using ordtest::Frame;
using ordtest::Receive;

// A received order frame: routing part with `routing` fields, then `body`.
std::unique_ptr<COrderMsg> ReceiveOrder(const std::string& body,
                                        const std::string& routing = "3=A1~690=1~") {
  // Fields in the routing argument come before 12=1~ and those in the body behind it. The same tag
  // can therefore be given in both places, as the VezNo test does with 239.
  return Receive<COrderMsg>(CString(Frame(MsgTypes::OrderMsg, routing + "12=1~" + body)));
}

// Takes the order by non-const reference because encoding may change it, for instance by filling
// in Object. The check inside is EXPECT and not ASSERT, since ASSERT can't be used in a function
// that returns a value.
std::string EncodedBody(COrderMsg& order) {
  CString frame;
  EXPECT_TRUE(order.OrvEncode(frame));
  return BodyOf(frame);
}

TEST(OrderMsgObject, DefaultsToTheAccountAndKeepsOneAlreadySet) {
  COrderMsg order;
  order.Acct = "A1";
  CString frame;
  ASSERT_TRUE(order.OrvEncode(frame));
  EXPECT_NE(frame.Str().find("~3=A1~"), std::string::npos);
  // Encoding stores the default in the order itself, not just in the frame, so a later encode of
  // the same order finds Object already set.
  EXPECT_EQ(order.Object, "A1");

  COrderMsg routed;
  routed.Acct = "A1";
  routed.Object = "DESK";
  ASSERT_TRUE(routed.OrvEncode(frame));
  EXPECT_EQ(routed.Object, "DESK");
}

struct OrderBodyCase {
  const char* name;
  std::function<void(COrderMsg&)> set;
  const char* body;
};

class OrderMsgFieldRule : public ::testing::TestWithParam<OrderBodyCase> {};

TEST_P(OrderMsgFieldRule, WritesExactlyTheExpectedBody) {
  // Starts from a default order, which the first case shows to have an empty body, so whatever is
  // written comes from the case's own assignments.
  COrderMsg order;
  GetParam().set(order);
  EXPECT_EQ(EncodedBody(order), GetParam().body);
}

// Zero is judged per field: Display writes it and OldDisplay doesn't, while TargetPctVolume writes
// 0 but drops -5. For reals the eleventh decimal of 0.10000000005 is a 5, so at ten decimals a
// tiny upward nudge decides the result: LmtPrice gives 0.1000000001, Tilt without the nudge gives
// 0.1.
INSTANTIATE_TEST_SUITE_P(
    Quirks, OrderMsgFieldRule,
    ::testing::Values(
        OrderBodyCase{"DefaultOrderHasNoBody", [](COrderMsg&) {}, ""},
        OrderBodyCase{"DisplayZeroTravels", [](COrderMsg& m) { m.Display = 0; }, "145=0~"},
        OrderBodyCase{"OldDisplayZeroDoesNot", [](COrderMsg& m) { m.OldDisplay = 0; }, ""},
        OrderBodyCase{"TargetPctVolumeZeroTravelsPlain",
                      [](COrderMsg& m) { m.TargetPctVolume = 0; }, "457=0~"},
        OrderBodyCase{"NegativeTargetPctVolumeDoesNot",
                      [](COrderMsg& m) { m.TargetPctVolume = -5; }, ""},
        OrderBodyCase{"TiltIsNotNudged", [](COrderMsg& m) { m.Tilt = 0.10000000005; }, "452=0.1~"},
        OrderBodyCase{"OtherRealsAreNudged", [](COrderMsg& m) { m.LmtPrice = 0.10000000005; },
                      "62=0.1000000001~"},
        OrderBodyCase{"MarketStructureZeroTravels",
                      [](COrderMsg& m) {
                        m.MarketStructure = 0;
                        m.OrderCompletion = 0;
                      },
                      "454=0~455=0~"},
        OrderBodyCase{"FlagsTravelAsOne",
                      [](COrderMsg& m) {
                        m.PossDupe = true;
                        m.CoverPos = true;
                        m.Moo = true;
                      },
                      "97=1~289=1~467=1~"},
        OrderBodyCase{"FieldsFollowTheTableOrder",
                      [](COrderMsg& m) {
                        // The assignments start with the date, which is written last, and tag 29
                        // follows tag 60. The output thus follows neither the order of assignment
                        // nor the tag numbers, only the table.
                        m.GoodTilDate = "20240119";
                        m.Sym = "XYZ";
                        m.Acct = "A1";
                        m.Side = 'B';
                        m.Qty = 100;
                        m.LmtPrice = 25.5;
                        m.PriceType = PriceTypes::Lmt;
                        m.Tif = 'D';
                      },
                      "54=A1~58=B~60=100~29=XYZ~62=25.5~64=5~66=D~621=20240119~"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadCase {
  const char* name;
  const char* body;
  // Judges the decoded order; a plain function, so that a case can look at more than one field.
  std::function<bool(const COrderMsg&)> holds;
};

class OrderMsgFlagRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(OrderMsgFlagRead, ReadsTheFlagByItsStyle) {
  auto order = ReceiveOrder(GetParam().body);
  ASSERT_NE(order, nullptr);
  EXPECT_TRUE(GetParam().holds(*order));
}

// Flags are read in two ways. PossDupe goes by the value, so 97=0 leaves it false, and PriceCheck
// does not take Y for true. CoverPos and Moo are set by the mere presence of their tag, even with
// 0 or N. The last two cases keep an explicit Display of 0 apart from an absent one, which stays
// at -1.
INSTANTIATE_TEST_SUITE_P(
    Styles, OrderMsgFlagRead,
    ::testing::Values(
        ReadCase{"PossDupeNeedsOne", "97=0~", [](const auto& m) { return !m.PossDupe; }},
        ReadCase{"PossDupeOne", "97=1~", [](const auto& m) { return m.PossDupe; }},
        ReadCase{"PriceCheckYesIsFalse", "202=Y~", [](const auto& m) { return !m.PriceCheck; }},
        ReadCase{"CoverPosPresentIsEnough", "289=0~", [](const auto& m) { return m.CoverPos; }},
        ReadCase{"MooPresentIsEnough", "467=N~", [](const auto& m) { return m.Moo; }},
        ReadCase{"DisplayZeroReadsZero", "145=0~", [](const auto& m) { return m.Display == 0; }},
        ReadCase{"MissingDisplayStaysUnset", "60=1~",
                 [](const auto& m) { return m.Display == -1 && m.TargetPctVolume == -1; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OrderMsgVezNo, RoutingValueUnlessTheBodyCarriesOne) {
  auto routingOnly = ReceiveOrder("60=5~", "3=A1~690=1~239=7~");
  ASSERT_NE(routingOnly, nullptr);
  EXPECT_EQ(routingOnly->VezNo, 7);

  auto both = ReceiveOrder("60=5~239=9~", "3=A1~690=1~239=7~");
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->VezNo, 9);
  // COrderMsg has a VezNo of its own that hides the base one, so the qualified name is needed
  // here. The body's 9 replaces only the order's value, and the routing value 7 stays in the base.
  EXPECT_EQ(both->CBaseMsg::VezNo, 7);
}

TEST(OrderMsgLegs, FollowTheFieldsEachFramedByKind37) {
  COrderMsg order;
  order.Qty = 2;
  order.Legs.AddNew()->LegSym = "L1";
  order.Legs.AddNew()->LegRatioQty = 3;
  // Tag 25 opens a leg and tag 26 closes it, both with kind 37. Each leg writes just the field
  // that was set, so the first carries 546 alone and the second 552 alone.
  EXPECT_EQ(EncodedBody(order), "60=2~25=37~546=L1~26=37~25=37~552=3~26=37~");
}

TEST(OrderMsgLegs, AnyBeginListItemStartsALegAndAnUnendedLegIsKept) {
  // The first item has kind 12 instead of 37 and still becomes a leg. The second has no closing 26
  // and ends with the frame.
  auto order = ReceiveOrder("60=2~25=12~546=L1~26=12~25=37~546=L2~551=S~");
  ASSERT_NE(order, nullptr);
  ASSERT_EQ(order->Legs.size(), 2u);
  EXPECT_EQ(order->Legs[0]->LegSym, "L1");
  EXPECT_EQ(order->Legs[1]->LegSym, "L2");
  EXPECT_EQ(order->Legs[1]->LegSide, 'S');
  EXPECT_EQ(order->Qty, 2);
}

TEST(OrderMsgLegs, ASecondDecodeAppendsTheLegsAgain) {
  auto order = ReceiveOrder("25=37~546=L1~26=37~");
  ASSERT_NE(order, nullptr);
  // Decoding does not empty the leg list first, so the one leg in the frame is now there twice.
  // Code that decodes into the same order again must call Clear before it.
  ASSERT_TRUE(order->OrvDecode());
  EXPECT_EQ(order->Legs.size(), 2u);
  order->Clear();
  EXPECT_TRUE(order->Legs.empty());
}

TEST(OrderMsgLegs, MalformedLegFailsTheDecodeAndKeepsWhatWasRead) {
  // The steps of Receive are spelled out because that helper returns null on a failed decode, and
  // this test needs the half-filled order.
  CBaseMsg generic;
  std::string frame = Frame(MsgTypes::OrderMsg, "3=A1~12=1~60=4~25=37~546=L1~26=37~25=37~547=~");
  ASSERT_TRUE(generic.OrvReadFrame(frame.data(), static_cast<int>(frame.size())));
  COrderMsg received(&generic);
  EXPECT_FALSE(received.OrvDecode());
  EXPECT_EQ(received.Qty, 4);
  // The second leg breaks off at 547, which has no value, and is not added; the first leg and the
  // quantity read before it remain.
  ASSERT_EQ(received.Legs.size(), 1u);
  EXPECT_EQ(received.Legs[0]->LegSym, "L1");
}

TEST(OrderMsgDecode, FailsWithoutAReceivedFrame) {
  COrderMsg order;
  EXPECT_FALSE(order.OrvDecode());
}

TEST(OrderMsgCopy, CopiesEveryFieldAndOwnsItsOwnLegs) {
  COrderMsg order;
  order.Acct = "A1";
  order.Instrument = 'O';
  order.AddReason(MsgReasons::Replace);
  order.OldQty = 300;
  order.TargetPctVolume = 0.5;
  order.Legs.AddNew()->LegSym = "L1";

  COrderMsg copy(order);
  // Changing the copy's leg must not reach the original, which it would if both shared the same
  // leg object.
  copy.Legs[0]->LegSym = "CHANGED";
  EXPECT_EQ(order.Legs[0]->LegSym, "L1");

  COrderMsg assigned;
  // Two legs are put in beforehand to show that assignment replaces the list; appending would
  // leave three.
  assigned.Legs.AddNew();
  assigned.Legs.AddNew();
  assigned = order;
  ASSERT_EQ(assigned.Legs.size(), 1u);
  EXPECT_NE(assigned.Legs[0].get(), order.Legs[0].get());

  // Comparing the encoded frames covers the fields that are written, the reasons and the legs
  // without naming each one.
  CString original, copied;
  ASSERT_TRUE(order.OrvEncode(original));
  ASSERT_TRUE(assigned.OrvEncode(copied));
  EXPECT_EQ(copied.Str(), original.Str());
}

TEST(OrderMsgText, LongestReadableTextRoundTripsAndLongerIsRefused) {
  auto order = ReceiveOrder("94=" + std::string(1024, 'x') + "~");
  ASSERT_NE(order, nullptr);
  CString frame;
  ASSERT_TRUE(order->OrvEncode(frame));
  auto again = Receive<COrderMsg>(frame);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Text.GetLength(), 1024);

  // One character beyond the 1024 that were just read back. The encode must refuse it and also
  // empty the frame, which still holds the earlier successful result.
  order->Text += "x";
  EXPECT_FALSE(order->OrvEncode(frame));
  EXPECT_TRUE(frame.IsEmpty());
}

}  // namespace
