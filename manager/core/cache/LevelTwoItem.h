#pragma once
// One venue entry of a level 2 side: the venue or market maker, its price in 1/10000 units
// (the placeholders 0 on the bid side and 999990000 on the ask side mean no price), the size
// shown, and whether a swipe order has already sent a child to it.

#include "platform/base/String.h"

class CLevelTwoItem {
 public:
  static constexpr int kNoAskPrice = 999990000;

  CString Venue;
  int Price = 0;
  int Size = 0;
  bool Used = false;
};
