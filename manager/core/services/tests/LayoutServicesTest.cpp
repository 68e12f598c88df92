/*
 * Runs the layout services against real files in a work folder: migration of old settings,
 * starting, saving and opening layouts, backup and restore, connection-event files, the user's
 * profile and messages to local programs. LayoutHost plays the session and records what it is
 * asked in lists, which the tests mostly compare whole, so the order of steps is part of what is
 * checked. Migration depends on the version stored in the values file: a test writes an old
 * version, runs the conversion and reads the keys back from the layout file. File names are mostly
 * relative and resolve inside the work folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "manager/core/services/Formatting.h"
#include "manager/core/services/LayoutServices.h"
#include "manager/core/services/tests/ServicesTestSupport.h"
#include "msglib/admin/StationMaintRqstMsg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "platform/profile/Profile.h"
#include "platform/profile/Utf16TextReader.h"
#include "utility/DateTimeText.h"

namespace fs = std::filesystem;

namespace {

// The same file is reached as "$OrvLast.ini" by WriteFile and in this form by the profile
// functions, so a test may write it one way and read it the other.
constexpr const char* kLayout = ".\\$OrvLast.ini";
constexpr const char* kValues = ".\\$OrvValues.ini";

void WriteFile(const fs::path& path, const std::string& text) {
  // A bare file name has an empty parent path, so "." is passed in its place. The file is written
  // in binary, which keeps line ends as given for later comparison with ReadFile.
  fs::create_directories(path.parent_path().empty() ? "." : path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path) {
  // A file that cannot be opened reads as an empty text, so a comparison with expected content
  // fails without a separate check that it exists.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int Int(const char* section, const char* key, const char* file = kLayout) {
  // -999 is the default for a missing key; expecting it means that the key was not created or has
  // been removed.
  return GetPrivateProfileInt(section, key, -999, file);
}

CString Text(const char* section, const char* key, const char* file = kLayout) {
  return GetProfileText(file, section, key, "<none>");
}

// The conversion overwrites these three keys with the current version when it has run, so a test
// that wants another migration must call this again before the next Run.
void SetPreviousVersion(int major, int minor, int mini) {
  WritePrivateProfileString("SpecialValues", "MajorVersion", FormatC("%d", major).c_str(), kValues);
  WritePrivateProfileString("SpecialValues", "MinorVersion", FormatC("%d", minor).c_str(), kValues);
  WritePrivateProfileString("SpecialValues", "MiniVersion", FormatC("%d", mini).c_str(), kValues);
}

// Records what the layout services ask of the session, in order.
class LayoutHost : public TestServiceHost {
 public:
  CString GetLayoutFileName() const override { return kLayout; }
  CString GetNamedLayout() const override { return named; }
  // The path is both kept, for GetNamedLayout to return, and logged, so its place among the other
  // steps can be checked.
  void SetNamedLayout(const CString& path) override {
    named = path;
    Log("named " + path.Str());
  }
  CString GetInstanceSection() const override { return instanceSection; }
  CString GetAppTitle() const override { return "Rudorar"; }
  void PrepareLayoutSave() override { Log("prepare"); }
  int GetOpenWindowCount() const override { return openWindows; }
  void ShowLayoutProgress(const CString& text, int step) override {
    Log("progress " + std::to_string(step) + " " + text.Str());
  }
  // The pieces are joined without a separator, so the blank after each kind in an expected "118
  // 101 118 " comes from the services.
  void AppendOpenApps(const CString& text) override { openApps += text; }
  void SaveLayoutWindows() override { Log("save windows"); }
  void CloseFramesWithoutSaving() override { Log("close frames"); }
  void ShowSessionTitle() override { Log("title"); }
  void ReloadSettings() override { Log("reload"); }
  void RestoreSavedWindows() override { Log("restore windows"); }
  // The pause is recorded but not taken, which keeps the tests from losing the time.
  void Wait(int ms) override { Log("wait " + std::to_string(ms)); }
  void ShowMessage(const CString& text, const CString& caption, MessageKind kind) override {
    messages.push_back(
        {text, caption, kind == MessageKind::Warning ? CString("warning") : CString("info")});
  }
  // The profile is copied to `shownProfile` before it is replaced, so a test can compare what the
  // services offered with what the user entered. When the dialog is refused, the caller's profile
  // is left untouched.
  bool RunProfileDialog(bool, SUserProfile& profile) override {
    shownProfile = profile;
    if (!confirmProfile) return false;
    profile = editedProfile;
    return true;
  }
  bool HasMainConnection() const override { return connected; }
  // Sets just the source host name and address. The profile test finds both again in the request's
  // origin fields, while its OriginPid comes from elsewhere.
  void StampFromMainConnection(CBaseMsg& msg) const override {
    msg.SourceHostName = "station-host";
    msg.SourceIp = "10.0.0.9";
  }
  void SendToServer(CBaseMsg& msg) override {
    // Requests of other types are dropped without a record. The braces fill SentProfile by
    // position, so a field added or moved there must be changed here as well.
    if (auto* request = dynamic_cast<CStationMaintRqstMsg*>(&msg)) {
      sentProfiles.push_back({request->MsgVersion, request->Action, request->Station, request->Name,
                              request->City, request->Country, request->UpdateFields,
                              request->OriginPid, request->OriginHostName, request->OriginIp});
    }
  }
  std::vector<SLocalProgram> GetLocalPrograms() const override { return programs; }

  // A local program of `kind` whose messages are recorded as "kind:action:value".
  void AddProgram(int kind, LinkStates state = LinkStates::Ok) {
    SLocalProgram program;
    program.Kind = kind;
    program.State = state;
    // The callback holds a pointer to this host, so a copy of the program must not be used after
    // the host is gone. A message that is not a CGeneralMsg is recorded with action -1 and an
    // empty value.
    program.Send = [this, kind](CBaseMsg& msg) {
      auto* general = dynamic_cast<CGeneralMsg*>(&msg);
      sent.push_back(std::to_string(kind) + ":" + std::to_string(general ? general->Action : -1) +
                     ":" + (general ? general->Value.Str() : std::string()));
      return true;
    };
    programs.push_back(program);
  }
  void Log(const std::string& step) { calls.push_back(step); }

  CString named;
  CString instanceSection;
  int openWindows = 0;
  CString openApps;
  std::vector<std::string> calls;
  std::vector<std::string> sent;
  std::vector<SLocalProgram> programs;
  struct Message {
    CString text, caption, kind;
  };
  std::vector<Message> messages;
  bool connected = true;
  bool confirmProfile = true;
  SUserProfile shownProfile;
  SUserProfile editedProfile;
  struct SentProfile {
    int MsgVersion;
    char Action;
    CString Station, Name, City, Country;
    int UpdateFields;
    CString OriginPid, OriginHostName, OriginIp;
  };
  std::vector<SentProfile> sentProfiles;
};

// The members are built in the order declared: the folder exists before the services are made, and
// it is torn down after the host and the services are gone.
class LayoutServices : public LanguagePackSuite {
 protected:
  LayoutServices() { layouts.SetServiceHost(&host); }

  WorkFolder folder;
  LayoutHost host;
  CLayoutServices layouts;
};

// ---- Migration

TEST_F(LayoutServices, AFreshInstallationMigratesOnceAndRecordsTheVersion) {
  // No version is stored yet, so the defaults are written and 10.2.0 is recorded. The closing
  // quantity is the opening one with its sign turned.
  layouts.GetConversion().Run();
  EXPECT_EQ(Int("SpecialValues", "MajorVersion", kValues), 10);
  EXPECT_EQ(Int("SpecialValues", "MinorVersion", kValues), 2);
  EXPECT_EQ(Int("SpecialValues", "MiniVersion", kValues), 0);
  EXPECT_EQ(Int("VUR-General", "QtyToOpen"), 1000);
  EXPECT_EQ(Int("VUR-General", "QtyToClose"), -1000);
  EXPECT_EQ(Int("Chart-0", "ChartType"), 6);
  EXPECT_EQ(Int("Chart-0", "BS_Interval"), 1);
  EXPECT_EQ(Int("VUR-LevelTwo", "RouteType"), 0);

  // A null value deletes the key. The second Run finds the current version, so it neither brings
  // the two deleted keys back nor converts the old chart type written here.
  WritePrivateProfileString("VUR-General", "QtyToOpen", nullptr, kLayout);
  WritePrivateProfileString("Chart-0", "DefaultChartType", "1", kLayout);
  WritePrivateProfileString("VUR-LevelTwo", "RouteType", nullptr, kLayout);
  layouts.GetConversion().Run();
  EXPECT_EQ(Int("VUR-General", "QtyToOpen"), -999);
  EXPECT_EQ(Int("Chart-0", "DefaultChartType"), 1);
  EXPECT_EQ(Int("VUR-LevelTwo", "RouteType"), -999);
}

TEST_F(LayoutServices, ChartSettingsByPreviousVersion) {
  // 3.0.12 is the last version here that is migrated and 3.0.13 the first that is not. The old
  // interval is an index: 0, 1, 2, 3 and 5 become 1, 5, 10, 15 and 60, while 4 means 30 in 3.0.12
  // but 60 in 3.0.11. An unknown index such as 9 is kept. Old types 1 and 2 become 11 and 12,
  // which also pass unchanged, and 0 and 7 become 6.
  const struct {
    int version[3];
    int oldType, oldInterval;
    int chartType, interval;  // -999: not migrated
  } cases[] = {
      {{3, 0, 12}, 0, 4, 6, 30}, {{3, 0, 11}, 0, 4, 6, 60},  {{3, 0, 13}, 0, 4, -999, -999},
      {{2, 5, 0}, 1, 0, 11, 1},  {{2, 5, 0}, 2, 1, 12, 5},   {{2, 5, 0}, 11, 2, 11, 10},
      {{2, 5, 0}, 7, 3, 6, 15},  {{2, 5, 0}, 12, 5, 12, 60}, {{2, 5, 0}, 6, 9, 6, 9},
  };
  for (const auto& c : cases) {
    // A null key deletes the whole section. Otherwise the new keys of the first two cases would
    // still be there when the third expects none.
    WritePrivateProfileString("Chart-0", nullptr, nullptr, kLayout);
    WritePrivateProfileString("Chart-0", "DefaultChartType", FormatC("%d", c.oldType).c_str(),
                              kLayout);
    WritePrivateProfileString("Chart-0", "DefaultBarInterval", FormatC("%d", c.oldInterval).c_str(),
                              kLayout);
    WritePrivateProfileString("Chart-0", "DefaultBarBarType", "3", kLayout);
    SetPreviousVersion(c.version[0], c.version[1], c.version[2]);
    layouts.GetConversion().Run();
    EXPECT_EQ(Int("Chart-0", "ChartType"), c.chartType) << c.version[2] << " " << c.oldType;
    EXPECT_EQ(Int("Chart-0", "BS_Interval"), c.interval) << c.version[2] << " " << c.oldInterval;
    // After a migration the bar type has moved to its new key, and the old type and interval keys
    // are gone.
    if (c.chartType != -999) {
      EXPECT_EQ(Int("Chart-0", "BS_BarType"), 3);
      EXPECT_EQ(Int("Chart-0", "DefaultChartType"), -999);
      EXPECT_EQ(Int("Chart-0", "DefaultBarInterval"), -999);
    }
  }
}

TEST_F(LayoutServices, ChartFilesAreMigratedInTheirOwnSection) {
  // The section is called Chart-X, not Chart-0, so the conversion has to take the name from the
  // file. The text file holds the same old key but another extension, and must stay as it is.
  WriteFile("Charts/one.chr", "[Chart-X]\nDefaultChartType=2\nDefaultBarInterval=3\n");
  WriteFile("Charts/notes.txt", "[Chart-X]\nDefaultChartType=2\n");
  SetPreviousVersion(3, 0, 0);
  layouts.GetConversion().Run();
  EXPECT_EQ(Int("Chart-X", "ChartType", "Charts/one.chr"), 12);
  EXPECT_EQ(Int("Chart-X", "BS_Interval", "Charts/one.chr"), 15);
  EXPECT_EQ(Int("Chart-X", "DefaultChartType", "Charts/notes.txt"), 2);
  EXPECT_EQ(Int("Chart-X", "ChartType", "Charts/notes.txt"), -999);
}

TEST_F(LayoutServices, RouteSettingsByPreviousVersion) {
  WritePrivateProfileString("VUR-Misc", "RouteToEcn", "0", kLayout);
  WritePrivateProfileString("VUR-LevelTwo", "HyperRouting", "1", kLayout);
  // 3.1.1 is just past the limit, so the old keys survive this run and serve as input for the run
  // with 3.1.0 below.
  SetPreviousVersion(3, 1, 1);
  layouts.GetConversion().Run();
  EXPECT_EQ(Int("VUR-LevelTwo", "RouteType"), -999);
  EXPECT_EQ(Int("VUR-Misc", "RouteToEcn"), 0);

  SetPreviousVersion(3, 1, 0);
  layouts.GetConversion().Run();
  // The old pair 0 and 1 gives -1, not the 0 that a fresh installation gets, and both old keys are
  // removed.
  EXPECT_EQ(Int("VUR-LevelTwo", "RouteType"), -1);
  EXPECT_EQ(Int("VUR-Misc", "RouteToEcn"), -999);
  EXPECT_EQ(Int("VUR-LevelTwo", "HyperRouting"), -999);
}

TEST_F(LayoutServices, OldOrderEntryPricesBecomeTodaysKeys) {
  // One old quantity feeds three keys: 500 to open, -500 to close and 500 as increment. A price of
  // "STP LMT" is split into a stop flag and the old limit in parentheses, so "12.5" becomes
  // "(12.5)" and its own key disappears. "MKT" is carried over as it stands.
  WritePrivateProfileString("VUR-General", "Qty", "500", kLayout);
  WritePrivateProfileString("VUR-General", "BuyPrice", "MKT", kLayout);
  WritePrivateProfileString("VUR-General", "SellPrice", "STP LMT", kLayout);
  WritePrivateProfileString("VUR-General", "SellLimit", "12.5", kLayout);
  SetPreviousVersion(2, 0, 9);
  layouts.GetConversion().Run();
  EXPECT_EQ(Int("VUR-General", "QtyToOpen"), 500);
  EXPECT_EQ(Int("VUR-General", "QtyToClose"), -500);
  EXPECT_EQ(Int("VUR-General", "QtyToInc"), 500);
  EXPECT_EQ(Text("VUR-General", "BuyPrice"), "MKT");
  EXPECT_EQ(Int("VUR-General", "BuyInc"), 0);
  EXPECT_EQ(Int("VUR-General", "SellStp"), 1);
  EXPECT_EQ(Text("VUR-General", "SellPrice"), "(12.5)");
  EXPECT_EQ(Text("VUR-General", "SellLimit"), "<none>");

  // An opening quantity under today's key is not overwritten, and the old prices are not converted
  // again either: the buy side now reads "STP LMT" but gets no stop flag.
  WritePrivateProfileString("VUR-General", "QtyToOpen", "77", kLayout);
  WritePrivateProfileString("VUR-General", "BuyPrice", "STP LMT", kLayout);
  SetPreviousVersion(2, 0, 9);
  layouts.GetConversion().Run();
  EXPECT_EQ(Int("VUR-General", "QtyToOpen"), 77);
  EXPECT_EQ(Int("VUR-General", "BuyStp"), -999);
}

// ---- Layouts

TEST_F(LayoutServices, TheStartingLayoutIsPutInPlaceMigratedAndTakenBack) {
  WriteFile("start.ini", "[Chart-0]\nDefaultChartType=1\n");
  WritePrivateProfileString("General", "StartingLayout", "start.ini", kValues);
  layouts.ApplyStartingLayout();
  EXPECT_EQ(host.named, "start.ini");
  EXPECT_EQ(Int("Chart-0", "ChartType"), 11);
  // The old type 1 is converted in the working layout file and the result is copied back, so the
  // starting file holds 11 as well.
  EXPECT_EQ(Int("Chart-0", "ChartType", "start.ini"), 11);
}

TEST_F(LayoutServices, AMissingStartingLayoutLeavesTheLayoutFileAndStillMigrates) {
  WriteFile("$OrvLast.ini", "[Mine]\nKey=1\n");
  // With an instance section set, the starting layout is read from that section instead of
  // "General".
  host.instanceSection = "Instance-2";
  WritePrivateProfileString("Instance-2", "StartingLayout", "missing.ini", kValues);
  layouts.ApplyStartingLayout();
  EXPECT_EQ(Int("Mine", "Key"), 1);
  EXPECT_EQ(Int("SpecialValues", "MajorVersion", kValues), 10);
  // The copy back still takes place, so the missing file now exists with the content of the
  // untouched layout file.
  EXPECT_EQ(Int("Mine", "Key", "missing.ini"), 1);
}

TEST_F(LayoutServices, SavingALayoutAsksEachProgramToSaveItsPart) {
  host.AddProgram(118);
  host.AddProgram(101);
  host.AddProgram(118);
  host.AddProgram(119);
  host.openWindows = 4;
  layouts.SaveNamedLayout("mine.ini");
  EXPECT_EQ(host.named, "mine.ini");
  // Programs of kind 118 are numbered 1, 2 in the order they are listed, while the others get 0.
  // Kind 119 is asked to save too but is left out of the open programs below.
  EXPECT_EQ(host.sent, (std::vector<std::string>{"118:28:1", "101:28:0", "118:28:2", "119:28:0"}));
  EXPECT_EQ(host.openApps, "118 101 118 ");
  // No "save windows" step appears while local programs have been asked to save; compare the next
  // test, where there are none.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"named mine.ini", "prepare",
                                                  "progress 125 " + LoadResText(6595).Str()}));
}

TEST_F(LayoutServices, WithoutLocalProgramsTheWindowsSaveAtOnce) {
  layouts.SaveNamedLayout("mine.ini");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"named mine.ini", "prepare", "save windows"}));
  // Kinds 0, 109 and 119 add nothing, so 135 stands alone in the list.
  layouts.AddOpenAppKind(0);
  layouts.AddOpenAppKind(109);
  layouts.AddOpenAppKind(119);
  layouts.AddOpenAppKind(135);
  EXPECT_EQ(host.openApps, "135 ");
}

TEST_F(LayoutServices, OpeningALayoutClosesEverythingAndRestoresItsWindows) {
  host.AddProgram(101);
  host.AddProgram(119);
  WriteFile("layouts/desk.ini", "[Chart-0]\nDefaultChartType=2\n");
  layouts.OpenLayoutFile("layouts/desk.ini");
  EXPECT_EQ(host.sent, std::vector<std::string>{"101:1:NoSave"});
  // The frames are closed and given time before the new name is set, and the settings are reloaded
  // before the windows are restored from them.
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"close frames", "wait 500", "named layouts/desk.ini",
                                      "title", "reload", "restore windows"}));
  EXPECT_EQ(Int("Chart-0", "ChartType"), 12);
  // As with a starting layout, the migrated content also goes back into the file that was opened:
  // type 2 has become 12 in both.
  EXPECT_EQ(Int("Chart-0", "ChartType", "layouts/desk.ini"), 12);
}

// ---- Backup and restore

TEST_F(LayoutServices, BackupAndRestoreTakeEverySettingsFileAndFolder) {
  // One file for each kind of name that belongs to the settings; "other.bin" below is the
  // counterexample that must stay behind.
  const std::vector<std::string> files = {"$OrvLast.ini", "$OrvSpreads.dat", "$OrvLog.txt",
                                          "a.chr",        "b.ftr",           "c.lyt",
                                          "d.stk",        "e.bsk",           "f.idx"};
  for (const auto& name : files) WriteFile(name, "content of " + name);
  WriteFile("other.bin", "not a settings file");
  WriteFile("Charts/ibm.chr", "chart");
  WriteFile("Layouts/desk.ini", "desk");
  const fs::path backup = fs::path(folder.Path()) / "backup";
  fs::create_directory(backup);

  EXPECT_TRUE(layouts.BackupSettings(backup.string()));
  for (const auto& name : files) EXPECT_EQ(ReadFile(backup / name), "content of " + name);
  EXPECT_FALSE(fs::exists(backup / "other.bin"));
  EXPECT_EQ(ReadFile(backup / "Charts" / "ibm.chr"), "chart");
  // This folder is made in the backup although the source has none.
  EXPECT_TRUE(fs::is_directory(backup / "Filters"));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, LoadResText(3185));
  EXPECT_EQ(host.messages[0].kind, "info");

  // A second, empty work folder takes over, so the files read below can come just from the backup.
  // The first folder must still exist, as the backup lies inside it.
  WorkFolder fresh;
  EXPECT_TRUE(layouts.RestoreSettings(backup.string()));
  for (const auto& name : files) EXPECT_EQ(ReadFile(name), "content of " + name);
  EXPECT_EQ(ReadFile("Layouts/desk.ini"), "desk");
  EXPECT_TRUE(fs::is_directory("Stocks"));
  EXPECT_EQ(host.messages.back().text, LoadResText(3187));
}

TEST_F(LayoutServices, ABackupThatCannotBeWrittenIsReported) {
  WriteFile("$OrvLast.ini", "x");
  // A plain file stands where the target folder should be, so nothing can be copied beneath it.
  // The failure shows in the return value and in one warning.
  WriteFile("not-a-folder", "x");
  EXPECT_FALSE(layouts.BackupSettings((fs::path(folder.Path()) / "not-a-folder").string()));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, LoadResText(3184));
  EXPECT_EQ(host.messages[0].kind, "warning");
  EXPECT_EQ(host.messages[0].caption, "Rudorar");
}

// ---- Connection-event files

TEST_F(LayoutServices, ConnectionEventLines) {
  const OrvTime t = 1700000000;
  // Built from the same number with the shared time functions, so no time zone is written into the
  // expected lines.
  const CString time = CFormatting::FormatTimeText(TimeToText(t));
  // The event number picks the resource word, with 2886 for a number that is not known, such as
  // 217. Everything after the second comma is kept, its own commas included. A line without commas
  // gets an empty time, the same fallback word and then its whole text.
  const struct {
    std::string line;
    std::string expected;
  } cases[] = {
      {"1700000000,1,ok", time.Str() + "," + LoadResText(3190).Str() + ",ok"},
      {"1700000000,116,a,b", time.Str() + "," + LoadResText(3208).Str() + ",a,b"},
      {"1700000000,201,", time.Str() + "," + LoadResText(3209).Str() + ","},
      {"1700000000,217,x", time.Str() + "," + LoadResText(2886).Str() + ",x"},
      {"garbage", "," + LoadResText(2886).Str() + ",garbage"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CLayoutServices::FormatConnectionEvent(c.line), c.expected) << c.line;
  }
  const CString longLine = "1,1," + CString(std::string(3000, 'x'));
  // The event text is cut to 1023 characters. Comparing with the same line without a text leaves
  // the length of time and word out of the sum.
  EXPECT_EQ(CLayoutServices::FormatConnectionEvent(longLine).GetLength(),
            CLayoutServices::FormatConnectionEvent("1,1,").GetLength() + 1023);
}

TEST_F(LayoutServices, AConvertedConnectionFileNeverReplacesItsInput) {
  // The blank line between the events is dropped, so two lines come out, while the input must
  // remain byte for byte.
  WriteFile("events.con", "1700000000,1,first\n\n1700000000,2,second\n");
  const CString output = layouts.CopyConnectionFile("events.con");
  EXPECT_EQ(output, "events_con.txt");
  std::vector<CString> lines;
  ASSERT_TRUE(ReadUtf16TextFile("events_con.txt", lines));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].Find(LoadResText(3190)), -1);
  EXPECT_EQ(ReadFile("events.con"), "1700000000,1,first\n\n1700000000,2,second\n");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].text.Find("events_con.txt"), -1);
  EXPECT_EQ(host.messages[0].caption, LoadResText(3189));

  // The ".con" here belongs to the folder. Replacing it there would give a wrong path, so a file
  // name without that ending gets "_con.txt" added at its end instead.
  WriteFile("sub.con/events.log", "1700000000,3,x\n");
  EXPECT_EQ(layouts.CopyConnectionFile("sub.con/events.log"), "sub.con/events.log_con.txt");
  EXPECT_EQ(ReadFile("sub.con/events.log"), "1700000000,3,x\n");
  EXPECT_TRUE(fs::exists("sub.con/events.log_con.txt"));

  EXPECT_EQ(layouts.CopyConnectionFile("missing.con"), "");
  EXPECT_EQ(layouts.CopyConnectionFile(""), "");
  // The two messages belong to the two conversions that worked; a missing or empty name returns an
  // empty text without telling the user.
  EXPECT_EQ(host.messages.size(), 2u);
}

// ---- The user's profile

TEST_F(LayoutServices, TheConfirmedProfileGoesToTheServer) {
  host.station.Name = "Ann";
  host.station.City = "Oslo";
  host.editedProfile = {"Ann B", "ann@example.com", "Bergen", "", "NO"};
  layouts.EditUserProfile(true);
  EXPECT_EQ(host.shownProfile.Name, "Ann");
  EXPECT_EQ(host.shownProfile.City, "Oslo");
  ASSERT_EQ(host.sentProfiles.size(), 1u);
  const LayoutHost::SentProfile& sent = host.sentProfiles[0];
  EXPECT_EQ(sent.MsgVersion, 556);
  EXPECT_EQ(sent.Action, 'C');
  EXPECT_EQ(sent.Station, "TRADER1");
  EXPECT_EQ(sent.Name, "Ann B");
  EXPECT_EQ(sent.City, "Bergen");
  EXPECT_EQ(sent.Country, "NO");
  // The mask checks this one bit and leaves the others open.
  EXPECT_EQ(sent.UpdateFields & 0x01, 0x01);
  EXPECT_EQ(sent.OriginPid, "TRADER1");
  EXPECT_EQ(sent.OriginHostName, "station-host");
  EXPECT_EQ(sent.OriginIp, "10.0.0.9");

  // Neither a lost connection nor a cancelled dialog sends anything, so the count stays at the one
  // request from above. The connection is put back before the cancel, so that each reason is tried
  // by itself.
  host.connected = false;
  layouts.EditUserProfile(true);
  host.connected = true;
  host.confirmProfile = false;
  layouts.EditUserProfile(false);
  EXPECT_EQ(host.sentProfiles.size(), 1u);
}

// ---- Broadcasts

TEST_F(LayoutServices, ClosingWithoutSavingLeavesTheDdeProgramRunning) {
  // Having no local programs is not an error: the frames close and nothing is sent.
  layouts.CloseAllWithoutSaving();
  EXPECT_TRUE(host.sent.empty());
  EXPECT_EQ(host.calls, std::vector<std::string>{"close frames"});
  host.AddProgram(101);
  host.AddProgram(119);
  host.AddProgram(118);
  layouts.CloseAllWithoutSaving();
  EXPECT_EQ(host.sent, (std::vector<std::string>{"101:1:NoSave", "118:1:NoSave"}));
}

TEST_F(LayoutServices, RelaysSkipTheSendersKindAndTheOrderWindowGroup) {
  for (int kind : {101, 102, 135, 118, 120}) host.AddProgram(kind);
  // A second program of kind 120 that is linked but not yet in the Ok state. It gets nothing,
  // which is why 120 appears once in each list.
  host.AddProgram(120, LinkStates::Connected);
  CGeneralMsg link;
  link.Action = 45;
  link.Value = "IBM";
  // Kinds 101, 102 and 135 count as one group, so a message from 101 skips all three. One from 118
  // below skips just its own kind.
  layouts.SendToOtherLocalKinds(link, 101);
  EXPECT_EQ(host.sent, (std::vector<std::string>{"118:45:IBM", "120:45:IBM"}));
  host.sent.clear();
  layouts.SendToOtherLocalKinds(link, 118);
  EXPECT_EQ(host.sent,
            (std::vector<std::string>{"101:45:IBM", "102:45:IBM", "135:45:IBM", "120:45:IBM"}));
}

}  // namespace
