#pragma once
// CAcctItem: the record of one trading account as the server keeps it (list kind 21): identity
// and grouping, type codes, commission terms for equities and options, limits, buying powers,
// risk actions, four flag words, user fields and balances. The library carries the codes and
// bit words unchanged; their meaning belongs to the server and the windows.

#include <string_view>

#include "msglib/core/FieldCodec.h"
#include "platform/base/String.h"
#include "utility/MsgEnums.h"

class CAcctItem {
 public:
  CAcctItem() = default;
  CAcctItem(const CAcctItem& other) = default;
  // A copy of `other`; the defaults when it is null.
  explicit CAcctItem(const CAcctItem* other) {
    if (other) *this = *other;
  }
  CAcctItem& operator=(const CAcctItem& other) = default;
  CAcctItem& operator=(const CAcctItem* other) {
    if (other && other != this) *this = *other;
    return *this;
  }
  virtual ~CAcctItem() = default;

  // Appends the fields that are set; the characters appended, or -1 (nothing appended) when a
  // text cannot travel.
  int OrvEncode(CString& out) const;
  // Reads fields up to the item's end field (26 or 657), which is counted; the characters
  // consumed, what was read when the text ends first, or -1 on a malformed field. Without `end`
  // the text ends at its NUL.
  int OrvDecode(const char* text, const char* end = nullptr);

  CString Acct;
  CString Description;
  CString GroupId;
  CString ServerId;
  CString BoAcct;
  char AcctType = 0;
  char AcctClass = 0;
  char Origin = 0;
  char OatsAcctType = 0;
  int ShortSaleEnforcement = -1;  // -1: not set; 0 is a value
  int LongSaleEnforcement = -1;
  double ExposureLmt = 0;
  bool HardToBorrow = false;
  CString ClearId;
  CString BoGroupId;
  CString AggregateId;
  int Flags = 0;
  char LiteMode = 0;
  CString CommName;
  double Rate = 0;
  char Unit = 0;
  double Min = 0;
  double Max = 0;
  double Addition = 0;
  bool PassThru = false;
  CString OptionsCommName;
  double OptionsRate = 0;
  char OptionsUnit = 0;
  double OptionsMin = 0;
  double OptionsMax = 0;
  double OptionsAddition = 0;
  bool CarryOverPosition = false;
  double NetLiq = 0;
  double MaintExcess = 0;
  CString User1;
  CString User2;
  CString User3;
  CString User4;
  CString User5;
  double Equity = 0;
  char Instrument = 'E';
  CString UpdateTime;
  CString UpdatePid;
  CString UpdateIp;
  int SeqNo = 0;
  double MaxLoss = 0;
  double MaxLossLite = 0;
  char MaxLossAction = 'N';
  double MinBal = 0;
  char MinBalAction = 'N';
  int AcctStatus = 0;
  int Flags2 = 0;
  CString Notes;
  int GetBuyPower = 0;
  double DayMulti = 0;
  double NightMulti = 0;
  double DayBuyPower = 0;
  double DayBuyPowerLite = 0;
  double NightBuyPower = 0;
  double NightBuyPowerLite = 0;
  int MaxOptionsPos = 0;
  double ExchSurplus = 0;
  int Flags3 = 0;
  int Flags4 = 0;
  char LmpAction = 0;
  int LmpThreshold = 0;
  int LmpPercent = 0;
  CString BaseCurrency = "USD";
  double MinSymPrice = 0;
  double MaxSymPrice = 0;
  int MaxOpenOrders = 0;
  int MaxOpenOrdersLite = 0;
  int MaxOpenQty = 0;
  double DayFloatBp = 0;
  double NightFloatBp = 0;
  double MaxLossPct = 0;
  double MaxLossPctLite = 0;
  int MaxQty = 0;
  int MaxOptionsQty = 0;
  double MaxDollar = 0;
  double MaxOptionsDollar = 0;
  double AwayValue = 0;
  double OptionsAwayValue = 0;
  int AwayUnit = 0;
  int OptionsAwayUnit = 0;
  int MinAvgDailyVol = 0;
  double SMA = 0;
  double CashAvailable = 0;
};

// The base currency travels only when it differs from "USD" (compared exactly); the account
// record and the account maintenance request share the rule.
template <class T>
bool OrvWriteBaseCurrency(const T& record, CString& out) {
  if (record.BaseCurrency == "USD") return true;
  return OrvAppendText(out, MsgTags::BaseCurrency, record.BaseCurrency);
}
template <class T>
void OrvReadBaseCurrency(T& record, std::string_view value) {
  record.BaseCurrency = CString(value);
}
