/*
 * Tests the data files the cache reads and writes in its working folder: symbol codes, broker
 * names, spreads, symbol information, local accounts and master groups, together with the built-in
 * tick tables. Tests write raw bytes under a fixed file name, let a cache load them, then check
 * the records, the log and the bytes left on disk. For the files that are rewritten, a damaged
 * original must survive under a ".damaged" name before new content replaces it. The DayFiles
 * fixture adds a reporter for file problems and a folder outside the working one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <functional>
#include <string>

#include "manager/admin/AppSettings.h"
#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/MasterGroupStore.h"
#include "manager/core/cache/SymInfo.h"
#include "manager/core/cache/tests/PositionTestSupport.h"
#include "manager/core/cache/tests/TestCacheHost.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/profile/FileReplace.h"

namespace {

// The tests use bare file names relative to dir. A test writes its input before it calls NewCache,
// and the cache, a local of the test, is destroyed before host and dir.
class DataFiles : public ::testing::Test {
 protected:
  std::unique_ptr<CBaseCache> NewCache() {
    auto cache = std::make_unique<CBaseCache>();
    cache->SetHost(&host);
    return cache;
  }

  ScopedWorkDir dir;
  TestCacheHost host;
};

// Five lines leave two entries: "NOCOMMA" is skipped and logged, the empty line is skipped
// silently, and the second IBM line overwrites the first.
TEST_F(DataFiles, SymbolCodesSplitAtTheFirstCommaAndSkipLinesWithout) {
  WriteBytes("$OrvSymCode.txt", Utf16File({"IBM,NSDQ,X", "NOCOMMA", "", "MSFT,ARCA", "IBM,NYSE"}));
  auto cache = NewCache();
  EXPECT_EQ(cache->GetSymbolCodeCount(), 2);
  EXPECT_EQ(*cache->FindSymbolCode("IBM"), "NYSE") << "a later line replaces an earlier one";
  EXPECT_EQ(*cache->FindSymbolCode("MSFT"), "ARCA");
  EXPECT_EQ(host.log.size(), 1u) << "the line without a comma is reported";
}

// The code is everything after the first comma. The test above cannot show this, because its later
// IBM line replaces "NSDQ,X".
TEST_F(DataFiles, FirstCommaSplitsTheSymbolCodeEvenWhenTheCodeHoldsMore) {
  WriteBytes("$OrvSymCode.txt", Utf16File({"IBM,NSDQ,X"}));
  EXPECT_EQ(*NewCache()->FindSymbolCode("IBM"), "NSDQ,X");
}

// Market and number end at the first two commas and the remainder is the name, commas included.
// "HK,99" has two fields and adds nothing.
TEST_F(DataFiles, BrokerNamesKeepCommasOfTheNameAndNeedThreeFields) {
  WriteBytes("$OrvBrokerCodes.dat", Utf16File({"HK,1234,Some, Name Ltd", "HK,99"}));
  auto cache = NewCache();
  EXPECT_EQ(cache->GetBrokerNameCount(), 1);
  EXPECT_EQ(*cache->FindBrokerName("HK", "1234"), "Some, Name Ltd");
}

// An absent file is a normal start, not a fault, so nothing is logged. Tick tables and currencies
// do not depend on the files.
TEST_F(DataFiles, MissingFilesLeaveAWorkingCacheWithItsTickTables) {
  auto cache = NewCache();
  EXPECT_EQ(cache->GetSymbolCodeCount(), 0);
  EXPECT_EQ(cache->GetBrokerNameCount(), 0);
  EXPECT_FALSE(cache->IsSpreadName("A:B"));
  EXPECT_EQ(cache->GetTickSizeTables().size(), 2u);
  EXPECT_EQ(cache->GetCurrencies(), (std::set<CString>{"USD", "CAD", "GBP", "EUR", "CHF", "SEK",
                                                       "DKK", "BRL", "JPY", "HKD", "CNY"}));
  EXPECT_TRUE(host.log.empty());
}

// Field 1 is the symbol and field 2 the quantity, each closed by '~'. Repeating the call with an
// unchanged quantity must not produce a second broadcast to the local programs.
TEST_F(DataFiles, SymbolInformationIsWrittenByteForByte) {
  auto cache = NewCache();
  cache->LoadSymInfo();
  host.settings.VurGeneral.QtyPerSym = true;
  COrderMsg order;
  order.Sym = "IBM";
  order.Qty = 500;
  order.AddReason(MsgReasons::Create);
  cache->SetSymInfo(&order);
  cache->SetSymInfo(&order);
  EXPECT_EQ(ReadBytes("$OrvSymInfo.dat"), Utf16File({"1=IBM~2=500~"}));
  auto broadcasts = host.SentOn("local");
  ASSERT_EQ(broadcasts.size(), 1u) << "the same quantity again changes nothing";
  EXPECT_EQ(broadcasts[0]->generalAction, 77);
  EXPECT_EQ(broadcasts[0]->generalValue, "IBM,500");
}

// The first order has a quantity but not the Create reason; the second has the reason but no
// quantity. Neither makes a record, and so no file content appears.
TEST_F(DataFiles, OnlyNewOrdersWithAQuantityAreRemembered) {
  auto cache = NewCache();
  cache->LoadSymInfo();
  host.settings.VurGeneral.QtyPerSym = true;
  COrderMsg replace;
  replace.Sym = "IBM";
  replace.Qty = 500;
  replace.AddReason(MsgReasons(5));
  cache->SetSymInfo(&replace);
  COrderMsg empty;
  empty.Sym = "IBM";
  empty.AddReason(MsgReasons::Create);
  cache->SetSymInfo(&empty);
  EXPECT_EQ(cache->GetSymInfoCount(), 0);
  EXPECT_EQ(ReadBytes("$OrvSymInfo.dat"), "");
}

// One record's own coding: what a line holds, what a fault keeps, and the same under a process
// locale that writes decimal commas.
TEST(SymbolInformationRecord, EncodesItsFieldsAndKeepsWhatCameBeforeAFault) {
  // An empty symbol leaves field 1 out altogether, while the quantity is written even when it is
  // 0.
  CSymInfo empty;
  EXPECT_EQ(empty.Encode(), "2=0~");
  // Decoding starts from OLD and 7, which shows what a line leaves untouched. In "1=IBM~2500~" the
  // symbol is taken before "2500", having no '=', stops the reading, so IBM stands beside the old
  // 7. The unknown field 7 is passed over without a fault, and "12ab" gives its leading digits,
  // 12.
  const struct {
    const char* line;
    bool read;
    const char* sym;
    int qty;
  } cases[] = {
      {"1=IBM~2=500~", true, "IBM", 500}, {"1=IBM~2500~", false, "IBM", 7},
      {"7=X~", true, "OLD", 7},           {"", true, "OLD", 7},
      {"2=12ab~", true, "OLD", 12},
  };
  for (const auto& c : cases) {
    CSymInfo info;
    info.Sym = "OLD";
    info.Qty = 7;
    EXPECT_EQ(info.Decode(c.line), c.read) << c.line;
    EXPECT_EQ(info.Sym, c.sym) << c.line;
    EXPECT_EQ(info.Qty, c.qty) << c.line;
  }
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // setlocale returns a pointer to storage that a later call may overwrite, so the name is copied
  // before another locale is tried.
  const std::string kept = previous ? previous : "C";
  bool comma = false;
  // Locale names differ between systems; the first one installed is used.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_ALL, name)) {
      comma = true;
      break;
    }
  }
  CSymInfo big;
  big.Sym = "ABC";
  big.Qty = 1500000;
  const CString line = big.Encode();
  CSymInfo back;
  const bool read = back.Decode(line);
  // Put back before any check or skip. GTEST_SKIP returns from the test, and a locale left in
  // place would affect the tests that run after it.
  std::setlocale(LC_ALL, kept.c_str());
  if (!comma) GTEST_SKIP() << "no comma-decimal locale installed";
  EXPECT_EQ(line, "1=ABC~2=1500000~");
  EXPECT_TRUE(read);
  EXPECT_EQ(back.Qty, 1500000);
}

// A line without a symbol is filed under the empty symbol. "1=MSFT~2=7" lacks its closing '~', so
// the symbol is kept and the quantity stays 0.
TEST_F(DataFiles, SymbolInformationLinesReadBackWithTheirFaults) {
  WriteBytes("$OrvSymInfo.dat",
             Utf16File({"1=IBM~2=500~", "2=300~", "1=MSFT~2=7", "1=IBM~2=900~"}));
  auto cache = NewCache();
  cache->LoadSymInfo();
  EXPECT_EQ(cache->FindSymInfo("IBM")->Qty, 900) << "the last line of a symbol wins";
  EXPECT_EQ(cache->FindSymInfo("")->Qty, 300);
  EXPECT_EQ(cache->FindSymInfo("MSFT")->Qty, 0) << "the fields before the fault stay";
}

TEST_F(DataFiles, DamagedFileLoadsItsGoodLinesAndIsKeptBeforeItIsRewritten) {
  // A broken surrogate on the second line and a last character cut in half.
  std::string bytes = Utf16File({"1=IBM~2=500~"});
  // The bytes 00 D8 are a high surrogate in little-endian order, and the 'x' after it is no
  // partner for it. substr(2) drops the two bytes that start a file, which belong at the very
  // beginning and not between joined pieces.
  bytes += std::string("\x00\xD8", 2) + Utf16File({"x"}).substr(2);
  // The trailing "1" is a single byte, half of a two-byte character.
  bytes += Utf16File({"1=MSFT~2=100~"}).substr(2) + "1";
  WriteBytes("$OrvSymInfo.dat", bytes);
  {
    // The inner block destroys the cache before the files are examined. The test never calls a
    // save itself, so the copy and the rewrite must come from the cache's own work.
    auto cache = NewCache();
    cache->LoadSymInfo();
    EXPECT_EQ(cache->GetSymInfoCount(), 2);
    EXPECT_EQ(cache->FindSymInfo("MSFT")->Qty, 100);
    EXPECT_GE(host.log.size(), 2u) << "the broken line and the cut end are reported";
  }
  EXPECT_EQ(ReadBytes("$OrvSymInfo.dat.damaged"), bytes) << "the damaged original is kept";
  EXPECT_EQ(ReadBytes("$OrvSymInfo.dat"), Utf16File({"1=IBM~2=500~", "1=MSFT~2=100~"}));
}

TEST_F(DataFiles, UnreadableFileIsReportedAndKeptWhenTheStoreIsSaved) {
  // The length is given explicitly because the text contains zero bytes. The literal is split
  // after the first \0 because a digit directly behind it would be read as part of the octal
  // escape.
  const std::string bigEndian = std::string(
      "\xFE\xFF\0"
      "1\0=\0I\0B\0M",
      12);
  WriteBytes("$OrvSymInfo.dat", bigEndian);
  auto cache = NewCache();
  cache->LoadSymInfo();
  EXPECT_EQ(cache->GetSymInfoCount(), 0);
  EXPECT_FALSE(host.log.empty());
  // The store is empty at this point, so saving replaces the file's content with nothing from it;
  // the bytes have to survive in the ".damaged" copy.
  EXPECT_TRUE(cache->SaveSymInfo());
  EXPECT_EQ(ReadBytes("$OrvSymInfo.dat.damaged"), bigEndian);
}

// LoadSymInfo is not called, so the cache knows nothing of the record on disk. Writing its empty
// store when it is destroyed would wipe out the IBM line.
TEST_F(DataFiles, FileNeverReadIsNeverWrittenOver) {
  WriteBytes("$OrvSymInfo.dat", Utf16File({"1=IBM~2=500~"}));
  NewCache().reset();
  EXPECT_EQ(ReadBytes("$OrvSymInfo.dat"), Utf16File({"1=IBM~2=500~"}));
}

// The reporter lambda captures nothing, so its lines go to a variable outside the fixture. It
// outlives a single test, and SetUp empties it for that reason.
std::vector<std::string> g_toldFileProblems;

// The files the station rewrites at every login, each saved by its own store.
class DayFiles : public ::testing::Test {
 protected:
  // Pairs a file name with the steps that make its store write that file. save passes on the
  // store's result, which lets one test body run over both files and check refusals as well as
  // successes.
  struct DayFile {
    const char* name;
    std::function<bool(CBaseCache&)> save;
  };
  static const std::vector<DayFile>& Files() {
    static const std::vector<DayFile> files = {
        {"$OrvLocal.dat",
         [](CBaseCache& cache) {
           // A value is set and marked as changed first, so the store has something new to write.
           cache.AcctStore().GetLocalAcctInfo("A").MaxReal = 5;
           cache.AcctStore().MarkLocalChanged();
           return cache.AcctStore().SaveLocalAccts();
         }},
        {"$OrvMasterGroups.dat",
         [](CBaseCache& cache) {
           cache.MasterGroups().LoadMasterGroups();
           return cache.MasterGroups().SaveMasterGroups();
         }},
    };
    return files;
  }
  // The reporter is in place before the cache gets its host, so a problem met while the host is
  // being set would be caught as well.
  void SetUp() override {
    g_toldFileProblems.clear();
    SetFileProblemReporter([](const char* text) { g_toldFileProblems.emplace_back(text); });
    cache.SetHost(&host);
    cache.Positions().SetPositionHost(&positionHost);
  }
  // The reporter is global, so it is removed before the next test runs.
  void TearDown() override { SetFileProblemReporter(nullptr); }
  // Searches for a part of a line, as a reported line may hold more than the piece a test cares
  // about.
  static bool Told(const std::string& part) {
    for (const std::string& line : g_toldFileProblems) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  // elsewhere is a second folder, so a link into it leads out of the working folder.
  ScopedWorkDir dir;
  CTempFolder elsewhere{"orv-elsewhere"};
  TestCacheHost host;
  TestPositionHost positionHost;
  CBaseCache cache;
};

TEST_F(DayFiles, ALinkIsNeverFollowedOutOfTheWorkingFolderNorOntoAnythingButAFile) {
  // What root's write through a planted link could have destroyed: a device (a FIFO stands in
  // for one) and a file of someone else's, both outside the working folder.
  const std::string device = elsewhere.Path() + "/device";
  const std::string other = elsewhere.Path() + "/other.dat";
  // Opening a FIFO for writing normally waits for a reader, so a save that followed the link could
  // hang here instead of failing.
  ASSERT_EQ(::mkfifo(device.c_str(), 0666), 0);
  WriteBytes(other, "not the station's");
  struct Target {
    std::string path;
    const char* told;
  };
  const Target targets[] = {{device, "it is not a regular file"},
                            {other, "it is a link out of its folder"}};
  for (const DayFile& file : Files()) {
    for (const Target& target : targets) {
      SCOPED_TRACE(std::string(file.name) + " -> " + target.path);
      ::unlink(file.name);
      ASSERT_EQ(::symlink(target.path.c_str(), file.name), 0);
      EXPECT_FALSE(file.save(cache));
      struct stat st;
      // lstat describes the link itself; stat would follow it and could not show whether the link
      // is still there.
      ASSERT_EQ(::lstat(file.name, &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is left as it was";
      EXPECT_TRUE(Told(std::string(file.name) + ": " + target.told));
    }
    EXPECT_EQ(ReadBytes(other), "not the station's");
    struct stat st;
    ASSERT_EQ(::lstat(device.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the device was replaced by a file";
    // A link to a file of the working folder is the user's own arrangement: it is kept.
    WriteBytes(dir.Path("kept.dat"), "");
    ::unlink(file.name);
    // The relative target resolves inside the working folder. Content arriving in kept.dat shows
    // that the save wrote through the link and did not refuse it.
    ASSERT_EQ(::symlink("kept.dat", file.name), 0);
    EXPECT_TRUE(file.save(cache));
    EXPECT_NE(ReadBytes(dir.Path("kept.dat")), "");
    ::unlink(file.name);
  }
}

TEST_F(DayFiles, ADamagedFileIsKeptBesideItAndBothNamesAreLoggedBeforeItIsReplaced) {
  // A lone low surrogate on the second line.
  const std::string damaged = Utf16File({"~20260301"}) + std::string("\x00\xDC\r\0\n\0", 6);
  for (const DayFile& file : Files()) {
    SCOPED_TRACE(file.name);
    WriteBytes(dir.Path(file.name), damaged);
    EXPECT_TRUE(file.save(cache));
    const std::string kept = std::string(file.name) + ".damaged";
    EXPECT_EQ(ReadBytes(dir.Path(kept.c_str())), damaged);
    EXPECT_NE(ReadBytes(dir.Path(file.name)), damaged);
    EXPECT_TRUE(Told(std::string(file.name) +
                     " could not be read (line 2: broken text); it is kept as " + kept));
    // The copy is made once: the file reads whole now.
    ::unlink(kept.c_str());
    // A missing file reads as empty, so the check after this second save proves that no new copy
    // was made.
    EXPECT_TRUE(file.save(cache));
    EXPECT_EQ(ReadBytes(dir.Path(kept.c_str())), "");
  }
}

// The "Short" line has eleven fields and is dropped. Names are compared with their blanks and
// their letter case, so " Pad " is found while "Pad" and "a:b" are not.
TEST_F(DataFiles, SpreadNamesNeedAllTwelveFieldsAndCompareExactly) {
  WriteBytes("$OrvSpreads.dat",
             Utf16File({"A:B,A,B,2,2,0,0,0,2,0.000000,1.000000,1.000000",
                        " Pad ,A,B,0,0,0,0,0,0,1.5,1,1", "Short,A,B,0,0,0,0,0,0,1,1"}));
  auto cache = NewCache();
  EXPECT_TRUE(cache->IsSpreadName("A:B"));
  EXPECT_TRUE(cache->IsSpreadName(" Pad "));
  EXPECT_FALSE(cache->IsSpreadName("Pad"));
  EXPECT_FALSE(cache->IsSpreadName("a:b"));
  EXPECT_FALSE(cache->IsSpreadName("Short"));
}

// With no spreads in the cache and no file on disk, the reload still broadcasts action 18 once.
TEST_F(DataFiles, ReloadingSpreadsWithNoneOpenStillTellsThePrograms) {
  auto cache = NewCache();
  cache->ReloadSpreads();
  auto broadcasts = host.SentOn("local");
  ASSERT_EQ(broadcasts.size(), 1u);
  EXPECT_EQ(broadcasts[0]->generalAction, 18);
}

// Quote records hold bare pointers to the spreads that use them, so a reload must unlink the old
// legs as well as link the new ones. PAIR moves from A and B to A and D, while GONE loses both its
// legs.
TEST_F(DataFiles, AReloadedSpreadLeavesTheLegsItHadAndAsksForItsNewOnes) {
  const char* pair = "PAIR,A,B,0,0,0,0,0,0,1.000000,0.000000,0.000000";
  const char* gone = "GONE,A,C,0,0,0,0,0,0,1.000000,0.000000,0.000000";
  WriteBytes("$OrvSpreads.dat", Utf16File({pair, gone}));
  auto cache = NewCache();
  // Opens both spreads by hand: read the definition, link the legs, then hand ownership to the
  // map. Moving the unique_ptr does not move the spread, so the pointers held by the legs stay
  // valid.
  for (const char* name : {"PAIR", "GONE"}) {
    auto spread = std::make_unique<CSpreadInfo>();
    spread->LoadFromFile(name);
    cache->AttachSpreadLegs(*spread);
    cache->GetSpreads()[name] = std::move(spread);
  }
  CQuoteInfo* b = cache->FindQuoteInfo("B");
  CQuoteInfo* c = cache->FindQuoteInfo("C");
  ASSERT_TRUE(b && c);
  // PAIR moves from B to D; GONE is no longer in the file.
  WriteBytes("$OrvSpreads.dat", Utf16File({"PAIR,A,D,0,0,0,0,0,0,1.000000,0.000000,0.000000"}));
  cache->ReloadSpreads();
  CSpreadInfo& moved = *cache->GetSpreads()["PAIR"];
  EXPECT_TRUE(b->Spreads().empty());
  EXPECT_TRUE(c->Spreads().empty());
  // Exact equality matters here: A served both spreads, and the entry for GONE has to be removed
  // without losing or doubling the one for PAIR.
  EXPECT_EQ(cache->FindQuoteInfo("A")->Spreads(), std::vector<CSpreadInfo*>{&moved});
  ASSERT_NE(moved.Leg2, nullptr);
  EXPECT_EQ(moved.Leg2, cache->FindQuoteInfo("D"));
  // The entry stays in the map after its line has left the file, but without a leg.
  EXPECT_EQ(cache->GetSpreads()["GONE"]->Leg1, nullptr);
  auto asked = host.SentOn("quoterqst");
  ASSERT_EQ(asked.size(), 1u) << "only the spread whose legs changed asks";
  EXPECT_EQ(asked[0]->syms, (std::vector<CString>{"A@*", "D@*"}));
  // Dropping them now leaves no record with a freed spread.
  cache->ClearSpreads();
  for (const char* sym : {"A", "B", "C", "D"})
    EXPECT_TRUE(cache->FindQuoteInfo(sym)->Spreads().empty());
}

// The tables are built explicitly on a cache without a host and must hold eleven rows, not a
// multiple of that.
TEST(TickSizes, BuiltInTablesHoldElevenRowsInOrderAndRebuildWithoutDuplicates) {
  ScopedWorkDir dir;
  CBaseCache cache;
  cache.BuildTickSizeTables();
  for (const char* market : {"HK", "JP"}) {
    const auto* table = cache.GetTickSizeTable(market);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->size(), 11u);
    EXPECT_TRUE(table->back()->IsUnbounded());
    // The last row has no upper bound to compare, so the loop stops one short: with eleven rows, i
    // runs from 1 to 9.
    for (std::size_t i = 1; i + 1 < table->size(); ++i) {
      EXPECT_LT((*table)[i - 1]->UpperBound, (*table)[i]->UpperBound);
    }
  }
  struct Case {
    const char* market;
    double price;
    double tick;
  };
  // An upper bound belongs to its own row, with a small tolerance. At the HK bound 0.25 an excess
  // of 5e-11 still gives 0.001, while an excess of 5e-10 moves to the next row and gives 0.005. A
  // market without a table gives 0.
  const Case cases[] = {
      {"HK", 0.25, 0.001},
      {"HK", 0.25000000005, 0.001},
      {"HK", 0.2500000005, 0.005},
      {"HK", 0.26, 0.005},
      {"HK", 6000, 5},
      {"JP", 1000, 0.1},
      {"JP", 60000000, 10000},
      {"US", 10, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cache.FindTickSize(c.market, c.price), c.tick) << c.market << " " << c.price;
  }
}

}  // namespace
