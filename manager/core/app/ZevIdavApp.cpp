#include "manager/core/app/ZevIdavApp.h"

#include <cstdio>
#include <iterator>

#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/app/AboutDlg.h"
#include "manager/core/app/BaseDoc.h"
#include "manager/core/app/KindTemplates.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "platform/base/Numbers.h"
#include "platform/loop/Messaging.h"
#include "platform/loop/TerminationSignals.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/SingleInstanceGuard.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "socketlib/SocketMessages.h"

namespace {

constexpr UINT kZevIdavAppAppTitle = 3259;
constexpr const char* kSpecialValues = "SpecialValues";

}  // namespace

BEGIN_MESSAGE_MAP(CZevIdavApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAbout)
END_MESSAGE_MAP()

CZevIdavApp::SLanguage CZevIdavApp::ChooseLanguage(int language) {
  switch (language) {
    case 1:
      return {1, "POR", "MgrRes_POR"};
    case 2:
      return {2, "CHI", "MgrRes_CHI"};
    default:
      return {language, "ENG", "MgrRes_ENG"};
  }
}

CZevIdavApp::CZevIdavApp(CGlobal& global) : CWinApp("Rudorar"), m_global(global) {}

CZevIdavApp::~CZevIdavApp() {
  // The templates go with the application; the central object must not open from them after.
  for (const SSlot& slot : m_slots) {
    if (slot.docTemplate) m_global.SetKindTemplate(slot.kind, nullptr);
  }
}

bool CZevIdavApp::Start(int argc, const char* const* argv) {
  if (!LoadLanguagePack()) return false;
  m_global.LoadKeywordMaps();
  // Numbers show with the user's separators; files keep the C locale's.
  SetDisplaySeparators(ReadEnvironmentSeparators());
  m_strAppName = LoadResText(kZevIdavAppAppTitle);
  ReadCommandLine(argc, argv);
  if (!AdmitInstance()) return false;
  RecordSpecialValues();
  LoadStdProfileSettings(0);
  RegisterTemplates();
  return true;
}

BOOL CZevIdavApp::InitInstance() {
  return Start(m_argc, m_argv) && CreateMainFrame() ? TRUE : FALSE;
}

bool CZevIdavApp::LoadLanguagePack() {
  const int number = CSettingsSection(CAppSettings::kGlobalFile, "General").Int("Language", 0);
  const SLanguage language = ChooseLanguage(number);
  ResLoadError error;
  std::unique_ptr<ResourceCatalog> pack = LoadResourceModule(language.library, &error);
  if (!pack) {
    CString text;
    text.Format("Resource DLL load failed with error %d:\n%s", error.code, error.text);
    MessageBox(nullptr, text, "", MB_OK);
    // Ended before any window exists; the status says it failed.
    m_exitCode = 1;
    return false;
  }
  SetResourceModule(std::shared_ptr<const ResourceCatalog>(std::move(pack)));
  m_global.SetLanguageCode(language.code);
  return true;
}

void CZevIdavApp::ReadCommandLine(int argc, const char* const* argv) {
  CQxCmdLineInfo& line = m_global.CmdLine;
  if (argv) ParseCommandLine(line, argc, argv);
  // The companion programs get the user's id as origin when none was given.
  if (line.OriginPid.IsEmpty()) line.OriginPid = line.Pid;
}

bool CZevIdavApp::AdmitInstance() {
  const char* values = CAppSettings::kValuesFile;
  if (m_global.CmdLine.Multi) {
    CSettingsSection(values, kSpecialValues).SetText("Multi", "1");
    return true;
  }
  m_guard = std::make_unique<CSingleInstanceGuard>(kInstanceName, m_instanceFolder);
  const CSingleInstanceGuard::Claim claim = m_guard->TryClaim();
  if (claim == CSingleInstanceGuard::Claim::kAlreadyRunning) {
    // Without a word a script would see only a status of 0 and wonder where the station went.
    const bool raised = m_guard->ActivateRunningInstance(kActivateRequest);
    std::fprintf(stderr,
                 "Rudorar already runs for this user (%s holds its lock)%s; this start ends. "
                 "/Multi starts another beside it.\n",
                 m_guard->GetLockPath().GetString(), raised ? " and was brought to the front" : "");
    m_guard.reset();
    return false;
  }
  if (claim == CSingleInstanceGuard::Claim::kFailed) {
    // Without the lock folder the program still runs, as one more instance would.
    m_global.WriteLog("Single instance check unavailable: " + m_guard->GetError() + "\n");
    m_guard.reset();
  } else {
    m_shutdownMessage = ::RegisterWindowMessage(kShutdownMessageName);
    m_guard->ListenForActivation([this](const CString& request) { OnInstanceRequest(request); });
  }
  CSettingsSection(values, kSpecialValues).Remove("Multi");
  return true;
}

void CZevIdavApp::OnInstanceRequest(const CString& request) {
  // The channel's own thread: the main window hears it through its queue.
  const HWND main = m_mainHwnd.load();
  if (!main) return;
  if (request == kActivateRequest) {
    PostMessage(main, WM_ORV_ACTIVATE_INSTANCE, 0, 0);
  } else if (request == kShutdownRequest) {
    PostMessage(main, m_shutdownMessage, 0, 0);
  }
}

bool CZevIdavApp::RequestShutdown(const CString& instanceFolder) {
  CSingleInstanceGuard guard(kInstanceName, instanceFolder);
  if (guard.TryClaim() != CSingleInstanceGuard::Claim::kAlreadyRunning) return false;
  return guard.ActivateRunningInstance(kShutdownRequest);
}

bool CZevIdavApp::EndOnTerminationSignals(CMsgLoop& loop) {
  const HWND main = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
  if (!main) return false;
  const UINT shutdown = ::RegisterWindowMessage(kShutdownMessageName);
  return WatchTerminationSignals(
      loop, [main, shutdown] { PostMessage(main, shutdown, 0, 0); }, false);
}

void CZevIdavApp::RecordSpecialValues() {
  const char* values = CAppSettings::kValuesFile;
  const CQxCmdLineInfo& line = m_global.CmdLine;
  CSettingsSection(values, kSpecialValues).SetMark("ListOE", line.ListOE);
  CSettingsSection(values, kSpecialValues).SetMark("SymCode", line.SymCode);
  for (const char* key : {"Echo", "Kelpton", "Rodamore", "PexQuote"}) {
    CSettingsSection(values, kSpecialValues).Remove(key);
  }
}

void CZevIdavApp::RegisterTemplates() {
  const auto rows = KindTemplates();
  m_slots.assign(rows.size(), SSlot{});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SKindTemplate& row = rows[i];
    m_slots[i].kind = row.kind;
    const CWindowRegistry::SKindClasses classes = m_global.WindowRegistry.KindClasses(row.kind);
    if (!classes.frame) continue;
    auto* docTemplate =
        new CMultiDocTemplate(row.resource, RUNTIME_CLASS(CBaseDoc), classes.frame, classes.view);
    AddDocTemplate(docTemplate);
    m_slots[i].docTemplate = docTemplate;
    m_global.SetKindTemplate(row.kind, docTemplate);
  }
}

CDocTemplate* CZevIdavApp::GetKindTemplate(int kind) const {
  for (const SSlot& slot : m_slots) {
    if (slot.kind == kind && slot.docTemplate) return slot.docTemplate;
  }
  return nullptr;
}

bool CZevIdavApp::CreateMainFrame() {
  // The window's place, bars and list come from the settings, so they are read first.
  m_global.LoadStartupSettings();
  // The first template is the main window's: its frame makes itself the main window.
  OnFileNew();
  auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
  if (!frame) return false;
  m_mainHwnd = frame->GetSafeHwnd();
  frame->UpdateWindow();
  frame->StartSession();
  return true;
}

int CZevIdavApp::ExitInstance() {
  m_guard.reset();
  return CWinApp::ExitInstance();
}

int CZevIdavApp::DoMessageBox(const char* text, UINT style, UINT helpId) {
  return CWinApp::DoMessageBox(text, style, helpId);
}

BOOL CZevIdavApp::IsIdleMessage(const MSG* msg) {
  // Network traffic and ticks never start the menus' and bars' idle update by themselves.
  // The drain's own re-kick is the same traffic.
  if (msg && (msg->message == WM_SOCKET_RECEIVED || msg->message == WM_DRAIN_RECEIVED_QUEUE)) {
    return FALSE;
  }
  return CWinApp::IsIdleMessage(msg);
}

void CZevIdavApp::OnAbout() {
  CAboutDlg about;
  m_global.DoModal(&about, true);
}
