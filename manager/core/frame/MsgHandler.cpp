#include "manager/core/frame/MsgHandler.h"

#include <map>
#include <memory>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/ServerPing.h"
#include "manager/core/session/SocketData.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/admin/StationConfigMsg.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/LoginMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/marketdata/SymItem.h"
#include "msglib/marketdata/SymbolMsgs.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "platform/res/ResourceModule.h"
#include "socketlib/DataSocket.h"
#include "socketlib/SocketThread.h"

namespace {

constexpr int kLoginFlagPasswordChange = 0x40;
constexpr int kReplyNewPassword = 0x10;
constexpr int kReplyServerList = 0x40;
// A quote server refusing the station: its texts, and the kind that hears of other notices.
constexpr int kActionQuoteNotice = 90001;
// A local program saved its part of the layout being saved.
constexpr int kActionLayoutSaved = 28;
constexpr UINT kTextAccessDenied1 = 6651;
constexpr UINT kTextAccessDenied2 = 6652;
constexpr UINT kTextQuoteServerAvoided = 6653;
constexpr UINT kTextMeasuring = 6656;
constexpr int kNoticeKind = 143;
// The market code every station may see.
constexpr int kAnyMarketCode = 127;
// The station type that asks for every further list page as soon as a full page arrives.
constexpr char kStationTypeImmediatePages = 'T';

// Owns the typed message the factory made, unless it is the generic one itself.
class CTypedMsg {
 public:
  CTypedMsg(CGlobal& global, CBaseMsg* generic)
      : m_msg(global.CreateMsgFromBase(generic)), m_owned(m_msg != generic ? m_msg : nullptr) {}
  CBaseMsg* get() const { return m_msg; }

 private:
  CBaseMsg* m_msg;
  std::unique_ptr<CBaseMsg> m_owned;
};

// What a list page leaves to do: true when the class's list is complete. A full page keeps
// where the next one starts; that page is asked for at once or marked due for the timer.
template <class Reply, class Request>
bool TakeListPage(CGlobal& global, Reply& reply, int lastRecordId, CBaseCache::ListState& state,
                  Request request) {
  if (reply.IsLastPage()) {
    state.FullListRequested = false;
    state.ListLoaded = true;
    state.PageDue = false;
    return true;
  }
  state.NextPageStart = lastRecordId;
  if (global.GetLoginStationType() == kStationTypeImmediatePages) {
    state.PageDue = false;
    request(lastRecordId, reply.Instrument);
  } else {
    state.PageDue = true;
  }
  return false;
}

}  // namespace

void CMsgHandler::DispatchMain(CBaseMsg* generic, CDataSocket* connection) {
  if (!generic) return;
  CTypedMsg msg(m_global, generic);
  // A body that did not decode may have ended the session and its connection.
  if (!CDataSocket::IsLiveSocket(connection)) return;
  OnMainMsg(msg.get(), connection);
  m_global.OnMsgDispatched(msg.get(), connection);
}

void CMsgHandler::DispatchQueued(CBaseMsg* generic, CSocketThread* connection) {
  if (!generic) return;
  CTypedMsg msg(m_global, generic);
  OnQueuedMsg(msg.get(), connection);
  m_global.OnMsgDispatched(msg.get(), connection);
}

void CMsgHandler::OnMainMsg(CBaseMsg* msg, CDataSocket* connection) {
  if (connection == m_global.GetMainConnection()) {
    switch (msg->MsgType) {
      case MsgTypes::LoginMsg:
        OnLoginReply(static_cast<CLoginMsg&>(*msg), connection);
        return;
      case MsgTypes::IdentifyMsg:
        OnIdentify(msg, connection);
        m_global.OnMainConnectionIdentified();
        return;
      case MsgTypes::LogoutMsg:
        m_global.CloseMainConnection(LogoutReason::LoggedOutByServer, -1, true, CString());
        return;
      case MsgTypes::StationConfigMsg:
        OnStationConfig(msg);
        return;
      case MsgTypes::AcctRplyMsg:
        OnAcctReply(static_cast<CAcctRplyMsg&>(*msg));
        return;
      case MsgTypes::OrderListRplyMsg:
        // A list that a local program or a window asked for is theirs; the station's own
        // pages carry no destination.
        if (auto* reply = dynamic_cast<COrderListRplyMsg*>(msg); reply && !msg->DestThreadId) {
          OnOrderListReply(*reply);
        } else {
          m_global.RelayToLocalClient(msg);
        }
        return;
      case MsgTypes::TradeListRplyMsg:
        if (auto* reply = dynamic_cast<CTradeListRplyMsg*>(msg); reply && !msg->DestThreadId) {
          OnTradeListReply(*reply);
        } else {
          m_global.RelayToLocalClient(msg);
        }
        return;
      case MsgTypes::PingMsg:
        return;
      default:
        m_global.RelayToLocalClient(msg);
        return;
    }
  }
  if (!m_global.IsLocalClient(connection)) return;
  switch (msg->MsgType) {
    case MsgTypes::IdentifyMsg:
      OnIdentify(msg, connection);
      return;
    case MsgTypes::QuoteRqstMsg:
    case MsgTypes::BookRqstMsg:
    case MsgTypes::ChartRqstMsg:
      ForwardLocalRequest(msg, connection);
      return;
    case MsgTypes::GeneralMsg:
      OnLocalGeneralMsg(static_cast<CGeneralMsg&>(*msg));
      return;
    default:
      return;
  }
}

void CMsgHandler::OnLocalGeneralMsg(CGeneralMsg& general) {
  if (general.Action == kActionLayoutSaved) m_global.OnLayoutSaveConfirmed();
}

void CMsgHandler::OnQueuedMsg(CBaseMsg* msg, CSocketThread* connection) {
  const bool fromQuoteServer = m_global.IsQuoteConnection(connection);
  switch (msg->MsgType) {
    case MsgTypes::RegisterMsg:
      if (fromQuoteServer) OnQuoteRegister(msg, connection);
      return;
    case MsgTypes::GeneralMsg:
      if (fromQuoteServer && static_cast<CGeneralMsg&>(*msg).Action == kActionQuoteNotice) {
        OnQuoteGeneral(msg, connection);
        return;
      }
      break;
    case MsgTypes::IdentifyMsg:
      if (connection && connection == m_global.GetEsignalConnection()) {
        // The bridge serves the market-status lists and the accounts' quotes from now on.
        m_global.Cache.ReloadMdxLists();
        if (m_global.IsQuoteStart()) m_global.FrameHub.RefreshAllWindows();
      } else if (connection && connection == m_global.GetSungardConnection()) {
        // A bridge that comes after the start-up's wait (or back later) serves the windows anew.
        if (!m_global.EndSungardWait()) m_global.FrameHub.RefreshAllWindows();
      }
      return;
    case MsgTypes::PingMsg:
      return;
    default:
      break;
  }
  if (msg->DestThreadId != 0) {
    if (m_global.RelayToLocalClient(msg).mainFrame) OnMainFrameReply(msg);
  } else if (msg->MsgType == MsgTypes::QuoteMsg) {
    ApplyQuote(static_cast<CQuoteMsg&>(*msg));
  } else {
    m_global.DistributeToSubscribers(msg, connection);
  }
}

void CMsgHandler::OnMainFrameReply(CBaseMsg* msg) {
  if (msg->MsgType == MsgTypes::FuturesSymListRplyMsg) {
    OnFuturesSymbolListReply(static_cast<CFuturesSymListRplyMsg&>(*msg));
  }
}

void CMsgHandler::ApplyQuote(CQuoteMsg& quote) {
  // The cache's record is merged first, so the windows read the new values from it.
  CQuoteInfo* record = m_global.Cache.ApplyQuote(&quote);
  if (quote.Level == 2 &&
      (quote.MarketCode == kAnyMarketCode || m_global.HasMarketPermission(quote.MarketCode))) {
    m_global.Cache.ApplyLevelTwoQuote(&quote);
  }
  m_global.DistributeToSubscribers(&quote, record);
}

void CMsgHandler::OnIdentify(CBaseMsg* msg, CDataSocket* connection) {
  const auto& identify = static_cast<const CIdentifyMsg&>(*msg);
  connection->PeerPid = identify.Pid;
  connection->PeerProcessType = identify.ProcessType;
  connection->ThreadId = static_cast<DWORD>(identify.ThreadId);
  connection->PeerHostName = identify.LocalHostName;
  connection->PeerLocalIp = identify.LocalIp;
  connection->PeerLocalPort = identify.LocalPort;
  if (auto* data = dynamic_cast<CSocketData*>(connection->GetUserData())) data->Identified = true;
}

void CMsgHandler::OnStationConfig(CBaseMsg* msg) {
  m_global.StationCfg.SetFromConfigMsg(static_cast<const CStationConfigMsg&>(*msg));
  m_stationConfigReceived = true;
  if (m_global.IsLoggedIn() && m_accountsNotRequested) {
    m_accountsNotRequested = false;
    m_global.RequestAccounts(CString());
  }
  m_global.CheckDdeServerRunning();
  m_global.StartSungardConnection();
}

void CMsgHandler::OnAcctReply(CAcctRplyMsg& reply) {
  if (reply.EndsLoad()) {
    OnAccountsLoaded();
    return;
  }
  std::map<CString, std::unique_ptr<CAcctItem>>& accounts = m_global.Cache.GetAccounts();
  if (reply.IsFirstPage()) {
    // A new list: the old accounts' messages are cancelled before the accounts go.
    m_global.RegisterAccountMsgs(false);
    accounts.clear();
  }
  CString last = reply.LastAcct;
  for (CAcctItem* acct = reply.GetFirstAcct(); acct; acct = reply.GetNextAcct()) {
    if (acct->Acct.IsEmpty()) continue;
    accounts[acct->Acct] = std::make_unique<CAcctItem>(*acct);
    last = acct->Acct;
  }
  if (reply.RecordCnt > 0 && reply.GetAcctCount() >= reply.RecordCnt) {
    m_global.RequestAccounts(last);
    return;
  }
  m_global.Cache.AcctListComplete = true;
  m_global.RequestAccountsEnd();
}

void CMsgHandler::OnAccountsLoaded() {
  // Every list is asked for afresh below; what the previous lists left must not hold them back.
  CBaseCache& cache = m_global.Cache;
  for (char instrument : CBaseCache::kOrderClasses) {
    if (CBaseCache::ListState* state = cache.GetOrderListState(instrument)) *state = {};
  }
  for (char instrument : CBaseCache::kTradeClasses) {
    if (CBaseCache::ListState* state = cache.GetTradeListState(instrument)) *state = {};
  }
  cache.PositionsLoading = false;
  cache.PositionsLoaded = false;
  m_global.RegisterAccountMsgs(true);
  m_global.RequestPropDestList();
  m_global.RequestRiskList();
  m_global.RequestMarginTiers();
  m_global.RequestInterestRates();
  m_global.RequestCommissionList();
  m_global.RequestFuturesSymbolLists();
  m_global.AdjustMenusForRights();
  if (m_global.GetLoginStationType() != kStationTypeImmediatePages) {
    if (CMainFrame* main = m_global.GetMainWindow()) {
      main->SetTimer(CMainFrame::kListPageTimer, CMainFrame::kListPageMs);
    }
  }
  for (char instrument : CBaseCache::kOrderClasses) cache.RequestOrderList(0, instrument);
  for (char instrument : CBaseCache::kTradeClasses) cache.RequestTradeList(0, instrument);
  // While the Sungard bridge is still awaited, the end of that wait finishes the start-up.
  m_global.SetCacheReady(true);
  if (m_global.IsSungardDone()) m_global.FrameHub.FinishStartup();
}

void CMsgHandler::OnOrderListReply(COrderListRplyMsg& reply) {
  CBaseCache& cache = m_global.Cache;
  CBaseCache::ListState* state = cache.GetOrderListState(reply.Instrument);
  if (!state) return;
  const int last = cache.AddOrderList(&reply);
  auto request = [&cache](int start, char instrument) {
    cache.RequestOrderList(start, instrument);
  };
  if (TakeListPage(m_global, reply, last, *state, request)) {
    m_global.FrameHub.BroadcastOrderListLoaded(reply.Instrument);
  }
}

void CMsgHandler::OnTradeListReply(CTradeListRplyMsg& reply) {
  CBaseCache& cache = m_global.Cache;
  CBaseCache::ListState* state = cache.GetTradeListState(reply.Instrument);
  if (!state) return;
  const int last = cache.AddTradeList(&reply);
  auto request = [&cache](int start, char instrument) {
    cache.RequestTradeList(start, instrument);
  };
  if (TakeListPage(m_global, reply, last, *state, request)) {
    m_global.FrameHub.BroadcastTradeListLoaded(reply.Instrument);
  }
}

void CMsgHandler::OnFuturesSymbolListReply(CFuturesSymListRplyMsg& reply) {
  for (const CString& sym : reply.Symbols) m_global.Cache.GetFuturesSymbols()[sym] = sym;
  for (const auto& item : reply.SymItems) {
    if (item && !item->Sym.IsEmpty()) {
      m_global.Cache.GetFuturesRoots()[item->Sym] = std::make_unique<CSymItem>(*item);
    }
  }
  m_global.OnFuturesSymbolListAnswered();
}

void CMsgHandler::OnQuoteRegister(CBaseMsg* msg, CSocketThread* connection) {
  const auto& reg = static_cast<const CRegisterMsg&>(*msg);
  CString line;
  line.Format("RegisterMsg(%s:%d)", connection->GetPeerHost().GetString(),
              connection->GetPeerPort());
  m_global.WriteLog(line);
  for (const CString& object : reg.GetObjects()) m_global.AddQuoteRoute(object, connection);
  ++m_registeredQuoteServers;
  if (m_global.IsQuoteStart()) {
    if (m_registeredQuoteServers >= static_cast<int>(m_global.Settings.SocketInfoList.size())) {
      m_global.FrameHub.RefreshAllWindows();
    }
  } else if (m_global.IsQuoteReconnect()) {
    // A quote server came back: the windows ask it again for what they show.
    m_global.FrameHub.RefreshAllWindows();
  }
}

void CMsgHandler::OnQuoteGeneral(CBaseMsg* msg, CSocketThread* connection) {
  const auto& general = static_cast<const CGeneralMsg&>(*msg);
  if (general.Value == LoadResText(kTextAccessDenied1) ||
      general.Value == LoadResText(kTextAccessDenied2)) {
    const CString host = connection->GetPeerHost();
    const int port = connection->GetPeerPort();
    CString line;
    line.Format("Access denied to QCS(%s:%d)", host.GetString(), port);
    m_global.WriteLog(line);
    m_global.AddLoginProgress(LoadResText(kTextQuoteServerAvoided));
    m_global.SetAvoidedQuoteServer(host, port);
    m_global.RemoveQuoteConnection(connection);
    return;
  }
  m_global.BroadcastRawToKind(msg, kNoticeKind, connection, 0);
}

void CMsgHandler::ForwardLocalRequest(CBaseMsg* msg, CDataSocket* connection) {
  m_global.ForwardLocalRequest(*msg, connection);
}

void CMsgHandler::OnLoginReply(CLoginMsg& reply, CDataSocket* connection) {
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
    if (!m_global.IsLoggedIn()) return;
    // From now on the connection stamps what we send with our address as the server sees it.
    if (connection) {
      connection->SetServerSeenAddress(reply.LocalHostName, reply.LocalIp, reply.LocalPort);
    }
    m_accountsNotRequested = true;
    if (m_stationConfigReceived) {
      m_accountsNotRequested = false;
      m_global.RequestAccounts(CString());
    }
  }
}

void CMsgHandler::MeasurePingTimes(CLoginMsg& list) {
  m_global.AddLoginProgress(LoadResText(kTextMeasuring));
  MeasureServerPingTimes(list, [this](const CString& text) { m_global.WriteLog(text); });
}
