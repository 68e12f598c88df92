// The account editor's values: the page set, the request the pages make, the checks of the
// sheet's OK, the code lists and the defaults lines.

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "guilib/settings/SettingsSection.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "manager/maint/accounts/AcctEditValues.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/ResourceModule.h"

namespace {

using namespace AcctEdit;

// Adds nothing to SessionTest; the separate name groups the tests of the request and of the OK
// checks.
class AcctEditTest : public SessionTest {};

// ---- Page set ---------------------------------------------------------------------------------

TEST(AcctEditPages, PageSetFollowsRightsAndInstrument) {
  // `all` holds every right the full page set needs, while `bare` has only a station type, so a
  // page shown for `bare` depends on none of these bits.
  SRights all;
  all.allowAcctMaint = true;
  all.stationType = 'S';
  all.features = 0x40 | 0x400000;
  all.features2 = 0x20 | 0x80 | 0x40000000;
  all.features3 = 0x2000;
  all.features4 = 0x10000000;
  SRights bare;
  bare.stationType = 'T';
  using P = Page;
  struct SCase {
    const char* name;
    SRights rights;
    char instrument;
    // When true, the expected pages leave out Account: it is already open and stays while the
    // others are exchanged.
    bool keepFirst;
    std::vector<Page> pages;
  };
  const std::vector<SCase> cases = {
      {"a supervisor's equities account",
       all,
       'E',
       false,
       {P::Account, P::Fees, P::Risk, P::Margin, P::Risk3, P::Symbols, P::OptionsRisk, P::Routing,
        P::Compliance, P::Trainee}},
      {"futures swap the equity pages, the account page stays",
       all,
       'F',
       true,
       {P::Fees, P::FuturesRisk, P::Contracts, P::Routing, P::Compliance}},
      {"a station without rights sees Risk III only", bare, 'E', false, {P::Risk3}},
      {"another instrument: neither set", bare, 'X', false, {}},
  };
  for (const SCase& c : cases) {
    // Comparing whole vectors also fixes the order of the pages, not just which ones appear.
    EXPECT_EQ(SheetPages(c.rights, c.instrument, c.keepFirst), c.pages) << c.name;
  }
}

// Adding and deleting take the maintenance right together with station type 'S'. Editing takes the
// right alone or one of several feature bits; the station type by itself gives nothing.
TEST(AcctEditPages, RightsToEditAddAndDelete) {
  struct SCase {
    SRights rights;
    bool edit;
    bool addDelete;
  };
  // The feature cases set a single bit each, so a bit that opens editing is shown to do so alone;
  // 0x10 of features2 is the one that must not.
  const std::vector<SCase> cases = {
      {{.allowAcctMaint = true, .stationType = 'S'}, true, true},
      {{.allowAcctMaint = true, .stationType = 'T'}, true, false},
      {{.features = 0x40}, true, false},
      {{.features2 = 0x8}, true, false},
      {{.features2 = 0x10}, false, false},
      {{.features4 = 0x10000000}, true, false},
      {{.stationType = 'S'}, false, false},
  };
  // The cases have no names, so a failure prints the index, counted from 0.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(MayEditAccounts(cases[i].rights), cases[i].edit) << i;
    EXPECT_EQ(MayAddOrDeleteAccounts(cases[i].rights), cases[i].addDelete) << i;
  }
}

TEST(AcctEditCodes, CodeListsMapBothWays) {
  // A code's place in this array is its expected combo index, for example 'E' at 2, so the order
  // here is part of the test.
  const char oats[] = {'A', 'C', 'E', 'I', 'O', 'P', 'U', 'X'};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(AcctCodeToComboIndex(oats[i]), i);
    EXPECT_EQ(ComboIndexToAcctCode(i), oats[i]);
  }
  // An unknown code gives -1, and an index past the last entry gives 0 as the code.
  EXPECT_EQ(AcctCodeToComboIndex('Z'), -1);
  EXPECT_EQ(ComboIndexToAcctCode(8), 0);
  const char actions[] = {'N', 'M', 'C', 'D'};
  const UINT texts[] = {4579, 7116, 7117, 7118};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ComboIndexToRiskAction(i), actions[i]);
    EXPECT_EQ(RiskActionText(actions[i]), texts[i]);
  }
  // Risk actions fall back to 'N' and its text, unlike the account codes above, which report the
  // miss.
  EXPECT_EQ(ComboIndexToRiskAction(7), 'N');
  EXPECT_EQ(RiskActionText('Q'), 4579U);
  EXPECT_EQ(IndexToCommUnit(CommUnitToIndex('N')), 'N');
  // An unknown unit selects the first entry; the edit test below depends on this for its record.
  EXPECT_EQ(CommUnitToIndex('?'), 0);
}

// ---- Request ----------------------------------------------------------------------------------

CAcctItem EquitiesRecord() {
  // The record mixes ordinary values with ones a careless load or save would spoil: bits no page
  // owns, an unknown unit and both kinds of loss at once.
  CAcctItem r;
  r.Acct = "ACC1";
  r.Description = "First";
  r.GroupId = "G1";
  r.BoAcct = "BO1";
  r.Instrument = 'E';
  // Built as unsigned first, since 0x80000000 does not fit a signed int literal.
  r.Flags = static_cast<int>(0x80000000U | 0x1);  // bits no page owns
  r.Flags2 = 0x80;                                // an options mode bit every request clears
  r.Flags3 = 0x10000000 | 0x400;                  // a foreign bit; loss in percent
  r.Flags4 = 0x1234;
  // Both losses are filled while the flag says percent, so loading the wrong one would show 900
  // instead of 12.5.
  r.MaxLossPct = 12.5;
  r.MaxLoss = 900;
  // 0 stands for no limit in the record and must go out as -1, while the quantity of 25 passes
  // unchanged.
  r.MaxOptionsPos = 0;
  r.MaxOptionsQty = 25;
  r.CommName = "GOLD";
  r.Rate = 0.5;
  // No known unit, so that the fall back to the first entry is exercised.
  r.Unit = 'Q';
  return r;
}

// Loads a record, changes a few values and builds the request, then looks for three things: the
// changes are in it, foreign bits are kept, and values of a choice not in force are cleared.
TEST_F(AcctEditTest, EditKeepsForeignBitsAndEachPageSetsItsOwn) {
  const CAcctItem record = EquitiesRecord();
  SValues v;
  LoadValues(v, &record);
  EXPECT_TRUE(v.risk3.loss.percent);
  EXPECT_DOUBLE_EQ(v.risk3.loss.maxLoss, 12.5);
  EXPECT_EQ(v.fees.equities.unit, 'C') << "an unknown unit shows the first entry";
  EXPECT_FALSE(v.fees.equities.ownRates);
  v.account.acct = "ACC2";  // renamed
  // Index 3 has no status of its own: it goes out as AcctStatus 1 plus bit 0x8 of Flags3.
  v.account.statusIndex = 3;
  v.risk.boxes[1895] = 1;  // Flags bit 6
  v.options.mode = 4;

  // The record is passed again because the request takes the old account name and the bits no page
  // owns from it.
  const auto q = BuildRequest(v, &record);
  EXPECT_EQ(q->Action, 'C');
  EXPECT_EQ(q->OldAcct, "ACC1");
  EXPECT_EQ(q->Acct, "ACC2");
  // Unsigned, so that bit 31 can be compared without a sign in the way.
  const auto flags = static_cast<std::uint32_t>(q->Flags);
  EXPECT_EQ(flags & 0x80000001U, 0x80000001U) << "bits no page owns stay";
  EXPECT_NE(flags & 0x40U, 0U);
  EXPECT_EQ(q->Flags4, 0x1234);
  EXPECT_EQ(q->Flags2 & (0x80 | 0x100 | 0x40000), 0) << "mode 4 clears every mode bit";
  EXPECT_EQ(q->Flags3 & (0x20000 | 0x40000), 0);
  EXPECT_NE(q->Flags3 & 0x10000000, 0);
  EXPECT_EQ(q->AcctStatus, 1);
  EXPECT_NE(q->Flags3 & 0x8, 0) << "disabled and deleted";
  EXPECT_DOUBLE_EQ(q->MaxLossPct, 12.5);
  // The record's 900 is not sent along, because the loss is in percent.
  EXPECT_DOUBLE_EQ(q->MaxLoss, 0);
  EXPECT_NE(q->Flags3 & 0x400, 0);
  EXPECT_EQ(q->MaxOptionsPos, -1) << "no option limit";
  EXPECT_EQ(q->MaxOptionsQty, 25);
  // The schedule name goes out because ownRates is off; the next test covers the opposite.
  EXPECT_EQ(q->CommName, "GOLD");
  // The record's 'Q' is lost here: it was loaded as the first entry and goes out as that entry's
  // code.
  EXPECT_EQ(q->Unit, 'C');
  EXPECT_EQ(q->FieldMask, CAcctMaintRqstMsg::kAllFields);
  EXPECT_EQ(q->Flags3Mask, CAcctMaintRqstMsg::kAllFlags3);
}

// Each case changes one choice on freshly loaded values and checks the fields that choice decides.
TEST_F(AcctEditTest, RequestFieldsByPageChoice) {
  struct SCase {
    const char* name;
    std::function<void(SValues&)> set;
    std::function<void(const CAcctMaintRqstMsg&)> check;
  };
  const std::vector<SCase> cases = {
      {"status 0-2 clear the deleted bit", [](SValues& v) { v.account.statusIndex = 2; },
       [](const CAcctMaintRqstMsg& q) {
         EXPECT_EQ(q.AcctStatus, 2);
         EXPECT_EQ(q.Flags3 & 0x8, 0);
       }},
      {"a loss in currency clears the percent bit",
       [](SValues& v) {
         v.risk3.loss.percent = false;
         v.risk3.loss.maxLoss = 12.5;
       },
       [](const CAcctMaintRqstMsg& q) {
         EXPECT_DOUBLE_EQ(q.MaxLoss, 12.5);
         EXPECT_DOUBLE_EQ(q.MaxLossPct, 0);
         EXPECT_EQ(q.Flags3 & 0x400, 0);
       }},
      {"limits switched off send 0",
       [](SValues& v) {
         // The 7 is left behind by a limit that is off, and must not be sent.
         v.risk3.openOrders = {false, 7};
         v.risk3.minPrice = {true, 1.5};
       },
       [](const CAcctMaintRqstMsg& q) {
         EXPECT_EQ(q.MaxOpenOrders, 0);
         EXPECT_DOUBLE_EQ(q.MinSymPrice, 1.5);
       }},
      {"own rates send no schedule name", [](SValues& v) { v.fees.equities.ownRates = true; },
       [](const CAcctMaintRqstMsg& q) { EXPECT_EQ(q.CommName, ""); }},
      {"option mode 2 and level 1",
       [](SValues& v) {
         // Mode and level share Flags3 but use separate bits, so one case can set both and check
         // each with its own mask.
         v.options.mode = 2;
         v.options.level = 1;
       },
       [](const CAcctMaintRqstMsg& q) {
         EXPECT_EQ(q.Flags3 & (0x20000 | 0x40000), 0x20000);
         // The mask covers bits 21 to 23, and 0x400000 is the value 2 in that field, so level
         // index 1 goes out as 2.
         EXPECT_EQ(q.Flags3 & 0xE00000, 0x400000);
       }},
      {"the one-time box is sent when ticked", [](SValues& v) { v.options.boxes[2097] = 1; },
       [](const CAcctMaintRqstMsg& q) { EXPECT_NE(q.Flags2 & 0x400, 0); }},
      {"excess basis sets bit 27 of Flags3", [](SValues& v) { v.margin.excessBasis = 1; },
       [](const CAcctMaintRqstMsg& q) { EXPECT_NE(q.Flags3 & 0x8000000, 0); }},
      {"trainee values", [](SValues& v) { v.trainee = {.on = true, .kind = 0, .percent = true}; },
       [](const CAcctMaintRqstMsg& q) {
         // Kind 0 goes out as 'L'. The loss was not named in the initializer and keeps its default
         // of 100, which goes into the percent field because percent is on.
         EXPECT_EQ(q.LiteMode, 'L');
         EXPECT_DOUBLE_EQ(q.MaxLossPctLite, 100);
         EXPECT_DOUBLE_EQ(q.MaxLossLite, 0);
         EXPECT_EQ(q.Flags3 & 0x6000, 0x6000);
       }},
  };
  const CAcctItem record = EquitiesRecord();
  for (const SCase& c : cases) {
    // Loaded anew for each case, so that no choice carries over and each request is built from
    // full lists.
    SValues v;
    LoadValues(v, &record);
    c.set(v);
    const auto q = BuildRequest(v, &record);
    // The checks run inside a lambda, so the case's name is attached to their failures here.
    SCOPED_TRACE(c.name);
    c.check(*q);
  }
}

// A null record means a new account: the values come from the defaults and the request's action is
// 'A', not 'C'.
TEST_F(AcctEditTest, NewAccountStartValues) {
  SValues v;
  LoadValues(v, nullptr);
  const auto q = BuildRequest(v, nullptr);
  EXPECT_EQ(q->Action, 'A');
  EXPECT_EQ(q->Instrument, 'E');
  EXPECT_EQ(q->ShortSaleEnforcement, 3);
  EXPECT_EQ(q->LongSaleEnforcement, 3);
  // The flag the edit test sets through box 1895 is on from the start for a new account.
  EXPECT_NE(q->Flags & 0x40, 0);
  EXPECT_EQ(q->LiteMode, 'T');
  EXPECT_DOUBLE_EQ(q->DayBuyPowerLite, 10000);
  EXPECT_DOUBLE_EQ(q->NightBuyPowerLite, 0);
  EXPECT_EQ(q->MaxOpenOrdersLite, 10);
  // The trainee loss starts as 100 in currency, so its percent counterpart is 0 and both 0x6000
  // bits are clear.
  EXPECT_DOUBLE_EQ(q->MaxLossLite, 100);
  EXPECT_DOUBLE_EQ(q->MaxLossPctLite, 0);
  EXPECT_EQ(q->Flags3 & 0x6000, 0);
  EXPECT_EQ(q->Flags2 & (0x200 | 0x800), 0x200 | 0x800) << "the options switches on by default";
  EXPECT_EQ(q->Unit, 'C');
}

// Fills equity pages on purpose and then builds a futures request, which must leave all of that
// out.
TEST_F(AcctEditTest, FuturesRequestCarriesNoEquityPageValues) {
  SValues v;
  LoadValues(v, nullptr);
  v.account.instrument = 'F';
  v.futures.exposure = 5000;
  // From here to the tier these are values of pages a futures account does not show.
  v.risk3.openOrders = {true, 9};
  v.compliance.maxQty = 77;
  v.margin.buyTiers.push_back(std::make_unique<CMarginTierItem>());
  v.contracts.items.push_back(std::make_unique<CRiskItem>());
  v.contracts.noRisk = true;
  const auto q = BuildRequest(v, nullptr);
  EXPECT_EQ(q->Instrument, 'F');
  EXPECT_DOUBLE_EQ(q->ExposureLmt, 5000);
  // One exposure value fills both the exposure limit and the net liquidation field.
  EXPECT_DOUBLE_EQ(q->NetLiq, 5000);
  EXPECT_EQ(q->Flags & 0xC0, 0xC0) << "a new futures account's default switches";
  EXPECT_EQ(q->MaxOpenOrders, 0);
  EXPECT_EQ(q->MaxQty, 0);
  EXPECT_EQ(q->LiteMode, 0);
  EXPECT_TRUE(q->MarginTiers.empty());
  // A futures request takes its risk items from the contracts, not from the symbols.
  ASSERT_EQ(q->RiskItems.size(), 1U);
  EXPECT_TRUE(q->NoRisk) << "the mark travels with items";
  // The item was moved into the request, not copied.
  EXPECT_TRUE(v.contracts.items.empty());
}

TEST_F(AcctEditTest, ListsMoveOnceWithTheAccountName) {
  SValues v;
  LoadValues(v, nullptr);
  v.account.acct = "NEW1";
  // One tier for each side, both with a stale account name that the request has to replace.
  for (const char side : {'B', 'S'}) {
    auto tier = std::make_unique<CMarginTierItem>();
    tier->Side = side;
    tier->Acct = "OLD";
    (side == 'B' ? v.margin.buyTiers : v.margin.sellTiers).push_back(std::move(tier));
  }
  v.symbols.items.push_back(std::make_unique<CRiskItem>());
  auto route = std::make_unique<CRoutingItem>();
  route->Dest = "ARCA";
  v.routing.items.push_back(std::move(route));
  const auto q = BuildRequest(v, nullptr);
  ASSERT_EQ(q->MarginTiers.size(), 2U);
  EXPECT_EQ(q->MarginTiers[0]->Side, 'B') << "buys first";
  // The second tier is the sell one; its "OLD" became the name typed on the account page.
  EXPECT_EQ(q->MarginTiers[1]->Acct, "NEW1");
  ASSERT_EQ(q->RiskItems.size(), 1U);
  EXPECT_EQ(q->RiskItems[0]->Acct, "NEW1");
  ASSERT_EQ(q->RoutingItems.size(), 1U);
  EXPECT_EQ(q->RoutingItems[0]->Dest, "ARCA");
  // Building the request empties the lists, so a second request from the same values would carry
  // none of them.
  EXPECT_TRUE(v.margin.buyTiers.empty());
  EXPECT_TRUE(v.margin.sellTiers.empty());
  EXPECT_TRUE(v.symbols.items.empty());
  EXPECT_TRUE(v.routing.items.empty());
}

// ---- Checks of the sheet's OK -------------------------------------------------------------

TEST_F(AcctEditTest, OkChecksRefuseWithTheFieldToMend) {
  // A text of 0 and no page mean the check lets the sheet through; otherwise the page is the one
  // that holds the field to mend.
  struct SCase {
    const char* name;
    bool isNew;
    std::function<void(SValues&)> set;
    UINT text;
    std::optional<Page> page;
  };
  // Stands in for the lookup of existing accounts and knows a single name.
  const auto exists = [](const CString& acct) { return acct == "TAKEN"; };
  const std::vector<SCase> cases = {
      {"a new account's name is taken", true, [](SValues& v) { v.account.acct = "TAKEN"; }, 7103,
       Page::Account},
      {"an edit keeps its own name", false, [](SValues& v) { v.account.acct = "TAKEN"; }, 0, {}},
      {"trainee unit unlike Risk III", true,
       [](SValues& v) {
         // Risk III's loss starts in currency here, so a trainee loss in percent differs in unit
         // and is refused.
         v.trainee.on = true;
         v.trainee.percent = true;
       },
       7890, Page::Trainee},
      {"unlike units pass with the trainee limits off",
       true,
       [](SValues& v) { v.trainee.percent = true; },
       0,
       {}},
      {"unlike units pass on futures",
       true,
       [](SValues& v) {
         // The same trainee values that are refused above pass, because the instrument is futures.
         v.account.instrument = 'F';
         v.trainee.on = true;
         v.trainee.percent = true;
       },
       0,
       {}},
      {"a '~' in the notes", true, [](SValues& v) { v.account.notes = "a~b"; }, 4439,
       Page::Account},
      {"a NUL in a user field", true, [](SValues& v) { v.account.users[2] = CString("a\0b", 3); },
       4439, Page::Account},
      {"a '~' in a schedule name", false, [](SValues& v) { v.fees.options.schedule = "S~"; }, 4439,
       Page::Fees},
      {"a '~' in a routing code", false,
       [](SValues& v) {
         // Text inside list items is checked too, not just the fields of the pages.
         auto route = std::make_unique<CRoutingItem>();
         route->Giveup = "G~";
         v.routing.items.push_back(std::move(route));
       },
       4439, Page::Routing},
  };
  for (const SCase& c : cases) {
    SValues v;
    LoadValues(v, nullptr);
    // A name `exists` does not know, so the check of the name can fail only where a case sets
    // "TAKEN".
    v.account.acct = "FREE";
    c.set(v);
    const SCheck check = CheckBeforeSend(v, c.isNew, exists);
    EXPECT_EQ(check.text, c.text) << c.name;
    EXPECT_EQ(check.page, c.page) << c.name;
  }
}

// ---- Defaults lines ---------------------------------------------------------------------------

TEST(AcctEditDefaults, RiskDefaultsReadWholeFields) {
  SRiskValues r;
  // Ticked beforehand to show that reading a line also clears boxes.
  r.boxes[1895] = 1;
  // The fourth to seventh fields fill carryOver, shortSale, longSale and hardToBorrow, here 1, 2,
  // 3 and 1.
  ReadRiskDefaults(r, "0,0,0,1,2,3,1");
  EXPECT_TRUE(r.carryOver);
  EXPECT_EQ(r.shortSale, 2);
  EXPECT_EQ(r.longSale, 3);
  EXPECT_TRUE(r.hardToBorrow);
  for (const auto& [id, on] : r.boxes) EXPECT_EQ(on, 0) << id;

  // Round trip, and a field that reads only in part stops the reading there.
  SRiskValues saved;
  saved.boxes = {{1895, 1}, {2255, 1}, {2345, 1}};
  saved.shortSale = 1;
  SRiskValues loaded;
  ReadRiskDefaults(loaded, RiskDefaultsLine(saved));
  EXPECT_EQ(loaded.boxes[2255], 1);
  EXPECT_EQ(loaded.boxes[2345], 1);
  // Indexing adds a missing box as 0, so this holds whether the reader stored a 0 or left the box
  // out.
  EXPECT_EQ(loaded.boxes[1888], 0);
  EXPECT_EQ(loaded.shortSale, 1);
  SRiskValues partial;
  // Set to 0, unlike the 3 in the line, so that reading on past the broken field would show.
  partial.longSale = 0;
  // "2x" begins with a number but is not one as a whole; the fields before it are still taken.
  ReadRiskDefaults(partial, "0,0,0,1,2x,3,1");
  EXPECT_TRUE(partial.carryOver);
  EXPECT_EQ(partial.shortSale, 3) << "the unreadable field is not taken";
  EXPECT_EQ(partial.longSale, 0) << "nor anything after it";
}

TEST(AcctEditDefaults, MarginAndRisk3DefaultsRoundTrip) {
  SMarginValues m;
  m.boxes = {{1936, 1}, {1984, 1}, {1989, 1}};
  m.netLiq = 50000;
  m.dayMulti = 4;
  // Negative and with a fraction, so both the sign and the decimals have to survive the line.
  m.cashAvailable = -12.25;
  m.excessBasis = 1;
  SMarginValues back;
  ReadRisk2Defaults(back, Risk2DefaultsLine(m));
  EXPECT_EQ(back.boxes[1936], 1);
  EXPECT_EQ(back.boxes[1937], 0);
  EXPECT_EQ(back.boxes[1989], 1);
  EXPECT_DOUBLE_EQ(back.netLiq, 50000);
  EXPECT_DOUBLE_EQ(back.cashAvailable, -12.25);
  EXPECT_EQ(back.excessBasis, 1);

  SRisk3Values r;
  r.loss = {.maxLoss = 250.5, .percent = true, .maxLossAction = 2, .minBal = -10, .lmpPercent = 40};
  r.openQty = {true, 500};
  // Three decimals, so a line written with only two would not give the same price back.
  r.maxPrice = {true, 99.125};
  r.boxes[1938] = 1;
  SRisk3Values back3;
  ReadRisk3Defaults(back3, Risk3DefaultsLine(r));
  EXPECT_TRUE(back3.loss.percent);
  EXPECT_DOUBLE_EQ(back3.loss.maxLoss, 250.5);
  EXPECT_EQ(back3.loss.maxLossAction, 2);
  EXPECT_DOUBLE_EQ(back3.loss.minBal, -10);
  EXPECT_EQ(back3.loss.lmpPercent, 40);
  EXPECT_TRUE(back3.openQty.on);
  EXPECT_EQ(back3.openQty.value, 500);
  EXPECT_DOUBLE_EQ(back3.maxPrice.value, 99.125);
  EXPECT_EQ(back3.boxes[1938], 1);
}

TEST(AcctEditDefaults, TierListDropsPiecesThatDoNotDecodeWhole) {
  std::vector<std::unique_ptr<CMarginTierItem>> tiers;
  for (const double floor : {10.0, 20.0}) {
    auto tier = std::make_unique<CMarginTierItem>();
    tier->Instrument = 'E';
    tier->Side = 'B';
    tier->FloorPrice = floor;
    tier->Type1 = 'P';
    tier->Value1 = 30;
    tiers.push_back(std::move(tier));
  }
  const CString line = TierListLine(tiers);
  // Every tier ends with the bar, the last one included, which is how a piece that was cut short
  // can be told from a whole one.
  EXPECT_EQ(line.Right(1), "|");
  // Starts at -1 so that the 0 expected below must have been written by the reader.
  int dropped = -1;
  auto back = ReadTierList(line, &dropped);
  ASSERT_EQ(back.size(), 2U);
  EXPECT_DOUBLE_EQ(back[1]->FloorPrice, 20);
  EXPECT_EQ(dropped, 0);

  // A piece cut short (as a line truncated by a fixed buffer would be) is dropped, not added
  // half-read.
  const int cut = line.Find('|') + 6;
  // The cut keeps the first tier with its bar and five characters of the second: one tier comes
  // back and one is counted as dropped.
  back = ReadTierList(line.Left(cut), &dropped);
  EXPECT_EQ(back.size(), 1U);
  EXPECT_EQ(dropped, 1);
  // An empty line gives no tiers, and the count may be left out.
  EXPECT_TRUE(ReadTierList("").empty());

  // The line comes back whole from the settings file.
  const CString file = (std::filesystem::temp_directory_path() / "acct-tiers.ini").string().c_str();
  // A real file is used, so that the bars and separators in the line also pass through the
  // settings reader and writer.
  const CSettingsSection section(file, "AcctMaint");
  ASSERT_TRUE(section.SetText("DefBuyMarginTiers", line));
  EXPECT_EQ(section.Text("DefBuyMarginTiers"), line);
  EXPECT_EQ(ReadTierList(section.Text("DefBuyMarginTiers")).size(), 2U);
  std::filesystem::remove(file.GetString());
}

TEST(AcctEditDefaults, RiskRowLineAndBack) {
  CRiskItem abc;
  abc.Product = "ABC";
  abc.Type = 'E';
  abc.Margin = 0;
  abc.DollarLmt = -1;
  abc.DayMulti = -1;
  abc.NightMulti = -1;
  abc.PositionCostLmt = -1;
  abc.MarginAdj = 25;
  abc.QtyLmt = -1;
  abc.PosLmt = 100;
  abc.OpenOrderLmt = -1;
  // Each field is a numbered key with its value and a closing '~', the last one included. The keys
  // are written in a fixed order that is not numeric: 5 to 7 come after 11.
  const char* expected = "2=ABC~3=E~4=0~8=-1~9=-1~10=-1~11=-1~5=25~6=-1~7=100~12=-1~";
  EXPECT_EQ(RiskRowLine(abc), expected);

  // Fields may come in any order, and an unknown key such as 99 is passed over even though its
  // value is no number.
  const auto back = ReadRiskRowLine("7=100~99=x~2=ABC~5=25~9=1.25~3=E~");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Product, "ABC");
  EXPECT_EQ(back->PosLmt, 100);
  EXPECT_EQ(back->MarginAdj, 25);
  EXPECT_DOUBLE_EQ(back->DayMulti, 1.25);
  EXPECT_EQ(back->Type, 'E');
  // Reading a written line and writing it again must give the same text, so no field is lost on
  // the way.
  const auto same = ReadRiskRowLine(std::string(expected));
  ASSERT_TRUE(same.has_value());
  EXPECT_EQ(RiskRowLine(*same), expected);
  // Refused in turn: no closing '~', a number that reads only in part, a missing key, and an empty
  // line.
  for (const char* bad : {"2=ABC", "7=1x~", "=3~", ""}) {
    EXPECT_FALSE(ReadRiskRowLine(bad).has_value()) << bad;
  }
}

TEST(AcctEditDefaults, RiskRowLineIgnoresADecimalCommaLocale) {
  // Copied into a string, because a later setlocale call may overwrite the text this pointer
  // refers to.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  // This locale writes 1.5 with a comma, which would break the line if the number were formatted
  // by locale; without it installed the test proves nothing and is skipped.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  CRiskItem row;
  row.Product = "ABC";
  row.DayMulti = 1.5;
  const CString line = RiskRowLine(row);
  const auto back = ReadRiskRowLine(line.GetString());
  // Restored before the checks, since a failing ASSERT returns at once and would leave the locale
  // changed for later tests.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_NE(line.Find("9=1.5~"), -1) << line.GetString();
  ASSERT_TRUE(back.has_value());
  EXPECT_DOUBLE_EQ(back->DayMulti, 1.5);
}

}  // namespace

namespace {

using namespace AcctEdit;

class AcctTierTest : public SessionTest {};

// The cases start from a tier that passes and spoil one part at a time, except where two are
// spoiled to show which is reported first.
TEST_F(AcctTierTest, TierDialogChecksInTheirOrder) {
  struct SCase {
    const char* name;
    std::function<void(STierInput&)> set;
    bool isNew;
    // Passed in directly, so the check of a taken floor needs no list of tiers here.
    bool taken;
    UINT text;
  };
  const std::vector<SCase> cases = {
      {"a whole tier passes", [](STierInput&) {}, true, false, 0},
      {"no instrument", [](STierInput& t) { t.instrument.Empty(); }, true, false, 4624},
      {"a negative floor", [](STierInput& t) { t.floor = -1; }, true, false, 7263},
      {"a new tier's floor taken", [](STierInput&) {}, true, true, 7264},
      {"an edited tier keeps its floor", [](STierInput&) {}, false, true, 0},
      {"value 1 of 0 before its type",
       [](STierInput& t) {
         // Both the value and its type are wrong, and the value's text is the one expected.
         t.value1 = 0;
         t.type1 = -1;
       },
       true, false, 7265},
      {"no first type", [](STierInput& t) { t.type1 = -1; }, true, false, 7266},
      {"a second requirement of 0", [](STierInput& t) { t.second = true; }, true, false, 7265},
      {"an unused second part is not checked", [](STierInput& t) { t.type2 = -1; }, true, false, 0},
  };
  for (const SCase& c : cases) {
    STierInput input;
    input.instrument = "Equity";
    c.set(input);
    EXPECT_EQ(CheckTier(input, c.isNew, c.taken).text, c.text) << c.name;
  }
}

// Stores the same input with the second requirement off and then on, and compares the tier and its
// text.
TEST_F(AcctTierTest, StoredTiersTextsAndOrder) {
  STierInput input;
  input.instrument = CCodeTexts::InstrumentCodeToString('E');
  input.floor = 10;
  input.value1 = 25;
  input.value2 = 3.5;  // left behind: the second part is off
  input.type2 = 1;
  CMarginTierItem tier;
  StoreTier(input, 'B', tier);
  EXPECT_EQ(tier.Instrument, 'E');
  EXPECT_EQ(tier.Side, 'B');
  // Off means cleared: the 3.5 and the type still in the input do not reach the tier.
  EXPECT_DOUBLE_EQ(tier.Value2, 0);
  EXPECT_EQ(tier.Type2, 0);
  EXPECT_EQ(TierRequirementText(tier), "25%");
  input.second = true;
  StoreTier(input, 'B', tier);
  // Type index 1 is stored as 'D', and the text reads it as an amount per share.
  EXPECT_EQ(tier.Type2, 'D');
  EXPECT_EQ(TierRequirementText(tier), "25% and 3.5 per share");

  std::vector<std::unique_ptr<CMarginTierItem>> tiers;
  for (const double floor : {10.0, 20.0}) {
    auto kept = std::make_unique<CMarginTierItem>(tier);
    kept->FloorPrice = floor;
    tiers.push_back(std::move(kept));
  }
  // Floors are compared with a small tolerance: a difference of 1e-11 counts as the same floor,
  // 0.01 does not.
  EXPECT_TRUE(HasTier(tiers, 'E', 10 + 1e-11));
  EXPECT_FALSE(HasTier(tiers, 'E', 10.01));
  EXPECT_FALSE(HasTier(tiers, 'F', 10));
  SortTiers(tiers);
  // Sorted from the highest floor down; the tiers went in as 10 and then 20.
  EXPECT_DOUBLE_EQ(tiers[0]->FloorPrice, 20);
}

}  // namespace

namespace {

using namespace AcctEdit;

class AcctRoutingTest : public SessionTest {};

// Follows routing codes both ways: "<BRT>" is the stored mark and the long name is what the user
// sees. Rows then go from destinations through saved routes to the request's items.
TEST_F(AcctRoutingTest, RoutesShownAndSent) {
  const CString table = "<Bullet Routing Table>";
  EXPECT_EQ(RoutingCodeShown("<BRT>"), table);
  EXPECT_EQ(RoutingCodeShown("GSCO"), "GSCO");
  EXPECT_EQ(RoutingCodeSent(table), "<BRT>");
  // Sending compares exactly, so typed text has to go through TypedRoutingCode first, which trims
  // it and ignores case.
  EXPECT_EQ(RoutingCodeSent("<bullet routing table>"), "<bullet routing table>")
      << "only the name itself is the mark";
  EXPECT_EQ(TypedRoutingCode("  <BULLET Routing table> "), table);
  EXPECT_EQ(TypedRoutingCode(" GSCO "), "GSCO");

  std::vector<std::unique_ptr<CPropDestItem>> dests;
  for (const char* name : {"ARCA", "NSDQ"}) {
    auto dest = std::make_unique<CPropDestItem>();
    dest->Dest = name;
    dest->Instrument = 'E';
    dests.push_back(std::move(dest));
  }
  std::vector<SRouteRow> rows = RouteRowsOf(dests);
  ASSERT_EQ(rows.size(), 2U);
  // A row without a saved route starts with its destination's name as the code.
  EXPECT_EQ(rows[1].code, "NSDQ");
  std::vector<std::unique_ptr<CRoutingItem>> routes;
  // The second route names a known destination but instrument 'O', while the row is for 'E'.
  for (const auto& [dest, instrument] : {std::pair{"ARCA", 'E'}, {"NSDQ", 'O'}}) {
    auto route = std::make_unique<CRoutingItem>();
    route->Dest = dest;
    route->Instrument = instrument;
    route->Giveup = "<BRT>";
    routes.push_back(std::move(route));
  }
  ApplyRoutes(rows, routes);
  EXPECT_TRUE(rows[0].checked);
  EXPECT_EQ(rows[0].code, table);
  EXPECT_FALSE(rows[1].checked) << "another instrument's route is not this row's";

  SRoutingValues values;
  // Only ticked rows become items, and the shown name turns back into the mark.
  StoreRoutes(rows, true, values);
  ASSERT_EQ(values.items.size(), 1U);
  EXPECT_EQ(values.items[0]->Giveup, "<BRT>");
  EXPECT_FALSE(values.noRouting);
  rows[0].checked = false;
  // With nothing ticked the items are replaced by none and noRouting is set, which tells an
  // emptied list from one that was not touched.
  StoreRoutes(rows, true, values);
  EXPECT_TRUE(values.items.empty());
  EXPECT_TRUE(values.noRouting);
  rows[0].checked = true;
  StoreRoutes(rows, true, values);
  EXPECT_EQ(values.items.size(), 1U);
  EXPECT_TRUE(values.noRouting) << "the mark stays while the sheet is open";
  SRoutingValues unloaded;
  // The second argument says whether destinations were loaded; with false, an empty list sets no
  // mark.
  StoreRoutes({}, false, unloaded);
  EXPECT_FALSE(unloaded.noRouting) << "no destinations came: nothing is said";
}

// A key is the destination and the instrument's text with a comma between. "ARCX" is replaced by a
// resource text, but only in capitals.
TEST_F(AcctRoutingTest, DefaultKeysNameDestinationAndInstrument) {
  const struct {
    const char* dest;
    char instrument;
    CString key;
  } cases[] = {
      {"GSCO", 'E', "GSCO," + CCodeTexts::InstrumentCodeToString('E')},
      {"GSCO", 'F', "GSCO," + CCodeTexts::InstrumentCodeToString('F')},
      {"ARCX", 'E', LoadResText(7036) + "," + CCodeTexts::InstrumentCodeToString('E')},
      {"arcx", 'E', "arcx," + CCodeTexts::InstrumentCodeToString('E')},
  };
  for (const auto& c : cases) {
    SRouteRow row;
    row.dest = c.dest;
    row.instrument = c.instrument;
    EXPECT_EQ(RouteDefaultKey(row), c.key) << c.dest << " " << c.instrument;
  }
  // If the resource text were "ARCX" itself, the third case would pass without any replacement.
  EXPECT_NE(LoadResText(7036), "ARCX");
}

TEST(AcctRoutingDefaults, DefaultsReadAndFold) {
  CString code;
  bool checked = false;
  EXPECT_TRUE(ReadRouteDefault("XYZ,1", code, checked));
  EXPECT_EQ(code, "XYZ");
  EXPECT_TRUE(checked);
  // Refused in turn: no comma, no code, no mark, and a mark that is not a number.
  for (const char* bad : {"XYZ", ",1", "XYZ,", "XYZ,x"}) {
    EXPECT_FALSE(ReadRouteDefault(bad, code, checked)) << bad;
  }
  // The last entry that can be read wins: the broken one at the end is passed over, and the one
  // before it gives MSCO, unticked.
  const std::vector<CString> saved = {"GSCO,1", "MSCO,0", "=broken"};
  EXPECT_TRUE(LastRouteDefault(saved, code, checked));
  EXPECT_EQ(code, "MSCO");
  EXPECT_FALSE(checked);
  // When no entry can be read the result is false.
  EXPECT_FALSE(LastRouteDefault(std::vector<CString>{"=broken"}, code, checked));
}

}  // namespace

namespace {

using namespace AcctEdit;

class AcctRiskRowsTest : public SessionTest {};

// Writes rows and reads them back, then puts a broken line between two good ones, then removes the
// file.
TEST_F(AcctRiskRowsTest, RowFilesReadWholeLinesAndSkipWhatDoesNotDecode) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "acct-rows.txt";
  CRiskItem abc;
  abc.Product = "ABC";
  abc.Type = 'E';
  abc.PosLmt = 100;
  abc.MarginAdj = 25;
  CRiskItem longer = abc;
  // Longer than any fixed line buffer of old.
  longer.Product = CString(std::string(1500, 'Z').c_str());
  const std::vector<CRiskItem> rows = {abc, longer};
  ASSERT_TRUE(WriteRiskRowFile(file.string().c_str(), rows));
  std::vector<CRiskItem> back;
  // Starts at -1 so that a 0 shows the reader set the count.
  int skipped = -1;
  ASSERT_TRUE(ReadRiskRowFile(file.string().c_str(), back, skipped));
  ASSERT_EQ(back.size(), 2U);
  EXPECT_EQ(skipped, 0);
  EXPECT_EQ(back[0].PosLmt, 100);
  EXPECT_EQ(back[1].Product.GetLength(), 1500);

  // A broken line between good ones is left out and counted.
  Utf16TextWriter writer(file.string().c_str());
  writer.WriteLine(RiskRowLine(abc).GetString());
  // The product can be read but "1x" is no number, so the whole line is left out.
  writer.WriteLine("2=BAD~7=1x~");
  writer.WriteLine(RiskRowLine(abc).GetString());
  // The file must be committed before it is read again.
  ASSERT_TRUE(writer.Commit());
  ASSERT_TRUE(ReadRiskRowFile(file.string().c_str(), back, skipped));
  // `back` still held two rows from the first read; two rather than four shows that reading
  // replaces them.
  EXPECT_EQ(back.size(), 2U);
  EXPECT_EQ(skipped, 1);
  std::filesystem::remove(file);
  EXPECT_TRUE(ReadRiskRowFile(file.string().c_str(), back, skipped)) << "no file, no rows";
  EXPECT_TRUE(back.empty());
}

// Stores one row as a symbol and then as a contract; the type, the margin percent and the limits
// kept depend on which list it goes to.
TEST_F(AcctRiskRowsTest, RowsBecomeTheRequestsItems) {
  CRiskItem row;
  row.Clear();
  row.Product = "ABC";
  row.MarginAdj = 0;
  row.Acct = "OLD";
  SRiskListValues symbols;
  StoreRiskRows(std::vector<CRiskItem>{row}, symbols, false);
  ASSERT_EQ(symbols.items.size(), 1U);
  EXPECT_EQ(symbols.items[0]->Type, 'E');
  EXPECT_EQ(symbols.items[0]->MarginAdj, -1) << "no margin percent is no limit";
  // The name is cleared here and filled in when the request is built.
  EXPECT_TRUE(symbols.items[0]->Acct.IsEmpty());
  EXPECT_FALSE(symbols.noRisk);
  // Storing no rows empties the items and sets the mark, the case SetRows on the page has to undo
  // for copied rows.
  StoreRiskRows({}, symbols, false);
  EXPECT_TRUE(symbols.items.empty());
  EXPECT_TRUE(symbols.noRisk);

  SRiskListValues contracts;
  row.MarginAdj = 80;
  // Any negative limit becomes -1, so -5 is not sent as it stands.
  row.QtyLmt = -5;
  // A dollar limit does not belong to a contract row and has to come out as 0.
  row.DollarLmt = 9;
  StoreRiskRows(std::vector<CRiskItem>{row}, contracts, true);
  ASSERT_EQ(contracts.items.size(), 1U);
  const CRiskItem& item = *contracts.items[0];
  EXPECT_EQ(item.Type, 'F');
  EXPECT_EQ(item.Dest, LoadResText(7224));
  EXPECT_EQ(item.MarginAdj, 80);
  EXPECT_EQ(item.QtyLmt, -1);
  EXPECT_DOUBLE_EQ(item.DollarLmt, 0) << "a contract carries its product's limits only";
  EXPECT_DOUBLE_EQ(item.PositionCostLmt, CRiskItem::kNoPositionCostLmt);
}

}  // namespace

namespace {

using namespace AcctEdit;

// Each case spoils one value and expects the text of its refusal; 0 means the page passes.
TEST(AcctPageChecks, LimitsAndLossRulesRefuseAtTheirField) {
  struct SCase {
    const char* name;
    std::function<void(SRisk3Values&)> set;
    UINT text;
  };
  const std::vector<SCase> risk3 = {
      {"nothing on", [](SRisk3Values&) {}, 0},
      {"no open order allowed",
       [](SRisk3Values& v) {
         // The limit is switched on with 0, which is refused; the same value with the limit off
         // passes in a later case.
         v.openOrders = {true, 0};
       },
       7244},
      {"an open order limit off is not looked at", [](SRisk3Values& v) { v.openOrders = {}; }, 0},
      {"a zero minimum price",
       [](SRisk3Values& v) {
         // A minimum price that is switched on has to be above 0.
         v.minPrice = {true, 0};
       },
       7246},
      {"a loss percent of 101 with the rule on",
       [](SRisk3Values& v) {
         // Box 1938 switches the loss rule on; without it the percent and threshold are not looked
         // at, as the next case shows.
         v.boxes[1938] = 1;
         v.loss.lmpPercent = 101;
       },
       7235},
      {"the same percent with the rule off", [](SRisk3Values& v) { v.loss.lmpPercent = 101; }, 0},
      {"a negative threshold with the rule on",
       [](SRisk3Values& v) {
         v.boxes[1938] = 1;
         v.loss.lmpThreshold = -1;
       },
       7234},
  };
  for (const SCase& c : risk3) {
    SRisk3Values values;
    c.set(values);
    EXPECT_EQ(CheckRisk3(values).text, c.text) << c.name;
  }
  SFuturesValues futures;
  futures.exposure = -1;
  EXPECT_EQ(CheckFutures(futures).text, 7233U);
  // An exposure of 0 passes, so the check goes on to the loss percent, where -1 is refused with
  // the same text as 101 above.
  futures.exposure = 0;
  futures.boxes[1938] = 1;
  futures.loss.lmpPercent = -1;
  EXPECT_EQ(CheckFutures(futures).text, 7235U);
}

// Net liquidation times the multiplier, with two decimals; a negative value is multiplied like any
// other and not raised to 0.
TEST(AcctPageChecks, BuyingPowerFromTheMultiplier) {
  EXPECT_EQ(BuyingPowerText(50000, 4), "200000.00");
  EXPECT_EQ(BuyingPowerText(-1000, 2), "-2000.00");
}

}  // namespace
