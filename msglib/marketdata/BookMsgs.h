#pragma once
// The book request and the book reply. A request asks for a participant book (registration or
// snapshot); the reply carries the whole book as binary records behind tag 25, compressed by
// default. Snapshot requests and their answers use the same classes under their own types.
// The single-entry updates are BookUpdateMsg.h.

#include <memory>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "msglib/marketdata/BookItem.h"
#include "platform/base/String.h"

class CBookRqstMsg : public CBaseMsg {
 public:
  CBookRqstMsg() : CBaseMsg(MsgTypes::BookRqstMsg) {}
  explicit CBookRqstMsg(CBaseMsg* received);
  CBookRqstMsg(const CBookRqstMsg&) = default;
  CBookRqstMsg& operator=(const CBookRqstMsg&) = default;

  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Origin;  // echoed by the reply
  CString Sym;
  bool SnapQuote = false;
  int Registering = 2;  // 1 register, 0 withdraw, 2 unspecified (not sent)
  int DisplayType = 0;
};

class CBookRplyMsg : public CBaseMsg {
 public:
  CBookRplyMsg();
  explicit CBookRplyMsg(CBaseMsg* received);
  CBookRplyMsg(const CBookRplyMsg&) = delete;
  CBookRplyMsg& operator=(const CBookRplyMsg&) = delete;
  ~CBookRplyMsg() override;

  // Takes ownership.
  void AddBookItem(std::unique_ptr<CBookItem> item);
  void AddBookItem(CBookItem* item) { AddBookItem(std::unique_ptr<CBookItem>(item)); }
  int GetBookItemCount() const { return static_cast<int>(m_items.size()); }
  CBookItem* GetFirstBookItem();
  CBookItem* GetNextBookItem();
  const std::vector<std::unique_ptr<CBookItem>>& GetBookItems() const { return m_items; }
  // Hands every item to the caller, who keeps them.
  std::vector<std::unique_ptr<CBookItem>> TakeBookItems();

  // False when a value cannot travel or a record does not fit its one-byte length.
  bool OrvEncode(CString& out) override;
  // False on a malformed field before the records, a body that does not inflate, or records
  // that do not fit what arrived. Nothing behind the records is read.
  bool OrvDecode() override;

  int QuoteEntitlement0 = 127;  // 127: no entitlement needed
  CString Origin;
  CString Sym;
  int DisplayType = 0;
  int PriceDisplay = 14;  // scales every record's price
  CString Underlying;

 private:
  std::vector<std::unique_ptr<CBookItem>> m_items;
  std::size_t m_next = 0;
};
