#pragma once
// The routing request (50) and reply (51): the routing table of an account.

#include <cstddef>
#include <memory>
#include <vector>

#include "msglib/admin/AdminCoding.h"
#include "msglib/admin/RoutingItem.h"
#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CRoutingRqstMsg : public CBaseMsg {
 public:
  CRoutingRqstMsg();
  explicit CRoutingRqstMsg(CBaseMsg* received);
  CRoutingRqstMsg(const CRoutingRqstMsg& other) = default;
  CRoutingRqstMsg& operator=(const CRoutingRqstMsg& other) = default;
  ~CRoutingRqstMsg() override = default;

  void Clear();
  // An empty object name becomes Acct.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Acct;
};

class CRoutingRplyMsg : public CBaseMsg {
 public:
  CRoutingRplyMsg();
  explicit CRoutingRplyMsg(CBaseMsg* received);
  ~CRoutingRplyMsg() override = default;

  void Clear();
  bool OrvEncode(CString& out) override;
  // Every begin field starts a routing item, whatever kind it names.
  bool OrvDecode() override;

  CRoutingItem* GetFirstRouting() { return OrvListFirst(RoutingItems, m_pos); }
  CRoutingItem* GetNextRouting() { return OrvListNext(RoutingItems, m_pos); }
  int GetRoutingCount() const { return static_cast<int>(RoutingItems.size()); }

  CString Acct;
  std::vector<std::unique_ptr<CRoutingItem>> RoutingItems;

 private:
  std::size_t m_pos = kNoListPosition;
};
