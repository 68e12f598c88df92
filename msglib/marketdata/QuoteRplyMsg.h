#pragma once
// CQuoteRplyMsg: the answer to a quote request: the request's parameters and a list of quote
// records behind tag 25, compressed by default. Replies of the book-of-brokers and level-2
// snapshot kinds use the same class under their own types.

#include <memory>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "platform/base/String.h"

class CQuoteRplyMsg : public CBaseMsg {
 public:
  // SpecialInst bit: the records are in form 2 (two-byte length prefix).
  static constexpr int kRecordForm2 = 0x200;

  CQuoteRplyMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CQuoteRplyMsg(CBaseMsg* received);
  CQuoteRplyMsg(const CQuoteRplyMsg&) = delete;
  CQuoteRplyMsg& operator=(const CQuoteRplyMsg&) = delete;
  ~CQuoteRplyMsg() override;

  // The defaults; the items are destroyed.
  void Clear();

  // Takes ownership.
  void AddQuoteItem(std::unique_ptr<CQuoteItem> item);
  void AddQuoteItem(CQuoteItem* item) { AddQuoteItem(std::unique_ptr<CQuoteItem>(item)); }
  int GetQuoteItemCount() const { return static_cast<int>(m_items.size()); }
  // The first item (null when there is none), then each next one (null at the end).
  CQuoteItem* GetFirstQuoteItem();
  CQuoteItem* GetNextQuoteItem();
  const std::vector<std::unique_ptr<CQuoteItem>>& GetQuoteItems() const { return m_items; }
  // Hands every item to the caller, who keeps them; the reply is left without items.
  std::vector<std::unique_ptr<CQuoteItem>> TakeQuoteItems();
  // Takes one item out of the list and hands it to the caller; null when it is not there.
  std::unique_ptr<CQuoteItem> TakeQuoteItem(const CQuoteItem* item);

  // False when a value cannot travel or a record does not fit its form (set kRecordForm2 in
  // SpecialInst for records over 255 bytes).
  bool OrvEncode(CString& out) override;
  // False on a malformed field, a body that does not inflate, or records that do not fit what
  // arrived; the items read before stay.
  bool OrvDecode() override;

  int RqstId = 0;
  char Market = 0;
  int Level = 1;
  bool Registering = false;
  bool SnapQuote = false;
  char TimeSalesType = 'N';
  int RecordCnt = 0;
  CString Time;
  char RqstType = 0;
  int RqstFields = 0;
  int SpecialInst = 0;
  int RegFlags = 0;
  CString CompanyName;
  int AvgVolume = 0;
  int Registration = 2;
  CString Underlying;
  int SharesPerContract = 0;

 private:
  std::vector<std::unique_ptr<CQuoteItem>> m_items;
  std::size_t m_next = 0;
};
