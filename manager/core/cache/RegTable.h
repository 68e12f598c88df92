#pragma once
// CRegTable: which windows want which pushed market data. For every key (a symbol in
// registration notation, a book key or a service object name) and message type it keeps the
// frames registered, in registration order, and answers three questions: is a registration the
// first of its pair (then the caller subscribes upstream), is nothing left after an
// unregistration (then the caller cancels), and which frames get a pushed message.
//
// GUI thread only, no lock. The table owns its entries, each found by its (key, type) pair in
// one look-up whatever the number of keys; it also keeps each frame's own list of entries, so a
// closing frame's registrations are found at once. Entries with the same windows share one list
// of them (CFrameSet), never changed in place: a change points the entry at another list. A
// frame may change registrations from inside a dispatch: what it removes is only marked then
// and dropped when the outermost dispatch ends. Whoever dispatches one pair's messages often
// may keep a link to its list (SDispatchLink), which the table empties when the list changes.

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "manager/core/cache/Prefetch.h"
#include "manager/core/cache/RegEntry.h"
#include "platform/base/FlatTable.h"
#include "platform/base/String.h"

class CUpdateTarget;
class CBaseMsg;
class CCacheHost;
class COldRegistration;

class CRegTable {
 public:
  // A key's entries, one per type, in the order made.
  using EntryList = std::vector<CRegEntry*>;

  CRegTable();
  CRegTable(const CRegTable&) = delete;
  CRegTable& operator=(const CRegTable&) = delete;
  // Deletes everything and sends nothing.
  virtual ~CRegTable();

  // Orders and basket orders are registered like any type, but never subscribed upstream.
  static bool IsOrderType(int msgType);

  // Where cancellations go and which local-program registrations count; both borrowed.
  void SetHost(CCacheHost* host) { m_host = host; }
  void SetLocalRegistry(const COldRegistration* local) { m_local = local; }
  // Who keeps the link of a pair, if anyone: when a pair's windows change outside any dispatch,
  // the table links the keeper to the new list at once, so that its next message needs no
  // look-up either.
  using LinkFinder = SDispatchLink* (*)(void* owner, const CString& key, int msgType);
  void SetLinkFinder(LinkFinder finder, void* owner) {
    m_linkFinder = finder;
    m_linkOwner = owner;
  }

  // True when this created the pair (no frame was registered for it); always false for the
  // order types 6 and 152. A frame is recorded once per pair.
  bool Register(const CString& key, int msgType, CUpdateTarget* frame);
  // True when nothing remains for the pair, and when the key is not in the table at all; false
  // when the pair or the frame's registration is missing or other frames remain.
  bool Unregister(const CString& key, int msgType, CUpdateTarget* frame);
  // Drops every registration of the frame of that type; sends nothing.
  bool RemoveFrame(int msgType, CUpdateTarget* frame);
  // Drops every registration of a closing frame and sends the cancellations nobody else needs.
  void ReleaseFrame(CUpdateTarget* frame);
  // Hands the message to every frame registered for (key, its type); the number of frames.
  int Dispatch(CBaseMsg* msg, const CString& key, void* context);
  // The same with the key's hash (KeyHash) taken earlier.
  int Dispatch(CBaseMsg* msg, const CString& key, std::size_t keyHash, void* context);
  // The same for a pair whose messages `link` is kept for. A linked dispatch from outside any
  // other calls the windows the link names without a look-up; otherwise the pair is looked up
  // and the link made. Delivers exactly what the dispatch without the link would.
  int Dispatch(CBaseMsg* msg, const CString& key, std::size_t keyHash, void* context,
               SDispatchLink& link);
  // Links `link` to the windows of the pair (key, msgType) now, when it has any and no dispatch
  // is under way (a keeper made after the pair's windows registered).
  void Link(SDispatchLink& link, const CString& key, int msgType);
  // The holder of `link`, made for the pair (key, msgType), goes; the table forgets it.
  void Unlink(SDispatchLink& link, const CString& key, int msgType);
  // Every link goes, all their holders with them (nothing is written to them).
  void UnlinkAll();
  static std::size_t KeyHash(const CString& key) { return FlatHash<CString>()(key); }
  // Starts the look-up of a dispatch that comes a few messages later, in two steps a few
  // messages apart: 0 asks for the table's slots, 1 (once they are in) for the entry. The
  // entry's window list is left alone: keys with the same windows share it, so it stays warm.
  // Changes nothing; a later change of the table only makes it useless. Inline: it runs twice
  // for every message whose windows are looked up (a quote's are linked, as a rule).
  void PrefetchDispatch(std::size_t keyHash, int msgType, int step) const {
    const std::uint32_t hash = m_pairs.MixHash(SPairTraits::PairHash(keyHash, msgType));
    if (step == 0) {
      m_pairs.PrefetchSlots(hash);
    } else {
      m_pairs.ForFirstCandidate(hash, [](const CRegEntry& entry) { PrefetchObject(&entry); });
    }
  }

  // A window (any type) holds the key.
  bool IsKeyRegistered(const CString& key) const;
  bool IsRegistered(const CString& key, int msgType, const CUpdateTarget* frame) const;
  const EntryList* FindEntries(const CString& key) const;
  const CFlatMap<CString, EntryList>& GetEntries() const { return m_entries; }
  // The entries the frame is registered on, in the order made.
  const std::vector<CRegEntry*>* GetFrameDests(const CUpdateTarget* frame) const;
  int GetKeyCount() const { return static_cast<int>(m_entries.size()); }

 private:
  struct SPairKey {
    std::string_view key;
    int msgType;
  };
  struct SPairTraits {
    using Key = SPairKey;
    static std::size_t Hash(const SPairKey& pair) {
      return PairHash(FlatHashBytes(pair.key.data(), pair.key.size()), pair.msgType);
    }
    static std::size_t PairHash(std::size_t keyHash, int msgType) {
      return keyHash + static_cast<std::size_t>(msgType) * 0x9E3779B97F4A7C15ull;
    }
    static std::size_t HashEntry(const CRegEntry& entry) {
      return Hash({entry.Key, entry.MsgType});
    }
    static bool Matches(const CRegEntry& entry, const SPairKey& pair) {
      return entry.MsgType == pair.msgType && FlatSameText(entry.Key.Str(), pair.key);
    }
  };

  // Window lists by their windows, in order.
  struct SFrameSetTraits {
    using Key = std::span<CUpdateTarget* const>;
    static std::size_t Hash(Key frames) {
      return FlatHashBytes(reinterpret_cast<const char*>(frames.data()), frames.size_bytes());
    }
    static std::size_t HashEntry(const CFrameSet& set) { return set.Hash; }
    static bool Matches(const CFrameSet& set, Key frames) {
      return std::equal(set.Frames.begin(), set.Frames.end(), frames.begin(), frames.end());
    }
  };

  // Points the entry at the shared list of these windows (none when empty), made when no entry
  // has it yet; the list it had goes when nothing else has it.
  void SetFrames(CRegEntry* entry, std::span<CUpdateTarget* const> frames);
  // The listed entry of the pair, or null.
  CRegEntry* FindEntry(const CString& key, int msgType) const;
  // Inline: every dispatch starts here.
  CRegEntry* FindEntry(const CString& key, int msgType, std::size_t keyHash) const {
    const CRegEntry* entry = m_pairs.Find(SPairKey{key, msgType},
                                          m_pairs.MixHash(SPairTraits::PairHash(keyHash, msgType)));
    return entry && entry->Listed ? const_cast<CRegEntry*>(entry) : nullptr;
  }
  // Calls the entry's windows, the dispatch's depth counted around it.
  int DispatchTo(CRegEntry& entry, CBaseMsg* msg, void* context);
  // Calls the entry's windows from place `start` of its list as it is now, reading the list
  // afresh after each change of the table and stopping should the entry empty; how many.
  int CallRest(CRegEntry& entry, std::size_t start, CBaseMsg* msg, void* context);
  // The dispatch is over; the outermost one drops what was taken off meanwhile.
  void EndDispatch();
  // Points the link at the entry's windows; the link it had loses them.
  void MakeLink(CRegEntry& entry, SDispatchLink& link);
  void DropLink(CRegEntry& entry);
  // Takes the frame off the entry (marked only during a dispatch); the frame's own list is the
  // caller's.
  void TakeFrameOff(CRegEntry* entry, CUpdateTarget* frame);
  void ForgetFrameEntry(CUpdateTarget* frame, CRegEntry* entry);
  // Takes an entry left without frames out of the table (out of its key's list only, during a
  // dispatch).
  void DropEntryIfEmpty(CRegEntry* entry);
  void Compact();

  CFlatTable<CRegEntry, SPairTraits> m_pairs;
  CFlatTable<CFrameSet, SFrameSetTraits> m_frameSets;
  // The list being made of an entry's windows, kept to spare an allocation per change.
  std::vector<CUpdateTarget*> m_scratch;
  CFlatMap<CString, EntryList> m_entries;
  std::unordered_map<const CUpdateTarget*, std::vector<CRegEntry*>> m_frameDests;
  CCacheHost* m_host = nullptr;
  const COldRegistration* m_local = nullptr;
  LinkFinder m_linkFinder = nullptr;
  void* m_linkOwner = nullptr;
  // Dispatches under way; while above 0 nothing is freed.
  int m_dispatchDepth = 0;
  // Counts the changes of any entry's windows, so that a dispatch reads its entry's list again
  // only after one.
  unsigned m_changes = 0;
  std::vector<CRegEntry*> m_entriesToCompact;
  std::vector<CRegEntry*> m_emptiedEntries;
  // Entries a link names.
  std::size_t m_links = 0;
};
