#pragma once
// A session under test: its own working folder, a manual clock, the GUI loop, the English
// language pack, scripted message boxes, the central object and, as a test needs them, the
// loopback order server (TLS with a certificate authority of the test's own) and quote server on
// the same loop, and the main frame. Everything is stopped and removed at the end.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "platform/base/Time.h"
#include "platform/loop/MsgLoop.h"
#include "platform/ui/frames/DocTemplate.h"
#include "platform/ui/services/ScriptedDialogService.h"
#include "socketlib/TlsContext.h"
#include "socketlib/tests/TestCertificates.h"
#include "testsupport/TempFolder.h"
#include "tools/OrderServer.h"
#include "tools/QuoteServer.h"

// A window that notes the numbers it was saved under.
class CSavedFrame : public CBaseFrame {
 public:
  CSavedFrame(int kind, std::vector<int>& saved) : CBaseFrame(kind), m_saved(saved) {
    Create(nullptr, "Saved");
  }
  void SaveInstance(int number) override { m_saved.push_back(number); }

 private:
  std::vector<int>& m_saved;
};

// A station whose restricted flag is clear, which the program's own central object never is:
// what such a station shows can be tried only on this one.
class COpenStationGlobal : public CGlobal {
 public:
  bool IsRestrictedStation() const override { return false; }
};

class SessionTest : public ::testing::Test {
 protected:
  static constexpr const char* kUser = "TRADER1";
  static constexpr const char* kPassword = "s3cret";

  void SetUp() override;
  void TearDown() override;
  // The central object the session runs on; a test of another kind of station gives its own.
  virtual std::unique_ptr<CGlobal> MakeGlobal() { return std::make_unique<CGlobal>(); }

  // An order server on a system-chosen port (TLS unless `tls` is false), named on the command
  // line as "ServerParams" does.
  COrderServer& UseOrderServer(bool tls = true);
  // A quote server on a system-chosen port, named on the command line.
  CQuoteServer& UseQuoteServer(int updatesPerSecond = 0);
  // The user and password on the command line.
  void GiveCredentials(const char* password = kPassword);
  // The main frame, created; StartSession runs its start-up (listen socket, log, login, timers).
  CMainFrame& MainFrame();
  void StartSession();
  // Pumps the loop in real time, the manual clock standing still, until `done` holds.
  bool WaitFor(const std::function<bool()>& done, std::int64_t limitMs = 30000);
  // Moves the manual clock on, firing every timer at its deadline in order.
  void Advance(std::int64_t ms);
  bool LoggedIn();
  // The log's records as text (UTF-8), one per line.
  std::vector<std::string> LogLines() const;
  bool LogHas(const std::string& part) const;
  const std::filesystem::path& Folder() const { return m_folder; }

  ManualClock m_clock;
  std::unique_ptr<CMsgLoop> m_loop;
  ScriptedDialogService m_dialogs;
  sockettest::CTestCertificates m_certs;
  TlsContextPtr m_serverTls;
  std::unique_ptr<CGlobal> m_global;
  // The templates of the window kinds RegisterTestWindows registered.
  std::vector<std::unique_ptr<CDocTemplate>> m_templates;
  std::unique_ptr<COrderServer> m_orderServer;
  std::unique_ptr<CQuoteServer> m_quoteServer;

 private:
  std::unique_ptr<CWorkFolder> m_work;
  std::filesystem::path m_folder;
  CMainFrame* m_frame = nullptr;
};

// The windows the program's sessions register, defined once in every program that links the
// fixture (orv_test_windows in CMake): the whole station's, or the core's and those of the folders
// its tests open, so that a window folder's program links only the windows it works with.
void RegisterTestWindows(CWindowRegistry& registry);

// The log file's text, decoded from UTF-16LE.
std::string ReadUtf16File(const std::filesystem::path& path);

// A generic message as a connection hands it over: the received frame of `msg`.
std::unique_ptr<CBaseMsg> Received(CBaseMsg& msg);
