/*
 * Keeps a table from object name to records, one record per message type, and sends encoded bytes
 * to the subscribers a record lists. Add creates a record on first use, and Remove and
 * RemoveSubscriber take subscribers off and end in DeleteRecord once a record has none left.
 * Records and subscribers point at each other, so a closing connection is undone from the
 * subscriber's own list without searching the table. The quote-name walk keeps its place as a name
 * rather than an iterator.
 */
#include "utility/Registration.h"

#include <algorithm>

#include "utility/MsgSubscriber.h"
#include "utility/RegistrationUpstream.h"

namespace {

const char* Text(const char* text) { return text ? text : ""; }

bool IsQuoteName(const CString& name) { return name.Find('@') >= 0; }

// The pointer stays good while the list grows, because the vector moves only the owning pointers
// and not the records.
CMsgType* FindIn(const CMsgTypeList& list, int msgType) {
  for (const auto& record : list) {
    if (record->MsgType == msgType) return record.get();
  }
  return nullptr;
}

}  // namespace

CRegistration::~CRegistration() = default;

bool CRegistration::Add(const char* object, int msgType, CMsgSubscriber* subscriber) {
  // Creates the name when it is new; the record pushed below keeps it from staying behind with an
  // empty list.
  CMsgTypeList& list = m_entries[CString(Text(object))];
  CMsgType* record = FindIn(list, msgType);
  const bool first = record == nullptr;
  if (first) {
    list.push_back(std::make_unique<CMsgType>(msgType));
    record = list.back().get();
    // The record carries its own name because RemoveSubscriber and DeleteRecord start from a
    // record alone.
    record->Object = Text(object);
  }
  if (subscriber) record->AddSubscriber(subscriber);
  return first;
}

bool CRegistration::Remove(const char* object, int msgType, CMsgSubscriber* subscriber) {
  // Find, unlike the indexing in Add, leaves no entry behind for an unknown name.
  CMsgType* record = Find(object, msgType);
  if (record == nullptr || !record->RemoveSubscriber(subscriber)) return false;
  if (!record->GetSubscribers().empty()) return false;
  DeleteRecord(record);
  return true;
}

// Works from the front of the subscriber's list until it is empty. Object cancellations go
// upstream one by one during the loop, while quote names are gathered and go in a single call
// after it.
bool CRegistration::RemoveSubscriber(CMsgSubscriber* subscriber, bool propagate) {
  if (subscriber == nullptr) return false;
  bool cancelled = false;
  CStringList quoteNames;
  while (!subscriber->GetMsgTypes().empty()) {
    CMsgType* record = subscriber->GetMsgTypes().front();
    // Takes the record off the subscriber's list whether or not the record knew it, so the
    // loop always moves on.
    if (!record->RemoveSubscriber(subscriber)) continue;
    if (!record->GetSubscribers().empty()) continue;
    if (propagate) {
      // Set even when no upstream is connected: the result tells that a record ended, not that a
      // cancellation was sent.
      cancelled = true;
      if (IsQuoteName(record->Object)) {
        // Added once per record, so a quote name registered under two types appears twice.
        quoteNames.AddTail(record->Object);
      } else if (m_upstream) {
        m_upstream->CancelObjectRegistration(record->Object, record->MsgType);
      }
    }
    // Comes last because the cancellation above still reads the record's name and type.
    DeleteRecord(record);
  }
  if (!quoteNames.IsEmpty() && m_upstream) m_upstream->CancelQuoteRegistrations(quoteNames);
  return cancelled;
}

void CRegistration::DeleteRecord(CMsgType* record) {
  // Records are filed under their own name; look further only if that was changed meanwhile.
  auto entry = m_entries.find(record->Object);
  auto holds = [record](const auto& pair) {
    return std::any_of(pair.second.begin(), pair.second.end(),
                       [record](const auto& r) { return r.get() == record; });
  };
  if (entry == m_entries.end() || !holds(*entry)) {
    entry = std::find_if(m_entries.begin(), m_entries.end(), holds);
    if (entry == m_entries.end()) return;
  }
  CMsgTypeList& list = entry->second;
  list.erase(std::find_if(list.begin(), list.end(),
                          [record](const auto& r) { return r.get() == record; }));
  // Keeps the rule that a name goes with its last record; the erase ends the use of `list`, which
  // lives inside the entry.
  if (list.empty()) m_entries.erase(entry);
}

int CRegistration::SendRaw(const char* data, int length, const char* object, int msgType,
                           bool roundRobin) {
  if (object == nullptr || *object == '\0') return 0;
  CMsgType* record = Find(object, msgType);
  if (record == nullptr) return 0;
  if (roundRobin) {
    CMsgSubscriber* next = record->TakeNextInTurn();
    // A record made by Add with a null subscriber may have nobody to take a turn.
    if (next == nullptr) return 0;
    next->SendData(data, length);
    return 1;
  }
  // A copy, so that a subscriber dropping registrations from within its send cannot upset the
  // walk.
  const std::vector<CMsgSubscriber*> subscribers = record->GetSubscribers();
  for (CMsgSubscriber* subscriber : subscribers) subscriber->SendData(data, length);
  // Counts the subscribers called; what SendData itself returns plays no part.
  return static_cast<int>(subscribers.size());
}

int CRegistration::SendRawGrouped(const char* data, int length, const char* object, int msgType,
                                  bool roundRobin) {
  return SendRaw(data, length, object, MsgTypeGroup(msgType), roundRobin);
}

bool CRegistration::IsRegistered(const char* object, int msgType) const {
  return object != nullptr && *object != '\0' && Find(object, msgType) != nullptr;
}

CMsgType* CRegistration::Find(const char* object, int msgType) const {
  auto entry = m_entries.find(CString(Text(object)));
  return entry == m_entries.end() ? nullptr : FindIn(entry->second, msgType);
}

CString CRegistration::GetFirstQuoteName() { return NextQuoteName(m_entries.begin()); }

CString CRegistration::GetNextQuoteName() {
  // Without this flag a finished walk would start over, since m_lastQuoteName is empty then and
  // nearly every name sorts after it. It also makes a call before GetFirstQuoteName return empty
  // text.
  if (m_quoteWalkDone) return CString();
  // Searches by value, so the last name may have been erased meanwhile; a name added during the
  // walk is met only if it sorts after that one.
  return NextQuoteName(m_entries.upper_bound(m_lastQuoteName));
}

CString CRegistration::NextQuoteName(std::map<CString, CMsgTypeList>::const_iterator from) {
  for (auto entry = from; entry != m_entries.end(); ++entry) {
    if (IsQuoteName(entry->first)) {
      m_lastQuoteName = entry->first;
      m_quoteWalkDone = false;
      return entry->first;
    }
  }
  m_lastQuoteName.Empty();
  m_quoteWalkDone = true;
  return CString();
}

void CRegistration::SetEntry(const CString& object, CMsgTypeList list) {
  // The records keep the Object they came with, which may differ from this name; DeleteRecord then
  // finds them by its full search.
  m_entries[object] = std::move(list);
}

void CRegistration::RemoveAll() { m_entries.clear(); }
