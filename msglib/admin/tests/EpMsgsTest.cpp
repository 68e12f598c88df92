/*
 * Pins the binary wire form of the trade point messages byte by byte, and checks what their
 * decoders refuse. One sample item, set by SetIbm and spelled out in kIbmItem, serves the item
 * tests and the list tests, so a change of layout shows in both. Item tests call the item's
 * encoder and decoder directly with a price code; message tests encode a frame and look at its
 * body, or wrap a handmade body in a frame and decode it. The price code runs through all of this,
 * because it decides how a price is scaled and whether the code itself is sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msglib/admin/EpMsgs.h"
#include "msglib/admin/tests/AdminFill.h"
#include "msglib/admin/tests/AdminTestUtil.h"

namespace {

using Bytes = std::vector<int>;

// The cast to unsigned char matters where char is signed: a byte of 0x80 or more would otherwise
// turn negative and not match the expected tables.
Bytes ToBytes(const std::string& s) {
  Bytes out;
  for (char c : s) out.push_back(static_cast<unsigned char>(c));
  return out;
}

// Appends byte by byte, so zero bytes stay in the string; building it from a C string would stop
// at the first zero.
std::string FromBytes(const Bytes& bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// IBM at 125.5 labelled T1, entry 7.
void SetIbm(CEpItem& e) {
  e.Sym = "IBM";
  e.Price = 125.5;
  e.Label = "T1";
  e.RecordId = 7;
}

// The item of SetIbm under the default price code, 20 bytes long. The list tests append it whole
// after their own header bytes or cut it short, so its length matters to them too.
const Bytes kIbmItem = {0x14, 0x00, 0x02, 0x47, 0x00, 0x03, 0x49, 0x42, 0x4D, 0x58,
                        0x26, 0x13, 0x00, 0x02, 0x54, 0x31, 0x07, 0x00, 0x00, 0x00};

// Encodes a message and returns its body as numbers. It uses EXPECT because a fatal assertion
// cannot stand in a function that returns a value; after a failed encode the caller still gets a
// body to compare. Encoding may change the message itself, so it is taken by non-const reference.
template <class Msg>
Bytes EncodedBody(Msg& m) {
  CString frame;
  EXPECT_TRUE(m.OrvEncode(frame));
  return ToBytes(BodyOf(frame));
}

// Checks the two directions separately against the fixed bytes, so an encoder and a decoder that
// share the same mistake cannot agree with each other unnoticed. Both return the 20 bytes written
// or read.
TEST(TradePointItem, WireFormIsByteExact) {
  CEpItem item;
  SetIbm(item);
  CString out;
  EXPECT_EQ(item.OrvEncode(out, kEpDefaultPriceDisplay), 20);
  EXPECT_EQ(ToBytes(out.Str()), kIbmItem);
  CEpItem back;
  std::string wire = FromBytes(kIbmItem);
  EXPECT_EQ(back.OrvDecode(wire.data(), wire.size(), kEpDefaultPriceDisplay), 20);
  EXPECT_EQ(back.Sym, "IBM");
  EXPECT_DOUBLE_EQ(back.Price, 125.5);
  EXPECT_EQ(back.Label, "T1");
  EXPECT_EQ(back.RecordId, 7);
}

// Fill sets the members and the price is then made negative, which shows that the sign survives
// the integer form.
TEST(TradePointItem, NegativePriceAndEveryTextTravel) {
  CEpItem item;
  Fill(item);
  item.Price = -2.5;
  CString out;
  ASSERT_GT(item.OrvEncode(out, kEpDefaultPriceDisplay), 0);
  // These two bytes mark which members are present: 0x7F has seven bits set, against four in the
  // 0x47 of the sample item, which sets four members.
  EXPECT_EQ(ToBytes(out.Str().substr(3, 2)), (Bytes{0x7F, 0x00}));
  CEpItem back;
  ASSERT_EQ(back.OrvDecode(out.GetString(), out.Str().size(), kEpDefaultPriceDisplay),
            out.GetLength());
  EXPECT_EQ(back.Class2, "Class2");
  EXPECT_EQ(back.Note, "Note");
  EXPECT_DOUBLE_EQ(back.Price, -2.5);
}

// Two texts of 200 and 60 characters pass the item's limit only together. The refusal is -1 with
// the output still at x, so a caller that collects items in one text keeps the earlier ones.
TEST(TradePointItem, ItemOverItsSizeIsRefused) {
  CEpItem item;
  item.Note = std::string(200, 'n');
  item.Class1 = std::string(60, 'c');
  CString out = "x";
  EXPECT_EQ(item.OrvEncode(out, kEpDefaultPriceDisplay), -1);
  EXPECT_EQ(out, "x");
  item.Class1 = std::string(300, 'c');  // beyond a length byte: refused, not cut
  item.Note.Empty();
  EXPECT_EQ(item.OrvEncode(out, kEpDefaultPriceDisplay), -1);
}

// The decoder has to check before each read, because the cuts fall at different places: no bytes
// at all, half of the length, inside the item, and one byte short of its 20.
TEST(TradePointItem, ItemRunningPastWhatWasReceivedFails) {
  CEpItem item;
  std::string wire = FromBytes(kIbmItem);
  for (std::size_t cut : {0u, 1u, 4u, 12u, 19u}) {
    EXPECT_EQ(item.OrvDecode(wire.data(), cut, kEpDefaultPriceDisplay), -1) << cut;
  }
  // All 20 bytes are present here, so the failure can only come from the length the item states
  // about itself. The decoder must keep to that length and not merely to the end of the buffer.
  std::string shortLength = wire;
  shortLength[0] = 9;  // the item says it ends inside its own fields
  EXPECT_EQ(item.OrvDecode(shortLength.data(), shortLength.size(), kEpDefaultPriceDisplay), -1);
}

// Only members that were set take up space: the addition carries its symbol, price and label, the
// deletion just the action and the record id. The object name is filled in by the encoding.
TEST(TradePointMaint, AddAndDeleteBodiesAreByteExact) {
  CEpMaintRqstMsg add;
  add.Action = 'A';
  add.Sym = "IBM";
  add.Price = 125.5;
  add.Label = "T1";
  EXPECT_EQ(EncodedBody(add), (Bytes{0x02, 0x1E, 0x00, 0x41, 0x03, 0x49, 0x42, 0x4D, 0x58, 0x26,
                                     0x13, 0x00, 0x02, 0x54, 0x31}));
  EXPECT_EQ(add.Object, "-EP-");
  CEpMaintRqstMsg del;
  del.Action = 'D';
  del.RecordId = 7;
  EXPECT_EQ(EncodedBody(del), (Bytes{0x02, 0x02, 0x01, 0x44, 0x07, 0x00, 0x00, 0x00}));
}

// A request with nothing set still has a body of two bytes, and the routing part of the frame
// carries 273=1.
TEST(TradePointList, RequestBodyIsAnEmptyMaskOfABinaryFrame) {
  CEpListRqstMsg m;
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  EXPECT_EQ(ToBytes(BodyOf(frame)), (Bytes{0x01, 0x00}));
  EXPECT_NE(RoutingOf(frame).find("273=1~"), std::string::npos);
  EXPECT_EQ(m.Object, "-EP-");
}

// Under the default code the header holds only the count. Code 12 adds one byte, 0x0C, ahead of
// the count, so everything after it moves on by one.
TEST(TradePointList, HeaderCarriesCodeAndCount) {
  CEpListRplyMsg m;
  m.Compressed = false;
  auto item = std::make_unique<CEpItem>();
  SetIbm(*item);
  m.AddItem(std::move(item));
  Bytes body = EncodedBody(m);
  Bytes expected = {0x01, 0x02, 0x01, 0x00};
  expected.insert(expected.end(), kIbmItem.begin(), kIbmItem.end());
  EXPECT_EQ(body, expected);

  m.PriceDisplay = 12;
  body = EncodedBody(m);
  EXPECT_EQ(Bytes(body.begin(), body.begin() + 5), (Bytes{0x01, 0x03, 0x0C, 0x01, 0x00}));
  // 125.5 as 12550 hundredths.
  EXPECT_EQ(Bytes(body.begin() + 14, body.begin() + 18), (Bytes{0x06, 0x31, 0x00, 0x00}));
}

// Compressed is true on a new table, and encoding it without items sets the flag to false on the
// message itself. A caller that adds items and encodes the same object again has to set it once
// more.
TEST(TradePointList, EmptyTableGoesOutUncompressedWithoutCount) {
  CEpListRplyMsg m;
  EXPECT_TRUE(m.Compressed);
  EXPECT_EQ(EncodedBody(m), (Bytes{0x01, 0x00}));
  EXPECT_FALSE(m.Compressed);
}

// The code has to come back along with the items, since their prices are scaled by it. Looking at
// the third item shows that the decoder found each item's end on the way there.
TEST(TradePointList, CompressedTableComesBackWhole) {
  CEpListRplyMsg m;
  m.PriceDisplay = 12;
  for (int i = 0; i < 3; ++i) m.AddItem(Filled<CEpItem>());
  auto back = RoundTrip(m);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->Compressed);
  EXPECT_EQ(back->PriceDisplay, 12);
  ASSERT_EQ(back->Items.size(), 3u);
  EXPECT_EQ(back->Items[2]->Note, "Note");
  EXPECT_DOUBLE_EQ(back->Items[2]->Price, m.Items[2]->Price);
}

// Each body promises more than it holds: two items with one present, one byte of a two-byte count,
// 15 of an item's 20 bytes, and five mask bytes with one following.
TEST(TradePointList, BodyShorterThanItsCountFails) {
  std::string item = FromBytes(kIbmItem);
  struct Case {
    const char* name;
    std::string body;
  } cases[] = {
      {"count beyond the items", FromBytes({0x01, 0x02, 0x02, 0x00}) + item},
      {"cut count", FromBytes({0x01, 0x02, 0x01})},
      {"cut item", FromBytes({0x01, 0x02, 0x01, 0x00}) + item.substr(0, 15)},
      {"mask beyond the body", FromBytes({0x05, 0x02})},
  };
  for (const auto& c : cases) {
    auto m = Receive<CEpListRplyMsg>(MakeFrame(MsgTypes::EpListRplyMsg, c.body));
    ASSERT_TRUE(m) << c.name;
    EXPECT_FALSE(m->OrvDecode()) << c.name;
  }
}

// Field 267 states the body's length before compression. It is raised by one while the compressed
// bytes stay intact, so the inflated length no longer fits and the decode must fail without adding
// items.
TEST(TradePointList, CompressedBodyThatDoesNotInflateToItsLengthFails) {
  CEpListRplyMsg m;
  m.AddItem(Filled<CEpItem>());
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  ASSERT_TRUE(m.Compressed);
  std::string wire = frame.Str();
  std::size_t at = wire.find("267=");
  // The number is padded to ten digits and replaces ten characters, so the frame keeps its own
  // length and only the stated body length is wrong.
  wire.replace(at + 4, 10, FormatC("%010d", m.OrigBodyLen + 1));
  auto longer = Receive<CEpListRplyMsg>(wire);
  ASSERT_TRUE(longer);
  EXPECT_FALSE(longer->OrvDecode());
  EXPECT_TRUE(longer->Items.empty());
}

// Both messages carry code 12, yet 125.5 goes out as 12550 in the update and as 1255000 in the
// maintenance request. A receiver must therefore not scale a maintenance price by the code beside
// it.
TEST(TradePointEntry, UpdateScalesByItsCodeWhileMaintenanceAlwaysUsesTenThousandths) {
  CEpUpdateMsg update;
  update.PriceDisplay = 12;
  update.Price = 125.5;
  Bytes body = EncodedBody(update);
  EXPECT_EQ(body, (Bytes{0x02, 0x09, 0x00, 0x0C, 0x06, 0x31, 0x00, 0x00}));
  CEpMaintRqstMsg maint;
  maint.PriceDisplay = 12;
  maint.Price = 125.5;
  body = EncodedBody(maint);
  EXPECT_EQ(body, (Bytes{0x02, 0x09, 0x00, 0x0C, 0x58, 0x26, 0x13, 0x00}));
}

// The update writes its code 0x0E even when nobody changed it; the maintenance request leaves it
// out, which makes its body one byte shorter.
TEST(TradePointEntry, DefaultCodeTravelsInTheUpdateOnly) {
  CEpUpdateMsg update;
  update.Action = 'X';
  EXPECT_EQ(EncodedBody(update), (Bytes{0x02, 0x03, 0x00, 0x0E, 0x58}));
  CEpMaintRqstMsg maint;
  maint.Action = 'X';
  EXPECT_EQ(EncodedBody(maint), (Bytes{0x02, 0x02, 0x00, 0x58}));
}

// Zero is a code of its own and must not be treated as unset.
TEST(TradePointEntry, UpdatePriceUnderCodeZeroCarriesItsCode) {
  // Without the code the receiver would read the price in ten-thousandths.
  CEpUpdateMsg update;
  update.PriceDisplay = 0;
  update.Price = 10.5;
  auto back = RoundTrip(update);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->PriceDisplay, 0);
  EXPECT_DOUBLE_EQ(back->Price, 10.5);
}

// Fill works on the entry base that the message types share, hence the cast. A fatal assertion
// leaves only this helper, so the caller goes on with the next message type.
template <class Msg>
void ExpectEntryRoundTrip() {
  Msg sent;
  Fill(static_cast<CEpEntryMsg&>(sent));
  sent.Compressed = true;
  auto back = RoundTrip(sent);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->PriceDisplay, sent.PriceDisplay);
  EXPECT_EQ(back->Action, sent.Action);
  EXPECT_EQ(back->Sym, sent.Sym);
  EXPECT_DOUBLE_EQ(back->Price, sent.Price);
  EXPECT_EQ(back->Label, sent.Label);
  EXPECT_EQ(back->Class1, sent.Class1);
  EXPECT_EQ(back->Class2, sent.Class2);
  EXPECT_EQ(back->Note, sent.Note);
  EXPECT_EQ(back->RecordId, sent.RecordId);
}

TEST(TradePointEntry, EveryFieldSetComesBackUnchanged) {
  ExpectEntryRoundTrip<CEpUpdateMsg>();
  ExpectEntryRoundTrip<CEpMaintRqstMsg>();
  CEpMaintRplyMsg reply;
  Fill(reply);
  auto back = RoundTrip(reply);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Result, 200);
  EXPECT_EQ(back->Action, reply.Action);
}

// The update is too long only through both texts together, while the maintenance request is
// already refused with a note of 130 characters.
TEST(TradePointEntry, BodiesOverTheirLimitsAreRefused) {
  CEpUpdateMsg update;
  update.Note = std::string(200, 'n');
  update.Label = std::string(60, 'l');
  CString frame;
  EXPECT_FALSE(update.OrvEncode(frame));
  CEpMaintRqstMsg maint;
  maint.Note = std::string(130, 'n');
  EXPECT_FALSE(maint.OrvEncode(frame));
  // The same request encodes with 100 characters, so the refusal that follows can only be due to
  // the price code.
  maint.Note = std::string(100, 'n');
  EXPECT_TRUE(maint.OrvEncode(frame));
  maint.PriceDisplay = 300;  // not a byte
  EXPECT_FALSE(maint.OrvEncode(frame));
}

// The encoder refuses the whole message instead of dropping the reason silently. This holds for
// requests, replies and tables alike.
TEST(TradePointEntry, ReasonsWouldStandWhereTheBodyBeginsSoAreRefused) {
  CEpMaintRqstMsg maint;
  maint.AddReason(MsgReasons::Replace);
  CEpMaintRplyMsg reply;
  reply.AddRejectReason(MsgRejectReasons::DupeStation);
  CEpListRplyMsg list;
  list.AddReason(MsgReasons::Replace);
  CString frame;
  EXPECT_FALSE(maint.OrvEncode(frame));
  EXPECT_FALSE(reply.OrvEncode(frame));
  EXPECT_FALSE(list.OrvEncode(frame));
}

// The three bodies end inside the mask, inside a text that announces five characters and has one,
// and inside a four-byte record id.
TEST(TradePointEntry, ShortBodyFails) {
  for (const Bytes& body : {Bytes{0x02, 0x04}, Bytes{0x02, 0x04, 0x00, 0x05, 0x49},
                            Bytes{0x02, 0x00, 0x01, 0x07, 0x00}}) {
    auto m = Receive<CEpUpdateMsg>(MakeFrame(MsgTypes::EpUpdateMsg, FromBytes(body)));
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->OrvDecode()) << body.size();
  }
}

}  // namespace
