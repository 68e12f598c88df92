#pragma once
// What the attributes dialog chose for a window's new orders beyond their fields. They travel
// with the order they were chosen for: the checker stamps what it is given with the order; the
// order forms read the trailing stop from them.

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
// may wait (rate limit, questions) and let other windows send meanwhile: only the owner's orders
// take them.
class CPendingOrderAttributes {
 public:
  void Set(const SOrderAttributes& chosen, const CBaseFrame* owner) {
    m_values = chosen;
    m_owner = owner;
    m_set = true;
  }
  // Forgets them (the quantities back to "not set", the rest empty).
  void Clear() { *this = CPendingOrderAttributes(); }
  // Those for `window`'s orders: it set them, or no window did; null when none are.
  const SOrderAttributes* For(const CBaseFrame* window) const {
    return m_set && (m_owner == nullptr || m_owner == window) ? &m_values : nullptr;
  }
  bool IsSet() const { return m_set; }
  const CBaseFrame* Owner() const { return m_owner; }
  // The values held, or the cleared ones.
  const SOrderAttributes& Values() const { return m_values; }

 private:
  SOrderAttributes m_values;
  const CBaseFrame* m_owner = nullptr;
  bool m_set = false;
};
