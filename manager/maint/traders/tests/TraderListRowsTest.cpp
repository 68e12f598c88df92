// The trader list's cells, letters, status, themes and updates, read from records alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "manager/maint/traders/TraderListRows.h"
#include "msglib/admin/StationMaintRqstMsg.h"
#include "platform/res/ResourceModule.h"

namespace {

using namespace TraderList;

// Dates are whole numbers in year, month, day order, so a later day is a larger number. A fixed
// day keeps the expiry cases independent of the clock: 20261215 has passed and 20261216 has not.
constexpr int kToday = 20261216;

// Reads a cell through the same column table that serves sorting. The default context is enough
// for columns whose text does not depend on the viewer or the day.
CString Cell(const CStationItem& station, int column, const STraderListContext& ctx = {}) {
  return Columns().Text(station, column, ctx);
}

TEST(TraderListRows, AttributeLettersFollowTheRightsAndWhoLooks) {
  struct Case {
    const char* what;
    int features;
    int features2;
    int features3;
    int region;
    bool acctMaint;
    char viewer;
    bool serverStop;
    const char* letters;
  };
  // Each set bit adds one code, and C stands in every row, even with no rights. In the last case
  // six bits are set, one in Features, two in Features2, one in Features3 and two in RegionFlags
  // (0x9 is bits 0 and 3), which gives six codes after C.
  const Case cases[] = {
      {"no rights", 0, 0, 0, 0, false, 'M', false, "C"},
      {"a supervisor sees K L U", 0, 0, 0, 0, false, 'S', false, "C K L U"},
      {"J needs the server's stop", 1 << 8, 0, 0, 0, false, 'M', false, "C"},
      {"J with it", 1 << 8, 0, 0, 0, false, 'M', true, "C J"},
      {"account maintenance first", 1 << 6, 0, 0, 0, true, 'M', false, "A B C"},
      {"W before X: bits 22 and 24", (1 << 24) | (1 << 22), 0, 0, 0, false, 'M', false, "C W X"},
      {"second and third words, regions", 1 << 30, (1 << 16) | 1, 1 << 20, 0x9, false, 'M', false,
       "C v y 8 9 CC NN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStationItem station;
    station.Features = c.features;
    station.Features2 = c.features2;
    station.Features3 = c.features3;
    station.RegionFlags = c.region;
    station.AllowAcctMaint = c.acctMaint;
    // The context is filled by position: viewer type, server stop, today. Reordering the members
    // of STraderListContext would change what this and the status test pass.
    EXPECT_EQ(AttributeLetters(station, {c.viewer, c.serverStop, kToday}), c.letters);
  }
}

// Lock, expiry and text are checked apart because they vary independently. Status 1 locks the row
// only while bit 20 of Features4 is clear; with the bit set the cell reads "Pending" and the row
// is drawn as usual.
TEST(TraderListRows, StatusAndExpiryDecideTheStatusCellAndTheRedRow) {
  struct Case {
    const char* what;
    int status;
    int features4;
    const char* expiry;
    bool locked;
    bool expired;
    const char* text;  // null: the text of the pack's number
    UINT textId;
  };
  const Case cases[] = {
      {"active", 0, 0, "", false, false, nullptr, 3085},
      {"status 1 is locked white on red", 1, 0, "", true, false, nullptr, 5742},
      {"status 1 pending is drawn normally", 1, 1 << 20, "", false, false, "Pending", 0},
      {"suspended", 2, 0, "", false, false, nullptr, 5725},
      {"an unknown status", 7, 0, "", false, false, nullptr, 2886},
      {"expired yesterday", 0, 0, "20261215", false, true, nullptr, 3142},
      {"expires today", 0, 0, "20261216", false, false, nullptr, 3085},
      {"a status-1 station never shows expired", 1, 1 << 20, "20200101", false, false, "Pending",
       0},
  };
  // An expiry equal to today still counts as valid, so the comparison has to be strictly "before
  // today". The empty date in the first cases means no expiry at all.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStationItem station;
    station.Status = c.status;
    station.Features4 = c.features4;
    station.ExpireDate = c.expiry;
    EXPECT_EQ(IsLockedRow(station), c.locked);
    EXPECT_EQ(IsExpired(station, kToday), c.expired);
    // The literal is compared when the case gives one, otherwise the resource text of textId; a
    // case with a literal therefore leaves textId at 0.
    EXPECT_EQ(Cell(station, kStatus, {'S', false, kToday}),
              c.text ? CString(c.text) : LoadResText(c.textId));
  }
}

// One station passes through three states: no extended bits, then bit 5 of Features3, then bits 5
// and 4 together. The order of the steps matters, since each builds on the fields left by the one
// before.
TEST(TraderListRows, ExtendedRightsReplaceTheExpiryAndTheSymbolLimit) {
  CStationItem station;
  station.ExpireDate = "20270101";
  station.ExpireDateLite = "20200101";
  station.SymbolLimit = 40;
  station.SymbolLimitLite = 5;
  // Bit 27 and the lite mode change nothing by themselves: the ordinary expiry and the limit of 40
  // still hold and the mode cell stays blank.
  station.Features = 1 << 27;
  station.LiteMode = 'T';
  EXPECT_EQ(EffectiveExpiry(station), "20270101");
  EXPECT_EQ(Cell(station, kSymbolLimit), "40");
  EXPECT_EQ(Cell(station, kMode), "");
  // Bit 5 switches the expiry to the lite date, here long past, so the station turns expired
  // although its ordinary date is 20270101. The symbol limit cell goes blank instead of falling
  // back to 40.
  station.Features3 = 1 << 5;
  EXPECT_EQ(EffectiveExpiry(station), "20200101");
  EXPECT_TRUE(IsExpired(station, kToday));
  EXPECT_EQ(Cell(station, kSymbolLimit), "") << "the lite limit is not shown";
  // Added with |= so that bit 5 stays set. Only with bit 4 as well do the lite limit of 5 and the
  // mode text appear.
  station.Features3 |= 1 << 4;
  EXPECT_EQ(Cell(station, kSymbolLimit), "5");
  EXPECT_EQ(Cell(station, kMode), LoadResText(7403));
  // Bit 5 is still set, so clearing the lite date removes the very date that made the station
  // expired above.
  station.ExpireDateLite.Empty();
  EXPECT_FALSE(IsExpired(station, kToday)) << "no expiry never expires";
}

TEST(TraderListRows, CellsShowTheRecordsFieldsAndNeverItsPassword) {
  CStationItem station;
  station.Station = "BOB";
  station.Password = "hunter2";
  station.TraderType = 'P';
  station.StationType = 'S';
  station.ShareLimit = 5000;
  station.DollarLimit = 250000;
  station.Chart = false;
  station.Firm3 = "F3";
  EXPECT_EQ(Cell(station, kStation), "BOB");
  EXPECT_EQ(Cell(station, kTraderType), LoadResText(3067));
  EXPECT_EQ(Cell(station, kStationType), LoadResText(3456));
  EXPECT_EQ(Cell(station, kShareLimit), "5000");
  // The right was never given to this record, so its cell is empty, unlike the chart cell below,
  // which is filled although Chart is false.
  EXPECT_EQ(Cell(station, kAcctMaint), "");
  EXPECT_EQ(Cell(station, kChart), LoadResText(4689)) << "every row offers the chart";
  EXPECT_EQ(Cell(station, kFirm3), "F3");
  // Running to kColumnCount brings a column added later under the same check. Find returns -1 when
  // the text is absent.
  for (int column = 0; column < kColumnCount; ++column) {
    EXPECT_EQ(Cell(station, column).Find("hunter2"), -1) << column;
  }
}

// Compare gives -1, 0 or 1 for the first record against the second, in ascending order.
TEST(TraderListRows, SortKeysOfTheColumns) {
  CStationItem a;
  CStationItem b;
  a.Station = "ANN";
  b.Station = "BOB";
  a.DollarLimit = 10.5;
  // The two limits differ only after the point: cut to whole numbers both would be 10 and the
  // comparison would give 0 instead of 1.
  b.DollarLimit = 10.25;
  a.Chart = true;
  const STraderListContext ctx;
  const Table& table = Columns();
  EXPECT_EQ(table.Compare(a, b, kStation, ctx), -1);
  EXPECT_EQ(table.Compare(a, b, kDollarLimit, ctx), 1);
  // The chart cell's text does not depend on the flag, so sorting by text would find the rows
  // equal; the column needs a sort key of its own.
  EXPECT_EQ(table.Compare(a, b, kChart, ctx), 1) << "the flag orders the column";
  EXPECT_FALSE(table.IsSortable(kAttributes));
  EXPECT_EQ(table.Compare(a, b, kReserved, ctx), 0);
}

TEST(TraderListRows, ThemesGiveTheirRowColoursAndUnknownOnesDrawAsTen) {
  EXPECT_EQ(ThemeColours(9).even, 0x400000u);
  EXPECT_EQ(ThemeColours(9).background, ThemeColours(9).odd);
  EXPECT_EQ(ThemeColours(7).background, 0xFFFFFFu);
  EXPECT_EQ(ThemeColours(7).text, 0u);
  EXPECT_EQ(ThemeColours(11).odd, 0xFFFFFFu);
  EXPECT_EQ(ThemeColours(11).expired, 0x0000FFu);
  EXPECT_EQ(ThemeColours(6).grid, 0x505050u);
  // The numbers 0, 12 and -3 match no theme and must still give usable colours, so a bad stored
  // theme number cannot leave the list without any.
  for (int theme : {0, 12, -3}) {
    const SThemeColours c = ThemeColours(theme);
    const SThemeColours ten = ThemeColours(10);
    EXPECT_EQ(c.even, ten.even) << theme;
    EXPECT_EQ(c.expired, ten.expired) << theme;
  }
}

// The first update carries no routes and leaves the record's route in place; an empty route list
// alone does not mean "remove". Only NoDest empties it. Server id, chart flag and login state also
// survive, while ordinary fields are overwritten even by empty values.
TEST(TraderListRows, AnUpdateReplacesTheFieldsButKeepsTheServersOwn) {
  CStationItem record;
  record.Station = "BOB";
  record.ServerId = "CS1";
  record.Chart = true;
  record.Notes = "old";
  record.LoggedIn = true;
  record.RoutingItems.push_back(std::make_unique<CRoutingItem>("ARCA"));
  CStationMaintRqstMsg update;
  update.Station = "BOB";
  update.Description = "Bob";
  update.Features2 = 0x10;
  ApplyUpdate(record, update);
  EXPECT_EQ(record.Description, "Bob");
  EXPECT_EQ(record.Notes, "") << "a text the update does not carry becomes empty";
  EXPECT_EQ(record.Features2, 0x10);
  EXPECT_EQ(record.ServerId, "CS1");
  EXPECT_TRUE(record.Chart);
  EXPECT_TRUE(record.LoggedIn);
  EXPECT_EQ(record.RoutingItems.size(), 1u) << "no routing news";
  update.NoDest = true;
  ApplyUpdate(record, update);
  EXPECT_TRUE(record.RoutingItems.empty());
}

// A width of 0 hides a column. The tab belongs to the column's position, not to what was written
// before it: widths 0, 60, 70 give a leading tab, while a hidden last column leaves no trailing
// one.
TEST(TraderListRows, ACopiedLineStartsWithATabWhenItsFirstColumnIsHidden) {
  const std::vector<CString> cells = {"BOB", "Bob", "x"};
  EXPECT_EQ(CopyLine(cells, std::vector<int>{50, 60, 0}), "BOB\tBob");
  EXPECT_EQ(CopyLine(cells, std::vector<int>{0, 60, 70}), "\tBob\tx");
}

TEST(TraderListRows, TheLegendExplainsTheLettersTheViewerCanSee) {
  // The counts build on 68 rows: the server's stop adds one (J) and a supervisor adds two, so a
  // supervisor with the stop gets 68 + 1 + 2 = 71. A new legend row shifts all four numbers.
  const struct {
    char viewer;
    bool serverStop;
    std::size_t rows;
  } cases[] = {{'M', false, 68}, {'T', true, 69}, {'S', false, 70}, {'S', true, 71}};
  for (const auto& c : cases) {
    STraderListContext ctx;
    ctx.viewerType = c.viewer;
    ctx.serverStop = c.serverStop;
    const std::vector<SLegendRow> rows = LegendRows(ctx);
    EXPECT_EQ(rows.size(), c.rows) << c.viewer << c.serverStop;
    std::vector<CString> codes;
    for (const SLegendRow& row : rows) codes.push_back(row.code);
    // Compares whole codes, so asking for "C" is not answered by "CC".
    const auto has = [&](const char* code) {
      return std::find(codes.begin(), codes.end(), CString(code)) != codes.end();
    };
    EXPECT_EQ(has("J"), c.serverStop);
    EXPECT_EQ(has("K"), c.viewer == 'S');
    EXPECT_TRUE(has("3")) << "a row of the legend, never a letter of the list";
    EXPECT_EQ(codes.front(), "A");
    EXPECT_EQ(codes.back(), "NN");
  }
  // Code 3 is never in a row's letters, whatever its rights.
  CStationItem all;
  // -1 has every bit set, which grants every right the four words can hold without naming them.
  all.Features = -1;
  all.Features2 = -1;
  all.Features3 = -1;
  all.RegionFlags = -1;
  // Codes are separated by single blanks, so the blanks around the 3 make the search match a whole
  // code only.
  EXPECT_EQ(AttributeLetters(all, {}).Find(" 3 "), -1);
}

// The viewer's type comes first, the station second. A supervisor sees all three types, a manager
// only 'T'.
TEST(TraderListRows, AManagerListsOnlyTraders) {
  CStationItem station;
  for (char type : {'T', 'M', 'S'}) {
    station.StationType = type;
    EXPECT_EQ(IsListedFor('M', station), type == 'T') << type;
    EXPECT_TRUE(IsListedFor('S', station)) << type;
  }
}

}  // namespace
