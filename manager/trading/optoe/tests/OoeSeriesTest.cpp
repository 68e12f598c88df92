// The series an options ticket offers: strike and expiry texts, each listed once in order, and
// the option three selector texts name.

#include <gtest/gtest.h>

#include "manager/trading/optoe/OoeSeries.h"
#include "manager/trading/optoe/OptionsOeView.h"

namespace {

using optoe::SSeriesEntry;

SSeriesEntry Entry(const char* sym, const char* expiry, double strike, bool call,
                   const char* root = "XYZ") {
  SSeriesEntry entry;
  entry.sym = sym;
  entry.underlying = "XYZ";
  entry.expiry = expiry;
  entry.strike = strike;
  entry.call = call;
  entry.symRoot = root;
  return entry;
}

TEST(OoeSeriesTexts, StrikesKeepAtLeastTwoDecimals) {
  struct Case {
    double strike;
    const char* text;
  };
  for (const Case& c : {Case{150, "150.00"}, Case{2.375, "2.375"}, Case{0.0625, "0.0625"},
                        Case{52.5, "52.50"}, Case{52.125, "52.125"}}) {
    EXPECT_EQ(optoe::StrikeText(c.strike), c.text) << c.strike;
  }
  EXPECT_EQ(optoe::StrikeTextOf(Entry("XYZ1AAC", "20250117", 50, true, "XYZ1")), "50.00 (XYZ1)");
  CString strike;
  CString root;
  optoe::SplitStrikeText("50.00 (XYZ1)", strike, root);
  EXPECT_EQ(strike, "50.00");
  EXPECT_EQ(root, "XYZ1");
  EXPECT_EQ(optoe::ExpiryText("20250117"), "Jan 17, 25");
}

TEST(OoeSeriesLists, ExpiriesOnceAscendingAndStrikesWithTheirRoots) {
  optoe::COoeSeries series;
  series.Add(Entry("XYZBAC", "20250221", 50, true));
  series.Add(Entry("XYZAAC", "20250117", 50, true));
  series.Add(Entry("XYZAAP", "20250117", 50, false));
  series.Add(Entry("XYZAZC", "20250117", 45, true));
  series.Add(Entry("XYZ1AAC", "20250117", 50, true, "XYZ1"));
  EXPECT_EQ(series.ExpiryTexts(), (std::vector<CString>{"Jan 17, 25", "Feb 21, 25"}));
  EXPECT_EQ(series.StrikeTexts("Jan 17, 25"),
            (std::vector<CString>{"45.00", "50.00", "50.00 (XYZ1)"}));
  // The plain strike names the underlying's own option, the suffixed one the other root's.
  const auto own = series.Match("Jan 17, 25", "50.00", true, "XYZ", "XYZ");
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0]->sym, "XYZAAC");
  const auto other = series.Match("Jan 17, 25", "50.00 (XYZ1)", true, "XYZ", "XYZ");
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0]->sym, "XYZ1AAC");
  EXPECT_EQ(series.Match("Jan 17, 25", "50.00", false, "XYZ", "XYZ")[0]->sym, "XYZAAP");
  EXPECT_TRUE(series.Match("Feb 21, 25", "45.00", true, "XYZ", "XYZ").empty());
  EXPECT_TRUE(series.Match("Jan 17, 25", "50.00", true, "ABC", "ABC").empty());
}

TEST(OoeSeriesLayout, GreekFieldsTakeTheirSlots) {
  // Five fields over a bar ending at 403: (403 - 3) / 5 = 80 each, the last reaching the end.
  auto places = optoe::GreekPlaces({1, 2, 3, 4, 5, 0, 0}, 403);
  ASSERT_EQ(places.size(), 5u);
  EXPECT_EQ(places[0].x, 3);
  EXPECT_EQ(places[1].x, 84);
  EXPECT_EQ(places[4].x + places[4].width, 403);
  // Slots 1, 0, 2: gamma stands two places on, the gap kept; no field reaches the end early.
  places = optoe::GreekPlaces({1, 0, 2}, 203);
  ASSERT_EQ(places.size(), 2u);
  const int w = (203 - 3) / 2;
  EXPECT_EQ(places[1].kind, 2);
  EXPECT_EQ(places[1].x, 3 + 2 * (w + 1));
  EXPECT_EQ(places[0].width, w);
  // The position delta first of three: w = (R - 3) / 3.5, it is 1.5 w wide and the others move
  // half a field on.
  places = optoe::GreekPlaces({8, 1, 2}, 353);
  const int wide = static_cast<int>((353 - 3) / 3.5);
  EXPECT_EQ(places[0].width, wide * 3 / 2);
  EXPECT_EQ(places[1].x, 3 + (wide + 1) + wide / 2);
}

}  // namespace
