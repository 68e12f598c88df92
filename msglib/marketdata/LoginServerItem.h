#pragma once
// CLoginServerItem: one server of the list a login reply hands the station, with the address
// it connects to.

#include "platform/base/String.h"

class CLoginServerItem {
 public:
  CLoginServerItem() = default;
  CLoginServerItem(const CLoginServerItem& other) = default;
  explicit CLoginServerItem(const CLoginServerItem* other) {
    if (other) *this = *other;
  }
  CLoginServerItem& operator=(const CLoginServerItem& other) = default;
  CLoginServerItem& operator=(const CLoginServerItem* other) {
    if (other) *this = *other;
    return *this;
  }
  virtual ~CLoginServerItem() = default;

  // Appends the item's fields; the characters appended, or -1 when a value cannot travel.
  int OrvEncode(CString& out) const;
  // Reads fields up to and including the item's end field; the characters consumed, or -1 on
  // a malformed field.
  int OrvDecode(const char* text, const char* end);

  CString Station;
  CString ServerType;
  CString Region;
  CString Ip;
  int Port = 0;
  int PingTime = 0;
  int RecordId = 0;  // sent for the server's own bookkeeping, never read back
};
