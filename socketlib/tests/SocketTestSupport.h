#pragma once
// Shared pieces of the connection tests: a window that records what connections tell it, frame
// builders, and a loop pump with a generous limit (conditions, never sleeps).

#include <netinet/in.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "platform/loop/MsgLoop.h"
#include "platform/loop/MsgTarget.h"

class CDataSocket;

namespace sockettest {

// Long enough for a loaded two-core machine; a passing test never waits for it.
constexpr std::int64_t kPatienceMs = 30000;

struct SRecorded {
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::string text;  // the static text of a close or failure, when there is one
};

class CRecordingWindow : public CMsgTarget {
 public:
  explicit CRecordingWindow(CMsgLoop& loop) : m_hwnd(loop.Register(this)) {}
  ~CRecordingWindow() override { CMsgLoop::Unregister(m_hwnd); }
  HWND Handle() const { return m_hwnd; }

  LRESULT OnLoopMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  int Count(UINT msg) const;
  const SRecorded* Last(UINT msg) const;
  std::vector<SRecorded> events;
  // The messages of WM_SOCKET_RECEIVED from GUI-thread connections, owned here.
  std::vector<std::unique_ptr<CBaseMsg>> received;
  // Called for each message received, after it was recorded.
  std::function<void(UINT, WPARAM, LPARAM)> onMessage;

 private:
  HWND m_hwnd;
};

bool PumpUntil(CMsgLoop& loop, const std::function<bool()>& done,
               std::int64_t limitMs = kPatienceMs);

// A text frame: the 16-byte header and `body` as it stands.
std::string TextFrame(int type, const std::string& body);
// A text frame whose body is an empty routing part followed by `fill` bytes of filler.
std::string RoutedFrame(int type, int fill = 0);
// A "2" frame with a body of `body` bytes (at most 255).
std::string BinaryFrame(int type, const std::string& body);
// The compression announcement as a server sends it.
std::string CompressionFrame(bool compress);
// zlib stream bytes for `plain`, flushed so a reader can inflate all of them at once.
std::string DeflateSync(const std::string& plain);

// A plain listening socket on 127.0.0.1 at a port the system chooses, `address` filled in; -1
// when it cannot be made.
int ListenOnLoopback(sockaddr_in& address, int backlog = 16);
// A blocking connect to `address`; -1 when refused.
int ConnectTo(const sockaddr_in& address);

// Raises the descriptor limit to at least `wanted` for its life.
class CDescriptorLimit {
 public:
  explicit CDescriptorLimit(rlim_t wanted);
  ~CDescriptorLimit();
  CDescriptorLimit(const CDescriptorLimit&) = delete;
  CDescriptorLimit& operator=(const CDescriptorLimit&) = delete;
  // False when the limit could not be raised that far.
  bool Ok() const { return m_ok; }

 private:
  rlimit m_saved{};
  bool m_ok = false;
  bool m_changed = false;
};

// Takes every descriptor the process may still open, as a flood of held connections would,
// until it goes: the limit is lowered to the descriptors open now and every gap below it filled.
class CDescriptorsUsedUp {
 public:
  CDescriptorsUsedUp();
  ~CDescriptorsUsedUp();
  CDescriptorsUsedUp(const CDescriptorsUsedUp&) = delete;
  CDescriptorsUsedUp& operator=(const CDescriptorsUsedUp&) = delete;
  // False when the limit could not be lowered.
  bool Ok() const { return m_ok; }

 private:
  bool m_ok = false;
  rlimit m_saved{};
  std::vector<int> m_held;
};

// A writer over one end of a connected socket, for the peer side of a test.
bool WriteAll(int fd, const std::string& bytes);
// Reads exactly `count` bytes (blocking, generous limit); empty when the socket closed first.
std::string ReadExactly(int fd, std::size_t count);
// Deletes `peer` with a reset, as a peer that crashed would, and waits (generous limit) until
// `other`, its far end, has seen the reset.
bool CrashPeer(std::unique_ptr<CDataSocket>& peer, const CDataSocket& other);

// The peer end of a connection that sends a compression announcement, then one zlib stream of
// nothing but pings, a megabyte between flushes, until stopped or the connection goes; and reads
// and counts what comes back, so that the other end's sends never wait on it.
class CPingBombPeer {
 public:
  static constexpr long kPingsPerBlock = 65536;

  explicit CPingBombPeer(int fd);
  // Shuts the peer's socket down first: what is still on its way back is not waited for.
  ~CPingBombPeer();
  CPingBombPeer(const CPingBombPeer&) = delete;
  CPingBombPeer& operator=(const CPingBombPeer&) = delete;

  // The blocks of kPingsPerBlock pings written so far.
  long BlocksSent() const { return m_blocks.load(); }
  // Once the other end is gone: every byte that came back.
  long Stop();

 private:
  void Bomb();
  void ReadBack();

  int m_fd;
  std::atomic<bool> m_stop{false};
  std::atomic<long> m_blocks{0};
  std::atomic<long> m_readBack{0};
  std::thread m_writer;
  std::thread m_reader;
};

}  // namespace sockettest
