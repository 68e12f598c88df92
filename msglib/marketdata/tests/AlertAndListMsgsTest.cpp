// The alert, the market-data lists and the ETF and UTP list: bitmap bodies in text frames.

#include <gtest/gtest.h>

#include <string>

#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/EtfUtpListMsg.h"
#include "msglib/marketdata/MdxListMsgs.h"
#include "msglib/marketdata/tests/MsgTestUtil.h"

namespace {

using msgtest::BodyOf;
using msgtest::Bytes;
using msgtest::Receive;
using msgtest::TextFrame;

// The body opens with the mask's length in bytes, then the mask, lowest bit first: 0x3A in the
// second byte has bits 1, 3, 4 and 5, which stand for fields 9, 11, 12 and 13.
TEST(Alert2Msg, DefaultAlertCarriesItsAlwaysFields) {
  CAlert2Msg m;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(m.Object, "-ALERT-");
  // Bits 9, 11, 12, 13, 16, 18, 19, 21 and 28.
  std::string expected = Bytes({4, 0x00, 0x3A, 0x2D, 0x10});
  expected += std::string(20, '\0');                       // 9, 11, 12, 13, 16
  expected += Bytes({8}) + std::string(8, '\0');           // 18
  expected += Bytes({0x7F, 1, 0}) + std::string(4, '\0');  // 19, 21, 28
  EXPECT_EQ(BodyOf(out), expected);
}

// A negative quantity is left out and reads back as 0. A price goes only when its bit in
// PriceFlags is set, whatever its value, so the first 12.5 never leaves the sender.
TEST(Alert2Msg, QuantitiesGoWhenNotNegativeAndPricesWhenFlagged) {
  CAlert2Msg m;
  m.Qty1 = -1;
  m.Price1 = 12.5;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  auto back = Receive<CAlert2Msg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Qty1, 0);
  EXPECT_EQ(back->Price1, 0);

  m.PriceFlags = CAlert2Msg::kHasPrice1;
  m.PriceDisplay = 12;
  ASSERT_TRUE(m.OrvEncode(out));
  std::string body = BodyOf(out);
  // Offset 5 skips the length byte and the four mask bytes. Display code 12 gives two decimals, so
  // 12.5 goes as 1250, or 0x04E2, low byte first.
  EXPECT_EQ(body.substr(5, 6), Bytes({12, 0xE2, 0x04, 0, 0, 0}));  // display, then 1250
  back = Receive<CAlert2Msg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->PriceDisplay, 12);
  EXPECT_DOUBLE_EQ(back->Price1, 12.5);
}

// The symbol has a one-byte length, which caps it at 255 characters, while a long text has a
// four-byte length. The cut is silent: OrvEncode still returns true.
TEST(Alert2Msg, LongTextsTravelWholeAndTheSymbolIsCut) {
  CAlert2Msg m;
  m.LongText1 = std::string(300, 'l');
  m.Symbol = std::string(300, 's');
  m.Time1 = "093015";
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  auto back = Receive<CAlert2Msg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->LongText1.GetLength(), 300);
  EXPECT_EQ(back->Symbol.GetLength(), 255);
  EXPECT_EQ(back->Time1, "093015");
}

// The mask is eight bytes, two words. Only the first is used, with 0x04 for the symbol; the second
// must still be stepped over to reach the text at offset 9.
TEST(Alert2Msg, LongerMaskIsSkippedPastItsFirstWord) {
  std::string body = Bytes({8, 0x04, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 3, 'I', 'B', 'M'});
  auto m = Receive<CAlert2Msg>(TextFrame(90, "273=1~12=1~" + body));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Symbol, "IBM");
}

TEST(Alert2Msg, BodyShorterThanItsMaskSaysIsMalformed) {
  bool ok = true;
  Receive<CAlert2Msg>(TextFrame(90, "12=1~" + Bytes({4, 0x04, 0, 0, 0, 9, 'I'})), &ok);
  EXPECT_FALSE(ok);
  // The largest positive 32-bit length, which the bounds check has to reject without overflowing.
  Receive<CAlert2Msg>(TextFrame(90, "12=1~" + Bytes({4, 0x08, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F})),
                      &ok);
  EXPECT_FALSE(ok);  // a long text longer than the frame
}

// Compression has no lower size limit here: even the two-byte body of an empty list goes through
// it.
TEST(EtfUtpListMsg, EmptyListIsStillCompressed) {
  CEtfUtpListMsg m;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_TRUE(m.Compressed);
  EXPECT_EQ(m.OrigBodyLen, 2);
  auto back = Receive<CEtfUtpListMsg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->Symbols.empty());
}

TEST(EtfUtpListMsg, SymbolsAreCountedShortTexts) {
  CEtfUtpListMsg m;
  m.Compressed = false;
  m.Symbols = {"AB", "CDE", "F"};
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  // Mask length 1, mask bit 0, the count 3 in two bytes with the low byte first, then each symbol
  // behind a one-byte length.
  EXPECT_EQ(BodyOf(out), Bytes({1, 1, 3, 0, 2, 'A', 'B', 3, 'C', 'D', 'E', 1, 'F'}));
  m.Compressed = true;
  ASSERT_TRUE(m.OrvEncode(out));
  auto back = Receive<CEtfUtpListMsg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Symbols, m.Symbols);
}

// With a two-byte mask the count starts at offset 3 instead of 2, so the decoder has to go by the
// length byte.
TEST(EtfUtpListMsg, WiderMaskMovesTheCount) {
  auto m = Receive<CEtfUtpListMsg>(TextFrame(84, "12=1~" + Bytes({2, 1, 0, 1, 0, 2, 'A', 'B'})));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Symbols, (std::vector<CString>{"AB"}));
}

// The count claims 65535 symbols where the body holds one.
TEST(EtfUtpListMsg, CountBeyondTheBodyIsMalformed) {
  bool ok = true;
  Receive<CEtfUtpListMsg>(TextFrame(84, "12=1~" + Bytes({1, 1, 0xFF, 0xFF, 1, 'A'})), &ok);
  EXPECT_FALSE(ok);
}

// Mask 0x0E is bits 1 to 3; a list name adds bit 0 and stands ahead of the others. The option flag
// travels as the digit '0' or '1', while Registering is a plain byte and is sent even at its
// default of 2.
TEST(MdxListRqst2Msg, MaskNamesTheFieldsAlwaysSentAndTheNamesWhenThereAreAny) {
  CMdxListRqst2Msg m;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(m.Object, "-ALERT-");
  EXPECT_EQ(BodyOf(out), Bytes({1, 0x0E, 1, 0, '0', 2}));
  m.ListNames = {"HALTS"};
  m.RequestFlags = CMdxListRqst2Msg::kWithAlerts;
  m.OptionFlag = true;
  m.Registering = 1;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), Bytes({1, 0x0F, 1, 0, 5, 'H', 'A', 'L', 'T', 'S', 1, 2, '1', 1}));
}

TEST(MdxListRply2Msg, ReplyWithoutItemsHasNoItemField) {
  CMdxListRply2Msg m;
  m.Compressed = false;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), Bytes({1, 0x01, 1, 0}));
  auto back = Receive<CMdxListRply2Msg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->Items.empty());
}

TEST(Mdx2Item, DefaultEntryCarriesItsZeroQuantitiesAndPrices) {
  CMdx2Item item;
  CString out;
  ASSERT_GT(item.OrvEncode(out), 0);
  // Bits 8 to 13, 16, 18 and 24.
  EXPECT_EQ(out.Str().substr(2, 5), Bytes({4, 0x00, 0x3F, 0x05, 0x01}));
  item.Qty1 = -1;
  item.Price1 = -2;
  out.Empty();
  ASSERT_GT(item.OrvEncode(out), 0);
  // 0x3F becomes 0x3C because bits 8 and 9 fall away with the negative quantity and price.
  EXPECT_EQ(out.Str().substr(2, 5), Bytes({4, 0x00, 0x3C, 0x05, 0x01}));
  CMdx2Item back;
  ASSERT_EQ(back.OrvDecode(out.GetString(), out.GetString() + out.GetLength()), out.GetLength());
  EXPECT_EQ(back.Qty1, 0);
  EXPECT_EQ(back.Price1, 0);
}

TEST(MdxListRply2Msg, RecordsThatDoNotFitTheBodyAreMalformed) {
  CMdxListRply2Msg m;
  m.Compressed = false;
  m.Items.push_back(std::make_unique<CMdx2Item>());
  m.Items.back()->Symbol = "IBM";
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  std::string frame = out.Str();
  std::string body = BodyOf(out);
  ASSERT_EQ(body[4], 1);  // the record count behind the reply code
  std::string routing = frame.substr(16, frame.size() - 16 - body.size());
  // Claims a second record that isn't there. Decoding fails, but the record already read is kept.
  body[4] = 2;
  bool ok = true;
  auto back = Receive<CMdxListRply2Msg>(TextFrame(92, routing + body), &ok);
  ASSERT_TRUE(back);
  EXPECT_FALSE(ok);
  ASSERT_EQ(back->Items.size(), 1u);
  EXPECT_EQ(back->Items[0]->Symbol, "IBM");
}

}  // namespace
