#pragma once
// What the cache's positions, accounts and master groups ask of the session beyond the cache's
// own host: facts of the login, the main window's risk levels and the frame hub's broadcasts.
// Every operation has a body that stands for "no session" (a plain station, the default levels,
// nobody to tell); the central object overrides what it has.
//
// Everything here runs on the GUI thread.

#include "platform/base/String.h"

class CItemInfo;
class CMasterGroup;
class CSpreadTradeRow;

// The usage levels of the main window, in percent of the limit.
struct SRiskLevels {
  int ExpCriticalLevel = 95;  // "ExpCriticalLevel"
  int ExpWarningLevel = 75;   // "ExpWarningLevel"
  int PnlCriticalLevel = 95;  // "PnlCriticalLevel"
  int PnlWarningLevel = 75;   // "PnlWarningLevel"
};

class CPositionHost {
 public:
  virtual ~CPositionHost() = default;

  // The login's station type is 'S': no position figures are worked out locally.
  virtual bool IsStationTypeS() const { return false; }
  // Bit 0x02 of the login reply's Flags: day buying power is in force (else overnight).
  virtual bool IsDayBuyingPower() const { return true; }
  // Rudorar runs with the switch "Multi" (or "OrvMulti").
  virtual bool IsMultiInstance() const { return false; }
  virtual SRiskLevels GetRiskLevels() const { return {}; }

  // A new underlying holder exists.
  virtual void BroadcastItemInfoChanged(CItemInfo* /*holder*/) {}
  // One periodic recalculation of every account is complete.
  virtual void BroadcastAccountsRecalculated() {}
  // `action` 'A' (created or changed) or 'D' (deleted; the group goes right after).
  virtual void BroadcastMasterGroupChanged(const CString& /*name*/, CMasterGroup* /*group*/,
                                           char /*action*/) {}
  virtual void BroadcastMasterGroupsLoaded() {}
  // One spread position row works out its position from its trades (the position summary's
  // row recalculation); the cycle asks it of every row.
  virtual void RecalcPosRow(CSpreadTradeRow& /*row*/) {}
};
