#pragma once
// One (key, message type) pair of the window subscription table with the windows registered
// for it, in registration order. The table keeps it where its look-up finds it, and the windows
// side by side, so that a pushed message reaches all of them from one or two cache lines.

#include <vector>

#include "platform/base/String.h"

class CBaseFrame;

class CRegEntry {
 public:
  CRegEntry(int msgType, const CString& key) : MsgType(msgType), Key(key) {}

  int MsgType;
  CString Key;
  // Null where a window was taken off during a dispatch; dropped when the dispatch ends.
  std::vector<CBaseFrame*> Frames;
  // Windows still registered.
  int LiveCount = 0;
  // The pair is in the table's list of its key. An entry that emptied during a dispatch stays
  // until the dispatch ends, unlisted, and is listed again should a window register meanwhile.
  bool Listed = false;
  // Counts the times the entry emptied during a dispatch: a dispatch under way stops then, so a
  // window that registers afresh gets only the messages that come after.
  unsigned Emptied = 0;
};
