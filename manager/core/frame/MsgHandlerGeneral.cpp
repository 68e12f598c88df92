// The actions of a received general message: local programs drive the windows with them, the
// quote servers and bridges send their notices, the order server its commands. Each action says
// which kinds of sender may ask for it; anyone else is refused and logged.

#include <cstdio>
#include <cstdlib>
#include <map>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/MsgHandler.h"
#include "manager/core/frame/MsgHandlerMsgs.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/SocketData.h"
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
    {1, 1, kServer},               // exit
    {6, 6, kServer | kProgram},    // position query
    {9, 14, kServer | kProgram},   // change-order requests, minimise, restore, tabs, level 1
    {18, 18, kServer | kProgram},  // passed on to every program
    {19, 25, kServer | kProgram},  // link mode, link symbol, link groups, level 1 and 2 windows
    {28, 30, kProgram},            // a layout part saved, window cycling
    {33, 39, kServer | kProgram},  // news, market-status, time-and-sales, options, positions,
                                   // symbol dropped, locate
    {42, 42, kServer | kProgram},  // open the messenger
    {44, 48, kServer | kProgram},  // passed on, order target, most traded, largest position
    {50, 51, kServer | kProgram},  // next linked window, a window by its identity
    {56, 64, kServer | kProgram},  // main-window hooks, topmost, cancels, passed on
    {66, 69, kServer | kProgram},  // maintenance, history and list order-entry windows
    {70, 70, kProgram},            // next window of the sender's kind
    {71, 71, kServer | kProgram},  // passed on
    {72, 72, kProgram},            // next tab-stop window
    {73, 73, kServer | kProgram},  // cancel every order of a program
    {74, 74, kProgram},            // the sender's tab stop
    {75, 76, kServer | kProgram},  // cancel the swipes, passed on
    {90000, 90000, kServer | kQuoteSide},  // server time offset
    {90001, 90001, kQuoteSide},            // quote access notice
    {90002, 90003, kServer},               // buying-power selector
    {90004, 90004, kAnyone},               // echo
    {90015, 90016, kServer | kQuoteSide},  // mode notice, time-zone offset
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
    {24, 101}, {25, 102}, {33, 120}, {34, 122}, {35, 105}, {36, 141},
    {39, 150}, {42, 108}, {66, 112}, {67, 111}, {68, 109}, {69, 136},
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
  switch (action) {
    case 1:
      g.PostExitCommand(g.IsCloseConfirm());
      return;
    case 6: {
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
    case 9:
      hub.BroadcastChangeOrderRequest();
      return;
    case 10:
      hub.BroadcastChangeOrderRequestAlt();
      return;
    case 11:
      hub.MinimizeAll();
      return;
    case 12:
      hub.RestoreAll(nullptr);
      return;
    case 13:
      hub.BroadcastSelectMonitorTab();
      return;
    case 14:
      hub.ActivateLevelOne();
      return;
    case 18:
    case 64:
      g.BroadcastRawToLocal(&msg, nullptr, 0);
      return;
    case 44:
    case 71:
    case 76:
      g.BroadcastRawToLocal(&msg, from.Connection(), 0);
      return;
    case 19:
      hub.BeginLinkMode(value, CString());
      return;
    case 20:
      hub.EndLinkMode();
      return;
    case 21: {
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
    case 22: {
      int group = 0;
      std::sscanf(value.GetString(), "%d", &group);
      if (CMainFrame* main = g.GetMainWindow(); main && program) {
        main->GetProgramLinkGroups()[program] = group;
      }
      if (CSocketData* data = ClientData(program)) data->LinkGroup = group;
      return;
    }
    case 23: {
      CMainFrame* main = g.GetMainWindow();
      Reply(g, msg, main ? main->LinkGroupList() : CString(), from);
      return;
    }
    case 28:
      g.OnLayoutSaveConfirmed();
      return;
    case 29:
      hub.ActivateNextWindow(program, nullptr, 0, false);
      return;
    case 30:
      hub.ActivatePrevWindow(program, nullptr);
      return;
    case 37:
      hub.ActivatePositionSummary();
      return;
    case 38:
      return;
    case 45:
      hub.SendToOrderWindow(program, nullptr, value);
      return;
    case 46:
      hub.ClearOrderTargets(program, nullptr);
      return;
    case 47:
      Reply(g, msg, g.Cache.Positions().FindMostTradedAccount(value), from);
      return;
    case 48:
      Reply(g, msg, g.Cache.Positions().FindLargestPositionAccount(value), from);
      return;
    case 50: {
      int group = 0;
      std::sscanf(value.GetString(), "%d", &group);
      hub.ActivateNextLinked(group, program, nullptr);
      return;
    }
    case 51:
      hub.ActivateWindow(std::atol(value.GetString()));
      return;
    case 56:
    case 57:
      return;
    case 58:
      hub.ClearTopmostExcept(program, nullptr);
      return;
    case 59:
    case 60:
    case 61:
    case 62:
    case 63:
      g.Cache.OnCancelOrdersGeneralMsg(&msg, program);
      return;
    case 70:
      hub.ActivateNextWindow(program, nullptr, program ? program->PeerProcessType : 0, false);
      return;
    case 72:
      hub.ActivateNextWindow(program, nullptr, 0, true);
      return;
    case 73:
      g.Cache.OnCancelAllGeneralMsg(&msg, program);
      return;
    case 74:
      if (CSocketData* data = ClientData(program))
        data->WindowCycling = std::atoi(value.GetString()) == 1;
      return;
    case 75:
      g.Cache.CancelAllSwipeOrders(program, nullptr, true);
      return;
    case 90000:
      hub.SetServerTimeOffset(value);
      return;
    case 90001:
      OnQuoteNotice(msg, from);
      return;
    case 90002:
      g.SetDayBuyingPower(true);
      return;
    case 90003:
      g.SetDayBuyingPower(false);
      return;
    case 90004: {
      CGeneralMsg echo;
      echo.GetDestFromSource(&msg);
      echo.Action = 90005;
      echo.Value = value;
      if (from.Thread) {
        from.Thread->Send(&echo);
      } else if (from.Socket) {
        from.Socket->Send(&echo, false);
      }
      return;
    }
    case 90015:
      g.SetModeNotice(true);
      g.BroadcastToLocalClients(&msg, program);
      hub.UpdateAllCaptions();
      return;
    case 90016:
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
