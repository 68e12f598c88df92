/*
 * Checks chart requests, single bars and chart replies by encoding them and reading the result
 * back. The request tests cover what is filled in or left out on the wire, the bar tests how a
 * time is packed, and the reply tests how one cursor walks the bars.
 */
#include <gtest/gtest.h>

#include <string>

#include "msglib/marketdata/ChartMsgs.h"
#include "msglib/marketdata/tests/MsgTestUtil.h"

namespace {

using msgtest::BodyOf;
using msgtest::Receive;
using msgtest::TextFrame;

// Only a symbol without an '@' gets Exch appended; IBM@P keeps its own letter although Exch still
// goes out as N.
TEST(ChartRqstMsg, SymbolWithoutExchangeGetsTheLetter) {
  CChartRqstMsg m;
  m.Sym = "IBM";
  m.Exch = 'N';
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_NE(out.Str().find("~3=-CHARTS-~"), std::string::npos);
  EXPECT_EQ(BodyOf(out), "29=IBM@N~36=N~238=100~");
  auto back = Receive<CChartRqstMsg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Sym, "IBM@N");
  EXPECT_EQ(back->Exch, 'N');

  m.Sym = "IBM@P";
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "29=IBM@P~36=N~238=100~");
}

TEST(ChartRqstMsg, SymbolWithoutAnyLetterGoesAsItIs) {
  CChartRqstMsg m;
  m.Sym = "IBM";
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "29=IBM~238=100~");
}

// A request can't carry zero bars: 0 is not sent, and a missing count reads as 100.
TEST(ChartRqstMsg, ZeroBarsLeavesTheCountOutAndItReadsBackAsTheDefault) {
  CChartRqstMsg m;
  m.MinItems = 0;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "");
  auto back = Receive<CChartRqstMsg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->MinItems, 100);
}

struct BarTimeCase {
  const char* sent;
  const char* received;
};

class ChartBarTime : public testing::TestWithParam<BarTimeCase> {};

TEST_P(ChartBarTime, TravelsAsItsDigitPairs) {
  CChartItem bar;
  bar.BarTime = GetParam().sent;
  CString out;
  ASSERT_GT(bar.OrvEncode(out, 14), 0);
  CChartItem back;
  ASSERT_EQ(back.OrvDecode(out.GetString(), out.GetString() + out.GetLength(), 14),
            out.GetLength());
  EXPECT_EQ(back.BarTime, GetParam().received);
}

// Times of 4 and 12 digits come back unchanged, while the other two grow to 12. 20240105 gets hour
// 00 and its last two digits, 05, as minutes. 12345 becomes 12, 34, 05, 00, 00 and again its last
// two digits, 45.
INSTANTIATE_TEST_SUITE_P(ChartItem, ChartBarTime,
                         testing::Values(BarTimeCase{"0930", "0930"},
                                         BarTimeCase{"202401050930", "202401050930"},
                                         BarTimeCase{"20240105", "202401050005"},
                                         BarTimeCase{"12345", "123405000045"}));

TEST(ChartRplyMsg, NoBarsCarriesACountOfZeroAndWalksFindNothing) {
  CChartRplyMsg m;
  m.Compressed = false;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "261=127~238=100~25=0~");
  auto back = Receive<CChartRplyMsg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetFirstChartItem(), nullptr);
  EXPECT_EQ(back->GetNextChartItem(), nullptr);
  EXPECT_EQ(back->GetLastChartItem(), nullptr);
  EXPECT_EQ(back->GetPrevChartItem(), nullptr);
}

TEST(ChartRplyMsg, BarsWalkFromEitherEndWithOneCursor) {
  CChartRplyMsg m;
  for (int i = 1; i <= 3; ++i) {
    auto bar = std::make_unique<CChartItem>();
    bar->Close = i;
    bar->Volume = i * 100;
    m.AddChartItem(std::move(bar));
  }
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  auto back = Receive<CChartRplyMsg>(out.Str());
  ASSERT_TRUE(back);
  ASSERT_EQ(back->GetChartItemCount(), 3);
  std::vector<double> closes;
  for (CChartItem* bar = back->GetLastChartItem(); bar; bar = back->GetPrevChartItem()) {
    closes.push_back(bar->Close);
  }
  EXPECT_EQ(closes, (std::vector<double>{3, 2, 1}));
  // The backward walk ran off the front and left the cursor before the first bar, so the next bar
  // is the one with volume 100, without a call to GetFirstChartItem.
  EXPECT_EQ(back->GetNextChartItem()->Volume, 100);
  EXPECT_EQ(back->GetNextChartItem()->Volume, 200);
}

}  // namespace
