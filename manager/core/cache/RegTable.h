#pragma once
// CRegTable: which windows want which pushed market data. For every key (a symbol in
// registration notation, a book key or a service object name) and message type it keeps the
// frames registered, in registration order, and answers three questions: is a registration the
// first of its pair (then the caller subscribes upstream), is nothing left after an
// unregistration (then the caller cancels), and which frames get a pushed message.
//
// GUI thread only, no lock. The table owns its entries and destinations; it also keeps each
// frame's own list of destinations, so a closing frame's registrations are found at once. A
// frame may change registrations from inside a dispatch: what it removes is only marked then
// and dropped when the outermost dispatch ends.

#include <memory>
#include <unordered_map>
#include <vector>

#include "manager/core/cache/RegDest.h"
#include "manager/core/cache/RegEntry.h"
#include "platform/base/String.h"

class CBaseFrame;
class CBaseMsg;
class CCacheHost;
class COldRegistration;

class CRegTable {
 public:
  using EntryList = std::vector<std::unique_ptr<CRegEntry>>;

  CRegTable();
  CRegTable(const CRegTable&) = delete;
  CRegTable& operator=(const CRegTable&) = delete;
  // Deletes everything and sends nothing.
  virtual ~CRegTable();

  // Where cancellations go and which local-program registrations count; both borrowed.
  void SetHost(CCacheHost* host) { m_host = host; }
  void SetLocalRegistry(const COldRegistration* local) { m_local = local; }

  // True when this created the pair (no frame was registered for it); always false for the
  // order types 6 and 152. A frame is recorded once per pair.
  bool Register(const CString& key, int msgType, CBaseFrame* frame);
  // True when nothing remains for the pair, and when the key is not in the table at all; false
  // when the pair or the frame's registration is missing or other frames remain.
  bool Unregister(const CString& key, int msgType, CBaseFrame* frame);
  // Drops every registration of the frame of that type; sends nothing.
  bool RemoveFrame(int msgType, CBaseFrame* frame);
  // Drops every registration of a closing frame and sends the cancellations nobody else needs.
  void ReleaseFrame(CBaseFrame* frame);
  // Hands the message to every frame registered for (key, its type); the number of frames.
  int Dispatch(CBaseMsg* msg, const CString& key, void* context);

  // A window (any type) holds the key.
  bool IsKeyRegistered(const CString& key) const;
  bool IsRegistered(const CString& key, int msgType, const CBaseFrame* frame) const;
  const EntryList* FindEntries(const CString& key) const;
  const std::unordered_map<CString, EntryList>& GetEntries() const { return m_entries; }
  // The frame's registrations, in the order made.
  const std::vector<CRegDest*>* GetFrameDests(const CBaseFrame* frame) const;
  int GetKeyCount() const { return static_cast<int>(m_entries.size()); }

 private:
  CRegEntry* FindEntry(const CString& key, int msgType) const;
  // Takes the destination off its entry and the frame's list (marked only during a dispatch).
  void DropDest(CRegDest* dest);
  // Takes an entry left without destinations out of the table.
  void DropEntryIfEmpty(CRegEntry* entry);
  void ForgetFrameDest(CRegDest* dest);
  void Compact();

  std::unordered_map<CString, EntryList> m_entries;
  std::unordered_map<const CBaseFrame*, std::vector<CRegDest*>> m_frameDests;
  CCacheHost* m_host = nullptr;
  const COldRegistration* m_local = nullptr;
  // Dispatches under way; while above 0 nothing is freed.
  int m_dispatchDepth = 0;
  std::vector<CRegEntry*> m_entriesToCompact;
  std::vector<std::unique_ptr<CRegEntry>> m_droppedEntries;
};
