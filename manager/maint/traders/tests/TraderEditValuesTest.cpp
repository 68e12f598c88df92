/*
 * Checks, without a window, the values behind the trader editor's pages. LoadValues turns a
 * station record, or none for a new trader, into page values; a test changes them as a user would;
 * BuildStationMaint turns them into the request, taking from the record what no page shows. The
 * later tests check the pages' rules, which also tidy the values in place, the saved quote
 * defaults, and the copying of another trader's set-up. Most tests therefore follow one path:
 * load, change, build, compare.
 */
#include <gtest/gtest.h>

#include <functional>

#include "manager/maint/traders/TraderEditValues.h"
#include "msglib/admin/CommMsgs.h"
#include "msglib/admin/PropDestMsgs.h"
#include "msglib/admin/StationItem.h"
#include "msglib/admin/StationMaintRqstMsg.h"

namespace {

using namespace TraderEdit;

// The one is unsigned so that Bit(31), which the record below uses, stays a defined shift; n must
// be below 32.
constexpr unsigned Bit(int n) { return 1U << n; }
// The word is made unsigned first, so a word with bit 31 set, negative as an int, is tested like
// the others.
bool Has(int word, int bit) { return (static_cast<unsigned>(word) & Bit(bit)) != 0; }

// Today's date and whether the firm is a demo firm; the fixed date makes the expiry dates worked
// out from it comparable.
const SEditorContext kCtx{"20261216", false};

// A trader's record as the server would hold it, with marks in places the pages do not show, so
// that a test can see whether an edit loses them.
std::unique_ptr<CStationItem> Record() {
  auto r = std::make_unique<CStationItem>();
  r->Station = "TRADER7";
  r->Password = "secret12";
  r->TraderType = 'P';
  r->StationType = 'T';
  r->Status = 0;
  // Bits no page shows travel back unchanged.
  r->Features = static_cast<int>(Bit(0) | Bit(31));
  r->Features6 = 1;
  r->Features8 = 1;
  r->RoutingItems.push_back(std::make_unique<CRoutingItem>("ARCA", "GU1", 'E'));
  return r;
}

// Loads `record` (none for a new trader), lets `edit` change the values, and builds.
void Build(const CStationItem* record, const std::function<void(SValues&)>& edit,
           CStationMaintRqstMsg& q) {
  // The values start fresh at each call. The record is handed over twice: once to fill the pages,
  // once more to the builder, which takes the unshown bits from it.
  SValues v;
  LoadValues(record, kCtx, v);
  if (edit) edit(v);
  BuildStationMaint(v, record ? 'C' : 'A', record, q);
}

// Only the station id is typed here, so what else the request holds comes from the defaults
// LoadValues gives when there is no record.
TEST(TraderEditBuilder, ANewTraderGetsTheDefaultsOfPagesNeverShown) {
  CStationMaintRqstMsg q;
  Build(
      nullptr, [](SValues& v) { v.general.station = "NEW1"; }, q);
  EXPECT_EQ(q.Action, 'A');
  EXPECT_EQ(q.Station, "NEW1");
  EXPECT_EQ(q.TraderType, 'B');
  EXPECT_EQ(q.StationType, 'T');
  EXPECT_EQ(q.Status, 0);
  EXPECT_TRUE(q.Chart);
  const unsigned f = Bit(1) | Bit(2) | Bit(4) | Bit(24);
  EXPECT_EQ(static_cast<unsigned>(q.Features), f);
  EXPECT_EQ(static_cast<unsigned>(q.Features2), Bit(20) | Bit(28) | Bit(29));
  EXPECT_EQ(static_cast<unsigned>(q.Features3),
            Bit(4) | Bit(8) | Bit(9) | Bit(10) | Bit(11) | Bit(18) | Bit(19));
  EXPECT_EQ(static_cast<unsigned>(q.Features4), Bit(29) | Bit(30));
  EXPECT_EQ(static_cast<unsigned>(q.Features5), Bit(2));
  EXPECT_EQ(q.Features6, 0);
  EXPECT_EQ(q.LiteMode, 'T');
  EXPECT_EQ(q.SymbolLimitLite, 5);
  EXPECT_EQ(q.MaxWndPerType, 2);
  // Sixty days after the context's 20261216: 15 days to the end of December, 31 in January and 14
  // in February.
  EXPECT_EQ(q.ExpireDateLite, "20270214");
  EXPECT_TRUE(q.ExpireDate.IsEmpty());
  EXPECT_EQ(q.QuoteEntitlement0, 0);
  EXPECT_TRUE(q.Accts.empty());
  // An empty list is not by itself a statement that the trader has none; that takes a flag of its
  // own, and a new trader starts with the flags off.
  EXPECT_FALSE(q.NoAcct || q.NoComm || q.NoDest || q.NoStation || q.NoLoginServer);
}

// The second member of the context marks the demo firm. Bits 28 and 29 of Features2, which the new
// trader above gets, must then stay off.
TEST(TraderEditBuilder, ADemoFirmsNewTraderIsNotBilled) {
  SValues v;
  LoadValues(nullptr, {"20261216", true}, v);
  CStationMaintRqstMsg q;
  BuildStationMaint(v, 'A', nullptr, q);
  EXPECT_FALSE(Has(q.Features2, 28) || Has(q.Features2, 29));
}

// No value is changed between loading and building, so a difference from the record would be
// something a plain OK in the editor does to a trader.
TEST(TraderEditBuilder, AnEditKeepsTheRecordsUnshownBitsAndItsRouting) {
  const auto r = Record();
  CStationMaintRqstMsg q;
  Build(r.get(), nullptr, q);
  EXPECT_EQ(q.Action, 'C');
  EXPECT_TRUE(Has(q.Features, 0));
  EXPECT_TRUE(Has(q.Features, 31));
  EXPECT_EQ(q.Features6, 1);
  EXPECT_EQ(q.Features8, 1);
  EXPECT_EQ(q.TraderType, 'P');
  EXPECT_EQ(q.Password, "secret12");
  ASSERT_EQ(q.RoutingItems.size(), 1U);
  EXPECT_EQ(q.RoutingItems[0]->Giveup, "GU1");
  // The trainee page shows no window limit for a record without one.
  EXPECT_EQ(q.MaxWndPerType, 0);
  EXPECT_EQ(q.LiteMode, '\0');
}

// The entry shown depends on the status and on two bits: bit 8 of Features2 for locked, bit 20 of
// Features4 for pending. Entries 1, 3 and 4 write status 1 and differ in those bits alone.
TEST(TraderEditBuilder, StatusEntriesAndTheirBits) {
  struct Case {
    int recordStatus;
    unsigned f2;
    unsigned f4;
    int shownEntry;
    int chosenEntry;  // -2: as shown
    int status;
    bool locked;
    bool pending;
  };
  // In the third row both bits are set: the locked entry 3 wins, and saving it drops the pending
  // bit. In the seventh, going from entry 3 to entry 1 keeps status 1 but clears the lock.
  const Case cases[] = {
      {0, 0, 0, 0, -2, 0, false, false},
      {2, 0, 0, 2, -2, 2, false, false},
      {1, Bit(8), Bit(20), 3, -2, 1, true, false},
      {1, 0, Bit(20), 4, -2, 1, false, true},
      {0, 0, 0, 0, 3, 1, true, false},
      {0, 0, 0, 0, 4, 1, false, true},
      {1, Bit(8), 0, 3, 1, 1, false, false},
      // A status no entry shows goes back unchanged.
      {7, 0, 0, -1, -2, 7, false, false},
  };
  for (const Case& c : cases) {
    auto r = Record();
    r->Status = c.recordStatus;
    r->Features2 = static_cast<int>(c.f2);
    r->Features4 = static_cast<int>(c.f4);
    SValues v;
    LoadValues(r.get(), kCtx, v);
    EXPECT_EQ(v.general.statusIndex, c.shownEntry) << c.recordStatus << " " << c.f2;
    // The mark for "as shown" is -2 because -1 is a real value here: no entry selected.
    if (c.chosenEntry != -2) v.general.statusIndex = c.chosenEntry;
    CStationMaintRqstMsg q;
    BuildStationMaint(v, 'C', r.get(), q);
    EXPECT_EQ(q.Status, c.status) << c.recordStatus;
    EXPECT_EQ(Has(q.Features2, 8), c.locked) << c.recordStatus;
    EXPECT_EQ(Has(q.Features4, 20), c.pending) << c.recordStatus;
  }
}

// Type index 2 is sent as 'S'. The lists are filled on purpose, so that their absence from the
// request shows the builder leaving them out for this type.
TEST(TraderEditBuilder, ASupervisorStationGetsItsRightsAndNoLists) {
  CStationMaintRqstMsg q;
  Build(
      nullptr,
      [](SValues& v) {
        v.general.station = "BOSS";
        v.general.typeIndex = 2;
        v.super.boxes[1947] = 0;  // cleared, still forced
        v.lists.accts = {"ACC1"};
        v.lists.entitledStations = {"T1"};
        v.lists.commNames = {"STD"};
        v.lists.routing.push_back(std::make_unique<CRoutingItem>("NSDQ"));
      },
      q);
  EXPECT_EQ(q.StationType, 'S');
  EXPECT_TRUE(q.AllowAcctMaint);
  // The forced boxes are counted because the loop alone would also pass on a table that forces
  // none.
  int forced = 0;
  for (const SBox& box : SuperBoxes()) {
    if (!box.forcedForSuper) continue;
    ++forced;
    EXPECT_TRUE(GetBit(q, box.word, box.bit)) << box.id;
  }
  EXPECT_EQ(forced, 29);
  EXPECT_EQ(static_cast<unsigned>(q.RegionFlags), 0x1FFU);
  EXPECT_TRUE(q.Accts.empty());
  EXPECT_TRUE(q.EntitledStations.empty());
  EXPECT_TRUE(q.CommNames.empty());
  // Routing goes whatever the type.
  EXPECT_EQ(q.RoutingItems.size(), 1U);
}

// Values typed on several pages travel in one request; the switches turned off on the trainee page
// must take their dates, limits and bits with them.
TEST(TraderEditBuilder, ATradersListsAndPageValuesReachTheirFields) {
  CStationMaintRqstMsg q;
  Build(
      nullptr,
      [](SValues& v) {
        v.general.station = "T9";
        v.general.expirySet = true;
        v.general.expireDate = "20270101";
        v.misc.complexOptions = 1;
        v.billing.taxCode = "K";
        // The gaps in the middle stay gaps: F5 must arrive as the fifth firm and not move up to
        // the third.
        v.comp.firms = {"F1", "F2", "", "", "F5"};
        v.trainee.expirySet = false;
        v.trainee.boxes[2193] = 0;
        v.trainee.windowLimitOn = false;
        v.lists.accts = {"ACC1", "ACC2"};
        v.lists.noComms = true;
      },
      q);
  EXPECT_TRUE(Has(q.Features, 9));
  EXPECT_EQ(q.ExpireDate, "20270101");
  EXPECT_TRUE(Has(q.Features3, 16));
  EXPECT_FALSE(Has(q.Features3, 15));
  EXPECT_EQ(q.TaxCode, 'K');
  EXPECT_EQ(q.Firm2, "F2");
  EXPECT_EQ(q.Firm5, "F5");
  EXPECT_FALSE(Has(q.Features2, 20));
  EXPECT_TRUE(q.ExpireDateLite.IsEmpty());
  EXPECT_EQ(q.SymbolLimitLite, 0);
  EXPECT_FALSE(Has(q.Features3, 4));
  EXPECT_EQ(q.MaxWndPerType, 0);
  EXPECT_EQ(q.Accts.size(), 2U);
  EXPECT_TRUE(q.NoComm);
}

// Unlike the feature words, the entitlement words are not carried over from the record. What no
// ticked box stands for is lost, so words 2 and 3 go from 5 and 9 to 0.
TEST(TraderEditBuilder, QuoteEntitlementsAreBuiltFromTheBoxes) {
  auto r = Record();
  // The second half of a paired feed alone shows the box clear, and is not sent.
  r->QuoteEntitlement0 = 2;
  r->QuoteEntitlement2 = 5;
  r->QuoteEntitlement3 = 9;
  r->Features3 = static_cast<int>(Bit(8));
  SValues v;
  LoadValues(r.get(), kCtx, v);
  EXPECT_EQ(v.quote.boxes[1759], 0);
  EXPECT_EQ(v.quote.boxes[1840], 1);
  v.quote.boxes[2098] = 1;
  v.quote.boxes[1838] = 1;
  // Clearing a right's box takes the right away.
  v.quote.boxes[1840] = 0;
  CStationMaintRqstMsg q;
  BuildStationMaint(v, 'C', r.get(), q);
  // Box 2098 writes a pair, bits 24 and 29, and box 1838 writes bit 4 of the next word. Bit 1 from
  // the record is gone because box 1759 was clear.
  EXPECT_EQ(static_cast<unsigned>(q.QuoteEntitlement0), Bit(24) | Bit(29));
  EXPECT_EQ(static_cast<unsigned>(q.QuoteEntitlement1), Bit(4));
  EXPECT_EQ(q.QuoteEntitlement2, 0);
  EXPECT_EQ(q.QuoteEntitlement3, 0);
  EXPECT_FALSE(Has(q.Features3, 8));
}

// Saving and applying must be exact opposites, whatever the other trader had ticked before.
TEST(TraderEditQuoteDefaults, SavedBoxesComeBackOnAnotherTrader) {
  SValues from;
  LoadValues(nullptr, kCtx, from);
  BoxStates& saved = from.quote.boxes;
  // A paired box is kept as the bit it shows; a feed right cleared stays cleared.
  saved[1759] = 1;
  saved[2098] = 1;
  saved[1838] = 1;
  saved[1841] = 0;
  const CString text = QuoteDefaultsText(saved);
  // Four entitlement words come first, then seven feed rights as 0 or 1. The first word is bit 24
  // for box 2098 plus bit 0 for box 1759: 16777216 + 1.
  EXPECT_EQ(text, CString("16777217,16,0,0,1,0,1,1,0,1,1"));

  auto r = Record();
  r->QuoteEntitlement0 = static_cast<int>(Bit(6) | Bit(8));
  r->Features = static_cast<int>(Bit(1));
  SValues to;
  LoadValues(r.get(), kCtx, to);
  ApplyQuoteDefaults(text, to.quote.boxes);
  // The whole set is compared, so a tick the other record brought along, such as bit 6 or 8, would
  // show up here if it survived.
  EXPECT_EQ(to.quote.boxes, saved);
}

// The two parts of the text treat a missing piece differently: a missing entitlement word counts
// as 0, while a missing feed right leaves its box alone.
TEST(TraderEditQuoteDefaults, AShortOrMissingValueSetsOnlyWhatItReaches) {
  const struct {
    const char* text;
    int box1759;
    int box1838;
    int box1835;
    int box2350;
  } kCases[] = {
      // Nothing saved: every entitlement clear, the feed rights as they were.
      {"", 0, 0, 1, 1},
      {"1", 1, 0, 1, 1},
      {"1,16,0,0,0", 1, 1, 0, 1},
      {"0,0,0,0,0,0,0,0,0,0,0", 0, 0, 0, 0},
      // A piece that is no number ends the reading.
      {"1,x,0,0,0", 1, 0, 1, 1},
  };
  for (const auto& c : kCases) {
    SValues v;
    LoadValues(nullptr, kCtx, v);
    // Ticked beforehand, so that a 0 in the table shows the box being cleared rather than never
    // having been set.
    v.quote.boxes[1838] = 1;
    ApplyQuoteDefaults(c.text, v.quote.boxes);
    EXPECT_EQ(v.quote.boxes[1759], c.box1759) << c.text;
    EXPECT_EQ(v.quote.boxes[1838], c.box1838) << c.text;
    EXPECT_EQ(v.quote.boxes[1835], c.box1835) << c.text;
    EXPECT_EQ(v.quote.boxes[2350], c.box2350) << c.text;
  }
}

// A text of 0 means the page passed; otherwise the check gives the message's number and the
// control it concerns.
TEST(TraderEditChecks, GeneralPage) {
  struct Case {
    const char* station;
    const char* password;
    bool strong;
    UINT text;
    int control;
  };
  // The strong rule's cases differ little from the passing "abcd1234": no digit, one character
  // fewer, or an '=' inside. In the last row '~' breaks both rules and its own message wins.
  const Case cases[] = {
      {" ", "abc", false, 7030, kStationEdit},
      {"T1", "  ", false, 3665, kPasswordEdit},
      {"T1", "abc", false, 0, 0},
      {"T1", "abcd1234", true, 0, 0},
      {"T1", "abcdefgh", true, 3668, kPasswordEdit},
      {"T1", "abc1234", true, 3668, kPasswordEdit},
      {"T1", "abcd=1234", true, 3668, kPasswordEdit},
      // '~' cannot travel whatever the rule.
      {"T1", "ab~", false, 7406, kPasswordEdit},
      {"T1", "abcd~1234", true, 7406, kPasswordEdit},
  };
  for (const Case& c : cases) {
    SGeneralValues g;
    g.station = c.station;
    g.password = c.password;
    // The box that turns on the strong password rule. Ids are kept page by page, so the supervisor
    // page's values hold an unrelated state under the same number.
    g.boxes[1947] = c.strong ? 1 : 0;
    const SCheck check = CheckGeneral(g);
    EXPECT_EQ(check.text, c.text) << c.password;
    EXPECT_EQ(check.control, c.control) << c.password;
  }
}

// The checks take their values by reference and write the tidied text back, so the caller must
// build the request after checking, not before.
TEST(TraderEditChecks, DescriptionLosesItsCommasAndTheFirmsAreRequired) {
  SGeneralValues g;
  g.station = " T1 ";
  g.password = "x";
  g.description = " Desk, floor 2, ";
  ASSERT_FALSE(CheckGeneral(g).Failed());
  EXPECT_EQ(g.station, "T1");
  EXPECT_EQ(g.description, "Desk floor 2");

  SCompValues comp;
  comp.firms[0] = "  ";
  // Spaces alone count as empty. The firms are tried in order, so the control named moves to the
  // second one once the first is filled.
  EXPECT_EQ(CheckCompliance(comp).control, kFirmCombos[0]);
  comp.firms[0] = " F ";
  EXPECT_EQ(CheckCompliance(comp).control, kFirmCombos[1]);
  comp.firms[1] = "G";
  EXPECT_FALSE(CheckCompliance(comp).Failed());
  EXPECT_EQ(comp.firms[0], "F");
}

// CheckSendable looks across the pages and names the first text at fault, which is why the
// password is emptied before the next field is tried.
TEST(TraderEditChecks, TextsThatCannotTravelAndTraineeLimits) {
  SValues v;
  LoadValues(nullptr, kCtx, v);
  EXPECT_FALSE(CheckSendable(v).Failed());
  v.extQuote.password = "pa~ss";
  EXPECT_EQ(CheckSendable(v).control, kEqpEdits[1]);
  v.extQuote.password = "";
  // The length is given because the text would otherwise end at the zero byte, and the test is
  // about that byte inside it.
  v.profile.city = CString("a\0b", 3);
  EXPECT_EQ(CheckSendable(v).control, kProfileEdits[2]);

  STraineeValues t;
  // With box 2339 off, a window limit of 0 is accepted; ticking it makes the same 0 a failure. Box
  // 2193 does the like for the symbol limit.
  t.boxes[2339] = 0;
  t.maxWindows = 0;
  EXPECT_FALSE(CheckTrainee(t).Failed());
  t.boxes[2339] = 1;
  EXPECT_EQ(CheckTrainee(t).control, kWindowLimitEdit);
  t.maxWindows = 3;
  t.boxes[2193] = 1;
  t.symbolLimitLite = 0;
  EXPECT_EQ(CheckTrainee(t).control, kLiteSymbolLimitEdit);
}

}  // namespace

namespace {

std::unique_ptr<CPropDestItem> FirmDest(const char* dest, char instrument) {
  auto item = std::make_unique<CPropDestItem>();
  item->Dest = dest;
  item->Instrument = instrument;
  return item;
}

std::unique_ptr<CCommItem> Schedule(const char* name, const char* group) {
  auto item = std::make_unique<CCommItem>();
  item->CommName = name;
  item->CommGroupId = group;
  return item;
}

// The values hold something typed or preset before the copy, so each check tells whether the copy
// replaced it or left it.
TEST(TraderEditCopy, TheCopiedRecordFillsThePagesButNotTheIdOrWhatStays) {
  auto copied = Record();
  copied->Description = "Desk two";
  copied->Firm = "F1";
  copied->Firm2 = "F2";
  copied->TaxCode = 'X';
  copied->EqpUserName = "feed7";
  copied->ExpireDateScanner = "20270101";
  copied->MaxWndPerType = 0;
  copied->SymbolLimitLite = 9;
  copied->LoginServers.push_back(std::make_unique<CLoginServerItem>());
  copied->LoginServers.back()->Ip = "10.1.1.1";

  SValues v;
  LoadValues(nullptr, kCtx, v);
  v.general.station = "NEW9";
  v.general.copyFrom = "TRADER7";
  v.quote.boxes[1800] = 0;
  v.profile.name = "Typed";
  v.lists.loginServers.push_back(std::make_unique<CLoginServerItem>());
  // Kept from before the copy, as the copied record carries a scanner date of its own that must
  // not get in.
  const CString scanner = v.super.scannerExpiry;
  ApplyTemplate(*copied, kCtx, v);

  EXPECT_EQ(v.general.station, "NEW9");
  EXPECT_EQ(v.general.copyFrom, "TRADER7");
  EXPECT_EQ(v.general.password, "secret12");
  EXPECT_EQ(v.general.description, "Desk two");
  EXPECT_EQ(v.general.billingIndex, 1);
  EXPECT_EQ(v.comp.firms[0], "F1");
  EXPECT_EQ(v.comp.firms[1], "F2");
  EXPECT_EQ(v.billing.taxCode, "X");
  EXPECT_EQ(v.extQuote.userName, "feed7");
  EXPECT_EQ(v.trainee.symbolLimitLite, 9);
  EXPECT_EQ(v.trainee.maxWindows, 0);
  // What the copy leaves as it was.
  EXPECT_TRUE(v.trainee.windowLimitOn);
  EXPECT_EQ(v.super.scannerExpiry, scanner);
  EXPECT_EQ(v.quote.boxes[1800], 0);
  EXPECT_EQ(v.profile.name, "Typed");
  ASSERT_EQ(v.lists.loginServers.size(), 1U);
  EXPECT_EQ(v.lists.loginServers[0]->Ip, "10.1.1.1");
  // The routing comes with the firm's destinations, not with the record.
  EXPECT_TRUE(v.lists.routing.empty());

  // The copied record is not passed to the builder; only what the copy put into the values can
  // reach the new trader.
  CStationMaintRqstMsg q;
  BuildStationMaint(v, 'A', nullptr, q);
  EXPECT_EQ(q.Station, "NEW9");
  EXPECT_EQ(q.Firm, "F1");
  EXPECT_EQ(q.Password, "secret12");
}

// Two entries come out of four copied ones. "Gone" is at no destination of the firm, and the
// giveup GU1 must survive the matching.
TEST(TraderEditCopy, RoutingKeepsEntriesTheFirmStillHasOncePerMatch) {
  const std::vector<CRoutingItem> copied = {
      CRoutingItem("ARCA", "GU1", 'E'), CRoutingItem("ARCA", "", 'O'),
      CRoutingItem("Gone", "", 'E'), CRoutingItem("arca", "", 'E')};
  std::vector<std::unique_ptr<CPropDestItem>> firm;
  firm.push_back(FirmDest("ARCA", 'E'));
  firm.push_back(FirmDest("ARCA", 'E'));
  firm.push_back(FirmDest("ARCA", 'F'));

  SValues v;
  LoadValues(Record().get(), kCtx, v);
  // The values already hold the record's own routing. The copy replaces it, as the second call
  // shows: with no firm destinations the list ends empty and noDests is set.
  ApplyTemplateRouting(copied, firm, v);
  ASSERT_EQ(v.lists.routing.size(), 2U);
  EXPECT_EQ(v.lists.routing[0]->Giveup, "GU1");
  EXPECT_EQ(v.lists.routing[1]->Dest, "ARCA");
  EXPECT_FALSE(v.lists.noDests);

  firm.clear();
  ApplyTemplateRouting(copied, firm, v);
  EXPECT_TRUE(v.lists.routing.empty());
  EXPECT_TRUE(v.lists.noDests);
}

// S1 appears in two groups and G1 holds two schedules, so whichever field is read, one repeat has
// to be dropped. "OLD" must go in both cases.
TEST(TraderEditCopy, SchedulesCountOnceByNameForATraderByGroupOtherwise) {
  std::vector<std::unique_ptr<CCommItem>> schedules;
  schedules.push_back(Schedule("S1", "G1"));
  schedules.push_back(Schedule("S2", "G1"));
  schedules.push_back(Schedule("S1", "G2"));

  struct SCase {
    int typeIndex;
    std::vector<CString> names;
  };
  for (const SCase& c : {SCase{0, {"S1", "S2"}}, SCase{1, {"G1", "G2"}}}) {
    SValues v;
    LoadValues(nullptr, kCtx, v);
    v.general.typeIndex = c.typeIndex;
    v.lists.commNames = {"OLD"};
    ApplyTemplateCommissions(schedules, v);
    EXPECT_EQ(v.lists.commNames, c.names) << c.typeIndex;
    EXPECT_FALSE(v.lists.noComms);
  }
  // Copying from a trader without schedules is a statement of none, hence the flag, unlike a new
  // trader whose page was never shown.
  SValues none;
  LoadValues(nullptr, kCtx, none);
  ApplyTemplateCommissions({}, none);
  EXPECT_TRUE(none.lists.noComms);
}

}  // namespace
