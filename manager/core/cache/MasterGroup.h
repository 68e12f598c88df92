#pragma once
// CMasterGroup: a named set of accounts chosen by their group ids, with four limits and the
// day's running totals against them (the members' exposure, the value of their open orders and
// of their trades, and the sum of the two), one line of the master-group file.

#include <vector>

#include "platform/base/String.h"

class CItemInfo;

class CMasterGroup {
 public:
  // Empty name and lists, every number 0.
  void Reset();
  // "1=name~8=selectBy~" then the limits and peaks with two decimals and "4=id~" per member id.
  CString ToString() const;
  // Tags 1 to 11 (4 appends a member id); other tags are skipped. False at a malformed pair.
  bool FromString(const CString& line);
  bool HasMemberId(const CString& id) const;

  CString Name;
  int Volume = 0;
  int SelectBy = 0;  // 0 by GroupId, 1 by BoGroupId, other values select nobody
  double ExposureLimit = 0;
  double Exposure = 0;
  double Real = 0;
  double PeakExposure = 0;
  double ExposurePct = 0;
  double OpenOrderLimit = 0;
  double TradedLimit = 0;
  double TotalLimit = 0;
  double OpenOrderValue = 0;
  double PeakOpenOrderValue = 0;
  double OpenOrderPct = 0;
  double TradedValue = 0;
  double PeakTradedValue = 0;
  double TradedPct = 0;
  double TotalValue = 0;
  double PeakTotalValue = 0;
  double TotalPct = 0;
  CStringList MemberIds;
  std::vector<CItemInfo*> Members;  // the account holders selected; borrowed
};
