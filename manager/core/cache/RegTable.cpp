#include "manager/core/cache/RegTable.h"

#include <algorithm>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/OldRegistration.h"
#include "manager/core/frame/BaseFrame.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/marketdata/ScannerMsgs.h"

namespace {

// Orders and basket orders are registered like any type, but never subscribed upstream.
bool IsOrderType(int msgType) { return msgType == 6 || msgType == 152; }

bool IsAlertType(int msgType) {
  return msgType == 90 || msgType == 167 || msgType == 181 || msgType == 190 || msgType == 193;
}

constexpr int kQuoteType = 13;
constexpr int kBookType = 45;
constexpr int kBookSnapType = 184;
constexpr int kScannerType = 186;
constexpr int kNewsType = 76;

}  // namespace

CRegTable::CRegTable() { m_entries.reserve(5003); }

CRegTable::~CRegTable() = default;

CRegEntry* CRegTable::FindEntry(const CString& key, int msgType) const {
  auto list = m_entries.find(key);
  if (list == m_entries.end()) return nullptr;
  for (const auto& entry : list->second) {
    if (entry->MsgType == msgType) return entry.get();
  }
  return nullptr;
}

const CRegTable::EntryList* CRegTable::FindEntries(const CString& key) const {
  auto list = m_entries.find(key);
  return list == m_entries.end() ? nullptr : &list->second;
}

bool CRegTable::IsKeyRegistered(const CString& key) const { return m_entries.count(key) != 0; }

bool CRegTable::IsRegistered(const CString& key, int msgType, const CBaseFrame* frame) const {
  const CRegEntry* entry = FindEntry(key, msgType);
  if (entry == nullptr) return false;
  return std::any_of(entry->Dests.begin(), entry->Dests.end(),
                     [frame](const auto& dest) { return dest->Frame == frame; });
}

const std::vector<CRegDest*>* CRegTable::GetFrameDests(const CBaseFrame* frame) const {
  auto it = m_frameDests.find(frame);
  return it == m_frameDests.end() ? nullptr : &it->second;
}

bool CRegTable::Register(const CString& key, int msgType, CBaseFrame* frame) {
  EntryList& list = m_entries[key];
  CRegEntry* entry = nullptr;
  for (const auto& e : list) {
    if (e->MsgType == msgType) entry = e.get();
  }
  const bool created = entry == nullptr;
  if (created) {
    list.push_back(std::make_unique<CRegEntry>(msgType, key));
    entry = list.back().get();
  }
  const bool present = std::any_of(entry->Dests.begin(), entry->Dests.end(),
                                   [frame](const auto& dest) { return dest->Frame == frame; });
  if (!present) {
    entry->Dests.push_back(std::make_unique<CRegDest>(frame, entry));
    ++entry->LiveCount;
    m_frameDests[frame].push_back(entry->Dests.back().get());
  }
  return created && !IsOrderType(msgType);
}

void CRegTable::ForgetFrameDest(CRegDest* dest) {
  auto frame = m_frameDests.find(dest->Frame);
  if (frame == m_frameDests.end()) return;
  std::erase(frame->second, dest);
  if (frame->second.empty()) m_frameDests.erase(frame);
}

void CRegTable::DropDest(CRegDest* dest) {
  CRegEntry* entry = dest->Entry;
  ForgetFrameDest(dest);
  --entry->LiveCount;
  if (m_dispatchDepth > 0) {
    // A dispatch may be walking this entry: the destination only goes quiet for now.
    dest->Frame = nullptr;
    m_entriesToCompact.push_back(entry);
    return;
  }
  std::erase_if(entry->Dests, [dest](const auto& d) { return d.get() == dest; });
}

void CRegTable::DropEntryIfEmpty(CRegEntry* entry) {
  if (entry->LiveCount > 0) return;
  auto list = m_entries.find(entry->Key);
  if (list == m_entries.end()) return;
  auto at = std::find_if(list->second.begin(), list->second.end(),
                         [entry](const auto& e) { return e.get() == entry; });
  if (at == list->second.end()) return;
  if (m_dispatchDepth > 0) m_droppedEntries.push_back(std::move(*at));
  list->second.erase(at);
  if (list->second.empty()) m_entries.erase(list);
}

void CRegTable::Compact() {
  for (CRegEntry* entry : m_entriesToCompact) {
    std::erase_if(entry->Dests, [](const auto& dest) { return dest->Frame == nullptr; });
  }
  m_entriesToCompact.clear();
  m_droppedEntries.clear();
}

bool CRegTable::Unregister(const CString& key, int msgType, CBaseFrame* frame) {
  if (!IsKeyRegistered(key)) return true;
  CRegEntry* entry = FindEntry(key, msgType);
  if (entry == nullptr) return false;
  auto dest = std::find_if(entry->Dests.begin(), entry->Dests.end(),
                           [frame](const auto& d) { return d->Frame == frame; });
  if (dest == entry->Dests.end()) return false;
  DropDest(dest->get());
  if (entry->LiveCount > 0) return false;
  DropEntryIfEmpty(entry);
  return true;
}

bool CRegTable::RemoveFrame(int msgType, CBaseFrame* frame) {
  const std::vector<CRegDest*>* dests = GetFrameDests(frame);
  if (dests == nullptr) return false;
  const std::vector<CRegDest*> walk = *dests;
  for (CRegDest* dest : walk) {
    CRegEntry* entry = dest->Entry;
    if (entry->MsgType != msgType) continue;
    DropDest(dest);
    DropEntryIfEmpty(entry);
  }
  return false;
}

void CRegTable::ReleaseFrame(CBaseFrame* frame) {
  const std::vector<CRegDest*>* dests = GetFrameDests(frame);
  if (dests == nullptr) return;
  const std::vector<CRegDest*> walk = *dests;

  CQuoteRqstMsg quotes;
  quotes.Level = 1;
  quotes.Registering = false;
  quotes.SnapQuote = false;
  CRegisterMsg news;
  CRegisterMsg alerts;
  CRegisterMsg others;
  for (CRegisterMsg* msg : {&news, &alerts, &others}) msg->Registering = false;
  std::vector<std::unique_ptr<CBookRqstMsg>> books;
  std::vector<std::unique_ptr<CBookRqstMsg>> bookSnaps;
  bool scanner = false;

  for (CRegDest* dest : walk) {
    CRegEntry* entry = dest->Entry;
    DropDest(dest);
    if (entry->LiveCount > 0) continue;
    const CString key = entry->Key;
    const int type = entry->MsgType;
    DropEntryIfEmpty(entry);
    // A local program still wants the data.
    if (m_local && m_local->IsKeyRegistered(key)) continue;
    const int at = key.Find('@');
    if (type == kQuoteType) {
      quotes.AddSym(key, "");
    } else if (type == kBookType || type == kBookSnapType) {
      if (at <= 0) continue;
      auto book = std::make_unique<CBookRqstMsg>();
      book->SnapQuote = false;
      book->Registering = 0;
      book->Sym = key.Left(at);
      const CString rest = key.Mid(at + 1);
      const int dash = rest.Find('-');
      book->Origin = dash < 0 ? rest : rest.Left(dash);
      book->Object = CBaseCache::GetBookObjectName(book->Origin);
      (type == kBookType ? books : bookSnaps).push_back(std::move(book));
    } else if (type == kScannerType) {
      scanner = true;
    } else if (type == kNewsType) {
      news.AddMsgType(MsgTypes(type));
      news.AddObject("-NEWS-", false);
    } else if (IsAlertType(type)) {
      alerts.AddMsgType(MsgTypes(type));
      alerts.AddObject("-ALERT-", false);
    } else if (at < 0) {
      others.AddMsgType(MsgTypes(type));
      others.AddObject(key, false);
    }
  }
  m_frameDests.erase(frame);

  if (m_host == nullptr) return;
  if (quotes.GetSymCount() > 0) m_host->SendQuoteRequest(quotes, frame);
  for (auto& book : books) m_host->SendBookRequest(*book, frame);
  for (auto& book : bookSnaps) m_host->SendBookSnapRequest(*book, frame);
  if (scanner) {
    CScannerRqstMsg cancel;
    cancel.Registering = 0;
    cancel.SourceThreadId = frame ? frame->GetWireId() : 0;
    m_host->SendToQuoteServer(cancel, cancel.Object, frame, true);
  }
  if (news.GetMsgTypeCount() > 0) m_host->SendToQuoteServer(news, "-NEWS-", nullptr, true);
  if (alerts.GetMsgTypeCount() > 0) m_host->SendToAllQuoteConnections(alerts);
  if (others.GetMsgTypeCount() > 0 && m_host->HasMainConnection()) m_host->SendToServer(others);
}

int CRegTable::Dispatch(CBaseMsg* msg, const CString& key, void* context) {
  if (msg == nullptr) return 0;
  CRegEntry* entry = FindEntry(key, static_cast<int>(msg->MsgType));
  if (entry == nullptr) return 0;
  ++m_dispatchDepth;
  int count = 0;
  // By index: a frame may register others meanwhile, which appends to this very list.
  for (std::size_t i = 0; i < entry->Dests.size(); ++i) {
    CBaseFrame* frame = entry->Dests[i]->Frame;
    if (frame == nullptr) continue;
    frame->OnUpdateMsg(msg, context);
    ++count;
  }
  if (--m_dispatchDepth == 0 && (!m_entriesToCompact.empty() || !m_droppedEntries.empty())) {
    Compact();
  }
  return count;
}
