#pragma once
// Positions: the running record of one account in one symbol (shares, tickets and money bought
// and sold, opening position, cost, result, closing price, margin, locate). A position message
// is sent when a position changes; a request asks for a page of positions of a station,
// account or symbol, and the reply lists them. The library derives nothing from the values.

#include <memory>

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "msglib/orders/ItemList.h"
#include "msglib/orders/PositionFields.h"
#include "msglib/orders/PositionItem.h"
#include "platform/base/String.h"

class CPositionMsg : public CBaseMsg, public CPositionFields {
 public:
  CPositionMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CPositionMsg(CBaseMsg* received);
  CPositionMsg(const CPositionMsg&) = default;
  CPositionMsg& operator=(const CPositionMsg&) = default;
  ~CPositionMsg() override = default;

  static const CFieldTable<CPositionMsg>& Fields();
  void Clear();
  // The object defaults to the account; the instrument is the base's.
  bool OrvEncode(CString& out) override;
  // Reads the whole frame from its first byte.
  bool OrvDecode() override;
};

// CPositionRqstMsg: marked Compressed by its default constructor, asking for a compressed reply;
// its own body travels plain.
class CPositionRqstMsg : public CBaseMsg {
 public:
  CPositionRqstMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CPositionRqstMsg(CBaseMsg* received);
  CPositionRqstMsg(const CPositionRqstMsg&) = default;
  CPositionRqstMsg& operator=(const CPositionRqstMsg&) = default;
  ~CPositionRqstMsg() override = default;

  static const CFieldTable<CPositionRqstMsg>& Fields();
  void Clear();
  // The object defaults to the station followed by "-S".
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Station;
  CString Acct;
  CString Sym;
  char RqstType = '>';
  int RecordId = 0;
  int RecordCnt = kNoRecordLimit;
};

class CPositionRplyMsg : public CBaseMsg {
 public:
  CPositionRplyMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CPositionRplyMsg(CBaseMsg* received);
  ~CPositionRplyMsg() override = default;

  static const CFieldTable<CPositionRplyMsg>& Fields();
  // Every field to its default and the items deleted.
  void Clear();
  // The body travels compressed when Compressed is set and there is a body.
  bool OrvEncode(CString& out) override;
  // Reads the body (inflated first when compressed); items are appended.
  bool OrvDecode() override;

  void AddPositionItem(std::unique_ptr<CPositionItem> item) { m_items.Add(std::move(item)); }
  int GetPositionItemCount() const { return static_cast<int>(m_items.size()); }
  CPositionItem* GetFirstPositionItem() { return m_cursor.First(m_items); }
  CPositionItem* GetNextPositionItem() { return m_cursor.Next(m_items); }
  const CItemList<CPositionItem>& Items() const { return m_items; }

  CString Station;
  CString Acct;
  CString Sym;
  char RqstType = '>';
  int RqstRecordId = 0;
  int RqstRecordCnt = kNoRecordLimit;
  CString FileName;

 private:
  CItemList<CPositionItem> m_items;
  CListCursor m_cursor;
};
