#pragma once
// The station symbol list request (136) and reply (137): a station's symbols with their prime
// broker. The reply's items travel unframed; each begins with its Station field.

#include <memory>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CStationSymItem {
 public:
  CStationSymItem() = default;
  CStationSymItem(const CStationSymItem& other) = default;
  CStationSymItem& operator=(const CStationSymItem& other) = default;
  virtual ~CStationSymItem() = default;

  CString Station;
  CString Sym;
  CString PrimeBkr;
  int Flags = 0;
};

class CStationSymListRqstMsg : public CBaseMsg {
 public:
  CStationSymListRqstMsg();
  explicit CStationSymListRqstMsg(CBaseMsg* received);
  CStationSymListRqstMsg(const CStationSymListRqstMsg& other) = default;
  CStationSymListRqstMsg& operator=(const CStationSymListRqstMsg& other) = default;
  ~CStationSymListRqstMsg() override = default;

  void Clear();
  // An empty object name becomes "-STATIONSYMLIST-".
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Station;
};

class CStationSymListRplyMsg : public CBaseMsg {
 public:
  // Compressed by default.
  CStationSymListRplyMsg();
  explicit CStationSymListRplyMsg(CBaseMsg* received);
  ~CStationSymListRplyMsg() override = default;

  void Clear();
  // Compressed when Compressed is set; an empty body clears it. Fails, sending nothing, for an
  // item without Station: its fields would land in the item before it at the receiver.
  bool OrvEncode(CString& out) override;
  // A Station field begins an item; the item fields before the first one are dropped.
  bool OrvDecode() override;

  std::vector<std::unique_ptr<CStationSymItem>> SymItems;
};
