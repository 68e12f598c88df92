/*
 * Checks the binary quote item in its two record forms, its storage and its copy into a quote
 * message. Form 1 starts with a one-byte length and form 2 with a two-byte length; the rest is
 * laid out alike, but some fields count only in form 2. Most tests encode an item, decode the
 * record into a second one and compare the two. Seldom used numbers sit in extra storage, which
 * exists only once one of them differs from its default, and the tables of accessors below run
 * through them all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/tests/MsgTestUtil.h"

namespace {

using msgtest::Bytes;
using Text = CQuoteItem::TextField;

// Decodes by the form the caller names, as nothing is deduced from the record. The end pointer
// tells the decoder how much has arrived. The result is the number of bytes used, or -1 for a
// malformed record.
int Decode(CQuoteItem& item, const std::string& record, int form) {
  const char* end = record.data() + record.size();
  return form == CQuoteItem::kForm1 ? item.OrvDecode(record.data(), end)
                                    : item.OrvDecode2(record.data(), end);
}

TEST(QuoteItem, ClearedItemIsTheThirtyOneByteRecord) {
  CQuoteItem item;
  CString out;
  ASSERT_EQ(item.OrvEncode(out), 31);
  EXPECT_EQ(out.Str(), Bytes({31,   12,   0x01, 0x00, 0x00, 0x07, 0x40, 0x00, 0x00, 0x00, 0x02,
                              0x00, 0x00, 0x00, 0x7F, 0xFF, 0xFF, 0x00, 0x00, 0x03, 0x00, 0x00,
                              0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
  CString form2;
  ASSERT_EQ(item.OrvEncode2(form2), 32);
  // The length takes two bytes with the low one first, so 32 is written as 32, 0. It is one more
  // than in form 1 because of the longer prefix alone.
  EXPECT_EQ(form2.Str().substr(0, 2), Bytes({32, 0}));
  EXPECT_EQ(form2.Str().substr(2), out.Str().substr(1));
}

TEST(QuoteItem, WidePriceLowersTheDisplayCodeForEveryPrice) {
  CQuoteItem item;
  item.LastPrice = 300000.5;
  item.BidPrice = 12.25;
  // Marks both prices as present, so that they go into the record.
  item.Presence[0] = CQuoteItem::kHasLast | CQuoteItem::kHasBid;
  CString out;
  ASSERT_GT(item.OrvEncode(out), 0);
  // One display code serves the item's prices together, so the wide last price also changes how
  // 12.25 is written. Encoding thus changes the item it is called on.
  EXPECT_EQ(item.PriceDisplay, 13);  // the adjusted code stays in the item
  CQuoteItem back;
  ASSERT_EQ(Decode(back, out.Str(), CQuoteItem::kForm1), out.GetLength());
  EXPECT_EQ(back.PriceDisplay, 13);
  EXPECT_DOUBLE_EQ(back.LastPrice, 300000.5);
  EXPECT_DOUBLE_EQ(back.BidPrice, 12.25);
}

TEST(QuoteItem, PriceP4KeepsItsOwnDisplayCode) {
  CQuoteItem item;
  item.PriceDisplay = 12;
  // 1.234 needs three decimals, while code 12 keeps two and would leave 1.23.
  item.SetPriceP4(1.234);
  CString out;
  ASSERT_GT(item.OrvEncode(out), 0);
  CQuoteItem back;
  // An item that was never set already reports 13 here. Starting from 0 makes sure that the 13
  // below was read from the record.
  back.SetP4Display(0);
  ASSERT_GT(Decode(back, out.Str(), CQuoteItem::kForm1), 0);
  EXPECT_EQ(back.P4Display(), 13);
  EXPECT_DOUBLE_EQ(back.PriceP4(), 1.234);  // the item's two decimals would have cut it
}

TEST(QuoteItem, FormOneIgnoresTheFormTwoFieldsWithoutReadingThem) {
  CQuoteItem item;
  item.SetText(Text::TextS14, "20240105");
  item.SetNumberI14(9);
  item.TextS1 = "S1";
  CString form2;
  ASSERT_GT(item.OrvEncode2(form2), 0);
  // The same record with a one-byte prefix: bits 83 and 84 are set, their bytes are there.
  std::string record = form2.Str().substr(1);
  // Dropping one of the two length bytes leaves the other in first place, where it is overwritten
  // with the new size. This works because the record is shorter than 256 bytes.
  record[0] = static_cast<char>(record.size());
  CQuoteItem back;
  // The result is the full record size, so the ignored fields are stepped over and a following
  // record would be found at the right place.
  EXPECT_EQ(Decode(back, record, CQuoteItem::kForm1), static_cast<int>(record.size()));
  EXPECT_EQ(back.GetText(Text::TextS14), "");
  EXPECT_EQ(back.NumberI14(), 0);
  EXPECT_EQ(back.TextS1, "S1");
  EXPECT_EQ(back.GetText(Text::TextS5), "S1");  // absent S5 takes S1
  ASSERT_NE(back.FindSharedText(Text::TextS5), nullptr);
  EXPECT_TRUE(back.FindSharedText(Text::TextS5)->SharesWith(back.TextS1)) << "in one buffer";
  // The two texts share a buffer until one is written. A new value for S1 must leave S5 as it was.
  back.TextS1 = "other";
  EXPECT_EQ(back.GetText(Text::TextS5), "S1");
}

TEST(QuoteItem, LongTextsNeedFormTwo) {
  CQuoteItem item;
  item.SetText(Text::TextS6, std::string(200, 'a'));
  item.SetText(Text::TextS7, std::string(200, 'b'));
  CString out;
  // The texts alone take 400 bytes and a one-byte length ends at 255. The encoder reports -1 and
  // leaves the output empty, so no part of a record can be sent by mistake.
  EXPECT_EQ(item.OrvEncode(out), -1);
  EXPECT_TRUE(out.IsEmpty());
  ASSERT_GT(item.OrvEncode2(out), 400);
  CQuoteItem back;
  ASSERT_EQ(Decode(back, out.Str(), CQuoteItem::kForm2), out.GetLength());
  EXPECT_EQ(back.GetText(Text::TextS7), item.GetText(Text::TextS7));
}

TEST(QuoteItem, RecordsThatDoNotFitWhatArrivedAreMalformed) {
  CQuoteItem item;
  item.Sym = "IBM";
  // Close to the largest int, to show that the full width of the number survives the way out and
  // back.
  item.NumberI10 = 0x7FFFFFF0;
  CString out;
  ASSERT_GT(item.OrvEncode(out), 0);
  const std::string& record = out.Str();
  CQuoteItem back;
  // The record is cut by one byte but its length still claims the whole, so it would reach beyond
  // what has arrived.
  EXPECT_EQ(Decode(back, record.substr(0, record.size() - 1), CQuoteItem::kForm1), -1);
  std::string zeroLength = record;
  // A length of zero must be refused: a reader that steps by the length would never move on.
  zeroLength[0] = 0;
  EXPECT_EQ(Decode(back, zeroLength, CQuoteItem::kForm1), -1);
  std::string shortLength = record;
  shortLength[0] = 10;  // ends inside the mask and fields
  EXPECT_EQ(Decode(back, shortLength, CQuoteItem::kForm1), -1);
  ASSERT_EQ(Decode(back, record, CQuoteItem::kForm1), out.GetLength());
  EXPECT_EQ(back.NumberI10, 0x7FFFFFF0);
}

// A text of its own for each field, in digits of the length its wire form keeps.
CString TextFor(Text field) {
  const bool date = field == Text::DateT1 || field == Text::ExpirationDate ||
                    (field >= Text::DivDate1 && field <= Text::DivDate4);
  // The field's index is part of the text, so two fields that were mixed up would show. Index 15,
  // DivDate4, gives 00100015 as a date, and index 1 gives 100001.
  return CString(FormatC(date ? "%08d" : "%06d", 100000 + static_cast<int>(field)).c_str());
}

TEST(QuoteItem, EveryTextReadsAlikeByNameMemberCopyAndWire) {
  CQuoteItem item;
  EXPECT_EQ(item.GetText(Text::Country), "US");
  for (int i = 0; i < CQuoteItem::kTextFields; ++i) {
    item.SetText(static_cast<Text>(i), TextFor(static_cast<Text>(i)));
  }
  // Sym, LastTime and TextS1 are plain members as well as numbered fields, and a write by number
  // must reach the member.
  EXPECT_EQ(item.Sym, "100000");
  EXPECT_EQ(item.LastTime, "100001");
  EXPECT_EQ(item.TextS1, "100004");
  EXPECT_EQ(item.GetText(Text::DivDate4), "00100015");
  CQuoteItem copy(&item);
  CString form2;
  ASSERT_GT(copy.OrvEncode2(form2), 0);
  CQuoteItem back;
  ASSERT_EQ(Decode(back, form2.Str(), CQuoteItem::kForm2), form2.GetLength());
  for (int i = 0; i < CQuoteItem::kTextFields; ++i) {
    const Text field = static_cast<Text>(i);
    SCOPED_TRACE(i);
    // Two paths are compared for each field: the copy made in memory and the item read from the
    // copy's record.
    EXPECT_EQ(copy.GetText(field), TextFor(field));
    EXPECT_EQ(back.GetText(field), TextFor(field));
  }
  item.Clear();
  for (int i = 0; i < CQuoteItem::kTextFields; ++i) {
    const Text field = static_cast<Text>(i);
    EXPECT_EQ(item.GetText(field), field == Text::Country ? "US" : "");
  }
  // Empty and absent differ for this field, since an absent country reads as US. Leaving an empty
  // one out of the record would turn it into US for the receiver.
  item.SetText(Text::Country, "");  // an empty country is kept, and sent
  EXPECT_EQ(item.GetText(Text::Country), "");
  CString out;
  ASSERT_GT(item.OrvEncode(out), 0);
  ASSERT_GT(Decode(back, out.Str(), CQuoteItem::kForm1), 0);
  EXPECT_EQ(back.GetText(Text::Country), "");
}

// The numbers an item keeps out of line, each with a value a test sets.
const struct {
  // Getter and setter are held as member pointers, so that the same loops can run over each number
  // in the table.
  double (CQuoteItem::*get)() const;
  void (CQuoteItem::*set)(double);
  // The values are sums of powers of two, which a double holds exactly, so they can be compared
  // with EXPECT_EQ after the round trip.
  double value;
} kRarePrices[] = {
    {&CQuoteItem::PriceP3, &CQuoteItem::SetPriceP3, 3.25},
    {&CQuoteItem::PriceP4, &CQuoteItem::SetPriceP4, 4.25},  // two decimals under code 12
    {&CQuoteItem::PriceP5, &CQuoteItem::SetPriceP5, 5.5},
    {&CQuoteItem::ValueD2, &CQuoteItem::SetValueD2, 2.0625},
    {&CQuoteItem::ValueD3, &CQuoteItem::SetValueD3, -3.75},
    {&CQuoteItem::ValueD4, &CQuoteItem::SetValueD4, 4e9},
    {&CQuoteItem::StrikePrice, &CQuoteItem::SetStrikePrice, 105.5},
    {&CQuoteItem::DivAmount1, &CQuoteItem::SetDivAmount1, 0.25},
    {&CQuoteItem::DivAmount2, &CQuoteItem::SetDivAmount2, 0.5},
    {&CQuoteItem::DivAmount3, &CQuoteItem::SetDivAmount3, 0.75},
    {&CQuoteItem::DivAmount4, &CQuoteItem::SetDivAmount4, 1.25},
    {&CQuoteItem::ValueD9, &CQuoteItem::SetValueD9, 0.3125},
    {&CQuoteItem::AltLastPrice, &CQuoteItem::SetAltLastPrice, 44.25},
    {&CQuoteItem::PriceP6, &CQuoteItem::SetPriceP6, 66.5},
};
const struct {
  int (CQuoteItem::*get)() const;
  void (CQuoteItem::*set)(int);
  int value;
  // What the getter returns when nothing was set; it is 0 except for P4Display, which reads 13.
  int unset;
} kRareNumbers[] = {
    {&CQuoteItem::NumberI1, &CQuoteItem::SetNumberI1, 100001, 0},
    {&CQuoteItem::NumberI2, &CQuoteItem::SetNumberI2, 60000, 0},
    {&CQuoteItem::DivFreq, &CQuoteItem::SetDivFreq, 4, 0},
    {&CQuoteItem::NumberI4, &CQuoteItem::SetNumberI4, -4, 0},
    {&CQuoteItem::NumberI5, &CQuoteItem::SetNumberI5, 555, 0},
    {&CQuoteItem::NumberI6, &CQuoteItem::SetNumberI6, 600, 0},
    {&CQuoteItem::NumberI7, &CQuoteItem::SetNumberI7, 7000007, 0},
    {&CQuoteItem::NumberI8, &CQuoteItem::SetNumberI8, 80000, 0},
    {&CQuoteItem::AltLastSize, &CQuoteItem::SetAltLastSize, 300, 0},
    {&CQuoteItem::NumberI9, &CQuoteItem::SetNumberI9, 199, 0},
    {&CQuoteItem::NumberI11, &CQuoteItem::SetNumberI11, 11, 0},
    {&CQuoteItem::NumberI12, &CQuoteItem::SetNumberI12, 100, 0},
    {&CQuoteItem::NumberI13, &CQuoteItem::SetNumberI13, 1313, 0},
    {&CQuoteItem::NumberI14, &CQuoteItem::SetNumberI14, 14, 0},
    {&CQuoteItem::P4Display, &CQuoteItem::SetP4Display, 12, 13},
};

TEST(QuoteItem, RareNumbersTakeRoomOnlyOnceOneIsSet) {
  CQuoteItem item;
  // Writing a default into an item without extra storage must not create that storage.
  for (const auto& p : kRarePrices) (item.*p.set)(0);
  for (const auto& n : kRareNumbers) (item.*n.set)(n.unset);
  EXPECT_FALSE(item.HasExtras()) << "values at their defaults take no room";
  // Negative zero compares equal to zero, so a plain comparison with the default would lose it. It
  // counts as a value that was set.
  item.SetStrikePrice(-0.0);  // kept as it came, to the sign
  EXPECT_TRUE(item.HasExtras());
  EXPECT_TRUE(std::signbit(item.StrikePrice()));
  item.Clear();
  EXPECT_FALSE(item.HasExtras());

  for (const auto& p : kRarePrices) (item.*p.set)(p.value);
  for (const auto& n : kRareNumbers) (item.*n.set)(n.value);
  // The bits are set before the copy is taken, so that the copy carries them into its record.
  item.Presence[1] =
      CQuoteItem::kHasD2 | CQuoteItem::kHasD3 | CQuoteItem::kHasD4 | CQuoteItem::kHasAltLast;
  item.Presence[2] = CQuoteItem::kHasP6;
  CQuoteItem copy(&item);
  // Clearing the source after copying shows that the copy has its own extra storage; if the two
  // shared it, the values checked below would be gone.
  item.Clear();
  for (const auto& p : kRarePrices) EXPECT_EQ((item.*p.get)(), 0);
  for (const auto& n : kRareNumbers) EXPECT_EQ((item.*n.get)(), n.unset);
  CString form2;
  // Form 2 is needed here, because NumberI14 is among the numbers and form 1 passes over it.
  ASSERT_GT(copy.OrvEncode2(form2), 0);
  CQuoteItem back;
  ASSERT_EQ(Decode(back, form2.Str(), CQuoteItem::kForm2), form2.GetLength());
  for (std::size_t i = 0; i < std::size(kRarePrices); ++i) {
    // Names the table row in a failure message, as the accessors themselves have no printable
    // name.
    SCOPED_TRACE(i);
    EXPECT_EQ((copy.*kRarePrices[i].get)(), kRarePrices[i].value);
    EXPECT_EQ((back.*kRarePrices[i].get)(), kRarePrices[i].value);
  }
  for (std::size_t i = 0; i < std::size(kRareNumbers); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ((copy.*kRareNumbers[i].get)(), kRareNumbers[i].value);
    EXPECT_EQ((back.*kRareNumbers[i].get)(), kRareNumbers[i].value);
  }
}

TEST(QuoteItem, FillsAQuoteMessageWithItsValues) {
  CQuoteItem item;
  item.Sym = "ABC";
  item.MarketLetter = 'Q';
  item.BidPrice = 10.25;
  item.BidSize = 500;
  item.SetText(Text::TextS13, "s13");
  item.SetPriceP6(1.5);
  CQuoteMsg quote;
  // Level and the presence byte start with other values, so the zeros expected below must come
  // from FillQuoteMsg. It resets the message and does not only add to it.
  quote.Level = 2;
  quote.Presence[0] = 0xFF;
  item.FillQuoteMsg(quote);
  EXPECT_EQ(quote.MsgType, MsgTypes::QuoteMsg);
  EXPECT_EQ(quote.Sym, "ABC");
  EXPECT_EQ(quote.MarketLetter, 'Q');
  EXPECT_EQ(quote.BidPrice, 10.25);
  EXPECT_EQ(quote.BidSize, 500);
  EXPECT_EQ(quote.TextS13, "s13");
  EXPECT_EQ(quote.PriceP6, 1.5);
  EXPECT_EQ(quote.Level, 0);
  EXPECT_EQ(quote.Presence[0], 0);  // the sender's to set
}

}  // namespace
