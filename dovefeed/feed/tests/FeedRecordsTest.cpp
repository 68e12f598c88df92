// The feed's records: record sets, the flat level 1 record and its walk, the depth, tick, bar,
// history and headline rows, read only within what arrived.

#include <gtest/gtest.h>

#include "dovefeed/feed/FeedRows.h"
#include "dovefeed/feed/FeedSourceBase.h"
#include "dovefeed/feed/QuoteRecord.h"
#include "dovefeed/feed/RecordSet.h"

namespace {

const BYTE* Bytes(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }
int Size(const std::string& s) { return static_cast<int>(s.size()); }

// EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT; a failed load
// is reported and the test goes on with the set.
CFeedRecordSet Loaded(const std::string& bytes) {
  CFeedRecordSet set;
  EXPECT_TRUE(set.Load(Bytes(bytes), Size(bytes)));
  return set;
}

}  // namespace

TEST(FeedRecordSets, EveryKindReadsBackAndOnlyAsItsOwnKind) {
  CFeedRecordSetWriter out;
  out.AddChar(36, '2');
  out.AddInt(19, -14525);
  out.AddTime(16, 1767259800);
  out.AddDouble(52, 1.25);
  out.AddText(13, "IBM");
  out.AddTextList(495, {"a", "", "bc"});
  CFeedRecordSet set = Loaded(out.Bytes());

  ASSERT_TRUE(set.First());
  char c = 0;
  std::int32_t number = 7;
  EXPECT_TRUE(set.ReadChar(c));
  EXPECT_EQ(c, '2');
  // A read as the wrong kind returns false and leaves the argument alone, so the 7 it started with
  // must still be there.
  EXPECT_FALSE(set.ReadInt(number)) << "a character is not an integer";
  EXPECT_EQ(number, 7);
  ASSERT_TRUE(set.Next());
  EXPECT_TRUE(set.ReadInt(number));
  EXPECT_EQ(number, -14525);
  ASSERT_TRUE(set.Next());
  EXPECT_TRUE(set.ReadTime(number));
  EXPECT_EQ(number, 1767259800);
  ASSERT_TRUE(set.Next());
  double real = 0;
  EXPECT_TRUE(set.ReadDouble(real));
  EXPECT_EQ(real, 1.25);
  ASSERT_TRUE(set.Next());
  char text[3];
  // `size` goes in as the room in the buffer and comes back as the text's length: 3 bytes hold
  // "IB" and its terminator, so it comes back as 2.
  int size = sizeof text;
  EXPECT_TRUE(set.ReadText(text, size));
  EXPECT_STREQ(text, "IB") << "a text is cut to its buffer";
  EXPECT_EQ(size, 2);
  ASSERT_TRUE(set.Next());
  EXPECT_EQ(set.FieldId(), 495);
  std::vector<std::string> list;
  EXPECT_TRUE(set.ReadTextList(list));
  EXPECT_EQ(list, (std::vector<std::string>{"a", "", "bc"}));
  EXPECT_FALSE(set.Next());
}

TEST(FeedRecordSets, ADamagedFieldEndsTheWalk) {
  CFeedRecordSetWriter out;
  out.AddInt(19, 1);
  out.AddText(13, "IBM");
  const std::string whole = out.Bytes();
  // The cuts run from one byte short down to 8 bytes. At each of them the integer is still whole,
  // so First succeeds, and the text is not, so Next must refuse it instead of giving a shorter
  // text.
  for (std::size_t cut = whole.size() - 1; cut > 7; --cut) {
    CFeedRecordSet set = Loaded(whole.substr(0, cut));
    ASSERT_TRUE(set.First()) << cut;
    EXPECT_FALSE(set.Next()) << "a text cut short is no field: " << cut;
  }
  std::string badKind = whole;
  // Byte 2 is the first field's kind. Load still accepts the bytes, as Loaded expects; an unknown
  // kind is only noticed when the walk gets to the field.
  badKind[2] = 9;
  EXPECT_FALSE(Loaded(badKind).First());
}

TEST(FeedRecords, ReadNothingBeyondWhatArrivedAndCleanTheirTexts) {
  // Twelve bytes: the integer takes 0 to 3 and the text 4 to 11. Has(8, 4) ends exactly at the
  // end, while Has(9, 4) would need a byte 12 that is not there.
  CFeedRecordWriter out(12);
  out.Int32(0, 42);
  out.Text(4, 8, "A~B");
  const std::string bytes = out.Bytes();
  const CFeedRecord record(Bytes(bytes), Size(bytes));
  EXPECT_TRUE(record.Has(8, 4));
  EXPECT_FALSE(record.Has(9, 4));
  EXPECT_FALSE(record.Has(-1, 1));
  EXPECT_EQ(record.Int32(0), 42);
  // Offset 10 is inside the record, but the four bytes would run to 13, so the whole value reads
  // as 0 and not as the two bytes that are there.
  EXPECT_EQ(record.Int32(10), 0) << "a value past the end reads as 0";
  EXPECT_EQ(record.Text(4, 8), "A B") << "a tilde could not travel in a message";
  EXPECT_EQ(record.Text(4, 100), "A B") << "the width is cut where the record ends";
  // The length is given because a view made from the bare literal would stop at the zero byte by
  // itself and prove nothing about CleanFeedText.
  EXPECT_EQ(CleanFeedText(std::string_view("AB\0CD", 5)), "AB");
}

TEST(FeedPrices, TheCodeIsTheNumberOfDecimals) {
  struct Case {
    std::int32_t price;
    BYTE code;
    double expected;
  };
  // 14525 with code 2 is 14525 / 100 = 145.25, and -5 with code 1 is -0.5. Code 200 is out of
  // range and leaves the price unscaled, so 7 stays 7.
  const Case cases[] = {{14525, 2, 145.25}, {14525, 0, 14525}, {-5, 1, -0.5}, {7, 200, 7}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ConvertFeedPrice(c.price, c.code), c.expected) << c.price << " " << +c.code;
    // Only codes below 10 are converted back. The plus before c.code above makes the BYTE print as
    // a number and not as a character.
    if (c.code < 10) {
      EXPECT_EQ(MakeFeedPrice(c.expected, c.code), c.price);
    }
  }
}

TEST(QuoteRecordWalk, StoresEachFieldAtItsPlaceWithItsPresenceBits) {
  // The fields cover the different ways the walk treats one: copied to a place in the record, cut
  // to fit, split into time parts, sent to `extra` or `chain`, turned into list lines, or, like
  // 999, only counted.
  CFeedRecordSetWriter out;
  out.AddText(13, "IBM");
  out.AddInt(19, 14525);
  out.AddInt(30, 7);
  out.AddText(32, "NYSE-ARCA");
  out.AddChar(36, 2);
  out.AddTime(16, 1767259800);  // 2026-01-01 09:30:00 UTC
  out.AddInt(39, 0x12345);
  out.AddText(40, "dropped");
  out.AddText(17, "TRADE!!");
  out.AddInt(135, -1);
  out.AddInt(44, 300);
  out.AddChar(48, 'Q');
  out.AddDouble(53, 2.5);
  out.AddText(58, "extra");
  out.AddInt(141, 12);
  out.AddTextList(495, {"row"});
  out.AddTextList(67, {"one", "two"});
  out.AddInt(999, 1);
  CFeedRecordSet set = Loaded(out.Bytes());
  QUOTERECORD record;
  QUOTEEXTRA extra;
  SChainInfo chain;
  const SQuoteWalk walk = WalkQuoteRecordSet(set, record, extra, chain);

  using Q = QUOTERECORD;
  EXPECT_EQ(walk.Symbol, "IBM");
  // All 18 fields added count, including the symbol, the lists and the unknown 999.
  EXPECT_EQ(walk.Fields, 18);
  EXPECT_FALSE(walk.TooManyFields);
  EXPECT_EQ(record.Int32(Q::kLastAt), 14525);
  EXPECT_EQ(record.Int32(Q::kBidSizeAt), 7);
  // The length of 4 is passed because "NYSE" fills its place completely and leaves no room for a
  // terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.Data() + Q::kBidMarketAt), 4), "NYSE")
      << "a 4-byte text keeps 4 bytes";
  // The one character field 36 sets both price codes.
  EXPECT_EQ(record.Byte(Q::kPriceCodeAt), 2);
  EXPECT_EQ(record.Byte(Q::kPriceCode2At), 2);
  EXPECT_EQ(record.TimeParts(Q::kUpdateTimeAt), 1767259800);
  EXPECT_EQ(record.Byte(Q::kUpdateTimeAt + 2), 9) << "the hour";
  EXPECT_EQ(record.Int16(Q::kValue39At), 0x2345) << "16 bits kept";
  EXPECT_EQ(record.FirstChar(Q::kQuoteKindAt), 'T');
  EXPECT_EQ(record.Int32(Q::kSelectorAt), -1);
  EXPECT_EQ(record.Int16(Q::kValue44At), 300);
  EXPECT_EQ(record.Byte(Q::kValue48At), 'Q');
  const std::uint32_t mask1 = Q::kHasLast | Q::kHasBidSize | Q::kHasBidMarket | Q::kHasPriceCode |
                              Q::kUpdateTimeParts | Q::kHasValue39 | Q::kHasText40 |
                              Q::kHasQuoteKind;
  // The masks are compared whole, so a bit set for a field that did not arrive fails the test just
  // as a missing one does.
  EXPECT_EQ(record.Mask1(), mask1);
  EXPECT_EQ(record.Mask2(), (1u << 23) | (1u << 16));
  EXPECT_EQ(extra.Value2, 2.5);
  EXPECT_STREQ(extra.Text, "extra");
  EXPECT_EQ(chain.RequestNumber, 12);
  EXPECT_TRUE(chain.HasBundle);
  EXPECT_EQ(chain.Bundle, std::vector<std::string>{"row"});
  // List 495 became the chain's bundle above; list 67 gives one line for each entry, with the
  // field id in front.
  EXPECT_EQ(walk.ListLines, (std::vector<CString>{"67: one", "67: two"}));
}

TEST(QuoteRecordWalk, StopsAfterTheTwoHundredAndFirstField) {
  struct Case {
    int fields;
    bool tooMany;
    int walked;
  };
  // The 201st field is still stored and counted, and then the walk stops: 200 fields pass, while
  // 201 and 250 both end at 201 with the flag set.
  const Case cases[] = {{200, false, 200}, {201, true, 201}, {250, true, 201}};
  for (const Case& c : cases) {
    CFeedRecordSetWriter out;
    // Each field has the same id and the next higher value, so the volume left in the record is
    // the number of the last field stored.
    for (int i = 0; i < c.fields; ++i) out.AddInt(29, i + 1);
    CFeedRecordSet set = Loaded(out.Bytes());
    QUOTERECORD record;
    QUOTEEXTRA extra;
    SChainInfo chain;
    const SQuoteWalk walk = WalkQuoteRecordSet(set, record, extra, chain);
    EXPECT_EQ(walk.TooManyFields, c.tooMany) << c.fields;
    EXPECT_EQ(walk.Fields, c.walked) << c.fields;
    EXPECT_EQ(record.Int32(QUOTERECORD::kVolumeAt), c.walked) << "what was walked is kept";
  }
}

TEST(FeedRows, DepthRowsOfEveryTypeReadBackAsWritten) {
  BOOKRECORD row;
  row.FirstName = "MPID";
  row.SecondName = "SECOND";
  row.Price = 10.25;
  row.Side = 1;
  row.Carried = 'c';
  row.Size = 300;
  row.Time = 1767259800;
  row.CarriedValue = 5;
  row.Action = BOOKRECORD::kChange;
  row.AfterAction = 6;
  row.BookName = "ARCA";
  row.TailChar = 't';
  row.Tail[0] = 7;
  row.Tail[1] = 8;
  row.Tail[2] = 9;
  struct Case {
    int type;
    int size;
    bool first, second, book, after, tailChar;
    int tails[3];
  };
  // Each type carries only some of the members. The flags and `tails` say which ones come back;
  // for example DepthMini keeps Tail[0] = 7 and loses the 8 and 9.
  const Case cases[] = {
      {FeedMsg::DepthFull, 112, true, false, true, true, true, {0, 0, 0}},
      {FeedMsg::DepthMini, 40, false, false, false, false, true, {7, 0, 0}},
      {FeedMsg::DepthShort, 72, false, true, false, false, false, {0, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The header is given a count of 0 and reads back as 2, so the builder counts the rows itself.
    const std::string bytes =
        BuildBookMessage(c.type, SDepthHeader{"IBM", 0, 86, 1086}, {row, row});
    ASSERT_EQ(Size(bytes), DepthRecord::kRowsAt + 2 * c.size);
    const CFeedRecord record(Bytes(bytes), Size(bytes));
    SDepthHeader header;
    ASSERT_TRUE(ReadDepthHeader(record, header));
    EXPECT_EQ(header.Symbol, "IBM");
    EXPECT_EQ(header.Count, 2);
    EXPECT_EQ(header.Exchange, 86);
    EXPECT_EQ(header.RequestId, 1086);
    BOOKRECORD read;
    ASSERT_TRUE(ReadBookRow(record, c.type, 1, read));
    EXPECT_FALSE(ReadBookRow(record, c.type, 2, read)) << "no third row arrived";
    // One byte less makes the last row incomplete, and it is refused whole. The checks below look
    // at the row read before these two refusals, so a refused read must not clear `read`.
    EXPECT_FALSE(ReadBookRow(CFeedRecord(Bytes(bytes), Size(bytes) - 1), c.type, 1, read));
    EXPECT_EQ(read.FirstName, c.first ? "MPID" : "");
    EXPECT_EQ(read.SecondName, c.second ? "SECOND" : "");
    EXPECT_EQ(read.BookName, c.book ? "ARCA" : "");
    EXPECT_EQ(read.Price, 10.25);
    EXPECT_EQ(read.Side, 1);
    EXPECT_EQ(read.Carried, 'c');
    EXPECT_EQ(read.Size, 300);
    EXPECT_EQ(read.Time, 1767259800);
    EXPECT_EQ(read.CarriedValue, 5);
    EXPECT_EQ(read.Action, BOOKRECORD::kChange);
    EXPECT_EQ(read.AfterAction, c.after ? 6 : 0);
    EXPECT_EQ(read.TailChar, c.tailChar ? 't' : '\0');
    for (int t = 0; t < 3; ++t) EXPECT_EQ(read.Tail[t], c.tails[t]) << t;
  }
}

TEST(FeedRows, TickRowsAreSizedByCountAndByteTotal) {
  STickRow trade;
  trade.Time = 100;
  trade.Price = 1.5;
  trade.Size = 10;
  trade.Market = 'N';
  STickRow quote;
  // STickRow is a trade unless told otherwise; the first row relies on that.
  quote.Trade = false;
  quote.Bid = 1.25;
  quote.Ask = 1.75;
  quote.BidSize = 3;
  quote.AskSize = 4;
  quote.BidMarket = 'P';
  quote.AskMarket = 'Q';
  for (bool wide : {false, true}) {
    const std::string bytes = BuildTickData(9, "IBM", {trade, quote}, wide, true);
    const CFeedRecord record(Bytes(bytes), Size(bytes));
    SChartDataHeader header;
    ASSERT_TRUE(ReadChartDataHeader(record, header));
    EXPECT_TRUE(header.IsFinal());
    // The row size is worked out from the header's byte total and count, since narrow and wide
    // rows come in the same kind of message.
    const int rowSize = TickRowSize(header);
    EXPECT_EQ(rowSize, wide ? 96 : 40);
    STickRow a;
    STickRow b;
    ASSERT_TRUE(ReadTickRow(record, rowSize, 0, a));
    ASSERT_TRUE(ReadTickRow(record, rowSize, 1, b));
    EXPECT_TRUE(a.Trade);
    EXPECT_EQ(a.Price, 1.5);
    EXPECT_EQ(a.Market, 'N');
    EXPECT_FALSE(b.Trade);
    EXPECT_EQ(b.Ask, 1.75);
    EXPECT_EQ(b.AskSize, 4);
    EXPECT_EQ(b.AskMarket, 'Q');
  }
  SChartDataHeader inconsistent;
  inconsistent.Count = 3;
  inconsistent.Bytes = 150;
  // Three rows in 150 bytes would be 50 bytes each, which is neither 40 nor 96, so the size is 0.
  EXPECT_EQ(TickRowSize(inconsistent), 0);
}
