#pragma once
// COldRegistration: which local programs (the chart program, the DDE server) want which pushed
// messages, per key and message type, and the forwarding of those messages to them. It
// mirrors the window table for connections; a quote or book cancellation leaves Rudorar only
// when neither table holds the key.
//
// The records are those of a subscription registry (CRegistration) and the forwarding is its
// send, with the station's rules on top: order types never subscribe upstream, and a program
// that goes cancels only the quote keys no window holds.
//
// GUI thread only, no lock. The registry owns its records; a connection keeps the records it
// is on (CMsgSubscriber), so all of them can be dropped when it goes.

#include <map>

#include "platform/base/String.h"
#include "utility/MsgType.h"
#include "utility/Registration.h"
#include "utility/RegistrationUpstream.h"

class CBaseMsg;
class CCacheHost;
class CMsgSubscriber;
class CRegTable;

class COldRegistration : private CRegistrationUpstream {
 public:
  // The binary frames go out of a buffer of this size.
  static constexpr int kBinaryFrameBuffer = 1036;

  COldRegistration();
  COldRegistration(const COldRegistration&) = delete;
  COldRegistration& operator=(const COldRegistration&) = delete;
  // Deletes every record and sends nothing.
  ~COldRegistration() override;

  // Where cancellations go and which window registrations count; both borrowed.
  void SetHost(CCacheHost* host) { m_host = host; }
  void SetWindowTable(const CRegTable* windows) { m_windows = windows; }

  // True when the pair is new; always false for the order types 6 and 152. A connection is
  // recorded once per pair.
  bool AddRegistration(const CString& key, int msgType, CMsgSubscriber* connection);
  // True when nothing remains for the pair, and when the key is not registered at all.
  bool RemoveRegistration(const CString& key, int msgType, CMsgSubscriber* connection);
  // Drops every registration of a connection that goes, and cancels the quote keys nobody
  // else holds through the local-request path.
  void RemoveClient(CMsgSubscriber* connection);
  // Sends the message, encoded once, to every connection registered for (key, its type); the
  // number of connections sent to.
  int ForwardToRegistrants(CBaseMsg* msg, const CString& key);

  // A local program (any type) holds the key.
  bool IsKeyRegistered(const CString& key) const { return GetEntries().count(key) != 0; }
  const CMsgType* Find(const CString& key, int msgType) const;
  const std::map<CString, CMsgTypeList>& GetEntries() const { return m_table.GetEntries(); }

 private:
  void CancelObjectRegistration(const CString& object, int msgType) override;
  void CancelQuoteRegistrations(const CStringList& quoteNames) override;

  CRegistration m_table;
  CCacheHost* m_host = nullptr;
  const CRegTable* m_windows = nullptr;
  // The connection whose registrations RemoveClient is dropping.
  CMsgSubscriber* m_leaving = nullptr;
};
