#include "msglib/admin/AcctMaintRqstMsg.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldRuns.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using T = CAcctMaintRqstMsg;

const CFieldTable<CAcctMaintRqstMsg> kMaintFields = JoinFields<CAcctMaintRqstMsg>({
    Field(MsgTags::Action, &T::Action),
    Field(MsgTags::Acct, &T::Acct),
    Field(MsgTags::OldAcct, &T::OldAcct),
    Field(MsgTags::Description, &T::Description),
    Field(MsgTags::GroupId, &T::GroupId),
    Field(MsgTags::ClearId, &T::ClearId),
    CAcctFields::TypeRun(),
    CAcctFields::CommissionRun(),
    Field(MsgTags::PassThru, &T::PassThru),
    CAcctFields::OptionsCommissionRun(),
    Field(MsgTags::CarryOverPosition, &T::CarryOverPosition),
    Field(MsgTags::ExposureLmt, &T::ExposureLmt),
    Field(MsgTags::HardToBorrow, &T::HardToBorrow),
    Field(MsgTags::BoGroupId, &T::BoGroupId),
    Field(MsgTags::AggregateId, &T::AggregateId),
    Field(MsgTags::FieldMask, &T::FieldMask).Default(536870911).Send(FieldSend::Always),
    Field(MsgTags::FlagsMask, &T::FlagsMask).Default(2147483647).Send(FieldSend::Always),
    CAcctFields::BalanceRun(),
    Field(MsgTags::UpdateFields, &T::UpdateFields),
    Field(MsgTags::NoRouting, &T::NoRouting),
    Field(MsgTags::OriginPid, &T::OriginPid),
    Field(MsgTags::OriginHostName, &T::OriginHostName),
    Field(MsgTags::OriginIp, &T::OriginIp),
    CAcctFields::UserRun(),
    Field(MsgTags::Instrument, &T::Instrument).Default('E'),
    Field(MsgTags::UpdateTime, &T::UpdateTime),
    Field(MsgTags::NoRisk, &T::NoRisk),
    CAcctFields::LossRun(),
    Field(MsgTags::Flags2Mask, &T::Flags2Mask).Default(2147483647).Send(FieldSend::Always),
    CAcctFields::BuyingPowerRun(),
    Field(MsgTags::Flags3Mask, &T::Flags3Mask).Default(268435455).Send(FieldSend::Always),
    Field(MsgTags::Flags3, &T::Flags3),
    Field(MsgTags::Flags4Mask, &T::Flags4Mask).Default(0).Send(FieldSend::Always),
    CAcctFields::LmpRun(),
    CustomField<T>(MsgTags::BaseCurrency, OrvWriteBaseCurrency<T>, OrvReadBaseCurrency<T>),
    CAcctFields::LimitRun(),
    Field(MsgTags::Text, &T::Text),
    Field(MsgTags::SMA, &T::SMA).As(RealForm::Digits12),
    Field(MsgTags::CashAvailable, &T::CashAvailable).As(RealForm::Digits12),
});

}  // namespace

CAcctMaintRqstMsg::CAcctMaintRqstMsg() : CBaseMsg(MsgTypes::AcctMaintRqstMsg) {
  Compressed = true;
  Clear();
  MsgVersion = kDefaultMsgVersion;
}

CAcctMaintRqstMsg::CAcctMaintRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CAcctMaintRqstMsg::Clear() {
  kMaintFields.Clear(*this);
  BaseCurrency = "USD";
  RoutingItems.clear();
  RiskItems.clear();
  MarginTiers.clear();
}

bool CAcctMaintRqstMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, "-ALLACCTS-");
  if (ShortSaleEnforcement == kShortSaleSetsFlag) Flags |= 1;
  CString body;
  return CBaseMsg::OrvEncode(out) && kMaintFields.Encode(*this, body) &&
         OrvEncodeListItems(body, RoutingItems, MsgListTypes::RoutingItem) &&
         OrvEncodeListItems(body, RiskItems, MsgListTypes::RiskItem) &&
         OrvEncodeListItems(body, MarginTiers, MsgListTypes::MarginTierItem) &&
         OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CAcctMaintRqstMsg::OrvDecode() {
  FieldMask = 0;
  FlagsMask = 0;
  Flags2Mask = 0;
  return OrvDecodeCompressedBody(kMaintFields, [this](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    switch (OrvFieldToInt(reader.Value())) {
      case MsgListTypes::RoutingItem:
        return OrvDecodeListItem<CRoutingItem>(reader, RoutingItems) ? 1 : -1;
      case MsgListTypes::RiskItem:
        return OrvDecodeListItem<CRiskItem>(reader, RiskItems) ? 1 : -1;
      case MsgListTypes::MarginTierItem:
        return OrvDecodeListItem<CMarginTierItem>(reader, MarginTiers) ? 1 : -1;
      default:
        return 1;  // another kind starts nothing; what follows is the request's own
    }
  });
}
