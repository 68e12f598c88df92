// Every order-flow class, every field at a value other than its default, through a frame and
// back: what was sent is what a receiver reads, and the receiver re-encodes the same bytes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "msglib/orders/AcctAllocMsgs.h"
#include "msglib/orders/BasketMsgs.h"
#include "msglib/orders/OcoMsgs.h"
#include "msglib/orders/OpeningPositionMaintMsgs.h"
#include "msglib/orders/OrderIdMsgs.h"
#include "msglib/orders/OrderMaintMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderRecordMsgs.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/OrderTradeQueryMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeAllocMsgs.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "msglib/orders/TradeRecordMsgs.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "msglib/orders/tests/MsgTestUtil.h"

namespace {

using ordtest::ExpectSameFields;
using ordtest::FillEveryField;
using ordtest::Receive;

// Makes one list item for a round trip, checking first that a new item is at its defaults, and
// hands ownership to the caller. The salt tells items of the same list apart: an Int field with
// tag 60 would be filled with 1060 and become 1061 for salt 1 and 1062 for salt 2.
template <class Item>
std::unique_ptr<Item> FilledItem(int salt) {
  auto item = std::make_unique<Item>();
  EXPECT_TRUE(ordtest::AllAtDefaults(*item, Item::Fields())) << "a new item starts cleared";
  FillEveryField(*item, Item::Fields());
  // Items of one list differ from each other.
  for (const auto& f : Item::Fields().Fields()) {
    // Only the first Int field is changed, and the loop then stops. UInt fields don't count here,
    // and the other fields of two items stay alike, so a caller that needs them to differ must
    // change them itself.
    if (f.form == FieldForm::Int) {
      (*item).*f.integer += salt;
      break;
    }
  }
  return item;
}

// Item has to be named by the caller, because it can't be deduced from the list type; it supplies
// the field table for the comparison.
template <class Item, class List>
void ExpectSameItems(const List& sent, const List& got) {
  // A different count leaves this helper at once, so the loop never indexes past the shorter list.
  // The calling test goes on after the recorded failure.
  ASSERT_EQ(sent.size(), got.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    // Custom fields are passed over by this comparison. They are covered by the comparison of the
    // re-encoded frame at the end of ExpectRoundTrip, as far as they are written.
    ExpectSameFields(*sent[i], *got[i], Item::Fields());
  }
}

// Fills `sent` (its table's fields, a reason, and what `extras` adds), sends it, receives it and
// compares with `compare`.
template <class T>
void ExpectRoundTrip(const std::function<void(T&)>& extras = {},
                     const std::function<void(const T&, const T&)>& compare = {}) {
  T sent;
  // Must come before the fill. A member left without its default by the constructor would
  // otherwise be overwritten and go unnoticed.
  EXPECT_TRUE(ordtest::AllAtDefaults(sent, T::Fields())) << "a new message starts cleared";
  FillEveryField(sent, T::Fields());
  // The reasons are added by hand, since the fill only reaches the fields in the table, and are
  // compared by name further down.
  sent.AddReason(MsgReasons::Create);
  sent.AddRejectReason(MsgRejectReasons::NotFound);
  // Runs after the fill, so it can override filled values or build on them, as the account
  // allocation case does with Parent. It must also come before the encode for its changes to be
  // sent.
  if (extras) extras(sent);
  CString frame;
  // Encoding may fill in Object on the sent message, so the comparison below looks at that message
  // in its state after this call.
  ASSERT_TRUE(sent.OrvEncode(frame));
  auto got = Receive<T>(frame);
  // A null result gives no hint of the failing field, so the frame is printed with the failure.
  // The assertion also keeps the lines below from using a null pointer.
  ASSERT_NE(got, nullptr) << frame.GetString();
  EXPECT_EQ(got->MsgType, sent.MsgType);
  EXPECT_EQ(got->Object, sent.Object);
  EXPECT_EQ(got->Instrument, sent.Instrument);
  EXPECT_EQ(got->Reasons, sent.Reasons);
  EXPECT_EQ(got->RejectReasons, sent.RejectReasons);
  // Fields that are never sent are compared too. The fill leaves those at their defaults, and the
  // receiver must have them at the same defaults.
  ExpectSameFields(sent, *got, T::Fields());
  // Lists and other content outside the field table are checked here, by the case that added them.
  if (compare) compare(sent, *got);
  CString again;
  ASSERT_TRUE(got->OrvEncode(again));
  // Encoding the received message must give the same bytes. This catches what the comparisons
  // above pass over, such as Custom fields, and it requires the receiver to keep the sender's
  // choice of compression.
  EXPECT_EQ(again.Str(), frame.Str());
}

struct RoundTripCase {
  // Becomes part of the test's name, so it must be unique among the cases and made of letters,
  // digits and underscores.
  const char* name;
  // Each case works on a different message type. Wrapping the typed call in a function without
  // arguments lets all of them share one vector and one test.
  std::function<void()> run;
};

const std::vector<RoundTripCase>& Cases() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid and does not depend on the order in which static objects are set up. A new message class
  // is covered by adding an entry here.
  static const std::vector<RoundTripCase> cases = {
      {"OrderWithLegs",
       [] {
         ExpectRoundTrip<COrderMsg>(
             [](COrderMsg& m) {
               m.Instrument = 'O';
               // The leg is handed over as a unique_ptr and belongs to the list from here on. The
               // salts 1 and 2 make a swapped or doubled leg visible.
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
               // Set explicitly, and checked again on the receiving side, so the compressed path
               // is known to have been taken.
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
               // The sender never touched the setting, so this also fixes that a trade list reply
               // goes uncompressed unless told otherwise.
               EXPECT_FALSE(got.Compressed);
               ExpectSameItems<CTradeUpdateItem>(sent.Items(), got.Items());
             });
       }},
      {"OrderIds", [] { ExpectRoundTrip<COrderIdMsg>(); }},
      {"CloseOrders",
       [] {
         ExpectRoundTrip<CCloseOrdersMsg>(
             [](CCloseOrdersMsg& m) {
               m.AddGiveup("GS");
               m.AddGiveup("MS");
               // GS is given a second time on purpose. Whatever the sender's list makes of the
               // repeat, the receiver must end up with an equal list.
               m.AddGiveup("GS");
             },
             [](const CCloseOrdersMsg& sent, const CCloseOrdersMsg& got) {
               EXPECT_EQ(got.Giveups(), sent.Giveups());
             });
       }},
      {"OrderMaintRequest", [] { ExpectRoundTrip<COrderMaintRqstMsg>(); }},
      {"OrderMaintReply", [] { ExpectRoundTrip<COrderMaintRplyMsg>(); }},
      {"TradeMaintRequest",
       [] {
         ExpectRoundTrip<CTradeMaintRqstMsg>(
             [](CTradeMaintRqstMsg& m) { m.Flags2Mask = 6; },
             [](const CTradeMaintRqstMsg&, const CTradeMaintRqstMsg& got) {
               EXPECT_EQ(got.Flags2Mask, 6);
             });
       }},
      {"TradeMaintReply", [] { ExpectRoundTrip<CTradeMaintRplyMsg>(); }},
      {"OpeningPositionRequest", [] { ExpectRoundTrip<COpeningPositionMaintRqstMsg>(); }},
      {"OpeningPositionReply", [] { ExpectRoundTrip<COpeningPositionMaintRplyMsg>(); }},
      {"OrderQueryRequest", [] { ExpectRoundTrip<COrderQueryRqstMsg>(); }},
      {"OrderQueryReply",
       [] {
         ExpectRoundTrip<COrderQueryRplyMsg>(
             [](COrderQueryRplyMsg& m) {
               m.Compressed = true;
               // Two accounts in front of an item, in a compressed reply: the receiver must find
               // the end of the accounts and still read the item behind them.
               m.AcctList = {"A1", "A2"};
               m.Items.Add(FilledItem<COrderUpdateItem>(1));
             },
             [](const COrderQueryRplyMsg& sent, const COrderQueryRplyMsg& got) {
               EXPECT_EQ(got.AcctList, sent.AcctList);
               ExpectSameItems<COrderUpdateItem>(sent.Items, got.Items);
             });
       }},
      {"TradeQueryRequest", [] { ExpectRoundTrip<CTradeQueryRqstMsg>(); }},
      {"TradeQueryReply",
       [] {
         ExpectRoundTrip<CTradeQueryRplyMsg>(
             [](CTradeQueryRplyMsg& m) {
               // A list of one account, sent with the compression setting left at its default,
               // unlike the order query case.
               m.AcctList = {"A1"};
               m.Items.Add(FilledItem<CTradeUpdateItem>(1));
               m.Items.Add(FilledItem<CTradeUpdateItem>(2));
             },
             [](const CTradeQueryRplyMsg& sent, const CTradeQueryRplyMsg& got) {
               EXPECT_EQ(got.AcctList, sent.AcctList);
               ExpectSameItems<CTradeUpdateItem>(sent.Items, got.Items);
             });
       }},
      {"OrderRecordRequest", [] { ExpectRoundTrip<COrderRecordRqstMsg>(); }},
      {"OrderRecordReply", [] { ExpectRoundTrip<COrderRecordRplyMsg>(); }},
      {"TradeRecordRequest", [] { ExpectRoundTrip<CTradeRecordRqstMsg>(); }},
      {"TradeRecordReply", [] { ExpectRoundTrip<CTradeRecordRplyMsg>(); }},
      {"Position",
       [] { ExpectRoundTrip<CPositionMsg>([](CPositionMsg& m) { m.Instrument = 'O'; }); }},
      {"PositionRequest", [] { ExpectRoundTrip<CPositionRqstMsg>(); }},
      {"PositionReply",
       [] {
         ExpectRoundTrip<CPositionRplyMsg>(
             [](CPositionRplyMsg& m) {
               // Combines compression with two items, added through the message's own method and
               // read back through its Items list.
               m.Compressed = true;
               m.AddPositionItem(FilledItem<CPositionItem>(1));
               m.AddPositionItem(FilledItem<CPositionItem>(2));
             },
             [](const CPositionRplyMsg& sent, const CPositionRplyMsg& got) {
               ExpectSameItems<CPositionItem>(sent.Items(), got.Items());
             });
       }},
      {"BasketOrder",
       [] {
         ExpectRoundTrip<CBasketOrderMsg>(
             [](CBasketOrderMsg& m) {
               // Issues and Qty are written only when above zero, so both get positive values here
               // and are then checked by name, in addition to the table's comparison.
               m.Issues = 12;
               m.Qty = 5000;
             },
             [](const CBasketOrderMsg&, const CBasketOrderMsg& got) {
               EXPECT_EQ(got.Issues, 12);
               EXPECT_EQ(got.Qty, 5000);
             });
       }},
      {"BasketUpdate", [] { ExpectRoundTrip<CBasketUpdateMsg>(); }},
      {"BasketListRequest", [] { ExpectRoundTrip<CBasketListRqstMsg>(); }},
      {"BasketListReply",
       [] {
         ExpectRoundTrip<CBasketListRplyMsg>(
             [](CBasketListRplyMsg& m) { m.Items.Add(FilledItem<CBasketItem>(1)); },
             [](const CBasketListRplyMsg& sent, const CBasketListRplyMsg& got) {
               // Compression was not requested: a basket list reply with at least one item is sent
               // compressed by default, and the receiver must report it as such.
               EXPECT_TRUE(got.Compressed);
               ExpectSameItems<CBasketItem>(sent.Items, got.Items);
             });
       }},
      {"BasketOrderListRequest", [] { ExpectRoundTrip<CBasketOrderListRqstMsg>(); }},
      {"BasketOrderListReply",
       [] {
         ExpectRoundTrip<CBasketOrderListRplyMsg>(
             [](CBasketOrderListRplyMsg& m) {
               // The order is added between the two trades. On the wire the orders go first, so
               // the sequence across the lists is lost, but the trades must keep theirs: salt 1,
               // then salt 2.
               m.TradeItems.Add(FilledItem<CTradeUpdateItem>(1));
               m.OrderItems.Add(FilledItem<COrderUpdateItem>(1));
               m.TradeItems.Add(FilledItem<CTradeUpdateItem>(2));
             },
             [](const CBasketOrderListRplyMsg& sent, const CBasketOrderListRplyMsg& got) {
               ExpectSameItems<COrderUpdateItem>(sent.OrderItems, got.OrderItems);
               // Each list is compared with its own item type, so an item that landed in the wrong
               // list shows up as a wrong count.
               ExpectSameItems<CTradeUpdateItem>(sent.TradeItems, got.TradeItems);
             });
       }},
      {"OcoRequest",
       [] {
         ExpectRoundTrip<COcoMaintRqstMsg>(
             [](COcoMaintRqstMsg& m) {
               // Two items with different salts, so that an item lost, repeated or out of place
               // makes the comparison fail.
               m.Items.Add(FilledItem<COcoItem>(1));
               m.Items.Add(FilledItem<COcoItem>(2));
             },
             [](const COcoMaintRqstMsg& sent, const COcoMaintRqstMsg& got) {
               ExpectSameItems<COcoItem>(sent.Items, got.Items);
             });
       }},
      {"OcoReply", [] { ExpectRoundTrip<COcoMaintRplyMsg>(); }},
      {"AcctAllocListRequest", [] { ExpectRoundTrip<CAcctAllocListRqstMsg>(); }},
      {"AcctAllocListReply",
       [] {
         ExpectRoundTrip<CAcctAllocListRplyMsg>(
             [](CAcctAllocListRplyMsg& m) {
               m.Items.Add(FilledItem<CAcctAllocItem>(1));
               m.Items.Add(FilledItem<CAcctAllocItem>(2));
             },
             [](const CAcctAllocListRplyMsg& sent, const CAcctAllocListRplyMsg& got) {
               ExpectSameItems<CAcctAllocItem>(sent.Items, got.Items);
             });
       }},
      {"AcctAllocMaintRequest",
       [] {
         ExpectRoundTrip<CAcctAllocMaintRqstMsg>(
             [](CAcctAllocMaintRqstMsg& m) {
               for (int i = 1; i <= 2; ++i) {
                 auto rule = FilledItem<CAcctAllocItem>(i);
                 // The message's Parent already holds its filled value here, because extras run
                 // after the fill. It replaces the text that the fill gave the rule's own Parent.
                 rule->Parent = m.Parent;
                 // The salt changes an Int field only, so both rules would have the same Child.
                 // Appending the number gives two texts that differ in their last character, 1 and
                 // 2.
                 rule->Child += CString(std::to_string(i));
                 // Moves ownership into the list; rule is null afterwards, so changes to it have
                 // to come before this.
                 m.Items.Add(std::move(rule));
               }
             },
             [](const CAcctAllocMaintRqstMsg& sent, const CAcctAllocMaintRqstMsg& got) {
               ExpectSameItems<CAcctAllocItem>(sent.Items, got.Items);
             });
       }},
      {"AcctAllocMaintReply", [] { ExpectRoundTrip<CAcctAllocMaintRplyMsg>(); }},
      {"TradeAllocRequest",
       [] {
         ExpectRoundTrip<CTradeAllocRqstMsg>(
             [](CTradeAllocRqstMsg& m) {
               m.Instrument = 'O';
               // The 0 is there to show that an id of zero is sent like any other and keeps its
               // place in front of 17.
               m.OrderRecordIds = {0, 17};
               m.Items.Add(FilledItem<CTradeAllocItem>(1));
               m.Items.Add(FilledItem<CTradeAllocItem>(2));
             },
             [](const CTradeAllocRqstMsg& sent, const CTradeAllocRqstMsg& got) {
               // Compares the ids as a whole list, so their number and order count as well as
               // their values.
               EXPECT_EQ(got.OrderRecordIds, sent.OrderRecordIds);
               ExpectSameItems<CTradeAllocItem>(sent.Items, got.Items);
             });
       }},
  };
  return cases;
}

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The checks happen inside the case's function. A failed ASSERT there ends only the helper it
// stands in, and the failure is still counted for this test.
TEST_P(RoundTrip, EveryFieldArrivesAsSent) { GetParam().run(); }

// Each entry becomes a test of its own named after the case, so a single message class can be
// picked with a filter and one failing class does not hide the others.
INSTANTIATE_TEST_SUITE_P(OrderFlow, RoundTrip, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
