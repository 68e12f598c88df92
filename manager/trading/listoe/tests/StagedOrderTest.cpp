/*
 * Pins down the text form of a staged order: tag=value fields, each closed by a tilde. Encode
 * writes a record and Decode fills one from text, and the tests compare exact strings, single
 * fields or a full round trip. They cover number rounding, malformed input, times of day, refused
 * texts and a locale with a decimal comma. Reset is checked through the encoded text as well.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

#include "manager/trading/listoe/StagedOrder.h"
#include "manager/trading/listoe/tests/LoePackTest.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"
#include "utility/DateTimeText.h"

namespace {

class StagedOrderTest : public LoePackTest {
 protected:
  // Uses EXPECT because ASSERT returns without a value and so cannot be used in a function that
  // returns a string. After a failure the test goes on with whatever text holds.
  static std::string Encoded(const CStagedOrder& order) {
    CString text;
    EXPECT_TRUE(order.Encode(text));
    return text.Str();
  }
};

TEST_F(StagedOrderTest, FreshRecordWritesEveryNumberAndTheDayOrder) {
  // Zero numbers are written, but empty texts and unset times are left out, so DAY is the only
  // text here. Tags follow a fixed sequence that is not numeric: 24 comes right after 9.
  EXPECT_EQ(Encoded(CStagedOrder()),
            "1=0~2=0~3=0~4=0~5=0~6=0~7=0~8=0~9=0~24=0~33=0~34=0~35=0~36=0~37=0~38=0~39=0~40=0~"
            "41=0~42=0~59=0~60=0~70=0~65=0~67=0~31=0~32=0.0000~10=0.00~11=0.0000~12=0.00~25=0~"
            "26=0~43=0.0000~44=0.0000~45=0.0000~46=0.0000~47=0.0000~48=0.0000~49=0.0000~"
            "50=0.0000~61=0.0000~68=0.0000~69=0.0000~28=DAY~");
}

TEST_F(StagedOrderTest, DoublesKeepTheirOwnDecimals) {
  CStagedOrder order;
  // 0.125 is an exact tie at two decimals. It must round up to 0.13, where rounding half to even
  // would give 0.12. The ratio has four decimals and keeps the value as 0.1250.
  order.Premium = 0.125;
  order.Ratio = 0.125;
  order.PriceOffset = -0.05;
  order.AuxPrice = 12.3456789012345;
  const std::string text = Encoded(order);
  EXPECT_NE(text.find("~10=0.13~"), std::string::npos) << text;
  EXPECT_NE(text.find("~11=0.1250~"), std::string::npos) << text;
  EXPECT_NE(text.find("~25=-0.05~"), std::string::npos) << text;
  EXPECT_NE(text.find("~26=12.3456789~"), std::string::npos) << text;
}

// One input with the result expected from Decode and the fields expected afterwards, which matter
// even when the result is false.
struct SDecodeCase {
  const char* text;
  bool whole;
  const char* sym;
  int qty;
  int refresh;
};

TEST_F(StagedOrderTest, DecodeReadsUpToTheFirstMalformedField) {
  // Fields before the malformed one stay set: the second case keeps IBM, but its 3=5 is never
  // reached. A value that is no number does not stop the walk, so 3=abc gives 0 and 2=-40 is still
  // read.
  const SDecodeCase cases[] = {
      {"17=IBM~2=500~", true, "IBM", 500, 0},
      {"17=IBM~2=~3=5~", false, "IBM", 0, 0},         // empty value stops the walk
      {"99=x~17=IBM~", true, "IBM", 0, 0},            // unknown tag skipped
      {"17=IBM~1234567=5~3=5~", false, "IBM", 0, 0},  // seven-digit tag
      {"17=IBM~3=4", false, "IBM", 0, 0},             // missing tilde
      {"2=5~2=7~0=1~", true, "", 7, 0},               // the last of a repeated tag wins
      {"3=abc~2=-40~", true, "", -40, 0},
  };
  for (const SDecodeCase& c : cases) {
    CStagedOrder order;
    EXPECT_EQ(order.Decode(c.text), c.whole) << c.text;
    EXPECT_EQ(order.Sym.Str(), c.sym) << c.text;
    EXPECT_EQ(order.Qty, c.qty) << c.text;
    EXPECT_EQ(order.RefreshInterval, c.refresh) << c.text;
    EXPECT_EQ(order.Tif.Str(), "DAY") << c.text;
  }
}

TEST_F(StagedOrderTest, RenamedDestinationReadsUnderItsNewName) {
  CStagedOrder renamed;
  // The old and new names both come from resources, so the test holds whatever their wording.
  ASSERT_TRUE(renamed.Decode(("18=" + LoadResText(4672).Str() + "~").c_str()));
  EXPECT_EQ(renamed.Dest, LoadResText(4673));
  CStagedOrder other;
  ASSERT_TRUE(other.Decode("18=NSDQ~"));
  EXPECT_EQ(other.Dest.Str(), "NSDQ");
}

TEST_F(StagedOrderTest, EncodeThenDecodeGivesTheSameValues) {
  CStagedOrder order;
  order.Chosen = true;
  order.Qty = 300;
  order.Spare31 = -9;
  // Premium is written with two decimals, so 1.005 comes back as 1.01, though the nearest double
  // lies just below 1.005. Tilt has four decimals and comes back as 2.3457.
  order.Premium = 1.005;
  order.Tilt = 2.34567;
  order.PriceOffset = 0.25;
  order.PriceKind = 3;
  order.Flag1000000 = true;
  order.PriceText = "Bid+0.05";
  order.Sym = "IBM";
  order.Acct = "ACC1";
  order.Tif = "GTC";
  order.Urgency = "High";
  order.StartTime = TextToTime("093000");
  // Only the time of day is written, so the 2001 date is lost on purpose.
  order.EndTime = MakeLocalTime(2001, 5, 6, 15, 59, 58);

  CString text;
  ASSERT_TRUE(order.Encode(text));
  CStagedOrder back;
  ASSERT_TRUE(back.Decode(text.Str().c_str()));
  EXPECT_TRUE(back.Chosen);
  EXPECT_EQ(back.Qty, 300);
  EXPECT_EQ(back.Spare31, -9);
  EXPECT_DOUBLE_EQ(back.Premium, 1.01);
  EXPECT_DOUBLE_EQ(back.Tilt, 2.3457);
  EXPECT_DOUBLE_EQ(back.PriceOffset, 0.25);
  EXPECT_EQ(back.PriceKind, 3);
  EXPECT_TRUE(back.Flag1000000);
  EXPECT_FALSE(back.Flag100);
  EXPECT_EQ(back.PriceText.Str(), "Bid+0.05");
  EXPECT_EQ(back.Sym.Str(), "IBM");
  EXPECT_EQ(back.Acct.Str(), "ACC1");
  EXPECT_EQ(back.Tif.Str(), "GTC");
  EXPECT_EQ(back.Urgency.Str(), "High");
  EXPECT_EQ(back.StartTime, order.StartTime);
  EXPECT_EQ(back.EndTime, TextToTime("155958")) << "the date becomes the day of reading";
  EXPECT_EQ(back.OrderRcvdTime, 0);

  CString again;
  // Encoding the decoded record must repeat the text exactly, which shows that rounding happens
  // once and does not drift.
  ASSERT_TRUE(back.Encode(again));
  EXPECT_EQ(again, text);
}

TEST_F(StagedOrderTest, TimesReadAsTodayAtTheirTimeOfDay) {
  // Out-of-range, short, long and non-digit times are included. Decode must accept each and agree
  // with TextToTime, whatever that returns.
  for (const char* time : {"000000", "093000", "235959", "256070", "12345", "1234567", "0a3000"}) {
    CStagedOrder order;
    ASSERT_TRUE(order.Decode((std::string("21=") + time + "~58=" + time + "~").c_str())) << time;
    EXPECT_EQ(order.StartTime, TextToTime(time)) << time;
    EXPECT_EQ(order.OrderRcvdTime, TextToTime(time)) << time;
  }
}

TEST_F(StagedOrderTest, ResetBringsBackEveryDefault) {
  CStagedOrder order;
  // Sets a flag, an integer, a double, texts and a time. Tif matters most, because its default is
  // DAY and not empty.
  ASSERT_TRUE(order.Decode("1=1~2=5~10=3.5~13=Ask~28=GTC~21=100000~"));
  order.Reset();
  EXPECT_EQ(Encoded(order), Encoded(CStagedOrder()));
}

TEST_F(StagedOrderTest, TextThatNoReaderTakesWholeIsRefused) {
  CStagedOrder tilde;
  tilde.Sym = "IBM";
  tilde.Acct = "A~B";
  // Filled beforehand so that the emptiness check proves a refused Encode clears its output.
  CString text = "left";
  EXPECT_FALSE(tilde.Encode(text)) << "a tilde would end the account early";
  EXPECT_TRUE(text.IsEmpty());

  CStagedOrder longest;
  longest.Strategy = CString(std::string(600, 'S'));
  EXPECT_TRUE(longest.Encode(text)) << "still within the limit";
  longest.ExecInst = CString(std::string(200, 'E'));
  EXPECT_FALSE(longest.Encode(text));
}

TEST_F(StagedOrderTest, CommaDecimalUserStillReadsAndWritesPoints) {
  const DisplaySeparators saved = GetDisplaySeparators();
  SetDisplaySeparators({',', '.'});
  // Copied into a string because a later setlocale call may overwrite the returned buffer.
  const std::string savedLocale = std::setlocale(LC_NUMERIC, nullptr);
  // Locale names vary between systems, so the first one installed is used. If none is, the locale
  // stays as it was and only the separators differ.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_NUMERIC, name)) break;
  }
  const std::string userLocale = std::setlocale(LC_NUMERIC, nullptr);
  CStagedOrder order;
  // Results are kept in variables and asserted after the restore, since an ASSERT failing here
  // would leave the changed locale to later tests.
  const bool read = order.Decode("25=1.5~11=2.25~");
  CString text;
  const bool written = order.Encode(text);
  const std::string localeAfter = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, savedLocale.c_str());
  SetDisplaySeparators(saved);

  ASSERT_TRUE(read);
  EXPECT_DOUBLE_EQ(order.PriceOffset, 1.5);
  EXPECT_DOUBLE_EQ(order.Ratio, 2.25);
  ASSERT_TRUE(written);
  EXPECT_NE(text.Str().find("~25=1.5~"), std::string::npos) << text.Str();
  EXPECT_NE(text.Str().find("~11=2.2500~"), std::string::npos) << text.Str();
  EXPECT_EQ(localeAfter, userLocale) << "the user's locale is left in place";
}

}  // namespace
