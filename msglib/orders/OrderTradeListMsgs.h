#pragma once
// The order and trade lists a station reads in pages: a request names the station (and, by the
// base's Instrument, the kind of instrument), RqstType '>' and the RecordId of the last record
// already held (0 for the first page), and RecordCnt, the page size (250 in the station's
// programs). A reply holding fewer items than its RqstRecordCnt, or none, is the last page;
// otherwise the next request starts from the RecordId of the reply's last item.
//
// The requests are marked Compressed by their default constructor, which asks for a compressed
// reply; their own body travels plain. A reply marked Compressed sends its body compressed
// (the order list at zlib's default level, the trade list at level 9).

#include <memory>

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "msglib/core/Paging.h"
#include "msglib/orders/ItemList.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/base/String.h"

class COrderListRqstMsg : public CBaseMsg {
 public:
  COrderListRqstMsg();
  explicit COrderListRqstMsg(CBaseMsg* received);
  COrderListRqstMsg(const COrderListRqstMsg&) = default;
  COrderListRqstMsg& operator=(const COrderListRqstMsg&) = default;
  ~COrderListRqstMsg() override = default;

  static const CFieldTable<COrderListRqstMsg>& Fields();
  void Clear();
  // The object defaults to the station followed by "-S".
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Station;
  char RqstType = '>';
  int RecordId = 0;  // the last record held; the page starts behind it
  int RecordCnt = kNoRecordLimit;
};

class COrderListRplyMsg : public CBaseMsg {
 public:
  COrderListRplyMsg();
  explicit COrderListRplyMsg(CBaseMsg* received);
  ~COrderListRplyMsg() override = default;

  static const CFieldTable<COrderListRplyMsg>& Fields();
  // Every field to its default and the items deleted.
  void Clear();
  bool OrvEncode(CString& out) override;
  // Reads the body, inflated first when the frame is compressed; items are appended.
  bool OrvDecode() override;

  void AddOrderUpdateItem(std::unique_ptr<COrderUpdateItem> item) { m_items.Add(std::move(item)); }
  COrderUpdateItem* GetFirstOrderUpdateItem() { return m_cursor.First(m_items); }
  COrderUpdateItem* GetNextOrderUpdateItem() { return m_cursor.Next(m_items); }
  int GetOrderUpdateItemCount() const { return static_cast<int>(m_items.size()); }
  const CItemList<COrderUpdateItem>& Items() const { return m_items; }

  // Fewer items than were asked for, none at all, or no page size: no page follows.
  bool IsLastPage() const { return OrvIsLastPage(m_items.size(), RqstRecordCnt); }
  // Where the next page starts: the RecordId of the last item, 0 for an empty page.
  int LastRecordId() const { return m_items.empty() ? 0 : m_items.back()->RecordId; }

  CString Station;
  char RqstType = '>';
  int RqstRecordId = 0;
  int RqstRecordCnt = kNoRecordLimit;
  CString FileName;
  int VezNo = 0;  // the reply's own, besides the base's routing field of the same tag

 private:
  CItemList<COrderUpdateItem> m_items;
  CListCursor m_cursor;
};

class CTradeListRqstMsg : public CBaseMsg {
 public:
  CTradeListRqstMsg();
  explicit CTradeListRqstMsg(CBaseMsg* received);
  CTradeListRqstMsg(const CTradeListRqstMsg&) = default;
  CTradeListRqstMsg& operator=(const CTradeListRqstMsg&) = default;
  ~CTradeListRqstMsg() override = default;

  static const CFieldTable<CTradeListRqstMsg>& Fields();
  void Clear();
  // The object defaults to the station followed by "-S".
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Station;
  CString Acct;
  CString Sym;
  CString Date;
  bool PriorTradingDate = false;
  char RqstType = '>';
  int RecordId = 0;  // the last record held; the page starts behind it
  int RecordCnt = kNoRecordLimit;
};

class CTradeListRplyMsg : public CBaseMsg {
 public:
  CTradeListRplyMsg();
  explicit CTradeListRplyMsg(CBaseMsg* received);
  ~CTradeListRplyMsg() override = default;

  static const CFieldTable<CTradeListRplyMsg>& Fields();
  // Every field to its default and the items deleted.
  void Clear();
  bool OrvEncode(CString& out) override;
  // Reads the body, inflated first when the frame is compressed; items are appended.
  bool OrvDecode() override;

  void AddTradeUpdateItem(std::unique_ptr<CTradeUpdateItem> item) { m_items.Add(std::move(item)); }
  CTradeUpdateItem* GetFirstTradeUpdateItem() { return m_cursor.First(m_items); }
  CTradeUpdateItem* GetNextTradeUpdateItem() { return m_cursor.Next(m_items); }
  int GetTradeUpdateItemCount() const { return static_cast<int>(m_items.size()); }
  const CItemList<CTradeUpdateItem>& Items() const { return m_items; }

  // Fewer items than were asked for, none at all, or no page size: no page follows.
  bool IsLastPage() const { return OrvIsLastPage(m_items.size(), RqstRecordCnt); }
  // Where the next page starts: the RecordId of the last item, 0 for an empty page.
  int LastRecordId() const { return m_items.empty() ? 0 : m_items.back()->RecordId; }

  CString Station;
  CString Acct;
  CString Sym;
  CString Date;
  char RqstType = '>';
  int RqstRecordId = 0;
  int RqstRecordCnt = kNoRecordLimit;
  int VezNo = 0;  // the reply's own, besides the base's routing field of the same tag

 private:
  CItemList<CTradeUpdateItem> m_items;
  CListCursor m_cursor;
};
