/*
 * Encodes and decodes the station configuration message. One table joins the runs shared with the
 * other station messages and this message's own fields; the name/value pairs follow as bare Key
 * and Value fields. Encoding gathers everything in a separate body before the base part is
 * written, and decoding rebuilds the pairs from the order of the fields.
 */
#include "msglib/admin/StationConfigMsg.h"

#include "msglib/core/FieldRuns.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using BitSetText = CStationFields::BitSetText;

const CFieldTable<CStationConfigMsg> kConfigFields = JoinFields<CStationConfigMsg>({
    Field(MsgTags::Station, &CStationConfigMsg::Station),
    CStationConfigMsg::PermissionRun(BitSetText::Unsigned),
    Field(MsgTags::Chart, &CStationConfigMsg::Chart),
    Field(MsgTags::EqQtyLmt, &CStationConfigMsg::EqQtyLmt),
    Field(MsgTags::EqDollarLmt, &CStationConfigMsg::EqDollarLmt).As(RealForm::Digits10Plain),
    Field(MsgTags::SymbolLimit, &CStationConfigMsg::SymbolLimit),
    CStationConfigMsg::BitSet(MsgTags::RegionFlags, &CStationConfigMsg::RegionFlags,
                              BitSetText::Signed),
    Field(MsgTags::LiteMode, &CStationConfigMsg::LiteMode),
    Field(MsgTags::SymbolLimitLite, &CStationConfigMsg::SymbolLimitLite),
    Field(MsgTags::MaxWndPerType, &CStationConfigMsg::MaxWndPerType),
    Field(MsgTags::ExpireDateScanner, &CStationConfigMsg::ExpireDateScanner),
    CStationConfigMsg::ProfileRun(),
});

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
  // Building the body apart from out means that a bad field or pair fails before anything has been
  // appended to out.
  CString body;
  if (!kConfigFields.Encode(*this, body)) return false;
  for (const auto& item : ConfigItems) {
    if (item->Key.IsEmpty() || item->OrvEncode(body) < 0) return false;
  }
  return CBaseMsg::OrvEncode(out) && OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CStationConfigMsg::OrvDecode() {
  // Points at the last pair still waiting for its Value. It stays valid while ConfigItems grows,
  // because the vector moves the owning pointers and not the pairs themselves.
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
      // Closing the pair makes the first Value win: Key A, Value 1, Value 2 leaves A with 1. Key
      // A, Key B, Value 1 leaves A empty and gives 1 to B.
      pending = nullptr;
      return 1;
    }
    return 0;
  });
}

void CStationConfigMsg::AddStationConfigItem(std::unique_ptr<CStationConfigItem> item) {
  // A null is dropped because OrvEncode dereferences every entry.
  if (item) ConfigItems.push_back(std::move(item));
}
