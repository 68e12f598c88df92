#pragma once
// What the attributes dialog chose for a window's new orders beyond their fields. The checker
// stamps them on the orders of the window they belong to; the order forms read the trailing
// stop from them.

#include "platform/base/String.h"
#include "platform/base/Time.h"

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
