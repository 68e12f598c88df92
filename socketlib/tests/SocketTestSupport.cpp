/*
 * Supplies what the socket tests share: a window that records loop messages, a pump that runs a
 * loop until a condition holds, builders of wire frames, raw sockets for the far side of a
 * connection, control of the descriptor limit, and a peer that floods pings. The frame builders
 * return bytes and send nothing; WriteAll puts them on a socket. The two descriptor classes change
 * a limit of the whole process and restore it when destroyed, so nested ones must end in reverse
 * order.
 */
#include "socketlib/tests/SocketTestSupport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "msglib/marketdata/CompressionMsg.h"
#include "platform/base/Numbers.h"
#include "platform/base/Time.h"
#include "socketlib/DataSocket.h"
#include "socketlib/SocketMessages.h"

namespace sockettest {

LRESULT CRecordingWindow::OnLoopMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  SRecorded r{msg, wParam, lParam, {}};
  if ((msg == WM_SOCKET_CLOSED || msg == WM_SOCKET_FAILED) && lParam != 0) {
    r.text = reinterpret_cast<const char*>(lParam);
  }
  // The window takes ownership here. The lParam kept in events points to the same message and
  // dangles once the entry in received is gone.
  if (msg == WM_SOCKET_RECEIVED && lParam != 0) {
    received.emplace_back(reinterpret_cast<CBaseMsg*>(lParam));
  }
  events.push_back(r);
  // Runs last, so a callback that asks Count or Last already finds this message.
  if (onMessage) onMessage(msg, wParam, lParam);
  return 0;
}

int CRecordingWindow::Count(UINT msg) const {
  int n = 0;
  for (const SRecorded& e : events) n += e.msg == msg ? 1 : 0;
  return n;
}

// The pointer leads into events, so the next recorded message may invalidate it.
const SRecorded* CRecordingWindow::Last(UINT msg) const {
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (it->msg == msg) return &*it;
  }
  return nullptr;
}

bool PumpUntil(CMsgLoop& loop, const std::function<bool()>& done, std::int64_t limitMs) {
  // In short steps, so that a condition changed by another thread without a post is seen. Under
  // a manual clock time stands still while the test waits on another thread: the loop's own
  // pumping would move it on by each step, and how far would depend on the machine's load.
  const bool manual = dynamic_cast<ManualClock*>(&GetClock()) != nullptr;
  // Measured on the steady clock because a manual clock may stand still and never reach a
  // deadline.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (manual) {
      if (done()) return true;
      loop.RunOnce(5);
    } else if (loop.PumpUntil(done, 20)) {
      return true;
    }
  }
  // Catches a condition that came true in the last step before the deadline.
  return done();
}

std::string TextFrame(int type, const std::string& body) {
  // Fixed widths keep the header at 16 bytes: a 5-byte body of type 12 gives 1=000005~2=0012~
  // before the body.
  return FormatC("1=%06d~2=%04d~", static_cast<int>(body.size()), type) + body;
}

std::string RoutedFrame(int type, int fill) {
  return TextFrame(type, "12=1~" + std::string(static_cast<std::size_t>(fill), 'x'));
}

std::string BinaryFrame(int type, const std::string& body) {
  std::string frame(3, '\0');
  frame[0] = '2';
  frame[1] = static_cast<char>(body.size());
  frame[2] = static_cast<char>(type);
  return frame + body;
}

std::string CompressionFrame(bool compress) {
  CCompressionMsg msg;
  msg.CompressMsgs = compress;
  CString text;
  msg.OrvEncode(text);
  return text.Str();
}

std::string DeflateSync(const std::string& plain) {
  z_stream zs{};
  deflateInit(&zs, 9);
  // The 64 bytes beyond deflateBound leave room for the empty block that a sync flush appends.
  std::string out(deflateBound(&zs, plain.size()) + 64, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  zs.avail_in = static_cast<uInt>(plain.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  // The flush brings out all the input but does not finish the stream, so a reader gets every byte
  // without reaching a stream end.
  deflate(&zs, Z_SYNC_FLUSH);
  out.resize(out.size() - zs.avail_out);
  deflateEnd(&zs);
  return out;
}

int ListenOnLoopback(sockaddr_in& address, int backlog) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  address = sockaddr_in{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is still 0 at bind, which makes the system choose one; getsockname then writes the
  // chosen port into address for the caller to connect to.
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(fd, backlog) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

int ConnectTo(const sockaddr_in& address) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

CDescriptorLimit::CDescriptorLimit(rlim_t wanted) {
  m_ok = ::getrlimit(RLIMIT_NOFILE, &m_saved) == 0;
  // With a high enough limit already in place, m_changed stays false and the destructor leaves the
  // limit alone.
  if (!m_ok || m_saved.rlim_cur >= wanted) return;
  rlimit raised = m_saved;
  raised.rlim_cur = wanted;
  // Raising the hard limit needs privilege; without it setrlimit fails and Ok returns false.
  if (raised.rlim_max < wanted) raised.rlim_max = wanted;
  m_ok = ::setrlimit(RLIMIT_NOFILE, &raised) == 0;
  m_changed = m_ok;
}

CDescriptorLimit::~CDescriptorLimit() {
  if (m_changed) ::setrlimit(RLIMIT_NOFILE, &m_saved);
}

CDescriptorsUsedUp::CDescriptorsUsedUp() {
  // Opened while a descriptor can still be had, to be the one that is duplicated below.
  const int seed = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (seed < 0 || ::getrlimit(RLIMIT_NOFILE, &m_saved) != 0) {
    if (seed >= 0) ::close(seed);
    return;
  }
  m_held.push_back(seed);
  int highest = seed;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    // The listing shows its own descriptor too. That number is free again after the loop and gets
    // filled with the other gaps.
    highest = std::max(highest, std::atoi(entry.path().filename().c_str()));
  }
  rlimit lowered = m_saved;
  // The limit is one above the highest number allowed: if 12 is the highest open, 13 leaves just
  // the gaps below it. The hard limit stays, so the old value can be restored without privilege.
  lowered.rlim_cur = static_cast<rlim_t>(highest) + 1;
  m_ok = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
  if (!m_ok) return;
  // Each duplicate takes the lowest free number, until none is left under the limit and fcntl
  // fails.
  for (int fd; (fd = ::fcntl(seed, F_DUPFD_CLOEXEC, 0)) >= 0;) m_held.push_back(fd);
}

CDescriptorsUsedUp::~CDescriptorsUsedUp() {
  for (int fd : m_held) ::close(fd);
  if (m_ok) ::setrlimit(RLIMIT_NOFILE, &m_saved);
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error; a SIGPIPE would end the
    // test process.
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string ReadExactly(int fd, std::size_t count) {
  std::string out;
  while (out.size() < count) {
    pollfd p{fd, POLLIN, 0};
    // The time limit starts afresh each round, so it bounds one silence, not the whole read.
    if (::poll(&p, 1, static_cast<int>(kPatienceMs)) <= 0) return std::string();
    char buffer[65536];
    // Asks for no more than is missing, so bytes that follow stay in the socket for the next read.
    std::size_t want = count - out.size() < sizeof buffer ? count - out.size() : sizeof buffer;
    ssize_t n = ::recv(fd, buffer, want, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::string();
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

bool CrashPeer(std::unique_ptr<CDataSocket>& peer, const CDataSocket& other) {
  // Closed at once, without waiting for anything to leave, and with a reset.
  peer->SetCloseFlushTime(0);
  // Lingering switched on with a time of 0 makes close send a reset. It has to be set before the
  // peer is deleted, while the socket exists.
  linger abort{1, 0};
  ::setsockopt(peer->GetSocket(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  peer.reset();
  // No events asked: only the error or hang-up that the reset raises ends the wait.
  pollfd p{other.GetSocket(), 0, 0};
  int ready = 0;
  do {
    ready = ::poll(&p, 1, static_cast<int>(kPatienceMs));
  } while (ready < 0 && errno == EINTR);
  return ready > 0 && (p.revents & (POLLERR | POLLHUP)) != 0;
}

CPingBombPeer::CPingBombPeer(int fd) : m_fd(fd) {
  m_writer = std::thread([this] { Bomb(); });
  m_reader = std::thread([this] { ReadBack(); });
}

CPingBombPeer::~CPingBombPeer() {
  ::shutdown(m_fd, SHUT_RDWR);
  // The shutdown above wakes a thread blocked in send or recv; without it these joins could wait
  // forever.
  Stop();
}

long CPingBombPeer::Stop() {
  // The flag ends the writer between blocks. ReadBack does not look at it and returns when recv
  // reports the end or an error, so the connection must be going down for Stop to return.
  m_stop = true;
  // The joinable checks let the destructor call Stop again after a test has.
  if (m_writer.joinable()) m_writer.join();
  if (m_reader.joinable()) m_reader.join();
  return m_readBack.load();
}

void CPingBombPeer::Bomb() {
  if (!WriteAll(m_fd, CompressionFrame(true))) return;
  const std::string ping = TextFrame(MsgTypes::PingMsg, "");
  std::string block;
  // 65536 pings of 16 bytes each make 1,048,576 bytes per block before compression.
  for (long i = 0; i < kPingsPerBlock; ++i) block += ping;
  z_stream deflater{};
  if (deflateInit(&deflater, Z_BEST_SPEED) != Z_OK) return;
  std::string out(deflateBound(&deflater, block.size()) + 64, '\0');
  while (!m_stop.load()) {
    // deflate moves these pointers and counts on, so they are set again for each block, while the
    // deflater keeps its state and the blocks form one stream.
    deflater.next_in = reinterpret_cast<Bytef*>(block.data());
    deflater.avail_in = static_cast<uInt>(block.size());
    deflater.next_out = reinterpret_cast<Bytef*>(out.data());
    deflater.avail_out = static_cast<uInt>(out.size());
    if (deflate(&deflater, Z_SYNC_FLUSH) != Z_OK) break;
    if (!WriteAll(m_fd, out.substr(0, out.size() - deflater.avail_out))) break;
    // Counted after the whole block is written, so a block cut short is left out.
    ++m_blocks;
  }
  deflateEnd(&deflater);
}

void CPingBombPeer::ReadBack() {
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    m_readBack += n;
  }
}

}  // namespace sockettest
