#pragma once
// The internal messenger: a mail as delivered (CMailMsg, 70) and as sent (CNewMailMsg, 71), and
// the stored mail fetched a page at a time (CMailListRqstMsg 72, CMailListRplyMsg 73 with
// CMailItem, list kind 27). Texts cannot hold "~": a typed text with one is refused by the
// encoder, and the window that built it tells the user.
//
// Paging: the first request has RecordId 0; while a reply holds as many items as it was asked
// for (RqstRecordCnt), the request goes again with RecordId set to the last item received.

#include <cstddef>
#include <memory>
#include <vector>

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CMailItem {
 public:
  CMailItem() = default;
  CMailItem(const CMailItem& other) = default;
  CMailItem& operator=(const CMailItem& other) = default;
  virtual ~CMailItem() = default;

  void Clear();
  // The characters appended, or -1 (nothing appended) when a text cannot travel.
  int OrvEncode(CString& out) const;
  // Reads up to the end field (26), which is counted; the characters consumed, what was read
  // when the text ends first, or -1 on a malformed field.
  int OrvDecode(const char* text, const char* end = nullptr);

  CString Text;
  CString Time;     // the server's time text
  CString Station;  // the sender
  char StationType = 0;
  int RecordId = 0;  // numbers the stored mail
  CString OriginPid;
};

class CMailMsg : public CBaseMsg {
 public:
  CMailMsg();
  explicit CMailMsg(CBaseMsg* received);
  CMailMsg(const CMailMsg&) = delete;
  CMailMsg& operator=(const CMailMsg&) = delete;
  ~CMailMsg() override = default;

  // Every field to its default, the recipients emptied.
  void Clear();
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Text;
  CString Time;
  CString Station;
  char StationType = 0;
  CString OriginPid;
  int Flags = 0;
  std::vector<CString> StationList;  // the recipients
};

class CNewMailMsg : public CBaseMsg {
 public:
  CNewMailMsg();
  explicit CNewMailMsg(CBaseMsg* received);
  CNewMailMsg(const CNewMailMsg&) = delete;
  CNewMailMsg& operator=(const CNewMailMsg&) = delete;
  ~CNewMailMsg() override = default;

  // Every field to its default, the recipients emptied.
  void Clear();
  // Propagate is always written.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Id;
  std::vector<CString> Stations;  // the recipients, listed when StationType is 'T'
  char StationType = 0;           // '*', 'M', 'S' or 'T'
  CString Text;
  CString Time;
  int Flags = 0;
  bool Propagate = true;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
};

class CMailListRplyMsg;

class CMailListRqstMsg : public CBaseMsg {
 public:
  // Asks for a compressed reply.
  CMailListRqstMsg();
  explicit CMailListRqstMsg(CBaseMsg* received);
  CMailListRqstMsg(const CMailListRqstMsg& other) = default;
  CMailListRqstMsg& operator=(const CMailListRqstMsg& other) = default;
  ~CMailListRqstMsg() override = default;

  void Clear();
  // An empty object name becomes Station + "-S".
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  // Sets RecordId for the page after `reply` and returns true when one is to be asked for;
  // false, leaving the request as it was, when `reply` completed the mail or would not move it
  // on.
  bool FollowPage(const CMailListRplyMsg& reply);

  CString Station;
  char RqstType = 0;  // '>' for the stored mail in order
  int RecordCnt = 0;
  int RecordId = 0;
};

class CMailListRplyMsg : public CBaseMsg {
 public:
  CMailListRplyMsg();
  explicit CMailListRplyMsg(CBaseMsg* received);
  ~CMailListRplyMsg() override = default;

  void Clear();
  // Compressed when Compressed is set; an empty body clears it.
  bool OrvEncode(CString& out) override;
  // Every begin field starts a mail item, whatever kind it names.
  bool OrvDecode() override;

  // The reply takes `item` over.
  void AddMailItem(std::unique_ptr<CMailItem> item);
  CMailItem* GetFirstMailItem() { return OrvListFirst(MailItems, m_pos); }
  CMailItem* GetNextMailItem() { return OrvListNext(MailItems, m_pos); }
  int GetMailItemCount() const { return static_cast<int>(MailItems.size()); }

  // No further page is to be asked for after this one.
  bool IsLastPage() const { return OrvIsLastPage(MailItems.size(), RqstRecordCnt); }

  CString Station;
  char RqstType = 0;
  int RqstRecordCnt = 0;
  std::vector<std::unique_ptr<CMailItem>> MailItems;

 private:
  std::size_t m_pos = kNoListPosition;
};
