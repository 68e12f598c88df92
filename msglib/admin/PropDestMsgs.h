#pragma once
// The firm's proprietary destinations (CPropDestItem, list kind 33): the list request (94) and
// reply (95), and the maintenance request (93) that replaces the whole table.

#include <memory>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CPropDestItem {
 public:
  CPropDestItem() = default;
  CPropDestItem(const CPropDestItem& other) = default;
  CPropDestItem& operator=(const CPropDestItem& other) = default;
  virtual ~CPropDestItem() = default;

  // The characters appended, or -1 (nothing appended) when a text cannot travel.
  int OrvEncode(CString& out) const;
  // Reads up to the end field (26), which is counted; the characters consumed, what was read
  // when the text ends first, or -1 on a malformed field.
  int OrvDecode(const char* text, const char* end = nullptr);

  CString Dest;
  CString Description;
  char Type = 0;
  char Instrument = 0;
  CString RealDest;
  CString OrderTime;  // HHMMSS
  CString DestType;   // "ECN", "EXCH", "BROKER", ...
  CString Currency;
  int Flags = 0;
  int Region = 0;
};

class CPropDestListRqstMsg : public CBaseMsg {
 public:
  CPropDestListRqstMsg();
  explicit CPropDestListRqstMsg(CBaseMsg* received);
  CPropDestListRqstMsg(const CPropDestListRqstMsg& other) = default;
  CPropDestListRqstMsg& operator=(const CPropDestListRqstMsg& other) = default;
  ~CPropDestListRqstMsg() override = default;

  void Clear();
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Station;
};

class CPropDestListRplyMsg : public CBaseMsg {
 public:
  CPropDestListRplyMsg();
  explicit CPropDestListRplyMsg(CBaseMsg* received);
  ~CPropDestListRplyMsg() override = default;

  // Empties Station and the list.
  void Clear();
  // Compressed when Compressed is set; an empty body clears it.
  bool OrvEncode(CString& out) override;
  // A begin field of kind 33 starts an item; other kinds are passed over.
  bool OrvDecode() override;

  CString Station;  // empty: the table for the maintenance dialog
  std::vector<std::unique_ptr<CPropDestItem>> PropDests;
};

// Replaces the whole table; the list is coded as in the reply, without a station.
class CPropDestListMaintRqstMsg : public CBaseMsg {
 public:
  static constexpr int kDefaultMsgVersion = 502;

  // MsgVersion 502.
  CPropDestListMaintRqstMsg();
  // MsgVersion stays as received.
  explicit CPropDestListMaintRqstMsg(CBaseMsg* received);
  ~CPropDestListMaintRqstMsg() override = default;

  // Empties the list.
  void Clear();
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  std::vector<std::unique_ptr<CPropDestItem>> PropDests;
};
