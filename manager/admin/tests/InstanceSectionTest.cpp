/*
 * Checks two jobs of the settings store: giving a program instance its own section, colours and
 * layout file, and stepping through the list of order servers. A test sets command-line fields on
 * the fake host and writes raw files, then calls the store and compares its public fields with
 * what the host recorded. The instance tests call ResolveInstanceSection before they look at names
 * or layout paths. The rotation tests fill the host's server list, mostly through LoadServerList,
 * before NextOrderServer moves along it.
 */
#include "manager/admin/tests/SettingsTestSupport.h"

namespace {

class InstanceSection : public SettingsTest {
 protected:
  // The base goes first because it creates the folder and the settings object. The switch is read
  // when ResolveInstanceSection runs, so a test can still turn it off afterwards.
  void SetUp() override {
    SettingsTest::SetUp();
    host.cmdLine.Multi = true;
  }
};

TEST_F(InstanceSection, NothingHappensWithoutTheMultiSwitch) {
  host.cmdLine.Multi = false;
  host.cmdLine.Label = "Desk";
  settings->ResolveInstanceSection();
  EXPECT_TRUE(settings->InstanceSection.IsEmpty());
  EXPECT_EQ(settings->GetLayoutFileName(CAppSettings::kLastLayoutFile), ".\\$OrvLast.ini");
  // This is the fake's starting value, so no caption colours were sent.
  EXPECT_EQ(host.captionColors.first, 0xFFFFFFFFu);
}

TEST_F(InstanceSection, LabelNamesTheInstanceAndItsColours) {
  host.cmdLine.Label = "Desk";
  // The three numbers are red, green and blue: 10 20 30 becomes RGB(10, 20, 30), which is
  // 0x1E140A.
  WriteText("$OrvValues.ini", "[Desk]\nActiveColor=10 20 30\n");
  settings->ResolveInstanceSection();
  EXPECT_EQ(settings->InstanceSection, "Desk");
  EXPECT_EQ(settings->ActiveColor, RGB(10, 20, 30));
  EXPECT_EQ(host.captionColors.first, RGB(10, 20, 30));
  EXPECT_EQ(host.captionColors.second, settings->InactiveColor);
}

TEST_F(InstanceSection, WithoutLabelOrTitleTheServerSectionIsTheInstance) {
  settings->ResolveInstanceSection();
  EXPECT_EQ(settings->InstanceSection, "CS,,0");
}

TEST_F(InstanceSection, TitleLabelOfTheServerSectionNamesTheInstanceAndIsCopied) {
  // With no label given, the title comes from [CS,,0] and names the instance Night. No [Night]
  // section exists yet, so one is made from a section carrying that title. [Other] stands first,
  // which gives 1 1 1 and not 9 9 9.
  WriteText("$OrvValues.ini",
            "[Other]\nTitleLabel=Night\nActiveColor=1 1 1\n"
            "[CS,,0]\nTitleLabel=Night\nActiveColor=9 9 9\nWindowPos=1 2 3 4\n");
  settings->ResolveInstanceSection();
  EXPECT_EQ(settings->InstanceSection, "Night");
  // The first section in file order whose title matches is the one copied.
  EXPECT_EQ(GetProfileText(CAppSettings::kValuesFile, "Night", "ActiveColor"), "1 1 1");
  EXPECT_EQ(settings->ActiveColor, RGB(1, 1, 1));
}

TEST_F(InstanceSection, ExistingInstanceSectionIsKeptAndTitlesMatchWithCase) {
  // [Night] is already there, so nothing may be merged into it: it keeps its 7 7 7 and gains no
  // ActiveColor. The 5 5 5 sits under the title "night", which differs in case.
  WriteText("$OrvValues.ini",
            "[CS,,0]\nTitleLabel=Night\n[Copy]\nTitleLabel=night\nActiveColor=5 5 5\n"
            "[Night]\nInactiveColor=7 7 7\n");
  settings->ResolveInstanceSection();
  EXPECT_EQ(settings->InstanceSection, "Night");
  EXPECT_EQ(settings->InactiveColor, RGB(7, 7, 7));
  EXPECT_EQ(GetProfileText(CAppSettings::kValuesFile, "Night", "ActiveColor", "none"), "none");
}

TEST_F(InstanceSection, MissingSectionWithoutAMatchingTitleStaysMissing) {
  host.cmdLine.Label = "Solo";
  // The only title is Night, so there is nothing to copy for Solo and no empty section may be
  // written. The caption still gets the store's current colours.
  WriteText("$OrvValues.ini", "[CS,,0]\nTitleLabel=Night\n");
  settings->ResolveInstanceSection();
  EXPECT_TRUE(GetProfileSectionEntries(CAppSettings::kValuesFile, "Solo").empty());
  EXPECT_EQ(settings->ActiveColor, host.captionColors.first);
}

TEST_F(InstanceSection, NewInstanceStartsFromACopyOfTheCommonLayout) {
  host.cmdLine.Label = "Desk";
  WriteText("$OrvLast.ini", "[General]\nPrecision=4\n");
  settings->ResolveInstanceSection();
  const CString path = settings->GetLayoutFileName(CAppSettings::kLastLayoutFile);
  EXPECT_EQ(path, ".\\$OrvLast_Desk.ini");
  EXPECT_EQ(ReadBytes("$OrvLast_Desk.ini"), "[General]\nPrecision=4\n");
  // This stands for changes the instance has saved. Asking for the path again must not copy the
  // common layout over them, so Precision stays 6 and does not return to 4.
  WriteText("$OrvLast_Desk.ini", "[General]\nPrecision=6\n");
  settings->GetLayoutFileName(CAppSettings::kLastLayoutFile);
  EXPECT_EQ(ReadBytes("$OrvLast_Desk.ini"), "[General]\nPrecision=6\n");
}

TEST_F(InstanceSection, InstanceNameCannotLeadTheLayoutOutOfTheWorkingFolder) {
  host.cmdLine.Label = "../../etc/x";
  settings->ResolveInstanceSection();
  const CString path = settings->GetLayoutFileName(CAppSettings::kLastLayoutFile);
  EXPECT_EQ(path.Find('/'), -1);
  // Each slash in the label becomes an underscore before the label goes into the file name
  // pattern. The dots stay, but without a separator they are just part of one name.
  EXPECT_EQ(path, ".\\$OrvLast_.._.._etc_x.ini");
}

class OrderServerRotation : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    WriteText("$OrvScsd.dat", Utf16File({"alpha,7001", "beta,7002", "gamma,7003"}));
    // NextOrderServer moves on before it reads. A start of 2, the last of three entries, therefore
    // wraps to 0 and makes alpha the first server.
    settings->SetStartPicker([](int) { return 2; });
  }
  // Stops at the first false from NextOrderServer, so a result shorter than the requested count
  // means the store gave up.
  std::vector<CString> Rotate(int calls) {
    std::vector<CString> used;
    for (int i = 0; i < calls && settings->NextOrderServer(); ++i) {
      CString server;
      server.Format("%s:%u", settings->OrderServerHost, settings->OrderServerPort);
      used.push_back(server);
    }
    return used;
  }
};

TEST_F(OrderServerRotation, TriesEachServerOnceThenCloses) {
  ASSERT_TRUE(settings->LoadServerList());
  // The fourth call finds that the three servers have been used. It returns false and causes one
  // exit, one error and one log line, the last also shown as login progress.
  EXPECT_EQ(Rotate(4), (std::vector<CString>{"alpha:7001", "beta:7002", "gamma:7003"}));
  EXPECT_EQ(host.exits, 1);
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_EQ(host.errors[0], "Rudorar: No order server could be reached.");
  EXPECT_EQ(host.log, std::vector<CString>{"Every order server has been tried."});
  EXPECT_EQ(host.progress, host.log);
}

TEST_F(OrderServerRotation, QuasmireKeepsCycling) {
  host.cmdLine.Quasmire = true;
  ASSERT_TRUE(settings->LoadServerList());
  // Here the list wraps after gamma, so the fifth call gives beta again and no exit is asked for.
  EXPECT_EQ(Rotate(5), (std::vector<CString>{"alpha:7001", "beta:7002", "gamma:7003", "alpha:7001",
                                             "beta:7002"}));
  EXPECT_EQ(host.exits, 0);
}

TEST_F(OrderServerRotation, EmptyListChangesNothing) {
  // The server file is not loaded in this test, so the host's list is empty. The call still
  // reports success, and no attempt is counted.
  EXPECT_TRUE(settings->NextOrderServer());
  EXPECT_EQ(settings->ConnectAttempts, 0);
}

TEST_F(OrderServerRotation, HostLongerThanThirtyCharactersGivesNoServer) {
  host.servers.AddTail(CString(std::string(31, 'h')) + ",7000");
  host.servers.AddTail(CString(std::string(30, 'h')) + ",7001");
  host.servers.AddTail("noport,");
  // With -1 the first call reads entry 0. The 31-character host is refused and leaves a blank host
  // and port 0, the 30-character one just fits, and "noport," fails for want of a port. An
  // unusable entry still returns true, so the caller can go on to the next.
  settings->ServerIndex = -1;
  EXPECT_TRUE(settings->NextOrderServer());
  EXPECT_TRUE(settings->OrderServerHost.IsEmpty());
  EXPECT_EQ(settings->OrderServerPort, 0u);
  EXPECT_TRUE(settings->NextOrderServer());
  EXPECT_EQ(settings->OrderServerHost.GetLength(), 30);
  EXPECT_EQ(settings->OrderServerPort, 7001u);
  EXPECT_TRUE(settings->NextOrderServer());
  EXPECT_TRUE(settings->OrderServerHost.IsEmpty());
}

TEST_F(OrderServerRotation, MissingListClosesUnlessTheServerIsGivenByHand) {
  std::filesystem::remove("$OrvScsd.dat");
  host.cmdLine.ServerParams = true;
  EXPECT_TRUE(settings->LoadServerList());
  EXPECT_EQ(host.exits, 0);
  host.cmdLine.ServerParams = false;
  EXPECT_FALSE(settings->LoadServerList());
  EXPECT_EQ(host.exits, 1);
  // One error after two calls shows that the first call, with ServerParams set, accepted the
  // missing file silently.
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_EQ(host.errors[0], "Rudorar: The server list .\\$OrvScsd.dat is missing.");
}

}  // namespace
