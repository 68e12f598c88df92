#pragma once
// CLoginStatusMsg: the login status of stations, one CLoginStatusItem per station, for the
// supervisors' lists. The same class carries the maintenance form (its type changed and
// Reconcile set). Items are not enclosed in list markers: each begins with its Station field.

#include <memory>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CLoginStatusItem {
 public:
  CLoginStatusItem() = default;
  CLoginStatusItem(const CLoginStatusItem&) = default;
  CLoginStatusItem& operator=(const CLoginStatusItem&) = default;
  virtual ~CLoginStatusItem() = default;

  CString Station;
  bool LoggedIn = false;
  int Version = 0;
  int ProcessType = 0;  // ProcessTypes
  CString CsPid;
  CString CsHost;
  CString CsIp;
  int CsPort = 0;
  CString QcsPid;
  CString QcsHost;
  CString QcsIp;
  int QcsPort = 0;
  CString Brand;
};

class CLoginStatusMsg : public CBaseMsg {
 public:
  CLoginStatusMsg() : CBaseMsg(MsgTypes::LoginStatusMsg) {}
  explicit CLoginStatusMsg(CBaseMsg* received) { TransferData(received); }
  CLoginStatusMsg(const CLoginStatusMsg&) = delete;
  CLoginStatusMsg& operator=(const CLoginStatusMsg&) = delete;

  // Reconcile false, the items destroyed.
  void Clear();
  // An empty Object becomes the first station followed by "-S". False when an item has no
  // station: its fields would be read as the previous station's.
  bool OrvEncode(CString& out) override;
  // Fields before the first station are dropped; items read before a malformed field stay.
  bool OrvDecode() override;

  bool Reconcile = false;
  std::vector<std::unique_ptr<CLoginStatusItem>> Items;
};
