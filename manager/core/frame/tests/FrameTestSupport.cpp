/*
 * Connects tests to a running session and lets them act as a local program. LogIn sets up the
 * servers and pumps the message loop until the session can be used, and CLocalProgramStub opens a
 * real loopback connection, identifies itself and collects what the station sends. Messages arrive
 * only while the loop is pumped, so a test has to wait with PumpFor or a similar helper before it
 * reads the stub. The remaining helpers provide a sample order, a frame that records how it was
 * opened, and a check of the caption colours.
 */
#include "manager/core/frame/tests/FrameTestSupport.h"

#include <chrono>

#include "guilib/Caption.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/Global.h"
#include "msglib/ReceivedMsgFactory.h"
#include "msglib/marketdata/ConnectionMsgs.h"

COrderMsg DemoLimitOrder() {
  COrderMsg order;
  order.AddReason(MsgReasons::Create);
  order.Instrument = 'E';
  order.Acct = "DEMO1";
  order.Sym = "IBM";
  order.Side = 'B';
  order.Qty = 100;
  order.LmtPrice = 150.25;
  order.PriceType = static_cast<int>(PriceTypes::Lmt);
  order.Tif = 'D';
  order.Dest = "ARCA";
  return order;
}

// The condition is tested before the clock, so one that already holds succeeds without pumping.
// The limit of 30 seconds is real time, and it bounds a failing wait rather than slowing a passing
// one.
bool PumpFor(CMsgLoop& loop, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    loop.RunOnce(5);
  }
  return true;
}

void LoggedInSession::LogIn(const std::function<void(COrderServer&)>& setup) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  // Runs after the order server exists but before the session starts, so a test can prepare what
  // the server answers during login.
  if (setup) setup(server);
  GiveCredentials();
  StartSession();
  // A failed ASSERT returns from LogIn only; the calling test goes on. The quote route is waited
  // for as well, because a completed login alone does not show that quotes can be requested.
  ASSERT_TRUE(WaitFor([&] {
    return LoggedIn() && !m_global->IsLoginInProgress() &&
           m_global->FindQuoteRoute(CQuoteServer::kQuotesObject);
  }));
}

CLocalProgramStub::CLocalProgramStub(CMsgLoop& loop, CGlobal& global, int kind, int id)
    : threadId(id), m_global(global) {
  // Port 0 means that nobody listens yet, so a second stub in the same test uses the port the
  // first one opened.
  if (global.GetListenPort() == 0) global.OpenListenSocket();
  const std::size_t before = global.GetLocalClients().size();
  m_connection = std::make_unique<CDataSocket>(nullptr, false, false);
  // The callback takes over each message and captures this, so the stub must stay at the same
  // address while its connection is alive.
  m_connection->SetMsgCallback([this](CDataSocket*, CBaseMsg* msg) { received.emplace_back(msg); });
  EXPECT_TRUE(m_connection->SyncConnect("127.0.0.1", global.GetListenPort()));
  EXPECT_TRUE(PumpFor(loop, [&] { return global.GetLocalClients().size() > before; }));
  CIdentifyMsg hello;
  hello.Pid = "STUB";
  hello.ProcessType = kind;
  hello.ThreadId = id;
  m_connection->SetSourceInfo(&hello);
  EXPECT_TRUE(Send(hello));
  EXPECT_TRUE(PumpFor(loop, [&] { return StationSide() != nullptr; }));
}

// Clients are told apart by thread id alone, so stubs connected at the same time need different
// ids. Null until the link has reached the Ok state.
CDataSocket* CLocalProgramStub::StationSide() const {
  for (const auto& client : m_global.GetLocalClients()) {
    if (static_cast<int>(client->ThreadId) == threadId && client->GetState() == LinkStates::Ok) {
      return client.get();
    }
  }
  return nullptr;
}

bool CLocalProgramStub::Send(CBaseMsg& msg) { return m_connection->Send(&msg, false); }

bool CLocalProgramStub::SendRaw(const std::string& bytes) {
  return m_connection->Send(bytes.data(), static_cast<int>(bytes.size()), false);
}

// Decodes the whole history on each call, so the result is a snapshot in order of arrival and its
// last entry is the newest message.
std::vector<std::pair<int, CString>> CLocalProgramStub::Generals() const {
  std::vector<std::pair<int, CString>> generals;
  for (const auto& msg : Received(MsgTypes::GeneralMsg)) {
    const auto& general = static_cast<const CGeneralMsg&>(*msg);
    generals.emplace_back(general.Action, general.Value);
  }
  return generals;
}

int CLocalProgramStub::CountOf(MsgTypes type) const {
  int count = 0;
  for (const auto& msg : received) count += msg->MsgType == type ? 1 : 0;
  return count;
}

// Every match is read again from its raw bytes into a typed message, leaving the stored one as it
// was. Messages that cannot be read or decoded are left out, so the result can be shorter than
// CountOf says.
std::vector<std::unique_ptr<CBaseMsg>> CLocalProgramStub::Received(MsgTypes type) const {
  std::vector<std::unique_ptr<CBaseMsg>> typed;
  for (const auto& msg : received) {
    if (msg->MsgType != type) continue;
    CBaseMsg copy(type);
    if (!copy.OrvReadFrame(msg->GetRawMsg(), msg->GetRawLen())) continue;
    std::unique_ptr<CBaseMsg> made = MakeReceivedMsg(&copy);
    if (made && made->OrvDecode()) typed.push_back(std::move(made));
  }
  return typed;
}

CTicketFrame::CTicketFrame() : CBaseFrame(101) {
  // The arguments and the order are copied, so a test can still inspect them after the opening
  // call is over.
  if (const SWindowArgs* args = TheGlobal().GetOpeningArgs()) {
    opened.push_back(*args);
    if (args->order) orders.push_back(*args->order);
  }
}
IMPLEMENT_DYNCREATE(CTicketFrame, CBaseFrame)

void UseInstanceColours(CGlobal& global) {
  global.CmdLine.Multi = true;
  global.Settings.ActiveColor = RGB(0, 128, 0);
  global.Settings.InactiveColor = RGB(0, 64, 0);
}

// Expects UseInstanceColours to have been called before the frame got its caption. It leaves the
// active colour changed to RGB(128, 0, 0), so a second call would fail unless the colours are set
// again.
void ExpectInstanceCaption(CGlobal& global, CBaseFrame& frame) {
  ASSERT_NE(frame.GetCustomCaption(), nullptr);
  EXPECT_EQ(frame.GetCustomCaption()->GetBackground()->GetActiveColor(), RGB(0, 128, 0));
  EXPECT_EQ(frame.GetCustomCaption()->GetBackground()->GetInactiveColor(), RGB(0, 64, 0));
  EXPECT_EQ(frame.GetCustomCaption()->GetTextAttributes()->GetActiveColor(), RGB(255, 255, 255))
      << "white text on the dark instance colour";
  // A new colour followed by the settings broadcast shows that an open frame repaints its caption
  // from the settings and does not keep the colour it started with.
  global.Settings.ActiveColor = RGB(128, 0, 0);
  global.FrameHub.BroadcastSettingsChanged({});
  EXPECT_EQ(frame.GetCustomCaption()->GetBackground()->GetActiveColor(), RGB(128, 0, 0));
}
