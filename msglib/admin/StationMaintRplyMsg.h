#pragma once
// CStationMaintRplyMsg (41): the server's answer to a station maintenance request; a refusal
// travels in the reject reasons of the base (27 DupeStation for a station that exists).

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CStationMaintRplyMsg : public CBaseMsg {
 public:
  CStationMaintRplyMsg();
  explicit CStationMaintRplyMsg(CBaseMsg* received);
  CStationMaintRplyMsg(const CStationMaintRplyMsg& other) = default;
  CStationMaintRplyMsg& operator=(const CStationMaintRplyMsg& other) = default;
  ~CStationMaintRplyMsg() override = default;

  void Clear();
  // An empty object name becomes Station + "-S".
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  char Action = 0;
  CString Station;
};
