/*
 * Codes the request for a station's symbols and the reply that lists them. The reply's items have
 * no begin or end fields, so the encoder writes them one after another and the decoder uses the
 * Station field as the boundary. The current item is simply the last one in SymItems.
 */
#include "msglib/admin/StationSymListMsgs.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

// Station has to stay the first row. Rows are written in this order, and a field written ahead of
// Station would be read into the item before.
const CFieldTable<CStationSymItem> kStationSymListMsgsItemFields = {
    Field(MsgTags::Station, &CStationSymItem::Station),
    Field(MsgTags::Sym, &CStationSymItem::Sym),
    Field(MsgTags::PrimeBkr, &CStationSymItem::PrimeBkr),
    Field(MsgTags::Flags, &CStationSymItem::Flags),
};
const CFieldTable<CStationSymListRqstMsg> kStationSymListMsgsRqstFields = {
    Field(MsgTags::Station, &CStationSymListRqstMsg::Station),
};
// The reply has no fields besides its items, yet the shared decoder still takes a table.
const CFieldTable<CStationSymListRplyMsg> kStationSymListMsgsRplyFields = {};

// A rough size per item, not a limit: 4 items reserve 100 characters, and longer ones just make
// the string grow.
constexpr std::size_t kStationSymListMsgsReservePerItem = 25;

}  // namespace

CStationSymListRqstMsg::CStationSymListRqstMsg() : CBaseMsg(MsgTypes::StationSymListRqstMsg) {}

CStationSymListRqstMsg::CStationSymListRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CStationSymListRqstMsg::Clear() { kStationSymListMsgsRqstFields.Clear(*this); }

bool CStationSymListRqstMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, "-STATIONSYMLIST-");
  return CBaseMsg::OrvEncode(out) && kStationSymListMsgsRqstFields.Encode(*this, out) &&
         OrvFinalEncode(out);
}

bool CStationSymListRqstMsg::OrvDecode() { return OrvDecodeBody(kStationSymListMsgsRqstFields); }

CStationSymListRplyMsg::CStationSymListRplyMsg() : CBaseMsg(MsgTypes::StationSymListRplyMsg) {
  Compressed = true;
}

CStationSymListRplyMsg::CStationSymListRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CStationSymListRplyMsg::Clear() { SymItems.clear(); }

bool CStationSymListRplyMsg::OrvEncode(CString& out) {
  CString body;
  body.Str().reserve(SymItems.size() * kStationSymListMsgsReservePerItem);
  for (const auto& item : SymItems) {
    // Items gather in a local body first, so a refused item returns before out is touched.
    if (item->Station.IsEmpty() || !kStationSymListMsgsItemFields.Encode(*item, body)) return false;
  }
  return CBaseMsg::OrvEncode(out) && OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CStationSymListRplyMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kStationSymListMsgsRplyFields, [this](CFieldReader& reader) {
    if (reader.Tag() == MsgTags::Station) {
      SymItems.push_back(std::make_unique<CStationSymItem>());
      SymItems.back()->Station = CString(reader.Value());
      return 1;
    }
    CStationSymItem dropped;
    // Before the first Station, fields decode into a temporary. They count as handled but end up
    // in no item.
    CStationSymItem& current = SymItems.empty() ? dropped : *SymItems.back();
    return kStationSymListMsgsItemFields.Decode(current, reader.Tag(), reader.Value()) ? 1 : 0;
  });
}
