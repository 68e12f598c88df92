#pragma once
// One (key, message type) pair of the window subscription table with the windows registered
// for it, in registration order.

#include <memory>
#include <vector>

#include "manager/core/cache/RegDest.h"
#include "platform/base/String.h"

class CRegEntry {
 public:
  CRegEntry(int msgType, const CString& key) : MsgType(msgType), Key(key) {}
  virtual ~CRegEntry() = default;

  int MsgType;
  CString Key;
  std::vector<std::unique_ptr<CRegDest>> Dests;
  // Destinations still registered; those removed during a dispatch wait to be dropped.
  int LiveCount = 0;
};
