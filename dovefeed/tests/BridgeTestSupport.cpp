/*
 * Runs the whole bridge in the test's process against a loopback socket that plays its manager.
 * The constructor prepares folders and the listening port, and Start then launches the app,
 * accepts its link and records each frame that arrives. Tests drive it from both ends, with Push
 * on the feed's side and SendFromManager on the manager's. Nothing moves in the bridge's window
 * code unless the screen's loop is served, so the helpers wait by running that loop until a
 * condition holds.
 */
#include "dovefeed/tests/BridgeTestSupport.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "dovefeed/DovefeedResources.h"
#include "socketlib/DataSocket.h"
#include "socketlib/tests/SocketTestSupport.h"

BridgeTest::BridgeTest() : m_screen(std::make_unique<HeadlessScreen>(DovefeedResources())) {
  EXPECT_FALSE(m_folder.empty());
  m_context.SetFolder(m_folder.string());
  m_context.Settings.Replay.folder = (m_folder / "Feed").string();
  std::filesystem::create_directories(m_context.Settings.Replay.folder.GetString());
  sockaddr_in address{};
  m_listen = sockettest::ListenOnLoopback(address);
  EXPECT_GE(m_listen, 0);
  // The port is read back from the bound address, where it is in network byte order.
  m_port = ntohs(address.sin_port);
}

// The window is destroyed while the app still exists, and the app before the screen whose loop it
// runs on. A test may have closed the window already, hence the check.
BridgeTest::~BridgeTest() {
  m_peer.reset();
  if (m_app && m_app->m_pMainWnd) m_app->m_pMainWnd->DestroyWindow();
  m_app.reset();
  m_screen.reset();
  if (m_listen >= 0) ::close(m_listen);
}

std::unique_ptr<CFeedSourceBase> BridgeTest::Replay(const char* script) {
  SReplayScript parsed;
  CString error;
  EXPECT_TRUE(ParseReplayScript(script, GetClock().Now(), parsed, &error)) << error.GetString();
  SReplaySettings settings = m_context.Settings.Replay;
  settings.pace = ReplayPace::Instant;
  return std::make_unique<CReplayFeedSource>(settings, std::move(parsed));
}

void BridgeTest::Start(std::unique_ptr<CFeedSourceBase> source, bool link) {
  m_source = source ? std::move(source) : std::make_unique<CScriptedFeedSource>();
  // The context gets a plain pointer; m_source keeps ownership and must outlive the app. It is set
  // before InitInstance, which starts the app on it.
  m_context.SetApi(m_source.get());
  m_context.CmdLine.ServerIp = "127.0.0.1";
  m_context.CmdLine.ServerPort = m_port;
  m_context.CmdLine.Pid = "FEED1";
  m_app = std::make_unique<CDovefeedApp>();
  ASSERT_TRUE(m_app->InitInstance());
  if (!link) return;
  ASSERT_TRUE(WaitFor([&] { return Frame().GetManagerConnection() != nullptr; }))
      << "the bridge never connected";
  // The bridge's connect completes in the listen queue, so accept finds it waiting and does not
  // block the loop's thread.
  const int fd = ::accept(m_listen, nullptr, nullptr);
  ASSERT_GE(fd, 0);
  m_peer = std::make_unique<CDataSocket>();
  m_peer->SetMsgCallback([this](CDataSocket*, CBaseMsg* msg) {
    // The callback owns the message, so its bytes are copied before it is freed on return.
    std::unique_ptr<CBaseMsg> owned(msg);
    m_frames.push_back(
        SReceivedFrame{msg->MsgType, std::string(msg->GetRawMsg(), msg->GetRawLen())});
  });
  ASSERT_TRUE(m_peer->Attach(fd));
  // The greeting stays among the untaken frames: a test's first TakeFrames returns it too.
  ASSERT_TRUE(WaitFrames(1)) << "no greeting";
}

// The limit runs on real time, so a stopped or manual clock cannot make it hang. A condition that
// already holds returns at once, without serving the loop.
bool BridgeTest::WaitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    m_screen->Loop().RunOnce(5);
  }
  return true;
}

void BridgeTest::Pump() {
  // Several passes, so that messages posted while handling others are served as well; none of them
  // waits.
  for (int i = 0; i < 3; ++i) m_screen->Loop().RunOnce(0);
}

void BridgeTest::StampSource(CBaseMsg& msg) {
  msg.SourceHostName = "station";
  msg.SourceIp = "10.1.2.3";
  msg.SourcePort = 4242;
  msg.SourceThreadId = 77;
}

void BridgeTest::SendFromManager(CBaseMsg& msg) {
  StampSource(msg);
  ASSERT_TRUE(m_peer);
  ASSERT_TRUE(m_peer->Send(&msg, false));
  const CDataSocket* link = Frame().GetManagerConnection();
  const int before = link->GetReceivedCount();
  ASSERT_TRUE(WaitFor([&] {
    // The bridge may end on what it received: its link goes with it.
    CMainFrame* frame = m_app->GetFrame();
    // The order of the tests matters: the link is asked for its count only while it is still the
    // frame's connection, as it may be destroyed otherwise.
    return !frame || frame->GetManagerConnection() != link || link->GetReceivedCount() > before;
  }));
  Pump();
}

std::vector<SReceivedFrame> BridgeTest::TakeFrames() {
  Pump();
  // Frames are copied, not removed. With 5 received and 3 taken it returns the last 2, while
  // FramesOf still searches all 5.
  std::vector<SReceivedFrame> taken(m_frames.begin() + static_cast<long>(m_taken), m_frames.end());
  m_taken = m_frames.size();
  return taken;
}

bool BridgeTest::WaitFrames(std::size_t count) {
  return WaitFor([&] { return m_frames.size() >= m_taken + count; });
}

std::vector<std::string> BridgeTest::FramesOf(MsgTypes type) const {
  std::vector<std::string> found;
  for (const SReceivedFrame& f : m_frames) {
    if (f.type == type) found.push_back(f.bytes);
  }
  return found;
}

std::string BridgeTest::Encoded(CBaseMsg& msg) {
  CString text;
  EXPECT_TRUE(msg.OrvEncode(text));
  return text.Str();
}

std::vector<std::string> BridgeTest::LogLines() const {
  // Read afresh on each call; a log not yet written gives no lines.
  std::ifstream in(m_folder / CFeedLog::kFileName);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool BridgeTest::Logged(const std::string& part) const { return CountLogged(part) > 0; }

int BridgeTest::CountLogged(const std::string& part) const {
  int count = 0;
  // Counts lines, so a line holding the part twice counts once.
  for (const std::string& line : LogLines()) count += line.find(part) != std::string::npos;
  return count;
}

void BridgeTest::Push(int type, int messageType, const std::string& symbol, const std::string& data,
                      int status) {
  ASSERT_TRUE(m_source->Queue(type, SFeedEvent{messageType, status, symbol, data}));
  // An empty queue means the bridge has fetched the message; the pump after it serves what the
  // handling posted.
  ASSERT_TRUE(WaitFor([&] { return m_source->Waiting(type) == 0; }));
  Pump();
}

void BridgeTest::PushRecordSet(const std::string& symbol,
                               const std::function<void(CFeedRecordSetWriter&)>& fill) {
  CFeedRecordSetWriter set;
  set.AddText(13, symbol);
  if (fill) fill(set);
  Push(FeedConn::Level1, FeedMsg::RecordSet, symbol, set.Take());
}
