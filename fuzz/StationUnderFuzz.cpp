/*
 * Builds a station in dependency order, can connect it to two local servers, and takes it down
 * again. The constructor installs process-wide services (clock, language resources, dialogs)
 * before the central object and main frame that run on them. LogIn starts the servers, points the
 * command line at their ports and turns the shared loop until the session is up. The destructor
 * clears the process-wide pointers once the windows and the central object are gone.
 */
#include "fuzz/StationUnderFuzz.h"

#include <chrono>

#include "manager/core/app/BaseDoc.h"
#include "manager/core/app/KindTemplates.h"
#include "manager/rudorar/StationWindows.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/DialogService.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "socketlib/DataSocket.h"

namespace {
constexpr const char* kUser = "TRADER1";
constexpr const char* kPassword = "s3cret";
}  // namespace

CStationUnderFuzz::CStationUnderFuzz() {
  m_work = std::make_unique<CWorkFolder>("orv-fuzz-station");
  SetClock(&m_clock);
  m_loop = std::make_unique<CMsgLoop>();
  ResLoadError packError;
  SetResourceModule(LoadResourceModule("MgrRes_ENG", &packError));
  // Nothing waits for an answer: every box and dialog is answered at once, as Enter would.
  m_dialogs.SetPumpWhileAsking(false);
  SetDialogService(&m_dialogs);
  ResetInputState();
  m_global = std::make_unique<CGlobal>();
  m_global->SetProgramArguments({"rudorar", "/ServerParams"});
  RegisterStationWindows(m_global->WindowRegistry);
  for (const SKindTemplate& row : KindTemplates()) {
    const CWindowRegistry::SKindClasses classes = m_global->WindowRegistry.KindClasses(row.kind);
    // The main frame is created directly below, and a kind without a frame class has nothing to
    // open, so neither gets a template.
    if (!classes.frame || row.kind == CMainFrame::kKind) continue;
    // m_templates owns the template while the central object holds a bare pointer to it, which is
    // why the destructor resets m_global first.
    m_templates.push_back(std::make_unique<CMultiDocTemplate>(row.resource, RUNTIME_CLASS(CBaseDoc),
                                                              classes.frame, classes.view));
    m_global->SetKindTemplate(row.kind, m_templates.back().get());
  }
  m_frame = new CMainFrame;
  m_frame->CreateMainWindow();
}

CStationUnderFuzz::~CStationUnderFuzz() {
  // Windows go first, while the objects behind them still exist. The loop is pumped here and again
  // after the servers are gone, to serve what each teardown queued before the loop itself is
  // destroyed.
  WindowManager::Get().DestroyAll();
  m_loop->PumpPending();
  m_global.reset();
  m_templates.clear();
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

bool CStationUnderFuzz::LoggedIn() const {
  CDataSocket* main = m_global->GetMainConnection();
  return m_global->IsLoggedIn() && main && main->GetState() == LinkStates::Ok &&
         !m_global->IsLoginInProgress();
}

void CStationUnderFuzz::Pump() { m_loop->PumpPending(); }

bool CStationUnderFuzz::LogIn() {
  m_quoteServer = std::make_unique<CQuoteServer>(*m_loop, nullptr, 0, false);
  // Port 0 lets the system choose a free port, read back through GetPort below.
  if (!m_quoteServer->Listen(0)) return false;
  m_orderServer = std::make_unique<COrderServer>(*m_loop, nullptr, kUser, kPassword);
  if (!m_orderServer->Listen(0)) return false;
  CQxCmdLineInfo& cmd = m_global->CmdLine;
  cmd.ServerParams = true;
  cmd.ServerIp = "127.0.0.1";
  cmd.ServerPort = static_cast<int>(m_orderServer->GetPort());
  cmd.QuoteServerHosts = {"127.0.0.1"};
  cmd.QuoteServerPorts = {static_cast<int>(m_quoteServer->GetPort())};
  cmd.Pid = kUser;
  cmd.Password.Set(kPassword);
  // The servers listen in the clear, on ports above the secure base.
  m_global->SetSecurePortBase(65536);
  m_frame->StartSession();
  // The deadline uses the real clock, as the station's manual one stands still here and would
  // never reach it.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Being logged in is not enough: the quote route must be found too.
  while (!LoggedIn() || !m_global->FindQuoteRoute(CQuoteServer::kQuotesObject)) {
    if (std::chrono::steady_clock::now() > end) return false;
    m_loop->RunOnce(5);
  }
  return true;
}
