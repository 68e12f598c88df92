// What the imbalance monitor decides without its window: the totals of the status bar, the
// stripes of the shown rows, the cells of its columns, and its column conditions with their file.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <unordered_map>

#include "manager/core/cache/ExchAlertInfo.h"
#include "manager/market/imbalance/ImbalanceRows.h"
#include "platform/profile/tests/TempFolder.h"

namespace {

// The caller owns the record. Used as a temporary, as in *Imbalance("B", 0), it lives to the end
// of the full expression, long enough for the call that reads it. Quantities are signed: below
// zero is a sell.
std::unique_ptr<CExchAlertInfo> Imbalance(const char* symbol, int current, int regulatory = 0) {
  auto record = std::make_unique<CExchAlertInfo>();
  record->Symbol = symbol;
  record->Exchange = "NYSE";
  record->CurrentQty = current;
  record->FirstSideQty = regulatory;
  return record;
}

using AlertMap = std::unordered_map<CString, std::unique_ptr<CExchAlertInfo>>;

// The sums are 64-bit while the inputs stay int: three thousand times 1,000,000 is 3,000,000,000,
// above the 2,147,483,647 an int can hold.
struct STotalsCase {
  const char* name;
  std::vector<int> imbalances;
  std::int64_t buy;
  std::int64_t sell;
  std::int64_t scale;
};

TEST(ImbalanceTotals, SumBeyondThirtyTwoBitsWithTheSellTotalPositive) {
  const STotalsCase cases[] = {
      {"empty: the least scale", {}, 0, 0, kImbMinimumScale},
      {"small totals keep the least scale", {300, -200, 0}, 300, 200, kImbMinimumScale},
      {"the larger side scales", {20'000'000, -5'000'000}, 20'000'000, 5'000'000, 20'000'000},
      {"the sell side scales", {1'000, -30'000'000}, 1'000, 30'000'000, 30'000'000},
      // Three thousand imbalances of a million shares pass 2^31.
      {"no overflow", std::vector<int>(3000, 1'000'000), 3'000'000'000, 0, 3'000'000'000},
  };
  // Positive sizes add to buy, negative ones to sell by magnitude. The scale is the larger of the
  // two sums but at least kImbMinimumScale, so 300, -200 and 0 give buy 300, sell 200 and the
  // minimum.
  for (const STotalsCase& c : cases) {
    AlertMap records;
    int n = 0;
    for (const int value : c.imbalances) {
      CString key;
      // The counter keeps the keys distinct. An unordered_map ignores a second emplace under the
      // same key, so with one shared key the last case would total 1,000,000.
      key.Format("S%d_NYSE", n++);
      records.emplace(key, Imbalance("S", value));
    }
    const SImbTotals totals = ImbalanceTotals(records);
    EXPECT_EQ(totals.buy, c.buy) << c.name;
    EXPECT_EQ(totals.sell, c.sell) << c.name;
    EXPECT_EQ(totals.scale, c.scale) << c.name;
  }
  EXPECT_EQ(ImbTotalText(3'000'000'000), "3,000,000,000");
}

TEST(ImbalanceLook, StripesAlternateOverShownRowsAndSideColoursFollowTheSign) {
  SImbLook look;
  look.back1 = RGB(1, 1, 1);
  look.back2 = RGB(2, 2, 2);
  EXPECT_EQ(ImbRowBack(look, 0), look.back1);
  EXPECT_EQ(ImbRowBack(look, 1), look.back2);
  EXPECT_EQ(ImbRowBack(look, 2), look.back1);
  look.back2 = look.back1;
  EXPECT_EQ(ImbRowBack(look, 1), look.back1) << "equal backgrounds: every row the first";

  COLORREF back = 0;
  COLORREF text = 0;
  // One record with opposite signs in its two size columns shows that the colours follow the
  // column asked for: 500 is a buy, -100 a sell.
  const auto buy = Imbalance("A", 500, -100);
  // ASSERT stops the test on false, since the colours compared next are those the call writes.
  ASSERT_TRUE(ImbSideColours(look, *buy, kImbCurrentColumn, back, text));
  EXPECT_EQ(back, look.buyBack);
  ASSERT_TRUE(ImbSideColours(look, *buy, kImbRegulatoryColumn, back, text));
  EXPECT_EQ(back, look.sellBack);
  EXPECT_EQ(text, look.sellText);
  EXPECT_FALSE(ImbSideColours(look, *Imbalance("B", 0), kImbCurrentColumn, back, text))
      << "a zero imbalance keeps the row's colours";
  EXPECT_FALSE(ImbSideColours(look, *buy, kImbSymbolColumn, back, text));
}

TEST(ImbalanceColumns, ShowAbsoluteGroupedSizesAndCompareStrictly) {
  auto record = Imbalance("IBM", -1'234'567, 42);
  // The time is a plain number of the form HHMMSS without its leading zero, so 93005 reads
  // 09:30:05.
  record->AlertTime = 93005;
  record->Quantity = 7'000;
  const SImbRow row{record.get()};
  const SImbContext ctx;
  const ImbColumnTable& table = ImbColumns();
  EXPECT_EQ(table.Text(row, kImbTimeColumn, ctx), "09:30:05");
  EXPECT_EQ(table.Text(row, kImbCurrentColumn, ctx), "1,234,567");
  EXPECT_EQ(table.Text(row, kImbRegulatoryColumn, ctx), "42");
  EXPECT_EQ(table.Text(row, kImbQuantityColumn, ctx), "7,000");
  // The size sorts by its absolute value; equal rows compare equal either way round.
  auto other = Imbalance("AAA", 2'000'000);
  const SImbRow larger{other.get()};
  EXPECT_EQ(table.Compare(row, larger, kImbCurrentColumn, ctx), -1);
  EXPECT_EQ(table.Compare(larger, row, kImbCurrentColumn, ctx), 1);
  EXPECT_EQ(table.Compare(row, row, kImbSymbolColumn, ctx), 0);
  // For this pair the two columns disagree: `other` is the larger by size, yet AAA comes before
  // IBM by symbol, so the column id must pick the field compared.
  EXPECT_EQ(table.Compare(larger, row, kImbSymbolColumn, ctx), -1);
}

// The filter's window: headings by column id and how often the rows were judged again.
class CFakeImbHost : public IImbFilterHost {
 public:
  CString ColumnTitle(int id) const override { return ImbColumns().Title(id) + "#"; }
  bool IsColumnShown(int id) const override { return id != kImbQuantityColumn; }
  void MarkHeading(int id, const CString& text, bool filtered) override {
    headings[id] = text;
    marks[id] = filtered;
  }
  void Refilter() override { ++refilters; }
  HWND FilterDialogOwner() const override { return nullptr; }
  bool EditCondition(int, const CString&, CFilterItem&) override { return false; }

  // An entry appears here on the first MarkHeading for that id, so count() tells whether a heading
  // was touched. Reading `marks` with [] cannot tell that, as a missing id yields false.
  std::map<int, CString> headings;
  std::map<int, bool> marks;
  int refilters = 0;
};

// Members are destroyed in reverse order, so the filter goes before the host whose address it was
// given; keep this declaration order.
class ImbalanceFilter : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    filter.SetHost(&host);
  }
  CFakeImbHost host;
  CImbMonFilter filter;
};

TEST_F(ImbalanceFilter, ACellsFilterTakesTheRecordsNumberNotItsGroupedText) {
  const auto big = Imbalance("IBM", -1'234'567);
  const auto small = Imbalance("MSFT", 1);
  filter.FilterByCell(kImbCurrentColumn, *big);
  ASSERT_NE(filter.GetCondition(kImbCurrentColumn), nullptr);
  // The record holds -1,234,567 and the condition takes its magnitude as a number, free of the
  // commas that the cell shows.
  EXPECT_DOUBLE_EQ(filter.GetCondition(kImbCurrentColumn)->m_number, 1'234'567);
  EXPECT_TRUE(filter.Matches(*big));
  EXPECT_FALSE(filter.Matches(*small));
  EXPECT_TRUE(host.marks[kImbCurrentColumn]);
  EXPECT_GT(host.refilters, 0);

  // A symbol cell: that symbol only, whatever its case.
  filter.RemoveColumn(kImbCurrentColumn);
  filter.FilterByCell(kImbSymbolColumn, *small);
  EXPECT_TRUE(filter.Matches(*Imbalance("msft", 5)));
  EXPECT_FALSE(filter.Matches(*big));
  EXPECT_FALSE(host.marks[kImbCurrentColumn]) << "a removed condition leaves its heading";
}

TEST_F(ImbalanceFilter, AFileKeepsItsFirstConditionAndAHiddenColumnStillFilters) {
  // Two conditions on the current size (the first, "> 1000", holds), and one on the quantity,
  // a column the window does not show.
  WriteBytes("imb.ftr",
             "~3,1,3,0,1000, , , \n"
             "~3,1,2,0,10, , , \n"
             "~7,1,3,0,50, , , \n");
  ASSERT_TRUE(filter.LoadFile("imb.ftr"));
  // Three lines load as two conditions: a column holds one, and the later line for the same column
  // is dropped.
  ASSERT_EQ(filter.GetConditions().size(), 2u);
  auto record = Imbalance("IBM", 5'000);
  record->Quantity = 100;
  EXPECT_TRUE(filter.Matches(*record));
  // A quantity of 100 passed the limit of 50 and 10 does not, while the current size of 5,000
  // still passes its own condition.
  record->Quantity = 10;
  EXPECT_FALSE(filter.Matches(*record)) << "the hidden column's condition filters";
  EXPECT_EQ(host.headings.count(kImbQuantityColumn), 0u);
  EXPECT_TRUE(host.marks[kImbCurrentColumn]);

  // Removing the last condition forgets the file: the next save asks for a name.
  EXPECT_EQ(filter.GetPath(), "imb.ftr");
  filter.RemoveColumn(kImbCurrentColumn);
  EXPECT_EQ(filter.GetPath(), "imb.ftr");
  filter.RemoveColumn(kImbQuantityColumn);
  EXPECT_TRUE(filter.GetPath().IsEmpty());
}

}  // namespace
