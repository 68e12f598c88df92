#pragma once
// Commission schedules: the entry CCommItem (list kind 30), the list request (132) and reply
// (133), and the maintenance request (134) and reply (135) that add, change or delete one entry
// by its CommName.

#include <memory>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CCommItem {
 public:
  CCommItem() = default;
  CCommItem(const CCommItem& other) = default;
  CCommItem& operator=(const CCommItem& other) = default;
  virtual ~CCommItem() = default;

  // The characters appended, or -1 (nothing appended) when a text cannot travel.
  int OrvEncode(CString& out) const;
  // Reads up to the end field (26), which is counted; the characters consumed, what was read
  // when the text ends first, or -1 on a malformed field.
  int OrvDecode(const char* text, const char* end = nullptr);

  CString CommName;
  CString CommGroupId;
  CString Description;
  double Rate = 0;
  char Unit = 0;  // 'C', 'D', 'E', 'Y' or 'N'
  double Min = 0;
  double Max = 0;
  double Addition = 0;
  bool PassThru = false;
  int Flags = 0;
};

class CCommListRqstMsg : public CBaseMsg {
 public:
  CCommListRqstMsg();
  explicit CCommListRqstMsg(CBaseMsg* received);
  CCommListRqstMsg(const CCommListRqstMsg& other) = default;
  CCommListRqstMsg& operator=(const CCommListRqstMsg& other) = default;
  ~CCommListRqstMsg() override = default;

  void Clear();
  // An empty object name becomes Station + "-S".
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Station;
};

class CCommListRplyMsg : public CBaseMsg {
 public:
  // Compressed by default.
  CCommListRplyMsg();
  // Compressed as received.
  explicit CCommListRplyMsg(CBaseMsg* received);
  ~CCommListRplyMsg() override = default;

  void Clear();
  // Compressed when Compressed is set; an empty body clears it.
  bool OrvEncode(CString& out) override;
  // Every begin field starts an entry, whatever kind it names.
  bool OrvDecode() override;

  CString Station;
  std::vector<std::unique_ptr<CCommItem>> CommItems;
};

class CCommMaintRqstMsg : public CBaseMsg {
 public:
  static constexpr int kDefaultFieldMask = 1;
  static constexpr int kDefaultFlagsMask = 3;  // the two option bits

  CCommMaintRqstMsg();
  explicit CCommMaintRqstMsg(CBaseMsg* received);
  CCommMaintRqstMsg(const CCommMaintRqstMsg& other) = default;
  CCommMaintRqstMsg& operator=(const CCommMaintRqstMsg& other) = default;
  ~CCommMaintRqstMsg() override = default;

  void Clear();
  // An empty object name becomes "-ALLCOMMS-". Both masks are always written.
  bool OrvEncode(CString& out) override;
  // The masks read 0 unless the frame carries them.
  bool OrvDecode() override;

  char Action = 0;  // 'A', 'C' or 'D'
  CString CommName;
  CString CommGroupId;
  CString Description;
  double Rate = 0;
  char Unit = 0;
  double Min = 0;
  double Max = 0;
  double Addition = 0;
  bool PassThru = false;
  int Flags = 0;
  int FieldMask = kDefaultFieldMask;
  int FlagsMask = kDefaultFlagsMask;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
};

class CCommMaintRplyMsg : public CBaseMsg {
 public:
  CCommMaintRplyMsg();
  explicit CCommMaintRplyMsg(CBaseMsg* received);
  CCommMaintRplyMsg(const CCommMaintRplyMsg& other) = default;
  CCommMaintRplyMsg& operator=(const CCommMaintRplyMsg& other) = default;
  ~CCommMaintRplyMsg() override = default;

  void Clear();
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  int Result = 0;  // below 0: refused, with the reason in Text
  char Action = 0;
  CString CommName;
  CString CommGroupId;
  CString Description;
  double Rate = 0;
  char Unit = 0;
  double Min = 0;
  double Max = 0;
  double Addition = 0;
  bool PassThru = false;
  CString Text;
  int Flags = 0;
};

// A schedule's fields from one of the item and the maintenance messages to another.
template <class From, class To>
void CopyCommFields(const From& from, To& to) {
  to.CommName = from.CommName;
  to.CommGroupId = from.CommGroupId;
  to.Description = from.Description;
  to.Rate = from.Rate;
  to.Unit = from.Unit;
  to.Min = from.Min;
  to.Max = from.Max;
  to.Addition = from.Addition;
  to.PassThru = from.PassThru;
  to.Flags = from.Flags;
}
