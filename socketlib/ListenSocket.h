#pragma once
// CListenSocket: the listening socket that local programs connect back to. It listens on the
// loopback address only, and an accepted peer must run as the same user as this program;
// any other is closed at once and logged (a flood of them as a count, not a line each).
//
// A waiting connection is announced to the owner window by WM_SOCKET_ACCEPT, a failure by
// WM_SOCKET_ACCEPT_ERROR, both sent (not posted), wParam the listen socket; an owner without a
// window sets the accept callback instead. The owner then calls Accept.
//
// An accept that fails (no descriptors left, no memory) is logged as a count like the refusals,
// and the socket rests for kRestAfterFailureMs: the waiting connect stays readable meanwhile,
// and taking it up again at once would only fail again, round after round of the loop.

#include <functional>
#include <memory>

#include "platform/base/RepeatedEvents.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "platform/loop/MsgTarget.h"

class CDataSocket;
class CMsgLoop;

class CListenSocket : private CMsgTarget {
 public:
  using AcceptCallback = std::function<void(CListenSocket*, int error)>;
  // Waiting connections offered to the owner in one round of the loop, at most.
  static constexpr int kAcceptsPerRound = 16;
  static constexpr UINT kRestAfterFailureMs = 1000;
  // What the last accept came to.
  enum class AcceptOutcome { Accepted, NothingWaiting, Refused, Failed };

  explicit CListenSocket(HWND owner = nullptr);
  ~CListenSocket() override;
  CListenSocket(const CListenSocket&) = delete;
  CListenSocket& operator=(const CListenSocket&) = delete;

  // Listens on 127.0.0.1 at `port` (0: a port the system chooses) and has the calling thread's
  // loop watch it; a backlog of 0 is the longest the system allows, so that a burst of connects
  // is not turned away. False with GetLastErrorText when that fails.
  bool Listen(unsigned port = 0, int backlog = 0);
  void Close();
  bool IsListening() const { return m_fd >= 0; }
  // Resting after a failed accept: waiting connections are not offered.
  bool IsResting() const { return m_resting; }
  unsigned GetPort() const { return m_port; }
  int GetSocket() const { return m_fd; }

  virtual void OnAccept(int error);
  // Accepts the waiting connection into `connection` (which must not be open yet); with the arm
  // flag set the loop watches it at once. False when nothing waits, the peer was refused or the
  // connection could not take the socket.
  virtual bool Accept(CDataSocket& connection);
  // Accepts and checks a peer and hands over its socket (blocking mode, close-on-exec), for
  // connections read by a worker thread; -1 when none was accepted.
  int AcceptPeer();

  void SetAcceptCallback(AcceptCallback cb) { m_onAccept = std::move(cb); }
  // Accepted connections are watched by the loop at once (true at construction).
  bool ArmAccepted = true;

  int GetRefusedCount() const { return static_cast<int>(m_refusals.Count()); }
  AcceptOutcome GetLastOutcome() const { return m_lastOutcome; }
  const CString& GetLastErrorText() const { return m_lastErrorText; }

 private:
  LRESULT OnLoopMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Rest();

  HWND m_owner;
  CMsgLoop* m_loop = nullptr;
  // Where the rest's timer goes.
  HWND m_timerTarget = nullptr;
  bool m_resting = false;
  int m_fd = -1;
  unsigned m_port = 0;
  CRepeatedEvents m_refusals;
  CRepeatedEvents m_failures;
  AcceptOutcome m_lastOutcome = AcceptOutcome::NothingWaiting;
  // Gone with the socket, which a callback of its own may delete.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  AcceptCallback m_onAccept;
  CString m_lastErrorText;
};
