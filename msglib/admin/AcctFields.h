#pragma once
// CAcctFields: the record of one trading account, shared by the account list's item and the
// account maintenance request (and the account updates it decodes). Its fields travel in runs:
// the item and the request put fields of their own between them (the request its action,
// masks, origin and list markers, the item its update origin and sequence number), and each
// writes the base currency, whose rule is of its own, itself.

#include <array>
#include <string_view>

#include "msglib/core/FieldCodec.h"
#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"
#include "utility/MsgEnums.h"

struct CAcctFields {
  // The server, back-office account, type codes and the short and long sale rules.
  static auto TypeRun() {
    using F = CAcctFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::ServerId, &F::ServerId),
        Field(MsgTags::BoAcct, &F::BoAcct),
        Field(MsgTags::AcctType, &F::AcctType),
        Field(MsgTags::AcctClass, &F::AcctClass),
        Field(MsgTags::Origin, &F::Origin),
        Field(MsgTags::OatsAcctType, &F::OatsAcctType),
        Field(MsgTags::ShortSaleEnforcement, &F::ShortSaleEnforcement)
            .Default(-1)
            .Send(FieldSend::NonNegative),
        Field(MsgTags::LongSaleEnforcement, &F::LongSaleEnforcement)
            .Default(-1)
            .Send(FieldSend::NonNegative),
    });
  }
  // Commission terms for equities.
  static auto CommissionRun() {
    using F = CAcctFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::CommName, &F::CommName),
        Field(MsgTags::Rate, &F::Rate),
        Field(MsgTags::Unit, &F::Unit),
        Field(MsgTags::Min, &F::Min),
        Field(MsgTags::Max, &F::Max),
        Field(MsgTags::Addition, &F::Addition),
    });
  }
  // Commission terms for options.
  static auto OptionsCommissionRun() {
    using F = CAcctFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::OptionsCommName, &F::OptionsCommName),
        Field(MsgTags::OptionsRate, &F::OptionsRate),
        Field(MsgTags::OptionsUnit, &F::OptionsUnit),
        Field(MsgTags::OptionsMin, &F::OptionsMin),
        Field(MsgTags::OptionsMax, &F::OptionsMax),
        Field(MsgTags::OptionsAddition, &F::OptionsAddition),
    });
  }
  static auto BalanceRun() {
    using F = CAcctFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::Flags, &F::Flags),
        Field(MsgTags::NetLiq, &F::NetLiq).As(RealForm::Digits12),
        Field(MsgTags::MaintExcess, &F::MaintExcess).As(RealForm::Digits12),
    });
  }
  // User fields and equity. The instrument that follows is the class's own: the maintenance
  // request's hides the base message's.
  static auto UserRun() {
    using F = CAcctFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::User1, &F::User1),
        Field(MsgTags::User2, &F::User2),
        Field(MsgTags::User3, &F::User3),
        Field(MsgTags::User4, &F::User4),
        Field(MsgTags::User5, &F::User5),
        Field(MsgTags::Equity, &F::Equity),
    });
  }
  // Loss and balance limits with their actions.
  static auto LossRun() {
    using F = CAcctFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::MaxLoss, &F::MaxLoss),
        Field(MsgTags::MaxLossLite, &F::MaxLossLite),
        Field(MsgTags::MaxLossAction, &F::MaxLossAction).Default('N'),
        Field(MsgTags::MinBal, &F::MinBal),
        Field(MsgTags::MinBalAction, &F::MinBalAction).Default('N'),
        Field(MsgTags::AcctStatus, &F::AcctStatus),
    });
  }
  // The second flag word, notes, multipliers and buying powers.
  static auto BuyingPowerRun() {
    using F = CAcctFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::Flags2, &F::Flags2),
        Field(MsgTags::Notes, &F::Notes),
        Field(MsgTags::GetBuyPower, &F::GetBuyPower),
        Field(MsgTags::DayMulti, &F::DayMulti),
        Field(MsgTags::NightMulti, &F::NightMulti),
        Field(MsgTags::DayBuyPower, &F::DayBuyPower),
        Field(MsgTags::DayBuyPowerLite, &F::DayBuyPowerLite),
        Field(MsgTags::NightBuyPower, &F::NightBuyPower),
        Field(MsgTags::NightBuyPowerLite, &F::NightBuyPowerLite),
        Field(MsgTags::MaxOptionsPos, &F::MaxOptionsPos),
        Field(MsgTags::ExchSurplus, &F::ExchSurplus),
    });
  }
  // The fourth flag word and the loss-from-max-profit rule.
  static auto LmpRun() {
    using F = CAcctFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::Flags4, &F::Flags4),
        Field(MsgTags::LmpAction, &F::LmpAction),
        Field(MsgTags::LmpThreshold, &F::LmpThreshold),
        Field(MsgTags::LmpPercent, &F::LmpPercent),
    });
  }
  // After the base currency: price, order, quantity and dollar limits.
  static auto LimitRun() {
    using F = CAcctFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::MinSymPrice, &F::MinSymPrice),
        Field(MsgTags::MaxSymPrice, &F::MaxSymPrice),
        Field(MsgTags::MaxOpenOrders, &F::MaxOpenOrders),
        Field(MsgTags::MaxOpenOrdersLite, &F::MaxOpenOrdersLite),
        Field(MsgTags::MaxOpenQty, &F::MaxOpenQty),
        Field(MsgTags::DayFloatBp, &F::DayFloatBp),
        Field(MsgTags::NightFloatBp, &F::NightFloatBp),
        Field(MsgTags::MaxLossPct, &F::MaxLossPct),
        Field(MsgTags::MaxLossPctLite, &F::MaxLossPctLite),
        Field(MsgTags::MaxQty, &F::MaxQty),
        Field(MsgTags::MaxOptionsQty, &F::MaxOptionsQty),
        Field(MsgTags::MaxDollar, &F::MaxDollar),
        Field(MsgTags::MaxOptionsDollar, &F::MaxOptionsDollar),
        Field(MsgTags::AwayValue, &F::AwayValue),
        Field(MsgTags::OptionsAwayValue, &F::OptionsAwayValue),
        Field(MsgTags::AwayUnit, &F::AwayUnit),
        Field(MsgTags::OptionsAwayUnit, &F::OptionsAwayUnit),
        Field(MsgTags::LiteMode, &F::LiteMode),
        Field(MsgTags::MinAvgDailyVol, &F::MinAvgDailyVol),
    });
  }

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
  CString UpdateTime;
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
