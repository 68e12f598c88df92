#pragma once
// The interest-rate table: one rate per period (CInterestRateItem, list kind 34). The request
// (148) asks for it, the reply (149) carries it, the maintenance request (150) replaces it as a
// whole and the maintenance reply (151) gives the result.

#include <memory>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CInterestRateItem {
 public:
  CInterestRateItem() = default;
  CInterestRateItem(const CInterestRateItem& other) = default;
  CInterestRateItem& operator=(const CInterestRateItem& other) = default;
  virtual ~CInterestRateItem() = default;

  // The characters appended, or -1 (nothing appended) when a text cannot travel.
  int OrvEncode(CString& out) const;
  // Reads up to the end field (26), which is counted; the characters consumed, what was read
  // when the text ends first, or -1 on a malformed field.
  int OrvDecode(const char* text, const char* end = nullptr);

  CString Date;     // the period as YYYYMM
  double Rate = 0;  // a fraction (0.0525 for 5.25 percent), sent with exactly four decimals
};

class CInterestRateRqstMsg : public CBaseMsg {
 public:
  CInterestRateRqstMsg();
  explicit CInterestRateRqstMsg(CBaseMsg* received);
  CInterestRateRqstMsg(const CInterestRateRqstMsg& other) = default;
  CInterestRateRqstMsg& operator=(const CInterestRateRqstMsg& other) = default;
  ~CInterestRateRqstMsg() override = default;

  // An empty object name becomes "-INTEREST-RATE-".
  bool OrvEncode(CString& out) override;
  // Reads nothing of the body and succeeds.
  bool OrvDecode() override;
};

// The reply and the maintenance request carry the same list and share their coding.
class CInterestRateListMsg : public CBaseMsg {
 public:
  ~CInterestRateListMsg() override = default;

  // Empties the list.
  void Clear();
  // Compressed when Compressed is set; an empty body clears it.
  bool OrvEncode(CString& out) override;
  // Every begin field starts a period, whatever kind it names.
  bool OrvDecode() override;

  std::vector<std::unique_ptr<CInterestRateItem>> Rates;

 protected:
  // Compressed by default.
  explicit CInterestRateListMsg(MsgTypes type);
  // Compressed as received.
  explicit CInterestRateListMsg(CBaseMsg* received);
};

class CInterestRateRplyMsg : public CInterestRateListMsg {
 public:
  CInterestRateRplyMsg() : CInterestRateListMsg(MsgTypes::InterestRateRplyMsg) {}
  explicit CInterestRateRplyMsg(CBaseMsg* received) : CInterestRateListMsg(received) {}
};

class CInterestRateMaintRqstMsg : public CInterestRateListMsg {
 public:
  CInterestRateMaintRqstMsg() : CInterestRateListMsg(MsgTypes::InterestRateMaintRqstMsg) {}
  explicit CInterestRateMaintRqstMsg(CBaseMsg* received) : CInterestRateListMsg(received) {}

  // An empty object name becomes "-INTEREST-RATE-"; the request stands for the whole table.
  bool OrvEncode(CString& out) override;
};

class CInterestRateMaintRplyMsg : public CBaseMsg {
 public:
  CInterestRateMaintRplyMsg();
  explicit CInterestRateMaintRplyMsg(CBaseMsg* received);
  CInterestRateMaintRplyMsg(const CInterestRateMaintRplyMsg& other) = default;
  CInterestRateMaintRplyMsg& operator=(const CInterestRateMaintRplyMsg& other) = default;
  ~CInterestRateMaintRplyMsg() override = default;

  void Clear();
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  int Result = 0;
};
