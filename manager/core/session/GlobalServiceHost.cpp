/*
 * Answers the session services by passing their questions and orders on to the central object,
 * mostly one call for one call. It keeps no copy of what it reports, so a changed setting or
 * connection shows at the next question. The lists of programs and links are the exception: they
 * are taken at one moment and may be used later, so each entry carries a send function that looks
 * its connection up again. PostTraceRouteDone is called on the tracing thread and hands over to
 * the GUI thread by a posted message.
 */
#include "manager/core/session/GlobalServiceHost.h"

#include "manager/core/cache/PositionStore.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/ProfileDlg.h"
#include "msglib/core/BaseMsg.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/frames/MessageBox.h"
#include "socketlib/DataSocket.h"
#include "socketlib/SocketThread.h"

CGlobalServiceHost::CGlobalServiceHost(CGlobal& global)
    : CCacheRecordsHost(global.Cache), m_global(global) {}

// Gathers options from three settings groups into one value. It is a copy: a caller that keeps it
// does not see later changes and has to ask again.
SServiceOptions CGlobalServiceHost::GetOptions() const {
  const CAppSettings& s = m_global.Settings;
  SServiceOptions options;
  options.Precision = s.General.Precision;
  options.MinPrecision = s.General.MinPrecision;
  options.Parentheses = s.General.Parentheses;
  options.VolThousands = s.General.VolThousands;
  options.VolThreshold = s.General.VolThreshold;
  options.RoundUp = s.Misc.RoundUp;
  options.CxlAllByTrader = s.Misc.CxlAllByTrader;
  options.QtyUnits = s.QuickOE.QtyUnits;
  return options;
}

CString CGlobalServiceHost::GetHomeMarketCode() const {
  return m_global.Settings.General.CountryCode;
}

const CStationCfg* CGlobalServiceHost::GetStationCfg() const { return &m_global.StationCfg; }

CString CGlobalServiceHost::GetUserId() const { return m_global.GetUserId(); }

OrvTime CGlobalServiceHost::GetTimeZoneOffset() const { return m_global.GetTimeZoneOffset(); }

bool CGlobalServiceHost::IsSymCodeOn() const { return m_global.CmdLine.SymCode; }

bool CGlobalServiceHost::IsQuotesWanted() const { return m_global.CmdLine.QuotesWanted; }

const CDestInfoList* CGlobalServiceHost::GetDestInfoList() const {
  return &m_global.GetDestInfoList();
}

const CListExchMap* CGlobalServiceHost::GetListExchMap() const {
  return &m_global.GetListExchMap();
}

bool CGlobalServiceHost::HasMainConnection() const { return m_global.HasMainConnection(); }

void CGlobalServiceHost::StampFromMainConnection(CBaseMsg& msg) const {
  m_global.StampFromMainConnection(msg);
}

void CGlobalServiceHost::SendToServer(CBaseMsg& msg) { m_global.SendToServer(&msg); }

// The type and state in each entry are those of this moment, and programs in whatever state are
// listed, so the caller picks by state itself.
std::vector<SLocalProgram> CGlobalServiceHost::GetLocalPrograms() const {
  std::vector<SLocalProgram> programs;
  for (const auto& client : m_global.GetLocalClients()) {
    CDataSocket* connection = client.get();
    // The function outlives this loop, so it captures the two bare pointers by value. The address
    // is looked up among the clients before it is used; a program that has gone gives false, the
    // same as a failed send.
    CGlobal* global = &m_global;
    programs.push_back(SLocalProgram{
        connection->PeerProcessType, connection->GetState(), [global, connection](CBaseMsg& msg) {
          // A program may have gone by the time the send is made.
          return global->IsLocalClient(connection) && connection->Send(&msg, false);
        }});
  }
  return programs;
}

// The order server comes first when there is a connection to it, then the quote connections in
// their own order. Without a main connection the list holds just the quote links.
std::vector<SServerLink> CGlobalServiceHost::GetServerLinks() const {
  std::vector<SServerLink> links;
  CGlobal* global = &m_global;
  if (CDataSocket* main = m_global.GetMainConnection()) {
    // The order server hears only a logged-in station, as every other message it gets.
    links.push_back(SServerLink{main->PeerLocalIp, [global, main](CBaseMsg& msg) {
                                  // A link made before a reconnect must not send on the new
                                  // connection, so the captured pointer has to be the current one
                                  // still. The send itself goes through the central object rather
                                  // than straight to the connection.
                                  return global->GetMainConnection() == main &&
                                         global->IsLoggedIn() && global->SendToServer(msg);
                                }});
  }
  for (const auto& quote : m_global.GetQuoteConnections()) {
    CSocketThread* connection = quote.get();
    links.push_back(SServerLink{connection->Text1, [global, connection](CBaseMsg& msg) {
                                  // Membership is tested first because the captured pointer may no
                                  // longer point to a live connection. Unlike the order server's
                                  // link, this one does not ask for a login.
                                  return global->IsQuoteConnection(connection) &&
                                         connection->Send(&msg);
                                }});
  }
  return links;
}

// PostMessage returns without waiting for the window, so the tracing thread is not held up. With
// no main window the notice is dropped.
void CGlobalServiceHost::PostTraceRouteDone() {
  // From the tracing thread: the sends happen on the GUI thread when the message arrives.
  if (HWND main = m_global.GetMainWnd()) PostMessage(main, WM_ORV_TRACE_ROUTE_DONE, 0, 0);
}

CRiskAlertArms* CGlobalServiceHost::FindAccountHolder(const CString& acct) const {
  return m_global.Cache.Positions().FindAccountHolder(acct);
}

void CGlobalServiceHost::WriteLog(const CString& text) { m_global.WriteLog(text); }

CString CGlobalServiceHost::GetLayoutFileName() const { return m_global.GetLayoutFileName(); }

CString CGlobalServiceHost::GetNamedLayout() const { return m_global.GetNamedLayout(); }

void CGlobalServiceHost::SetNamedLayout(const CString& path) { m_global.SetNamedLayout(path); }

void CGlobalServiceHost::PrepareLayoutSave() { m_global.PrepareLayoutSave(); }

int CGlobalServiceHost::GetOpenWindowCount() const {
  return static_cast<int>(m_global.GetFrameList().size());
}

void CGlobalServiceHost::ShowLayoutProgress(const CString& text, int step) {
  m_global.ShowLayoutProgress(text, step);
}

void CGlobalServiceHost::AppendOpenApps(const CString& text) { m_global.AppendOpenApps(text); }

void CGlobalServiceHost::SaveLayoutWindows() { m_global.SaveLayoutWindows(); }

void CGlobalServiceHost::CloseFramesWithoutSaving() { m_global.CloseFramesWithoutSaving(); }

void CGlobalServiceHost::ReloadSettings() { m_global.Settings.LoadAll(false); }

void CGlobalServiceHost::RestoreSavedWindows() { m_global.RestoreSavedWindows(); }

// An empty text stands for a program not started in multi mode; callers get a section name just in
// that mode.
CString CGlobalServiceHost::GetInstanceSection() const {
  return m_global.CmdLine.Multi ? m_global.Settings.InstanceSection : CString();
}

CString CGlobalServiceHost::GetAppTitle() const { return m_global.GetAppTitle(); }

void CGlobalServiceHost::ShowSessionTitle() { m_global.ShowSessionTitle(); }

// Any kind other than Warning is shown with the information icon.
void CGlobalServiceHost::ShowMessage(const CString& text, const CString& caption,
                                     MessageKind kind) {
  XMessageBox(m_global.GetMainWnd(), text, caption,
              MB_OK | (kind == MessageKind::Warning ? MB_ICONWARNING : MB_ICONINFORMATION),
              nullptr);
}

// The profile goes in as the dialog's starting values and is overwritten only on OK; after any
// other result it is as the caller passed it.
bool CGlobalServiceHost::RunProfileDialog(bool mode, SUserProfile& profile) {
  CProfileDlg dialog(mode, profile);
  if (m_global.DoModal(&dialog, true) != IDOK) return false;
  profile = dialog.GetProfile();
  return true;
}
