// The login and the life of the connections: login replies, the station configuration and its
// updates, logouts, identifications, registrations and the server's redirects.

#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/MsgHandler.h"
#include "manager/core/frame/MsgHandlerMsgs.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/ServerPing.h"
#include "manager/core/session/SocketData.h"
#include "platform/res/ResourceModule.h"
#include "socketlib/DataSocket.h"
#include "socketlib/SocketThread.h"
#include "utility/EnumNames.h"

namespace {

// The same value as kReplyServerList, but no clash: this mask is applied to the reply's
// LoginFlags, the other to its Flags.
constexpr int kLoginFlagPasswordChange = 0x40;
constexpr int kReplyNewPassword = 0x10;
constexpr int kReplyServerList = 0x40;
constexpr UINT kTextMeasuring = 6656;
constexpr UINT kTextShutdownNotice = 6649;
constexpr UINT kTextReconnecting = 6650;
constexpr UINT kTextOrderServerMoved = 6654;
constexpr UINT kTextQuoteServerMoved = 6655;
constexpr int kTraderListKind = 110;
constexpr int kMsgHandlerLoginWarningImage = 199;
constexpr int kShutdownColour = 0xff8000;
// Why a quote connection is removed when its server logs out.
constexpr int kQuoteServerLeft = 6;

// General-message actions sent to a program that identified itself.
constexpr int kActionConfigReady = 26;
constexpr int kActionLinkModeOn = 19;
constexpr int kActionLinkGroup = 22;

}  // namespace

void CMsgHandler::OnLoginReply(CLoginMsg& reply, const SSender& from) {
  if (from.Kind != SenderKind::OrderServer) {
    m_global.WriteLog("A login reply from a local program was refused");
    return;
  }
  CDataSocket* connection = from.Socket;
  // The order of these tests matters. The answer to a password change is taken first, so a
  // rejected change does not count as a refused login; a refusal comes next, so its other flags
  // are not acted on.
  if (reply.LoginFlags & kLoginFlagPasswordChange) {
    m_global.OnPasswordChangeReply(reply);
  } else if (reply.IsReject()) {
    m_global.OnLoginRefused(reply);
  } else if (reply.Flags & kReplyNewPassword) {
    m_global.OnNewPasswordDemanded(reply);
  } else if (reply.Flags & kReplyServerList) {
    if (m_global.CmdLine.Quasmire) {
      m_global.CloseMainConnection(LogoutReason::UserDisconnect, MsgReasons::LoginInProgress, false,
                                   CString());
      m_global.StartLoginProcess();
      return;
    }
    m_global.AddLoginProgress(LoadResText(kTextMeasuring));
    // From now on the main window's quote requests name the servers' quote type.
    m_global.SetQuoteRequestType("O");
    m_global.OnServerListReceived(reply);
  } else {
    m_global.OnLoginAccepted(reply);
    // OnLoginAccepted can end without a login. Nothing below may run then, as it would ask for
    // accounts on behalf of a station that is not logged in.
    if (!m_global.IsLoggedIn()) return;
    // From now on the connection stamps what we send with our address as the server sees it.
    if (connection) {
      connection->SetServerSeenAddress(reply.LocalHostName, reply.LocalIp, reply.LocalPort);
    }
    // Whichever of the acceptance and the configuration comes second asks for the accounts.
    if (m_stationConfigReceived && m_accountsNotRequested) {
      // Cleared before the request so that the accounts are asked for once. If the configuration
      // came first, OnStationConfig found no login and left the request to this place; if the
      // acceptance comes first, m_stationConfigReceived is still false here and OnStationConfig
      // asks later.
      m_accountsNotRequested = false;
      m_global.RequestAccounts(CString());
    }
  }
}

void CMsgHandler::MeasurePingTimes(CLoginMsg& list) {
  m_global.AddLoginProgress(LoadResText(kTextMeasuring));
  MeasureServerPingTimes(list, [this](const CString& text) { m_global.WriteLog(text); });
}

void CMsgHandler::OnStationConfig(CStationConfigMsg& msg, const SSender& from) {
  if (from.Kind != SenderKind::OrderServer) {
    m_global.WriteLog("A station configuration from a local program was refused");
    return;
  }
  m_stationConfigReceived = true;
  m_global.StationCfg.SetFromConfigMsg(msg);
  m_global.SetQuoteRequestType("O");
  m_global.ReopenDomeWindows();
  // Local programs hear the configuration as it came, then that it is there.
  m_global.BroadcastRawToLocal(&msg, nullptr, 0);
  // Null stands for the programs in general, where OnIdentify names one connection. This and the
  // relay above come before the cache takes over the items, as afterwards the message can no
  // longer be counted on to hold them.
  m_global.SendGeneralMsgToLocal(kActionConfigReady, "1", nullptr);
  // The items are the cache's from here on.
  m_global.Cache.SetStationConfigItems(&msg);
  m_global.FrameHub.BroadcastStationConfig();
  m_global.CheckDdeServerRunning();
  if (m_global.IsLoggedIn() && m_accountsNotRequested) {
    m_accountsNotRequested = false;
    m_global.RequestAccounts(CString());
  }
  m_global.StartSungardConnection();
  m_global.RunIdleOnce();
}

void CMsgHandler::OnStationUpdate(CStationMaintRqstMsg& msg, const SSender& from) {
  if (from.Kind != SenderKind::OrderServer) {
    m_global.WriteLog("A station update from a local program was refused");
    return;
  }
  // The station's own settings follow an update that names this user; one about somebody else goes
  // only to the windows below. After a change the quote type and the dome windows are brought up
  // to date as in OnStationConfig.
  if (msg.Station == m_global.GetUserId()) {
    m_global.SetAllowAcctMaint(msg.AllowAcctMaint);
    m_global.StationCfg.SetFromStationItem(msg);
    m_global.SetQuoteRequestType("O");
    m_global.ReopenDomeWindows();
  }
  // A copy of the list, because a window handling the message may open or close others and change
  // the list under the loop.
  const std::vector<CBaseFrame*> frames = m_global.GetFrameList();
  for (CBaseFrame* frame : frames) {
    if (frame->GetKind() != kTraderListKind) continue;
    const auto& live = m_global.GetFrameList();
    if (std::find(live.begin(), live.end(), frame) != live.end()) frame->OnUpdateMsg(&msg, nullptr);
  }
}

void CMsgHandler::OnLogout(CLogoutMsg& msg, const SSender& from) {
  switch (from.Kind) {
    case SenderKind::OrderServer:
      if (msg.IsReason(MsgReasons::ReplaceLogin)) {
        // Another login of this station took over.
        m_global.SetExternalShutdown();
        m_global.PostExitCommand(false);
      } else if (msg.IsReason(MsgReasons::Shutdown)) {
        m_global.SetExternalShutdown();
        SExeReportPopup notice;
        notice.FirstLine = LoadResText(kTextShutdownNotice);
        notice.Caption = m_global.GetAppTitle();
        notice.Image = kMsgHandlerLoginWarningImage;
        notice.Colour = kShutdownColour;
        notice.ReturnFocus = false;
        m_global.ShowExeReport(notice, nullptr, nullptr);
        if (CMainFrame* main = m_global.GetMainWindow()) {
          // The reconnect and quote-start timers must not fire while the notice stands, or the
          // station would begin connecting anew on its way out.
          main->KillTimer(CGlobal::kReconnectTimer);
          main->KillTimer(CGlobal::kQuoteStartTimer);
          // The queue keeps being drained while the notice stands; then the program ends.
          main->SetTimer(CMainFrame::kShutdownTimer, CMainFrame::kShutdownNoticeMs);
        } else {
          m_global.PostExitCommand(false);
        }
      } else if (msg.IsReason(MsgReasons::Reconnect)) {
        m_global.CloseMainConnection(LogoutReason::LoggedOutByServer, -1, true,
                                     LoadResText(kTextReconnecting));
      } else {
        m_global.CloseMainConnection(LogoutReason::Closed, -1, true, CString());
      }
      return;
    case SenderKind::QuoteServer:
      m_global.RemoveQuoteConnection(from.Thread, kQuoteServerLeft);
      return;
    case SenderKind::LocalProgram:
      m_global.RemoveLocalClient(from.Socket);
      return;
    default:
      return;
  }
}

void CMsgHandler::OnIdentify(CIdentifyMsg& msg, const SSender& from) {
  CGlobal& g = m_global;
  if (from.Kind == SenderKind::OrderServer) {
    g.OnMainConnectionIdentified();
    return;
  }
  if (from.Kind == SenderKind::QuoteServer) {
    g.OnQuoteServerIdentified(from.Thread, msg);
    return;
  }
  if (from.Kind == SenderKind::FeedBridge) {
    // Our bridge serves the market-status lists and the accounts' quotes from now on; the other
    // serves the windows anew when it comes after the start-up's wait (or back later).
    if (from.Thread == g.GetEsignalConnection() || !g.EndSungardWait()) {
      // EndSungardWait is called only when the thread is not the bridge compared first, as the
      // test stops at the first true part. When it answers true, this arrival ended the start-up's
      // wait and nothing is reloaded here. Otherwise the lists are reloaded before the windows
      // refresh.
      g.Cache.ReloadMdxLists();
      g.FrameHub.RefreshAllWindows();
    }
    return;
  }
  if (from.Kind != SenderKind::LocalProgram) return;
  CDataSocket* connection = from.Socket;
  // These fields are what later handling knows the program by. ThreadId becomes the source of its
  // quote requests in ForwardLocalRequest, so that replies find their way back, and
  // PeerProcessType is the kind used when it cycles through windows.
  connection->PeerPid = msg.Pid;
  connection->PeerProcessType = msg.ProcessType;
  connection->ThreadId = static_cast<DWORD>(msg.ThreadId);
  connection->PeerHostName = msg.LocalHostName;
  connection->PeerLocalIp = msg.LocalIp;
  connection->PeerLocalPort = msg.LocalPort;
  connection->SetState(LinkStates::Ok);
  if (auto* data = dynamic_cast<CSocketData*>(connection->GetUserData())) data->Identified = true;

  g.ReportWindowOpened(msg.ProcessType);
  CStationConfigMsg config;
  // A program that starts late gets what the running ones got in OnStationConfig, in the same
  // order: the configuration, here rebuilt from the cache and the current settings, then the
  // notice that it is there.
  g.Cache.FillStationConfigMsg(&config, g.StationCfg, g.GetUserId());
  config.Object = g.GetUserId();
  connection->Send(&config, false);
  g.SendGeneralMsgToLocal(kActionConfigReady, "1", connection);
  CMainFrame* main = g.GetMainWindow();
  if (main && main->IsLinkMode() && g.IsLocalClient(connection)) {
    int group = g.GetLinkGroup();
    if (group <= 0) group = main->NewLinkGroup();
    CString value;
    // With group 3, symbol XYZ and text abc the value is "3,XYZ, abc"; the blank after the second
    // comma is part of what is sent. The mode goes out first, then the group alone as "3".
    value.Format("%d,%s, %s", group, main->GetLinkSymbol().GetString(),
                 main->GetLinkText().GetString());
    g.SendGeneralMsgToLocal(kActionLinkModeOn, value, connection);
    value.Format("%d", group);
    g.SendGeneralMsgToLocal(kActionLinkGroup, value, connection);
  }
}

void CMsgHandler::OnStatus(CStatusMsg& msg, const SSender& from) {
  if (from.Kind != SenderKind::FeedBridge) {
    Distribute(msg, from.Connection());
    return;
  }
  if (msg.Text.IsEmpty()) return;
  const char* bridge = from.Thread == m_global.GetEsignalConnection() ? "ESignal" : "Sungard";
  m_global.WriteLog(CString(bridge) + " feed: " + msg.Text);
}

void CMsgHandler::OnConnectInfo(CConnectInfoMsg& msg, const SSender& from) {
  CGlobal& g = m_global;
  // Only the servers may send the station elsewhere.
  if (from.Kind == SenderKind::LocalProgram || from.Kind == SenderKind::FeedBridge) {
    g.WriteLog(CString(ToString(msg.MsgType)) + (from.Kind == SenderKind::LocalProgram
                                                     ? " from a local program refused"
                                                     : " from a feed bridge refused"));
    return;
  }
  if (from.Kind == SenderKind::OrderServer && !msg.CsIp.IsEmpty() && msg.CsPort > 0) {
    CDataSocket* main = g.GetMainConnection();
    CString line;
    line.Format("ConnectInfoMsg-CS(%s:%d->%s:%d)", main ? main->GetPeerIp().GetString() : "",
                main ? main->GetPeerPort() : 0, msg.CsIp.GetString(), msg.CsPort);
    g.WriteLog(line);
    g.AddLoginProgress(LoadResText(kTextOrderServerMoved));
    g.CloseMainConnection(LogoutReason::ServerRedirect, MsgReasons::LoginInProgress, false,
                          CString());
    // ConnectDataSocket is given no address, so the new one has to be in the settings before the
    // call. The old connection is closed ahead of that, so two main connections do not stand side
    // by side.
    g.Settings.OrderServerHost = msg.CsIp;
    g.Settings.OrderServerPort = static_cast<unsigned>(msg.CsPort);
    g.ConnectDataSocket(false);
    return;
  }
  if (from.Kind == SenderKind::QuoteServer && from.Thread && !msg.QcsIp.IsEmpty() &&
      msg.QcsPort > 0) {
    CSocketThread* quote = from.Thread;
    const CString host = quote->GetPeerHost();
    const int port = quote->GetPeerPort();
    CString line;
    line.Format("ConnectInfoMsg-QCS(%s:%d->%s:%d)", host.GetString(), port, msg.QcsIp.GetString(),
                msg.QcsPort);
    g.WriteLog(line);
    g.AddLoginProgress(LoadResText(kTextQuoteServerMoved));
    for (auto& info : g.Settings.SocketInfoList) {
      SOCKETINFO& entry = *info;
      // A server may move more than once. An entry set up as A:1 and moved to B:2 is found by its
      // redirected address when B:2 sends the station on to C:3; that address then becomes C:3,
      // while the configured A:1 stays as it was.
      const bool configured = entry.Address == host && entry.Port == port;
      const bool current = entry.RedirectedAddress == host && entry.RedirectedPort == port;
      if (!configured && !current) continue;
      entry.RedirectedAddress = msg.QcsIp;
      entry.RedirectedPort = msg.QcsPort;
      break;
    }
    g.ConnectQuoteSocket(msg.QcsIp, msg.QcsPort, quote);
  }
}

void CMsgHandler::OnRegister(CRegisterMsg& msg, const SSender& from) {
  if (from.Kind == SenderKind::QuoteServer && from.Thread) {
    OnQuoteRegister(msg, from.Thread);
  } else if (from.Kind == SenderKind::LocalProgram) {
    OnLocalRegister(msg, from.Socket);
  }
}

void CMsgHandler::OnQuoteRegister(CRegisterMsg& msg, CSocketThread* connection) {
  CString line;
  line.Format("RegisterMsg(%s:%d)", connection->GetPeerHost().GetString(),
              connection->GetPeerPort());
  m_global.WriteLog(line);
  for (const CString& object : msg.GetObjects()) m_global.AddQuoteRoute(object, connection);
  ++m_registeredQuoteServers;
  if (m_global.IsQuoteStart()) {
    // At start the refresh waits for as many registrations as there are configured servers. With
    // three entries the first two are just counted and the third refreshes the windows, which
    // saves a round of requests per server.
    if (m_registeredQuoteServers >= static_cast<int>(m_global.Settings.SocketInfoList.size())) {
      m_global.FrameHub.RefreshAllWindows();
    }
  } else if (m_global.IsQuoteReconnect()) {
    // A quote server came back: the windows ask it again for what they show.
    m_global.FrameHub.RefreshAllWindows();
  }
}

void CMsgHandler::OnLocalRegister(CRegisterMsg& msg, CDataSocket* connection) {
  constexpr char kNewsObject[] = "-NEWS-";
  constexpr char kAlertObject[] = "-ALERT-";
  CBaseCache& cache = m_global.Cache;
  CRegisterMsg parts[3];  // order server, news, alerts
  for (CRegisterMsg& part : parts) part.Registering = msg.Registering;
  auto addType = [](CRegisterMsg& part, MsgTypes type) {
    const auto& types = part.GetMsgTypes();
    if (std::find(types.begin(), types.end(), type) == types.end()) part.AddMsgType(type);
  };
  for (const CString& object : msg.GetObjects()) {
    const int which = object == kNewsObject ? 1 : object == kAlertObject ? 2 : 0;
    CRegisterMsg& part = parts[which];
    bool objectAdded = false;
    for (MsgTypes type : msg.GetMsgTypes()) {
      bool passOn = false;
      if (msg.Registering) {
        // The registry is told in either case. News and alert objects are then passed on
        // regardless, others only when AddRegistration reports a first interest, so further
        // programs wanting the same object cause no new registration at the server.
        const bool first = cache.OldRegistration.AddRegistration(object, type, connection);
        passOn = which != 0 || first;
      } else {
        // The removal runs first and is done even if nothing is passed on. The server hears of it
        // when RemoveRegistration answers true and no window has the object registered; that
        // second test goes by object, whatever the type.
        passOn = cache.OldRegistration.RemoveRegistration(object, type, connection) &&
                 !cache.RegTable.IsKeyRegistered(object);
      }
      if (!passOn) continue;
      addType(part, type);
      // An object wanted for two types goes in once, with both types beside it. Types and objects
      // are separate lists, so a part asks for each of its types on each of its objects.
      if (!objectAdded) {
        part.AddObject(object, false);
        objectAdded = true;
      }
    }
  }
  if (parts[1].GetMsgTypeCount() > 0) {
    m_global.SendToQuoteServer(&parts[1], kNewsObject, 0, true);
  }
  if (parts[2].GetMsgTypeCount() > 0) m_global.SendToAllQuoteConnections(&parts[2]);
  CDataSocket* main = m_global.GetMainConnection();
  // Without a main connection in state Ok this part is not sent; the registry has the change
  // already.
  if (parts[0].GetMsgTypeCount() > 0 && main && main->GetState() == LinkStates::Ok) {
    m_global.SendToServer(&parts[0]);
  }
}
