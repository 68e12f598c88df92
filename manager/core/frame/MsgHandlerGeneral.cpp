// The actions of a received general message: local programs drive the windows with them, the
// quote servers and bridges send their notices, the order server its commands. Each action says
// which kinds of sender may ask for it; anyone else is refused and logged.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <span>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/MsgHandler.h"
#include "manager/core/frame/MsgHandlerMsgs.h"
#include "manager/core/services/WindowKinds.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/SocketData.h"
#include "msglib/marketdata/GeneralActions.h"
#include "platform/res/ResourceModule.h"
#include "socketlib/DataSocket.h"
#include "socketlib/SocketThread.h"

namespace {

// Who may ask for an action: a set of sender kinds.
enum Senders : unsigned {
  kServer = 1u << static_cast<int>(SenderKind::OrderServer),
  kProgram = 1u << static_cast<int>(SenderKind::LocalProgram),
  kQuote = 1u << static_cast<int>(SenderKind::QuoteServer),
  kBridge = 1u << static_cast<int>(SenderKind::FeedBridge),
  kQuoteSide = kQuote | kBridge,
  kAnyone = kServer | kProgram | kQuote | kBridge,
};

struct SActionRule {
  int first;
  int last;
  unsigned senders;
};

// The exit and the buying-power selector are the order server's alone; what the local programs
// of this user drive the station with (windows opened for a symbol, links, cycling, queries,
// cancels) the server may ask too; the clock, access and mode notices come from the quote side.
constexpr SActionRule kActionRules[] = {
    {GeneralAction::kExit, GeneralAction::kExit, kServer},
    {GeneralAction::kPositionQuery, GeneralAction::kPositionQuery, kServer | kProgram},
    // change-order requests, minimise, restore, tabs, level 1
    {GeneralAction::kChangeOrder, GeneralAction::kActivateLevelOne, kServer | kProgram},
    {18, 18, kServer | kProgram},  // relayed to every program
    // link mode, link symbol, link groups, level 1 and 2 windows
    {GeneralAction::kBeginLinkMode, GeneralAction::kOpenLevelTwo, kServer | kProgram},
    // a layout part loaded, window cycling
    {GeneralAction::kLayoutPartLoaded, GeneralAction::kPrevWindow, kProgram},
    // news, market-status, time-and-sales, options, positions, symbol dropped, locate
    {GeneralAction::kOpenNews, GeneralAction::kOpenLocate, kServer | kProgram},
    {GeneralAction::kOpenMessenger, GeneralAction::kOpenMessenger, kServer | kProgram},
    // relayed, order target, most traded, largest position
    {44, GeneralAction::kLargestPositionAccount, kServer | kProgram},
    // next linked window, a window by its identity
    {GeneralAction::kNextLinkedWindow, GeneralAction::kActivateWindow, kServer | kProgram},
    // main-window hooks, topmost, cancels, relayed
    {GeneralAction::kMainWindowHook, 64, kServer | kProgram},
    // maintenance, history and list order-entry windows
    {GeneralAction::kOpenOrderMaint, GeneralAction::kOpenListOe, kServer | kProgram},
    {GeneralAction::kNextWindowOfKind, GeneralAction::kNextWindowOfKind, kProgram},
    {71, 71, kServer | kProgram},  // relayed
    {GeneralAction::kNextTabStopWindow, GeneralAction::kNextTabStopWindow, kProgram},
    {GeneralAction::kCancelProgramOrders, GeneralAction::kCancelProgramOrders, kServer | kProgram},
    {GeneralAction::kSetTabStop, GeneralAction::kSetTabStop, kProgram},
    // cancel the swipes, relayed
    {GeneralAction::kCancelSwipes, 76, kServer | kProgram},
    {GeneralAction::kServerTimeOffset, GeneralAction::kServerTimeOffset, kServer | kQuoteSide},
    {GeneralAction::kQuoteNotice, GeneralAction::kQuoteNotice, kQuoteSide},
    {GeneralAction::kDayBuyingPower, GeneralAction::kNightBuyingPower, kServer},
    {GeneralAction::kEcho, GeneralAction::kEcho, kAnyone},
    // mode notice, time-zone offset
    {GeneralAction::kModeNotice, GeneralAction::kTimeZoneOffset, kServer | kQuoteSide},
};

constexpr UINT kTextAccessDenied1 = 6651;
constexpr UINT kTextAccessDenied2 = 6652;
constexpr UINT kTextQuoteServerAvoided = 6653;
constexpr int kNoticeKind = 143;
constexpr int kWarningImage = 199;
// Why a quote connection is removed when its server refuses the station.
constexpr int kQuoteAccessDenied = 7;

// The windows general messages open, by action.
constexpr struct {
  int action;
  int kind;
} kWindowActions[] = {
    {GeneralAction::kOpenLevelOne, WindowKind::kLevelOne},
    {GeneralAction::kOpenLevelTwo, WindowKind::kLevelTwo},
    {GeneralAction::kOpenNews, WindowKind::kNews},
    {GeneralAction::kOpenMarketStatus, WindowKind::kMarketStatus},
    {GeneralAction::kOpenTimeAndSales, WindowKind::kTimeAndSales},
    {GeneralAction::kOpenOptionsOe, WindowKind::kOptionsOe},
    {GeneralAction::kOpenLocate, WindowKind::kLocate},
    {GeneralAction::kOpenMessenger, WindowKind::kMail},
    {GeneralAction::kOpenOrderMaint, WindowKind::kOrderMaint},
    {GeneralAction::kOpenTradeMaint, WindowKind::kTradeMaint},
    {GeneralAction::kOpenOrderHistory, WindowKind::kOrderHistory},
    {GeneralAction::kOpenListOe, WindowKind::kListOe},
};

const char* SenderName(SenderKind kind) {
  switch (kind) {
    case SenderKind::OrderServer:
      return "the order server";
    case SenderKind::LocalProgram:
      return "a local program";
    case SenderKind::QuoteServer:
      return "a quote server";
    case SenderKind::FeedBridge:
      return "a feed bridge";
    default:
      return "an unknown sender";
  }
}

// The text up to the next comma, moving past it.
CString NextField(const CString& text, int& pos) {
  if (pos > text.GetLength()) return CString();
  int comma = text.Find(',', pos);
  if (comma < 0) comma = text.GetLength();
  CString field = text.Mid(pos, comma - pos);
  pos = comma + 1;
  return field;
}

// A reply of the same action to the sender, its destination the request's source.
void Reply(CGlobal& global, const CGeneralMsg& request, const CString& value, const SSender& from) {
  CGeneralMsg reply;
  reply.GetDestFromSource(&request);
  reply.Action = request.Action;
  reply.Value = value;
  if (from.Socket) {
    if (global.IsLocalClient(from.Socket) || from.Socket == global.GetMainConnection()) {
      from.Socket->Send(&reply, false);
    }
  } else if (from.Thread) {
    from.Thread->Send(&reply);
  }
}

bool Lists(std::span<const int> actions, int action) {
  return std::find(actions.begin(), actions.end(), action) != actions.end();
}

CSocketData* ClientData(CDataSocket* connection) {
  return connection ? dynamic_cast<CSocketData*>(connection->GetUserData()) : nullptr;
}

}  // namespace

bool CMsgHandler::MayAskForAction(int action, SenderKind sender) {
  const unsigned bit = 1u << static_cast<int>(sender);
  for (const SActionRule& rule : kActionRules) {
    if (action >= rule.first && action <= rule.last) return (rule.senders & bit) != 0;
  }
  return false;
}

void CMsgHandler::OnLocalGeneralMsg(CGeneralMsg& msg, const SSender& from) {
  CGlobal& g = m_global;
  const int action = msg.Action;
  bool listed = false;
  for (const SActionRule& rule : kActionRules)
    listed = listed || (action >= rule.first && action <= rule.last);
  if (!listed) return;
  if (!MayAskForAction(action, from.Kind)) {
    CString line;
    line.Format("General action %d from %s refused", action, SenderName(from.Kind));
    g.WriteLog(line);
    return;
  }
  CFrameHub& hub = g.FrameHub;
  CDataSocket* program = from.Kind == SenderKind::LocalProgram ? from.Socket : nullptr;
  const CString& value = msg.Value;
  for (const auto& window : kWindowActions) {
    if (window.action == action) {
      g.OpenWindowFor(window.kind, value);
      return;
    }
  }
  if (Lists(GeneralAction::kRelayedToAll, action)) {
    g.BroadcastRawToLocal(&msg, nullptr, 0);
    return;
  }
  if (Lists(GeneralAction::kRelayedToOthers, action)) {
    g.BroadcastRawToLocal(&msg, from.Connection(), 0);
    return;
  }
  if (action >= GeneralAction::kCancelOrdersFirst && action <= GeneralAction::kCancelOrdersLast) {
    g.Cache.OnCancelOrdersGeneralMsg(&msg, program);
    return;
  }
  switch (action) {
    case GeneralAction::kExit:
      g.PostExitCommand(g.IsCloseConfirm());
      return;
    case GeneralAction::kPositionQuery: {
      int pos = 0;
      const CString sym = NextField(value, pos);
      const CString acct = NextField(value, pos);
      const CString cls = NextField(value, pos);
      const char instrument = cls.IsEmpty() ? 0 : cls[0];
      const int qty = g.Cache.Positions().GetPosition(sym, acct, instrument, instrument == 'F');
      CString answer;
      answer.Format("%s,%d,0", value.GetString(), qty);
      Reply(g, msg, answer, from);
      return;
    }
    case GeneralAction::kChangeOrder:
      hub.BroadcastChangeOrderRequest();
      return;
    case GeneralAction::kChangeOrderAlt:
      hub.BroadcastChangeOrderRequestAlt();
      return;
    case GeneralAction::kMinimizeAll:
      hub.MinimizeAll();
      return;
    case GeneralAction::kRestoreAll:
      hub.RestoreAll(nullptr);
      return;
    case GeneralAction::kSelectMonitorTab:
      hub.BroadcastSelectMonitorTab();
      return;
    case GeneralAction::kActivateLevelOne:
      hub.ActivateLevelOne();
      return;
    case GeneralAction::kBeginLinkMode:
      hub.BeginLinkMode(value, CString());
      return;
    case GeneralAction::kEndLinkMode:
      hub.EndLinkMode();
      return;
    case GeneralAction::kLinkSymbol: {
      int pos = 0;
      const CString first = NextField(value, pos);
      const CString second = NextField(value, pos);
      const CString group = NextField(value, pos);
      int number = 0;
      if (first.IsEmpty() || second.IsEmpty() || std::sscanf(group.GetString(), "%d", &number) != 1)
        return;
      hub.BroadcastLinkSymbol(first, second, number, program, nullptr, false, 0, 0);
      return;
    }
    case GeneralAction::kJoinLinkGroup: {
      int group = 0;
      std::sscanf(value.GetString(), "%d", &group);
      if (CMainFrame* main = g.GetMainWindow(); main && program) {
        main->GetProgramLinkGroups()[program] = group;
      }
      if (CSocketData* data = ClientData(program)) data->LinkGroup = group;
      return;
    }
    case GeneralAction::kLinkGroupsInUse: {
      CMainFrame* main = g.GetMainWindow();
      Reply(g, msg, main ? main->LinkGroupList() : CString(), from);
      return;
    }
    case GeneralAction::kLayoutPartLoaded:
      g.OnLayoutSaveConfirmed();
      return;
    case GeneralAction::kNextWindow:
      hub.ActivateNextWindow(program, nullptr, 0, false);
      return;
    case GeneralAction::kPrevWindow:
      hub.ActivatePrevWindow(program, nullptr);
      return;
    case GeneralAction::kActivatePositionSummary:
      hub.ActivatePositionSummary();
      return;
    case GeneralAction::kSymbolDropped:
      return;
    case GeneralAction::kSendToOrderWindow:
      hub.SendToOrderWindow(program, nullptr, value);
      return;
    case GeneralAction::kClearOrderTargets:
      hub.ClearOrderTargets(program, nullptr);
      return;
    case GeneralAction::kMostTradedAccount:
      Reply(g, msg, g.Cache.Positions().FindMostTradedAccount(value), from);
      return;
    case GeneralAction::kLargestPositionAccount:
      Reply(g, msg, g.Cache.Positions().FindLargestPositionAccount(value), from);
      return;
    case GeneralAction::kNextLinkedWindow: {
      int group = 0;
      std::sscanf(value.GetString(), "%d", &group);
      hub.ActivateNextLinked(group, program, nullptr);
      return;
    }
    case GeneralAction::kActivateWindow:
      hub.ActivateWindow(std::atol(value.GetString()));
      return;
    case GeneralAction::kMainWindowHook:
    case GeneralAction::kMainWindowHookAlt:
      return;
    case GeneralAction::kClearTopmost:
      hub.ClearTopmostExcept(program, nullptr);
      return;
    case GeneralAction::kNextWindowOfKind:
      hub.ActivateNextWindow(program, nullptr, program ? program->PeerProcessType : 0, false);
      return;
    case GeneralAction::kNextTabStopWindow:
      hub.ActivateNextWindow(program, nullptr, 0, true);
      return;
    case GeneralAction::kCancelProgramOrders:
      g.Cache.OnCancelAllGeneralMsg(&msg, program);
      return;
    case GeneralAction::kSetTabStop:
      if (CSocketData* data = ClientData(program))
        data->WindowCycling = std::atoi(value.GetString()) == 1;
      return;
    case GeneralAction::kCancelSwipes:
      g.Cache.CancelAllSwipeOrders(program, nullptr, true);
      return;
    case GeneralAction::kServerTimeOffset:
      hub.SetServerTimeOffset(value);
      return;
    case GeneralAction::kQuoteNotice:
      OnQuoteNotice(msg, from);
      return;
    case GeneralAction::kDayBuyingPower:
      g.SetDayBuyingPower(true);
      return;
    case GeneralAction::kNightBuyingPower:
      g.SetDayBuyingPower(false);
      return;
    case GeneralAction::kEcho: {
      CGeneralMsg echo;
      echo.GetDestFromSource(&msg);
      echo.Action = GeneralAction::kEchoReply;
      echo.Value = value;
      if (from.Thread) {
        from.Thread->Send(&echo);
      } else if (from.Socket) {
        from.Socket->Send(&echo, false);
      }
      return;
    }
    case GeneralAction::kModeNotice:
      g.SetModeNotice(true);
      g.BroadcastToLocalClients(&msg, program);
      hub.UpdateAllCaptions();
      return;
    case GeneralAction::kTimeZoneOffset:
      hub.SetTimeZoneOffset(value);
      return;
    default:
      return;
  }
}

void CMsgHandler::OnQuoteNotice(CGeneralMsg& msg, const SSender& from) {
  CGlobal& g = m_global;
  if (from.Kind == SenderKind::QuoteServer && from.Thread &&
      (msg.Value == LoadResText(kTextAccessDenied1) ||
       msg.Value == LoadResText(kTextAccessDenied2))) {
    CSocketThread* connection = from.Thread;
    const CString host = connection->GetPeerHost();
    const int port = connection->GetPeerPort();
    CString line;
    line.Format("Access denied to QCS(%s:%d)", host.GetString(), port);
    g.WriteLog(line);
    g.AddLoginProgress(LoadResText(kTextQuoteServerAvoided));
    g.SetAvoidedQuoteServer(host, port);
    g.RemoveQuoteConnection(connection, kQuoteAccessDenied);
    return;
  }
  g.BroadcastRawToKind(&msg, kNoticeKind, from.Connection(), 0);
  SExeReportPopup popup;
  popup.FirstLine = msg.Value;
  popup.Caption = g.GetAppTitle();
  popup.Image = kWarningImage;
  g.ShowExeReport(popup, nullptr, nullptr);
}
