#pragma once
// CDataSocket: a framed message connection read and written on the GUI thread. The socket is
// non-blocking and watched by the thread's loop; received bytes are cut into frames and each
// frame handed to the owner as a generic CBaseMsg; what the socket cannot take at once waits in
// a queue of 64 KiB chunks. It can run over TLS.
//
// The owner hears of everything either through a callback it set or, without one, by a window
// message posted to its window (SocketMessages.h), wParam the connection. A message handed over
// belongs to the receiver. The owner may delete the connection from inside a callback; a posted
// message may name a connection that is gone by the time it arrives, which IsLiveSocket tells.
//
// A connection that fails reports it once, moves to LinkStates::Bad and never recovers: it
// reads, writes and queues nothing more, and its owner deletes it.
//
// Deleting a working connection first gives what it accepted a bounded time to leave: the send
// queue is written out, and the socket is closed so that bytes still unsent in the system go
// out before the close (a reset at close would drop them, and so would unread input).

#include <openssl/types.h>
#include <sys/socket.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "socketlib/DataSocketUserData.h"
#include "socketlib/FrameBuffer.h"
#include "socketlib/OrvSendQueue.h"
#include "socketlib/PingLedger.h"
#include "socketlib/SeqNo.h"
#include "utility/MsgEnums.h"
#include "utility/MsgSubscriber.h"

class CBaseMsg;
class CMsgLoop;

class CDataSocket : public CMsgSubscriber {
 public:
  using MsgCallback = std::function<void(CDataSocket*, CBaseMsg*)>;
  // The text is null, or "SSL socket closed".
  using CloseCallback = std::function<void(CDataSocket*, const char*)>;
  using ErrorCallback = std::function<void(CDataSocket*, const char*)>;
  using SendCallback = std::function<void(CDataSocket*, int)>;
  using ConnectCallback = std::function<void(CDataSocket*, int)>;

  // Waiting chunks beyond which new data is refused.
  static constexpr int kQueueLimit = 320;
  static constexpr int kMinReadSize = 4096;
  // How long deleting a working connection may wait for its unsent data to leave.
  static constexpr DWORD kCloseFlushMs = 2000;

  // `owner` receives the window messages (none: only callbacks report). With `notifySend` the
  // owner is told when the socket becomes writable and drains the queue itself; with
  // `echoPing` every ping of the peer's own goes straight back to it (the answers to the pings
  // sent here go no further).
  explicit CDataSocket(HWND owner = nullptr, bool notifySend = false, bool echoPing = false);
  ~CDataSocket() override;
  CDataSocket(const CDataSocket&) = delete;
  CDataSocket& operator=(const CDataSocket&) = delete;

  // --- Opening (on a thread with a CMsgLoop) ---------------------------------------------------
  // Starts a non-blocking connect; the result comes as WM_SOCKET_CONNECT (or the connect
  // callback). False when it cannot even start: unknown host, no loop, a socket already open,
  // or the system refusing at once (GetLastErrorCode). A host name other than a numeric address
  // is resolved on the calling thread.
  bool Connect(const char* host, unsigned port);
  // Connects and waits up to `timeoutMs` on the calling thread; reports nothing. True when
  // connected; the connection is then watched by the loop like any other.
  bool SyncConnect(const char* host, unsigned port, DWORD timeoutMs = 30000);
  // Takes over an accepted socket; with `arm` the loop watches it at once.
  bool Attach(int fd, bool arm = true);
  int GetSocket() const { return m_fd; }

  // --- Sending ---------------------------------------------------------------------------------
  // Encodes and sends a message; a logout leaves with TCP_NODELAY on (the option is restored).
  bool Send(CBaseMsg* msg, bool report = true);
  // Sends raw bytes (length 0 or less: up to the terminating NUL). True when all was written or
  // queued; false when nothing was sent because the connection is or just became Bad. Without
  // `report` a socket error makes the connection Bad without telling the owner.
  bool Send(const char* data, int length, bool report = true);
  // Appends to the send queue; false when more than kQueueLimit chunks wait or memory runs out.
  bool QueueMsg(const char* data, int length);
  // Writes what waits; false when the connection is or became Bad.
  bool SendQueuedData();
  // For the subscription registry.
  bool SendData(const char* data, int length) override { return Send(data, length, true); }

  // Cuts and hands over every complete frame held; false when the connection failed or its
  // owner deleted it meanwhile.
  bool ProcessMsg();

  // Routing of a request sent on this connection, so that the reply finds its way back.
  void SetSourceInfo(CBaseMsg* msg) const;
  // This end's host name, address and port as the server saw them (a login reply tells them):
  // they become the connection's own, which SetSourceInfo stamps from then on. An empty text or
  // a port of 0 keeps what was there.
  void SetServerSeenAddress(const CString& hostName, const CString& ip, int port);
  // False until the server's view was set; then that view.
  bool GetServerSeenAddress(CString& hostName, CString& ip, int& port) const;
  // The bound on the wait for unsent data when the connection is deleted; 0 drops it at once.
  void SetCloseFlushTime(DWORD ms) { m_closeFlushMs = ms; }
  void NotifyPing(bool notify) { m_notifyPing = notify; }
  static DWORD GetThreadId();

  // --- TLS -------------------------------------------------------------------------------------
  // Starts the client handshake after the connect; it runs on from the loop and never blocks.
  // Without `ctx` a context that verifies against the system's trust store is made. The server
  // must present a certificate for the connect host (or SetTlsHostName). The connection takes
  // its own reference on `ctx`. Sends made before the handshake ends wait in the queue. False
  // when TLS cannot start (GetLastErrorText); a handshake that fails later, a refused
  // certificate included, is reported as a failed connect: kTlsHandshakeFailed.
  bool StartSsl(SSL_CTX* ctx = nullptr);
  // The server side of the same, for the station's test servers.
  bool StartSslAccept(SSL_CTX* ctx);
  // Ends TLS on the connection; what still waits for the TLS session is dropped, never sent in the
  // clear.
  void StopSsl();
  void SetTlsHostName(const char* host) { m_tlsHost = host; }
  bool SendSsl(const char* data, int length, bool report);
  bool SendQueuedDataSsl();
  bool ReceiveSsl();
  bool IsSsl() const { return m_ssl != nullptr; }
  bool IsHandshakeDone() const { return m_handshakeDone; }
  int GetLastSslError() const { return m_lastSslError; }

  // --- Notifications, called from the loop ---------------------------------------------------
  virtual void OnConnect(int error);
  virtual void OnReceive(int error);
  virtual void OnSend(int error);
  virtual void OnClose(int error);
  // Called when a write is refused for now and data starts waiting, and when the queue empties.
  virtual void OnSendWouldBlock() {}
  virtual void OnSendFlushed() {}

  // True while `connection` is a CDataSocket that exists. GUI thread.
  static bool IsLiveSocket(const void* connection);

  // --- Owner's side ----------------------------------------------------------------------------
  void SetMsgCallback(MsgCallback cb) { m_onMsg = std::move(cb); }
  void SetCloseCallback(CloseCallback cb) { m_onClose = std::move(cb); }
  void SetErrorCallback(ErrorCallback cb) { m_onError = std::move(cb); }
  void SetSendCallback(SendCallback cb) { m_onSend = std::move(cb); }
  // For owners without a window; with it set, no WM_SOCKET_CONNECT is posted.
  void SetConnectCallback(ConnectCallback cb) { m_onConnect = std::move(cb); }
  void SetUserData(std::unique_ptr<CDataSocketUserData> data) { m_userData = std::move(data); }
  CDataSocketUserData* GetUserData() const { return m_userData.get(); }
  HWND GetOwner() const { return m_owner; }

  LinkStates GetState() const { return m_state; }
  void SetState(LinkStates state) { m_state = state; }
  // The time of the last read notification while stamping is on (it is at construction).
  OrvTime GetLastReceiveTime() const { return m_lastReceiveTime; }
  void SetStampReceiveTime(bool stamp) { m_stampReceive = stamp; }

  const CString& GetHostName() const { return m_hostName; }
  const CString& GetLocalIp() const { return m_localIp; }
  int GetLocalPort() const { return m_localPort; }
  const CString& GetPeerIp() const { return m_peerIp; }
  int GetPeerPort() const { return m_peerPort; }

  int GetSentCount() const { return m_sentCount; }
  int GetReceivedCount() const { return m_receivedCount; }
  int GetBytesHeld() const { return m_frames.Held(); }
  // The loop clock's tick when the first byte of the frame being read arrived (while bytes are
  // held), and the room the receive buffer has taken.
  std::int64_t GetFrameStartTick() const { return m_frames.FrameStartTick(); }
  int GetReceiveCapacity() const { return m_frames.Capacity(); }
  int GetBytesMissing() const { return m_frames.Missing(); }
  const char* GetHeldBytes() const { return m_frames.Data(); }
  int GetQueuedChunks() const { return m_queue.ChunkCount(); }
  // Why the connection failed or did not start, and the system's error number where one
  // applies.
  const CString& GetLastErrorText() const { return m_lastErrorText; }
  int GetLastErrorCode() const { return m_lastErrorCode; }

  // The peer's identity from its identify message, kept here by the owner.
  CString PeerPid;
  int PeerProcessType = 0;
  DWORD ThreadId;
  CString PeerHostName;
  CString PeerLocalIp;
  int PeerLocalPort = 0;
  // Kept for the owner; the connection does not use it.
  CSeqNo SeqNo;

 private:
  enum class Phase { Closed, Connecting, Open };

  bool OpenSocket(const char* host, unsigned port, sockaddr_storage& address, socklen_t& length);
  void FillAddresses();
  bool Arm();
  void UpdateWatch();
  void OnSocketEvent(UINT events);
  // Whether the connection at `connection`, born with `serial`, still exists: asked with a
  // pointer saved beforehand, never through a member call on what may be gone.
  static bool IsLive(const void* connection, std::uint64_t serial);
  bool StartTls(SSL_CTX* ctx, bool client);
  // 1 done, 0 waiting for the socket, -1 failed (reason in m_lastErrorText).
  int ContinueHandshake();
  void HandshakeFailed();
  bool SendPlain(const char* data, int length, bool report);
  // Makes the connection Bad; the owner hears of it (as Fail tells) only with `report`.
  void FailSend(bool report, const char* text, const char* detail = nullptr);
  // Queues what the socket did not take now. A full queue fails the connection (FailSend):
  // false then.
  bool QueueUnsent(const char* data, int length, bool report);
  void HandOver(std::unique_ptr<CBaseMsg> msg);
  // Bad, then the error callback with `detail` (or `text`), else WM_SOCKET_FAILED with `text`.
  void Fail(const char* text, const char* detail = nullptr);
  void ReportClosed(const char* text);
  void ReportConnect(int error);
  void ReleaseTls();
  // Before the socket closes: lets queued and unsent bytes leave, within m_closeFlushMs.
  void FlushBeforeClose();
  // What writing the send queue came to. On failure the chunk that failed is dropped and the
  // error kept for the caller to report: errno, or the TLS error with SSL_write's result and the
  // chunk's length.
  struct SQueueWrite {
    enum class Outcome { Written, WouldBlock, Failed };
    Outcome outcome = Outcome::Written;
    bool wantRead = false;  // TLS waits on a read before it can write on
    int error = 0;
    int result = 0;
    int length = 0;
  };
  // Writes queued chunks, plain or over TLS, until the queue is empty or the socket refuses.
  // Reports nothing and leaves the watch alone: each caller does both its own way.
  SQueueWrite WriteQueue();
  // Reads and drops whatever input waits, so that closing does not reset the connection.
  void DropUnreadInput();

  const std::uint64_t m_serial;
  HWND m_owner;
  CMsgLoop* m_loop = nullptr;
  int m_fd = -1;
  Phase m_phase = Phase::Closed;
  LinkStates m_state = LinkStates::Unknown;
  CString m_connectHost;
  CString m_hostName;
  CString m_localIp;
  int m_localPort = 0;
  bool m_serverSeen = false;
  DWORD m_closeFlushMs = kCloseFlushMs;
  CString m_peerIp;
  int m_peerPort = 0;
  OrvTime m_lastReceiveTime;
  bool m_echoPing;
  bool m_notifyPing = false;
  CPingLedger m_pings;
  bool m_notifySend;
  bool m_writeNoticeArmed = false;
  bool m_stampReceive = true;
  COrvSendQueue m_queue{kQueueLimit};
  int m_sentCount = 0;
  int m_receivedCount = 0;
  CFrameBuffer m_frames;
  MsgCallback m_onMsg;
  CloseCallback m_onClose;
  ErrorCallback m_onError;
  SendCallback m_onSend;
  ConnectCallback m_onConnect;
  std::unique_ptr<CDataSocketUserData> m_userData;
  SSL_CTX* m_ctx = nullptr;
  SSL* m_ssl = nullptr;
  CString m_tlsHost;
  bool m_handshakeDone = false;
  bool m_handshakeWantsWrite = false;
  int m_lastSslError = 0;
  CString m_lastErrorText;
  int m_lastErrorCode = 0;
};
