// The "2" frame messages of this folder: the compact quote and the pushed scanner row, and the
// scanner's requests and replies.

#include <gtest/gtest.h>

#include <string>

#include "msglib/marketdata/Quote2Msg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/ScannerMsg.h"
#include "msglib/marketdata/ScannerMsgs.h"
#include "msglib/marketdata/tests/MsgTestUtil.h"

namespace {

using msgtest::BodyOf;
using msgtest::Bytes;
using msgtest::Receive;
using msgtest::TextFrame;

// Encodes into a buffer of the largest frame size and copies out the bytes used. The length is
// passed along because these frames are binary and may hold zeros.
template <class T>
std::string Encode2(T& m) {
  BYTE buffer[kMaxFrame2Len];
  int n = m.OrvEncode2(buffer, sizeof buffer);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

// The presence bitmap of a "2" frame without an object name.
std::string BitmapOf(const std::string& frame, int bytes) { return frame.substr(5, bytes); }

TEST(Quote2Msg, ClearedQuoteSendsMarketFlagsAndTheUnsetLastPrice) {
  CQuote2Msg m;
  std::string frame = Encode2(m);
  // The 0x20 in the third byte stands for the last price. It is set here because a cleared quote
  // holds -1, and the next test shows it going and coming with the price.
  EXPECT_EQ(BitmapOf(frame, 5), Bytes({0x48, 0x00, 0x20, 0x00, 0x80}));
  auto back = Receive<CQuote2Msg>(frame);
  ASSERT_TRUE(back);
  EXPECT_DOUBLE_EQ(back->LastPrice, -1.0);
}

TEST(Quote2Msg, ZeroLastPriceTravelsOnlyWhenFlagged) {
  CQuote2Msg m;
  // Zero is taken as nothing to say unless the sender marks it as meant, which the presence bit
  // below does.
  m.LastPrice = 0;
  EXPECT_EQ(BitmapOf(Encode2(m), 5), Bytes({0x48, 0x00, 0x00, 0x00, 0x80}));
  m.Presence[0] = 0x01;
  EXPECT_EQ(BitmapOf(Encode2(m), 5), Bytes({0x48, 0x00, 0x20, 0x00, 0x80}));
}

TEST(Quote2Msg, NegativeTradedValueIsDropped) {
  CQuote2Msg m;
  m.TradedValue = -5;
  // The sender's -5 does not reach the other side, where the value reads 0.
  auto back = Receive<CQuote2Msg>(Encode2(m));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->TradedValue, 0);
}

TEST(Quote2Msg, VolumeFromAnItemGoesByItsMarketLetter) {
  CQuoteItem item;
  item.Volume = 500;
  item.MarketLetter = '*';
  // The low byte of 0x141 is 0x41, the letter A, which is the part expected in the first condition
  // code.
  item.ConditionCode = 0x141;
  item.BidMarket = 'Q';
  CQuote2Msg star(&item);
  EXPECT_EQ(star.StarVolume, 500);
  // The volume that the market letter did not choose is set to -1, not 0, so that it does not pass
  // for a traded volume of zero.
  EXPECT_EQ(star.Volume, -1);
  EXPECT_EQ(star.ConditionCode[0], 'A');
  EXPECT_EQ(star.BidMarket, "Q");
  EXPECT_EQ(star.Binary, false);
  item.MarketLetter = 'N';
  CQuote2Msg other(&item);
  EXPECT_EQ(other.Volume, 500);
  EXPECT_EQ(other.StarVolume, -1);
  auto back = Receive<CQuote2Msg>(Encode2(other));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Volume, 500);
  EXPECT_EQ(back->ConditionCode[0], 'A');
}

TEST(Quote2Msg, BodyShorterThanItsBitmapSaysIsMalformed) {
  CQuote2Msg m;
  m.Sym = "IBM";
  std::string frame = Encode2(m);
  frame.resize(frame.size() - 2);
  // The length byte is corrected to the shortened size, so the frame itself is still accepted and
  // the failure comes from the body. With a wrong length Receive would return early and leave ok
  // true.
  frame[1] = static_cast<char>(frame.size() - 3);
  bool ok = true;
  Receive<CQuote2Msg>(frame, &ok);
  EXPECT_FALSE(ok);
}

TEST(ScannerMsg, EntitlementIsAlwaysInTheTwoFormButNotInTheItem) {
  CScannerMsg m;
  std::string frame = Encode2(m);
  // The object name is filled in by the encoder, as nothing has set it here.
  EXPECT_EQ(m.Object, "-SCANNER-");
  // Fields 1 (entitlement), 3 (value flags) and 9 (count 0).
  EXPECT_EQ(frame.substr(frame.size() - 6), Bytes({0x28, 0x90, 0x7F, 0x01, 0x00, 0x80}));
  CScannerItem item;
  CString out;
  ASSERT_GT(item.OrvEncode(out), 0);
  // The first byte is the length of the whole record, 12 including itself, and the four bytes from
  // the third on are the presence mask.
  EXPECT_EQ(out.Str(), Bytes({12, 4, 0x08, 0x02, 0x00, 0x00, 0x01, 0x00, 0, 0, 0, 0}));
}

TEST(ScannerItem, FlaggedValuesTravelEvenAtZeroAndNegativeCountsStayHome) {
  CScannerItem item;
  item.ValueFlags = CScannerItem::kHasValue1 | CScannerItem::kHasValue3;
  // Has no flag in ValueFlags, so this 7 is not sent although it is not zero.
  item.Value2 = 7;
  item.Count = -1;
  CString out;
  ASSERT_GT(item.OrvEncode(out), 0);
  // 0x58 is 0x08 for the value flags, 0x10 for Value1 and 0x40 for Value3. The 0x20 between them
  // would be Value2, and the negative count leaves the second byte at zero.
  EXPECT_EQ(out.Str().substr(2, 4), Bytes({0x58, 0x00, 0x00, 0x00}));  // bits 3, 4 and 6
  CScannerItem back;
  // Decoding writes only the fields that are present, so an item that is used again must be
  // cleared first or it keeps old values.
  back.Value2 = 3;
  ASSERT_EQ(back.OrvDecode(out.GetString(), out.GetString() + out.GetLength()), out.GetLength());
  EXPECT_EQ(back.Value2, 3);  // absent: kept
  EXPECT_EQ(back.ValueFlags, item.ValueFlags);
}

TEST(ScannerListRqstMsg, ReasonsAreReadAndNothingElse) {
  // Tag 29 is the symbol field of the reply; in the request it is passed over without failing the
  // decoding.
  auto m = Receive<CScannerListRqstMsg>(TextFrame(105, "3=-SCANNER-~12=1~27=8~29=X~"));
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->IsReason(MsgReasons::Status));
}

TEST(ScannerListRplyMsg, SymbolsComeBackInOrder) {
  CScannerListRplyMsg m;
  m.Symbols = {"A", "B", "C"};
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "29=A~29=B~29=C~");
  auto back = Receive<CScannerListRplyMsg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Symbols, m.Symbols);
}

TEST(ScannerRplyMsg, RowsComeBackFromTheCompressedReply) {
  // Compressed is left at its default here, so the rows pass through compression and back; other
  // tests switch it off to compare the text.
  CScannerRplyMsg m;
  for (const char* sym : {"IBM", "MSFT"}) {
    auto item = std::make_unique<CScannerItem>();
    item->Symbol = sym;
    item->ValueFlags = CScannerItem::kHasValue1;
    item->Value1 = 1.25;
    m.Items.push_back(std::move(item));
  }
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  auto back = Receive<CScannerRplyMsg>(out.Str());
  ASSERT_TRUE(back);
  ASSERT_EQ(back->Items.size(), 2u);
  EXPECT_EQ(back->Items[1]->Symbol, "MSFT");
  EXPECT_DOUBLE_EQ(back->Items[1]->Value1, 1.25);
}

}  // namespace
