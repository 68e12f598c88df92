#pragma once
// Account allocation schemes: how the executions of a parent account are spread over child
// accounts, one rule (parent, child, rate) each. A station reads its rules with the list
// request and replaces them with maintenance requests: 'D' with no parent first, then 'A' for
// each parent with its children and rates.
//
// The rules travel without list markers: a rule begins at its first field (Parent in the list
// reply, Child in the maintenance request). A rule whose opening field is empty would be read
// into its neighbour, so such a rule is refused and the whole encode fails.

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "msglib/orders/ItemList.h"
#include "platform/base/String.h"

class CAcctAllocItem {
 public:
  CAcctAllocItem() = default;
  CAcctAllocItem(const CAcctAllocItem&) = default;
  CAcctAllocItem& operator=(const CAcctAllocItem&) = default;
  virtual ~CAcctAllocItem() = default;

  static const CFieldTable<CAcctAllocItem>& Fields();
  void Clear();
  // Appends the rule's fields, Parent first: the characters appended; -1, appending nothing,
  // for a rule without a parent or with a value that cannot travel.
  int OrvEncode(CString& out) const;
  // Reads Parent, Child and Rate fields from `text` to `end` (no end field stops it): the
  // characters consumed, -1 on a malformed field.
  int OrvDecode(const char* text, const char* end);

  CString Parent;
  CString Child;
  double Rate = 0;
};

class CAcctAllocListRqstMsg : public CBaseMsg {
 public:
  CAcctAllocListRqstMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CAcctAllocListRqstMsg(CBaseMsg* received);
  CAcctAllocListRqstMsg(const CAcctAllocListRqstMsg&) = default;
  CAcctAllocListRqstMsg& operator=(const CAcctAllocListRqstMsg&) = default;
  ~CAcctAllocListRqstMsg() override = default;

  static const CFieldTable<CAcctAllocListRqstMsg>& Fields();
  void Clear();
  // The object defaults to the station followed by "-S".
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Station;
};

class CAcctAllocListRplyMsg : public CBaseMsg {
 public:
  CAcctAllocListRplyMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CAcctAllocListRplyMsg(CBaseMsg* received);
  ~CAcctAllocListRplyMsg() override = default;

  // Empty: the reply has no fields of its own, only rules.
  static const CFieldTable<CAcctAllocListRplyMsg>& Fields();
  // The rules deleted.
  void Clear();
  // The rules one after the other; compressed when Compressed is set. False when a rule has
  // no parent.
  bool OrvEncode(CString& out) override;
  // Each Parent opens a rule; Child and Rate go to the rule opened last (dropped before the
  // first). Rules are appended.
  bool OrvDecode() override;

  CItemList<CAcctAllocItem> Items;
};

class CAcctAllocMaintRqstMsg : public CBaseMsg {
 public:
  CAcctAllocMaintRqstMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CAcctAllocMaintRqstMsg(CBaseMsg* received);
  ~CAcctAllocMaintRqstMsg() override = default;

  static const CFieldTable<CAcctAllocMaintRqstMsg>& Fields();
  // Every field to its default and the rules deleted.
  void Clear();
  // The object defaults to the parent. Each rule travels as its Child and Rate (its own Parent
  // is the message's); compressed when Compressed is set. False when a rule has no child.
  bool OrvEncode(CString& out) override;
  // Each Child opens a rule of the message's Parent as read so far; Rate goes to the rule
  // opened last (dropped before the first). Rules are appended.
  bool OrvDecode() override;

  char Action = 0;  // callers send 'A' and 'D'
  CString Station;
  CString Parent;  // the parent account of every rule
  CItemList<CAcctAllocItem> Items;
};

class CAcctAllocMaintRplyMsg : public CBaseMsg {
 public:
  CAcctAllocMaintRplyMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CAcctAllocMaintRplyMsg(CBaseMsg* received);
  CAcctAllocMaintRplyMsg(const CAcctAllocMaintRplyMsg&) = default;
  CAcctAllocMaintRplyMsg& operator=(const CAcctAllocMaintRplyMsg&) = default;
  ~CAcctAllocMaintRplyMsg() override = default;

  static const CFieldTable<CAcctAllocMaintRplyMsg>& Fields();
  void Clear();
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  int Result = 0;  // result code
  CString Text;
};
