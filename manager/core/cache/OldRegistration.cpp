/*
 * Records which connections want which key and message type, and passes matching messages on to
 * them. The subscription table does the bookkeeping and calls back into this class through its
 * upstream interface when quote keys are to be cancelled. Those callbacks drop the keys that
 * windows still hold and send the rest to the host as one request. Forwarding looks the
 * registration up first, so a message nobody wants is never encoded.
 */
#include "manager/core/cache/OldRegistration.h"

#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/RegTable.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/Quote2Msg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "utility/MsgSubscriber.h"

namespace {

// The "2" frame of the three messages that have one; 0 for any other message.
int EncodeBinaryFrame(CBaseMsg* msg, BYTE* buffer, int capacity) {
  switch (static_cast<int>(msg->MsgType)) {
    case MsgTypes::QuoteMsg:
      // A message whose class does not match its type number falls through to a length of 0, and
      // nothing is sent.
      if (auto* quote = dynamic_cast<CQuoteMsg*>(msg)) return quote->OrvEncode2(buffer, capacity);
      break;
    case MsgTypes::BookUpdateMsg:
      if (auto* book = dynamic_cast<CBookUpdateMsg*>(msg))
        return book->OrvEncode2(buffer, capacity);
      break;
    case MsgTypes::Quote2Msg:
      if (auto* quote = dynamic_cast<CQuote2Msg*>(msg)) return quote->OrvEncode2(buffer, capacity);
      break;
  }
  return 0;
}

}  // namespace

COldRegistration::COldRegistration() { m_table.SetUpstream(this); }

COldRegistration::~COldRegistration() = default;

const CMsgType* COldRegistration::Find(const CString& key, int msgType) const {
  // Without local programs, each pushed message is spared looking its key up.
  if (m_table.GetCount() == 0) return nullptr;
  return m_table.Find(key, msgType);
}

bool COldRegistration::AddRegistration(const CString& key, int msgType,
                                       CMsgSubscriber* connection) {
  // The add stands first so that order types are recorded and forwarded too; only the answer is
  // false for them, which tells the caller not to subscribe upstream.
  return m_table.Add(key, msgType, connection) && !CRegTable::IsOrderType(msgType);
}

bool COldRegistration::RemoveRegistration(const CString& key, int msgType,
                                          CMsgSubscriber* connection) {
  if (!IsKeyRegistered(key)) return true;
  return m_table.Remove(key, msgType, connection);
}

void COldRegistration::RemoveClient(CMsgSubscriber* connection) {
  if (connection == nullptr) return;
  // Set only while the table drops the records, so that a cancellation raised meanwhile can tell
  // the host which connection is going.
  m_leaving = connection;
  m_table.RemoveSubscriber(connection, true);
  m_leaving = nullptr;
}

void COldRegistration::CancelObjectRegistration(const CString&, int) {
  // Objects other than quotes stay subscribed for the station's own windows.
}

void COldRegistration::CancelQuoteRegistrations(const CStringList& quoteNames) {
  CQuoteRqstMsg cancel;
  cancel.Registering = false;
  cancel.SnapQuote = false;
  for (const CString& key : quoteNames) {
    // If A and B are given and a window holds A, only B is cancelled. Without a window table every
    // key is cancelled.
    if (!(m_windows && m_windows->IsKeyRegistered(key))) cancel.AddSym(key, "");
  }
  // An empty request is not sent, which is the case when windows still hold all the keys.
  if (cancel.GetSymCount() > 0 && m_host) m_host->ForwardLocalRequest(cancel, m_leaving);
}

int COldRegistration::ForwardToRegistrants(CBaseMsg* msg, const CString& key) {
  if (msg == nullptr || Find(key, static_cast<int>(msg->MsgType)) == nullptr) return 0;
  // Other encodings go through the general send; for '2' the frame is built once here and the same
  // bytes go to each registrant.
  if (msg->Encoding != '2') return SendToSubscribersByType(m_table, msg, key.GetString(), false);
  BYTE binary[kBinaryFrameBuffer];
  const int length = EncodeBinaryFrame(msg, binary, kBinaryFrameBuffer);
  if (length <= 0) return 0;
  return m_table.SendRaw(reinterpret_cast<const char*>(binary), length, key.GetString(),
                         static_cast<int>(msg->MsgType), false);
}
