/*
 * Codes the locate request, the text answers and the messages that carry the routing table. The
 * request and the answers go through field tables, while the routing table is a flat run of
 * quantity and give-up fields whose order alone tells where an entry starts. The list reply and
 * the maintenance request share that coding through CBulletRoutingTableMsg; the maintenance
 * request only adds a default object name. CBulletRoutingItem has a separate coding for one entry
 * on its own, with different rules for a quantity of 0.
 */
#include "msglib/admin/BulletMsgs.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using Q = CBulletMaintRqstMsg;

const CFieldTable<CBulletMaintRqstMsg> kLocateFields = {
    Field(MsgTags::Acct, &Q::Acct),           Field(MsgTags::Sym, &Q::Sym),
    Field(MsgTags::Locate, &Q::Locate),       Field(MsgTags::LocateBroker, &Q::LocateBroker),
    Field(MsgTags::OriginPid, &Q::OriginPid), Field(MsgTags::OriginHostName, &Q::OriginHostName),
    Field(MsgTags::OriginIp, &Q::OriginIp),
};

const CFieldTable<CBulletTextRplyMsg> kTextFields = {
    Field(MsgTags::Text, &CBulletTextRplyMsg::Text),
};

// A quantity of 0 or less is skipped, yet the result is true, since leaving the field out is not a
// failure.
bool WriteQtyAboveZero(const CBulletRoutingItem& item, CString& out) {
  if (item.Qty > 0) OrvAppendInt(out, MsgTags::Qty, item.Qty);
  return true;
}
void ReadQty(CBulletRoutingItem& item, std::string_view value) { item.Qty = OrvFieldToInt(value); }

const CFieldTable<CBulletRoutingItem> kItemFields = {
    CustomField<CBulletRoutingItem>(MsgTags::Qty, WriteQtyAboveZero, ReadQty),
    Field(MsgTags::Giveup, &CBulletRoutingItem::Giveup),
};

const CFieldTable<CBulletRoutingListRqstMsg> kListRqstFields = {};
const CFieldTable<CBulletRoutingTableMsg> kTableFields = {};

// No tag ends an item: it reads to the end of what it is given.
constexpr int kNoEndTag = -1;
constexpr std::size_t kBulletMsgsReservePerItem = 32;
constexpr const char* kTableObject = "-BULLETDB-";

}  // namespace

CBulletMaintRqstMsg::CBulletMaintRqstMsg() : CBaseMsg(MsgTypes::BulletMaintRqstMsg) {}

CBulletMaintRqstMsg::CBulletMaintRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CBulletMaintRqstMsg::Clear() { kLocateFields.Clear(*this); }

bool CBulletMaintRqstMsg::OrvEncode(CString& out) {
  // The name is stored in Object, so encoding the same message again after Acct changes keeps the
  // first name.
  OrvDefaultObject(Object, Acct);
  return CBaseMsg::OrvEncode(out) && kLocateFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CBulletMaintRqstMsg::OrvDecode() { return OrvDecodeBody(kLocateFields); }

CBulletTextRplyMsg::CBulletTextRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CBulletTextRplyMsg::Clear() { kTextFields.Clear(*this); }

bool CBulletTextRplyMsg::OrvEncode(CString& out) {
  return CBaseMsg::OrvEncode(out) && kTextFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CBulletTextRplyMsg::OrvDecode() { return OrvDecodeBody(kTextFields); }

int CBulletRoutingItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kItemFields, out);
}

int CBulletRoutingItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kItemFields, text, OrvTextEnd(text, end), kDefaultMaxValueLen,
                             kNoEndTag);
}

CBulletRoutingListRqstMsg::CBulletRoutingListRqstMsg()
    : CBaseMsg(MsgTypes::BulletRoutingListRqstMsg) {}

// There is no Clear, as the class adds no fields of its own.
CBulletRoutingListRqstMsg::CBulletRoutingListRqstMsg(CBaseMsg* received) { TransferData(received); }

bool CBulletRoutingListRqstMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, kTableObject);
  return CBaseMsg::OrvEncode(out) && OrvFinalEncode(out);
}

bool CBulletRoutingListRqstMsg::OrvDecode() {
  // The table is empty, so the callback has to claim the station field itself.
  return OrvDecodeBody(kListRqstFields,
                       [](CFieldReader& reader) { return reader.Tag() == MsgTags::Station; });
}

CBulletRoutingTableMsg::CBulletRoutingTableMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CBulletRoutingTableMsg::Clear() { Entries.clear(); }

bool CBulletRoutingTableMsg::OrvEncode(CString& out) {
  CString body;
  body.Str().reserve(Entries.size() * kBulletMsgsReservePerItem);
  for (const auto& entry : Entries) {
    // Qty is written even when 0, because the reader opens an entry at each Qty. Take (5, "X")
    // then (0, "Y"): without the second Qty, "Y" would land on the first entry and replace "X".
    // The item's own OrvEncode skips 0, so it cannot be used here.
    OrvAppendInt(body, MsgTags::Qty, entry->Qty);
    if (!OrvAppendText(body, MsgTags::Giveup, entry->Giveup)) return false;
  }
  return CBaseMsg::OrvEncode(out) && OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CBulletRoutingTableMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kTableFields, [this](CFieldReader& reader) {
    if (reader.Tag() == MsgTags::Qty) {
      // Entries are added to those already held; call Clear before decoding into a used object.
      Entries.push_back(std::make_unique<CBulletRoutingItem>());
      Entries.back()->Qty = OrvFieldToInt(reader.Value());
      return 1;
    }
    if (reader.Tag() != MsgTags::Giveup) return 0;
    if (!Entries.empty()) Entries.back()->Giveup = CString(reader.Value());
    return 1;
  });
}

bool CBulletRoutingMaintRqstMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, kTableObject);
  return CBulletRoutingTableMsg::OrvEncode(out);
}
