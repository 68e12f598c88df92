#pragma once
// The server's activity log: one entry pushed as it happens (CLogMsg, 25), and the stored log
// fetched a page at a time, or the history of one order or basket (CLogListRqstMsg 26,
// CLogListRplyMsg 27 with CLogItem, list kind 10).
//
// Paging: the first request has LogRecordId 0; while a reply holds as many entries as were asked
// for (RqstRecordCnt), the request goes again with LogRecordId set to the last entry received.

#include <cstddef>
#include <memory>
#include <vector>

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CLogItem {
 public:
  CLogItem() = default;
  CLogItem(const CLogItem& other) = default;
  CLogItem(CLogItem&& other) = default;
  explicit CLogItem(const CLogItem* other) {
    if (other) *this = *other;
  }
  CLogItem& operator=(const CLogItem& other) = default;
  CLogItem& operator=(CLogItem&& other) = default;
  CLogItem& operator=(const CLogItem* other) {
    if (other && other != this) *this = *other;
    return *this;
  }
  virtual ~CLogItem() = default;

  // The characters appended, or -1 (nothing appended) when a text cannot travel.
  int OrvEncode(CString& out) const;
  // Reads up to the end field (26), which is counted; the characters consumed, what was read
  // when the text ends first, or -1 on a malformed field.
  int OrvDecode(const char* text, const char* end = nullptr);

  CString Acct;
  CString Time;
  CString LogMsg;  // the text shown
  int OrderRecordId = 0;
  int RecordId = 0;  // the entry's number in the server's log
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
  char Instrument = 0;  // written whenever set, 'E' included
  char Type = 0;
  char SubType = 0;
  char Side = 0;
  CString Dest;
  int Flags = 0;
  int BasketRecordId = 0;
  CString MasterGroupId;
};

class CLogMsg : public CBaseMsg {
 public:
  static constexpr int kDefaultEntitlement = 127;

  CLogMsg();
  explicit CLogMsg(CBaseMsg* received);
  CLogMsg(const CLogMsg& other) = default;
  CLogMsg& operator=(const CLogMsg& other) = default;
  ~CLogMsg() override = default;

  void Clear();
  // An empty object name becomes Acct.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Acct;
  CString Time;
  CString LogMsg;
  int OrderRecordId = 0;
  int RecordId = 0;
  CString Station;
  char StationType = 0;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
  char Type = 0;
  char SubType = 0;
  char Side = 0;
  CString Dest;
  int Flags = 0;
  int Entitlement = kDefaultEntitlement;  // written whenever it is not 0, so by default
  int BasketRecordId = 0;
  char Action = 0;
  CString MasterGroupId;
};

class CLogListRplyMsg;

class CLogListRqstMsg : public CBaseMsg {
 public:
  // Asks for a compressed reply.
  CLogListRqstMsg();
  explicit CLogListRqstMsg(CBaseMsg* received);
  CLogListRqstMsg(const CLogListRqstMsg& other) = default;
  CLogListRqstMsg& operator=(const CLogListRqstMsg& other) = default;
  ~CLogListRqstMsg() override = default;

  void Clear();
  // An empty object name becomes Station + "-S".
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  // Sets LogRecordId for the page after `reply` and returns true when one is to be asked for;
  // false, leaving the request as it was, when `reply` completed the log or would not move it
  // on.
  bool FollowPage(const CLogListRplyMsg& reply);

  CString Station;
  CString Date;       // YYYYMMDD
  char RqstType = 0;  // '<' or '>'
  int LogRecordId = 0;
  int RecordCnt = 0;
  int OrderRecordId = 0;
  bool Origin = false;
  int BasketRecordId = 0;
  int Flags = 0;
};

class CLogListRplyMsg : public CBaseMsg {
 public:
  CLogListRplyMsg();
  explicit CLogListRplyMsg(CBaseMsg* received);
  ~CLogListRplyMsg() override = default;

  void Clear();
  // Compressed when Compressed is set; an empty body clears it.
  bool OrvEncode(CString& out) override;
  // Every begin field starts an entry, whatever kind it names.
  bool OrvDecode() override;

  // The reply takes `item` over.
  void AddLogItem(std::unique_ptr<CLogItem> item);
  CLogItem* GetFirstLogItem() { return OrvListFirst(LogItems, m_pos); }
  CLogItem* GetNextLogItem() { return OrvListNext(LogItems, m_pos); }
  int GetLogItemCount() const { return static_cast<int>(LogItems.size()); }

  // No further page is to be asked for after this one.
  bool IsLastPage() const { return OrvIsLastPage(LogItems.size(), RqstRecordCnt); }

  CString Station;
  CString Date;
  char RqstType = 0;
  int RqstLogRecordId = 0;
  int RqstRecordCnt = 0;
  int OrderRecordId = 0;
  int BasketRecordId = 0;
  int Flags = 0;
  std::vector<std::unique_ptr<CLogItem>> LogItems;

 private:
  std::size_t m_pos = kNoListPosition;
};
