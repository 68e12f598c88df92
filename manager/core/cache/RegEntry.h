#pragma once
// One (key, message type) pair of the window subscription table with the windows registered
// for it, in registration order. The table keeps it where its look-up finds it, on one cache
// line; the windows are a list the table shares among every pair the same windows registered
// for in the same order (a quote list's window on each of its symbols), so that the lists of a
// hundred thousand symbols are a few, kept warm by the quotes of all of them.

#include <cstddef>
#include <span>
#include <vector>

#include "platform/base/String.h"

class CUpdateTarget;

// A list of windows shared by the pairs that have it; the table counts its users and frees it
// after the last.
struct CFrameSet {
  std::size_t Hash = 0;
  int Users = 0;
  std::vector<CUpdateTarget*> Frames;
};

// Where the messages of one pair go, kept by whoever dispatches that pair's messages most (a
// quote record, for its quotes), so that its dispatch need not search the table: the windows of
// the pair's entry. The table keeps it true: a change of the entry's windows, or the entry's
// removal, empties it; its holder tells the table before it goes (CRegTable::Unlink). Not
// copied: the table knows where it is.
struct SDispatchLink {
  SDispatchLink() = default;
  SDispatchLink(const SDispatchLink&) = delete;
  SDispatchLink& operator=(const SDispatchLink&) = delete;
  bool IsLinked() const { return Set != nullptr; }
  // Never holds a window taken off during a dispatch (the change empties the link first).
  const CFrameSet* Set = nullptr;
};

class alignas(64) CRegEntry {
 public:
  CRegEntry(int msgType, const CString& key) : MsgType(msgType), Key(key) {}

  // Null where a window was taken off during a dispatch; dropped when the dispatch ends.
  std::span<CUpdateTarget* const> Frames() const {
    return Set ? std::span<CUpdateTarget* const>(Set->Frames) : std::span<CUpdateTarget* const>();
  }

  int MsgType;
  // Windows still registered.
  int LiveCount = 0;
  // Counts the times the entry emptied during a dispatch: a dispatch under way stops then, so a
  // window that registers afresh gets only the messages that come after.
  unsigned Emptied = 0;
  // The pair is in the table's list of its key. An entry that emptied during a dispatch stays
  // until the dispatch ends, unlisted, and is listed again should a window register meanwhile.
  bool Listed = false;
  CString Key;
  // The windows; owned by the table, null for none.
  CFrameSet* Set = nullptr;
  // The link that names these windows, if one does.
  SDispatchLink* Link = nullptr;
};
