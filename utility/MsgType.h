#pragma once
// One registered message type of an object: who wants messages of this type about this object,
// in registration order. A record and its subscribers point at each other; the record keeps
// both sides in step, and neither side owns the other.

#include <vector>

#include "platform/base/String.h"

class CMsgSubscriber;

class CMsgType {
 public:
  CMsgType() = default;
  explicit CMsgType(int msgType) : MsgType(msgType) {}
  CMsgType(const CMsgType&) = delete;
  CMsgType& operator=(const CMsgType&) = delete;
  // Takes the record off its subscribers' own lists; never deletes a subscriber.
  virtual ~CMsgType();

  int MsgType = 0;  // MsgTypes value
  CString Object;   // the object name the record is registered under

  const std::vector<CMsgSubscriber*>& GetSubscribers() const { return m_subscribers; }
  bool HasSubscriber(const CMsgSubscriber* subscriber) const;
  // Appends the subscriber, and the record to the subscriber's own list; false (and nothing
  // changes) when it is already on the record or null.
  bool AddSubscriber(CMsgSubscriber* subscriber);
  // Takes the subscriber off the record and every occurrence of the record off the
  // subscriber's list; false when it was not on the record.
  bool RemoveSubscriber(CMsgSubscriber* subscriber);
  // Round robin: the first subscriber moves to the end and is returned; null when none.
  CMsgSubscriber* TakeNextInTurn();

 private:
  std::vector<CMsgSubscriber*> m_subscribers;
};

// The message type standing for the registration group of `msgType`: 158 AcctServiceGroupMsg
// for orders and maintenance requests, 159 StationServiceGroupMsg for list and query requests,
// 160 AcctEventGroupMsg for order, trade, position and account events; any other type stands
// for itself. A program registered for a group receives every type of it.
int MsgTypeGroup(int msgType);
