/*
 * Links message records and subscribers in both directions: CMsgType changes its own m_subscribers
 * and, as a friend, the subscriber's m_msgTypes within the same call. MsgTypeGroup stands apart
 * and finds a type's group by table lookup.
 */
#include "utility/MsgType.h"

#include <algorithm>
#include <iterator>

#include "utility/MsgEnums.h"
#include "utility/MsgSubscriber.h"

namespace {

void Erase(std::vector<CMsgType*>& records, const CMsgType* record) {
  records.erase(std::remove(records.begin(), records.end(), record), records.end());
}

}  // namespace

CMsgType::~CMsgType() {
  // Edits only the subscribers' lists; calling RemoveSubscriber here would erase from
  // m_subscribers while the loop walks it.
  for (CMsgSubscriber* subscriber : m_subscribers) Erase(subscriber->m_msgTypes, this);
}

bool CMsgType::HasSubscriber(const CMsgSubscriber* subscriber) const {
  return std::find(m_subscribers.begin(), m_subscribers.end(), subscriber) != m_subscribers.end();
}

bool CMsgType::AddSubscriber(CMsgSubscriber* subscriber) {
  if (subscriber == nullptr || HasSubscriber(subscriber)) return false;
  m_subscribers.push_back(subscriber);
  subscriber->m_msgTypes.push_back(this);
  return true;
}

bool CMsgType::RemoveSubscriber(CMsgSubscriber* subscriber) {
  if (subscriber == nullptr) return false;
  // Done before the membership test, so the record leaves the subscriber's list even when the
  // result is false. The loop in the CMsgSubscriber destructor relies on this to end.
  Erase(subscriber->m_msgTypes, this);
  auto it = std::find(m_subscribers.begin(), m_subscribers.end(), subscriber);
  if (it == m_subscribers.end()) return false;
  m_subscribers.erase(it);
  return true;
}

CMsgSubscriber* CMsgType::TakeNextInTurn() {
  if (m_subscribers.empty()) return nullptr;
  // With A, B, C registered, this leaves B, C, A and returns A, so a turn also changes the order
  // GetSubscribers shows.
  std::rotate(m_subscribers.begin(), m_subscribers.begin() + 1, m_subscribers.end());
  return m_subscribers.back();
}

int MsgTypeGroup(int msgType) {
  static constexpr int kAcctService[] = {6,   50,  52,  54,  56,  58,  65,
                                         111, 115, 117, 119, 142, 168, 175};
  static constexpr int kStationService[] = {2,  17, 21,  23,  26,  28,  36,  48,  72,
                                            97, 98, 101, 124, 132, 152, 154, 156, 172};
  static constexpr int kAcctEvent[] = {19,  20,  25,  35,  63,  113, 114, 130,
                                       131, 143, 144, 145, 146, 147, 194};
  auto isIn = [msgType](const auto& members) {
    return std::find(std::begin(members), std::end(members), msgType) != std::end(members);
  };
  // The tables share no number, so the order of these tests does not affect the result.
  if (isIn(kAcctService)) return MsgTypes::AcctServiceGroupMsg;
  if (isIn(kStationService)) return MsgTypes::StationServiceGroupMsg;
  if (isIn(kAcctEvent)) return MsgTypes::AcctEventGroupMsg;
  return msgType;
}
