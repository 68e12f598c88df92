#pragma once
// CAcctMaintRplyMsg: the server's answer to an account maintenance request; the outcome travels
// in the reasons and reject reasons of the base.

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CAcctMaintRplyMsg : public CBaseMsg {
 public:
  CAcctMaintRplyMsg();
  explicit CAcctMaintRplyMsg(CBaseMsg* received);
  CAcctMaintRplyMsg(const CAcctMaintRplyMsg& other) = default;
  CAcctMaintRplyMsg& operator=(const CAcctMaintRplyMsg& other) = default;
  ~CAcctMaintRplyMsg() override = default;

  void Clear();
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  char Action = 0;
  CString Acct;
  CString Text;
};
