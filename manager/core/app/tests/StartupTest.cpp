/*
 * Checks how the application starts: choice and loading of the language pack, command line
 * switches, admission beside a running instance, and which messages lead to idle work. Most tests
 * use a fixture that builds a headless screen, the global state and the application, in that
 * order, with a lock folder for the instance guard. Settings travel through ini files: a test
 * writes them, runs a startup step and reads the outcome back. The command line is read before an
 * instance is admitted or the special values are recorded.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "manager/core/app/ZevIdavApp.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "manager/rudorar/StationWindows.h"
#include "platform/profile/Profile.h"
#include "platform/profile/tests/TempFolder.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/SingleInstanceGuard.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "socketlib/SocketMessages.h"

namespace {

// Numbers outside 0 to 2 fall back to English, above and below the range: 3 and -1 both give "ENG"
// and "MgrRes_ENG".
TEST(StartupLanguage, LanguageNumberPicksThePack) {
  const struct {
    int number;
    const char* code;
    const char* library;
  } cases[] = {{0, "ENG", "MgrRes_ENG"},
               {1, "POR", "MgrRes_POR"},
               {2, "CHI", "MgrRes_CHI"},
               {3, "ENG", "MgrRes_ENG"},
               {-1, "ENG", "MgrRes_ENG"}};
  for (const auto& c : cases) {
    const CZevIdavApp::SLanguage language = CZevIdavApp::ChooseLanguage(c.number);
    EXPECT_STREQ(language.code, c.code) << c.number;
    EXPECT_STREQ(language.library, c.library) << c.number;
  }
}

// A start in a folder of its own, with a lock folder of its own and the screen's pack.
class Startup : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    m_screen = std::make_unique<HeadlessScreen>();
    m_global = std::make_unique<CGlobal>();
    RegisterStationWindows(m_global->WindowRegistry);
    m_app = std::make_unique<CZevIdavApp>(*m_global);
    m_lockFolder = (std::filesystem::current_path() / "locks").string();
    std::filesystem::create_directory(m_lockFolder.Str());
    // Replaces the mode instead of adding to it, so group and others lose whatever access the
    // umask left them.
    std::filesystem::permissions(m_lockFolder.Str(), std::filesystem::perms::owner_all);
    m_app->SetInstanceFolder(m_lockFolder);
  }
  void TearDown() override {
    // The application was built on a reference to the global state, so it goes first. The explicit
    // resets also end all three objects before the base class's TearDown runs, which the fixture's
    // destructor would be too late for.
    m_app.reset();
    m_global.reset();
    m_screen.reset();
    TempFolderTest::TearDown();
  }
  // The default "(none)" tells a key that is absent from one that holds "0" or another value.
  static CString Special(const char* key) {
    return GetProfileText(".\\$OrvValues.ini", "SpecialValues", key, "(none)");
  }

  // Declared in the order of creation, so that destruction by the fixture alone also runs
  // application, global state, screen.
  std::unique_ptr<HeadlessScreen> m_screen;
  std::unique_ptr<CGlobal> m_global;
  std::unique_ptr<CZevIdavApp> m_app;
  CString m_lockFolder;
};

// Language 1 asks for the Portuguese pack. Error 2 is the system's "file not found", and Find
// gives -1 when the text is not in the box.
TEST_F(Startup, AMissingPackIsTheLoadFailureAndEndsWithAFailureStatus) {
  WritePrivateProfileString("General", "Language", "1", ".\\$OrvGlobal.ini");
  EXPECT_FALSE(m_app->LoadLanguagePack());
  EXPECT_EQ(m_app->GetExitCode(), 1);
  // Has to be an ASSERT, because back() below needs at least one box.
  ASSERT_FALSE(m_screen->Dialogs().Boxes().empty());
  EXPECT_NE(m_screen->Dialogs().Boxes().back().text.Find("Resource DLL load failed with error 2:"),
            -1);
}

TEST_F(Startup, TheEnglishPackLoadsWithoutKeywordMaps) {
  // Number 3 reaches the English pack through the fallback, not through its own number 0.
  WritePrivateProfileString("General", "Language", "3", ".\\$OrvGlobal.ini");
  ASSERT_TRUE(m_app->LoadLanguagePack());
  EXPECT_EQ(m_global->GetLanguageCode(), "ENG");
  EXPECT_EQ(LoadResText(3259), "Rudorar");
}

// Values are stored in upper case: "trader7" is read back as "TRADER7". The second read, on the
// same application, shows that a given /OriginPid wins over the default left by the first.
TEST_F(Startup, OriginPidDefaultsToPid) {
  const char* argv[] = {"rudorar", "/Pid:trader7"};
  m_app->ReadCommandLine(2, argv);
  EXPECT_EQ(m_global->CmdLine.OriginPid, "TRADER7");
  const char* given[] = {"rudorar", "/Pid:trader7", "/OriginPid:desk2"};
  m_app->ReadCommandLine(3, given);
  EXPECT_EQ(m_global->CmdLine.OriginPid, "DESK2");
}

TEST_F(Startup, SpecialValuesRecordTheCompanionSwitches) {
  const char* values = ".\\$OrvValues.ini";
  // Marks as an earlier run would leave them. With just /ListOE given, recording must remove these
  // five keys, not merely leave them unset.
  for (const char* key : {"Echo", "Kelpton", "Rodamore", "PexQuote", "SymCode"}) {
    WritePrivateProfileString("SpecialValues", key, "1", values);
  }
  const char* argv[] = {"rudorar", "/ListOE"};
  m_app->ReadCommandLine(2, argv);
  m_app->RecordSpecialValues();
  EXPECT_EQ(Special("ListOE"), "1");
  for (const char* key : {"SymCode", "Echo", "Kelpton", "Rodamore", "PexQuote"}) {
    EXPECT_EQ(Special(key), "(none)") << key;
  }
}

TEST_F(Startup, MultiRunsBesideAnotherAndSaysSo) {
  // Holds the claim under the same name and lock folder as the application, so AdmitInstance meets
  // an instance that is already running.
  CSingleInstanceGuard first(CZevIdavApp::kInstanceName, m_lockFolder);
  ASSERT_EQ(first.TryClaim(), CSingleInstanceGuard::Claim::kFirst);
  const char* argv[] = {"rudorar", "/Multi"};
  m_app->ReadCommandLine(2, argv);
  EXPECT_TRUE(m_app->AdmitInstance());
  EXPECT_EQ(Special("Multi"), "1");
}

TEST_F(Startup, ASingleRunClearsTheMultiMarkOfAnEarlierRun) {
  WritePrivateProfileString("SpecialValues", "Multi", "1", ".\\$OrvValues.ini");
  // A count of zero with a null argv stands for a start without switches.
  m_app->ReadCommandLine(0, nullptr);
  EXPECT_TRUE(m_app->AdmitInstance());
  EXPECT_EQ(Special("Multi"), "(none)");
}

TEST_F(Startup, ASecondInstanceHandsOverToTheFirst) {
  CSingleInstanceGuard first(CZevIdavApp::kInstanceName, m_lockFolder);
  ASSERT_EQ(first.TryClaim(), CSingleInstanceGuard::Claim::kFirst);
  // Atomic, so that the callback may count from another thread without a data race.
  std::atomic<int> activations{0};
  ASSERT_TRUE(first.ListenForActivation([&activations](const CString& request) {
    if (request == CZevIdavApp::kActivateRequest) ++activations;
  }));
  m_app->ReadCommandLine(0, nullptr);
  EXPECT_FALSE(m_app->AdmitInstance());
  // Read with no wait, so the request must have reached the listener by the time AdmitInstance
  // returns; exactly one is expected.
  EXPECT_EQ(activations.load(), 1);
}

TEST_F(Startup, TheFirstInstanceHearsAShutdownRequest) {
  m_app->ReadCommandLine(0, nullptr);
  ASSERT_TRUE(m_app->AdmitInstance());
  // The request finds the running instance through the lock folder alone, and succeeds because the
  // application admitted above is listening.
  EXPECT_TRUE(CZevIdavApp::RequestShutdown(m_lockFolder));
}

TEST_F(Startup, NetworkTrafficAndTicksNeverStartTheIdleUpdate) {
  const struct {
    UINT message;
    bool idle;
  } cases[] = {{WM_TIMER, false},           {WM_SOCKET_NOTIFY, false},
               {WM_SOCKET_RECEIVED, false}, {WM_DRAIN_RECEIVED_QUEUE, false},
               {WM_KEYDOWN, true},          {WM_LBUTTONUP, true}};
  for (const auto& c : cases) {
    MSG msg{};
    msg.message = c.message;
    // The comparison with FALSE turns the BOOL into a bool, so any nonzero result counts as idle.
    EXPECT_EQ(m_app->IsIdleMessage(&msg) != FALSE, c.idle) << c.message;
  }
}

}  // namespace
