/*
 * Checks how the order entry lists, routes, price types and tab orders are read from and written
 * to the profile files. A typical test writes raw ini text, calls a Load method and compares the
 * resulting container; save tests then reload or read the stored key. Swipe and multi lists live
 * in $OrvGlobal.ini, while the other settings, and the old keys that are converted, are in
 * $OrvLast.ini. The formats differ in how they treat empty, repeated and unclosed entries, so a
 * rule shown for one does not hold for another.
 */
#include "guilib/TextLists.h"
#include "manager/admin/tests/SettingsTestSupport.h"

namespace {

// Copies in list order and keeps duplicates, so a comparison also checks order and repeats.
std::vector<CString> Items(const CStringList& list) { return {list.begin(), list.end()}; }

class OrderEntryLists : public SettingsTest {};

TEST_F(OrderEntryLists, SwipeListsReadUpToTheFirstEmptyEntry) {
  // Within a list, blanks and repeats are dropped: A,,B,A gives A and B. A key with no value ends
  // the whole read, so Later is not loaded and two lists remain.
  WriteText("$OrvGlobal.ini", "[VUR-SwipeLists]\nFast=A,,B,A\nOpt_^=X,Y\nBroken=\nLater=C\n");
  settings->LoadSwipeLists();
  // The size is checked before the lookups because indexing a map adds a missing name.
  ASSERT_EQ(settings->SwipeLists.size(), 2u);
  EXPECT_EQ(Items(settings->SwipeLists["Fast"]), (std::vector<CString>{"A", "B"}));
  EXPECT_EQ(Items(settings->SwipeLists["Opt_^"]), (std::vector<CString>{"X", "Y"}));
}

TEST_F(OrderEntryLists, LongListsRoundTripWhole) {
  std::string dests;
  for (int i = 0; i < 1500; ++i) dests += (i ? "," : "") + std::to_string(i) + "DEST";
  // The text has 4890 digits, 6000 letters and 1499 commas, 12389 characters in all. The check
  // keeps the test above 8192 characters if the loop is changed.
  ASSERT_GT(dests.size(), 8192u);
  WriteText("$OrvGlobal.ini", "[VUR-SwipeLists]\nBig=" + dests + "\nSmall=Z\n" +
                                  "[VUR-MultiLists]\nWide=" + dests + "\n");
  settings->LoadSwipeLists();
  settings->LoadMultiLists();
  EXPECT_EQ(settings->SwipeLists["Big"].GetCount(), 1500);
  EXPECT_EQ(settings->SwipeLists["Small"].GetCount(), 1);
  ASSERT_TRUE(settings->SaveSwipeLists());
  ASSERT_TRUE(settings->SaveMultiLists());
  // Without this, the second settings object could be answered from cached profile data instead of
  // the saved file.
  ForgetCachedProfile(nullptr);
  CAppSettings reloaded(host);
  reloaded.LoadSwipeLists();
  reloaded.LoadMultiLists();
  EXPECT_EQ(ListToString(reloaded.SwipeLists["Big"]), dests.c_str());
  EXPECT_EQ(ListToString(reloaded.MultiLists["[Wide]"]), dests.c_str());
  EXPECT_EQ(reloaded.SwipeLists.count("Small"), 1u);
}

TEST_F(OrderEntryLists, EmptySwipeListIsNotSavedWhereItWouldHideTheLaterLists) {
  // Written out as "A=" ahead of B, this list would end the next load before B was reached, so
  // saving has to leave it out.
  settings->SwipeLists["A"] = CStringList();
  settings->SwipeLists["B"].AddTail("ARCA");
  ASSERT_TRUE(settings->SaveSwipeLists());
  settings->LoadSwipeLists();
  EXPECT_EQ(settings->SwipeLists.count("B"), 1u);
}

TEST_F(OrderEntryLists, OldSingleSwipeListIsConvertedOnce) {
  // The old key becomes a list named by pack text 3397, which also becomes the default swipe list.
  // The list is stored in the global file and the old key is removed, so a later load has nothing
  // left to convert. "gone" is the fallback returned for a missing key.
  WriteText("$OrvLast.ini", "[VUR-Misc]\nSwipeDests=ARCA,ISLD\n");
  settings->LoadSwipeLists();
  EXPECT_EQ(Items(settings->SwipeLists["SWIPE"]), (std::vector<CString>{"ARCA", "ISLD"}));
  EXPECT_EQ(settings->Misc.DefSwipe, "SWIPE");
  EXPECT_EQ(GetProfileText(".\\$OrvGlobal.ini", "VUR-SwipeLists", "SWIPE"), "ARCA,ISLD");
  EXPECT_EQ(GetProfileText(".\\$OrvLast.ini", "VUR-Misc", "SwipeDests", "gone"), "gone");
}

TEST_F(OrderEntryLists, DestinationMapsSendEachVenueToTheLastDestinationThatReachesIt) {
  // These records must be in place before LoadSwipeLists, which builds the maps from them.
  host.AddDest("D1", 'E', "ARCAEQ");
  host.AddDest("D2", 'E', "BYXX");
  host.AddDest("D3", 'E', "ISLD");
  host.AddDest("D4", 'E', "NYAM");
  host.AddDest("D5", 'E', "ARCA");
  host.AddDest("OPT1", 'O', "CBOE");
  // D5 follows D1 in the list, so it ends up holding both ARCA and PACF. BYXX is filed as BYX,
  // ISLD covers seven venues and NYAM covers NYSE and AMEX. NOREC has no record and goes under the
  // empty venue. D1 does the same in Opts_^, because its record is for 'E' and not for 'O'.
  WriteText("$OrvGlobal.ini", "[VUR-SwipeLists]\nEq=D1,D2,D3,D4,D5,NOREC\nOpts_^=OPT1,D1\n");
  settings->LoadSwipeLists();
  const auto& eq = settings->DestinationMaps["Eq"];
  const std::map<CString, CString> expected = {
      {"ARCA", "D5"}, {"PACF", "D5"}, {"BYX", "D2"},  {"ISLD", "D3"}, {"INET", "D3"},
      {"NSDQ", "D3"}, {"NASD", "D3"}, {"NITE", "D3"}, {"ISE", "D3"},  {"BRUT", "D3"},
      {"NYSE", "D4"}, {"AMEX", "D4"}, {"", "NOREC"}};
  EXPECT_EQ(eq, expected);
  // Options lists look their destinations up as options.
  const std::map<CString, CString> options = {{"CBOE", "OPT1"}, {"", "D1"}};
  EXPECT_EQ(settings->DestinationMaps["Opts_^"], options);
}

TEST_F(OrderEntryLists, MultiListsKeepBracketedNamesAndLoseBracketsWhenSaved) {
  WriteText("$OrvGlobal.ini", "[VUR-MultiLists]\nTop=A,B\n[VUR-OptMultiLists]\nOpt=C\n");
  settings->LoadMultiLists();
  EXPECT_EQ(Items(settings->MultiLists["[Top]"]), (std::vector<CString>{"A", "B"}));
  EXPECT_EQ(Items(settings->OptMultiLists["[Opt]"]), (std::vector<CString>{"C"}));
  // Brackets exist only in memory: Top in the file is [Top] in the map. Saving strips doubled ones
  // too, so [[Odd]] is stored as Odd.
  settings->MultiLists["[[Odd]]"].AddTail("D");
  ASSERT_TRUE(settings->SaveMultiLists());
  EXPECT_EQ(GetProfileText(".\\$OrvGlobal.ini", "VUR-MultiLists", "Odd"), "D");
}

TEST_F(OrderEntryLists, OldMultiDestinationKeysAreConvertedOnce) {
  WriteText("$OrvLast.ini", "[VUR-General]\nMultiDests=A,B\n[VUR-Ooe]\nOptMultiDests=C\n");
  settings->LoadMultiLists();
  EXPECT_EQ(Items(settings->MultiLists["[MULTI]"]), (std::vector<CString>{"A", "B"}));
  EXPECT_EQ(Items(settings->OptMultiLists["[MULTI]"]), (std::vector<CString>{"C"}));
  // OptMultiDests contains this text as well, so one search proves that both old keys are gone.
  EXPECT_EQ(ReadBytes("$OrvLast.ini").find("MultiDests"), std::string::npos);
  EXPECT_EQ(GetProfileText(".\\$OrvGlobal.ini", "VUR-MultiLists", "MULTI"), "A,B");
  EXPECT_EQ(GetProfileText(".\\$OrvGlobal.ini", "VUR-OptMultiLists", "MULTI"), "C");
}

TEST_F(OrderEntryLists, PriceTypesStartFromTheirDefaults) {
  settings->LoadPriceTypes();
  EXPECT_EQ(Items(settings->PriceList),
            (std::vector<CString>{"(Last)", "(Bid)", "(Ask)", "MKT", "MKT CLO", "PEG", "(YClo)",
                                  "(OpB)", "(OpA)", "STP", "CLO"}));
  EXPECT_EQ(Items(settings->TypeList),
            (std::vector<CString>{"STP", "STP LMT", "CLO", "S-STP", "S-STP LMT", "T-STP"}));
  EXPECT_EQ(Items(settings->TifList),
            (std::vector<CString>{"DAY", "OPG", "IOC", "GTC", "GTX", "EXT", "NOW", "FOK", "GTD"}));
}

TEST_F(OrderEntryLists, StoredPriceTypesReplaceTheDefaultsWhole) {
  // A stored key replaces the defaults even if it holds nothing but commas, so Prices becomes
  // empty. Types skips its blank but keeps the repeated STP, unlike a swipe list. The absent third
  // key leaves the nine TIF defaults.
  WriteText("$OrvLast.ini", "[VUR-PriceTypes]\nPrices=,,,\nTypes=STP,,STP\n");
  settings->LoadPriceTypes();
  EXPECT_TRUE(settings->PriceList.IsEmpty());
  EXPECT_EQ(Items(settings->TypeList), (std::vector<CString>{"STP", "STP"}));
  EXPECT_EQ(settings->TifList.GetCount(), 9);
  settings->TifList.RemoveAll();
  settings->TifList.AddTail("DAY");
  ASSERT_TRUE(settings->SavePriceTypes());
  settings->LoadPriceTypes();
  EXPECT_EQ(Items(settings->TifList), (std::vector<CString>{"DAY"}));
}

TEST_F(OrderEntryLists, QuickOrderKeysReadEveryClosedEntry) {
  // An entry counts when it has an underscore and a closing comma, so "bad" and the final C_EDGX
  // are dropped. A occurs twice: the map keeps the later NYSE, while the destination list keeps
  // both in reading order.
  WriteText("$OrvLast.ini", "[VUR-QuickOE]\nDestMap=A_ARCA,B_ISLD,bad,A_NYSE,C_EDGX\n");
  settings->LoadQuickOeDestMap();
  const std::map<CString, CString> expected = {{"A", "NYSE"}, {"B", "ISLD"}};
  EXPECT_EQ(settings->QuickOeDestMap, expected);
  EXPECT_EQ(Items(settings->QuickOeDests), (std::vector<CString>{"ARCA", "ISLD", "NYSE"}));
}

TEST_F(OrderEntryLists, RoutesStopAtAnEmptyEntry) {
  WriteText("$OrvLast.ini",
            "[VUR-Routes]\nARCA=ARCA\nISLD=INET\nBAD=\nLATE=X\n[VUR-OoeRoutes]\nCBOE=C1\n");
  settings->LoadRoutes();
  const std::map<CString, CString> equity = {{"ARCA", "ARCA"}, {"ISLD", "INET"}};
  EXPECT_EQ(settings->LevelTwoRoutes, equity);
  EXPECT_EQ(settings->OptionRoutes.size(), 1u);
}

TEST_F(OrderEntryLists, DeletedRouteIsGoneAtOnceAndAfterReload) {
  WriteText("$OrvLast.ini", "[VUR-OoeRoutes]\nCBOE=C1\nISE=I1\n");
  settings->LoadRoutes();
  std::map<CString, CString> routes = settings->OptionRoutes;
  routes.erase("ISE");
  // The first argument selects the option routes. The passed map replaces the stored set, so ISE
  // has to vanish from memory and from the file; the empty map further down clears the section in
  // the same way.
  ASSERT_TRUE(settings->SaveRoutes(true, routes));
  EXPECT_EQ(settings->OptionRoutes.count("ISE"), 0u);
  settings->LoadRoutes();
  EXPECT_EQ(settings->OptionRoutes, routes);
  ASSERT_TRUE(settings->SaveRoutes(true, {}));
  settings->LoadRoutes();
  EXPECT_TRUE(settings->OptionRoutes.empty());
}

TEST_F(OrderEntryLists, TabOrdersDefaultAndFillTheirFixedPlaces) {
  settings->LoadLevelOneTabOrder();
  settings->LoadLevelTwoTabOrder();
  EXPECT_EQ(CAppSettings::FormatTabOrder(settings->LevelOneTabOrder),
            "0_1,1_1,2_1,3_1,4_1,5_1,19_1,20_1,7_1,8_1,9_1,10_1,6_1,11_1,12_1,24_0,");
  EXPECT_EQ(CAppSettings::FormatTabOrder(settings->LevelTwoTabOrder),
            "2_1,4_1,12_1,3_1,1_1,5_1,9_1,13_1,10_1,14_1,18_1,17_1,16_1,15_1,21_1,19_1,20_1,"
            "23_0,24_0,22_0,");
}

TEST_F(OrderEntryLists, StoredTabOrderIsReadAndPresentButEmptyStaysEmpty) {
  // Entry x has no underscore and leaves {-1, -1} in its place, which formatting skips; 1_1 has no
  // closing comma and does not appear. Level one still gains 19, 20 and 24 with a 0, though the
  // text names none of them. For level two the key exists without a value, and that is enough to
  // keep the defaults out.
  WriteText("$OrvLast.ini", "[VUR-LevelOne]\nTabOrder=3_0,x,1_1\n[VUR-LevelTwo]\nTabOrder=\n");
  settings->LoadLevelOneTabOrder();
  settings->LoadLevelTwoTabOrder();
  EXPECT_EQ(CAppSettings::FormatTabOrder(settings->LevelOneTabOrder), "3_0,19_0,20_0,24_0,");
  EXPECT_EQ(settings->LevelOneTabOrder[1], (TabOrderEntry{-1, -1}));
  for (const TabOrderEntry& e : settings->LevelTwoTabOrder) EXPECT_EQ(e, TabOrderEntry{});
}

TEST_F(OrderEntryLists, TabOrderBeyondThirtyEntriesIsCut) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += std::to_string(i) + "_1,";
  WriteText("$OrvLast.ini", "[VUR-LevelTwo]\nTabOrder=" + text + "\n");
  settings->LoadLevelTwoTabOrder();
  // Index 29 is the last of the thirty places. Entries 30 to 39 of the text have to be dropped,
  // not written past the end.
  EXPECT_EQ(settings->LevelTwoTabOrder[29], (TabOrderEntry{29, 1}));
}

}  // namespace
