/*
 * Carries one client's traffic: a message is encoded, deflated once compression is on, then added
 * to the open batch or written to the socket. The deflate state lasts as long as the session
 * because the frames continue one stream, so compressed bytes must reach the client in the order
 * SendFrame made them. Pings are sorted by a ledger into the client's own and answers.
 * AcceptServerSession sets a connection's callbacks before it hands the session over.
 */
#include "tools/ServerSession.h"

#include <cstdio>
#include <string>

#include "msglib/core/BaseMsg.h"
#include "msglib/marketdata/CompressionMsg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "socketlib/ListenSocket.h"

CServerSession::CServerSession(std::unique_ptr<CDataSocket> connection)
    : m_connection(std::move(connection)) {}

CServerSession::~CServerSession() {
  // deflateEnd may run only on a stream that deflateInit has set up.
  if (m_compressing) deflateEnd(&m_deflate);
}

bool CServerSession::Send(CBaseMsg& msg) {
  CString text;
  if (!msg.OrvEncode(text)) return false;
  return SendFrame(text.Str());
}

bool CServerSession::SendFrame(std::string_view frame) {
  if (!m_compressing) {
    if (m_batching) {
      m_batch.append(frame);
      return true;
    }
    return m_connection->Send(frame.data(), static_cast<int>(frame.size()), true);
  }
  std::string& out = m_out.Str();
  // The frame has to fit in one deflate call, as input left over counts as failure; hence zlib's
  // bound and some room on top.
  out.resize(deflateBound(&m_deflate, frame.size()) + 64);
  m_deflate.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(frame.data()));
  m_deflate.avail_in = static_cast<uInt>(frame.size());
  m_deflate.next_out = reinterpret_cast<Bytef*>(out.data());
  m_deflate.avail_out = static_cast<uInt>(out.size());
  // The sync flush brings out all of this frame, so the client can read it without waiting for the
  // next.
  if (deflate(&m_deflate, Z_SYNC_FLUSH) != Z_OK || m_deflate.avail_in != 0) return false;
  const int length = static_cast<int>(out.size() - m_deflate.avail_out);
  if (m_batching) {
    m_batch.append(out.data(), static_cast<std::size_t>(length));
    return true;
  }
  return m_connection->Send(out.data(), length, true);
}

bool CServerSession::EndBatch() {
  // Closed before the write, so later frames go out directly even if it fails.
  m_batching = false;
  if (m_batch.empty()) return true;
  const bool sent = m_connection->Send(m_batch.data(), static_cast<int>(m_batch.size()), true);
  m_batch.clear();
  return sent;
}

CServerSession::SPings& CServerSession::SPings::operator+=(const SPings& other) {
  received += other.received;
  echoed += other.echoed;
  sent += other.sent;
  answered += other.answered;
  return *this;
}

void CServerSession::OnPing(const CBaseMsg& ping, bool echo) {
  ++m_pingCounts.received;
  if (!m_pings.IsPeersOwn()) {
    ++m_pingCounts.answered;
    return;
  }
  if (echo && SendFrame(std::string_view(ping.GetRawMsg(), ping.GetRawLen()))) {
    ++m_pingCounts.echoed;
  }
}

bool CServerSession::SendKeepAlive() {
  CPingMsg ping;
  if (!Send(ping)) return false;
  m_pings.NoteSent();
  ++m_pingCounts.sent;
  return true;
}

bool CServerSession::StartCompression() {
  if (m_compressing) return true;
  CCompressionMsg announcement;
  announcement.CompressMsgs = true;
  // The announcement itself must go out uncompressed, so the flag is set after it.
  if (!Send(announcement)) return false;
  if (deflateInit(&m_deflate, Z_BEST_SPEED) != Z_OK) return false;
  m_compressing = true;
  return true;
}

std::unique_ptr<CServerSession> AcceptServerSession(
    CListenSocket& listener, SSL_CTX* tls, CDataSocket::MsgCallback onMessage,
    const std::function<void(CDataSocket*)>& onDrop) {
  auto connection = std::make_unique<CDataSocket>(nullptr, false, false);
  connection->NotifyPing(true);
  if (!listener.Accept(*connection)) return nullptr;
  if (tls && !connection->StartSslAccept(tls)) return nullptr;
  connection->SetMsgCallback(std::move(onMessage));
  // Copies onDrop, as three callbacks each need their own.
  connection->SetCloseCallback([onDrop](CDataSocket* c, const char*) { onDrop(c); });
  connection->SetErrorCallback([onDrop](CDataSocket* c, const char* why) {
    // The server drops the client: the log says why (the client's own close needs no word).
    std::fprintf(stderr, "dropped client %s:%d: %s%s\n", c->GetPeerIp().GetString(),
                 c->GetPeerPort(), why ? why : "connection failed",
                 c->GetQueuedChunks() > 0 ? " (it reads slower than it is sent to)" : "");
    onDrop(c);
  });
  connection->SetConnectCallback([onDrop](CDataSocket* c, int error) {
    if (error != 0) onDrop(c);
  });
  return std::make_unique<CServerSession>(std::move(connection));
}
