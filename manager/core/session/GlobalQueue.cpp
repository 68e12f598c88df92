// The central object's received-message queue and the delivery of messages to local programs
// and windows.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>
#include <vector>

#include "manager/core/session/Global.h"
#include "manager/core/session/SocketData.h"
#include "msglib/core/FramePool.h"
#include "msglib/core/MsgPool.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "platform/base/FixedTls.h"
#include "platform/base/Prefetch.h"
#include "platform/sys/SingleLock.h"
#include "platform/sys/Threads.h"
#include "socketlib/DataSocket.h"
#include "socketlib/SocketThread.h"

namespace {
// How far ahead of the queueing of a read's messages their lines are asked for.
constexpr std::size_t kEntryPrefetchAhead = 8;
}  // namespace

int CGlobal::QueueReceivedMsg(std::unique_ptr<CBaseMsg> msg, CSocketThread* from) {
  DecodeOnReader(msg);
  // Producers are serialised, so exactly one of them sees the count go to 1 and kicks the drain.
  CSingleLock producer(&m_producerLock, TRUE);
  m_receivedQueue.AddTail(SReceivedPair{std::move(msg), from});
  return m_receivedQueue.GetCount();
}

std::unique_ptr<CBaseMsg> CGlobal::NewReceivedMsg(int msgType) { return NewOnReader(msgType); }

void CGlobal::PrepareReceivedMsg(std::unique_ptr<CBaseMsg>& msg) { PrepareOnReader(msg); }

CReceivedMsgSink::SReaderHooks CGlobal::ReaderHooks() { return {&MakeOnReader, &PrepareOnReader}; }

namespace {
// A worker's notes of the messages it prepared and has not queued yet, in order. A read that
// never reaches the queue (its connection failed) leaves notes before the next read's. Plain
// thread data, reached without an initialisation check; SNotesEnd frees them when the thread
// ends.
struct SNotes {
  SReckoning* at = nullptr;
  std::size_t count = 0;
  std::size_t capacity = 0;
};
thread_local SNotes t_notes ORV_FIXED_TLS;

struct SNotesEnd {
  bool armed = false;
  ~SNotesEnd() {
    delete[] t_notes.at;
    t_notes = SNotes{};
  }
};
thread_local SNotesEnd t_notesEnd ORV_FIXED_TLS;

// Room for a whole read at once, then twice as much each time; false when memory is out (the
// notes are dropped then, and the read is reckoned as it is queued).
[[gnu::noinline]] bool GrowNotes() {
  SNotes& notes = t_notes;
  const std::size_t capacity = notes.capacity == 0 ? 1024 : 2 * notes.capacity;
  auto* grown = new (std::nothrow) SReckoning[capacity];
  if (grown == nullptr) {
    notes.count = 0;
    return false;
  }
  std::copy(notes.at, notes.at + notes.count, grown);
  delete[] notes.at;
  notes.at = grown;
  notes.capacity = capacity;
  t_notesEnd.armed = true;
  return true;
}
}  // namespace

void CGlobal::PrepareOnReader(std::unique_ptr<CBaseMsg>& msg) {
  DecodeOnReader(msg);
  SNotes& notes = t_notes;
  if (notes.count == notes.capacity && !GrowNotes()) return;
  notes.at[notes.count++] = CThreadSafeList::Reckon(msg.get());
}

const SReckoning* CGlobal::ReckonReadOnReader(std::vector<std::unique_ptr<CBaseMsg>>& msgs) {
  SNotes& notes = t_notes;
  const std::size_t count = msgs.size();
  // The notes of this read are the last ones, message for message. They stay where they are
  // until this thread prepares another message.
  if (notes.count >= count) {
    const SReckoning* read = notes.at + (notes.count - count);
    std::size_t i = 0;
    while (i < count && read[i].msg == msgs[i].get()) ++i;
    if (i == count) {
      notes.count = 0;
      return read;
    }
  }
  notes.count = 0;
  DecodeReadOnReader(msgs);
  return nullptr;
}

void CGlobal::DecodeReadOnReader(std::vector<std::unique_ptr<CBaseMsg>>& msgs) {
  for (std::size_t i = 0; i < msgs.size(); ++i) {
    if (i + kEntryPrefetchAhead < msgs.size()) {
      CThreadSafeList::PrefetchEntry(msgs[i + kEntryPrefetchAhead].get());
    }
    DecodeOnReader(msgs[i]);
  }
}

bool CGlobal::QueueReceivedMsgs(std::vector<std::unique_ptr<CBaseMsg>>& msgs, CSocketThread* from) {
  if (msgs.empty()) return false;
  const int count = static_cast<int>(msgs.size());
  // The worker decodes its stream itself; the GUI thread only dispatches it. A connection's
  // worker decoded and reckoned each as it cut it; what was not yet is decoded here.
  const SReckoning* reckoned = ReckonReadOnReader(msgs);
  CSingleLock producer(&m_producerLock, TRUE);
  // All of one read under one taking of the queue's lock; the queue was empty when it holds just
  // these now.
  return m_receivedQueue.AddTails(msgs, from, reckoned) == count;
}

CReceivedMsgSink::Room CGlobal::GetRoom() { return RoomOf(m_receivedQueue.GetFill()); }

CReceivedMsgSink::Room CGlobal::RoomOf(CThreadSafeList::Fill fill) {
  switch (fill) {
    case CThreadSafeList::Fill::Room:
      return Room::Free;
    case CThreadSafeList::Fill::Full:
      return Room::Full;
    case CThreadSafeList::Fill::Overflow:
      break;
  }
  return Room::Overflow;
}

namespace {
// How far ahead of the drain a message object is asked for: far enough before the cache's first
// step reads its key hashes and market letter.
constexpr std::size_t kMsgPrefetchAhead = 20;
static_assert(kMsgPrefetchAhead > CBaseCache::kPrefetchAhead[0]);
// A stage that fell behind (the drain had run dry, or a burst came in) catches up this many
// messages a take (a stage taken in groups, a group), rather than sending all its requests at
// once into full miss buffers.
constexpr std::size_t kCatchUp = 2;
// With less than the look-ahead left, the drain tops its array up from the shared queue at most
// once in this many takes, so that a trickling stream does not take the queue's lock at each.
constexpr std::size_t kTopUpEvery = 16;

}  // namespace

bool CGlobal::TakeReceived(SReceivedPair& pair) {
  if (m_takenAt >= m_topUpAt) TopUpTaken();
  if (m_takenAt == m_takenAhead.size()) {
    // Drained: what was deleted for the readers goes back to their pools now, not when a batch
    // fills.
    CMsgPool::FlushReturns();
    CFramePool::FlushReturns();
    return false;
  }
  pair = std::move(m_takenAhead[m_takenAt++]);
  LookAhead();
  return true;
}

void CGlobal::TopUpTaken() {
  // The taken front goes, so that the array keeps its room and the look-ahead runs on across
  // the shared queue's batches.
  if (m_takenAt > 0) {
    m_takenAhead.erase(m_takenAhead.begin(),
                       m_takenAhead.begin() + static_cast<std::ptrdiff_t>(m_takenAt));
    for (std::size_t& at : m_lookedAhead) at -= std::min(at, m_takenAt);
    m_takenAt = 0;
  }
  m_receivedQueue.RemoveHeads(m_takenAhead, kDrainBatch);
  const std::size_t size = m_takenAhead.size();
  // Again once the farthest stage would run past the end; when the array is empty, at once.
  m_topUpAt = std::max(size > kMsgPrefetchAhead ? size - kMsgPrefetchAhead : 0,
                       std::min(size, kTopUpEvery));
}

std::pair<std::size_t, std::size_t> CGlobal::DueAhead(std::size_t stage, std::size_t ahead,
                                                      std::size_t group, std::size_t limit) {
  std::size_t& lookedAhead = m_lookedAhead[stage];
  const std::size_t first = std::max(lookedAhead, m_takenAt);
  const std::size_t end = std::max(
      first, std::min({m_takenAhead.size(), m_takenAt + ahead + 1,
                       first + std::max(kCatchUp, group), limit}));
  // A group waits until it is whole, unless the messages taken end first.
  if (end - first < group && end < m_takenAhead.size()) return {first, first};
  lookedAhead = end;
  return {first, end};
}

void CGlobal::LookAhead() {
  // The messages a few places on start their look-ups now (see CBaseCache::kPrefetchAhead), each
  // stage once for every message, whatever batches they came out of the shared queue in. Each
  // stage reads what the one before it asked for, so it goes no further than that one had gone
  // before this take: where a burst begins and the stages catch up, a step does not read lines
  // the step before asked for an instant earlier.
  const SReceivedPair* const pairs = m_takenAhead.data();
  const auto before = m_lookedAhead;
  // Written on the reader's core: asked for before the cache's steps read it.
  for (auto [at, end] = DueAhead(0, kMsgPrefetchAhead, 1, m_takenAhead.size()); at < end; ++at) {
    PrefetchBytes(pairs[at].msg.get(), pairs[at].readSpan);
  }
  for (std::size_t step = 0; step < std::size(CBaseCache::kPrefetchAhead); ++step) {
    for (auto [at, end] = DueAhead(step + 1, CBaseCache::kPrefetchAhead[step],
                                   CBaseCache::kPrefetchGroup[step], before[step]);
         at < end; ++at) {
      Cache.PrefetchReceived(pairs[at].msg.get(), static_cast<int>(step));
    }
  }
}

void CGlobal::FlushMsgQueue(const std::set<CSocketThread*>& keep) {
  for (auto route = m_quoteRoutes.begin(); route != m_quoteRoutes.end();) {
    std::erase_if(route->second, [&keep](CSocketThread* c) { return keep.count(c) == 0; });
    route = route->second.empty() ? m_quoteRoutes.erase(route) : std::next(route);
  }
  std::vector<std::unique_ptr<CSocketThread>> closing;
  for (auto& connection : m_quoteConnections) {
    if (keep.count(connection.get()) == 0) closing.push_back(std::move(connection));
  }
  std::erase(m_quoteConnections, nullptr);
  for (std::unique_ptr<CSocketThread>& connection : closing) {
    if (SOCKETINFO* entry = EntryOf(connection.get())) {
      entry->Connected = false;
      entry->Connection = nullptr;
    }
    connection.reset();
  }
  // Every worker has stopped: what they queued goes, each message deleted outside the lock.
  m_takenAhead.clear();
  m_takenAt = 0;
  m_lookedAhead = {};
  m_topUpAt = 0;
  SReceivedPair pair;
  while (m_receivedQueue.RemoveHead(pair)) pair.msg.reset();
}

SRelayTarget CGlobal::RelayToLocalClient(CBaseMsg* msg) {
  SRelayTarget target;
  if (!msg || msg->DestThreadId == 0) return target;
  const auto dest = static_cast<DWORD>(msg->DestThreadId);
  for (auto& client : m_localClients) {
    CSocketData* data = dynamic_cast<CSocketData*>(client->GetUserData());
    if (!data || !data->Identified || client->ThreadId != dest) continue;
    CDataSocket* connection = client.get();
    if (connection->Send(msg, false)) {
      target.localClient = connection;
    } else {
      LogLocalClientDropped(*connection);
      RemoveLocalClient(connection);
    }
    return target;
  }
  if (CBaseFrame* frame = FindFrameByWireId(msg->DestThreadId)) {
    target.frame = frame;
    FrameHub.DeliverReply(frame, msg);
    return target;
  }
  // The station's own requests name the main frame, or the GUI thread its connection stamped.
  target.mainFrame = m_mainFrame && (FrameHub.MainWireId() == msg->DestThreadId ||
                                     msg->DestThreadId == static_cast<int>(GetCurrentThreadId()));
  return target;
}

void CGlobal::BroadcastToLocalClients(CBaseMsg* msg, CDataSocket* except) {
  if (!msg) return;
  std::vector<CDataSocket*> targets;
  for (auto& client : m_localClients) {
    if (client.get() != except && client->GetState() == LinkStates::Ok) {
      targets.push_back(client.get());
    }
  }
  for (CDataSocket* client : targets) {
    if (IsLocalClient(client)) client->Send(msg, false);
  }
}

void CGlobal::BroadcastRawToKind(CBaseMsg* msg, int kind, void* sender, int argument) {
  if (!msg) return;
  const bool anyKind = kind < 0;
  if (msg->HasRawMsg()) {
    std::vector<CDataSocket*> targets;
    for (auto& client : m_localClients) {
      if (client.get() != sender && client->GetState() == LinkStates::Ok &&
          (anyKind || client->PeerProcessType == kind)) {
        targets.push_back(client.get());
      }
    }
    for (CDataSocket* client : targets) {
      if (IsLocalClient(client)) client->Send(msg->GetRawMsg(), msg->GetRawLen(), false);
    }
  }
  FrameHub.PushToFrames(msg, kind, sender, argument);
}

void CGlobal::BroadcastRawToLocal(CBaseMsg* msg, void* sender, int argument) {
  BroadcastRawToKind(msg, -1, sender, argument);
}

namespace {

bool EncodeGeneral(int action, CString& text) {
  CGeneralMsg general;
  general.Action = action;
  return general.OrvEncode(text);
}

}  // namespace

void CGlobal::SendGeneralMsgToLocal(int action, CDataSocket* connection) {
  CString text;
  if (!EncodeGeneral(action, text)) return;
  if (connection) {
    connection->Send(text.GetString(), text.GetLength(), false);
    return;
  }
  SendGeneralMsgToKind(action, -1);
}

void CGlobal::SendGeneralMsgToKind(int action, int kind) {
  CString text;
  if (!EncodeGeneral(action, text)) return;
  std::vector<CDataSocket*> targets;
  for (auto& client : m_localClients) {
    if (client->GetState() == LinkStates::Ok && (kind < 0 || client->PeerProcessType == kind)) {
      targets.push_back(client.get());
    }
  }
  for (CDataSocket* client : targets) {
    if (IsLocalClient(client)) client->Send(text.GetString(), text.GetLength(), false);
  }
}
