#pragma once
// Which subscribers want which messages, per object name and message type, and the sends to
// everyone registered for a message. Object names of the form symbol "@" suffix are quote
// subscriptions; every other name is an object of register-message subscriptions. One thread
// uses a registry (the one owning its subscribers); it has no lock.
//
// The registry owns its records; records and subscribers only point at each other. No name
// with an empty list and no record without subscribers survives Remove or RemoveSubscriber.

#include <map>
#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "utility/MsgType.h"

class CMsgSubscriber;
class CRegistrationUpstream;

// The records of one object name, at most one per message type, in registration order.
using CMsgTypeList = std::vector<std::unique_ptr<CMsgType>>;

class CRegistration {
 public:
  CRegistration() = default;
  CRegistration(const CRegistration&) = delete;
  CRegistration& operator=(const CRegistration&) = delete;
  // Deletes every record and sends nothing.
  virtual ~CRegistration();

  // Where cancellations go when RemoveSubscriber propagates; borrowed, null for none.
  void SetUpstream(CRegistrationUpstream* upstream) { m_upstream = upstream; }

  // True for the first registration of (object, type), which the caller answers by registering
  // upstream. A subscriber already on the record is not added again; null adds none.
  bool Add(const char* object, int msgType, CMsgSubscriber* subscriber);
  // True when the record lost its last subscriber and was deleted (and the name with it when
  // nothing else is registered under it); false when the name, the record or the subscriber is
  // not found or other subscribers remain.
  bool Remove(const char* object, int msgType, CMsgSubscriber* subscriber);
  // Drops every registration of the subscriber, for a connection that closes or is replaced.
  // With `propagate`, each record left without subscribers is cancelled upstream; returns true
  // when that happened at least once.
  bool RemoveSubscriber(CMsgSubscriber* subscriber, bool propagate);

  // Sends encoded bytes to the subscribers of (object, type): to all in registration order, or
  // with `roundRobin` to the next one in turn only. Returns the number of subscribers sent to;
  // an empty or null object sends nothing.
  int SendRaw(const char* data, int length, const char* object, int msgType, bool roundRobin);
  // SendRaw with the type's registration group (MsgTypeGroup) in place of the type: what a
  // message is sent under by default.
  int SendRawGrouped(const char* data, int length, const char* object, int msgType,
                     bool roundRobin);

  // True when the name is not empty and has a record of this type.
  bool IsRegistered(const char* object, int msgType) const;
  // The record of (object, type), or null.
  CMsgType* Find(const char* object, int msgType) const;

  // The quote names, one at a time: the first, then each further name holding "@"; empty text
  // when none is left.
  CString GetFirstQuoteName();
  CString GetNextQuoteName();

  // The whole table, for the registration-table message: names in order with their records.
  const std::map<CString, CMsgTypeList>& GetEntries() const { return m_entries; }
  int GetCount() const { return static_cast<int>(m_entries.size()); }
  // Sets the records of a name, replacing (and deleting) any it had; an empty list is kept as
  // a name with no types.
  void SetEntry(const CString& object, CMsgTypeList list);
  void RemoveAll();

 private:
  CString NextQuoteName(std::map<CString, CMsgTypeList>::const_iterator from);
  // Deletes a record that lost its subscribers, and its name when nothing is left under it.
  void DeleteRecord(CMsgType* record);

  std::map<CString, CMsgTypeList> m_entries;
  CRegistrationUpstream* m_upstream = nullptr;
  // The quote-name walk goes on after this name, so adding or removing names meanwhile is safe.
  CString m_lastQuoteName;
  bool m_quoteWalkDone = true;
};
