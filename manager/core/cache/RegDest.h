#pragma once
// One window registered for one (key, message type) entry of the window subscription table.
// The table owns it; the window's own list only points at it.

class CBaseFrame;
class CRegEntry;

class CRegDest {
 public:
  CRegDest(CBaseFrame* frame, CRegEntry* entry) : Frame(frame), Entry(entry) {}
  virtual ~CRegDest() = default;

  // Null once the registration was removed while a dispatch walked its entry.
  CBaseFrame* Frame;
  CRegEntry* Entry;
};
