#pragma once
// CServerSession: one client of a test server. Frames go out as they are, or, once the session
// has announced compression, as one zlib stream flushed after every frame, the way the station's
// quote servers send them.

#include <zlib.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/String.h"
#include "socketlib/DataSocket.h"
#include "socketlib/PingLedger.h"

class CBaseMsg;
class CListenSocket;

class CServerSession {
 public:
  explicit CServerSession(std::unique_ptr<CDataSocket> connection);
  ~CServerSession();
  CServerSession(const CServerSession&) = delete;
  CServerSession& operator=(const CServerSession&) = delete;

  CDataSocket& Connection() { return *m_connection; }
  // Encodes and sends; false when the message cannot be encoded or the connection failed.
  bool Send(CBaseMsg& msg);
  bool SendFrame(std::string_view frame);
  // While a batch is open, frames gather and go out in one write when it ends: a stream of many
  // small frames then costs one system call a batch rather than one a frame. EndBatch is false
  // when the connection failed.
  void BeginBatch() { m_batching = true; }
  bool EndBatch();
  // Sends the compression announcement; everything after it is compressed.
  bool StartCompression();
  bool IsCompressing() const { return m_compressing; }

  // The pings of the session, each way.
  struct SPings {
    int received = 0;  // from the client, answers included
    int echoed = 0;    // the client's own, answered
    int sent = 0;      // keep-alives of the server's own
    int answered = 0;  // of those, answered by the client
    SPings& operator+=(const SPings& other);
  };
  // A ping from the client: its own keep-alive is echoed once (unless `echo` is false, a server
  // fallen silent), an answer to one of the server's is only counted.
  void OnPing(const CBaseMsg& ping, bool echo = true);
  // A keep-alive of the server's own.
  bool SendKeepAlive();
  const SPings& Pings() const { return m_pingCounts; }

  bool identified = false;
  bool loggedIn = false;
  CString user;
  // "YYYYMMDDHHMMSS" of the accepted login.
  CString loginTime;

 private:
  std::unique_ptr<CDataSocket> m_connection;
  z_stream m_deflate{};
  bool m_compressing = false;
  CString m_out;
  bool m_batching = false;
  std::string m_batch;
  CPingLedger m_pings;
  SPings m_pingCounts;
};

// Accepts the client waiting at `listener` (a TLS one when `tls` is set) as a session whose
// messages go to `onMessage` and whose close, error or failed connect goes to `onDrop`. Pings
// come to the server, which answers them itself. Null when the accept failed.
std::unique_ptr<CServerSession> AcceptServerSession(
    CListenSocket& listener, SSL_CTX* tls, CDataSocket::MsgCallback onMessage,
    const std::function<void(CDataSocket*)>& onDrop);
