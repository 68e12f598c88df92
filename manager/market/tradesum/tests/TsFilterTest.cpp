// The trade summary's account filter: the condition restored from the settings, the row test
// and the account column's title.

#include <gtest/gtest.h>

#include <set>

#include "manager/market/tradesum/TsFilter.h"
#include "manager/windows/TsSummaryRow.h"

namespace {

// An empty piece ends the reading, so "A1,,A2" gives A1 alone and ",A1" gives nothing. Empty text
// still makes a condition, one without values, which is why the pointer is checked in each case.
TEST(TsFilter, ASetRestoredFromTheSettingsHoldsItsAccountsUpToAnEmptyPiece) {
  const struct {
    const char* text;
    std::set<CString> expected;
  } cases[] = {
      {"A1,A2,B7", {"A1", "A2", "B7"}}, {"", {}}, {"A1,,A2", {"A1"}}, {",A1", {}}, {"A1,", {"A1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CTsFilter filter;
    filter.RestoreItem(c.text, CFilterItem::kValueSet);
    ASSERT_NE(filter.Condition(), nullptr);
    EXPECT_EQ(filter.Condition()->GetValues(), c.expected);
  }
}

TEST(TsFilter, RowsPassByTheirAccountAndKeepTheAnswer) {
  CTsFilter filter;
  CTsSummaryRow row;
  row.Acct = "A2";
  // Without a condition the row passes, and Matches also writes its answer to the row's Listed.
  EXPECT_TRUE(filter.Matches(row));
  EXPECT_TRUE(row.Listed);

  filter.RestoreItem("A1,B7", CFilterItem::kValueSet);
  EXPECT_FALSE(filter.Matches(row));
  EXPECT_FALSE(row.Listed);
  row.Acct = "B7";
  EXPECT_TRUE(filter.Matches(row));

  EXPECT_TRUE(filter.RemoveCondition());
  // The second call returns false because no condition is left to remove.
  EXPECT_FALSE(filter.RemoveCondition());
  row.Acct = "ZZ";
  EXPECT_TRUE(filter.Matches(row));
}

TEST(TsFilter, TheAccountTitleShowsTheCurrentConditionOnly) {
  CTsFilter filter;
  EXPECT_EQ(CTsFilter::PlainCaption("Account (A1, A2)"), "Account");
  EXPECT_EQ(filter.HeaderCaption("Account"), "Account");
  CFilterItem condition;
  condition.m_kind = CFilterItem::kText;
  condition.m_text = "  A1  ";
  filter.SetCondition(condition);
  EXPECT_EQ(filter.Condition()->m_text, "A1");
  // The caption passed in already carries "(B7)". The expected title puts the current condition
  // after the plain name, so old descriptions do not pile up.
  const CString caption = filter.HeaderCaption("Account (B7)");
  EXPECT_EQ(caption, CString("Account ") + filter.Condition()->GetDescription());
  EXPECT_EQ(caption.Find("B7"), -1);
}

}  // namespace
