#include "msglib/admin/StationConfigMsg.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using T = CStationConfigMsg;

const CFieldTable<CStationConfigMsg> kConfigFields = {
    Field(MsgTags::Station, &T::Station),
    Field(MsgTags::QuoteEntitlement0, &T::QuoteEntitlement0).Unsigned(),
    Field(MsgTags::QuoteEntitlement1, &T::QuoteEntitlement1).Unsigned(),
    Field(MsgTags::QuoteEntitlement2, &T::QuoteEntitlement2).Unsigned(),
    Field(MsgTags::QuoteEntitlement3, &T::QuoteEntitlement3).Unsigned(),
    Field(MsgTags::Features, &T::Features).Unsigned(),
    Field(MsgTags::Features2, &T::Features2).Unsigned(),
    Field(MsgTags::Features3, &T::Features3).Unsigned(),
    Field(MsgTags::Features4, &T::Features4).Unsigned(),
    Field(MsgTags::Features5, &T::Features5).Unsigned(),
    Field(MsgTags::Features6, &T::Features6).Unsigned(),
    Field(MsgTags::Features7, &T::Features7).Unsigned(),
    Field(MsgTags::Features8, &T::Features8).Unsigned(),
    Field(MsgTags::Chart, &T::Chart),
    Field(MsgTags::EqQtyLmt, &T::EqQtyLmt),
    Field(MsgTags::EqDollarLmt, &T::EqDollarLmt).As(RealForm::Digits10Plain),
    Field(MsgTags::SymbolLimit, &T::SymbolLimit),
    Field(MsgTags::RegionFlags, &T::RegionFlags),
    Field(MsgTags::LiteMode, &T::LiteMode),
    Field(MsgTags::SymbolLimitLite, &T::SymbolLimitLite),
    Field(MsgTags::MaxWndPerType, &T::MaxWndPerType),
    Field(MsgTags::ExpireDateScanner, &T::ExpireDateScanner),
    Field(MsgTags::TaxCode, &T::TaxCode),
    Field(MsgTags::Name, &T::Name),
    Field(MsgTags::Email, &T::Email),
    Field(MsgTags::City, &T::City),
    Field(MsgTags::State, &T::State),
    Field(MsgTags::Country, &T::Country),
    Field(MsgTags::EqpUserName, &T::EqpUserName),
    Field(MsgTags::EqpPassword, &T::EqpPassword),
    Field(MsgTags::EqpUserGroup, &T::EqpUserGroup),
    Field(MsgTags::EqpIp, &T::EqpIp),
    Field(MsgTags::EqpPort, &T::EqpPort),
};

}  // namespace

CStationConfigMsg::CStationConfigMsg() : CBaseMsg(MsgTypes::StationConfigMsg) {}

CStationConfigMsg::CStationConfigMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CStationConfigMsg::Clear() {
  kConfigFields.Clear(*this);
  ConfigItems.clear();
  m_pos = kNoListPosition;
}

bool CStationConfigMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, Station + "-S");
  CString body;
  if (!kConfigFields.Encode(*this, body)) return false;
  for (const auto& item : ConfigItems) {
    if (item->Key.IsEmpty() || item->OrvEncode(body) < 0) return false;
  }
  return CBaseMsg::OrvEncode(out) && OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CStationConfigMsg::OrvDecode() {
  CStationConfigItem* pending = nullptr;
  return OrvDecodeCompressedBody(kConfigFields, [this, &pending](CFieldReader& reader) {
    if (reader.Tag() == MsgTags::Key) {
      auto item = std::make_unique<CStationConfigItem>();
      item->Key = CString(reader.Value());
      pending = item.get();
      ConfigItems.push_back(std::move(item));
      return 1;
    }
    if (reader.Tag() == MsgTags::Value) {
      if (pending) pending->Value = CString(reader.Value());
      pending = nullptr;
      return 1;
    }
    return 0;
  });
}

void CStationConfigMsg::AddStationConfigItem(std::unique_ptr<CStationConfigItem> item) {
  if (item) ConfigItems.push_back(std::move(item));
}
