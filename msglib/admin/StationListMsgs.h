#pragma once
// The station list request (30) and reply (31): one station's record, the stations of an
// account, or all stations a page at a time.
//
// Paging: the first request names the station whose list is wanted with Flags 1 and no
// LastStation; while a reply is a full page, the same request goes again with LastStation set to
// the last record received.

#include <cstddef>
#include <memory>
#include <vector>

#include "msglib/admin/AdminCoding.h"
#include "msglib/admin/StationItem.h"
#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CStationListRplyMsg;

class CStationListRqstMsg : public CBaseMsg {
 public:
  static constexpr int kFlagPage = 1;
  static constexpr int kFlagsFullRecord = 14;  // one station's full record
  static constexpr int kDefaultMsgVersion = 502;

  // Asks for a compressed reply, MsgVersion 502.
  CStationListRqstMsg();
  // Compressed and MsgVersion stay as received.
  explicit CStationListRqstMsg(CBaseMsg* received);
  CStationListRqstMsg(const CStationListRqstMsg& other) = default;
  CStationListRqstMsg& operator=(const CStationListRqstMsg& other) = default;
  ~CStationListRqstMsg() override = default;

  void Clear();
  // An empty object name becomes "-ALLSTATIONS-". The five selector flags are always written.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  // Sets LastStation for the page after `reply` and returns true when one is to be asked for;
  // false, leaving the request as it was, when `reply` completed the list or would not move it
  // on.
  bool FollowPage(const CStationListRplyMsg& reply);

  CString Acct;
  CString Station;
  bool Trader = true;
  bool Rudorar = true;
  bool SuperManager = true;
  bool FullRecord = true;
  bool Csd = false;
  int Flags = 0;
  CString LastStation;
  int RecordCnt = 0;
};

class CStationListRplyMsg : public CBaseMsg {
 public:
  CStationListRplyMsg();
  explicit CStationListRplyMsg(CBaseMsg* received);
  ~CStationListRplyMsg() override = default;

  void Clear();
  // Each record is written for the reply's MsgVersion. Compressed when Compressed is set.
  bool OrvEncode(CString& out) override;
  // A begin field of kind 2 starts a record; other kinds are passed over.
  bool OrvDecode() override;

  // The reply takes `item` over.
  void AddStationItem(std::unique_ptr<CStationItem> item);
  CStationItem* GetFirstStationItem() { return OrvListFirst(Stations, m_pos); }
  CStationItem* GetNextStationItem() { return OrvListNext(Stations, m_pos); }
  int GetStationItemCount() const { return static_cast<int>(Stations.size()); }

  // No further page is to be asked for after this one.
  bool IsLastPage() const { return OrvIsLastPage(Stations.size(), RecordCnt); }

  CString Acct;
  CString Station;
  CString VezPid;
  int VezNo = 0;  // the body's own, apart from the routing part's
  bool Trader = true;
  bool Rudorar = true;
  bool SuperManager = true;
  bool FullRecord = true;
  int Flags = 0;
  CString LastStation;
  int RecordCnt = 0;
  std::vector<std::unique_ptr<CStationItem>> Stations;

 private:
  std::size_t m_pos = kNoListPosition;
};
