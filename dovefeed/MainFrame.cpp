/*
 * Runs the bridge's window, its feed connections and its socket link to Rudorar. Five feed
 * connections open first; once each has reported or failed, level 1 opens, and its connect result
 * brings up the link. From then on a feed notice makes Drain read the waiting messages and pass
 * them to the handler for that connection, while requests from Rudorar come in through
 * OnManagerMsg. Frames built during a drain collect in m_held and leave together, so replacing or
 * closing the link has to flush them first.
 */
#include "dovefeed/MainFrame.h"

#include <sys/socket.h>
#include <unistd.h>

#include <new>

#include "dovefeed/DovefeedResources.h"
#include "dovefeed/DovefeedView.h"
#include "dovefeed/FeedContext.h"
#include "dovefeed/feed/FeedSourceBase.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/frames/Document.h"
#include "platform/ui/frames/MessageBox.h"
#include "socketlib/DataSocket.h"
#include "socketlib/SocketMessages.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_COMMAND(ID_APP_EXIT, OnExit)
ON_COMMAND(ID_FILE_CLOSE, OnCloseWindow)
ON_MESSAGE(WM_SOCKET_CONNECT, OnSocketConnect)
ON_MESSAGE(WM_SOCKET_RECEIVED, OnSocketReceived)
ON_MESSAGE(WM_SOCKET_CLOSED, OnSocketClosed)
ON_MESSAGE(WM_SOCKET_FAILED, OnSocketClosed)
ON_MESSAGE(WM_ORV_FEED_LEVEL1, OnL1Notice)
ON_MESSAGE(WM_ORV_FEED_LEVEL2, OnL2Notice)
ON_MESSAGE(WM_ORV_FEED_TICK, OnTickNotice)
ON_MESSAGE(WM_ORV_FEED_INTER_TICK, OnInterTickNotice)
ON_MESSAGE(WM_ORV_FEED_HISTORY, OnHistoryNotice)
ON_MESSAGE(WM_ORV_FEED_NEWS, OnNewsNotice)
END_MESSAGE_MAP()

namespace {

// What a window loses before it is made: the thick frame, the maximize box and the document
// name in its title.
constexpr DWORD kNoResizeOrDocTitle = WS_THICKFRAME | WS_MAXIMIZEBOX | FWS_ADDTOTITLE;
// Only a starting size: Drain makes a larger buffer when a record needs one.
constexpr int kFirstBufferSize = 32768;
constexpr int kSymbolBufferSize = 255;
constexpr int kLinkBufferSize = 65536;
// Held frames leave once they come to this much, so that a long drain keeps the link busy.
constexpr std::size_t kHeldFlushSize = 16384;
constexpr int kMaxHostName = 80;
constexpr const char* kCaption = "Dove Feed";
// What the feed is asked for when the level 1 connection comes up.
constexpr const char* kDefaultCommand = "101,59,ROSCOMMAND_DEFAULT,60,36886";
constexpr const char* kAdvisedCommands[] = {"ROSCOMMAND_TP", "ROSCOMMAND_NP", "ROSCOMMAND_HP",
                                            "ROSCOMMAND_OP"};

// A password in the log or the window shows only that there is one.
CString Masked(const CSecretText& password) {
  return password.IsEmpty() ? CString() : CString("********");
}

}  // namespace

// The rows must stand in the order of the Connection enum, as they are found by index. Each gives
// the name used in the log, the feed's connection type, the window message of its notices, the
// open options and the id of its status icon. Handles start at 0, which means not open.
CMainFrame::CMainFrame()
    : m_connections{{
          {"L1", FeedConn::Level1, WM_ORV_FEED_LEVEL1, 0x81000000, 1005},
          {"L2", FeedConn::Level2, WM_ORV_FEED_LEVEL2, 32, 1007},
          {"Tick", FeedConn::Tick, WM_ORV_FEED_TICK, 0, 1006},
          {"InterTick", FeedConn::InterTick, WM_ORV_FEED_INTER_TICK, 0, 1011},
          {"History", FeedConn::History, WM_ORV_FEED_HISTORY, 0, 1009},
          {"News", FeedConn::News, WM_ORV_FEED_NEWS, 0, 1010},
      }} {}

CMainFrame::~CMainFrame() = default;

// The context is used without a test for null, so code that may run when there is none, such as
// OnDestroy and Drain, asks TheFeedContext() first.
CFeedContext& CMainFrame::Context() const { return *TheFeedContext(); }

IFeedApi& CMainFrame::Api() const { return *Context().GetApi(); }

void CMainFrame::Log(const CString& text) const { Context().Log.Write(text); }

// Null when there is no active view or it is of another class; SetStatusIcon then changes nothing.
CDovefeedView* CMainFrame::GetFeedView() const {
  CView* view = GetActiveView();
  return view && view->IsKindOf(RUNTIME_CLASS(CDovefeedView)) ? static_cast<CDovefeedView*>(view)
                                                              : nullptr;
}

void CMainFrame::SetStatusIcon(int index, UINT icon) {
  if (CDovefeedView* view = GetFeedView()) view->SetStatusIcon(icon, m_connections[index].statusId);
}

// True during a drain means only that the frame was encoded and held, not that it was sent.
// Outside a drain nothing is held, because the end of each drain flushes, so a direct send cannot
// overtake an older frame.
bool CMainFrame::SendToManager(CBaseMsg& msg) {
  if (!m_manager) return false;
  if (m_draining == 0) return m_manager->Send(&msg, false);
  if (!msg.OrvEncode(m_frame)) return false;
  m_held += m_frame.Str();
  if (m_held.size() >= kHeldFlushSize) FlushToManager();
  return true;
}

// The held text is cleared even when there is no link, so frames meant for an old link never reach
// a later one.
void CMainFrame::FlushToManager() {
  if (m_held.empty()) return;
  if (m_manager) m_manager->Send(m_held.data(), static_cast<int>(m_held.size()), false);
  m_held.clear();
}

void CMainFrame::ReplaceManager(std::unique_ptr<CDataSocket> connection) {
  FlushToManager();
  m_manager = std::move(connection);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  cs.style &= ~kNoResizeOrDocTitle;
  // The bridge's window has no menu, whatever its template brings.
  if (cs.hMenuOrId) {
    ::DestroyMenu(reinterpret_cast<HMENU>(cs.hMenuOrId));
    cs.hMenuOrId = 0;
    // The frame's own handle to the destroyed menu is cleared as well, so that it is not used
    // again.
    m_hMenuDefault = nullptr;
  }
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  // Only the first frame becomes the application's main window; one already set is kept.
  if (CWinApp* app = GetApp(); app && !app->m_pMainWnd) app->m_pMainWnd = this;
  return 0;
}

void CMainFrame::OnExit() { SendMessage(WM_CLOSE); }

void CMainFrame::OnCloseWindow() { DestroyWindow(); }

// The order matters: the feed's record set goes first, then the connections, then the link, and
// the base class comes last. Held frames are flushed before the logout, so that the logout is the
// last thing Rudorar gets.
void CMainFrame::OnDestroy() {
  m_spareRecordSet.reset();
  if (TheFeedContext() && Context().GetApi()) {
    for (SFeedConnection& connection : m_connections) {
      if (connection.handle != 0) Api().CloseConnection(connection.handle);
      // A drain still running further up the stack sees the 0 and stops reading.
      connection.handle = 0;
    }
  }
  if (m_manager) {
    FlushToManager();
    CLogoutMsg logout;
    CString text;
    if (logout.OrvEncode(text)) m_manager->Send(text.GetString(), 0, false);
    m_manager.reset();
  }
  CFrameWnd::OnDestroy();
}

// --- The feed's connections -------------------------------------------------------------------

void CMainFrame::OpenFeedConnections() {
  CFeedContext& context = Context();
  context.Log.Open(context.GetFolder());
  CString line;
  line.Format("Opening feed connections(%s,%s)", context.CmdLine.Username,
              Masked(context.CmdLine.Password));
  Log(line);
  // Every open below fails when the feed did not start: first the reason, file and line.
  if (const std::string failure = Api().StartError(); !failure.empty()) {
    Log("ERROR: the feed did not start: " + CString(failure));
  }
  for (int index : {kL2, kTick, kInterTick, kHistory, kNews}) OpenConnection(index);
}

void CMainFrame::OpenConnection(int index) {
  SFeedConnection& connection = m_connections[index];
  if (index == kL1 && connection.handle != 0) return;
  CFeedContext& context = Context();
  const int result = Api().OpenConnection(
      context.Settings.HostPattern, context.CmdLine.Username, context.CmdLine.Password.Reveal(),
      connection.type, connection.handle, GetSafeHwnd(), connection.message, connection.options);
  if (result == kFeedOk) return;
  // Whatever the failed call left in the handle, 0 makes Drain and OnDestroy pass this connection
  // over.
  connection.handle = 0;
  CString line;
  line.Format("ERROR: %s OpenConnection failed(%d)!", connection.name, result);
  Log(line);
  // A connection that never opens never reports: it counts as answered, so that level 1 (and
  // with it the link to Rudorar) still comes when the others have.
  if (index != kL1) {
    CountConnectResult();
  } else if (!m_manager) {
    LinkWithoutFeed(result);
  }
}

// The link comes first, since SendToManager refuses a message without one. OnManagerConnected has
// sent the greeting by the time the status is built, so Rudorar learns who is speaking before it
// reads why the feed is down.
void CMainFrame::LinkWithoutFeed(int result) {
  if (!LinkToManager()) return;
  CStatusMsg status;
  const std::string failure = Api().StartError();
  if (failure.empty()) {
    status.Text.Format("the feed's level 1 connection could not be opened (%d)", result);
  } else {
    status.Text = "the feed did not start: " + CString(failure);
  }
  SendToManager(status);
}

void CMainFrame::CountConnectResult() {
  // Failed opens and connect results of either kind count alike: if Tick cannot be opened and the
  // other four report, 1 + 4 = 5 opens level 1. The test is for equality, so a sixth result does
  // not open it again.
  if (++m_connectResults == kResultsBeforeL1) OpenConnection(kL1);
}

// A notice says only that something is waiting; its parameters are unused. One drain may read the
// messages of several notices, and a later notice then finds nothing, which is no error.
LRESULT CMainFrame::OnL1Notice(WPARAM, LPARAM) {
  Drain(kL1);
  return 0;
}
LRESULT CMainFrame::OnL2Notice(WPARAM, LPARAM) {
  Drain(kL2);
  return 0;
}
LRESULT CMainFrame::OnTickNotice(WPARAM, LPARAM) {
  Drain(kTick);
  return 0;
}
LRESULT CMainFrame::OnInterTickNotice(WPARAM, LPARAM) {
  Drain(kInterTick);
  return 0;
}
LRESULT CMainFrame::OnHistoryNotice(WPARAM, LPARAM) {
  Drain(kHistory);
  return 0;
}
LRESULT CMainFrame::OnNewsNotice(WPARAM, LPARAM) {
  Drain(kNews);
  return 0;
}

// Reads until the feed has no more messages, a call fails, memory runs out or the handle becomes
// 0. The two local guards do their work on every way out: the buffer goes back first, then the
// held frames are flushed, as locals are destroyed in reverse order.
void CMainFrame::Drain(int index) {
  const SFeedConnection& connection = m_connections[index];
  if (connection.handle == 0 || !TheFeedContext()) return;
  // What the drain builds leaves when it ends, a nested drain's end included.
  struct SHoldFrames {
    CMainFrame& frame;
    explicit SHoldFrames(CMainFrame& f) : frame(f) { ++frame.m_draining; }
    SHoldFrames(const SHoldFrames&) = delete;
    SHoldFrames& operator=(const SHoldFrames&) = delete;
    ~SHoldFrames() {
      // The count drops before the flush, so at the end of the outermost drain the bridge is back
      // to sending directly.
      --frame.m_draining;
      frame.FlushToManager();
    }
  } hold(*this);
  // Each drain has a buffer of its own, as a handler may show a box whose loop drains again; the
  // last drain's is taken when it is free, so a drain of one record asks the heap for nothing.
  struct SDrainBufferLoan {
    CMainFrame& frame;
    SDrainBuffer taken;
    explicit SDrainBufferLoan(CMainFrame& f) : frame(f), taken(std::move(f.m_spareDrainBuffer)) {}
    SDrainBufferLoan(const SDrainBufferLoan&) = delete;
    SDrainBufferLoan& operator=(const SDrainBufferLoan&) = delete;
    ~SDrainBufferLoan() {
      // After nested drains the inner one hands its buffer back first; the outer one then finds
      // the place taken and frees its own.
      if (taken.bytes && !frame.m_spareDrainBuffer.bytes) {
        frame.m_spareDrainBuffer = std::move(taken);
      }
    }
  } loan(*this);
  std::unique_ptr<BYTE[]>& buffer = loan.taken.bytes;
  int& capacity = loan.taken.capacity;
  // Moving the spare buffer out empties its pointer but leaves the old capacity number behind, so
  // only the pointer tells whether there is a buffer.
  if (!buffer) {
    capacity = kFirstBufferSize;
    buffer.reset(new (std::nothrow) BYTE[capacity]);
  }
  char symbol[kSymbolBufferSize];
  // The handle is read again on each round because a handler can show a box, and the window may be
  // destroyed while that box is open. A failed allocation also ends the loop here, without a log
  // line.
  while (buffer && connection.handle != 0) {
    int type = 0;
    int status = 0;
    // On the way in this is the room in the buffer; on the way out it is the record's length, or
    // the length needed when the buffer was too small.
    int size = capacity;
    symbol[0] = '\0';
    const int result = Api().GetMessage(connection.handle, type, status, symbol, sizeof symbol,
                                        buffer.get(), size, index == kTick || index == kInterTick);
    if (result == kFeedOk) {
      OnFeedMessage(index, type, status, CleanFeedText(symbol), CFeedRecord(buffer.get(), size));
    } else if (result == kFeedBufferTooSmall && size > capacity) {
      capacity = size;
      buffer.reset(new (std::nothrow) BYTE[capacity]);
    } else {
      // Running out of messages is the normal end; any other result is logged, and it ends the
      // drain as well.
      if (result != kFeedNoMessage) {
        CString line;
        line.Format("ERROR: %s GetMessage ....... [iRet=%d]", connection.name, result);
        Log(line);
      }
      return;
    }
  }
}

void CMainFrame::OnFeedMessage(int index, int type, int status, const CString& symbol,
                               const CFeedRecord& record) {
  // These three types concern the connection itself and are treated the same on all six, so they
  // are taken out before the choice by index. Their symbol and record are not used.
  if (type == FeedMsg::Connect || type == FeedMsg::Lost || type == FeedMsg::Notice) {
    OnConnectionEvent(index, type, status);
    return;
  }
  bool known = false;
  switch (index) {
    case kL1:
      known = OnL1Message(type, symbol, record);
      break;
    case kL2:
      known = OnL2Message(type, record);
      break;
    case kTick:
    case kInterTick:
      known = OnTickMessage(index, type, record);
      break;
    case kHistory:
      known = OnHistoryMessage(type, record);
      break;
    case kNews:
      known = OnNewsMessage(type, record);
      break;
  }
  if (!known) {
    CString line;
    line.Format("ERROR: Unknown %s message type %d", m_connections[index].name, type);
    Log(line);
  }
}

// A connect result moves the start-up on whether it is good or bad: level 1 goes on to link to
// Rudorar, and the others are counted. A lost connection changes only the log and the icon.
void CMainFrame::OnConnectionEvent(int index, int type, int status) {
  const char* name = m_connections[index].name;
  CString line;
  if (type == FeedMsg::Connect) {
    if (status == 0) {
      line.Format("Connection to %s server established ....... [status=%d]", name, status);
      SetStatusIcon(index, kIconUp);
    } else {
      line.Format("ERROR: %s NOTIFY_CONNECT ....... [iStatus=%d]", name, status);
      SetStatusIcon(index, kIconDown);
    }
    Log(line);
    if (index == kL1) {
      OnL1Connect(status);
    } else {
      CountConnectResult();
    }
  } else if (type == FeedMsg::Lost) {
    line.Format("ERROR: Connection to %s server lost ....... [status=%d]", name, status);
    Log(line);
    SetStatusIcon(index, kIconDown);
  } else {
    SetStatusIcon(index, kIconNotice);
  }
}

bool CMainFrame::LogPlainType(int index, int type) {
  const char* what = nullptr;
  switch (type) {
    case FeedMsg::QuoteRecord:
      what = "IL";
      break;
    case FeedMsg::RecordSet:
      what = "LRT";
      break;
    case FeedMsg::Status:
      what = "DM_MESSAGE";
      break;
    case FeedMsg::StatusEx:
      what = "DM_MESSAGE_EX";
      break;
    default:
      return false;
  }
  CString line;
  line.Format("%s-%s", m_connections[index].name, what);
  Log(line);
  return true;
}

// The default command is requested only after a good connect. The advised commands and the link
// follow whatever the status, so Rudorar is reached even when level 1 reports a failure.
void CMainFrame::OnL1Connect(int status) {
  const FeedHandle l1 = m_connections[kL1].handle;
  if (status == 0) {
    if (const int result = Api().AddSymbol(l1, kDefaultCommand, FeedMode::Request)) {
      CString line;
      line.Format("ERROR: AddSymbol (eREQUEST) failed(%d)", result);
      Log(line);
    }
  }
  for (const char* command : kAdvisedCommands) Api().AddSymbol(l1, command, FeedMode::Advise);
  LinkToManager();
}

// The box on failure runs a message loop of its own. Since this is often called from inside a
// drain, new feed notices can start nested drains while the box is open.
bool CMainFrame::LinkToManager() {
  const CQxCmdLineInfo& cmdLine = Context().CmdLine;
  CString line;
  line.Format("Connecting to Vell(%s:%d)", cmdLine.ServerIp, cmdLine.ServerPort);
  Log(line);
  if (ConnectToManager(cmdLine.ServerIp, cmdLine.ServerPort)) return true;
  line.Format("Data socket cannot connect to Base:\nIp=%s, Port=%d", cmdLine.ServerIp,
              cmdLine.ServerPort);
  ::MessageBox(GetSafeHwnd(), line, kCaption, MB_OK | MB_ICONERROR);
  return false;
}

// --- The link to Rudorar -----------------------------------------------------------------------

bool CMainFrame::ConnectToManager(const CString& host, int port) {
  // The old link is dropped before the new one is made, so a failed connect leaves no link at all.
  ReplaceManager(nullptr);
  auto connection = std::make_unique<CDataSocket>(GetSafeHwnd(), false, false);
  connection->SetState(LinkStates::ConnectPending);
  connection->SetMsgCallback([this](CDataSocket* from, CBaseMsg* msg) { OnManagerMsg(from, msg); });
  // Ownership moves to m_manager on the next line, and this pointer is kept for the calls after
  // it. The move comes before the connect because OnManagerConnected accepts only the connection
  // that m_manager holds.
  CDataSocket* raw = connection.get();
  ReplaceManager(std::move(connection));
  // A port outside 1 to 65535, such as 0 or 65536, counts as a failed connect without the socket
  // being tried.
  if (port <= 0 || port > 65535 || !raw->SyncConnect(host, static_cast<unsigned>(port))) {
    ReplaceManager(nullptr);
    return false;
  }
  OnManagerConnected(raw, 0);
  return true;
}

// Reached directly from ConnectToManager and also by the WM_SOCKET_CONNECT message. An error, a
// null or a connection other than the current one drops the link.
void CMainFrame::OnManagerConnected(CDataSocket* connection, int error) {
  CFeedContext& context = Context();
  CString line;
  line.Format("Connected to Vell(%s:%d)", context.CmdLine.ServerIp, context.CmdLine.ServerPort);
  Log(line);
  if (error != 0 || !connection || connection != m_manager.get()) {
    line.Format("Data socket cannot connect to Base:\nIp=%s, Port=%d",
                connection ? connection->GetPeerIp() : CString(),
                connection ? connection->GetPeerPort() : 0);
    ::MessageBox(GetSafeHwnd(), line, kCaption, MB_OK | MB_ICONERROR);
    ReplaceManager(nullptr);
    return;
  }
  const int buffer = kLinkBufferSize;
  ::setsockopt(connection->GetSocket(), SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
  ::setsockopt(connection->GetSocket(), SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
  // The link is only Connected for now; it becomes Ok when Rudorar's own identify message arrives
  // in OnManagerMsg.
  connection->SetState(LinkStates::Connected);
  if (CDocument* doc = GetActiveDocument()) doc->SetTitle(context.CmdLine.Pid);

  CIdentifyMsg identify;
  identify.Pid = context.CmdLine.Pid;
  identify.ProcessType = kProcessType;
  identify.ThreadId = static_cast<int>(CDataSocket::GetThreadId());
  // The array is zeroed and one byte longer than the length given to gethostname, so a name cut at
  // 80 characters still ends in a zero.
  char host[kMaxHostName + 1] = {};
  if (::gethostname(host, kMaxHostName) == 0) identify.LocalHostName = host;
  identify.LocalIp = connection->GetLocalIp();
  identify.LocalPort = connection->GetLocalPort();
  // The greeting goes straight to the socket, because SendToManager would hold it back during a
  // drain. The flush before it keeps older frames in front.
  FlushToManager();
  connection->Send(&identify, false);
}

LRESULT CMainFrame::OnSocketConnect(WPARAM wParam, LPARAM lParam) {
  OnManagerConnected(reinterpret_cast<CDataSocket*>(wParam), static_cast<int>(lParam));
  return 0;
}

LRESULT CMainFrame::OnSocketReceived(WPARAM wParam, LPARAM lParam) {
  // The message in lParam changes hands here: OnManagerMsg deletes it.
  OnManagerMsg(reinterpret_cast<CDataSocket*>(wParam), reinterpret_cast<CBaseMsg*>(lParam));
  return 0;
}

// Handles a failed socket as well as a closed one. The exit is posted and not sent, so this
// handler returns before the window and its link are destroyed.
LRESULT CMainFrame::OnSocketClosed(WPARAM, LPARAM) {
  // Dovefeed lives only as long as its link to Rudorar.
  PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
  return 0;
}

void CMainFrame::OnManagerMsg(CDataSocket* connection, CBaseMsg* msg) {
  // The message is deleted on every way out, so the handlers below get it only for the length of
  // their call.
  std::unique_ptr<CBaseMsg> owned(msg);
  if (!msg) return;
  switch (static_cast<int>(msg->MsgType)) {
    case static_cast<int>(MsgTypes::IdentifyMsg):
      if (connection) connection->SetState(LinkStates::Ok);
      break;
    case static_cast<int>(MsgTypes::QuoteRqstMsg):
      OnQuoteRqst(msg);
      break;
    case static_cast<int>(MsgTypes::GeneralMsg):
      OnGeneralMsg(msg);
      break;
    case static_cast<int>(MsgTypes::BookRqstMsg):
      OnBookRqst(msg);
      break;
    case static_cast<int>(MsgTypes::ChartRqstMsg):
      OnChartRqst(msg);
      break;
    case static_cast<int>(MsgTypes::NewsStoryRqstMsg):
      OnNewsStoryRqst(msg);
      break;
    case static_cast<int>(MsgTypes::NewsHeadlineRqstMsg):
      OnNewsHeadlineRqst(msg);
      break;
    // Types not listed are dropped without a log line.
    default:
      break;
  }
}

void CMainFrame::OnGeneralMsg(CBaseMsg* msg) {
  CGeneralMsg general(msg);
  if (!general.OrvDecode()) return;
  // Actions 1 and 8 end the program; others are ignored, as is a message that does not decode.
  // Posting the exit lets OnManagerMsg finish with the message before the link goes.
  if (general.Action == 1 || general.Action == 8) PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
}
