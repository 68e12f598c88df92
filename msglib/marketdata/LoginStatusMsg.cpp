/*
 * Writes and reads stations' login states as one flat run of tagged fields: the message's own flag
 * first, then the fields of each item back to back. No marker separates the items, so a Station
 * field is the only boundary. The encoder therefore refuses an item without one, and the decoder
 * starts a new item at each.
 */
#include "msglib/marketdata/LoginStatusMsg.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CLoginStatusMsg> kLoginStatusFields = {
    Field(MsgTags::Reconcile, &CLoginStatusMsg::Reconcile)
        .Send(FieldSend::Always)
        .Read(FlagRead::StartsWithOne),
};

// The station opens an item; the message's decoder handles it.
const CFieldTable<CLoginStatusItem> kItemFields = {
    Field(MsgTags::Station, &CLoginStatusItem::Station).WriteOnly(),
    Field(MsgTags::LoggedIn, &CLoginStatusItem::LoggedIn)
        .Send(FieldSend::Always)
        .Read(FlagRead::StartsWithOne),
    Field(MsgTags::Version, &CLoginStatusItem::Version),
    Field(MsgTags::ProcessType, &CLoginStatusItem::ProcessType),
    Field(MsgTags::CsPid, &CLoginStatusItem::CsPid),
    Field(MsgTags::CsHost, &CLoginStatusItem::CsHost),
    Field(MsgTags::CsIp, &CLoginStatusItem::CsIp),
    Field(MsgTags::CsPort, &CLoginStatusItem::CsPort),
    Field(MsgTags::QcsPid, &CLoginStatusItem::QcsPid),
    Field(MsgTags::QcsHost, &CLoginStatusItem::QcsHost),
    Field(MsgTags::QcsIp, &CLoginStatusItem::QcsIp),
    Field(MsgTags::QcsPort, &CLoginStatusItem::QcsPort),
    Field(MsgTags::Brand, &CLoginStatusItem::Brand),
};

}  // namespace

void CLoginStatusMsg::Clear() {
  Reconcile = false;
  Items.clear();
}

bool CLoginStatusMsg::OrvEncode(CString& out) {
  if (Object.IsEmpty() && !Items.empty() && Items.front()) {
    // A first station ABC gives ABC-S. The name is stored in Object, so a later encode keeps it
    // unless Object is emptied.
    Object = Items.front()->Station + "-S";
  }
  if (!CBaseMsg::OrvEncode(out)) return false;
  out.Str().reserve(out.Str().size() + 80 * Items.size());
  if (!kLoginStatusFields.Encode(*this, out)) return false;
  for (const auto& item : Items) {
    if (!item || item->Station.IsEmpty() || !kItemFields.Encode(*item, out)) return false;
  }
  return OrvFinalEncode(out);
}

bool CLoginStatusMsg::OrvDecode() {
  CLoginStatusItem* current = nullptr;
  return OrvDecodeBody(kLoginStatusFields, [&](CFieldReader& reader) {
    if (reader.Tag() == MsgTags::Station) {
      Items.push_back(std::make_unique<CLoginStatusItem>());
      // The pointer stays good when Items grows, because the vector moves only the owning pointers
      // and not the items themselves.
      current = Items.back().get();
      current->Station.Str().assign(reader.Value());
      return 1;
    }
    // Until a station has come, current is null; a throwaway item then takes the field, so stray
    // fields need no decoding path of their own.
    CLoginStatusItem dropped;
    return kItemFields.Decode(current ? *current : dropped, reader.Tag(), reader.Value()) ? 1 : 0;
  });
}
