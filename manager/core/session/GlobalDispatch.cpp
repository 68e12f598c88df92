// What the central object does for the message handlers: the session-wide steps their
// handlers share (reports to the order server, the exit, popups, broadcasts by kind, the
// identification of quote servers, the openers of other subsystems' windows).

#include <algorithm>

#include "guilib/settings/SettingsSection.h"
#include "manager/core/session/Global.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "socketlib/DataSocket.h"
#include "socketlib/SocketThread.h"

namespace {

// Routes session events to whoever serves them at the moment. Connections passed in are checked
// against the session's own clients or quote servers before use, so an unknown one is left out.
// Popups and windows go first to a hook set by another subsystem, with a log line or the built-in
// opener as fallback.
constexpr char kValuesFile[] = ".\\$OrvValues.ini";
constexpr char kSpecialValues[] = "SpecialValues";

}  // namespace

void CGlobal::PostExitCommand(bool confirm) { PostExit(confirm); }

void CGlobal::PostExitConfirmingWhenBusy() {
  // Both must hold for confirm to be true: open frames without a local client, or the reverse,
  // exit with false.
  PostExit(!m_frames.empty() && !m_localClients.empty());
}

void CGlobal::ShowExeReport(const SExeReportPopup& popup, CDataSocket* connection, CWnd* window) {
  if (m_exePresenter) {
    m_exePresenter->Show(popup, IsLocalClient(connection) ? connection : nullptr, window);
    return;
  }
  CString line = "Popup: " + popup.Caption + ": " + popup.FirstLine;
  if (!popup.SecondLine.IsEmpty()) line += " / " + popup.SecondLine;
  WriteLog(line);
}

void CGlobal::SendGeneralMsgToLocal(int action, const CString& value, CDataSocket* connection) {
  CGeneralMsg general;
  general.Action = action;
  general.Value = value;
  if (connection) {
    // A given connection that is not a local client gets nothing; only a null one leads to the
    // broadcast.
    if (IsLocalClient(connection)) connection->Send(&general, false);
    return;
  }
  BroadcastToLocalClients(&general, nullptr);
}

void CGlobal::BroadcastToOtherKinds(CBaseMsg* msg, int sourceKind) {
  if (!msg) return;
  const bool tradingSource = IsAutoCloseKind(sourceKind);
  std::vector<CDataSocket*> targets;
  for (auto& client : m_localClients) {
    if (client->GetState() != LinkStates::Ok) continue;
    const int kind = client->PeerProcessType;
    // The auto-close kinds count as one group, so a message from one of them reaches none of them;
    // any other source skips just its own kind.
    if (IsAutoCloseKind(kind) ? !tradingSource : kind != sourceKind)
      targets.push_back(client.get());
  }
  for (CDataSocket* client : targets) {
    // Asked again because an earlier send may have changed the client list, leaving a raw pointer
    // in targets dangling.
    if (IsLocalClient(client)) client->Send(msg, false);
  }
}

void CGlobal::OnQuoteServerIdentified(CSocketThread* connection, const CIdentifyMsg& identify) {
  if (!IsQuoteConnection(connection)) return;
  connection->Text1 = identify.LocalIp;
  connection->Text2 = identify.Pid;
  connection->Text3 = identify.LocalHostName;
  connection->SetState(LinkStates::Ok);
  m_quoteProvider = identify.QuoteProvider;
  m_quoteIdentified = true;
  CSettingsSection(kValuesFile, kSpecialValues).SetText("SolidState", "1");
  const char provider[2] = {identify.QuoteProvider, 0};
  CSettingsSection(kValuesFile, kSpecialValues).SetText("QuoteProvider", provider);
}

void CGlobal::SetWindowOpener(int kind, WindowOpener opener) {
  if (opener) {
    m_windowOpeners[kind] = std::move(opener);
  } else {
    // An empty opener is erased, not stored, so OpenWindowFor can call what it finds and otherwise
    // falls back to OpenWindowOfKind, without the args.
    m_windowOpeners.erase(kind);
  }
}

bool CGlobal::OpenWindowFor(int kind, const CString& args) {
  auto opener = m_windowOpeners.find(kind);
  if (opener != m_windowOpeners.end()) return opener->second(args);
  return OpenWindowOfKind(kind);
}
