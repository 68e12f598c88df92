/*
 * Checks the texts and numbers that CFormatting and its neighbouring free functions give for
 * prices, quantities, dates, times and typed prices, mostly by walking small tables of input and
 * expected output. The fixture hands its test host to the formatter, and a test steers it by
 * changing the host's options, station or time zone offset between calls, so later checks in a
 * test build on options set earlier in it. The display separators are set through a free function
 * instead and must be put back after each test. Words from the language pack are loaded by
 * resource number, so no expectation spells them out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "manager/core/services/Formatting.h"
#include "manager/core/services/tests/ServicesTestSupport.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/base/Numbers.h"
#include "utility/DateTimeText.h"

namespace {

// `host` is declared before `formatting`, so it is destroyed after it and the pointer handed over
// in the constructor stays valid for the formatter's whole life. Google Test builds a new fixture
// for each test, so options changed in one do not reach the next.
class Formatting : public LanguagePackSuite {
 protected:
  Formatting() { formatting.SetServiceHost(&host); }
  // The separators live outside the fixture, so without this reset the comma and point swapped in
  // NumbersTakeTheUsersSeparators would reach the tests that run after it.
  ~Formatting() override { SetDisplaySeparators(DisplaySeparators{}); }

  TestServiceHost host;
  CFormatting formatting;
};

struct PriceCase {
  double value;
  int decimals;
  const char* text;
};

TEST_F(Formatting, MinPrecisionTrimsZerosDownToTheDecimalsAsked) {
  // With this option `decimals` is a lower bound: 1.5 at 0 keeps its half, 100 at 1 is filled up
  // to "100.0". 1.1234567 ends after six decimals whether 2 or 8 are asked.
  host.options.MinPrecision = true;
  const PriceCase cases[] = {
      {1.5, 2, "1.50"},           {2.0, 0, "2"},  {1.5, 0, "1.5"},     {1.1234567, 2, "1.123457"},
      {1.1234567, 8, "1.123457"}, {0, 2, "0.00"}, {-2.25, 0, "-2.25"}, {100, 1, "100.0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(formatting.FormatPriceEx(c.value, c.decimals), c.text)
        << c.value << " " << c.decimals;
  }
  // Without the option the count is exact, so 1.5 at 0 decimals is rounded to "2".
  host.options.MinPrecision = false;
  EXPECT_EQ(formatting.FormatPriceEx(1.5, 0), "2");
  EXPECT_EQ(formatting.FormatPriceEx(1.1234567, 3), "1.123");
}

TEST_F(Formatting, ParenthesesOnlyForNegativeValues) {
  host.options.Parentheses = true;
  EXPECT_EQ(formatting.FormatPriceEx(-3.25, 2), "(3.25)");
  EXPECT_EQ(formatting.FormatPriceEx(0, 2), "0.00");
  EXPECT_EQ(formatting.FormatPriceEx(3.25, 2), "3.25");
  EXPECT_EQ(formatting.FormatNumber(-3.5, 1), "(3.5)");
  // Both options work together: the parentheses replace the sign while the decimal of -1.5
  // survives a request for none.
  host.options.MinPrecision = true;
  EXPECT_EQ(formatting.FormatPriceEx(-1.5, 0), "(1.5)");
  host.options.Parentheses = false;
  EXPECT_EQ(formatting.FormatPriceEx(-3.25, 2), "-3.25");
  EXPECT_EQ(formatting.FormatNumber(-3.5, 1), "-3.5");
}

TEST_F(Formatting, FormatPriceUsesThePrecisionSetting) {
  EXPECT_EQ(formatting.FormatPrice(12.3456), "12.35");
  host.options.Precision = 4;
  EXPECT_EQ(formatting.FormatPrice(12.3456), "12.3456");
}

TEST_F(Formatting, GroupedNumbers) {
  // Decimals beyond `minDecimals` are dropped when they are zeros, so 1234567.5 with 0 to 2 ends
  // in ".5", while 1234.5 with 2 to 2 ends in ".50". Rounding comes before grouping: 999.999
  // carries over to 1000 and then needs its separator. The sign does not count as a digit, so -123
  // gets none.
  const struct {
    double value;
    int minDecimals;
    int decimals;
    bool group;
    const char* text;
  } cases[] = {
      {1234567.5, 0, 2, true, "1,234,567.5"},
      {-123, 0, 2, true, "-123"},
      {-1234, 0, 2, true, "-1,234"},
      {1234.5, 2, 2, false, "1234.50"},
      {1000, 0, 6, true, "1,000"},
      {0.000001, 0, 6, true, "0.000001"},
      {999.999, 0, 2, true, "1,000"},
      {-1234567.25, 1, 2, true, "-1,234,567.25"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatting.FormatNumberGrouped(c.value, c.minDecimals, c.decimals, c.group), c.text)
        << c.value;
  }
}

TEST_F(Formatting, NumbersTakeTheUsersSeparators) {
  // The decimal sign comes first in the braces, the grouping sign second.
  SetDisplaySeparators({',', '.'});
  EXPECT_EQ(formatting.FormatNumberGrouped(1234567.5, 0, 2, true), "1.234.567,5");
  EXPECT_EQ(formatting.FormatPriceEx(1.5, 2), "1,50");
  EXPECT_EQ(formatting.FormatQuantity(999999), "999.999");
  host.options.MinPrecision = true;
  EXPECT_EQ(formatting.FormatPriceEx(2.0, 0), "2");
  EXPECT_DOUBLE_EQ(CFormatting::TextToDouble("$1.234,5"), 1234.5);
  EXPECT_DOUBLE_EQ(formatting.ParsePriceText("12,25", nullptr, nullptr), 12.25);
  // Where the user's grouping sign could not be had, it may fall back onto the decimal sign.
  SetDisplaySeparators({',', ','});
  // With one sign in both roles the decimal meaning has to win; stripping the comma as grouping
  // would give 12345.
  EXPECT_DOUBLE_EQ(CFormatting::TextToDouble("1234,5"), 1234.5);
}

TEST_F(Formatting, QuantitiesAreGroupedAndCutToThousands) {
  const CString k = LoadResText(3046);
  EXPECT_EQ(formatting.FormatQuantity(999999), "999,999");
  EXPECT_EQ(formatting.FormatQuantity(1000000), "1,000" + k);
  // The thousands are cut, not rounded: 1999999 stays at 1,999.
  EXPECT_EQ(formatting.FormatQuantity(1999999), "1,999" + k);
  EXPECT_EQ(formatting.FormatQuantity(0), "0");
  host.options.VolThreshold = 5000;
  EXPECT_EQ(formatting.FormatQuantity(5499), "5" + k);
  // With the shortening off, a quantity far above the threshold of 5000 is written in full.
  host.options.VolThousands = false;
  EXPECT_EQ(formatting.FormatQuantity(1000000), "1,000,000");
}

TEST_F(Formatting, LotQuantitiesByUnitMode) {
  // Three lots become 300, 3000 or 30000 by mode, and the alternate flag swaps the first two
  // modes' results. Mode 3 gives "0". The thousands carry no separator here, unlike in
  // FormatQuantity.
  const struct {
    int mode;
    bool alternate;
    const char* text;
  } cases[] = {{0, false, "300"},   {0, true, "3000"}, {1, false, "3000"}, {1, true, "300"},
               {2, false, "30000"}, {2, true, "3000"}, {3, false, "0"}};
  for (const auto& c : cases) {
    host.options.QtyUnits = c.mode;
    EXPECT_EQ(formatting.FormatLotQuantity(3, c.alternate), c.text) << c.mode;
  }
}

TEST_F(Formatting, HalfQuarterAndPercentQuantities) {
  // With round lots a part goes up to the next hundred: half of 250 is 125 and becomes 200, its
  // quarter of 62.5 becomes 100. A quantity of 99 is below one lot, so its parts are just cut to
  // 49 and 24. The sign is dropped, as -300 shows.
  const struct {
    int quantity;
    bool roundLots;
    int half;
    int quarter;
  } cases[] = {
      {250, true, 200, 100},   {200, true, 100, 100},  {150, true, 100, 100},
      {99, true, 49, 24},      {-300, false, 150, 75}, {1000, true, 500, 300},
      {1000, false, 500, 250}, {120, true, 100, 100},  {0, true, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatting.HalfQuantity(c.quantity, c.roundLots), c.half) << c.quantity;
    EXPECT_EQ(QuarterQuantity(c.quantity, c.roundLots), c.quarter) << c.quantity;
  }
  EXPECT_EQ(formatting.PercentOfQuantity(1000, 25), 250);
  EXPECT_EQ(formatting.PercentOfQuantity(-1000, 25), 250);
  EXPECT_EQ(formatting.PercentOfQuantity(1000, -25), 0);
  // Rounding up lifts 250 to 300, but the result stays capped at the quantity: 150 is returned for
  // a huge percentage, not 200. The 1e300 case needs the cap before the conversion to int, since
  // converting a double out of int's range is undefined. NaN gives 0.
  host.options.RoundUp = true;
  EXPECT_EQ(formatting.PercentOfQuantity(1000, 25), 300);
  EXPECT_EQ(formatting.PercentOfQuantity(1000, 150), 1000);
  EXPECT_EQ(formatting.PercentOfQuantity(150, 1e300), 150);
  EXPECT_EQ(formatting.PercentOfQuantity(1000, std::nan("")), 0);
}

TEST_F(Formatting, RoundingToDecimalsIsHalfUp) {
  // Ties go towards positive infinity, so 1.25 becomes 1.3 but -1.25 becomes -1.2. 1.005 gives 1.0
  // because the nearest double lies slightly below the tie.
  const struct {
    double value;
    int decimals;
    double rounded;
  } cases[] = {{1.25, 1, 1.3},   {-1.25, 1, -1.2}, {1.005, 2, 1.0}, {2.345, 2, 2.35},
               {-1.26, 1, -1.3}, {-0.7, 0, -1.0},  {0.5, 0, 1.0},   {123.456789, 4, 123.4568}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(RoundToDecimals(c.value, c.decimals), c.rounded) << c.value;
  }
}

TEST_F(Formatting, DecimalsOfPriceDisplayCodes) {
  // Codes 11, 14 and 19 give the code less ten, 9 gives none, and 10 as well as the outlying 0 and
  // 20 give 4.
  const struct {
    int code;
    int decimals;
  } cases[] = {{9, 0}, {10, 4}, {11, 1}, {14, 4}, {19, 9}, {0, 4}, {20, 4}};
  for (const auto& c : cases) EXPECT_EQ(PriceDisplayToDecimals(c.code), c.decimals) << c.code;
}

TEST_F(Formatting, TimeTextsAndTheirShift) {
  EXPECT_EQ(CFormatting::FormatTimeText("20240102093015"), "09:30:15");
  EXPECT_EQ(CFormatting::FormatTimeText("093015"), "09:30:15");
  // A text too short to hold hours, minutes and seconds comes back as it is.
  EXPECT_EQ(CFormatting::FormatTimeText("0930"), "0930");
  EXPECT_EQ(CFormatting::FormatExpiryMonth("20240315"), "MAR-24");
  EXPECT_EQ(CFormatting::FormatExpiryMonth(""), "");

  host.timeZoneOffset = 3600;
  EXPECT_EQ(formatting.ServerToLocalTimeText("093000"), "103000");
  EXPECT_EQ(formatting.LocalToServerTimeText("103000"), "093000");
  // With a date in front, the added hour carries past midnight into the next day.
  EXPECT_EQ(formatting.ServerToLocalTimeText("20240102233000"), "20240103003000");
  // All zeros are left alone rather than moved to 010000, and a text of five digits is not shifted
  // either.
  EXPECT_EQ(formatting.ServerToLocalTimeText("000000"), "000000");
  EXPECT_EQ(formatting.ServerToLocalTimeText("12345"), "12345");
}

TEST_F(Formatting, DatesOutOfRangeAreMendedNotRefused) {
  EXPECT_EQ(CFormatting::ParseYyyymmdd("2024010"), 0);
  // Month 13 and day 40 are each replaced by 01, while the year is kept.
  EXPECT_EQ(DateToText(CFormatting::ParseYyyymmdd("20241340")), "20240101");
  const CString thisYear = GetCurrentDateText().Left(4);
  // The years 1969 and 2040 both give way to the current year; month and day stay.
  EXPECT_EQ(DateToText(CFormatting::ParseYyyymmdd("19690705")), thisYear + "0705");
  EXPECT_EQ(DateToText(CFormatting::ParseYyyymmdd("20400705")), thisYear + "0705");
  EXPECT_EQ(CFormatting::FirstChar(""), 0);
}

TEST_F(Formatting, TypedNumbersAndFractions) {
  // -1 marks a text that cannot be read. The whole text must be a number, so "12.5x" fails
  // although it starts with one, and a zero denominator fails too.
  const struct {
    const char* text;
    double value;
  } cases[] = {{"12.5", 12.5}, {"12 1/4", 12.25}, {"3/8", 0.375}, {" 7 ", 7},
               {"abc", -1},    {"1/0", -1},       {"12.5x", -1},  {"", -1}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(formatting.ParsePriceText(c.text, nullptr, nullptr), c.value) << c.text;
  }
  EXPECT_DOUBLE_EQ(CFormatting::TextToDouble(LoadResText(6668) + "1,234.5"), 1234.5);
  EXPECT_EQ(CFormatting::ParseGroupedInt("1,234,567"), 1234567);
}

// The market code 5 matches bit 5 of the station's entitlement, so the quote may be read until a
// test clears that word. The prices all differ, which shows which field a keyword took.
class KeywordPrices : public Formatting {
 protected:
  KeywordPrices() {
    quote.MarketCode = 5;
    quote.LastPrice = 20;
    quote.BidPrice = 10;
    quote.AskPrice = 10.5;
    quote.ClosePrice = 19;
    host.station.QuoteEntitlement0 = 1u << 5;
  }
  CQuoteItem quote;
};

TEST_F(KeywordPrices, KeywordsTakeTheRecordsPricesWithTheirOffset) {
  EXPECT_DOUBLE_EQ(formatting.ParsePriceText("(Bid) + 0.05", &quote, nullptr), 10.05);
  EXPECT_DOUBLE_EQ(formatting.ParsePriceText("(Bid) - 0.05", &quote, nullptr), 9.95);
  // The percent form scales the price: 20 plus 10 percent is 22, where a plain offset would give
  // 30.
  EXPECT_DOUBLE_EQ(formatting.ParsePriceText("(Last%) + 10", &quote, nullptr), 22);
  EXPECT_DOUBLE_EQ(formatting.ParsePriceText("(Ask)", &quote, nullptr), 10.5);
  EXPECT_DOUBLE_EQ(formatting.EvalPriceKeyword("(YClo)", 1, &quote), 20);
  EXPECT_DOUBLE_EQ(formatting.EvalPriceKeyword("12.75", 0, &quote), 12.75);
}

TEST_F(KeywordPrices, AMarketTheStationMayNotSeeGivesZero) {
  host.station.QuoteEntitlement0 = 0;
  // A refused or absent quote gives 0, not the bare offset of 0.05 and not the -1 of unreadable
  // text.
  EXPECT_DOUBLE_EQ(formatting.ParsePriceText("(Bid) + 0.05", &quote, nullptr), 0);
  EXPECT_DOUBLE_EQ(formatting.ParsePriceText("(Bid) + 0.05", nullptr, nullptr), 0);
  // Market 127 is answered although the entitlement word is still zero.
  quote.MarketCode = 127;
  EXPECT_DOUBLE_EQ(formatting.ParsePriceText("(Bid) + 0.05", &quote, nullptr), 10.05);
  EXPECT_DOUBLE_EQ(formatting.ParsePriceText("(Ref1) + 1", &quote, nullptr), 0);
}

TEST_F(KeywordPrices, ABookAnswersInPlaceOfTheRecord) {
  // The book receives the signed offset and adds it itself: 100 - 1 is 99, while the record's bid
  // would have given 9. The keyword arrives with its parentheses, or the -5 would come back.
  struct Book : CBookPriceSource {
    double GetKeywordPrice(const CString& keyword, double offset,
                           const CQuoteItem*) const override {
      return keyword == "(Bid)" ? 100 + offset : -5;
    }
  } book;
  EXPECT_DOUBLE_EQ(formatting.ParsePriceText("(Bid) - 1", &quote, &book), 99);
}

TEST_F(Formatting, PriceWordsAndKeywordCodes) {
  EXPECT_FALSE(CFormatting::IsNumericPriceText(LoadResText(2879)));
  EXPECT_FALSE(CFormatting::IsNumericPriceText("LMT " + LoadResText(3064)));
  EXPECT_TRUE(CFormatting::IsNumericPriceText("12.5"));
  EXPECT_EQ(CFormatting::PriceKeywordCode(LoadResText(2839)), 1);
  EXPECT_EQ(CFormatting::PriceKeywordCode(LoadResText(3050)), 5);
  EXPECT_EQ(CFormatting::PriceKeywordCode(LoadResText(3051)), 10);
  EXPECT_EQ(CFormatting::PriceKeywordCode(""), 0);
}

TEST_F(Formatting, OrderPriceFieldsByPriceType) {
  // For stop types `price` comes from the stop price and `second` from the limit; flag 0x04 picks
  // the other type word. A market order with flag 0x20000 shows the trailing amount and increment
  // instead.
  const struct {
    int priceType;
    int orderFlags;
    const char* price;  // null: the word of `priceWordId`
    int priceWordId;
    double second;
    int typeWordId;  // -1: "FUNARI"
  } cases[] = {
      {PriceTypes::Mkt, 0x20000, "0.25", 0, 0.05, 2714},
      {PriceTypes::Mkt, 0, nullptr, 2879, 0, 0},
      {PriceTypes::MktClo, 0, nullptr, 3063, 0, 0},
      {PriceTypes::Lmt, 0, "12.5", 0, 0, 0},
      {PriceTypes::LmtClo, 0, "12.5", 0, 0, 3064},
      {PriceTypes::LmtStp, 0, "11", 0, 0, 2823},
      {PriceTypes::LmtStp, 0x04, "11", 0, 0, 2824},
      {PriceTypes::LmtStpLmt, 0, "11", 0, 12.5, 2712},
      {PriceTypes::LmtStpLmt, 0x04, "11", 0, 12.5, 2713},
      {PriceTypes::Clo, 0, nullptr, 3064, 0, 0},
      {PriceTypes::Pegged, 0, nullptr, 2880, 0, 0},
      {PriceTypes::Mtl, 0, nullptr, 3065, 0, 0},
      {PriceTypes::Funari, 0, "12.5", 0, 0, -1},
      {PriceTypes::Bid, 0, "", 0, 0, 0},
  };
  for (const auto& c : cases) {
    COrderUpdateItem order;
    order.PriceType = c.priceType;
    order.OrderFlags = c.orderFlags;
    order.LmtPrice = 12.5;
    order.StpPrice = 11;
    order.TrailAmt = 0.25;
    order.TrailInc = 0.05;
    // The outputs start with values no case expects, so a field left unwritten fails, even where
    // the expected result is empty or 0.
    CString price = "x", type = "x";
    double second = -1;
    GetOrderItemPriceFields(order, price, second, type);
    EXPECT_EQ(price, c.price ? CString(c.price) : LoadResText(c.priceWordId)) << c.priceType;
    EXPECT_DOUBLE_EQ(second, c.second) << c.priceType;
    EXPECT_EQ(type, c.typeWordId < 0 ? CString("FUNARI")
                    : c.typeWordId   ? LoadResText(c.typeWordId)
                                     : CString())
        << c.priceType;
  }
}

}  // namespace
