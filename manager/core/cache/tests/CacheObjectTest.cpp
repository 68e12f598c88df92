/*
 * Exercises the cache object through its public calls: log entries, station configuration, symbol
 * suffixes, quote request times, spreads and the registration tree. Each test starts with a fresh
 * cache attached to a test host, through which a test can forbid a market. Spreads are built
 * directly on local quote records, so their arithmetic is checked without the cache's own spread
 * map.
 */
#include <gtest/gtest.h>

#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/RegistrationTree.h"
#include "manager/core/cache/tests/TestCacheHost.h"
#include "manager/core/frame/BaseFrame.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/admin/StationConfigMsg.h"
#include "msglib/marketdata/QuoteRplyMsg.h"

namespace {

class CacheObject : public ::testing::Test {
 protected:
  void SetUp() override {
    cache = std::make_unique<CBaseCache>();
    cache->SetHost(&host);
  }
  ScopedWorkDir dir;
  // Declared before the cache, which holds a pointer to it, so the host outlives the cache.
  TestCacheHost host;
  std::unique_ptr<CBaseCache> cache;
};

TEST_F(CacheObject, SecondLogMessageOfAnEntryOverwritesTheFirst) {
  CLogMsg first;
  first.MasterGroupId = "MG";
  first.RecordId = 5;
  first.LogMsg = "first";
  CLogItem* item = cache->AddLogItem(&first);
  // The copy keeps the group and record id, which together identify the entry. Only the text
  // differs.
  CLogMsg second = first;
  second.LogMsg = "second";
  // The same pointer must come back: the entry is overwritten in place, so a holder of the earlier
  // pointer sees the new text.
  EXPECT_EQ(cache->AddLogItem(&second), item);
  EXPECT_EQ(cache->FindLogItem("MG", 5)->LogMsg, "second");
}

TEST_F(CacheObject, StationConfigurationItemsMoveToTheCacheAndAreLentAsCopies) {
  CStationConfigMsg none;
  CStationCfg cfg;
  cfg.Features = 7;
  cache->FillStationConfigMsg(&none, cfg, "ST1");
  EXPECT_EQ(none.GetStationConfigItemCount(), 0);
  EXPECT_EQ(none.Features, 7);
  // Null means that no configuration has been received yet. An empty message below turns it into
  // an empty list, which is a different state.
  EXPECT_EQ(cache->GetStationConfigItems(), nullptr);

  CStationConfigMsg empty;
  cache->SetStationConfigItems(&empty);
  ASSERT_NE(cache->GetStationConfigItems(), nullptr);
  EXPECT_TRUE(cache->GetStationConfigItems()->empty());

  CStationConfigMsg received;
  received.AddStationConfigItem(std::make_unique<CStationConfigItem>());
  received.AddStationConfigItem(std::make_unique<CStationConfigItem>());
  cache->SetStationConfigItems(&received);
  // The items have moved out of the received message into the cache. The reply filled below gets
  // two items as well.
  EXPECT_EQ(received.GetStationConfigItemCount(), 0);
  EXPECT_EQ(cache->GetStationConfigItems()->size(), 2u);
  CStationConfigMsg reply;
  cache->FillStationConfigMsg(&reply, cfg, "ST1");
  EXPECT_EQ(reply.GetStationConfigItemCount(), 2);
  EXPECT_EQ(reply.Station, "ST1");
}

TEST_F(CacheObject, InstrumentSuffixMarksOptionSymbolsOnce) {
  EXPECT_EQ(cache->AddInstrumentSuffix("IBM", 'O'), "IBM.O");
  EXPECT_EQ(cache->AddInstrumentSuffix("IBM.O", 'O'), "IBM.O");
  EXPECT_EQ(cache->AddInstrumentSuffix("IBM", 'E'), "IBM");
}

TEST_F(CacheObject, QuoteRequestTimesStopCountingAfterThirtySeconds) {
  ManualClock clock(1767225600);
  SetClock(&clock);
  auto& times = cache->GetQuoteRequestTimes();
  // The limit is tested on both sides: 29 seconds stays, exactly 30 goes. A time ahead of the
  // clock also stays.
  times["NEW"] = clock.Now() - 29;
  times["OLD"] = clock.Now() - 30;
  times["AHEAD"] = clock.Now() + 5;
  cache->PurgeQuoteRequestTimes();
  // The global clock pointer is reset before the local clock goes out of scope.
  SetClock(nullptr);
  EXPECT_EQ(times.size(), 2u);
  EXPECT_EQ(times.count("OLD"), 0u);
}

TEST_F(CacheObject, SpreadValueFollowsItsFormulaAndSkipsForbiddenMarkets) {
  CQuoteInfo a;
  CQuoteInfo b;
  a.LastPrice = 12;
  a.ClosePrice = 11;
  a.MarketCode = 5;
  b.LastPrice = 10;
  b.ClosePrice = 10;
  b.MarketCode = 5;
  CSpreadInfo spread;
  // Both legs are multiplied by 1 and subtracted, and 0 is added at the end. Last prices give 12 -
  // 10 = 2 and closes give 11 - 10 = 1.
  ASSERT_TRUE(CSpreadInfo::ParseLine("A:B,A,B,2,2,0,0,0,2,0.000000,1.000000,1.000000", spread.Def));
  spread.Leg1 = &a;
  spread.Leg2 = &b;
  // With Value still 0, this first call leaves the tick at 'D' (0 - 1). CalcValue then turns it to
  // 'U' (2 - 1).
  spread.CalcCloseValue(&host);
  spread.CalcValue(&host);
  EXPECT_DOUBLE_EQ(spread.Value, 2);
  EXPECT_DOUBLE_EQ(spread.CloseValue, 1);
  EXPECT_EQ(spread.Tick, 'U');
  // Both legs are in market 5, so the next calculation stops before any price is read.
  host.forbiddenMarket = 5;
  spread.CalcValue(&host);
  EXPECT_EQ(spread.Value, 0);
  EXPECT_EQ(spread.Tick, 'U') << "the tick keeps its last character";
}

TEST_F(CacheObject, SpreadDivisionsByZeroAndUnknownOperatorsKeepTheLeftValue) {
  CQuoteInfo a;
  CQuoteInfo b;
  a.LastPrice = 12;
  b.LastPrice = 4;
  struct Case {
    const char* line;
    double value;
  };
  const Case cases[] = {
      {"S,A,B,3,2,0,0,0,2,0,0,1", 8},      // leg 1 divided by K1 = 0 stays 12
      {"S,A,B,2,2,3,0,0,2,0,1,0", 12},     // divided by leg 2's term 0: leg 1's term stays
      {"S,A,B,2,2,0,0,0,1,5,1,1", 0.625},  // 5 / (12 - 4)
      {"S,A,B,2,2,0,0,0,1,5,1,3", 0},      // 5 / (12 - 12): no value
      {"S,A,B,9,2,0,0,0,2,0,7,1", 8},      // an unknown leg operator leaves the price
      {"S,A,B,2,2,9,0,0,2,0,1,1", 12},     // an unknown combine operator leaves leg 1's term
      {"S,A,B,2,2,0,0,0,9,5,1,1", 0},      // an unknown final operator gives no value
      {"S,A,B,2,2,0,0,0,3,0.5,1,1", 7.5},  // x - K3
  };
  for (const Case& c : cases) {
    // A new spread for each case keeps results apart. CloseValue stays 0, as only the current
    // value is checked.
    CSpreadInfo spread;
    ASSERT_TRUE(CSpreadInfo::ParseLine(c.line, spread.Def)) << c.line;
    spread.Leg1 = &a;
    spread.Leg2 = &b;
    spread.CalcValue(&host);
    EXPECT_DOUBLE_EQ(spread.Value, c.value) << c.line;
  }
}

TEST_F(CacheObject, SpreadLinesKeepLongNamesWhole) {
  // Thirty characters a leg make a name of 61 with the colon, which must come back uncut.
  const CString leg1('A', 30);
  const CString leg2('B', 30);
  CSpreadInfo::Definition d;
  ASSERT_TRUE(CSpreadInfo::ParseLine(
      leg1 + ":" + leg2 + "," + leg1 + "," + leg2 + ",2,2,0,0,0,2,0.000000,1.000000,1.000000", d));
  EXPECT_EQ(d.Name, leg1 + ":" + leg2);
  EXPECT_EQ(d.Leg2Sym, leg2);
}

TEST_F(CacheObject, RegistrationTreeShowsEveryKeyWithItsTypesAndHolders) {
  CRegTreeSources sources;
  // The sources point at the cache's live registries, so the second build below sees the new
  // registrations without being set up again. ProgramKindName stays unset because no program is
  // registered.
  sources.Programs = &cache->OldRegistration;
  sources.Windows = &cache->RegTable;
  sources.Spreads = &cache->GetSpreads();
  sources.FrameKindName = [](const CBaseFrame* frame) {
    CString name;
    name.Format("Kind %d", frame->GetKind());
    return name;
  };
  auto empty = BuildRegistrationTree(sources);
  ASSERT_EQ(empty.size(), 4u);
  for (const auto& root : empty) EXPECT_TRUE(root.Children.empty()) << root.Text;

  CBaseFrame levelOne(105);
  CBaseFrame levelTwo(107);
  // Two windows under one key and type share a type node with two children. Type 45 adds a second
  // type node under the same key.
  cache->RegTable.Register("IBM@*", 13, &levelOne);
  cache->RegTable.Register("IBM@*", 13, &levelTwo);
  cache->RegTable.Register("IBM@*", 45, &levelTwo);
  sources.QuoteRoutes["-NEWS-"] = {"qcs1:9000"};
  auto tree = BuildRegistrationTree(sources);
  ASSERT_EQ(tree[1].Children.size(), 1u);
  const CRegTreeNode& key = tree[1].Children[0];
  EXPECT_EQ(key.Text, "IBM@*");
  ASSERT_EQ(key.Children.size(), 2u);
  EXPECT_EQ(key.Children[0].Children.size(), 2u);
  EXPECT_EQ(key.Children[0].Children[1].Text, "Kind 107");
  EXPECT_EQ(tree[3].Children[0].Children[0].Text, "qcs1:9000");
  // The frames are locals and end before the fixture's cache does, so the table must let go of
  // them first.
  cache->RegTable.ReleaseFrame(&levelOne);
  cache->RegTable.ReleaseFrame(&levelTwo);
}

}  // namespace
