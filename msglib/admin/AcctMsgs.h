#pragma once
// The account request (48) and the account reply (49): the station asks for its accounts a page
// at a time; each reply carries a page of account records and account group items.
//
// Paging: the first request carries Flags 1 and no LastAcct; while a reply is a full page the
// next request names the last account received in LastAcct; after the last page a closing
// request with Flags 2 follows, and the reply to it (Flags bit 1) ends the load.

#include <cstddef>
#include <memory>
#include <vector>

#include "msglib/admin/AcctGroupIdItem.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AdminCoding.h"
#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CAcctRplyMsg;

class CAcctRqstMsg : public CBaseMsg {
 public:
  static constexpr int kFlagPage = 1;
  static constexpr int kFlagClosing = 2;

  // Marks its header compressed, asking for a compressed reply; its own body stays plain.
  CAcctRqstMsg();
  explicit CAcctRqstMsg(CBaseMsg* received);
  CAcctRqstMsg(const CAcctRqstMsg& other) = default;
  CAcctRqstMsg& operator=(const CAcctRqstMsg& other) = default;
  ~CAcctRqstMsg() override = default;

  void Clear();
  // An empty object name becomes Station + "-S".
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  // Turns this request into what follows `reply`: the next page (true), or the closing request
  // (false) once `reply` was the last page or would not move the load on. Send it either way.
  bool FollowPage(const CAcctRplyMsg& reply);

  CString Station;
  CString Acct;
  int Flags = 0;
  CString LastAcct;
  int RecordCnt = 0;
};

class CAcctRplyMsg : public CBaseMsg {
 public:
  CAcctRplyMsg();
  explicit CAcctRplyMsg(CBaseMsg* received);
  ~CAcctRplyMsg() override = default;

  void Clear();
  // Compressed when Compressed is set; an empty body clears it.
  bool OrvEncode(CString& out) override;
  // False on a malformed field, a failing item or a compressed body that does not inflate to
  // its announced length; what was read before stays.
  bool OrvDecode() override;

  CAcctItem* GetFirstAcct() { return OrvListFirst(Accts, m_pos); }
  CAcctItem* GetNextAcct() { return OrvListNext(Accts, m_pos); }
  int GetAcctCount() const { return static_cast<int>(Accts.size()); }

  // The first page of a load: the receiver drops the accounts it held.
  bool IsFirstPage() const { return LastAcct.IsEmpty(); }
  // No further page is to be asked for after this one.
  bool IsLastPage() const;
  // The answer to the closing request.
  bool EndsLoad() const { return (Flags & CAcctRqstMsg::kFlagClosing) != 0; }

  CString Station;
  CString Acct;
  int Flags = 0;
  CString LastAcct;
  int RecordCnt = 0;
  std::vector<std::unique_ptr<CAcctItem>> Accts;
  std::vector<std::unique_ptr<CAcctGroupIdItem>> AcctGroups;

 private:
  std::size_t m_pos = kNoListPosition;
};
