// The account list's cells, sort orders, attribute letters, header totals and colours.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "manager/core/cache/tests/TestRecords.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "manager/maint/accounts/AcctListColumns.h"
#include "msglib/admin/AcctItem.h"
#include "platform/res/ResourceModule.h"

namespace {

using namespace AcctRows;

// Fixture for everything that needs a session or cache records. A test fills a plain CAcctItem,
// and the helpers turn it into a listed row and ask Columns() about it, so the tests exercise the
// same column table by index.
class AcctListCells : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // The context only borrows this pointer and m_global keeps ownership, so the context must not
    // be used after the session objects are gone.
    m_ctx.format = m_global.get();
    m_ctx.decimals = true;
  }
  // The account as the cache would hold it: a copy of its own, listed by a handle.
  CAcctRef Held(const CAcctItem& acct) {
    // The counter gives every record its own key, "#1", "#2" and so on, so two accounts in one
    // test do not collide when added. The assignment below then overwrites the whole record with
    // the caller's values.
    CAcctItem& record = m_records.AddAccount("#" + CString(std::to_string(++m_held).c_str()));
    record = acct;
    return m_records.Hold(&record);
  }
  CString Cell(const CAcctItem& acct, int column) {
    const SRow row{Held(acct), acct.Acct};
    return Columns().Text(row, column, m_ctx);
  }
  // Both sides are copied into new records on every call, so a test may change a or b between
  // comparisons and the next call sees the new values.
  int Compare(const CAcctItem& a, const CAcctItem& b, int column) {
    return Columns().Compare(SRow{Held(a), a.Acct}, SRow{Held(b), b.Acct}, column, m_ctx);
  }
  SContext m_ctx;
  CTestCacheRecords m_records;
  int m_held = 0;
};

// One row of the cell table: set changes an otherwise default account, and expected is the exact
// text of that column. The name is printed on failure, as the cases share a single loop.
struct SCellCase {
  const char* name;
  std::function<void(CAcctItem&)> set;
  int column;
  CString expected;
};

TEST_F(AcctListCells, CellsShowWhatTheAccountHolds) {
  // Texts from the resources are loaded rather than spelled out, so the cases hold whatever
  // wording the resource module carries.
  const CString schedule = LoadResText(3693);
  const std::vector<SCellCase> cases = {
      {"a schedule hides the rate",
       [](CAcctItem& a) {
         // The rate is set as well, to prove that the schedule name wins over a real value and not
         // merely over an empty one.
         a.CommName = "GOLD";
         a.Rate = 0.01;
       },
       8, schedule},
      {"a schedule hides the minimum",
       [](CAcctItem& a) {
         a.CommName = "GOLD";
         a.Min = 1;
       },
       9, schedule},
      {"a schedule hides the addition", [](CAcctItem& a) { a.CommName = "GOLD"; }, 11, schedule},
      {"a schedule hides pass-through", [](CAcctItem& a) { a.CommName = "GOLD"; }, 12, schedule},
      {"no rate, no schedule", [](CAcctItem&) {}, 8, ""},
      {"a rate by the share",
       [](CAcctItem& a) {
         a.Rate = 0.005;
         a.Unit = 'C';
       },
       8, "0.005 /share"},
      {"a rate of an unknown unit",
       [](CAcctItem& a) {
         a.Rate = 2;
         // A unit without a known suffix leaves the bare number, so the cell reads "2" and is not
         // blanked.
         a.Unit = 'Q';
       },
       8, "2"},
      {"a negative addition", [](CAcctItem& a) { a.Addition = -1.5; }, 11, "-1.5"},
      {"enforcement unset", [](CAcctItem& a) { a.ShortSaleEnforcement = -1; }, 7, ""},
      {"enforcement above 3", [](CAcctItem& a) { a.LongSaleEnforcement = 4; }, 19, ""},
      {"enforcement 2", [](CAcctItem& a) { a.ShortSaleEnforcement = 2; }, 7, LoadResText(7106)},
      {"an equities account", [](CAcctItem& a) { a.Instrument = 'E'; }, 30, LoadResText(7104)},
      {"excess shown at zero", [](CAcctItem&) {}, 21, "0.00"},
      {"exposure hidden at zero", [](CAcctItem&) {}, 14, ""},
      {"negative equity", [](CAcctItem& a) { a.Equity = -1250.5; }, 29, "(1,250.50)"},
      {"max loss without its switch", [](CAcctItem& a) { a.MaxLoss = 5000; }, 34, ""},
      {"max loss in money",
       [](CAcctItem& a) {
         // This bit in Flags is the switch for the limit. Without it the cell stays empty even
         // when an amount is stored, as the case above shows.
         a.Flags = 0x40000;
         a.MaxLoss = 5000;
       },
       34, "$5,000.00"},
      {"max loss in percent",
       [](CAcctItem& a) {
         a.Flags = 0x40000;
         // The bit in Flags3 picks the percentage over the money amount, but the switch in Flags
         // is still needed.
         a.Flags3 = 0x400;
         a.MaxLossPct = 2.5;
       },
       34, "2.50%"},
      {"trainee max loss is the smaller",
       [](CAcctItem& a) {
         a.Flags = 0x40000;
         // With this bit the Lite amount competes with the ordinary one: of 5000 and 3000 the cell
         // shows 3000.
         a.Flags3 = 0x4000;
         a.MaxLoss = 5000;
         a.MaxLossLite = 3000;
       },
       34, "$3,000.00"},
      {"trainee day buying power is the smaller",
       [](CAcctItem& a) {
         a.Flags = 0x40000000;
         a.Flags3 = 0x4000;
         a.DayBuyPower = 100000;
         a.DayBuyPowerLite = 20000;
       },
       39, "20,000.00"},
      {"buying power without its switch", [](CAcctItem& a) { a.DayBuyPower = 100000; }, 39, ""},
      {"futures buying power is the exposure",
       [](CAcctItem& a) {
         a.Instrument = 'F';
         // This is 0x4000 in Flags, unrelated to the 0x4000 in Flags3 that the trainee cases use.
         // The amount comes from ExposureLmt, not from DayBuyPower.
         a.Flags = 0x4000;
         a.ExposureLmt = 50000;
       },
       41, "50,000.00"},
      {"options limit of none", [](CAcctItem&) {}, 42, ""},
      {"options limit", [](CAcctItem& a) { a.MaxOptionsPos = 5; }, 43, "5"},
      {"dollar limit", [](CAcctItem& a) { a.MaxDollar = 25000.4; }, 47, "$25,000"},
      {"away limit in money", [](CAcctItem& a) { a.AwayValue = 0.25; }, 49, "$0.25"},
      {"away limit in percent",
       [](CAcctItem& a) {
         a.OptionsAwayValue = 3;
         // Unit 1 turns the value into a percentage; the case before leaves the unit at its
         // default and gets money.
         a.OptionsAwayUnit = 1;
       },
       50, "3%"},
      {"back-office group hidden from this station", [](CAcctItem& a) { a.BoGroupId = "BG"; }, 17,
       ""},
      {"trainee kind without the limits", [](CAcctItem& a) { a.LiteMode = 'T'; }, 51, ""},
      {"trainee kind",
       [](CAcctItem& a) {
         a.LiteMode = 'T';
         a.Flags3 = 0x4000;
       },
       51, "Trainee"},
      {"never filled", [](CAcctItem& a) { a.Notes = "x"; }, 20, ""},
  };
  for (const SCellCase& c : cases) {
    // A fresh account for each case keeps flags and amounts from leaking into the next one.
    CAcctItem acct;
    acct.Acct = "A1";
    c.set(acct);
    EXPECT_EQ(Cell(acct, c.column), c.expected) << c.name;
  }
}

TEST_F(AcctListCells, TheStationsRightsShowBackOfficeGroups) {
  CAcctItem acct;
  acct.BoGroupId = "BG";
  // The right belongs to the context, not the account: the same group gives an empty cell in the
  // table above, where this is left unset.
  m_ctx.boGroups = true;
  EXPECT_EQ(Cell(acct, 17), "BG");
}

TEST_F(AcctListCells, AmountsSortByWholeNumbersAndRatesByUnit) {
  CAcctItem a;
  CAcctItem b;
  a.ExposureLmt = 100.25;
  b.ExposureLmt = 100.75;
  for (int column : {14}) EXPECT_EQ(Compare(a, b, column), 0);
  a.MaintExcess = a.Equity = a.MinBal = 100.25;
  b.MaintExcess = b.Equity = b.MinBal = 100.75;
  // Amounts compare with their fraction cut off, not rounded: 100.25 and 100.75 both count as 100,
  // while rounding would make the second 101 and order them.
  for (int column : {21, 29, 36}) EXPECT_EQ(Compare(a, b, column), 0) << column;
  // 101.1 counts as 101 against 100, so a now sorts first.
  b.Equity = 101.1;
  EXPECT_EQ(Compare(a, b, 29), -1);
  // Rates in different units sort by the unit whatever their values.
  a.Rate = 5;
  a.Unit = 'N';
  b.Rate = 1;
  b.Unit = 'C';
  EXPECT_EQ(Compare(a, b, 8), 1);
  // With equal units the values decide: 5 against 1 gives 1, and 5 against 9 below gives -1.
  b.Unit = 'N';
  EXPECT_EQ(Compare(a, b, 8), 1);
  b.Rate = 9;
  EXPECT_EQ(Compare(a, b, 8), -1);
  // Texts by their characters, case included.
  a.Acct = "abc";
  b.Acct = "ABC";
  EXPECT_EQ(Compare(a, b, 0), 1);
  for (int column : {18, 20, 22}) EXPECT_FALSE(Columns().IsSortable(column)) << column;
  EXPECT_TRUE(Columns().IsSortable(8));
}

TEST_F(AcctListCells, RowsWithoutRecordShowNothingAndCompareEqual) {
  CAcctItem& acct = m_records.AddAccount("A1");
  // An empty handle stands for a row whose record is no longer there, although the row still
  // carries its account name.
  const SRow gone{CAcctRef(), "A1"};
  const SRow listed{m_records.Hold(&acct), "A1"};
  EXPECT_EQ(Columns().Text(gone, 0, m_ctx), "");
  EXPECT_EQ(Columns().Compare(gone, listed, 0, m_ctx), 0);
  // The same row is listed twice on purpose. The row without a record adds nothing and the other
  // two add 10 each, giving 20.00.
  const SRow* rows[] = {&gone, &listed, &listed};
  // Set after the handle was taken: the handle leads to the live record, so the total sees the new
  // value.
  acct.ExposureLmt = 10;
  EXPECT_EQ(TotalText(rows, 14, m_ctx), LoadResText(7109) + "20.00");
}

TEST(AcctListLetters, LettersFollowTheFlagsInTheirOrder) {
  CAcctItem acct;
  EXPECT_EQ(AttributeLetters(acct), "");
  acct.PassThru = true;
  acct.HardToBorrow = true;
  // Each bit here, like the two booleans above, yields one entry, twelve in all. The expected
  // string therefore pins both the letters and their order.
  acct.Flags = 0x4 | 0x40000000 | 0x20000000;
  acct.Flags2 = 0x1 | 0x400000 | 0x100000 | 0x40000000;
  acct.Flags3 = 0x1 | 0x1000 | 0x80000;
  EXPECT_EQ(AttributeLetters(acct), "A C E c d e 5 6 FF GG JJ KK");
  // Pass-through by a schedule is the schedule's.
  acct.CommName = "GOLD";
  // The leading "A" disappears once a schedule is named, so the text now starts with the entry
  // that used to be second.
  EXPECT_EQ(AttributeLetters(acct).Left(3), "C E");
}

TEST_F(AcctListCells, TheHeaderTotalsTwoOrMoreSelectedRows) {
  CAcctItem& a = m_records.AddAccount("A");
  CAcctItem& b = m_records.AddAccount("B");
  a.ExposureLmt = 100.25;
  b.ExposureLmt = 200.25;
  a.MaintExcess = -50;
  b.MaintExcess = 20;
  const SRow ra{m_records.Hold(&a), "A"};
  const SRow rb{m_records.Hold(&b), "B"};
  const SRow* one[] = {&ra};
  const SRow* two[] = {&ra, &rb};
  // A single selected row gives no total, and neither does a column that holds no amounts, such as
  // column 0 below.
  EXPECT_EQ(TotalText(one, 14, m_ctx), "");
  EXPECT_EQ(TotalText(two, 14, m_ctx), LoadResText(7109) + "300.50");
  // Signed amounts are added before formatting: -50 and 20 make -30, shown in parentheses.
  EXPECT_EQ(TotalText(two, 21, m_ctx), "Total Maint Excess:  (30.00)");
  EXPECT_EQ(TotalText(two, 0, m_ctx), "");
  m_ctx.decimals = false;
  // 100.25 and 200.5 make 300.75, which shows as 301, so totals are rounded where sorting cuts the
  // fraction off.
  b.ExposureLmt = 200.5;
  EXPECT_EQ(TotalText(two, 14, m_ctx), LoadResText(7109) + "301");
}

TEST(AcctListLook, ThemesOutsideTheTablePaintAsTen) {
  const STheme ten = ThemeColours(10);
  // Zero, a number above the table and a negative one must all fall back to theme 10 instead of
  // indexing outside it.
  for (int theme : {0, 12, -3}) {
    const STheme other = ThemeColours(theme);
    EXPECT_EQ(other.evenRow, ten.evenRow) << theme;
    EXPECT_EQ(other.grid, ten.grid) << theme;
    EXPECT_EQ(other.statusText, ten.statusText) << theme;
  }
  const STheme seven = ThemeColours(7);
  EXPECT_EQ(seven.background, RGB(255, 255, 255));
  EXPECT_EQ(seven.oddRow, RGB(224, 224, 224));
  EXPECT_EQ(seven.text, RGB(0, 0, 0));
  EXPECT_EQ(ThemeColours(9).background, ThemeColours(9).oddRow);
}

TEST(AcctListLook, StatusColoursOfCellsAndRows) {
  const STheme theme = ThemeColours(9);
  SStatusColours status;
  // Colours unlike those of the theme, so a match can only come from the status settings.
  status.disabledBack = RGB(1, 1, 1);
  status.deletedBack = RGB(2, 2, 2);
  CAcctItem acct;
  // Highlighting off: only the status column's text, by status.
  acct.AcctStatus = 0;
  EXPECT_EQ(CellColours(&acct, 0, 38, theme, status, false).text, RGB(0, 255, 0));
  EXPECT_EQ(CellColours(&acct, 0, 38, theme, status, false).back, theme.evenRow);
  // The second argument is the row's position: 0 takes the even background and 1 the odd one.
  EXPECT_EQ(CellColours(&acct, 1, 0, theme, status, false).text, theme.text);
  EXPECT_EQ(CellColours(&acct, 1, 0, theme, status, false).back, theme.oddRow);
  acct.AcctStatus = 2;
  EXPECT_EQ(CellColours(&acct, 0, 38, theme, status, false).text, RGB(255, 255, 0));
  // Highlighting on: whole rows.
  acct.AcctStatus = 1;
  EXPECT_EQ(CellColours(&acct, 0, 5, theme, status, true).back, RGB(1, 1, 1));
  // The deleted mark is checked ahead of status 1, so the row changes from the disabled to the
  // deleted background.
  acct.Flags3 = 0x8;
  EXPECT_EQ(CellColours(&acct, 0, 5, theme, status, true).back, RGB(2, 2, 2));
  // The deleted mark is still set here, yet status 3 brings back the plain row background.
  acct.AcctStatus = 3;
  EXPECT_EQ(CellColours(&acct, 0, 5, theme, status, true).back, theme.evenRow);
  // A row without a record must not be dereferenced; even the status column then falls back to the
  // theme's text colour.
  EXPECT_EQ(CellColours(nullptr, 0, 38, theme, status, true).text, theme.text);
}

}  // namespace
