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
  // One bit per sender kind, placed at the kind's own enum value, so MayAskForAction finds a
  // sender's bit with the same shift. A kind added to SenderKind is admitted nowhere until it has
  // a bit here and appears in the rules.
  kServer = 1u << static_cast<int>(SenderKind::OrderServer),
  kProgram = 1u << static_cast<int>(SenderKind::LocalProgram),
  kQuote = 1u << static_cast<int>(SenderKind::QuoteServer),
  kBridge = 1u << static_cast<int>(SenderKind::FeedBridge),
  kQuoteSide = kQuote | kBridge,
  kAnyone = kServer | kProgram | kQuote | kBridge,
};

// A range of actions, both ends included, and the kinds that may ask for them. The first rule that
// holds an action decides it, so a later overlapping rule neither widens nor narrows an earlier
// one. A single action is written with first equal to last.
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
constexpr int kMsgHandlerGeneralNoticeKind = 143;
constexpr int kMsgHandlerGeneralWarningImage = 199;
// Why a quote connection is removed when its server refuses the station.
constexpr int kQuoteAccessDenied = 7;

// The windows general messages open, by action.
constexpr struct {
  // RunGeneralAction looks here first, so an action in this table opens its window and goes no
  // further, even if a relay list or a handler also names it. The message's value is passed along
  // as it came.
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
  // The field after the last comma leaves pos one past the length, which is how the next call
  // knows that nothing is left and answers empty. For "XYZ,ACC1,S", 10 characters long, pos goes
  // 0, 4, 9 and then 11, and further calls give empty fields. Missing fields and empty ones
  // therefore look the same to the callers.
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
  // The socket must be a known local client or the main connection before anything is sent on it;
  // one that is neither gets no reply. The thread is used when the sender has no socket.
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

// A general message being acted on: who sent it, and what the action works with.
struct SGeneralCall {
  // The members other than program are references into the caller's objects. The call is built as
  // a temporary in OnLocalGeneralMsg and lives until the handler returns, so a handler must copy
  // what it wants to keep.
  CGlobal& g;
  CFrameHub& hub;
  CGeneralMsg& msg;
  const SSender& from;
  // The sending program, for actions that answer or act relative to it.
  CDataSocket* program;
  const CString& value;
};

// The value reads "symbol,account,class" and the answer repeats it ahead of the quantity, so the
// asker can match the two. Asked "XYZ,ACC1,S" with a position of 300, it replies
// "XYZ,ACC1,S,300,0"; the closing 0 is fixed text.
void AnswerPositionQuery(const SGeneralCall& c) {
  int pos = 0;
  const CString sym = NextField(c.value, pos);
  const CString acct = NextField(c.value, pos);
  const CString cls = NextField(c.value, pos);
  // Only the first character of the class counts, and a missing class becomes 0. An 'F' also turns
  // on the last argument of the lookup below.
  const char instrument = cls.IsEmpty() ? 0 : cls[0];
  const int qty = c.g.Cache.Positions().GetPosition(sym, acct, instrument, instrument == 'F');
  CString answer;
  answer.Format("%s,%d,0", c.value.GetString(), qty);
  Reply(c.g, c.msg, answer, c.from);
}

void LinkSymbol(const SGeneralCall& c) {
  int pos = 0;
  const CString first = NextField(c.value, pos);
  const CString second = NextField(c.value, pos);
  const CString group = NextField(c.value, pos);
  int number = 0;
  // Both texts and a readable number are required; otherwise the request is dropped without an
  // answer. An empty group makes sscanf return EOF, which is not 1 either, while "5x" is read as
  // 5.
  if (first.IsEmpty() || second.IsEmpty() || std::sscanf(group.GetString(), "%d", &number) != 1)
    return;
  c.hub.BroadcastLinkSymbol(first, second, number, c.program, nullptr, false, 0, 0);
}

void JoinLinkGroup(const SGeneralCall& c) {
  int group = 0;
  std::sscanf(c.value.GetString(), "%d", &group);
  // The group is kept twice, in the main window's map keyed by connection and in the connection's
  // own data, and both have to change together. A request from the order server has no program and
  // so alters neither. A value without a number means group 0.
  if (CMainFrame* main = c.g.GetMainWindow(); main && c.program) {
    main->GetProgramLinkGroups()[c.program] = group;
  }
  if (CSocketData* data = ClientData(c.program)) data->LinkGroup = group;
}

void AnswerLinkGroupsInUse(const SGeneralCall& c) {
  CMainFrame* main = c.g.GetMainWindow();
  Reply(c.g, c.msg, main ? main->LinkGroupList() : CString(), c.from);
}

void ActivateNextLinked(const SGeneralCall& c) {
  int group = 0;
  std::sscanf(c.value.GetString(), "%d", &group);
  c.hub.ActivateNextLinked(group, c.program, nullptr);
}

void SetTabStop(const SGeneralCall& c) {
  if (CSocketData* data = ClientData(c.program)) {
    // A value that reads as 1 switches the program's cycling on; anything else, an empty value
    // included, switches it off.
    data->WindowCycling = std::atoi(c.value.GetString()) == 1;
  }
}

// Separate from Reply because the answer carries kEchoReply instead of the request's own action.
// Sent back under kEcho, an answer would itself ask for an echo at a receiver with the same
// handling.
void Echo(const SGeneralCall& c) {
  CGeneralMsg echo;
  echo.GetDestFromSource(&c.msg);
  echo.Action = GeneralAction::kEchoReply;
  echo.Value = c.value;
  if (c.from.Thread) {
    c.from.Thread->Send(&echo);
  } else if (c.from.Socket) {
    c.from.Socket->Send(&echo, false);
  }
}

void TakeModeNotice(const SGeneralCall& c) {
  // The flag is set before the captions are updated, so a caption that shows the mode sees the new
  // state. The rule for this action names the order server and the quote side, so program is null
  // here.
  c.g.SetModeNotice(true);
  c.g.BroadcastToLocalClients(&c.msg, c.program);
  c.hub.UpdateAllCaptions();
}

struct SGeneralHandler {
  int action;
  void (*run)(const SGeneralCall&);
};

// What each action does. Actions listed in the rules but not here (a dropped symbol, the main
// window's hooks) do nothing.
const SGeneralHandler kGeneralHandlers[] = {
    {GeneralAction::kExit,
     [](const SGeneralCall& c) { c.g.PostExitCommand(c.g.IsCloseConfirm()); }},
    {GeneralAction::kPositionQuery, AnswerPositionQuery},
    {GeneralAction::kChangeOrder,
     [](const SGeneralCall& c) { c.hub.BroadcastChangeOrderRequest(); }},
    {GeneralAction::kChangeOrderAlt,
     [](const SGeneralCall& c) { c.hub.BroadcastChangeOrderRequestAlt(); }},
    {GeneralAction::kMinimizeAll, [](const SGeneralCall& c) { c.hub.MinimizeAll(); }},
    {GeneralAction::kRestoreAll, [](const SGeneralCall& c) { c.hub.RestoreAll(nullptr); }},
    {GeneralAction::kSelectMonitorTab,
     [](const SGeneralCall& c) { c.hub.BroadcastSelectMonitorTab(); }},
    {GeneralAction::kActivateLevelOne, [](const SGeneralCall& c) { c.hub.ActivateLevelOne(); }},
    {GeneralAction::kBeginLinkMode,
     [](const SGeneralCall& c) { c.hub.BeginLinkMode(c.value, CString()); }},
    {GeneralAction::kEndLinkMode, [](const SGeneralCall& c) { c.hub.EndLinkMode(); }},
    {GeneralAction::kLinkSymbol, LinkSymbol},
    {GeneralAction::kJoinLinkGroup, JoinLinkGroup},
    {GeneralAction::kLinkGroupsInUse, AnswerLinkGroupsInUse},
    {GeneralAction::kLayoutPartLoaded, [](const SGeneralCall& c) { c.g.OnLayoutSaveConfirmed(); }},
    {GeneralAction::kNextWindow,
     [](const SGeneralCall& c) { c.hub.ActivateNextWindow(c.program, nullptr, 0, false); }},
    {GeneralAction::kPrevWindow,
     [](const SGeneralCall& c) { c.hub.ActivatePrevWindow(c.program, nullptr); }},
    {GeneralAction::kActivatePositionSummary,
     [](const SGeneralCall& c) { c.hub.ActivatePositionSummary(); }},
    {GeneralAction::kSendToOrderWindow,
     [](const SGeneralCall& c) { c.hub.SendToOrderWindow(c.program, nullptr, c.value); }},
    {GeneralAction::kClearOrderTargets,
     [](const SGeneralCall& c) { c.hub.ClearOrderTargets(c.program, nullptr); }},
    {GeneralAction::kMostTradedAccount,
     [](const SGeneralCall& c) {
       Reply(c.g, c.msg, c.g.Cache.Positions().FindMostTradedAccount(c.value), c.from);
     }},
    {GeneralAction::kLargestPositionAccount,
     [](const SGeneralCall& c) {
       Reply(c.g, c.msg, c.g.Cache.Positions().FindLargestPositionAccount(c.value), c.from);
     }},
    {GeneralAction::kNextLinkedWindow, ActivateNextLinked},
    {GeneralAction::kActivateWindow,
     [](const SGeneralCall& c) { c.hub.ActivateWindow(std::atol(c.value.GetString())); }},
    {GeneralAction::kClearTopmost,
     [](const SGeneralCall& c) { c.hub.ClearTopmostExcept(c.program, nullptr); }},
    {GeneralAction::kNextWindowOfKind,
     [](const SGeneralCall& c) {
       // The kind is the process type the program gave when it identified itself, stored by
       // OnIdentify. The plain next-window action passes 0 in the same place.
       c.hub.ActivateNextWindow(c.program, nullptr, c.program ? c.program->PeerProcessType : 0,
                                false);
     }},
    {GeneralAction::kNextTabStopWindow,
     [](const SGeneralCall& c) { c.hub.ActivateNextWindow(c.program, nullptr, 0, true); }},
    {GeneralAction::kCancelProgramOrders,
     [](const SGeneralCall& c) { c.g.Cache.OnCancelAllGeneralMsg(&c.msg, c.program); }},
    {GeneralAction::kSetTabStop, SetTabStop},
    {GeneralAction::kCancelSwipes,
     [](const SGeneralCall& c) { c.g.Cache.CancelAllSwipeOrders(c.program, nullptr, true); }},
    {GeneralAction::kServerTimeOffset,
     [](const SGeneralCall& c) { c.hub.SetServerTimeOffset(c.value); }},
    {GeneralAction::kDayBuyingPower, [](const SGeneralCall& c) { c.g.SetDayBuyingPower(true); }},
    {GeneralAction::kNightBuyingPower, [](const SGeneralCall& c) { c.g.SetDayBuyingPower(false); }},
    {GeneralAction::kEcho, Echo},
    {GeneralAction::kModeNotice, TakeModeNotice},
    {GeneralAction::kTimeZoneOffset,
     [](const SGeneralCall& c) { c.hub.SetTimeZoneOffset(c.value); }},
};

// Opens a window, relays the message, cancels orders or runs the action's handler.
void RunGeneralAction(const SGeneralCall& c) {
  // The places are tried in a fixed order, windows, relays, cancels, handlers, and the first that
  // knows the action ends the search. An action put in two of them is acted on by the earlier one
  // alone.
  const int action = c.msg.Action;
  for (const auto& window : kWindowActions) {
    if (window.action == action) {
      c.g.OpenWindowFor(window.kind, c.value);
      return;
    }
  }
  if (Lists(GeneralAction::kRelayedToAll, action)) {
    // The null stands where the next branch names the sender's connection: no connection is left
    // out here, so a sending program gets its own message back.
    c.g.BroadcastRawToLocal(&c.msg, nullptr, 0);
    return;
  }
  if (Lists(GeneralAction::kRelayedToOthers, action)) {
    c.g.BroadcastRawToLocal(&c.msg, c.from.Connection(), 0);
    return;
  }
  if (action >= GeneralAction::kCancelOrdersFirst && action <= GeneralAction::kCancelOrdersLast) {
    c.g.Cache.OnCancelOrdersGeneralMsg(&c.msg, c.program);
    return;
  }
  // An action that passed the rules but has no handler falls out of the loop without a log line or
  // an answer.
  for (const SGeneralHandler& handler : kGeneralHandlers) {
    if (handler.action == action) {
      handler.run(c);
      return;
    }
  }
}

}  // namespace

bool CMsgHandler::MayAskForAction(int action, SenderKind sender) {
  // The same shift as in Senders. A kind with the value 2 gives the mask 4, and a rule for several
  // kinds holds their bits together, so one mask test answers the question.
  const unsigned bit = 1u << static_cast<int>(sender);
  for (const SActionRule& rule : kActionRules) {
    if (action >= rule.first && action <= rule.last) return (rule.senders & bit) != 0;
  }
  // An action in no rule is open to nobody, so a new action needs a rule before anyone can ask for
  // it.
  return false;
}

void CMsgHandler::OnLocalGeneralMsg(CGeneralMsg& msg, const SSender& from) {
  CGlobal& g = m_global;
  const int action = msg.Action;
  // MayAskForAction answers false both for an unknown action and for a forbidden one. This
  // separate pass tells them apart: an action in no rule is ignored silently, while a forbidden
  // one is logged with its sender.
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
  if (action == GeneralAction::kQuoteNotice) {
    OnQuoteNotice(msg, from);
    return;
  }
  // Null for the order server, the quote servers and the bridges, even when they have a socket.
  // The handlers rely on this to tell a program's request from a server's.
  CDataSocket* program = from.Kind == SenderKind::LocalProgram ? from.Socket : nullptr;
  RunGeneralAction({g, g.FrameHub, msg, from, program, msg.Value});
}

void CMsgHandler::OnQuoteNotice(CGeneralMsg& msg, const SSender& from) {
  CGlobal& g = m_global;
  // A refusal is recognised by its text, which must match in full, and from a quote server alone.
  // The same words from a bridge, or any other text from a quote server, take the path of an
  // ordinary notice below.
  if (from.Kind == SenderKind::QuoteServer && from.Thread &&
      (msg.Value == LoadResText(kTextAccessDenied1) ||
       msg.Value == LoadResText(kTextAccessDenied2))) {
    CSocketThread* connection = from.Thread;
    // Read before the connection is removed, since the log line and the avoided address need them.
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
  g.BroadcastRawToKind(&msg, kMsgHandlerGeneralNoticeKind, from.Connection(), 0);
  SExeReportPopup popup;
  popup.FirstLine = msg.Value;
  popup.Caption = g.GetAppTitle();
  popup.Image = kMsgHandlerGeneralWarningImage;
  g.ShowExeReport(popup, nullptr, nullptr);
}
