#pragma once
// CStationConfigMsg (60): the configuration of the logged-in station that the server sends at
// login: quote entitlements and permission words, limits, contact details, the login data of the
// market-data feed and a list of name/value pairs. The station also sends it on to local
// programs. The pairs travel unframed: each Key field begins a pair.

#include <cstddef>
#include <memory>
#include <vector>

#include "msglib/admin/AdminCoding.h"
#include "msglib/admin/StationConfigItem.h"
#include "msglib/admin/StationFields.h"
#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CStationConfigMsg : public CBaseMsg, public CStationFields {
 public:
  CStationConfigMsg();
  explicit CStationConfigMsg(CBaseMsg* received);
  CStationConfigMsg(const CStationConfigMsg&) = delete;
  CStationConfigMsg& operator=(const CStationConfigMsg&) = delete;
  ~CStationConfigMsg() override = default;

  void Clear();
  // An empty object name becomes Station + "-S". Compressed when Compressed is set. Fails,
  // sending nothing, for a pair without Key: its value would land in another pair.
  bool OrvEncode(CString& out) override;
  // A Key begins a pair; the Value after it completes it. A Value with no open pair is dropped.
  bool OrvDecode() override;

  // The message takes `item` over.
  void AddStationConfigItem(std::unique_ptr<CStationConfigItem> item);
  CStationConfigItem* GetFirstStationConfigItem() { return OrvListFirst(ConfigItems, m_pos); }
  CStationConfigItem* GetNextStationConfigItem() { return OrvListNext(ConfigItems, m_pos); }
  int GetStationConfigItemCount() const { return static_cast<int>(ConfigItems.size()); }

  // Besides the station's fields (CStationFields): its equity limits and the name/value pairs.
  int EqQtyLmt = 0;
  double EqDollarLmt = 0;  // sent as it is, without the nudge of the other reals
  std::vector<std::unique_ptr<CStationConfigItem>> ConfigItems;

 private:
  std::size_t m_pos = kNoListPosition;
};
