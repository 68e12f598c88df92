// What the market status window decides without its window: a row's fields and texts from a
// pushed event or a list entry, the filter that hides rows, the settings' defaults and the
// symbol list in the section and in a file.

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "guilib/settings/SettingsSection.h"
#include "manager/core/services/tests/ServicesTestSupport.h"
#include "manager/market/mktstatus/MdxRows.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/MdxListMsgs.h"

namespace {

// The fixture adds no state of its own, so each test builds its rows, filters and lists from
// scratch.
class MdxRows : public LanguagePackSuite {};

// Builds a pushed event with raw status bits. Unlike Entry, the caller must place the second flag
// byte two bits higher than the row reports it, because the row shifts it down.
CAlert2Msg Alert(int statusBits, int statusBits2 = 0) {
  CAlert2Msg alert;
  alert.Symbol = "IBM";
  alert.ListName = "N";
  alert.StatusBits = statusBits;
  alert.StatusBits2 = statusBits2;
  return alert;
}

// Builds a list entry whose two flag bytes are packed unshifted: flagsA in bits 0 to 7, flagsB in
// bits 8 to 15. Entry(0x20, 0x08) therefore gives StatusBits 0x0820. The time goes in as six
// digits, and the row turns it into 09:30:00.
CMdx2Item Entry(unsigned flagsA, unsigned flagsB) {
  CMdx2Item entry;
  entry.Symbol = "IBM";
  entry.Time2 = "093000";
  entry.StatusBits = static_cast<int>(flagsA | (flagsB << 8));
  return entry;
}

// Expected texts are looked up by resource id, so the cases do not depend on the wording of the
// loaded language.
CString Text(UINT id) { return LoadResText(id); }

TEST_F(MdxRows, AnAlertsFlagBytesBecomeTheRowsFlagsAndSubtype) {
  // Byte 0 keeps its event bits; byte 1 shifted right by two gives byte B; byte 4 the subtype.
  const CMdxRow row(Alert(0xFF | (0x2C << 8), 0x0D), MdxFamily::kBase);
  // 0xFF comes back as 0x7F because bit 0x80 is dropped. The second byte, 0x2C, is 44, and 44 >> 2
  // is 11, or 0x0B. The subtype 5 is the low three bits of 0x0D (binary 1101).
  EXPECT_EQ(row.FlagsA(), 0x7Fu);
  EXPECT_EQ(row.FlagsB(), 0x0Bu);
  EXPECT_EQ(row.secInfoSubtype, 5);
  EXPECT_EQ(row.market, "N");

  // Refilled from a list entry, the row keeps no subtype and takes the entry's bytes as they are.
  CMdxRow refilled = row;
  // The refill goes into a copy that already holds subtype 5, so a value left over from the alert
  // would show. Byte B stays 0x08 here; the alert's shift would have made it 0x02.
  refilled.FillFromEntry(Entry(0x20, 0x08), "A", MdxFamily::kArca);
  EXPECT_EQ(refilled.secInfoSubtype, 0);
  EXPECT_EQ(refilled.FlagsA(), 0x20u);
  EXPECT_EQ(refilled.FlagsB(), 0x08u);
  EXPECT_EQ(refilled.entry.Time2, "09:30:00");
  EXPECT_EQ(refilled.family, MdxFamily::kArca);
}

TEST_F(MdxRows, OnlyAnAlertWithAnEventIsTaken) {
  // The second-byte cases are judged after the shift by two: 0x0C leaves 0x03, 0x20 leaves 0x08
  // and 0xC0 leaves 0x30, which are events. 0x13 leaves only 0x04, which is not, just as 0x80 in
  // the first byte is not.
  const struct {
    int statusBits;
    bool taken;
  } cases[] = {{0, false},        {0x01, true},      {0x04, true},      {0x20, true},
               {0x40, true},      {0x80, false},     {0x0C << 8, true}, {0x20 << 8, true},
               {0xC0 << 8, true}, {0x13 << 8, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(MdxAlertHasEvent(Alert(c.statusBits)), c.taken) << std::hex << c.statusBits;
  }
}

TEST_F(MdxRows, EachFamilyBuildsItsTexts) {
  // One event and the three texts expected of it. The fill member is a plain function pointer, so
  // the lambdas in the table can't capture anything.
  struct SCase {
    const char* name;
    MdxFamily family;
    unsigned a;
    unsigned b;
    void (*fill)(CMdx2Item&);
    CString kind;
    CString description;
    CString side;
  };
  const SCase cases[] = {
      {"nasdaq imbalance", MdxFamily::kNasdaq, 0, 0x01,
       [](CMdx2Item& e) {
         e.Code5 = 'O';
         e.Code4 = 'B';
         e.Qty3 = 1500;
       },
       Text(4795), Text(4796) + Text(4799) + " of 1,500", Text(8600)},
      {"nasdaq halt by its exact code", MdxFamily::kNasdaq, 0x04, 0,
       [](CMdx2Item& e) { e.Text3 = "T12"; }, "Hlt", Text(5124), ""},
      {"nasdaq halt of another code by its event", MdxFamily::kNasdaq, 0x04, 0,
       [](CMdx2Item& e) {
         // The code T7 yields no text of its own here, so the description comes from the event
         // letter in Number2.
         e.Text3 = "T7";
         e.Number2 = 'T';
       },
       "Hlt", Text(5147), ""},
      {"a lower-case code matches nothing", MdxFamily::kNasdaq, 0x04, 0,
       [](CMdx2Item& e) {
         // Neither field matches: the code is compared with its case, and the event X has no text
         // either. The kind is still set, because it comes from the flag.
         e.Text3 = "t1";
         e.Number2 = 'X';
       },
       "Hlt", "", ""},
      {"bovespa halt", MdxFamily::kBovespa, 0x08, 0, [](CMdx2Item& e) { e.Number2 = 17; }, "Hlt",
       Text(2627), ""},
      {"bovespa without a halt keeps nothing", MdxFamily::kBovespa, 0x20, 0, [](CMdx2Item&) {}, "",
       "", ""},
      {"an informational imbalance outranks a halt", MdxFamily::kBase, 0x04, 0x02,
       [](CMdx2Item& e) { e.Qty4 = 700; }, "Info", Text(5158) + " of 700", Text(8601)},
      {"buy and sell: the buy quantity shows", MdxFamily::kBase, 0x01, 0,
       [](CMdx2Item& e) {
         // With both quantities present the row shows 10 and the buy side; the 20 appears nowhere.
         // Number3 supplies the closing qualifier.
         e.Qty3 = 10;
         e.Qty4 = 20;
         e.Number3 = 2;
       },
       "Reg", Text(5111) + " of 10 (closing)", Text(8600)},
      {"halt with reason and marks", MdxFamily::kTmx, 0x08, 0,
       [](CMdx2Item& e) {
         e.Code1 = 'D';
         e.Code2 = 'Y';
         e.Code3 = 'Y';
       },
       "Hlt", Text(5115) + Text(5119) + Text(6168) + Text(6169), ""},
      {"indication with prices and qualifier", MdxFamily::kBase, 0x20, 0,
       [](CMdx2Item& e) {
         e.Number2 = 5;
         e.Price1 = 10.5;
         e.Price2 = 11.25;
         e.Number3 = 3;
       },
       "Ind", Text(6170) + ", low 10.50, high 11.25 (closing)", ""},
      {"trade notice with its time", MdxFamily::kBase, 0x40, 0,
       [](CMdx2Item& e) { e.Time1 = "101500"; }, "Trd", Text(6174) + " at 10:15:00", ""},
      {"security notice", MdxFamily::kArca, 0, 0x08, [](CMdx2Item& e) { e.Number2 = 501; }, "Sec",
       Text(6182), ""},
      {"no flag: a notice, with the condition suffixes", MdxFamily::kBase, 0, 0,
       [](CMdx2Item& e) {
         e.LongText1 = "2x";
         e.LongText2 = "E";
       },
       "", Text(6187) + Text(6191) + Text(6197), ""},
  };
  // The entry must be complete before the row is constructed, since the constructor builds kind,
  // description and side from it.
  for (const SCase& c : cases) {
    CMdx2Item entry = Entry(c.a, c.b);
    c.fill(entry);
    const CMdxRow row(entry, "N", c.family);
    EXPECT_EQ(row.kind, c.kind) << c.name;
    EXPECT_EQ(row.description, c.description) << c.name;
    EXPECT_EQ(row.side, c.side) << c.name;
  }
  // A security notice's subtype (only an alert brings one) replaces the event's text.
  CAlert2Msg alert = Alert(0x08 << 10, 0x03);
  // 0x08 << 10 is 0x2000, so the second byte is 0x20 and the shift by two gives flag 0x08, the
  // security notice. The same Number2, 501, gives text 6182 in the table above, where the subtype
  // is zero.
  alert.Number2 = 501;
  EXPECT_EQ(CMdxRow(alert, MdxFamily::kBase).description, Text(6644));
}

TEST_F(MdxRows, AnEventTimeOfAnotherLengthIsEmpty) {
  // Lengths 4 and 7 give an empty time. The fourteen-digit form is accepted, and only its last six
  // digits, 093000, are kept.
  for (const char* time : {"0930", "0930001", "20261216093000"}) {
    CMdx2Item entry = Entry(0x04, 0);
    entry.Time2 = time;
    const CMdxRow row(entry, "N", MdxFamily::kBase);
    EXPECT_EQ(row.entry.Time2, CString(time).GetLength() == 14 ? "09:30:00" : "") << time;
  }
}

TEST_F(MdxRows, TheFilterHidesByKindExchangeTimeAndSymbol) {
  SMdxFilter fresh;
  // Stands for an empty symbol set. The last argument of IsMdxRowHidden says whether the set holds
  // anything; while it is false, this predicate's answer hides no row.
  const auto none = [](const CString&) { return false; };
  struct SCase {
    const char* name;
    MdxFamily family;
    const char* market;
    unsigned a;
    unsigned b;
    bool hidden;
  };
  // A fresh filter shows halts, indications, regulatory imbalances and trade notices, and hides
  // informational imbalances and security notices. The second informational case carries the halt
  // bit 0x04 as well and is still hidden, so the informational flag decides. Of the families, only
  // the base and NASDAQ ones are shown.
  const SCase freshCases[] = {
      {"halt", MdxFamily::kBase, "N", 0x04, 0, false},
      {"indication", MdxFamily::kBase, "N", 0x20, 0, false},
      {"regulatory imbalance", MdxFamily::kBase, "N", 0x01, 0, false},
      {"trade notice", MdxFamily::kBase, "N", 0x40, 0, false},
      {"informational imbalance", MdxFamily::kBase, "N", 0, 0x01, true},
      {"second informational side", MdxFamily::kBase, "N", 0x04, 0x10, true},
      {"security notice", MdxFamily::kBase, "N", 0, 0x08, true},
      {"no flag passes the kind test", MdxFamily::kBase, "N", 0, 0, false},
      {"amex", MdxFamily::kBase, "A", 0x04, 0, false},
      {"nasdaq halt", MdxFamily::kNasdaq, "Q", 0x04, 0, false},
      {"nasdaq imbalance is informational", MdxFamily::kNasdaq, "Q", 0, 0x01, true},
      {"bovespa", MdxFamily::kBovespa, "B", 0x04, 0, true},
      {"tmx", MdxFamily::kTmx, "T", 0x04, 0, true},
      {"arca", MdxFamily::kArca, "P", 0x04, 0, true},
  };
  for (const SCase& c : freshCases) {
    const CMdxRow row(Entry(c.a, c.b), c.market, c.family);
    EXPECT_EQ(IsMdxRowHidden(row, fresh, none, false), c.hidden) << c.name;
  }

  // AMEX rows need the code exactly "A"; any other base row counts as NYSE.
  SMdxFilter noNyse;
  // Only the NYSE switch is off, so a hidden row must have been counted as NYSE. The market text
  // "AMEX" is, while "A" answers to its own switch.
  noNyse.nyse = false;
  EXPECT_TRUE(
      IsMdxRowHidden(CMdxRow(Entry(0x04, 0), "AMEX", MdxFamily::kBase), noNyse, none, false));
  EXPECT_FALSE(IsMdxRowHidden(CMdxRow(Entry(0x04, 0), "A", MdxFamily::kBase), noNyse, none, false));

  // The time window: an empty event time is below every bound.
  SMdxFilter window;
  // Both bounds are switched on. They are plain six-digit times, although the row's own time is
  // written with colons.
  window.fromOn = window.toOn = true;
  window.fromTime = "093000";
  window.toTime = "100000";
  CMdx2Item early = Entry(0x04, 0);
  early.Time2 = "092959";
  CMdx2Item late = Entry(0x04, 0);
  late.Time2 = "100001";
  CMdx2Item timeless = Entry(0x04, 0);
  timeless.Time2 = "";
  // An event at exactly 09:30:00 is shown, so the lower bound belongs to the window.
  EXPECT_FALSE(IsMdxRowHidden(CMdxRow(Entry(0x04, 0), "N", MdxFamily::kBase), window, none, false));
  // One second before the window, one second after it, and no time at all.
  for (const CMdx2Item& outside : {early, late, timeless}) {
    EXPECT_TRUE(IsMdxRowHidden(CMdxRow(outside, "N", MdxFamily::kBase), window, none, false))
        << outside.Time2.GetString();
  }

  // The symbol set narrows the rows when it holds any.
  const auto onlyMsft = [](const CString& symbol) { return symbol == "MSFT"; };
  // This row passes every other test of the fresh filter, so only the symbol set can hide it
  // below.
  const CMdxRow ibm(Entry(0x04, 0), "N", MdxFamily::kBase);
  EXPECT_TRUE(IsMdxRowHidden(ibm, fresh, onlyMsft, true));
  EXPECT_FALSE(IsMdxRowHidden(ibm, fresh, onlyMsft, false));
}

TEST_F(MdxRows, TheSectionsDefaultsAndTheTimesText) {
  WorkFolder work("orv-mdx-settings");
  const CSettingsSection section("layout.ini", "MdxStatus-1");
  SMdxFilter filter;
  // NYSE is the only key written, so whatever else Load sets comes from a default or follows this
  // key.
  section.SetInt("NYSE", 0);
  filter.Load(section);
  EXPECT_FALSE(filter.amex) << "AMEX follows NYSE when it has no key";
  EXPECT_TRUE(filter.nasdaq);
  EXPECT_FALSE(filter.fromOn);
  EXPECT_EQ(filter.TimesText(), kMdxDefaultTimes);

  // The first text survives a round trip. The others lack the fourth field, leave the first time
  // empty or make it too long. Each failure leaves both switches off and both times empty, never
  // one usable half.
  const struct {
    const char* text;
    bool parsed;
    const char* written;
  } times[] = {{"1,0,093000,160000", true, "1,0,093000,160000"},
               {"1,1,093000", false, "0,0,,"},
               {"1,1,,160000", false, "0,0,,"},
               {"1,1,0930000000000000000000000000000000,160000", false, "0,0,,"}};
  for (const auto& t : times) {
    SMdxFilter parsed;
    EXPECT_EQ(parsed.ParseTimes(t.text), t.parsed) << t.text;
    EXPECT_EQ(parsed.TimesText(), t.written) << t.text;
  }

  SMdxLook look;
  look.Load(section);
  EXPECT_EQ(look.back, RGB(255, 255, 224)) << "a new window starts light";
  EXPECT_EQ(look.widths[kMdxDescriptionColumn], 450);
  EXPECT_EQ(look.widths[kMdxSideColumn], 0);
  // The reset look is not the look of a new window: its background is dark, while a section
  // without colour keys loads a light one.
  const SMdxLook dark = MdxResetLook();
  EXPECT_EQ(dark.back, RGB(24, 24, 24));
  EXPECT_EQ(dark.sell, RGB(255, 72, 72));
  EXPECT_EQ(MdxCellColour(CMdxRow(Entry(0x01, 0), "N", MdxFamily::kBase), kMdxSideColumn, dark),
            dark.text)
      << "an imbalance without a quantity has no side";
}

TEST_F(MdxRows, TheSymbolListInTheSectionAndInAFile) {
  // Each symbol needs a comma after it, so the unfinished AAPL is dropped.
  EXPECT_EQ(ParseMdxSymbolList("IBM,MSFT,AAPL"), (std::vector<CString>{"IBM", "MSFT"}));
  // An empty piece ends the list: MSFT is lost although a comma follows it.
  EXPECT_EQ(ParseMdxSymbolList("IBM,,MSFT,"), (std::vector<CString>{"IBM"}));
  // The writer puts a comma after the last symbol too, which the parser needs to read that symbol
  // back.
  EXPECT_EQ(MdxSymbolListText({"IBM", "MSFT"}), "IBM,MSFT,");

  WorkFolder work("orv-mdx-symbols");
  {
    std::ofstream file("list.lst", std::ios::binary);
    // The blank line, the tildes, the starred comment and the line of 80 characters are skipped
    // without ending the read, so MSFT after them is still found.
    file << "IBM\n\n~~~\n*comment\nSPREAD1\n" << std::string(80, 'X') << "\nMSFT\n\n";
  }
  // The predicate names symbols to leave out; here it removes SPREAD1.
  const auto symbols =
      ReadMdxSymbolFile("list.lst", [](const CString& name) { return name == "SPREAD1"; });
  ASSERT_TRUE(symbols.has_value());
  EXPECT_EQ(*symbols, (std::vector<CString>{"IBM", "MSFT"}));
  // A file that can't be opened gives no value, which a caller can tell from a list that is merely
  // empty.
  EXPECT_FALSE(ReadMdxSymbolFile("missing.lst", nullptr).has_value());

  // The empty symbol must leave no blank line in the file.
  ASSERT_TRUE(WriteMdxSymbolFile("out.lst", {"IBM", "", "MSFT"}));
  std::ifstream written("out.lst", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(written)), {});
  // The file is UTF-16 little-endian with a byte order mark: 2 bytes, then 6 for IBM, 8 for MSFT
  // and 4 for each line end, 24 in all. The length must be passed, since the text holds zero bytes
  // and would otherwise end at the first.
  const std::string expected("\xFF\xFEI\0B\0M\0\r\0\n\0M\0S\0F\0T\0\r\0\n\0", 24);
  EXPECT_EQ(bytes, expected);
}

}  // namespace

namespace {

// Builds a list reply whose items are identical halts apart from their symbols, in the order
// given. The reply owns the items.
std::unique_ptr<CMdxListRply2Msg> ListOf(std::initializer_list<const char*> symbols) {
  auto reply = std::make_unique<CMdxListRply2Msg>();
  reply->ListName = "N";
  for (const char* symbol : symbols) {
    auto item = std::make_unique<CMdx2Item>(Entry(0x04, 0));
    item->Symbol = symbol;
    reply->Items.push_back(std::move(item));
  }
  return reply;
}

// Reads only as far as Filled, so rows left blank by Reset are not counted as symbols.
std::vector<CString> SymbolsOf(const CMdxRowList& rows) {
  std::vector<CString> symbols;
  for (std::size_t i = 0; i < rows.Filled(); ++i) symbols.push_back(rows.At(i).entry.Symbol);
  return symbols;
}

TEST_F(MdxRows, ListsRefillBlankRowsAndPushedEventsGoOnTop) {
  CMdxRowList rows;
  rows.ApplyList(*ListOf({"A", "B", "C"}), MdxFamily::kBase);
  // Reset blanks the three rows but does not remove them. The next list of four reuses them and
  // adds one, hence the size of 4 below.
  rows.Reset();
  EXPECT_EQ(rows.Filled(), 0u);
  // A refresh keeps the rows: the next list fills them, then adds past them.
  rows.ApplyList(*ListOf({"D", "E", "F", "G"}), MdxFamily::kBase);
  EXPECT_EQ(rows.Size(), 4u);
  rows.AddAlert(Alert(0x04), MdxFamily::kBase);
  // A second list finds no blank row: it overwrites nothing.
  rows.ApplyList(*ListOf({"H"}), MdxFamily::kBase);
  EXPECT_EQ(SymbolsOf(rows), (std::vector<CString>{"IBM", "D", "E", "F", "G", "H"}));
  std::vector<CMdxRow*> shown;
  // The predicate hides D, and a hidden row does not use up the limit of 2: the pick goes IBM,
  // then past D to E.
  rows.Pick(shown, 2, [](const CMdxRow& row) { return row.entry.Symbol == "D"; });
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1]->entry.Symbol, "E");
}

TEST_F(MdxRows, ASortAfterPushesEqualsAFullSort) {
  CMdxRowList merged;
  CMdxRowList full;
  CMdxListRply2Msg list;
  list.ListName = "N";
  for (int i = 0; i < 50; ++i) {
    auto item = std::make_unique<CMdx2Item>(Entry(0x04, 0));
    // 37 and 50 share no factor, so the numbers 0 to 49 each come once in a scrambled order: 0,
    // 37, 24, 11 and so on.
    item->Symbol.Format("S%02d", (i * 37) % 50);
    list.Items.push_back(std::move(item));
  }
  // Both lists start out sorted by symbol, so the alerts pushed next are the only rows out of
  // place.
  for (CMdxRowList* rows : {&merged, &full}) {
    rows->ApplyList(list, MdxFamily::kBase);
    rows->Sort(kMdxSymbolColumn, false);
  }
  // The pushed symbols cover the cases of a merge: one between S17 and S18, one below and one
  // above the whole list, and one equal to a row already there.
  for (const char* symbol : {"S17x", "A", "Z", "S00"}) {
    CAlert2Msg alert = Alert(0x04);
    alert.Symbol = symbol;
    merged.AddAlert(alert, MdxFamily::kBase);
    full.AddAlert(alert, MdxFamily::kBase);
  }
  merged.Sort(kMdxSymbolColumn, false);
  full.Sort(kMdxKindColumn, true);  // another column: the next sort is a whole one
  full.Sort(kMdxSymbolColumn, false);
  // Only symbols are compared, so the order of the two S00 rows between themselves is not checked.
  EXPECT_EQ(SymbolsOf(merged), SymbolsOf(full));
  // The false passed to Sort means descending: Z comes first and A last.
  EXPECT_EQ(SymbolsOf(merged).front(), "Z");
  EXPECT_EQ(SymbolsOf(merged).back(), "A");
}

}  // namespace
