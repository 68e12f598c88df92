/*
 * Checks the order book's update, request and reply messages by encoding them and reading the
 * frames back. An update has two forms, a text frame from OrvEncode and a compact one beginning
 * with '2' from OrvEncode2, and several tests pin down where they differ. Receive takes both
 * forms. Frames with a damaged body get a matching length again, so that the body decoder is what
 * rejects them.
 */
#include <gtest/gtest.h>

#include <string>

#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/tests/MsgTestUtil.h"

namespace {

using msgtest::BodyOf;
using msgtest::Bytes;
using msgtest::Receive;
using msgtest::TextFrame;

// The frame can hold zero bytes, so the string is built from the returned length and not up to a
// terminator.
std::string Encode2(CBookUpdateMsg& m) {
  BYTE buffer[kMaxFrame2Len];
  int n = m.OrvEncode2(buffer, sizeof buffer);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

// EntryNumber, Object and the remaining members stay at their defaults, and the names and bytes
// expected by the tests depend on that.
void FillArcaEntry(CBookUpdateMsg& m) {
  m.Action = 'C';
  m.Side = 'B';
  m.Symbol = "IBM";
  m.MarketMaker = "ARCA";
  m.Size = 100;
  m.Price = 10.5;
  m.Time = "093015";
}

// OrvEncode writes the name it builds, symbol@maker-number, back into the message, so a later
// encode finds it set.
TEST(BookUpdateMsg, EmptyObjectNameNamesTheEntry) {
  CBookUpdateMsg m;
  FillArcaEntry(m);
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(m.Object, "IBM@ARCA-0");
  m.Object = "KEPT";
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(m.Object, "KEPT");
}

TEST(BookUpdateMsg, TwoFormAtItsDefaultsCarriesOnlyWhatDiffers) {
  CBookUpdateMsg m;
  FillArcaEntry(m);
  std::string frame = Encode2(m);
  // Byte 1 counts what follows the three-byte head: 0x16 is 22 of 25. Texts and numbers end at a
  // byte with the high bit set: 0xB0 is the name's final '0', 0xE4 is size 100, and 0x06 0x34 0xA8
  // is 6*16384 + 52*128 + 40 = 105000, which is 10.5 with four decimals. The last three bytes are
  // the time: 9, 30, 15.
  EXPECT_EQ(frame, Bytes({'2', 0x16, 45,   0x0C, 0xC0, 'I',  'B',  'M',  '@',  'A',  'R',  'C', 'A',
                          '-', 0xB0, 0x07, 0x80, 0x00, 0xE4, 0x06, 0x34, 0xA8, 0x09, 0x1E, 0x0F}));
  auto back = Receive<CBookUpdateMsg>(frame);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Action, 'C');
  EXPECT_EQ(back->Side, 'B');
  EXPECT_EQ(back->Symbol, "IBM");
  EXPECT_EQ(back->MarketMaker, "ARCA");
  EXPECT_EQ(back->EntryNumber, 0);
  EXPECT_EQ(back->Size, 100);
  EXPECT_DOUBLE_EQ(back->Price, 10.5);
  EXPECT_EQ(back->Time, "093015");
  EXPECT_EQ(back->Entitlement, 127);
  EXPECT_EQ(back->PriceDisplay, 14);
  EXPECT_EQ(back->EntryId, -1);
}

// Both names contain a dash, so BRK-B@NS-DQ-3 reads back right only if the names are parted at the
// '@' and the number is taken from behind the last dash.
TEST(BookUpdateMsg, NamesComeFromTheObjectNameWhenTheBodyLacksThem) {
  CBookUpdateMsg m;
  m.Symbol = "BRK-B";
  m.MarketMaker = "NS-DQ";
  m.EntryNumber = 3;
  auto back = Receive<CBookUpdateMsg>(Encode2(m));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Symbol, "BRK-B");
  EXPECT_EQ(back->MarketMaker, "NS-DQ");
  EXPECT_EQ(back->EntryNumber, 3);

  m.Object.Empty();
  m.NamesInObject = false;
  // This name has none of those parts, so with NamesInObject off the three values have to travel
  // in the body.
  m.Object = "OTHER";
  auto named = Receive<CBookUpdateMsg>(Encode2(m));
  ASSERT_TRUE(named);
  EXPECT_EQ(named->Symbol, "BRK-B");
  EXPECT_EQ(named->MarketMaker, "NS-DQ");
  EXPECT_EQ(named->EntryNumber, 3);
}

TEST(BookUpdateMsg, TextFormAlwaysCarriesTheEntitlement) {
  CBookUpdateMsg m;
  m.Object = "X";
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  // Two mask bytes with bit 9 set, then the default entitlement of 127.
  EXPECT_EQ(BodyOf(out), Bytes({0x02, 0x00, 0x02, 0x7F}));
}

// The text form reads the byte as signed: 200 - 256 = -56 and 130 - 256 = -126. Values up to 127
// read the same in both forms.
TEST(BookUpdateMsg, HighOneByteNumbersReadSignedInTextAndUnsignedInTwoForm) {
  CBookUpdateMsg m;
  m.Object = "X";
  m.Entitlement = 200;
  m.PriceDisplay = 130;
  CString text;
  ASSERT_TRUE(m.OrvEncode(text));
  auto fromText = Receive<CBookUpdateMsg>(text.Str());
  ASSERT_TRUE(fromText);
  EXPECT_EQ(fromText->Entitlement, -56);
  EXPECT_EQ(fromText->PriceDisplay, -126);
  auto from2 = Receive<CBookUpdateMsg>(Encode2(m));
  ASSERT_TRUE(from2);
  EXPECT_EQ(from2->Entitlement, 200);
  EXPECT_EQ(from2->PriceDisplay, 130);
}

TEST(BookUpdateMsg, BodyShorterThanItsMaskSaysIsMalformed) {
  CBookUpdateMsg m;
  FillArcaEntry(m);
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  std::string frame = out.Str();
  // Drops the old 16-character header and the last two body bytes. TextFrame then writes a header
  // for the shorter length, so only the body falls short.
  frame = TextFrame(45, frame.substr(16, frame.size() - 16 - 2));
  bool ok = true;
  Receive<CBookUpdateMsg>(frame, &ok);
  EXPECT_FALSE(ok);

  std::string two = Encode2(m);
  two.resize(two.size() - 1);
  two[1] = static_cast<char>(two.size() - 3);
  Receive<CBookUpdateMsg>(two, &ok);
  EXPECT_FALSE(ok);
}

TEST(BookUpdateMsg, TextFormRefusesReasonsItCannotCarry) {
  CBookUpdateMsg m;
  m.AddReason(MsgReasons::Create);
  CString out;
  EXPECT_FALSE(m.OrvEncode(out));
}

// The default registration is left out, but 0 is a value of its own and has to be sent.
TEST(BookRqstMsg, UnspecifiedRegistrationAndNoSnapshotSendNothing) {
  CBookRqstMsg m;
  m.Sym = "IBM";
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "29=IBM~");
  m.SnapQuote = true;
  m.Registering = 0;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "29=IBM~52=1~19=0~");
}

TEST(BookRplyMsg, EmptyBookStillCarriesItsCount) {
  CBookRplyMsg m;
  m.Compressed = false;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "261=127~25=0~");
  auto back = Receive<CBookRplyMsg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetBookItemCount(), 0);
  EXPECT_EQ(back->GetFirstBookItem(), nullptr);
}

TEST(BookRplyMsg, ItemPricesFollowTheReplysDisplayCode) {
  CBookRplyMsg m;
  m.Compressed = false;
  m.PriceDisplay = 12;
  auto item = std::make_unique<CBookItem>();
  item->Side = 'S';
  item->Price = 12.34;
  m.AddBookItem(std::move(item));
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  // The record's first byte counts itself: 9 = 1 + 1 + 2 + 1 + 4 for length, mask length, mask,
  // side and price. Code 12 means two decimals, so 12.34 goes as 1234, or 0x04D2. The record holds
  // no display code, so the decoder needs the reply's before it reads a price.
  EXPECT_EQ(BodyOf(out),
            "261=127~253=12~25=1~" + Bytes({9, 2, 0x05, 0x00, 'S', 0xD2, 0x04, 0x00, 0x00}));
  // Whatever stands behind the records is not read.
  auto back = Receive<CBookRplyMsg>(out.Str() + "29=LATE~");
  ASSERT_FALSE(back);  // the header no longer matches the frame
  // With a matching header the extra text gets as far as the decoder, which stops after the one
  // counted record and leaves Sym empty.
  std::string frame = TextFrame(47, out.Str().substr(16) + "29=LATE~");
  auto late = Receive<CBookRplyMsg>(frame);
  ASSERT_TRUE(late);
  EXPECT_EQ(late->Sym, "");
  ASSERT_EQ(late->GetBookItemCount(), 1);
  EXPECT_DOUBLE_EQ(late->GetFirstBookItem()->Price, 12.34);
  EXPECT_EQ(late->GetFirstBookItem()->Side, 'S');
}

TEST(BookRplyMsg, CompressedBookRoundTrips) {
  CBookRplyMsg m;
  m.Sym = "IBM";
  for (int i = 0; i < 3; ++i) {
    auto item = std::make_unique<CBookItem>();
    item->MarketMaker = "MM" + std::to_string(i);
    item->EntryId = i;
    m.AddBookItem(std::move(item));
  }
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  auto back = Receive<CBookRplyMsg>(out.Str());
  ASSERT_TRUE(back);
  ASSERT_EQ(back->GetBookItemCount(), 3);
  EXPECT_EQ(back->GetBookItems()[2]->MarketMaker, "MM2");
  EXPECT_EQ(back->GetBookItems()[2]->EntryId, 2);
  // Hands the items over to the caller, which leaves the reply empty.
  EXPECT_EQ(back->TakeBookItems().size(), 3u);
  EXPECT_EQ(back->GetBookItemCount(), 0);
}

}  // namespace
