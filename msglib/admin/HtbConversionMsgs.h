#pragma once
// Two small back-office exchanges: every operation on the hard-to-borrow lists (CHtbMaintRqstMsg
// 101, told by Action, and its answer CHtbMaintRplyMsg 102), and the conversion quantity of a
// position (CConversionMaintRqstMsg 111, answered by CConversionMaintRplyMsg 112 with a text).

#include <vector>

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CHtbMaintRqstMsg : public CBaseMsg {
 public:
  CHtbMaintRqstMsg();
  explicit CHtbMaintRqstMsg(CBaseMsg* received);
  CHtbMaintRqstMsg(const CHtbMaintRqstMsg& other) = default;
  CHtbMaintRqstMsg& operator=(const CHtbMaintRqstMsg& other) = default;
  ~CHtbMaintRqstMsg() override = default;

  void Clear();
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  // 'L' list the list names, 'I' look a symbol up, 'C' set its entry, 'D' remove it,
  // 'R' reload a list.
  char Action = 0;
  CString Station;
  CString ListName;
  CString Sym;
  int PosLmt = 0;
  CString LocateBroker;
};

class CHtbMaintRplyMsg : public CBaseMsg {
 public:
  CHtbMaintRplyMsg();
  explicit CHtbMaintRplyMsg(CBaseMsg* received);
  CHtbMaintRplyMsg(const CHtbMaintRplyMsg&) = delete;
  CHtbMaintRplyMsg& operator=(const CHtbMaintRplyMsg&) = delete;
  ~CHtbMaintRplyMsg() override = default;

  void Clear();
  bool OrvEncode(CString& out) override;
  // Each 529 field appends a list name.
  bool OrvDecode() override;

  char Action = 0;
  int Result = 0;
  CString Text;
  CString Sym;
  int PosLmt = 0;
  CString LocateBroker;
  std::vector<CString> ListNames;
};

class CConversionMaintRqstMsg : public CBaseMsg {
 public:
  CConversionMaintRqstMsg();
  explicit CConversionMaintRqstMsg(CBaseMsg* received);
  CConversionMaintRqstMsg(const CConversionMaintRqstMsg& other) = default;
  CConversionMaintRqstMsg& operator=(const CConversionMaintRqstMsg& other) = default;
  ~CConversionMaintRqstMsg() override = default;

  void Clear();
  // An empty object name becomes Acct.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Acct;
  CString Sym;
  int Conversion = 0;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
};

// One answer text; the locate reply has the same form (CBulletMaintRplyMsg).
class CConversionMaintRplyMsg : public CBaseMsg {
 public:
  CConversionMaintRplyMsg();
  explicit CConversionMaintRplyMsg(CBaseMsg* received);
  CConversionMaintRplyMsg(const CConversionMaintRplyMsg& other) = default;
  CConversionMaintRplyMsg& operator=(const CConversionMaintRplyMsg& other) = default;
  ~CConversionMaintRplyMsg() override = default;

  void Clear();
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Text;
};
