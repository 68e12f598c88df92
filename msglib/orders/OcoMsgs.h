#pragma once
// One-cancels-other groups: a request forms a group of working orders of one account ('C', each
// item naming an order by its record id) or dissolves one ('D', each item naming the group's
// OcoId); the server answers with the group's id. Order updates report the OcoId of each order
// of a group.

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "msglib/orders/ItemList.h"
#include "platform/base/String.h"

// COcoItem: one order of the request, list kind 36.
class COcoItem {
 public:
  COcoItem() = default;
  // The instrument and order of `other`; OcoId stays 0.
  explicit COcoItem(const COcoItem* other);
  COcoItem(const COcoItem&) = default;
  COcoItem& operator=(const COcoItem&) = default;
  virtual ~COcoItem() = default;

  static const CFieldTable<COcoItem>& Fields();
  void Clear();
  // Appends the item's fields, the instrument always: the characters appended, -1 when a value
  // cannot travel.
  int OrvEncode(CString& out) const;
  // Reads fields from `text` up to `end` through the first 26 field: the characters consumed
  // (what was read when the text ends first), -1 on a malformed field.
  int OrvDecode(const char* text, const char* end);

  char Instrument = 'E';
  int OrderRecordId = 0;
  int OcoId = 0;
};

class COcoMaintRqstMsg : public CBaseMsg {
 public:
  COcoMaintRqstMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit COcoMaintRqstMsg(CBaseMsg* received);
  ~COcoMaintRqstMsg() override = default;

  static const CFieldTable<COcoMaintRqstMsg>& Fields();
  // Every field to its default and the items deleted.
  void Clear();
  // The object defaults to the account. The body travels compressed when Compressed is set.
  bool OrvEncode(CString& out) override;
  // Reads the body (inflated first when compressed); items are appended.
  bool OrvDecode() override;

  CString Acct;
  char Action = 0;  // 'C' forms a group, 'D' dissolves one
  int Flags = 0;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
  CItemList<COcoItem> Items;
};

class COcoMaintRplyMsg : public CBaseMsg {
 public:
  COcoMaintRplyMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit COcoMaintRplyMsg(CBaseMsg* received);
  COcoMaintRplyMsg(const COcoMaintRplyMsg&) = default;
  COcoMaintRplyMsg& operator=(const COcoMaintRplyMsg&) = default;
  ~COcoMaintRplyMsg() override = default;

  static const CFieldTable<COcoMaintRplyMsg>& Fields();
  void Clear();
  bool OrvEncode(CString& out) override;
  // Reads the whole frame from its first byte.
  bool OrvDecode() override;

  char Action = 0;
  int Result = 0;  // result code
  int OcoId = 0;
  CString Text;
};
