#pragma once
// What the attributes dialog chose for a window's new orders beyond their fields. They travel
// with the order they were chosen for: the checker stamps what it is given with the order; the
// order forms read the trailing stop from them.

#include <map>

#include "platform/base/String.h"
#include "platform/base/Time.h"

class CBaseFrame;

struct SOrderAttributes {
  int displayQty = -2;  // -2 not chosen, -1 the whole quantity, else that quantity
  int minQty = -2;      // -2 not chosen, -1 all or none, above 0 that quantity
  double pegDiff = 0;
  double discretion = 0;
  double pegLimit = 0;
  char pegType = 0;  // 'R', 'P', 'M' or 'T'; 0 for none
  CString locateBroker;
  int locateQty = 0;
  OrvTime locateTime = 0;
  bool trailing = false;
  double trailAmount = 0;
  double trailIncrement = 0;
  bool rcvdTimeSet = false;
  OrvTime rcvdTime = 0;  // when the client gave the order
};

// The attributes the dialog chose, held for their window's orders while its send runs. A send
// may wait (rate limit, questions) and let other windows send meanwhile: each window's are its
// own, taken and cleared by that window only, and stay where they are while it waits.
class CPendingOrderAttributes {
 public:
  // The owner's attributes (null: those of any window that has none of its own).
  void Set(const SOrderAttributes& chosen, const CBaseFrame* owner) { m_held[owner] = chosen; }
  // Forgets the owner's.
  void Clear(const CBaseFrame* owner) { m_held.erase(owner); }
  // Forgets every window's.
  void Clear() { m_held.clear(); }
  // Those for `window`'s orders: its own, else those set for no window; null when none are.
  const SOrderAttributes* For(const CBaseFrame* window) const {
    auto found = m_held.find(window);
    if (found == m_held.end()) found = m_held.find(nullptr);
    return found == m_held.end() ? nullptr : &found->second;
  }
  bool IsSet() const { return !m_held.empty(); }

 private:
  // A map's entries stay put while others come and go: a send holds on to its own.
  std::map<const CBaseFrame*, SOrderAttributes> m_held;
};
