#include "manager/core/cache/OldRegistration.h"

#include <algorithm>

#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/RegTable.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/Quote2Msg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "utility/MsgSubscriber.h"

namespace {

bool IsOrderType(int msgType) { return msgType == 6 || msgType == 152; }

// The "2" frame of the three messages that have one; 0 for any other message.
int EncodeBinaryFrame(CBaseMsg* msg, BYTE* buffer, int capacity) {
  switch (static_cast<int>(msg->MsgType)) {
    case 13:
      if (auto* quote = dynamic_cast<CQuoteMsg*>(msg)) return quote->OrvEncode2(buffer, capacity);
      break;
    case 45:
      if (auto* book = dynamic_cast<CBookUpdateMsg*>(msg))
        return book->OrvEncode2(buffer, capacity);
      break;
    case 185:
      if (auto* quote = dynamic_cast<CQuote2Msg*>(msg)) return quote->OrvEncode2(buffer, capacity);
      break;
  }
  return 0;
}

}  // namespace

COldRegistration::COldRegistration() { m_entries.reserve(6007); }

COldRegistration::~COldRegistration() = default;

const CMsgType* COldRegistration::Find(const CString& key, int msgType) const {
  // Without local programs, each pushed message is spared hashing its key.
  if (m_entries.empty()) return nullptr;
  auto list = m_entries.find(key);
  if (list == m_entries.end()) return nullptr;
  for (const auto& record : list->second) {
    if (record->MsgType == msgType) return record.get();
  }
  return nullptr;
}

bool COldRegistration::AddRegistration(const CString& key, int msgType,
                                       CMsgSubscriber* connection) {
  bool created = false;
  auto list = m_entries.find(key);
  if (list == m_entries.end()) {
    list = m_entries.emplace(key, TypeList()).first;
    created = true;
  }
  CMsgType* record = nullptr;
  for (const auto& r : list->second) {
    if (r->MsgType == msgType) record = r.get();
  }
  if (record == nullptr) {
    list->second.push_back(std::make_unique<CMsgType>(msgType));
    record = list->second.back().get();
    record->Object = key;
    created = true;
  }
  if (connection) record->AddSubscriber(connection);
  return created && !IsOrderType(msgType);
}

void COldRegistration::DeleteRecord(CMsgType* record) {
  auto list = m_entries.find(record->Object);
  if (list == m_entries.end()) return;
  std::erase_if(list->second, [record](const auto& r) { return r.get() == record; });
  if (list->second.empty()) m_entries.erase(list);
}

bool COldRegistration::RemoveRegistration(const CString& key, int msgType,
                                          CMsgSubscriber* connection) {
  if (!IsKeyRegistered(key)) return true;
  CMsgType* record = const_cast<CMsgType*>(Find(key, msgType));
  if (record == nullptr || !record->RemoveSubscriber(connection)) return false;
  if (!record->GetSubscribers().empty()) return false;
  DeleteRecord(record);
  return true;
}

void COldRegistration::RemoveClient(CMsgSubscriber* connection) {
  if (connection == nullptr) return;
  std::unique_ptr<CQuoteRqstMsg> cancel;
  while (!connection->GetMsgTypes().empty()) {
    CMsgType* record = connection->GetMsgTypes().front();
    // Takes the record off the connection's list whether or not the record knew it.
    record->RemoveSubscriber(connection);
    if (!record->GetSubscribers().empty()) continue;
    const CString key = record->Object;
    const bool heldByWindow = m_windows && m_windows->IsKeyRegistered(key);
    if (!heldByWindow && !key.IsEmpty() && key.Find('@') >= 0) {
      if (!cancel) {
        cancel = std::make_unique<CQuoteRqstMsg>();
        cancel->Registering = false;
        cancel->SnapQuote = false;
      }
      cancel->AddSym(key, "");
    }
    DeleteRecord(record);
  }
  if (cancel && m_host) m_host->ForwardLocalRequest(*cancel, connection);
}

int COldRegistration::ForwardToRegistrants(CBaseMsg* msg, const CString& key) {
  if (msg == nullptr) return 0;
  const CMsgType* record = Find(key, static_cast<int>(msg->MsgType));
  if (record == nullptr || record->GetSubscribers().empty()) return 0;

  // Encoded once, whatever the number of programs.
  CString text;
  BYTE binary[kBinaryFrameBuffer];
  const char* data = nullptr;
  int length = 0;
  if (msg->Encoding == '2') {
    length = EncodeBinaryFrame(msg, binary, kBinaryFrameBuffer);
    data = reinterpret_cast<const char*>(binary);
  } else {
    text.Str().reserve(1024);
    if (msg->OrvEncode(text)) {
      data = text.GetString();
      length = text.GetLength();
    }
  }
  if (length <= 0) return 0;
  // A copy: a connection that fails may take itself off the record during its send.
  const std::vector<CMsgSubscriber*> connections = record->GetSubscribers();
  for (CMsgSubscriber* connection : connections) connection->SendData(data, length);
  return static_cast<int>(connections.size());
}
