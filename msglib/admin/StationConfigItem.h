#pragma once
// CStationConfigItem: one name/value pair of a station's configuration. The server chooses the
// names; the station keeps them and hands them on unchanged.

#include "platform/base/String.h"

class CStationConfigItem {
 public:
  CStationConfigItem() = default;
  CStationConfigItem(const CStationConfigItem& other) = default;
  CStationConfigItem& operator=(const CStationConfigItem& other) = default;
  virtual ~CStationConfigItem() = default;

  // Key (181) and Value (147), each when not empty; the characters appended, or -1 (nothing
  // appended) when a text cannot travel.
  int OrvEncode(CString& out) const;
  // Reads up to the end field (26), which is counted; the characters consumed, what was read
  // when the text ends first, or -1 on a malformed field.
  int OrvDecode(const char* text, const char* end = nullptr);

  CString Key;
  CString Value;
};
