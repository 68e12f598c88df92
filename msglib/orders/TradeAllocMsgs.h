#pragma once
// Trade allocations: the executions of orders of one account (named by their record numbers)
// moved onto other accounts after the fact, one allocation line per receiving account. Callers
// send one request per instrument kind, marked by the base's Instrument. There is no reply.

#include <vector>

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "msglib/orders/ItemList.h"
#include "msglib/orders/OptionTermFields.h"
#include "platform/base/String.h"

// CTradeAllocItem: one allocation line, list kind 32.
class CTradeAllocItem : public COptionTermFields {
 public:
  CTradeAllocItem() = default;
  CTradeAllocItem(const CTradeAllocItem&) = default;
  CTradeAllocItem& operator=(const CTradeAllocItem&) = default;
  virtual ~CTradeAllocItem() = default;

  static const CFieldTable<CTradeAllocItem>& Fields();
  void Clear();
  // Appends the line's fields: the characters appended, -1 when a value cannot travel.
  int OrvEncode(CString& out) const;
  // Reads fields from `text` up to `end` through the first 26 field: the characters consumed
  // (what was read when the text ends first), -1 on a malformed field.
  int OrvDecode(const char* text, const char* end);

  CString Acct;
  CString Sym;
  char Side = 0;
  int Qty = 0;
  double ExecPrice = 0;
  CString Dest;
  CString CommName;
  char CommType = 0;
  double CommRate = 0;
  CString BoAcct;
  int Flags = 0;  // bit word, carried only
  CString Currency;
  // COptionTermFields
};

class CTradeAllocRqstMsg : public CBaseMsg {
 public:
  CTradeAllocRqstMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CTradeAllocRqstMsg(CBaseMsg* received);
  ~CTradeAllocRqstMsg() override = default;

  static const CFieldTable<CTradeAllocRqstMsg>& Fields();
  // Every field to its default, the record numbers removed and the lines deleted.
  void Clear();
  // The object defaults to the account. The body travels compressed when Compressed is set.
  bool OrvEncode(CString& out) override;
  // Reads the body (inflated first when compressed); record numbers and lines are appended.
  bool OrvDecode() override;

  CString Acct;
  bool OldClear = false;
  bool NewClear = false;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
  char Source = 0;  // callers send 'M' or 'S'
  CString Text;
  // The orders whose executions are allocated, by record number; each travels, 0 included.
  std::vector<int> OrderRecordIds;
  CItemList<CTradeAllocItem> Items;
};
