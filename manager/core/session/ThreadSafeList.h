#pragma once
// CThreadSafeList: the received-message queue. Worker threads append what their connections
// received; the GUI thread takes it out. Every operation holds the list's own lock only around
// itself, so nothing is ever dispatched or deleted under it. The entries live in one array that
// keeps its size once grown, so a busy stream appends without going to the allocator.
//
// The list counts its entries and the bytes they hold (each entry's frame and a share for the
// message object) and tells how that stands against its limits, which the workers heed: a peer
// must not be able to make the station hold all its memory in received messages.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/sys/CriticalSection.h"

class CBaseMsg;
class CSocketThread;

// One received message and the worker connection it came from. The connection is borrowed and
// is cleared when that connection goes before its messages are taken out.
struct SReceivedPair {
  std::unique_ptr<CBaseMsg> msg;
  CSocketThread* connection = nullptr;
  // What the entry counts for against the byte limit, set by the list as it goes in: reckoned
  // while the producer still has the message at hand, not read again on the taker's side.
  std::size_t cost = 0;
  // How many bytes of the message object, from its start, the taker reads: a message made and
  // decoded on its reader is read whole, any other only its base part and first own line. Set
  // as it goes in, so that the drain can ask for those lines ahead without reading the object.
  std::uint32_t readSpan = 0;
};

// What the list reckons of a message as it goes in, taken by its producer while the message is
// at hand (see CThreadSafeList::Reckon).
struct SReckoning {
  const CBaseMsg* msg = nullptr;
  std::size_t cost = 0;
  std::uint32_t readSpan = 0;
};

class CThreadSafeList {
 public:
  // Past either limit the list is full; past twice either one it overflows.
  static constexpr std::size_t kEntryLimit = 32768;
  static constexpr std::size_t kByteLimit = std::size_t{32} << 20;
  // What an entry is taken to cost besides its frame: the message object and the list's slot.
  static constexpr std::size_t kEntryOverhead = 512;
  enum class Fill { Room, Full, Overflow };

  CThreadSafeList() = default;
  virtual ~CThreadSafeList();
  CThreadSafeList(const CThreadSafeList&) = delete;
  CThreadSafeList& operator=(const CThreadSafeList&) = delete;

  void AddTail(SReceivedPair pair);
  // Appends every message of `msgs` with `connection`, in order, under one taking of the lock,
  // and leaves `msgs` empty; the count after the append. With `reckoned` (Reckon of each message
  // of `msgs`, in order) the messages are not read at all.
  int AddTails(std::vector<std::unique_ptr<CBaseMsg>>& msgs, CSocketThread* connection,
               const SReckoning* reckoned = nullptr);
  // What an entry of `msg` counts for and how much of it the taker reads.
  static SReckoning Reckon(const CBaseMsg* msg);
  // Asks for the lines of `msg` that going into the list reads (what it counts for): a producer
  // walking a batch cut a while ago calls this a few messages ahead.
  static void PrefetchEntry(const CBaseMsg* msg);
  // False when the list is empty.
  bool RemoveHead(SReceivedPair& pair);
  // Moves up to `max` entries from the head to the end of `out`, under one taking of the lock;
  // how many were moved.
  int RemoveHeads(std::deque<SReceivedPair>& out, int max);
  int RemoveHeads(std::vector<SReceivedPair>& out, int max);
  int GetCount();
  std::size_t GetBytes();
  Fill GetFill();
  // For tests: smaller limits.
  void SetLimits(std::size_t entries, std::size_t bytes);
  // Queued entries of `connection` keep their messages but lose the connection, which is about
  // to be deleted.
  void ForgetConnection(const CSocketThread* connection);

 private:
  // Drops the taken entries at the front once they are the larger part. Under the lock.
  void CompactTaken();
  static std::size_t CostOf(const CBaseMsg* msg);
  static std::uint32_t ReadSpanOf(const CBaseMsg* msg);
  [[gnu::noinline]] static std::uint32_t OtherReadSpanOf(const CBaseMsg* msg);
  // Sets what the list reckons of an entry as it goes in: its cost and read span.
  static void Reckon(SReceivedPair& pair);
  template <class Out>
  int MoveHeads(Out& out, int max);

  CCriticalSection m_lock;
  // Entries from m_head on are queued; those before it were taken and are empty.
  std::vector<SReceivedPair> m_pairs;
  std::size_t m_head = 0;
  std::size_t m_bytes = 0;
  std::size_t m_entryLimit = kEntryLimit;
  std::size_t m_byteLimit = kByteLimit;
};
