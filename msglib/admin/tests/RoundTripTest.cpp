// One row per class: an object with every field set goes out and comes back, plain and (where
// the class compresses) compressed, and what came back writes the same body as what went out.
// The field count shows a member that the class does not write at all.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "msglib/admin/tests/AdminFill.h"
#include "msglib/admin/tests/AdminTestUtil.h"

namespace {

// The result of one trip. A trip that breaks off early returns it as far as it was filled, with
// decoded still false, so the test fails on the values and needs no separate error.
struct Outcome {
  std::string sent;  // the body of the filled object, uncompressed
  std::string back;  // the body the received object writes
  bool decoded = false;
};

// A row of the table: the name becomes part of the test's name, and run makes the whole trip for
// the class.
struct RoundTripCase {
  const char* name;
  int fields;  // what the filled object writes, list framing included
  std::function<Outcome(bool compressed)> run;
};

// Fills two objects alike, one to learn the plain body and one to send. The filler must therefore
// set the same values each time it runs. Separate objects are used because encoding can change the
// message it works on, for example its compression flag.
template <class Msg, class Filler>
Outcome MessageRoundTrip(Filler fill, bool compressed) {
  Outcome o;
  Msg plain;
  fill(plain);
  plain.Compressed = false;
  CString plainFrame;
  if (!plain.OrvEncode(plainFrame)) return o;
  o.sent = BodyOf(plainFrame);

  Msg sent;
  fill(sent);
  sent.Compressed = compressed;
  CString frame;
  if (!sent.OrvEncode(frame)) return o;
  auto back = Receive<Msg>(frame.Str());
  if (!back) return o;
  o.decoded = back->OrvDecode();
  // What came back may still be marked as compressed. The flag is cleared before encoding again,
  // so that the two bodies compare as readable text.
  back->Compressed = false;
  CString again;
  if (back->OrvEncode(again)) o.back = BodyOf(again);
  return o;
}

// Items have no frame, so their text goes straight from encoder to decoder. The encoder must
// return exactly the length it wrote, and the decoder must use up exactly that many characters; a
// decoder that stops early counts as failed even if its values are right.
template <class Item>
Outcome ItemRoundTrip() {
  Outcome o;
  Item sent;
  Fill(sent);
  CString text;
  int written = sent.OrvEncode(text);
  o.sent = text.Str();
  if (written != text.GetLength()) return o;
  Item back;
  // Only item types that have an EncodeVersion take this step. The receiving item is new, so it is
  // given the sender's version before it decodes.
  if constexpr (requires { back.EncodeVersion; }) back.EncodeVersion = sent.EncodeVersion;
  o.decoded = back.OrvDecode(text.GetString(), text.GetString() + text.GetLength()) == written;
  CString again;
  back.OrvEncode(again);
  o.back = again.Str();
  return o;
}

// Builds the row for a message class that has a Fill of its own; the flag is passed on to the
// trip.
template <class Msg>
RoundTripCase Message(const char* name, int fields) {
  return {name, fields, [](bool compressed) {
            return MessageRoundTrip<Msg>([](Msg& m) { Fill(m); }, compressed);
          }};
}

// For a class whose fill belongs to the base it shares with another class.
template <class Msg, class Base>
RoundTripCase MessageAs(const char* name, int fields) {
  // The cast selects the Fill written for the base, while the trip itself still encodes and
  // receives the derived class.
  return {name, fields, [](bool compressed) {
            return MessageRoundTrip<Msg>([](Msg& m) { Fill(static_cast<Base&>(m)); }, compressed);
          }};
}

// An item has no compression of its own, so the flag is ignored and the two passes of the test do
// the same for it.
template <class Item>
RoundTripCase ItemCase(const char* name, int fields) {
  return {name, fields, [](bool) { return ItemRoundTrip<Item>(); }};
}

// An item inside a message counts two fields more than alone, for its begin and end: RiskItem
// writes 13, so RiskListRplyMsg has 1 + 15. When a class gains a field that its Fill sets, its own
// row has to grow, and so does each message row that contains the item.
const RoundTripCase kCases[] = {
    ItemCase<CAcctItem>("AcctItem", 88),
    ItemCase<CAcctGroupIdItem>("AcctGroupIdItem", 11),
    ItemCase<CRiskItem>("RiskItem", 13),
    ItemCase<CMarginTierItem>("MarginTierItem", 8),
    ItemCase<CRoutingItem>("RoutingItem", 3),
    ItemCase<CStationItem>("StationItem", 67 + 5 + 8),
    ItemCase<CStationConfigItem>("StationConfigItem", 2),
    ItemCase<CMailItem>("MailItem", 6),
    ItemCase<CLogItem>("LogItem", 16),
    ItemCase<CCommItem>("CommItem", 10),
    ItemCase<CInterestRateItem>("InterestRateItem", 2),
    ItemCase<CPropDestItem>("PropDestItem", 10),
    ItemCase<CBulletRoutingItem>("BulletRoutingItem", 2),
    Message<CAcctRqstMsg>("AcctRqstMsg", 5),
    Message<CAcctRplyMsg>("AcctRplyMsg", 5 + 90 + 13),
    Message<CAcctListRqstMsg>("AcctListRqstMsg", 1),
    Message<CAcctListRplyMsg>("AcctListRplyMsg", 1 + 11 + 2),
    Message<CAcctMaintRqstMsg>("AcctMaintRqstMsg", 99 + 5 + 15 + 10),
    Message<CAcctMaintRplyMsg>("AcctMaintRplyMsg", 3),
    Message<CRiskListRqstMsg>("RiskListRqstMsg", 2),
    Message<CRiskListRplyMsg>("RiskListRplyMsg", 1 + 15),
    Message<CMarginTierRqstMsg>("MarginTierRqstMsg", 1),
    Message<CMarginTierRplyMsg>("MarginTierRplyMsg", 1 + 10),
    Message<CRoutingRqstMsg>("RoutingRqstMsg", 1),
    Message<CRoutingRplyMsg>("RoutingRplyMsg", 1 + 5),
    Message<CDestListRqstMsg>("DestListRqstMsg", 1),
    Message<CDestListRplyMsg>("DestListRplyMsg", 1 + 2 + 1),
    Message<CStationListRqstMsg>("StationListRqstMsg", 10),
    Message<CStationListRplyMsg>("StationListRplyMsg", 11 + 2 + 80),
    Message<CStationMaintRqstMsg>("StationMaintRqstMsg", 78 + 2 + 1 + 5 + 1 + 8),
    Message<CStationMaintRplyMsg>("StationMaintRplyMsg", 2),
    Message<CStationConfigMsg>("StationConfigMsg", 33 + 4),
    Message<CStationSymListRqstMsg>("StationSymListRqstMsg", 1),
    Message<CStationSymListRplyMsg>("StationSymListRplyMsg", 8),
    Message<CMailMsg>("MailMsg", 6 + 3),
    Message<CNewMailMsg>("NewMailMsg", 9 + 2),
    Message<CMailListRqstMsg>("MailListRqstMsg", 4),
    Message<CMailListRplyMsg>("MailListRplyMsg", 3 + 8),
    Message<CLogMsg>("LogMsg", 19),
    Message<CLogListRqstMsg>("LogListRqstMsg", 9),
    Message<CLogListRplyMsg>("LogListRplyMsg", 8 + 18),
    Message<CCommListRqstMsg>("CommListRqstMsg", 1),
    Message<CCommListRplyMsg>("CommListRplyMsg", 1 + 12),
    Message<CCommMaintRqstMsg>("CommMaintRqstMsg", 16),
    Message<CCommMaintRplyMsg>("CommMaintRplyMsg", 13),
    MessageAs<CInterestRateRplyMsg, CInterestRateListMsg>("InterestRateRplyMsg", 8),
    MessageAs<CInterestRateMaintRqstMsg, CInterestRateListMsg>("InterestRateMaintRqstMsg", 8),
    Message<CInterestRateMaintRplyMsg>("InterestRateMaintRplyMsg", 1),
    Message<CPropDestListRqstMsg>("PropDestListRqstMsg", 1),
    Message<CPropDestListRplyMsg>("PropDestListRplyMsg", 1 + 12),
    Message<CPropDestListMaintRqstMsg>("PropDestListMaintRqstMsg", 12),
    Message<CHtbMaintRqstMsg>("HtbMaintRqstMsg", 6),
    Message<CHtbMaintRplyMsg>("HtbMaintRplyMsg", 6 + 3),
    Message<CConversionMaintRqstMsg>("ConversionMaintRqstMsg", 6),
    Message<CConversionMaintRplyMsg>("ConversionMaintRplyMsg", 1),
    Message<CBulletMaintRqstMsg>("BulletMaintRqstMsg", 7),
    MessageAs<CBulletMaintRplyMsg, CBulletTextRplyMsg>("BulletMaintRplyMsg", 1),
    MessageAs<CBulletRoutingMaintRplyMsg, CBulletTextRplyMsg>("BulletRoutingMaintRplyMsg", 1),
    MessageAs<CBulletRoutingListRplyMsg, CBulletRoutingTableMsg>("BulletRoutingListRplyMsg", 4),
    MessageAs<CBulletRoutingMaintRqstMsg, CBulletRoutingTableMsg>("BulletRoutingMaintRqstMsg", 4),
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// row type. It prints the row's name in failure messages in place of raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class AdminRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Runs each row twice, and the trace tells which pass failed.
TEST_P(AdminRoundTrip, EveryFieldSetComesBackUnchanged) {
  const RoundTripCase& c = GetParam();
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "plain");
    Outcome o = c.run(compressed);
    // The count is checked apart from the comparison below, since two empty bodies would also be
    // equal. If the first encode fails, sent is empty and this line reports it.
    EXPECT_EQ(FieldCount(o.sent), c.fields) << o.sent;
    EXPECT_TRUE(o.decoded);
    EXPECT_EQ(o.back, o.sent);
  }
}

// The generator turns each row's name into the end of the test name, as in
// EveryClass/AdminRoundTrip.EveryFieldSetComesBackUnchanged/RiskItem. GoogleTest needs these names
// to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryClass, AdminRoundTrip, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RoundTripCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
