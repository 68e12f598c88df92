#pragma once
// CSocketData: what the central object hangs on a local program's connection. The connection
// owns it and deletes it with itself.

#include "socketlib/DataSocketUserData.h"

class CSocketData : public CDataSocketUserData {
 public:
  // 0 until the program's general message assigns one.
  int Id = 0;
  // The program asked to take part in window cycling (its tab stop).
  bool WindowCycling = false;
  // The link group the program joined; 0 for none.
  int LinkGroup = 0;
  // The program has identified itself: its thread id and kind on the connection are real.
  bool Identified = false;
};
