/*
 * Sets up one whole session inside a test and takes it down again. The clock, the resource module
 * and the dialog service are process-wide hooks, filled in SetUp and cleared in TearDown. The test
 * servers run on the same loop as the session, so nothing is answered until a test pumps it
 * through WaitFor or Advance. Servers and credentials reach the session through the command-line
 * fields of the central object, so give them before StartSession.
 */
#include "manager/core/session/tests/SessionTestSupport.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "manager/core/app/BaseDoc.h"
#include "manager/core/app/KindTemplates.h"
#include "manager/core/session/LogFile.h"
#include "platform/base/Utf.h"
#include "platform/loop/ManualClockPump.h"
#include "platform/profile/Profile.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/DialogService.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "socketlib/DataSocket.h"

void SessionTest::SetUp() {
  m_work = std::make_unique<CWorkFolder>("orv-session");
  ASSERT_FALSE(m_work->Path().empty());
  m_folder = m_work->Path();
  SetClock(&m_clock);
  m_loop = std::make_unique<CMsgLoop>();
  // Read once per process: every test starts a session, and the pack never changes meanwhile.
  static ResLoadError packError;
  // A failed load is not tried again: the null pointer stays, and so does the static error text,
  // so later tests report the same cause.
  static const std::shared_ptr<const ResourceCatalog> pack =
      LoadResourceModule("MgrRes_ENG", &packError);
  ASSERT_TRUE(pack) << packError.text;
  SetResourceModule(pack);
  SetDialogService(&m_dialogs);
  ResetInputState();
  ASSERT_TRUE(m_certs.Ok());
  m_serverTls =
      CreateTlsServerContext(m_certs.ServerCertFile().c_str(), m_certs.ServerKeyFile().c_str());
  ASSERT_TRUE(m_serverTls);
  m_global = MakeGlobal();
  m_global->SetTlsCaFile(m_certs.CaFile().c_str());
  m_global->SetProgramArguments({"rudorar", "/ServerParams"});
  RegisterTestWindows(m_global->WindowRegistry);
  for (const SKindTemplate& row : KindTemplates()) {
    const CWindowRegistry::SKindClasses classes = m_global->WindowRegistry.KindClasses(row.kind);
    // A program that links few windows has no frame class for the other kinds, and those get no
    // template. The main frame is created directly by MainFrame().
    if (!classes.frame || row.kind == CMainFrame::kKind) continue;
    m_templates.push_back(std::make_unique<CMultiDocTemplate>(row.resource, RUNTIME_CLASS(CBaseDoc),
                                                              classes.frame, classes.view));
    m_global->SetKindTemplate(row.kind, m_templates.back().get());
  }
}

void SessionTest::TearDown() {
  // A scripted answer nobody asked for means the dialog or box the test meant never came up.
  EXPECT_FALSE(m_dialogs.HasUnusedScript()) << "a scripted answer was never asked for";
  // A failed test shows the session's log, which says what the station did.
  if (HasFailure()) {
    for (const std::string& line : LogLines()) std::fprintf(stderr, "log: %s\n", line.c_str());
  }
  // Windows go first, while the central object still exists, and the pump then handles what their
  // closing may have posted.
  WindowManager::Get().DestroyAll();
  m_loop->PumpPending();
  m_global.reset();
  // The central object was given bare pointers to these templates, so it is released before them.
  m_templates.clear();
  // Both servers were built on the loop, so they end before it does.
  m_orderServer.reset();
  m_quoteServer.reset();
  m_loop->PumpPending();
  SetDialogService(nullptr);
  SetResourceModule(nullptr);
  ResetInputState();
  m_loop.reset();
  SetClock(nullptr);
  m_work.reset();
}

// Replaces an earlier server of the test. For a plain server the secure port base goes to 65536,
// one past the highest port number, so that whichever port the system chose lies below it.
COrderServer& SessionTest::UseOrderServer(bool tls) {
  m_orderServer =
      std::make_unique<COrderServer>(*m_loop, tls ? m_serverTls.get() : nullptr, kUser, kPassword);
  EXPECT_TRUE(m_orderServer->Listen(0));
  m_global->CmdLine.ServerParams = true;
  m_global->CmdLine.ServerIp = "127.0.0.1";
  m_global->CmdLine.ServerPort = static_cast<int>(m_orderServer->GetPort());
  // System-chosen ports are all above the secure port base; a plain server is told apart here.
  if (!tls) m_global->SetSecurePortBase(65536);
  return *m_orderServer;
}

CQuoteServer& SessionTest::UseQuoteServer(int updatesPerSecond) {
  m_quoteServer = std::make_unique<CQuoteServer>(*m_loop, nullptr, updatesPerSecond, false);
  EXPECT_TRUE(m_quoteServer->Listen(0));
  m_global->CmdLine.ServerParams = true;
  m_global->CmdLine.QuoteServerHosts.push_back("127.0.0.1");
  m_global->CmdLine.QuoteServerPorts.push_back(static_cast<int>(m_quoteServer->GetPort()));
  return *m_quoteServer;
}

void SessionTest::GiveCredentials(const char* password) {
  m_global->CmdLine.Pid = kUser;
  m_global->CmdLine.Password.Set(password);
}

CMainFrame& SessionTest::MainFrame() {
  // Created at the first call, so settings a test writes beforehand are in place when the window
  // is made.
  if (!m_frame) {
    m_frame = new CMainFrame;
    EXPECT_TRUE(m_frame->CreateMainWindow());
  }
  return *m_frame;
}

void SessionTest::StartSession() { MainFrame().StartSession(); }

bool SessionTest::WaitFor(const std::function<bool()>& done, std::int64_t limitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  // The condition is tested before the time limit, so one that already holds returns true without
  // pumping, even with a limit of 0. The steady clock is used because m_clock stands still
  // meanwhile.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    m_loop->RunOnce(5);
  }
  return true;
}

void SessionTest::Advance(std::int64_t ms) { ASSERT_TRUE(AdvanceAndPump(*m_loop, m_clock, ms)); }

bool SessionTest::LoggedIn() {
  CDataSocket* main = m_global->GetMainConnection();
  return m_global->IsLoggedIn() && main && main->GetState() == LinkStates::Ok;
}

std::unique_ptr<CBaseMsg> Received(CBaseMsg& msg) {
  CString frame;
  EXPECT_TRUE(msg.OrvEncode(frame));
  auto generic = std::make_unique<CBaseMsg>();
  EXPECT_TRUE(generic->OrvReadFrame(frame.GetString(), frame.GetLength()));
  return generic;
}

std::string ReadUtf16File(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::u16string wide;
  // Low byte first: 0x41 0x00 gives U+0041. The unsigned casts keep a byte such as 0xE9 from being
  // sign-extended, and an odd last byte is left out.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    wide += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                  (static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  if (!wide.empty() && wide[0] == u'\xFEFF') wide.erase(0, 1);
  std::string text;
  Utf16ToUtf8(wide, text);
  return text;
}

std::vector<std::string> SessionTest::LogLines() const {
  const std::string text = ReadUtf16File(m_folder / "$OrvLog.txt");
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    // A last line without a break still counts, while a break at the end adds no empty line. With
    // "a\r\nb" start goes 0, 3, 6.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

bool SessionTest::LogHas(const std::string& part) const {
  for (const std::string& line : LogLines()) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}
