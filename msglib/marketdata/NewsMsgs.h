#pragma once
// News: a pushed headline, a request for headlines and its reply with CNewsHeadlineItem
// entries, and a request for the story behind one headline with its reply. A headline is
// identified by its service, date and sequence number. Both replies are compressed by default.

#include <memory>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CNewsHeadlineItem {
 public:
  CNewsHeadlineItem() = default;
  CNewsHeadlineItem(const CNewsHeadlineItem&) = default;
  CNewsHeadlineItem& operator=(const CNewsHeadlineItem&) = default;
  virtual ~CNewsHeadlineItem() = default;

  // Appends the item's fields (the reply writes the list markers around them); the characters
  // appended, or -1 when a value cannot travel. Empty keys are left out.
  int OrvEncode(CString& out) const;
  // Reads fields up to and including the item's end field; the characters consumed, or -1 on a
  // malformed field.
  int OrvDecode(const char* text, const char* end);

  int QuoteEntitlement0 = 127;  // 127: no entitlement needed
  CString Service;
  CString Date;
  CString SeqNo;
  CString Time;
  bool Hot = false;
  std::vector<CString> Key;  // the symbols or keys the headline is about
  char QuoteType = 0;
  CString Text;
};

class CNewsHeadlineMsg : public CBaseMsg {
 public:
  CNewsHeadlineMsg() : CBaseMsg(MsgTypes::NewsHeadlineMsg) {}
  explicit CNewsHeadlineMsg(CBaseMsg* received) { TransferData(received); }
  CNewsHeadlineMsg(const CNewsHeadlineMsg&) = default;
  CNewsHeadlineMsg& operator=(const CNewsHeadlineMsg&) = default;

  void Clear();
  // An empty Object becomes "-NEWS-". Empty keys are left out.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  int QuoteEntitlement0 = 127;
  CString Service;
  CString Date;
  CString SeqNo;
  CString Time;
  bool Hot = false;
  std::vector<CString> Key;
  char QuoteType = 0;
  CString Text;
};

// What a headline request asks for, and what its reply repeats.
struct CNewsHeadlineQuery {
  CString Key;
  char QuoteType = 0;
  CString Service;
  CString Date;
  CString NewsSource;
  bool Hot = false;
  int RqstRecordCnt = 0;  // how many headlines are wanted
};

class CNewsHeadlineRqstMsg : public CBaseMsg, public CNewsHeadlineQuery {
 public:
  CNewsHeadlineRqstMsg() : CBaseMsg(MsgTypes::NewsHeadlineRqstMsg) { Object = "-NEWS-"; }
  explicit CNewsHeadlineRqstMsg(CBaseMsg* received) { TransferData(received); }
  CNewsHeadlineRqstMsg(const CNewsHeadlineRqstMsg&) = default;
  CNewsHeadlineRqstMsg& operator=(const CNewsHeadlineRqstMsg&) = default;

  void Clear();
  // An empty Object becomes "-NEWS-".
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;
};

class CNewsHeadlineRplyMsg : public CBaseMsg, public CNewsHeadlineQuery {
 public:
  CNewsHeadlineRplyMsg() : CBaseMsg(MsgTypes::NewsHeadlineRplyMsg) { Compressed = true; }
  explicit CNewsHeadlineRplyMsg(CBaseMsg* received) { TransferData(received); }
  CNewsHeadlineRplyMsg(const CNewsHeadlineRplyMsg&) = delete;
  CNewsHeadlineRplyMsg& operator=(const CNewsHeadlineRplyMsg&) = delete;

  // The defaults; the items are destroyed.
  void Clear();
  // Takes ownership.
  void AddItem(std::unique_ptr<CNewsHeadlineItem> item);
  void AddItem(CNewsHeadlineItem* item) { AddItem(std::unique_ptr<CNewsHeadlineItem>(item)); }
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  CNewsHeadlineItem* GetFirstItem();
  CNewsHeadlineItem* GetNextItem();
  const std::vector<std::unique_ptr<CNewsHeadlineItem>>& GetItems() const { return m_items; }
  // Hands every item to the caller, who keeps them.
  std::vector<std::unique_ptr<CNewsHeadlineItem>> TakeItems();

  bool OrvEncode(CString& out) override;
  // False on a malformed field, an item that does not decode (dropped; the ones before stay) or
  // a body that does not inflate.
  bool OrvDecode() override;

 private:
  std::vector<std::unique_ptr<CNewsHeadlineItem>> m_items;
  std::size_t m_next = 0;
};

class CNewsStoryRqstMsg : public CBaseMsg {
 public:
  CNewsStoryRqstMsg() : CBaseMsg(MsgTypes::NewsStoryRqstMsg) { Object = "-NEWS-"; }
  explicit CNewsStoryRqstMsg(CBaseMsg* received) { TransferData(received); }
  CNewsStoryRqstMsg(const CNewsStoryRqstMsg&) = default;
  CNewsStoryRqstMsg& operator=(const CNewsStoryRqstMsg&) = default;

  void Clear();
  // An empty Object becomes "-NEWS-".
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Service;
  CString Date;
  CString SeqNo;
  int Flags = 0;
};

class CNewsStoryRplyMsg : public CBaseMsg {
 public:
  // A story's text may be this long; every field of the reply is read with this limit.
  static constexpr int kMaxStoryLen = 15360;

  CNewsStoryRplyMsg() : CBaseMsg(MsgTypes::NewsStoryRplyMsg) { Compressed = true; }
  explicit CNewsStoryRplyMsg(CBaseMsg* received) { TransferData(received); }
  CNewsStoryRplyMsg(const CNewsStoryRplyMsg&) = delete;
  CNewsStoryRplyMsg& operator=(const CNewsStoryRplyMsg&) = delete;

  void Clear();
  // Empty keys cannot travel and are left out. False for a story over kMaxStoryLen.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Service;
  CString Date;
  CString SeqNo;
  CString Time;
  bool Hot = false;
  CString NewsSource;
  CString OrigSource;
  char TempPerm = 0;
  int HeadlineLen = 0;
  std::vector<CString> Key;
  CString Text;
  int Flags = 0;
};
