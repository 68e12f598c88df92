#include "manager/core/cache/RegTable.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/OldRegistration.h"
#include "manager/core/cache/UpdateTarget.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/marketdata/ScannerMsgs.h"
#include "utility/MsgEnums.h"

namespace {

bool IsAlertType(int msgType) {
  return msgType == 90 || msgType == 167 || msgType == 181 || msgType == 190 || msgType == 193;
}

constexpr int kQuoteType = 13;
constexpr int kBookType = 45;
constexpr int kBookSnapType = 184;
constexpr int kScannerType = 186;
constexpr int kNewsType = 76;

}  // namespace

bool CRegTable::IsOrderType(int msgType) {
  return msgType == MsgTypes::OrderMsg || msgType == MsgTypes::BasketOrderMsg;
}

// One cache line, where the dispatch that looks its pair up reads it.
static_assert(sizeof(CRegEntry) == 64);

CRegTable::CRegTable() {
  m_pairs.reserve(5003);
  m_entries.reserve(5003);
}

CRegTable::~CRegTable() = default;

CRegEntry* CRegTable::FindEntry(const CString& key, int msgType) const {
  return FindEntry(key, msgType, KeyHash(key));
}

const CRegTable::EntryList* CRegTable::FindEntries(const CString& key) const {
  const auto* list = m_entries.Find(key);
  return list ? &list->second : nullptr;
}

bool CRegTable::IsKeyRegistered(const CString& key) const { return m_entries.count(key) != 0; }

namespace {

bool HasFrame(const CRegEntry& entry, const CUpdateTarget* frame) {
  const auto frames = entry.Frames();
  return std::find(frames.begin(), frames.end(), frame) != frames.end();
}

}  // namespace

bool CRegTable::IsRegistered(const CString& key, int msgType, const CUpdateTarget* frame) const {
  const CRegEntry* entry = FindEntry(key, msgType);
  return entry && frame && HasFrame(*entry, frame);
}

void CRegTable::SetFrames(CRegEntry* entry, std::span<CUpdateTarget* const> frames) {
  DropLink(*entry);
  CFrameSet* old = entry->Set;
  CFrameSet* set = nullptr;
  if (!frames.empty()) {
    auto [it, made] = m_frameSets.Emplace(frames);
    set = &*it;
    if (made) {
      set->Hash = SFrameSetTraits::Hash(frames);
      set->Frames.assign(frames.begin(), frames.end());
    }
    ++set->Users;
  }
  entry->Set = set;
  ++m_changes;
  if (old && --old->Users == 0) m_frameSets.erase(std::span<CUpdateTarget* const>(old->Frames));
  // Between dispatches no list holds the place of a window taken off: the keeper links again.
  if (set && m_linkFinder && m_dispatchDepth == 0) {
    if (SDispatchLink* link = m_linkFinder(m_linkOwner, entry->Key, entry->MsgType)) {
      MakeLink(*entry, *link);
    }
  }
}

const std::vector<CRegEntry*>* CRegTable::GetFrameDests(const CUpdateTarget* frame) const {
  auto it = m_frameDests.find(frame);
  return it == m_frameDests.end() ? nullptr : &it->second;
}

bool CRegTable::Register(const CString& key, int msgType, CUpdateTarget* frame) {
  CRegEntry* entry = &*m_pairs.Emplace(SPairKey{key, msgType}, msgType, key).first;
  const bool created = !entry->Listed;
  if (created) {
    entry->Listed = true;
    m_entries[key].push_back(entry);
  }
  if (!HasFrame(*entry, frame)) {
    const auto frames = entry->Frames();
    m_scratch.assign(frames.begin(), frames.end());
    m_scratch.push_back(frame);
    SetFrames(entry, m_scratch);
    ++entry->LiveCount;
    m_frameDests[frame].push_back(entry);
  }
  return created && !CRegTable::IsOrderType(msgType);
}

void CRegTable::ForgetFrameEntry(CUpdateTarget* frame, CRegEntry* entry) {
  auto list = m_frameDests.find(frame);
  if (list == m_frameDests.end()) return;
  std::erase(list->second, entry);
  if (list->second.empty()) m_frameDests.erase(list);
}

void CRegTable::TakeFrameOff(CRegEntry* entry, CUpdateTarget* frame) {
  const auto frames = entry->Frames();
  const auto at = std::find(frames.begin(), frames.end(), frame);
  if (at == frames.end()) return;
  --entry->LiveCount;
  m_scratch.assign(frames.begin(), frames.end());
  const auto index = at - frames.begin();
  if (m_dispatchDepth > 0) {
    // A dispatch may be walking this entry: the frame only goes quiet for now.
    m_scratch[static_cast<std::size_t>(index)] = nullptr;
    m_entriesToCompact.push_back(entry);
  } else {
    m_scratch.erase(m_scratch.begin() + index);
  }
  SetFrames(entry, m_scratch);
}

void CRegTable::DropEntryIfEmpty(CRegEntry* entry) {
  if (entry->LiveCount > 0 || !entry->Listed) return;
  auto list = m_entries.find(entry->Key);
  if (list != m_entries.end()) {
    std::erase(list->second, entry);
    if (list->second.empty()) m_entries.erase(list);
  }
  entry->Listed = false;
  if (m_dispatchDepth > 0) {
    // The dispatch walking it stops here; the entry itself goes when the dispatch ends.
    ++entry->Emptied;
    ++m_changes;
    m_emptiedEntries.push_back(entry);
    return;
  }
  SetFrames(entry, {});
  m_pairs.erase(SPairKey{entry->Key, entry->MsgType});
}

void CRegTable::Compact() {
  // An entry may be listed more than once; its second pass finds nothing to drop.
  for (CRegEntry* entry : m_entriesToCompact) {
    const auto frames = entry->Frames();
    m_scratch.clear();
    std::copy_if(frames.begin(), frames.end(), std::back_inserter(m_scratch),
                 [](const CUpdateTarget* frame) { return frame != nullptr; });
    if (m_scratch.size() != frames.size()) SetFrames(entry, m_scratch);
  }
  m_entriesToCompact.clear();
  // An entry may have emptied more than once; it goes once, unless a window took it up again.
  std::sort(m_emptiedEntries.begin(), m_emptiedEntries.end());
  m_emptiedEntries.erase(std::unique(m_emptiedEntries.begin(), m_emptiedEntries.end()),
                         m_emptiedEntries.end());
  for (CRegEntry* entry : m_emptiedEntries) {
    if (entry->Listed) continue;
    SetFrames(entry, {});
    m_pairs.erase(SPairKey{entry->Key, entry->MsgType});
  }
  m_emptiedEntries.clear();
}

bool CRegTable::Unregister(const CString& key, int msgType, CUpdateTarget* frame) {
  if (!IsKeyRegistered(key)) return true;
  CRegEntry* entry = FindEntry(key, msgType);
  if (entry == nullptr || frame == nullptr || !HasFrame(*entry, frame)) {
    return false;
  }
  TakeFrameOff(entry, frame);
  ForgetFrameEntry(frame, entry);
  if (entry->LiveCount > 0) return false;
  DropEntryIfEmpty(entry);
  return true;
}

bool CRegTable::RemoveFrame(int msgType, CUpdateTarget* frame) {
  auto list = m_frameDests.find(frame);
  if (list == m_frameDests.end()) return false;
  std::vector<CRegEntry*> walk;
  // One pass over the frame's list, however many entries it has.
  std::erase_if(list->second, [&](CRegEntry* entry) {
    if (entry->MsgType != msgType) return false;
    walk.push_back(entry);
    return true;
  });
  if (list->second.empty()) m_frameDests.erase(list);
  for (CRegEntry* entry : walk) {
    TakeFrameOff(entry, frame);
    DropEntryIfEmpty(entry);
  }
  return false;
}

void CRegTable::ReleaseFrame(CUpdateTarget* frame) {
  auto list = m_frameDests.find(frame);
  if (list == m_frameDests.end()) return;
  // The whole list goes at once: a frame on a hundred thousand keys closes in time linear in
  // them.
  const std::vector<CRegEntry*> walk = std::move(list->second);
  m_frameDests.erase(list);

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

  for (CRegEntry* entry : walk) {
    TakeFrameOff(entry, frame);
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

  if (m_host == nullptr) return;
  CBaseFrame* const window = frame ? frame->TargetFrame() : nullptr;
  if (quotes.GetSymCount() > 0) m_host->SendQuoteRequest(quotes, window);
  for (auto& book : books) m_host->SendBookRequest(*book, window);
  for (auto& book : bookSnaps) m_host->SendBookSnapRequest(*book, window);
  if (scanner) {
    CScannerRqstMsg cancel;
    cancel.Registering = 0;
    cancel.SourceThreadId = frame ? frame->TargetWireId() : 0;
    m_host->SendToQuoteServer(cancel, cancel.Object, window, true);
  }
  if (news.GetMsgTypeCount() > 0) m_host->SendToQuoteServer(news, "-NEWS-", nullptr, true);
  if (alerts.GetMsgTypeCount() > 0) m_host->SendToAllQuoteConnections(alerts);
  if (others.GetMsgTypeCount() > 0 && m_host->HasMainConnection()) m_host->SendToServer(others);
}

namespace {

// Calls the frames in turn until the table's change count moves off `seen`; where it stopped.
// Its own function so that everything the loop keeps stays in registers across the calls. The
// list holds no null: nulls stand only in lists changed during a dispatch, until it ends. Two
// frames a turn (an odd one first): a quote's fifty windows pay for half the loop's tests. No
// frame is read before the calls ahead of it have left the table as it was.
__attribute__((noinline)) CUpdateTarget* const* CallWhileUnchanged(
    std::span<CUpdateTarget* const> frames, CBaseMsg* msg, void* context, const unsigned& changes,
    unsigned seen) {
  CUpdateTarget* const* at = frames.data();
  CUpdateTarget* const* const end = at + frames.size();
  if (frames.size() % 2 != 0) {
    assert(*at != nullptr);
    (*at++)->OnUpdateMsg(msg, context);
    if (changes != seen) return at;
  }
  while (at != end) {
    assert(at[0] != nullptr);
    at[0]->OnUpdateMsg(msg, context);
    if (changes != seen) return at + 1;
    assert(at[1] != nullptr);
    at[1]->OnUpdateMsg(msg, context);
    at += 2;
    if (changes != seen) return at;
  }
  return at;
}

}  // namespace

int CRegTable::Dispatch(CBaseMsg* msg, const CString& key, void* context) {
  return Dispatch(msg, key, KeyHash(key), context);
}

int CRegTable::Dispatch(CBaseMsg* msg, const CString& key, std::size_t keyHash, void* context) {
  if (msg == nullptr) return 0;
  CRegEntry* entry = FindEntry(key, static_cast<int>(msg->MsgType), keyHash);
  return entry ? DispatchTo(*entry, msg, context) : 0;
}

int CRegTable::Dispatch(CBaseMsg* msg, const CString& key, std::size_t keyHash, void* context,
                        SDispatchLink& link) {
  if (msg == nullptr) return 0;
  if (!link.IsLinked() || m_dispatchDepth > 0) {
    CRegEntry* entry = FindEntry(key, static_cast<int>(msg->MsgType), keyHash);
    assert(!link.IsLinked() || (entry != nullptr && entry->Link == &link));
    if (entry == nullptr) return 0;
    // Made between dispatches only, when no list holds the place of a window taken off.
    if (m_dispatchDepth == 0) MakeLink(*entry, link);
    return DispatchTo(*entry, msg, context);
  }
  // A link is kept for one pair.
  assert(FindEntry(key, static_cast<int>(msg->MsgType), keyHash) != nullptr &&
         FindEntry(key, static_cast<int>(msg->MsgType), keyHash)->Link == &link);
  ++m_dispatchDepth;
  const std::span<CUpdateTarget* const> frames(link.Set->Frames);
  const unsigned changes = m_changes;
  const auto called = static_cast<std::size_t>(
      CallWhileUnchanged(frames, msg, context, m_changes, changes) - frames.data());
  int count = static_cast<int>(called);
  if (m_changes != changes) {
    // A window changed the table: the rest goes as it would had the entry been looked up. It is
    // still in the table (nothing is removed before the outermost dispatch ends); emptied since
    // this dispatch began, it is listed to be removed, and the dispatch stops.
    const int msgType = static_cast<int>(msg->MsgType);
    auto* entry = const_cast<CRegEntry*>(m_pairs.Find(
        SPairKey{key, msgType}, m_pairs.MixHash(SPairTraits::PairHash(keyHash, msgType))));
    if (entry && std::find(m_emptiedEntries.begin(), m_emptiedEntries.end(), entry) ==
                     m_emptiedEntries.end()) {
      count += CallRest(*entry, called, msg, context);
    }
  }
  EndDispatch();
  return count;
}

int CRegTable::DispatchTo(CRegEntry& entry, CBaseMsg* msg, void* context) {
  ++m_dispatchDepth;
  int count = 0;
  std::size_t start = 0;
  // While the table stays as it is (a quote's many windows, as a rule) a window costs its call
  // and little more. No list holds a null while no entry waits to be compacted.
  if (m_entriesToCompact.empty()) {
    const unsigned emptied = entry.Emptied;
    const auto frames = entry.Frames();
    const unsigned changes = m_changes;
    start = static_cast<std::size_t>(
        CallWhileUnchanged(frames, msg, context, m_changes, changes) - frames.data());
    count = static_cast<int>(start);
    // Emptied meanwhile: the dispatch stops; otherwise it goes on in the list as it is now.
    if (m_changes != changes && entry.Emptied != emptied) start = ~std::size_t{0};
  }
  count += CallRest(entry, start, msg, context);
  EndDispatch();
  return count;
}

int CRegTable::CallRest(CRegEntry& entry, std::size_t start, CBaseMsg* msg, void* context) {
  // By index: a frame may register others meanwhile, which appends to the list, or let go,
  // which leaves a null in its place (during a dispatch); the entry's list is read afresh after
  // each change.
  const unsigned emptied = entry.Emptied;
  auto frames = entry.Frames();
  unsigned changes = m_changes;
  int count = 0;
  for (std::size_t i = start; i < frames.size(); ++i) {
    if (CUpdateTarget* frame = frames[i]) {
      frame->OnUpdateMsg(msg, context);
      ++count;
    }
    if (m_changes != changes) {
      if (entry.Emptied != emptied) break;
      frames = entry.Frames();
      changes = m_changes;
    }
  }
  return count;
}

void CRegTable::EndDispatch() {
  if (--m_dispatchDepth == 0 && (!m_entriesToCompact.empty() || !m_emptiedEntries.empty())) {
    Compact();
  }
}

void CRegTable::MakeLink(CRegEntry& entry, SDispatchLink& link) {
  if (entry.Set == nullptr || entry.Link == &link) return;
  // A link is kept for one pair: linked, it is this entry's.
  assert(!link.IsLinked());
  DropLink(entry);
  entry.Link = &link;
  link.Set = entry.Set;
  ++m_links;
}

void CRegTable::DropLink(CRegEntry& entry) {
  if (entry.Link == nullptr) return;
  entry.Link->Set = nullptr;
  entry.Link = nullptr;
  --m_links;
}

void CRegTable::Link(SDispatchLink& link, const CString& key, int msgType) {
  if (m_dispatchDepth > 0) return;
  if (CRegEntry* entry = FindEntry(key, msgType)) MakeLink(*entry, link);
}

void CRegTable::Unlink(SDispatchLink& link, const CString& key, int msgType) {
  if (!link.IsLinked()) return;
  auto* entry = const_cast<CRegEntry*>(m_pairs.Find(SPairKey{key, msgType}));
  assert(entry != nullptr && entry->Link == &link);
  if (entry != nullptr && entry->Link == &link) {
    DropLink(*entry);
    return;
  }
  // Not the pair it was made for: whichever entry it names forgets it.
  for (CRegEntry& other : m_pairs) {
    if (other.Link == &link) DropLink(other);
  }
}

void CRegTable::UnlinkAll() {
  if (m_links == 0) return;
  // The holders go: nothing is written to them.
  for (CRegEntry& entry : m_pairs) entry.Link = nullptr;
  m_links = 0;
}
