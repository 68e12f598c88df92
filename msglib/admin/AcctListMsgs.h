#pragma once
// The account list request (17) and reply (18): the account summaries of a station. The reply
// writes its items without list framing; each item begins with its Acct field, which is how the
// receiver tells where one ends and the next begins.

#include <cstddef>
#include <memory>
#include <vector>

#include "msglib/admin/AcctGroupIdItem.h"
#include "msglib/admin/AdminCoding.h"
#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CAcctListRqstMsg : public CBaseMsg {
 public:
  // Marks its header compressed, asking for a compressed reply; its own body stays plain.
  CAcctListRqstMsg();
  explicit CAcctListRqstMsg(CBaseMsg* received);
  CAcctListRqstMsg(const CAcctListRqstMsg& other) = default;
  CAcctListRqstMsg& operator=(const CAcctListRqstMsg& other) = default;
  ~CAcctListRqstMsg() override = default;

  void Clear();
  // An empty object name becomes Station + "-S".
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Station;
};

class CAcctListRplyMsg : public CBaseMsg {
 public:
  CAcctListRplyMsg();
  explicit CAcctListRplyMsg(CBaseMsg* received);
  ~CAcctListRplyMsg() override = default;

  void Clear();
  // An empty object name becomes Station. Fails, sending nothing, for an item without Acct:
  // unframed, its fields would land in the item before it at the receiver.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  bool AddAcct(const char* acct, const char* groupId);
  // The reply takes `item` over.
  bool AddAcct(std::unique_ptr<CAcctGroupIdItem> item);
  CAcctGroupIdItem* GetFirstAcct() { return OrvListFirst(Accts, m_pos); }
  CAcctGroupIdItem* GetNextAcct() { return OrvListNext(Accts, m_pos); }
  int GetAcctCount() const { return static_cast<int>(Accts.size()); }

  CString Station;
  std::vector<std::unique_ptr<CAcctGroupIdItem>> Accts;

 private:
  std::size_t m_pos = kNoListPosition;
};
