#pragma once
// CSocketThread: a connection read by a worker thread of its own. The worker waits on the
// socket and on a wake-up the owner's side gives it (a send queued, a connect, the end), connects
// or accepts, reads, cuts frames (inflating the stream after a compression announcement, a
// bounded amount a round), echoes the peer's pings (not the answers to its own, at most once a
// keep-alive interval) and puts every other message into the received-message queue the owner
// gives. While that queue is full the worker reads nothing (looking again every
// kPausedWaitMs); past its longer limit it drops the connection, logged. A connection at rest
// costs no wake-ups: the worker looks at the clock only while an echo waits (every kEchoStepMs).
//
// Sends run on the caller's thread under the connection's lock. The worker takes that lock only
// for the sending side's short steps (writing what waits, an echo, a connect's end), never while
// it reads, cuts or inflates: the GUI thread's send never waits on a peer that floods the reader.
// A send that fails (the socket, or a queue past its limit) fails the connection as a read would.
//
// The owner window hears, wParam the connection: WM_SOCKET_CONNECT (lParam 0, or
// kConnectFailed), WM_SOCKET_RECEIVED when the queue went from empty to one entry,
// WM_SOCKET_CLOSED and WM_SOCKET_FAILED (lParam 0). All are posted, never sent.
//
// Lock order: this connection's lock, then the queue's locks (the reader delivers without the
// former). The owner deletes the connection to close it; the destructor stops the worker by flag
// and a wake-up, and waits for it, which takes a round at most.

#include <atomic>
#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "platform/sys/CriticalSection.h"
#include "platform/sys/WorkerThread.h"
#include "utility/MsgEnums.h"

class CBaseMsg;
class CBaseSocket;
class CListenSocket;
class CReceivedMsgSink;

class CSocketThread {
 public:
  static constexpr int kPausedWaitMs = 10;
  // While an echo waits for its keep-alive interval, the worker looks again this often.
  static constexpr int kEchoStepMs = 100;

  // `sink` (borrowed) takes what is received; it must outlive the connection.
  CSocketThread(HWND owner, CReceivedMsgSink* sink);
  virtual ~CSocketThread();
  CSocketThread(const CSocketThread&) = delete;
  CSocketThread& operator=(const CSocketThread&) = delete;

  // Starts the worker if needed and the connect. True when under way (a connection that has a
  // socket already changes nothing and gives true); false when it cannot start, the state then
  // Bad. A host name is resolved by the worker; an unknown one is a failed connect.
  bool Connect(const char* host, unsigned port);
  // The same with a connection waiting on `listen`; its peer is checked there.
  bool Accept(CListenSocket& listen);

  // False when there is no socket or the data cannot be written or queued; the state is then
  // Bad and the owner hears WM_SOCKET_FAILED (once).
  bool Send(CBaseMsg* msg);
  bool SendRaw(const char* data, int length);
  // Routing of a request sent on this connection: the computer name, this end's address and
  // port, and the calling thread's id when the message has none.
  void StampRouting(CBaseMsg* msg) const;

  LinkStates GetState() const { return m_state.load(); }
  // Any state but Bad; a Bad connection stays so.
  void SetState(LinkStates state);
  OrvTime GetLastReceiveTime();
  const CString& GetComputerName() const { return m_computerName; }
  CString GetLocalIp();
  int GetLocalPort();
  CString GetPeerHost();
  // Why the connect failed (refused, unknown host ...); empty before a failure.
  CString GetLastErrorText();
  int GetPeerPort();
  HWND GetOwner() const { return m_owner; }
  bool IsCompressed();
  // Reading waits for the received-message queue to drain.
  bool IsReadingPaused();

  // Free for the owner.
  CString Text1;
  CString Text2;
  CString Text3;

 private:
  friend class CBaseSocket;

  bool StartWorker();
  void ThreadProc();
  // The socket one round of the thread watches, taken under the lock: none while there is none
  // to watch or a lookup is pending (`resolve`); `connecting` while its connect is pending,
  // `writing` while it has data queued.
  CBaseSocket* RoundSocket(bool& resolve, bool& connecting, bool& writing);
  void ResolveAndConnect();
  // `held`: the stream has more to give without a read.
  void HandleEvents(CBaseSocket& socket, short revents, bool held);
  // Answers the pings the reader cut, under the lock.
  void SettlePings(CBaseSocket& socket);
  // How long a round may wait for the socket or a wake-up: -1 for as long as it takes.
  int RoundWaitMs(const CBaseSocket* socket, bool paused, bool held) const;
  // The result of a send under the lock; a failed one fails the connection.
  bool Sent(bool ok);
  // True for the one call that made the state Bad: that call tells the owner.
  bool SetBadOnce();
  void Wake();
  void DrainWake();
  void Post(UINT msg, LPARAM lParam);
  // From the reader: the messages cut from one read, in order; left empty.
  void Deliver(std::vector<std::unique_ptr<CBaseMsg>>& msgs);
  void FailFromSocket();
  // From the reader after a delivery: whether reading must pause (the queue is full, or the
  // connection is being deleted). Past the queue's longer limit the connection fails, with the
  // reason logged.
  bool ShouldPauseReading();
  bool IsStopping() const { return m_stop.load(); }
  // The reader's: goes on reading once the queue has room.
  void ResumeIfRoom(CBaseSocket& socket);

  HWND m_owner;
  // Fixed for the connection's life: its reader looks it up once per read.
  CReceivedMsgSink* const m_sink;
  CString m_computerName;
  CString m_localIp;
  int m_localPort = 0;
  CString m_peerHost;
  int m_peerPort = 0;
  CString m_lastErrorText;
  std::atomic<LinkStates> m_state{LinkStates::Unknown};
  std::atomic<bool> m_stop{false};
  bool m_resolvePending = false;
  // The worker's own: when the echo owed may go, as RoundSocket or SettlePings last found it
  // under the lock (-1: none owed), so that a round's wait takes no lock.
  std::int64_t m_echoDueMs = -1;
  CCriticalSection m_lock{4000};
  std::unique_ptr<CBaseSocket> m_socket;
  std::unique_ptr<CWorkerThread> m_worker;
  int m_wakeFd = -1;
};
