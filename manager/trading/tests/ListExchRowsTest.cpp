/*
 * Checks the rules behind an editable table of listing exchanges, where a row is identified by its
 * exchange and instrument. The rows are built in memory and passed to free functions that sort
 * them, offer destinations, decide whether another row may be added and find duplicates. The last
 * step turns the rows into a map keyed like "N_E", which is why blanks around an exchange and
 * repeated pairs matter throughout.
 */
#include <gtest/gtest.h>

#include "manager/trading/listoe/tests/LoePackTest.h"
#include "manager/trading/settings/ListExchRows.h"

namespace {

class ListExchRowsTest : public LoePackTest {};

CListExchInfo ListExchRow(const char* exch, char instrument, const char* dest = "") {
  CListExchInfo row;
  row.ListExch = exch;
  row.Instrument = instrument;
  row.Dest = dest;
  return row;
}

// Flattens the rows to a text such as "N_E,N_O," so that one comparison checks the whole order.
CString ListExchNames(const std::vector<CListExchInfo>& rows) {
  CString names;
  for (const CListExchInfo& r : rows) names += r.ListExch + "_" + CString(r.Instrument) + ",";
  return names;
}

TEST_F(ListExchRowsTest, TheDefaultsLeadAndEqualExchangesGoByTheInstrumentsWords) {
  std::vector<CListExchInfo> rows = {ListExchRow("N", 'O'), ListExchRow("*", 'O'),
                                     ListExchRow("N", 'E'), ListExchRow("A", 'E'),
                                     ListExchRow("*", 'E'), ListExchRow("a", 'E')};
  SortListExchRows(rows);
  // "Equities" before "Options"; upper-case letters before lower-case ones.
  EXPECT_EQ(ListExchNames(rows), "*_E,*_O,A_E,N_E,N_O,a_E,");
}

TEST_F(ListExchRowsTest, TheDestinationCellsOfferTheInstrumentsOwnDestinations) {
  const std::map<char, std::vector<CString>> offered = {{'E', {"NSDQ", "ARCA"}},
                                                        {'O', {"CBOE", "ARCA"}}};
  struct Case {
    char instrument;
    bool defaultRow;
    std::vector<CString> choices;
  };
  const Case cases[] = {
      {'E', false, {" ", "*", "ARCA", "NSDQ"}},
      {'E', true, {" ", "ARCA", "NSDQ"}},
      // Swaps go where options go.
      {'S', false, {" ", "*", "ARCA", "CBOE"}},
      {'F', false, {" ", "*"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instrument);
    // The choices come back sorted after the blank and "*". A default row is not offered "*", and
    // 'F', which has no destinations of its own, gets just those two.
    EXPECT_EQ(ListExchDestChoices(offered, c.instrument, c.defaultRow), c.choices);
  }
}

TEST_F(ListExchRowsTest, ARowIsAddedOnlyAfterOneWithAnExchange) {
  std::vector<CListExchInfo> rows = {ListExchRow("*", 'E')};
  EXPECT_TRUE(CanAddListExchRow(rows));
  rows.push_back(ListExchRow("  ", 'E'));
  EXPECT_FALSE(CanAddListExchRow(rows));
  rows.back().ListExch = " Q ";
  EXPECT_TRUE(CanAddListExchRow(rows));
  EXPECT_EQ(ListExchRowKey(rows.back()), "Q_E");
  // An exchange alone is not enough: without an instrument the last row still blocks a new one.
  rows.back().Instrument = 0;
  EXPECT_FALSE(CanAddListExchRow(rows));
  EXPECT_FALSE(CanAddListExchRow({}));
}

TEST_F(ListExchRowsTest, OfTwoEqualRowsTheUpperIsKeptAndRowsWithoutExchangeGo) {
  const std::vector<CListExchInfo> rows = {
      ListExchRow("*", 'E', "ARCA"), ListExchRow("N", 'E', "NYSE"), ListExchRow("N", 'O', "CBOE"),
      ListExchRow("", 'E', "NSDQ"), ListExchRow(" N", 'E', "EDGX")};
  // Row 4 holds " N", which equals row 1 once trimmed; each finds the other.
  EXPECT_EQ(ListExchDuplicate(rows, 4), std::optional<std::size_t>(1));
  EXPECT_EQ(ListExchDuplicate(rows, 1), std::optional<std::size_t>(4));
  EXPECT_FALSE(ListExchDuplicate(rows, 2));
  EXPECT_FALSE(ListExchDuplicate(rows, 3));
  const std::map<CString, CListExchInfo> entries = ListExchEntries(rows);
  // Five rows give three entries: row 3 has no exchange, and row 4 loses to row 1.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries.at("N_E").Dest, "NYSE");
  EXPECT_EQ(entries.at("N_O").Dest, "CBOE");
  EXPECT_EQ(entries.at("*_E").Dest, "ARCA");
}

}  // namespace
