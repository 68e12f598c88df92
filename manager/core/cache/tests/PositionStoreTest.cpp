/*
 * Checks the store that keeps the position records and lists them in holders per account, group,
 * underlying and symbol. Records enter through list pages or update messages, and a repeat for the
 * same symbol, account and instrument is merged into the record already there. RecalcAllAccounts
 * then runs a cycle that looks up quotes and currency rates, refills figures and totals and tells
 * the host. Several lists can point at one record, so some tests check that the pointers survive
 * merging and replaced accounts. The last test compares the cycle's totals with separate
 * recalculations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/tests/PositionTestSupport.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/SymItem.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/PositionMsgs.h"

namespace {

// Builds update messages and list pages for the tests below, and can walk the holders to read each
// record they point at.
class PositionStore : public PositionTest {
 protected:
  // The paging test passes its own recordId, because IsPositionMsgDue weighs it against the last
  // id a page brought; elsewhere the default of 1 will do.
  static CPositionMsg Update(const char* acct, const char* sym, int bot, double cost,
                             int recordId = 1) {
    CPositionMsg msg;
    msg.Acct = acct;
    msg.Sym = sym;
    msg.Instrument = 'E';
    msg.SharesBot = bot;
    msg.PositionCost = cost;
    msg.RecordId = recordId;
    return msg;
  }
  // Ids run on from firstId and the symbol is built from the id, so no two records of a page
  // merge: Page(1000, 1) gives S1 to S1000. A count of 0 gives the empty page that ends a list.
  static std::unique_ptr<CPositionRplyMsg> Page(int count, int firstId) {
    auto reply = std::make_unique<CPositionRplyMsg>();
    for (int i = 0; i < count; ++i) {
      auto item = std::make_unique<CPositionItem>();
      item->Acct = "A1";
      item->Sym = CString("S") + CString(std::to_string(firstId + i).c_str());
      item->RecordId = firstId + i;
      reply->AddPositionItem(std::move(item));
    }
    return reply;
  }
  // Every record every holder and waiting list points at is still owned by the store.
  void ExpectNoDanglingPointers() {
    std::vector<const CPositionItemEx*> listed;
    // Generic, so that one lambda serves all three maps, as long as each entry is a key and a
    // pointer to something with Positions. A record may be collected more than once, since an
    // account and a group can both list it.
    auto take = [&listed](const auto& holders) {
      for (const auto& [key, holder] : holders) {
        for (const CPositionItemEx* p : holder->Positions) listed.push_back(p);
      }
    };
    take(Store().GetAccountHolders());
    take(Store().GetGroupHolders());
    take(Store().GetUnderlyingHolders());
    for (const CPositionItemEx* p : listed) {
      // Reading the record is what a dangling pointer would break (the sanitizer build sees it).
      EXPECT_FALSE(p->Acct.IsEmpty());
    }
  }
};

// An update replaces the counters and does not add to them: the position is 200, not 300, and the
// average is 2100 / 200 = 10.5. The record also stays at the same address, so pointers to it
// remain good.
TEST_F(PositionStore, TwoUpdatesOfOnePositionLeaveOneRecord) {
  AddAccount("A1");
  CPositionMsg first = Update("A1", "IBM", 100, -1000);
  CPositionItemEx* record = Store().ApplyPositionReply(first);
  ASSERT_NE(record, nullptr);
  CPositionMsg second = Update("A1", "IBM", 200, -2100);
  EXPECT_EQ(Store().ApplyPositionReply(second), record);
  EXPECT_EQ(Store().FindAccountHolder("A1")->Positions.size(), 1u);
  EXPECT_EQ(record->Position, 200);
  EXPECT_DOUBLE_EQ(record->AvgCost, 10.5);
  EXPECT_EQ(record->BasePositionCost, -2100);
}

// Both ways in, a record handed over directly and an update message, are tried with an account but
// no symbol.
TEST_F(PositionStore, RecordWithoutSymbolOrAccountIsRefused) {
  AddAccount("A1");
  bool merged = false;
  auto p = std::make_unique<CPositionItemEx>();
  p->Acct = "A1";
  // UpdatePosition takes the record over, so p is empty from here on; the null result tells that
  // nothing was kept.
  EXPECT_EQ(Store().UpdatePosition(std::move(p), nullptr, &merged), nullptr);
  CPositionMsg noSym = Update("A1", "", 1, -1);
  EXPECT_EQ(Store().ApplyPositionReply(noSym), nullptr);
  EXPECT_EQ(Store().GetRecordCount(), 0);
}

// The repeat's figures win, 300 over 100. Waiting lists are keyed by symbol and instrument, as in
// IBM-E.
TEST_F(PositionStore, RepeatedListRecordIsCopiedAndNotKeptTwice) {
  AddAccount("A1");
  AddPosition("A1", "IBM", 100, -1000);
  CPositionItemEx* kept = AddPosition("A1", "IBM", 300, -3000);
  EXPECT_EQ(kept->Position, 300);
  EXPECT_EQ(Store().GetRecordCount(), 1);
  EXPECT_EQ(Store().FindWaitingList("IBM-E")->size(), 1u) << "waits once for its quote";
}

TEST_F(PositionStore, GroupRecordTakesOverWhenItsAccountGetsARecordLater) {
  // The group holder owns the record while the account has no account record.
  CAcctRplyMsg groups;
  // A non-empty LastAcct marks a follow-on page; an empty one would start a new list and drop what
  // the store holds.
  groups.LastAcct = "x";
  auto item = std::make_unique<CAcctGroupIdItem>();
  item->Acct = "A1";
  item->BoGroupId = "G1";
  groups.AcctGroups.push_back(std::move(item));
  CString last;
  Store().ApplyAccountReply(groups, last);
  // A1 is known only through its group id at this point, so the record is listed under G1.
  CPositionMsg first = Update("A1", "IBM", 100, -1000);
  Store().ApplyPositionReply(first);
  ASSERT_EQ(Store().FindGroupHolder("G1")->Positions.size(), 1u);
  CPositionItemEx* groupRecord = Store().FindGroupHolder("G1")->Positions[0];

  AddAccount("A1", "G1");
  CPositionMsg second = Update("A1", "IBM", 200, -2000);
  // Null does not mean refused here: the new object was merged into the group's record and is not
  // the one kept, so a caller has to look the survivor up. A plain repeat in an account returns
  // the record instead.
  EXPECT_EQ(Store().ApplyPositionReply(second), nullptr) << "merged into the group's record";
  CItemInfo* account = Store().FindAccountHolder("A1");
  ASSERT_EQ(account->Positions.size(), 1u);
  EXPECT_EQ(account->Positions[0], groupRecord) << "the account lists the surviving record";
  EXPECT_EQ(groupRecord->Position, 200);
  EXPECT_EQ(Store().GetRecordCount(), 1);
  ExpectNoDanglingPointers();
  EXPECT_EQ(Store().GetGroupPosition("IBM", "G1", 'E'), 200);
}

// The later page gives the account a new holder, and the records have to move across to it at
// their old addresses, because the group G1 lists them too.
TEST_F(PositionStore, RepeatedAccountKeepsItsPositionsInTheNewHolder) {
  AddAccount("A1", "G1");
  CPositionItemEx* p = AddPosition("A1", "IBM", 100, -1000);
  AddAccount("A1", "G1");  // the same account on a later page
  EXPECT_EQ(Store().FindPositionItem("IBM", "A1", 'E'), p);
  ExpectNoDanglingPointers();
}

TEST_F(PositionStore, NewAccountListDropsEveryRecordFromEveryList) {
  AddAccount("A1", "G1");
  // The option's quote record has to exist before the position, because its Underlying field leads
  // the position to the XYZ-A1 holder. The quote is stored under XYZ.O, while the position carries
  // the plain symbol and the instrument O.
  AddQuote("XYZ.O", 'O', 1)->Underlying = "XYZ";
  AddPosition("A1", "XYZ", 1, -1, 'O');
  AddPosition("A1", "IBM", 100, -1000);
  ASSERT_NE(Store().FindUnderlyingHolder("XYZ-A1"), nullptr);
  EXPECT_EQ(positionHost.itemInfoChanged, 1);

  CAcctRplyMsg firstPage;  // empty LastAcct: a new list
  CString last;
  Store().ApplyAccountReply(firstPage, last);
  // Holders, waiting lists and the cache's account records have to go together with the position
  // records, since an entry left behind would point at a deleted one.
  EXPECT_EQ(Store().GetRecordCount(), 0);
  EXPECT_TRUE(Store().GetAccountHolders().empty());
  EXPECT_EQ(Store().FindWaitingList("IBM-E"), nullptr);
  EXPECT_EQ(cache->FindAccount("A1"), nullptr);
}

TEST_F(PositionStore, ListPagesOfAThousandAskForTheNext) {
  AddAccount("A1");
  Store().RequestPositions(0);
  ASSERT_TRUE(cache->PositionsLoading);
  Store().RequestPositions(0);  // already loading: nothing
  EXPECT_EQ(host.SentOn("server").size(), 1u);

  // A full page means that more may follow, so the store stays in its loading state, notes the
  // last id and asks for the next page by itself, which is the second server message.
  auto full = Page(CPositionStore::kPositionPageSize, 1);
  EXPECT_FALSE(Store().AddPositionList(*full));
  EXPECT_EQ(cache->LastPositionRecordId, 1000);
  EXPECT_EQ(host.SentOn("server").size(), 2u);

  // During a load an update is due only if the pages so far have covered its record: id 900 lies
  // within the 1000 received, id 1500 does not. Once the empty page has ended the list, 1500 is
  // due as well.
  CPositionMsg early = Update("A1", "NEW", 1, -1, 900);
  CPositionMsg late = Update("A1", "NEW", 1, -1, 1500);
  EXPECT_TRUE(Store().IsPositionMsgDue(early));
  EXPECT_FALSE(Store().IsPositionMsgDue(late)) << "a later page brings it";

  auto empty = Page(0, 0);
  EXPECT_TRUE(Store().AddPositionList(*empty));
  EXPECT_TRUE(cache->PositionsLoaded);
  EXPECT_FALSE(cache->PositionsLoading);
  EXPECT_EQ(Store().GetRecordCount(), 1000);
  EXPECT_TRUE(Store().IsPositionMsgDue(late));
}

// Size counts without its sign, so the short of 300 beats the long of 100. BRK.B is looked up by
// its root BRK, and a symbol nobody holds gives an empty account name.
TEST_F(PositionStore, DefaultAccountIsTheLargestOpeningPositionOfTheRoot) {
  AddAccount("A1");
  AddAccount("A2");
  AddPosition("A1", "BRK", 100, -1000);
  AddPosition("A2", "BRK", -300, 3000);
  CPositionItemEx* traded = Store().FindPositionItem("BRK", "A1", 'E');
  traded->TicketsBot = 7;
  EXPECT_EQ(Store().GetDefaultAccountForSymbol("BRK.B"), "A2");
  // With AcctByPos at 0 the traded tickets decide instead of the position, and A1 is the account
  // that was given 7 of them.
  host.settings.VurGeneral.AcctByPos = 0;
  EXPECT_EQ(Store().GetDefaultAccountForSymbol("BRK.B"), "A1");
  EXPECT_EQ(Store().FindLargestPositionAccount("NONE"), "");
}

TEST_F(PositionStore, UnderlyingSumsOverAccountsWhenNoneIsNamed) {
  AddAccount("A1");
  AddAccount("A2");
  CQuoteInfo* q = AddQuote("XYZ.O", 'O', 1, 0.9, 1.1);
  q->Underlying = "XYZ";
  q->EditRare().Delta = 0.5;
  AddQuote("XYZ", 'E', 50);
  AddPosition("A1", "XYZ", 2, -2, 'O');
  AddPosition("A2", "XYZ", -1, 1, 'O');
  Store().RecalcAllAccounts();
  // Each contract stands for 100 shares: 2 x 0.5 x 100 = 100 in A1 and -1 x 0.5 x 100 = -50 in A2.
  // An empty account name adds both, which gives 50.
  EXPECT_DOUBLE_EQ(Store().SumUnderlyingDelta("XYZ", "A1"), 100);
  EXPECT_DOUBLE_EQ(Store().SumUnderlyingDelta("XYZ", ""), 50);
  EXPECT_EQ(positionHost.recalculated, 1);
}

TEST_F(PositionStore, CycleSharesTheGrossValueAndClearsValid) {
  AddAccount("A1");
  AddAccount("A2");
  AddQuote("IBM", 'E', 10);
  CPositionItemEx* a = AddPosition("A1", "IBM", 100, -900);
  CPositionItemEx* b = AddPosition("A2", "IBM", -300, 3300);
  ASSERT_TRUE(a->Valid);
  Store().RecalcAllAccounts();
  // The market values are 100 x 10 = 1000 and, without its sign, 300 x 10 = 3000, so the shares of
  // 4000 are 25 and 75 percent. A share needs the total of the whole book and cannot come from one
  // account alone.
  EXPECT_DOUBLE_EQ(cache->GrossMarketValue, 4000);
  EXPECT_DOUBLE_EQ(a->GrossValuePct, 25);
  EXPECT_DOUBLE_EQ(b->GrossValuePct, 75);
  EXPECT_FALSE(a->Valid);
  CItemInfo* bySymbol = Store().FindSymbolHolder("IBM-E");
  ASSERT_NE(bySymbol, nullptr);
  EXPECT_EQ(bySymbol->Position, -200);
  EXPECT_EQ(bySymbol->AbsPosition, 400);
  // These two follow the cost, 900 and 3300, not the market values of 1000 and 3000. Likewise
  // Position nets 100 against 300, while AbsPosition adds them up.
  EXPECT_DOUBLE_EQ(bySymbol->LongValue, 900);
  EXPECT_DOUBLE_EQ(bySymbol->ShortValue, 3300);
}

// A cycle that changed nothing a window shows says so, and windows keep what they painted; a
// figure moved by the cycle, or a change between two cycles, is reported by the next one.
TEST_F(PositionStore, CycleTellsWhetherAnythingShownMoved) {
  AddAccount("A1");
  CQuoteInfo* quote = AddQuote("IBM", 'E', 10);
  CPositionItemEx* record = AddPosition("A1", "IBM", 100, -900);
  Store().RecalcAllAccounts();
  EXPECT_TRUE(Store().CycleMoved());
  // The first quiet cycle takes the figures to compare with: it still counts as moved.
  Store().RecalcAllAccounts();
  EXPECT_TRUE(Store().CycleMoved());
  // The entries run in this order on the same book. The price of 11 stays in place, so the later
  // quote of 11 repeats it and counts as moved only because a quote arrived. An entry placed
  // between the two must leave the price alone.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"nothing", [] {}},
      // In place, as no quote message would: only the figures tell.
      {"a price", [&] { quote->LastPrice = 11; }},
      {"a position update", [&] { Store().ApplyPositionReply(Update("A1", "IBM", 100, -900)); }},
      {"a quote of the same price", [&] { AddQuote("IBM", 'E', 11); }},
      {"an account record", [&] { Store().NoteAccountChanged(); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    Store().RecalcAllAccounts();
    // The std::string makes this a comparison of text; two const char pointers would compare
    // addresses.
    EXPECT_EQ(Store().CycleMoved(), std::string(what) != "nothing") << what;
    // After a cycle whose inputs moved, the next quiet one takes the figures to compare with.
    Store().RecalcAllAccounts();
    // The answer of this middle cycle is left unchecked; it is the cycle after it that must report
    // no movement.
    Store().CycleMoved();
    Store().RecalcAllAccounts();
    EXPECT_FALSE(Store().CycleMoved()) << what << ", then nothing";
  }
  EXPECT_DOUBLE_EQ(record->MarketValue, 1100);
}

TEST_F(PositionStore, CycleRatesEveryAccountHoldingASymbolIntoItsOwnCurrency) {
  AddAccount("A1");  // dollars
  AddAccount("A2").BaseCurrency = "EUR";
  AddAccount("A3").BaseCurrency = "GBP";
  AddQuote("VOD", 'E', 11)->TextS3 = "EUR";
  AddQuote("EUR/USD", 'X', 2, 1.9, 2.1);
  CPositionItemEx* dollars = AddPosition("A1", "VOD", 100, -1000);
  CPositionItemEx* euros = AddPosition("A2", "VOD", 100, -1000);
  CPositionItemEx* pounds = AddPosition("A3", "VOD", 100, -1000);
  Store().RecalcAllAccounts();
  // The position is worth 100 x 11 = 1100 euros. The rate of 2 makes that 2200 dollars for A1, and
  // A2 needs no rate. A3 has no pair and keeps the unconverted 1100, so only QuotesComplete tells
  // that its figure is not in pounds.
  EXPECT_DOUBLE_EQ(dollars->MarketValue, 2200);
  EXPECT_DOUBLE_EQ(euros->MarketValue, 1100);
  EXPECT_TRUE(Store().FindAccountHolder("A1")->QuotesComplete);
  EXPECT_TRUE(Store().FindAccountHolder("A2")->QuotesComplete);
  // No EUR/GBP record: that account waits for its pair, the others are complete.
  EXPECT_DOUBLE_EQ(pounds->MarketValue, 1100);
  EXPECT_FALSE(Store().FindAccountHolder("A3")->QuotesComplete);
}

TEST_F(PositionStore, EveryRecalculationFindsTheQuoteRecordsAsTheyAreThen) {
  AddAccount("A1");
  AddQuote("IBM", 'E', 10);
  CPositionItemEx* p = AddPosition("A1", "IBM", 100, -900);
  Store().RecalcAllAccounts();
  EXPECT_DOUBLE_EQ(p->MarketValue, 1000);

  // Without a quote record the value falls to 0 instead of keeping the last figure, and the
  // account counts as incomplete. A holder that had kept the quote pointer from the first cycle
  // would still be reading the removed record.
  cache->RemoveQuoteInfo("IBM");
  Store().RecalcAllAccounts();
  EXPECT_DOUBLE_EQ(p->MarketValue, 0);
  EXPECT_FALSE(Store().FindAccountHolder("A1")->QuotesComplete);

  AddQuote("IBM", 'E', 12);
  CItemInfo* holder = Store().FindAccountHolder("A1");
  // The value 100 x 12 = 1200 comes from this call alone, so a holder has to look up the quotes in
  // its own recalculation too, not just when a cycle runs.
  holder->RecalcTotals(true, false);  // a position update between two cycles
  EXPECT_DOUBLE_EQ(p->MarketValue, 1200);
  EXPECT_TRUE(holder->QuotesComplete);
}

TEST_F(PositionStore, QuoteRecordsReadByACycleCountAsRecalculatedUntilItEnds) {
  AddAccount("A1");
  CQuoteInfo* held = AddQuote("IBM", 'E', 10);
  CQuoteInfo* other = AddQuote("MSFT", 'E', 20);
  AddPosition("A1", "IBM", 100, -900);
  std::vector<bool> seen;
  // The marks are gone once RecalcAllAccounts returns, so they are read from the host's broadcast
  // hook while the cycle is still open. MSFT has a quote record but no position, so the cycle has
  // no reason to read it.
  positionHost.duringBroadcast = [&] {
    seen = {cache->IsRecalculated(*held), cache->IsRecalculated(*other)};
  };
  // The second pass shows that a record marked in one cycle is marked again in the next.
  for (int cycle = 0; cycle < 2; ++cycle) {
    Store().RecalcAllAccounts();
    EXPECT_EQ(seen, (std::vector<bool>{true, false})) << "cycle " << cycle;
    EXPECT_FALSE(cache->IsRecalculated(*held)) << "cycle " << cycle;
  }
  // A recalculation outside the cycle (a position update) marks nothing.
  Store().FindAccountHolder("A1")->RecalcTotals(true, false);
  EXPECT_FALSE(cache->IsRecalculated(*held));
}

// 65536 calls bring a 16-bit counter back to where it started, so simply comparing the number
// stored in the record with the current one would take the old mark for a fresh one.
TEST_F(PositionStore, AMarkNeverComesBackWhenTheCycleNumbersRunOut) {
  CQuoteInfo* quote = AddQuote("IBM", 'E', 10);
  cache->MarkRecalculated(*quote);
  // Once around the 16-bit numbers: the cycle that marked the record would come up again.
  for (int cycle = 0; cycle < 65536; ++cycle) cache->EndQuoteRecalcCycle();
  EXPECT_FALSE(cache->IsRecalculated(*quote));
  // The guard against old marks must not block new ones: the same record can still be marked after
  // the numbers have wrapped.
  cache->MarkRecalculated(*quote);
  EXPECT_TRUE(cache->IsRecalculated(*quote));
}

TEST_F(PositionStore, CycleAsksEverySpreadRowToWorkOutItsOwnPosition) {
  CTradeListRplyMsg page;
  page.Instrument = 'O';
  // Rows are kept per spread and symbol, so IBM C100 makes one row in SP1 and another in SP2; with
  // IBM P90 that gives three rows of one trade each.
  const char* trades[][2] = {{"SP1", "IBM C100"}, {"SP1", "IBM P90"}, {"SP2", "IBM C100"}};
  int recordId = 0;
  for (const auto& [spread, sym] : trades) {
    auto item = std::make_unique<CTradeUpdateItem>();
    item->Instrument = 'O';
    item->RecordId = ++recordId;
    item->Sym = sym;
    item->Acct = "A1";
    item->SpreadId = spread;
    page.AddTradeUpdateItem(std::move(item));
  }
  cache->AddTradeList(&page);
  Store().RecalcAllAccounts();

  ASSERT_EQ(positionHost.recalculatedRows.size(), 3u);
  for (const CSpreadTradeRow* row : positionHost.recalculatedRows) {
    const CPositionItemEx& p = *row->Position;
    // Comparing addresses shows that the host was handed the cache's own row and not a copy, so
    // whatever it works out lands in the row the cache keeps.
    EXPECT_EQ(row, cache->GetSpreadTradeRows().at(row->SpreadId).at(p.Sym).get());
    EXPECT_EQ(p.Acct, "A1");
    EXPECT_EQ(p.Instrument, 'O');
    EXPECT_EQ(p.Flags, CSpreadTradeRow::kSpreadRowPosition);
    EXPECT_EQ(row->Trades.size(), 1u);
  }
  EXPECT_TRUE(cache->GetChangedSpreadIds().empty()) << "the cycle took the changes";
}

// The periodic cycle shares its look-ups between holders and takes shortcuts a single holder's
// recalculation does not: on a book of every class, currency and account kind, after quotes
// moved, records came and went and quote records were dropped, each holder's figures must be
// exactly what its own recalculation outside the cycle gives.
class CycleEquivalence : public PositionStore {
 protected:
  // The tables decide what the comparison covers: a total added to SHolderTotals goes unchecked
  // until it is listed here. Pointers to members let one loop read the fields from any holder.
  static constexpr double SHolderTotals::*kTotals[] = {&SHolderTotals::DollarsBot,
                                                       &SHolderTotals::DollarsSld,
                                                       &SHolderTotals::Real,
                                                       &SHolderTotals::Unrealized,
                                                       &SHolderTotals::TotalPnl,
                                                       &SHolderTotals::LongValue,
                                                       &SHolderTotals::ShortValue,
                                                       &SHolderTotals::GrossValue,
                                                       &SHolderTotals::NetValue,
                                                       &SHolderTotals::Leverage,
                                                       &SHolderTotals::AvgUnrealPerShare,
                                                       &SHolderTotals::AvgGrossPerShare,
                                                       &SHolderTotals::AcctValue,
                                                       &SHolderTotals::Exposure,
                                                       &SHolderTotals::PeakExposure,
                                                       &SHolderTotals::BpLeftExposure,
                                                       &SHolderTotals::DayBp,
                                                       &SHolderTotals::NightBp,
                                                       &SHolderTotals::FloatBp,
                                                       &SHolderTotals::BpLeftGross,
                                                       &SHolderTotals::DayPnl,
                                                       &SHolderTotals::Delta,
                                                       &SHolderTotals::Gamma,
                                                       &SHolderTotals::Theta,
                                                       &SHolderTotals::MaxProfit,
                                                       &SHolderTotals::EquityBp,
                                                       &SHolderTotals::MarginRelease,
                                                       &SHolderTotals::DeltaDollars,
                                                       &SHolderTotals::DeltaDollarsPct,
                                                       &SHolderTotals::EquivQty,
                                                       &SHolderTotals::RealSym,
                                                       &SHolderTotals::UnrealizedSym,
                                                       &SHolderTotals::TotalPnlSym,
                                                       &SHolderTotals::ExposureSym};
  // The int totals need a table of their own, because the field's type is part of a member
  // pointer's type.
  static constexpr int SHolderTotals::*kCounts[] = {
      &SHolderTotals::SharesBot,   &SHolderTotals::SharesSld,          &SHolderTotals::Volume,
      &SHolderTotals::AbsPosition, &SHolderTotals::Position,           &SHolderTotals::TicketsBot,
      &SHolderTotals::TicketsSld,  &SHolderTotals::AbsOpeningPosition, &SHolderTotals::LongShares,
      &SHolderTotals::ShortShares};
  // These belong to a single position record, not to a holder. A new field in SPositionFigures has
  // to be listed here to be compared.
  static constexpr double SPositionFigures::*kFigures[] = {
      &SPositionFigures::PosDelta,        &SPositionFigures::PosGamma,
      &SPositionFigures::PosTheta,        &SPositionFigures::DeltaDollars,
      &SPositionFigures::DeltaDollarsPct, &SPositionFigures::EquivQty,
      &SPositionFigures::UnrealizedSym,   &SPositionFigures::TotalPnlSym,
      &SPositionFigures::ExposureSym,     &SPositionFigures::NetPnlSym,
      &SPositionFigures::RealSym,         &SPositionFigures::Unrealized,
      &SPositionFigures::TotalPnl,        &SPositionFigures::CostBasis,
      &SPositionFigures::DayCost,         &SPositionFigures::Exposure,
      &SPositionFigures::MarketValue,     &SPositionFigures::UnrealPerShare,
      &SPositionFigures::FromHighLow,     &SPositionFigures::CostPct,
      &SPositionFigures::DayPnl,          &SPositionFigures::BuyVsVwap,
      &SPositionFigures::SellVsVwap,      &SPositionFigures::PctGain,
      &SPositionFigures::NetPnl};

  // The defaulted comparison demands exactly equal doubles, without a tolerance. A NaN in any
  // field would make two snapshots differ even if both were taken of the same unchanged holder.
  struct SSnapshot {
    std::vector<double> values;
    std::vector<int> counts;
    bool complete = false;
    bool operator==(const SSnapshot&) const = default;
  };
  static SSnapshot Totals(const CItemInfo& h) {
    SSnapshot s;
    for (auto field : kTotals) s.values.push_back(h.*field);
    for (auto field : kCounts) s.counts.push_back(h.*field);
    s.complete = h.QuotesComplete;
    return s;
  }
  // Values are appended record by record, so two snapshots can be compared only while the holder
  // keeps the order of its Positions. The counts and the complete flag stay at their defaults
  // here.
  static SSnapshot Figures(const CItemInfo& h) {
    SSnapshot s;
    for (const CPositionItemEx* p : h.Positions) {
      for (auto field : kFigures) s.values.push_back(p->*field);
      // Real, PositionCost and MarginReq are live amounts that a currency rate rewrites, so a rate
      // left out or applied twice would show up here.
      for (double v : {p->Real, p->PositionCost, p->MarginReq, p->ClosePrice})
        s.values.push_back(v);
    }
    return s;
  }

  // Goes through ApplyQuote as a message would, instead of setting the record up directly as
  // AddQuote does. The Presence bits declare the three prices that the message carries.
  void Quote(const char* sym, double last, double bid, double ask) {
    CQuoteMsg msg;
    msg.Sym = sym;
    msg.MarketLetter = '*';
    msg.UpdateTime = "093000";
    msg.LastPrice = last;
    msg.BidPrice = bid;
    msg.AskPrice = ask;
    msg.LastTick = '?';
    msg.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
    cache->ApplyQuote(&msg);
  }

  // Returns void because ASSERT_NE can only be used in a function that does.
  void BuildBook() {
    host.settings.SecFee = true;
    host.settings.SecRate = 22.9;
    // The accounts differ in flags, currency, instrument and limits, so one cycle has to treat
    // each by its own settings. A4 and A5 share the group G1 but not the currency.
    CAcctItem& day = AddAccount("A1");
    day.Flags = 1 << 30 | 1 << 16 | 1 << 17;
    day.DayBuyPower = 1e6;
    day.NightBuyPower = 4e5;
    day.DayMulti = 3;
    CAcctItem& margin = AddAccount("A2");
    margin.BaseCurrency = "EUR";
    margin.Flags = 1 << 14 | 1 << 17;
    margin.Flags3 = 1 << 6 | 1 << 27;
    margin.MaintExcess = 2e5;
    CAcctItem& futures = AddAccount("A3");
    futures.Instrument = 'F';
    futures.Flags = 1 << 14;
    futures.ExposureLmt = 1e6;
    AddAccount("A4", "G1").BaseCurrency = "GBP";  // no rate into pounds
    AddAccount("A5", "G1");

    // The margin is set before the move, since root is empty afterwards. The key is the bare root,
    // without the month codes of ESH7 and ESM7.
    auto root = std::make_unique<CSymItem>();
    root->Margin = 5000;
    cache->GetFuturesRoots()["ES"] = std::move(root);
    AddQuote("IBM", 'E', 11, 10.9, 11.1, 10);
    AddQuote("MSFT", 'E', 300, 299.5, 300.5, 290);
    AddQuote("VOD", 'E', 11, 10.9, 11.1, 12)->TextS3 = "EUR";
    AddQuote("EUR/USD", 'X', 2, 1.9, 2.1);
    // The position book below names this option IBM C10 with the instrument O; the suffix .O
    // belongs to the quote record only.
    CQuoteInfo* option = AddQuote("IBM C10.O", 'O', 1.05, 1.0, 1.2, 0.9);
    option->Underlying = "IBM";
    option->EditRare().Delta = 0.6;
    option->EditRare().Gamma = 0.05;
    option->EditRare().Theta = -0.01;
    AddQuote("ESH7", 'F', 4000, 3999, 4001, 3990);
    AddQuote("ESM7", 'F', 4010, 4009, 4011, 4000);

    struct SHolding {
      const char* acct;
      const char* sym;
      char instrument;
      int opening;
      double cost;
    };
    // Costs are negative for longs and positive for shorts. NOQUOTE starts without a quote record,
    // FLAT has no position at all, and A3 holds one future long and another of the same root
    // short.
    const SHolding book[] = {
        {"A1", "IBM", 'E', 100, -1000},   {"A1", "MSFT", 'E', -50, 15500},
        {"A1", "VOD", 'E', 200, -2300},   {"A1", "IBM C10", 'O', 3, -3},
        {"A1", "NOQUOTE", 'E', 10, -100}, {"A1", "FLAT", 'E', 0, 0},
        {"A2", "IBM", 'E', -300, 3600},   {"A2", "VOD", 'E', 500, -5000},
        {"A2", "IBM C10", 'O', -2, 2.5},  {"A3", "ESH7", 'F', 2, -8000},
        {"A3", "ESM7", 'F', -1, 4020},    {"A4", "VOD", 'E', 100, -1000},
        {"A4", "IBM", 'E', 40, -400},     {"A5", "MSFT", 'E', 10, -2900},
        {"A5", "IBM", 'E', -10, 120},
    };
    int n = 0;
    for (const SHolding& h : book) {
      CPositionItemEx* p = AddPosition(h.acct, h.sym, h.opening, h.cost, h.instrument);
      ASSERT_NE(p, nullptr) << h.acct << " " << h.sym;
      ++n;
      // The base amounts are set because a currency rate is applied to these. Counting with n
      // gives the records different figures: BaseReal runs from -32.5 at n = 1 to 72.5 at n = 15,
      // so both signs occur.
      p->BaseReal = n * 7.5 - 40;
      p->BaseDayPositionCost = h.cost / 2;
      p->BaseMarginReq = std::abs(h.cost) / 4;
      p->BaseMarginRelease = n;
      // The shares bought go round 10, 20 and 0. FLAT is the sixth record, gets 0 and so stays
      // flat.
      p->SharesBot = n % 3 * 10;
      p->BaseDollarsBot = p->SharesBot * 10.25;
      // SharesBot counts towards Position, so the first record, A1's IBM, goes from 100 to 110 and
      // its derived figures have to be worked out again.
      p->Recalc();
    }
  }
};

TEST_F(CycleEquivalence, EveryHolderMatchesItsOwnRecalculationAfterQuotesAndRecordsChange) {
  BuildBook();
  // This first cycle leaves figures and totals behind that the second one has to bring up to date;
  // without it the changes below would just be part of the starting book.
  Store().RecalcAllAccounts();

  // Between two cycles: quotes move, one record's quote goes away, one comes, a position moves.
  for (int i = 0; i < 5; ++i) {
    // No cycle runs inside the loop, so the second cycle meets only the last step: IBM at 12, VOD
    // at 10.6 and EUR/USD at 2.04.
    Quote("IBM", 11 + i * 0.25, 10.9 + i * 0.25, 11.1 + i * 0.25);
    Quote("VOD", 11 - i * 0.1, 10.9 - i * 0.1, 11.1 - i * 0.1);
    Quote("EUR/USD", 2 + i * 0.01, 1.9, 2.1);
    Quote("IBM C10.O", 1.1, 1.05 + i * 0.01, 1.25);
  }
  // A1 and A5 both hold MSFT and lose its quote here, while A1's NOQUOTE position gets its first
  // one. The second cycle thus meets a record that has gone and one that is new.
  cache->RemoveQuoteInfo("MSFT");
  AddQuote("NOQUOTE", 'E', 9.5, 9.4, 9.6, 9);
  CPositionMsg more = Update("A2", "IBM", 100, 2400);
  more.Instrument = 'E';
  Store().ApplyPositionReply(more);
  Store().RecalcAllAccounts();

  std::map<CString, std::unique_ptr<CItemInfo>> bySymbol;
  for (const auto& [acct, holder] : Store().GetAccountHolders()) {
    // Both snapshots have to be taken before RecalcTotals, which overwrites the holder's totals
    // and the figures of its records in place.
    const SSnapshot totals = Totals(*holder);
    const SSnapshot figures = Figures(*holder);
    // Two empty snapshots would compare equal, so an account without records must not get as far
    // as the comparison.
    ASSERT_FALSE(figures.values.empty()) << acct;
    holder->RecalcTotals(true, false);
    EXPECT_EQ(Totals(*holder), totals) << acct;
    EXPECT_EQ(Figures(*holder), figures) << acct;

    for (CPositionItemEx* p : holder->Positions) {
      // The expected symbol totals are summed here one position at a time, under the same kind of
      // key as the store's, such as IBM-E. A key seen for the first time yields a null pointer,
      // which the next line fills.
      std::unique_ptr<CItemInfo>& sum = bySymbol[p->Sym + "-" + CString(p->Instrument)];
      if (!sum) sum = std::make_unique<CItemInfo>(&Store());
      bool complete = true;
      const CQuoteInfo* q = Store().FindQuote(p->Sym, p->Instrument);
      // The rate depends on the account that holds the position, so each one is converted by its
      // own account's rate before it joins the sum for the symbol.
      const double r = Store().GetCurrencyRate(*p, *holder->AcctRecord, q, nullptr, &complete);
      sum->AddPositionToTotals(p, Store().FindFuturesRecord(p->Sym), q, r);
    }
  }
  // The loop below walks only the expected symbols; the equal sizes rule out extra holders that it
  // would not notice.
  EXPECT_EQ(Store().GetSymbolHolders().size(), bySymbol.size());
  for (const auto& [key, expected] : bySymbol) {
    const CItemInfo* holder = Store().FindSymbolHolder(key);
    ASSERT_NE(holder, nullptr) << key;
    // Values and counts are compared, but not the complete flag, because the expected sums were
    // made with AddPositionToTotals alone. Exact equality also needs both sides to add the
    // positions in an order that rounds alike.
    EXPECT_EQ(Totals(*holder).values, Totals(*expected).values) << key;
    EXPECT_EQ(Totals(*holder).counts, Totals(*expected).counts) << key;
  }

  // Keeps the loop from passing on an empty or nearly empty map.
  ASSERT_GE(Store().GetUnderlyingHolders().size(), 8u);
  for (const auto& [key, holder] : Store().GetUnderlyingHolders()) {
    const SSnapshot totals = Totals(*holder);
    // The account loop has already recalculated the records and expects their figures to be
    // unchanged, so what is compared here is how the underlying holders sum them.
    holder->RecalcTotals(false, false);
    EXPECT_EQ(Totals(*holder), totals) << key;
  }
}

}  // namespace
