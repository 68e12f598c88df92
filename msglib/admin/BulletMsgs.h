#pragma once
// Locates: the locate request (CBulletMaintRqstMsg 115) asks the server to locate a quantity of a
// symbol for an account through a locate broker, and its reply (116) carries a text. The locate
// routing table (entries of a quantity and a give-up) is read with the list request (107) and
// reply (108) and replaced with the maintenance request (109), answered by a text (110).

#include <memory>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CBulletMaintRqstMsg : public CBaseMsg {
 public:
  CBulletMaintRqstMsg();
  explicit CBulletMaintRqstMsg(CBaseMsg* received);
  CBulletMaintRqstMsg(const CBulletMaintRqstMsg& other) = default;
  CBulletMaintRqstMsg& operator=(const CBulletMaintRqstMsg& other) = default;
  ~CBulletMaintRqstMsg() override = default;

  void Clear();
  // An empty object name becomes Acct.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Acct;
  CString Sym;
  int Locate = 0;  // the quantity to locate
  CString LocateBroker;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
};

// One answer text: the locate reply, and the answer to a routing-table replacement.
class CBulletTextRplyMsg : public CBaseMsg {
 public:
  CBulletTextRplyMsg(const CBulletTextRplyMsg& other) = default;
  CBulletTextRplyMsg& operator=(const CBulletTextRplyMsg& other) = default;
  ~CBulletTextRplyMsg() override = default;

  void Clear();
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Text;

 protected:
  explicit CBulletTextRplyMsg(MsgTypes type) : CBaseMsg(type) {}
  explicit CBulletTextRplyMsg(CBaseMsg* received);
};

class CBulletMaintRplyMsg : public CBulletTextRplyMsg {
 public:
  CBulletMaintRplyMsg() : CBulletTextRplyMsg(MsgTypes::BulletMaintRplyMsg) {}
  explicit CBulletMaintRplyMsg(CBaseMsg* received) : CBulletTextRplyMsg(received) {}
};

class CBulletRoutingMaintRplyMsg : public CBulletTextRplyMsg {
 public:
  CBulletRoutingMaintRplyMsg() : CBulletTextRplyMsg(MsgTypes::BulletRoutingMaintRplyMsg) {}
  explicit CBulletRoutingMaintRplyMsg(CBaseMsg* received) : CBulletTextRplyMsg(received) {}
};

class CBulletRoutingItem {
 public:
  CBulletRoutingItem() = default;
  CBulletRoutingItem(const CBulletRoutingItem& other) = default;
  CBulletRoutingItem& operator=(const CBulletRoutingItem& other) = default;
  virtual ~CBulletRoutingItem() = default;

  // Qty when above 0 and Giveup when not empty; the characters appended, or -1 (nothing
  // appended) when the give-up cannot travel. The table messages write entries their own way.
  int OrvEncode(CString& out) const;
  // Reads every field to the end of the text (an end field does not stop it); the characters
  // consumed, or -1 on a malformed field.
  int OrvDecode(const char* text, const char* end = nullptr);

  int Qty = 0;
  CString Giveup;
};

class CBulletRoutingListRqstMsg : public CBaseMsg {
 public:
  CBulletRoutingListRqstMsg();
  explicit CBulletRoutingListRqstMsg(CBaseMsg* received);
  CBulletRoutingListRqstMsg(const CBulletRoutingListRqstMsg& other) = default;
  CBulletRoutingListRqstMsg& operator=(const CBulletRoutingListRqstMsg& other) = default;
  ~CBulletRoutingListRqstMsg() override = default;

  // An empty object name becomes "-BULLETDB-".
  bool OrvEncode(CString& out) override;
  // A station field is accepted and dropped.
  bool OrvDecode() override;
};

// The routing table as the list reply and the maintenance request carry it: one pair of fields
// per entry, Qty (always) then Giveup, with no framing; each Qty begins an entry.
class CBulletRoutingTableMsg : public CBaseMsg {
 public:
  ~CBulletRoutingTableMsg() override = default;

  void Clear();
  // Compressed when Compressed is set; an empty body clears it. An empty Giveup is left out, so
  // that the entry still reads back (with no give-up) instead of failing the receiver's decode.
  bool OrvEncode(CString& out) override;
  // A Giveup before the first Qty is dropped.
  bool OrvDecode() override;

  std::vector<std::unique_ptr<CBulletRoutingItem>> Entries;

 protected:
  explicit CBulletRoutingTableMsg(MsgTypes type) : CBaseMsg(type) {}
  explicit CBulletRoutingTableMsg(CBaseMsg* received);
};

class CBulletRoutingListRplyMsg : public CBulletRoutingTableMsg {
 public:
  CBulletRoutingListRplyMsg() : CBulletRoutingTableMsg(MsgTypes::BulletRoutingListRplyMsg) {}
  explicit CBulletRoutingListRplyMsg(CBaseMsg* received) : CBulletRoutingTableMsg(received) {}
};

class CBulletRoutingMaintRqstMsg : public CBulletRoutingTableMsg {
 public:
  CBulletRoutingMaintRqstMsg() : CBulletRoutingTableMsg(MsgTypes::BulletRoutingMaintRqstMsg) {}
  explicit CBulletRoutingMaintRqstMsg(CBaseMsg* received) : CBulletRoutingTableMsg(received) {}

  // An empty object name becomes "-BULLETDB-"; the request stands for the whole table.
  bool OrvEncode(CString& out) override;
};
