/*
 * Checks how master groups select accounts, total their exposure and trades, and survive a round
 * trip through a dated UTF-16 file; the closing tests cover the text form of a single record. The
 * store tests run on a manual clock, because the date line in the file decides whether stored
 * peaks are kept. Accounts are added before SetMasterGroup, which resolves the group's ids to
 * members. Saving works once the file has been loaded, or once a test sets MasterGroupsLoaded
 * itself.
 */
#include <gtest/gtest.h>

#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/MasterGroup.h"
#include "manager/core/cache/MasterGroupStore.h"
#include "manager/core/cache/tests/PositionTestSupport.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/base/Time.h"

namespace {

class MasterGroups : public PositionTest {
 protected:
  void SetUp() override {
    // The clock goes in before the base setup and comes out after the base teardown, so code run
    // by either sees the fixed time.
    SetClock(&clock);
    PositionTest::SetUp();
  }
  void TearDown() override {
    PositionTest::TearDown();
    SetClock(nullptr);
  }
  CMasterGroupStore& Groups() { return cache->MasterGroups(); }
  static CStringList Ids(std::initializer_list<const char*> ids) {
    CStringList list;
    for (const char* id : ids) list.AddTail(id);
    return list;
  }
  // Sets GroupId through the returned reference, so the stored account itself joins the group that
  // SelectBy 0 looks for.
  CAcctItem& Member(const char* acct, const char* groupId) {
    CAcctItem& a = AddAccount(acct);
    a.GroupId = groupId;
    return a;
  }
  // Sends the trade through the cache's normal update path. Its traded value is quantity times
  // price: 10 at 20 counts as 200.
  void Trade(int id, const char* acct, int qty, double price) {
    CTradeUpdateMsg t;
    t.Instrument = 'E';
    t.RecordId = id;
    t.Acct = acct;
    t.Sym = "IBM";
    t.Qty = qty;
    t.ExecPrice = price;
    cache->UpdateTrade(&t);
  }
  // Reads the installed clock, so the expected date line agrees with the one the store writes.
  static CString Today() { return CString(FormatLocalTime(GetClock().Now(), "%Y%m%d")); }

  // The fixed day makes the hand-written date line in the file test exactly one day old.
  ManualClock clock{MakeLocalTime(2026, 3, 2, 12)};
};

TEST_F(MasterGroups, TotalsSumMembersAndPeaksShowTheirPreviousValue) {
  Member("A1", "G1");
  Member("A2", "G1");
  Member("A3", "G2");
  cache->MasterGroupsLoaded = true;
  // After the ids come SelectBy and four limits. The first, 1000, is for exposure, the third, 500,
  // for traded value, and the last, 0, for the total.
  Groups().SetMasterGroup("MG", Ids({"G1"}), 0, 1000, 0, 500, 0);
  CMasterGroup* g = Groups().FindMasterGroup("MG");
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->Members.size(), 2u);
  Store().FindAccountHolder("A1")->Exposure = 300;
  Store().FindAccountHolder("A2")->Exposure = 200;
  // A3 belongs to G2, so its 999 must stay out of the sum: 300 + 200 = 500, which is 50 percent of
  // 1000.
  Store().FindAccountHolder("A3")->Exposure = 999;
  Groups().RecalcMasterGroupTotals(*g);
  EXPECT_EQ(g->Exposure, 500);
  EXPECT_EQ(g->ExposurePct, 50);
  EXPECT_EQ(g->PeakExposure, 500);
  // Exposure falls to 200, but a peak does not follow it down.
  Store().FindAccountHolder("A1")->Exposure = 0;
  Groups().RecalcMasterGroupTotals(*g);
  EXPECT_EQ(g->PeakExposure, 500);

  Trade(1, "A1", 10, 20);
  Trade(2, "A2", 5, 20);
  // Rebuilds the traded value from the trades: 10 x 20 + 5 x 20 = 300.
  Groups().ResetMasterGroupTotals(true, false);
  EXPECT_EQ(g->TradedValue, 300);
  // The percentage is taken from the peak as it stood before the call, then the peak is raised.
  // The first call therefore shows 0 and the second 300 / 500 = 60.
  Groups().RecalcMasterGroupTotals(*g);
  EXPECT_EQ(g->TradedPct, 0) << "the peak before this call";
  Groups().RecalcMasterGroupTotals(*g);
  EXPECT_EQ(g->TradedPct, 60);
  EXPECT_EQ(g->TotalPct, 0) << "a limit of 0 leaves its percentage at 0";
  // The one notification comes from adding the group; the recalculations and the reset sent none.
  EXPECT_EQ(positionHost.groupChanges, std::vector<CString>{"AMG"});
}

TEST_F(MasterGroups, TradeCountsOnceEvenWithTheAccountListedTwice) {
  Member("A1", "G1");
  // A2 carries G1 in BoGroupId alone, so SelectBy 0 passes it over and SelectBy 1 finds it.
  AddAccount("A2").BoGroupId = "G1";
  cache->MasterGroupsLoaded = true;
  Groups().SetMasterGroup("MG", Ids({"G1", "G1"}), 0, 0, 0, 0, 0);
  CMasterGroup* g = Groups().FindMasterGroup("MG");
  // Forces the duplicate into the member list itself, so the counting is tested however
  // SetMasterGroup treats repeated ids. The trade must give 200, not 400.
  g->Members.push_back(g->Members.front());  // listed twice
  Trade(1, "A1", 10, 20);
  Groups().ResetMasterGroupTotals(true, true);
  EXPECT_EQ(g->TradedValue, 200);
  EXPECT_EQ(g->TotalValue, 200);
  Groups().SetMasterGroup("BO", Ids({"G1"}), 1, 0, 0, 0, 0);
  EXPECT_EQ(Groups().FindMasterGroup("BO")->Members.size(), 1u) << "selected by BoGroupId";
  // A SelectBy of 2 matches neither field, so the group exists but has no members.
  Groups().SetMasterGroup("NONE", Ids({"G1"}), 2, 0, 0, 0, 0);
  EXPECT_TRUE(Groups().FindMasterGroup("NONE")->Members.empty());
}

TEST_F(MasterGroups, FileKeepsTodaysPeaksAndZeroesOlderOnes) {
  Member("A1", "G1");
  cache->MasterGroupsLoaded = true;
  // No account belongs to G9. The id is still written to the file and read back, but it adds no
  // member.
  Groups().SetMasterGroup("MG", Ids({"G1", "G9"}), 0, 1000, 2000, 3000, 4000);
  // The file holds two decimals, so this comes back as 123.46 rather than 123.456.
  Groups().FindMasterGroup("MG")->PeakExposure = 123.456;
  ASSERT_TRUE(Groups().SaveMasterGroups());
  const std::string day = Today().GetString();
  EXPECT_EQ(ReadBytes(dir.Path("$OrvMasterGroups.dat")),
            Utf16File({"~" + day,
                       "1=MG~8=0~2=1000.00~5=2000.00~6=3000.00~7=4000.00~3=123.46~9=0.00~"
                       "10=0.00~11=0.00~4=G1~4=G9~"}));

  Groups().LoadMasterGroups();
  CMasterGroup* g = Groups().FindMasterGroup("MG");
  ASSERT_NE(g, nullptr);
  EXPECT_DOUBLE_EQ(g->PeakExposure, 123.46);
  EXPECT_EQ(g->Members.size(), 1u);
  EXPECT_EQ(positionHost.groupsLoaded, 1);

  WriteBytes(dir.Path("$OrvMasterGroups.dat"),
             Utf16File({"1=EARLY~3=50.00~", "~20260301", "1=OLD~3=70.00~4=G1~"}));
  // Loading replaces the groups in memory, which is why MG is gone afterwards. EARLY and OLD are
  // both kept, but their peaks of 50 and 70 become 0.
  Groups().LoadMasterGroups();
  EXPECT_EQ(Groups().FindMasterGroup("EARLY")->PeakExposure, 0) << "before any date line";
  EXPECT_EQ(Groups().FindMasterGroup("OLD")->PeakExposure, 0);
  EXPECT_EQ(Groups().FindMasterGroup("MG"), nullptr);
}

TEST_F(MasterGroups, NothingIsWrittenBeforeTheFileWasRead) {
  // MasterGroupsLoaded is still false, so neither adding a group nor an explicit save writes. A
  // store that has not read the file could otherwise replace its groups with a shorter list.
  Groups().SetMasterGroup("MG", Ids({"G1"}), 0, 0, 0, 0, 0);
  EXPECT_EQ(ReadBytes(dir.Path("$OrvMasterGroups.dat")), "");
  EXPECT_FALSE(Groups().SaveMasterGroups());
}

TEST_F(MasterGroups, EachUserGetsACopyOfTheSharedFile) {
  positionHost.multi = true;
  // Both dots and the slash each become an underscore; with the separator before the user name,
  // that makes four in the file name.
  host.userId = "../TRADER1";
  WriteBytes(dir.Path("$OrvMasterGroups.dat"),
             Utf16File({"~" + std::string(Today().GetString()), "1=MG~3=9.00~"}));
  // The user has no file yet, so the groups come from the shared one, including today's peak of 9.
  Groups().LoadMasterGroups();
  EXPECT_EQ(Groups().GetMasterGroupsPath(), ".\\$OrvMasterGroups____TRADER1.dat")
      << "a user name cannot lead the file out of the working folder";
  EXPECT_EQ(Groups().FindMasterGroup("MG")->PeakExposure, 9);
  // The deletion is saved to the user's file, which is left with just its date line. The shared
  // file still holds MG.
  Groups().DeleteMasterGroup("MG");
  EXPECT_EQ(ReadBytes(dir.Path("$OrvMasterGroups____TRADER1.dat")),
            Utf16File({"~" + std::string(Today().GetString())}));
  EXPECT_NE(ReadBytes(dir.Path("$OrvMasterGroups.dat")),
            ReadBytes(dir.Path("$OrvMasterGroups____TRADER1.dat")));
  EXPECT_EQ(positionHost.groupChanges.back(), "DMG");
}

}  // namespace

namespace {

TEST(MasterGroupRecord, TheTextKeepsNameKindLimitsPeaksAndMembersInTheirOrder) {
  CMasterGroup empty;
  // An empty name and an empty id list leave no tag behind, while the numeric tags are written
  // even at zero.
  EXPECT_EQ(empty.ToString(), "8=0~2=0.00~5=0.00~6=0.00~7=0.00~3=0.00~9=0.00~10=0.00~11=0.00~");
  CMasterGroup group;
  group.Name = "Desk";
  group.SelectBy = 1;
  // Stored as a double, 2.675 is slightly below that value and plain printf rounding would give
  // 2.67; the record gives 2.68. The tie at 0.125 likewise goes up to 0.13.
  group.ExposureLimit = 2.675;
  group.TotalLimit = 0.125;
  group.PeakTradedValue = 1500;
  // In memory only: totals and percentages are never written.
  group.Exposure = 99;
  group.ExposurePct = 50;
  group.MemberIds.AddTail("G1");
  group.MemberIds.AddTail("G2");
  EXPECT_EQ(group.ToString(),
            "1=Desk~8=1~2=2.68~5=0.00~6=0.00~7=0.13~3=0.00~9=0.00~10=1500.00~11=0.00~4=G1~4=G2~");
}

TEST(MasterGroupRecord, ReadingAddsToWhatTheRecordHolds) {
  CMasterGroup group;
  ASSERT_TRUE(group.FromString("1=Desk~8=1~4=G1~4=G2~"));
  EXPECT_EQ(group.Name, "Desk");
  EXPECT_EQ(group.SelectBy, 1);
  EXPECT_EQ(group.MemberIds.GetCount(), 2);
  EXPECT_EQ(group.MemberIds.GetHead(), "G1");
  EXPECT_EQ(group.MemberIds.GetTail(), "G2");
  EXPECT_EQ(group.ExposureLimit, 0.0);
  EXPECT_EQ(group.PeakTotalValue, 0.0);
  // A second read does not start afresh; a reset does.
  ASSERT_TRUE(group.FromString("1=Desk~8=1~4=G1~4=G2~"));
  EXPECT_EQ(group.MemberIds.GetCount(), 4);
  group.Reset();
  EXPECT_TRUE(group.Name.IsEmpty());
  EXPECT_EQ(group.MemberIds.GetCount(), 0);
  // Unknown tags are passed over; the round trip gives the same text.
  ASSERT_TRUE(group.FromString("1=Desk~99=x~2=2.68~11=7.50~4=G1~"));
  // Tag 8 was missing from the text, and its value is 0 because Reset cleared the earlier 1. Tag
  // 99 is not carried into the output.
  EXPECT_EQ(group.ToString(),
            "1=Desk~8=0~2=2.68~5=0.00~6=0.00~7=0.00~3=0.00~9=0.00~10=0.00~11=7.50~4=G1~");
  // A malformed field ends the read with what came before it kept.
  CMasterGroup broken;
  // The last field has no equals sign. A false result does not mean the record is untouched: the
  // name was already stored.
  EXPECT_FALSE(broken.FromString("1=Desk~8"));
  EXPECT_EQ(broken.Name, "Desk");
}

}  // namespace
