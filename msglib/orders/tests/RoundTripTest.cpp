// Every order-flow class, every field at a value other than its default, through a frame and
// back: what was sent is what a receiver reads, and the receiver re-encodes the same bytes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "msglib/orders/tests/MsgTestUtil.h"

namespace {

using ordtest::ExpectSameFields;
using ordtest::FillEveryField;
using ordtest::Receive;

template <class Item>
std::unique_ptr<Item> FilledItem(int salt) {
  auto item = std::make_unique<Item>();
  FillEveryField(*item, Item::Fields());
  // Items of one list differ from each other.
  for (const auto& f : Item::Fields().Fields()) {
    if (f.form == FieldForm::Int) {
      (*item).*f.integer += salt;
      break;
    }
  }
  return item;
}

template <class Item, class List>
void ExpectSameItems(const List& sent, const List& got) {
  ASSERT_EQ(sent.size(), got.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    ExpectSameFields(*sent[i], *got[i], Item::Fields());
  }
}

// Fills `sent` (its table's fields, a reason, and what `extras` adds), sends it, receives it and
// compares with `compare`.
template <class T>
void ExpectRoundTrip(const std::function<void(T&)>& extras = {},
                     const std::function<void(const T&, const T&)>& compare = {}) {
  T sent;
  FillEveryField(sent, T::Fields());
  sent.AddReason(MsgReasons::Create);
  sent.AddRejectReason(MsgRejectReasons::NotFound);
  if (extras) extras(sent);
  CString frame;
  ASSERT_TRUE(sent.OrvEncode(frame));
  auto got = Receive<T>(frame);
  ASSERT_NE(got, nullptr) << frame.GetString();
  EXPECT_EQ(got->MsgType, sent.MsgType);
  EXPECT_EQ(got->Object, sent.Object);
  EXPECT_EQ(got->Instrument, sent.Instrument);
  EXPECT_EQ(got->Reasons, sent.Reasons);
  EXPECT_EQ(got->RejectReasons, sent.RejectReasons);
  ExpectSameFields(sent, *got, T::Fields());
  if (compare) compare(sent, *got);
  CString again;
  ASSERT_TRUE(got->OrvEncode(again));
  EXPECT_EQ(again.Str(), frame.Str());
}

struct RoundTripCase {
  const char* name;
  std::function<void()> run;
};

const std::vector<RoundTripCase>& Cases() {
  static const std::vector<RoundTripCase> cases = {
      {"OrderWithLegs",
       [] {
         ExpectRoundTrip<COrderMsg>(
             [](COrderMsg& m) {
               m.Instrument = 'O';
               m.Legs.Add(FilledItem<COrderLegItem>(1));
               m.Legs.Add(FilledItem<COrderLegItem>(2));
             },
             [](const COrderMsg& sent, const COrderMsg& got) {
               ExpectSameItems<COrderLegItem>(sent.Legs, got.Legs);
             });
       }},
      {"OrderUpdate",
       [] { ExpectRoundTrip<COrderUpdateMsg>([](COrderUpdateMsg& m) { m.Instrument = 'F'; }); }},
      {"TradeUpdate",
       [] { ExpectRoundTrip<CTradeUpdateMsg>([](CTradeUpdateMsg& m) { m.Instrument = 'X'; }); }},
      {"OrderListRequest", [] { ExpectRoundTrip<COrderListRqstMsg>(); }},
      {"OrderListReply",
       [] {
         ExpectRoundTrip<COrderListRplyMsg>(
             [](COrderListRplyMsg& m) {
               m.Compressed = true;
               m.AddOrderUpdateItem(FilledItem<COrderUpdateItem>(1));
               m.AddOrderUpdateItem(FilledItem<COrderUpdateItem>(2));
             },
             [](const COrderListRplyMsg& sent, const COrderListRplyMsg& got) {
               EXPECT_TRUE(got.Compressed);
               ExpectSameItems<COrderUpdateItem>(sent.Items(), got.Items());
             });
       }},
      {"TradeListRequest", [] { ExpectRoundTrip<CTradeListRqstMsg>(); }},
      {"TradeListReply",
       [] {
         ExpectRoundTrip<CTradeListRplyMsg>(
             [](CTradeListRplyMsg& m) {
               m.AddTradeUpdateItem(FilledItem<CTradeUpdateItem>(1));
               m.AddTradeUpdateItem(FilledItem<CTradeUpdateItem>(2));
             },
             [](const CTradeListRplyMsg& sent, const CTradeListRplyMsg& got) {
               EXPECT_FALSE(got.Compressed);
               ExpectSameItems<CTradeUpdateItem>(sent.Items(), got.Items());
             });
       }},
  };
  return cases;
}

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, EveryFieldArrivesAsSent) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(OrderFlow, RoundTrip, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
