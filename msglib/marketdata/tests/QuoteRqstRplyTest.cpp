/*
 * Builds quote request, reply and status messages, encodes them with OrvEncode and checks either
 * the body text that BodyOf cuts out or the message that Receive decodes from the frame. The
 * request tests follow a symbol from AddSym to its field on the wire and through the list calls
 * that walk, remove and take it. The reply tests follow quote items through both record forms, a
 * count that disagrees with the records, and the hand-over of ownership to the caller. Compression
 * is switched off where a test compares or edits the body as text.
 */
#include <gtest/gtest.h>

#include <string>

#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/QuoteStatusMsg.h"
#include "msglib/marketdata/tests/MsgTestUtil.h"

namespace {

using msgtest::BodyOf;
using msgtest::Receive;
using msgtest::TagsOf;
using msgtest::TextFrame;

// One row of the suffix table: the request settings, the two arguments given to AddSym, and in
// wire the symbol text expected behind tag 29.
struct SuffixCase {
  int level;
  char timeSales;
  char instrument;
  int specialInst;
  const char* sym;
  const char* suffix;
  const char* wire;
};

class QuoteRqstSuffix : public testing::TestWithParam<SuffixCase> {};

TEST_P(QuoteRqstSuffix, SymbolCarriesTheSuffixOfTheStreamAsked) {
  const SuffixCase& c = GetParam();
  CQuoteRqstMsg m;
  m.Level = c.level;
  m.TimeSalesType = c.timeSales;
  m.Instrument = c.instrument;
  m.SpecialInst = c.specialInst;
  m.AddSym(c.sym, c.suffix);
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  std::string body = BodyOf(out);
  // rfind finds the last 29= field and substr runs to the end of the body, so the comparison also
  // requires the symbol to be the final field, as in "29=ABC@*~".
  EXPECT_EQ(body.substr(body.rfind("29=")), std::string("29=") + c.wire + "~");
}

// At level 1 with 'N' a suffix is kept and a missing one becomes "*". At level 2, or with time
// sales 'T', the stream decides and replaces what the symbol carried: ABC@N turns into ABC@2,
// ABC@^ for instrument 'O', or ABC@t.
INSTANTIATE_TEST_SUITE_P(QuoteRqstMsg, QuoteRqstSuffix,
                         testing::Values(SuffixCase{1, 'N', 'E', 0, "ABC", "", "ABC@*"},
                                         SuffixCase{1, 'N', 'E', 0, "ABC", "N", "ABC@N"},
                                         SuffixCase{1, 'N', 'E', 0, "ABC@Q", "", "ABC@Q"},
                                         SuffixCase{2, 'N', 'E', 0, "ABC@N", "", "ABC@2"},
                                         SuffixCase{2, 'N', 'O', 0, "ABC@N", "", "ABC@^"},
                                         SuffixCase{2, 'N', 'E', 4, "ABC", "", "ABC@r"},
                                         SuffixCase{1, 'T', 'E', 0, "ABC@N", "", "ABC@t"},
                                         SuffixCase{1, 'L', 'E', 0, "ABC", "", "ABC@&"},
                                         SuffixCase{1, 'Q', 'E', 0, "ABC", "", "ABC@&"}));

TEST(QuoteRqstMsg, DefaultsLeaveOnlyMarketAndLevel) {
  CQuoteRqstMsg m;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_NE(out.Str().find("~3=-QUOTES-~"), std::string::npos);
  EXPECT_EQ(BodyOf(out), "199=*~140=1~");
}

TEST(QuoteRqstMsg, SymbolListCanBeCountedSearchedRemovedAndTaken) {
  CQuoteRqstMsg m;
  m.AddSym("A", "*");
  m.AddSym("B", "*");
  m.AddSym("C", "*");
  EXPECT_EQ(m.GetSymCount(), 3);
  // The list holds symbol and suffix joined, so a lookup needs the full "B@*" and the bare "B" is
  // not found.
  EXPECT_TRUE(m.HasSym("B@*"));
  EXPECT_FALSE(m.HasSym("B"));
  EXPECT_EQ(m.GetFirstSym(), "A@*");
  EXPECT_TRUE(m.RemoveSym("A@*"));
  EXPECT_FALSE(m.RemoveSym("A@*"));
  EXPECT_EQ(m.GetNextSym(), "B@*");  // the walk goes on where it was
  auto taken = m.TakeSyms();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[1], "C@*");
  EXPECT_EQ(m.GetSymCount(), 0);
  EXPECT_EQ(m.GetFirstSym(), "");
  EXPECT_EQ(m.GetNextSym(), "");
}

TEST(QuoteRqstMsg, CompressedRequestRoundTrips) {
  CQuoteRqstMsg m;
  m.Compressed = true;
  m.Registering = true;
  m.AddSym("IBM", "");
  m.AddSym("MSFT", "Q");
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  // In a compressed body the symbols are not readable as 29= fields, so the receiver has to expand
  // it before it can fill its list.
  EXPECT_EQ(BodyOf(out).find("29="), std::string::npos);
  auto back = Receive<CQuoteRqstMsg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->Registering);
  ASSERT_EQ(back->GetSymCount(), 2);
  EXPECT_EQ(back->GetSyms()[0], "IBM@*");
  EXPECT_EQ(back->GetSyms()[1], "MSFT@Q");
}

// Makes an item that the caller owns, with the last price set and flagged as present in the first
// presence byte.
std::unique_ptr<CQuoteItem> Item(const char* sym) {
  auto item = std::make_unique<CQuoteItem>();
  item->Sym = sym;
  item->LastPrice = 10.5;
  item->Presence[0] = CQuoteItem::kHasLast;
  return item;
}

TEST(QuoteRplyMsg, ReplyWithoutItemsEndsWithACountOfZero) {
  CQuoteRplyMsg m;
  m.Compressed = false;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "140=1~148=N~25=0~");
  auto back = Receive<CQuoteRplyMsg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetQuoteItemCount(), 0);
  EXPECT_EQ(back->GetFirstQuoteItem(), nullptr);
}

TEST(QuoteRplyMsg, ItemsTravelInTheFormTheReplyNames) {
  // The receiver is handed nothing but the frame, so it must learn from the reply's own fields
  // which record form follows.
  for (int specialInst : {0, CQuoteRplyMsg::kRecordForm2}) {
    CQuoteRplyMsg m;
    m.SpecialInst = specialInst;
    m.AddQuoteItem(Item("IBM"));
    m.AddQuoteItem(Item("MSFT"));
    CString out;
    ASSERT_TRUE(m.OrvEncode(out));
    auto back = Receive<CQuoteRplyMsg>(out.Str());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetQuoteItemCount(), 2);
    EXPECT_EQ(back->GetFirstQuoteItem()->Sym, "IBM");
    CQuoteItem* second = back->GetNextQuoteItem();
    EXPECT_EQ(second->Sym, "MSFT");
    EXPECT_DOUBLE_EQ(second->LastPrice, 10.5);
    EXPECT_EQ(back->GetNextQuoteItem(), nullptr);
  }
}

TEST(QuoteRplyMsg, CountBeyondTheRecordsThatArrivedIsMalformed) {
  CQuoteRplyMsg m;
  m.Compressed = false;
  m.AddQuoteItem(Item("IBM"));
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  std::string frame = out.Str();
  // The new text is as long as the old one, five characters, so the frame keeps its length and
  // only the count disagrees with the one record behind it.
  frame.replace(frame.find("25=1~"), 5, "25=2~");
  bool ok = true;
  auto back = Receive<CQuoteRplyMsg>(frame, &ok);
  ASSERT_TRUE(back);
  EXPECT_FALSE(ok);
  EXPECT_EQ(back->GetQuoteItemCount(), 1);  // the record that arrived is kept
  std::string negative = out.Str();
  negative.replace(negative.find("25=1~"), 5, "25=-1");
  Receive<CQuoteRplyMsg>(negative, &ok);
  EXPECT_FALSE(ok);
}

TEST(QuoteRplyMsg, TakenItemsBelongToTheCaller) {
  CQuoteRplyMsg m;
  m.AddQuoteItem(Item("A"));
  m.AddQuoteItem(Item("B"));
  CQuoteItem* b = m.GetQuoteItems()[1].get();
  // Taking an item moves its ownership out of the message while its address stays the same. A
  // second call with that pointer finds nothing in the list and returns null.
  std::unique_ptr<CQuoteItem> taken = m.TakeQuoteItem(b);
  EXPECT_EQ(taken.get(), b);
  EXPECT_EQ(m.GetQuoteItemCount(), 1);
  EXPECT_EQ(m.TakeQuoteItem(b), nullptr);
  auto rest = m.TakeQuoteItems();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0]->Sym, "A");
  EXPECT_EQ(m.GetQuoteItemCount(), 0);
}

TEST(QuoteStatusMsg, UpFeedIsWrittenWithItsQuoteId) {
  CQuoteStatusMsg m;
  m.QuoteId = "7";
  m.IsQuoteUp = true;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "563=7~53=1~");
}

TEST(QuoteStatusMsg, EmptyQuoteIdIsLeftOutSoTheFrameStaysReadable) {
  CQuoteStatusMsg m;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "53=0~");
  auto back = Receive<CQuoteStatusMsg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->IsQuoteUp);
  EXPECT_EQ(back->QuoteId, "");
}

}  // namespace
