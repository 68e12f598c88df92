#pragma once
// Top-ten lists: ranked symbol lists that a quote server keeps by name. A request asks for a
// list (and subscribes to or cancels its updates), the reply answers with it, and an update
// brings a changed list.

#include <vector>

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CTopTenRqstMsg : public CBaseMsg {
 public:
  CTopTenRqstMsg();
  explicit CTopTenRqstMsg(CBaseMsg* received);
  CTopTenRqstMsg(const CTopTenRqstMsg&) = default;
  CTopTenRqstMsg& operator=(const CTopTenRqstMsg&) = default;

  void Clear();
  // An empty Object becomes "-QUOTES-".
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Sym;          // the list's name
  int Registering = 2;  // 1 subscribe, 0 cancel; 2 is not sent
  bool SnapQuote = false;
};

// The reply and the update share members, body and decoder.
class CTopTenListMsg : public CBaseMsg {
 public:
  void Clear();
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Sym;  // the list's name
  char Exch = 0;
  std::vector<CString> SymList;  // in rank order; empty entries are not sent

 protected:
  explicit CTopTenListMsg(MsgTypes type) : CBaseMsg(type) {}
  CTopTenListMsg(const CTopTenListMsg&) = default;
  CTopTenListMsg& operator=(const CTopTenListMsg&) = default;
};

class CTopTenRplyMsg : public CTopTenListMsg {
 public:
  CTopTenRplyMsg() : CTopTenListMsg(MsgTypes::TopTenRplyMsg) {}
  explicit CTopTenRplyMsg(CBaseMsg* received);
};

class CTopTenMsg : public CTopTenListMsg {
 public:
  CTopTenMsg() : CTopTenListMsg(MsgTypes::TopTenMsg) {}
  explicit CTopTenMsg(CBaseMsg* received);

  // An empty Object becomes the list's name.
  bool OrvEncode(CString& out) override;
};
