/*
 * Codes commission schedule entries, the list messages that carry them and the maintenance
 * messages that change one. Each class has a field table that drives its coding, so a field added
 * to a class needs its table line too. The list reply and both maintenance messages build their
 * fields in a separate body, which OrvAppendBody then adds to the message, and read it back with
 * OrvDecodeCompressedBody; the list request writes straight into the output. The mask values
 * differ between a new maintenance request and one decoded without them.
 */
#include "msglib/admin/CommMsgs.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using I = CCommItem;
using R = CCommMaintRplyMsg;

// Only the entry reads PassThru from "1" alone; the maintenance messages take any value.
const CFieldTable<CCommItem> kCommMsgsItemFields = {
    Field(MsgTags::CommName, &I::CommName),
    Field(MsgTags::CommGroupId, &I::CommGroupId),
    Field(MsgTags::Description, &I::Description),
    Field(MsgTags::Rate, &I::Rate),
    Field(MsgTags::Unit, &I::Unit),
    Field(MsgTags::Min, &I::Min),
    Field(MsgTags::Max, &I::Max),
    Field(MsgTags::Addition, &I::Addition),
    Field(MsgTags::PassThru, &I::PassThru).Read(FlagRead::EqualsOne),
    Field(MsgTags::Flags, &I::Flags),
};

// Both masks are sent whatever their value, since the decoder takes a missing mask as 0 and not as
// the default: a FlagsMask of 3 left out would read back as 0. Clear puts the defaults 1 and 3
// back.
const CFieldTable<CCommMaintRqstMsg> kMaintRqstFields = {
    Field(MsgTags::Action, &CCommMaintRqstMsg::Action),
    Field(MsgTags::CommName, &CCommMaintRqstMsg::CommName),
    Field(MsgTags::CommGroupId, &CCommMaintRqstMsg::CommGroupId),
    Field(MsgTags::Description, &CCommMaintRqstMsg::Description),
    Field(MsgTags::Rate, &CCommMaintRqstMsg::Rate),
    Field(MsgTags::Unit, &CCommMaintRqstMsg::Unit),
    Field(MsgTags::Min, &CCommMaintRqstMsg::Min),
    Field(MsgTags::Max, &CCommMaintRqstMsg::Max),
    Field(MsgTags::Addition, &CCommMaintRqstMsg::Addition),
    Field(MsgTags::PassThru, &CCommMaintRqstMsg::PassThru),
    Field(MsgTags::FieldMask, &CCommMaintRqstMsg::FieldMask)
        .Default(CCommMaintRqstMsg::kDefaultFieldMask)
        .Send(FieldSend::Always),
    Field(MsgTags::FlagsMask, &CCommMaintRqstMsg::FlagsMask)
        .Default(CCommMaintRqstMsg::kDefaultFlagsMask)
        .Send(FieldSend::Always),
    Field(MsgTags::Flags, &CCommMaintRqstMsg::Flags),
    Field(MsgTags::OriginPid, &CCommMaintRqstMsg::OriginPid),
    Field(MsgTags::OriginHostName, &CCommMaintRqstMsg::OriginHostName),
    Field(MsgTags::OriginIp, &CCommMaintRqstMsg::OriginIp),
};

const CFieldTable<CCommMaintRplyMsg> kMaintRplyFields = {
    Field(MsgTags::Result, &R::Result),
    Field(MsgTags::Action, &R::Action),
    Field(MsgTags::CommName, &R::CommName),
    Field(MsgTags::CommGroupId, &R::CommGroupId),
    Field(MsgTags::Description, &R::Description),
    Field(MsgTags::Rate, &R::Rate),
    Field(MsgTags::Unit, &R::Unit),
    Field(MsgTags::Min, &R::Min),
    Field(MsgTags::Max, &R::Max),
    Field(MsgTags::Addition, &R::Addition),
    Field(MsgTags::PassThru, &R::PassThru),
    Field(MsgTags::Flags, &R::Flags),
    Field(MsgTags::Text, &R::Text),
};

const CFieldTable<CCommListRqstMsg> kCommMsgsListRqstFields = {
    Field(MsgTags::Station, &CCommListRqstMsg::Station),
};
const CFieldTable<CCommListRplyMsg> kListRplyFields = {
    Field(MsgTags::Station, &CCommListRplyMsg::Station),
};

// An estimate, not a limit: 100 entries reserve 6,400 characters, and longer ones make the text
// grow.
constexpr std::size_t kCommMsgsReservePerItem = 64;

}  // namespace

int CCommItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kCommMsgsItemFields, out);
}

int CCommItem::OrvDecode(const char* text, const char* end) {
  // OrvTextEnd supplies the NUL as the end when the caller passes none, so a null end is allowed
  // for NUL-terminated text.
  return OrvDecodeItemFields(*this, kCommMsgsItemFields, text, OrvTextEnd(text, end));
}

CCommListRqstMsg::CCommListRqstMsg() : CBaseMsg(MsgTypes::CommListRqstMsg) {}

CCommListRqstMsg::CCommListRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CCommListRqstMsg::Clear() { kCommMsgsListRqstFields.Clear(*this); }

bool CCommListRqstMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, Station + "-S");
  return CBaseMsg::OrvEncode(out) && kCommMsgsListRqstFields.Encode(*this, out) &&
         OrvFinalEncode(out);
}

bool CCommListRqstMsg::OrvDecode() { return OrvDecodeBody(kCommMsgsListRqstFields); }

CCommListRplyMsg::CCommListRplyMsg() : CBaseMsg(MsgTypes::CommListRplyMsg) { Compressed = true; }

CCommListRplyMsg::CCommListRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

// Compressed is left as it is, so emptying a reply for reuse does not change how it is to be sent.
void CCommListRplyMsg::Clear() {
  kListRplyFields.Clear(*this);
  CommItems.clear();
}

bool CCommListRplyMsg::OrvEncode(CString& out) {
  CString body;
  body.Str().reserve(CommItems.size() * kCommMsgsReservePerItem);
  return CBaseMsg::OrvEncode(out) && kListRplyFields.Encode(*this, body) &&
         OrvEncodeListItems(body, CommItems, MsgListTypes::CommItem) &&
         OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CCommListRplyMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kListRplyFields, [this](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    // An entry that fails to read gives -1, which fails the whole decode, while the 0 above hands
    // a tag back as not taken.
    return OrvDecodeListItem<CCommItem>(reader, CommItems) ? 1 : -1;
  });
}

CCommMaintRqstMsg::CCommMaintRqstMsg() : CBaseMsg(MsgTypes::CommMaintRqstMsg) {}

CCommMaintRqstMsg::CCommMaintRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CCommMaintRqstMsg::Clear() { kMaintRqstFields.Clear(*this); }

bool CCommMaintRqstMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, "-ALLCOMMS-");
  CString body;
  return CBaseMsg::OrvEncode(out) && kMaintRqstFields.Encode(*this, body) &&
         OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CCommMaintRqstMsg::OrvDecode() {
  // These run before the fields are read and undo the defaults the constructor or Clear set. A
  // frame with only FieldMask 1 thus ends with FieldMask 1 and FlagsMask 0, not 3; zeroing after
  // the decode would wipe what was received.
  FieldMask = 0;
  FlagsMask = 0;
  return OrvDecodeCompressedBody(kMaintRqstFields, [](CFieldReader&) { return 0; });
}

CCommMaintRplyMsg::CCommMaintRplyMsg() : CBaseMsg(MsgTypes::CommMaintRplyMsg) {}

CCommMaintRplyMsg::CCommMaintRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CCommMaintRplyMsg::Clear() { kMaintRplyFields.Clear(*this); }

bool CCommMaintRplyMsg::OrvEncode(CString& out) {
  CString body;
  return CBaseMsg::OrvEncode(out) && kMaintRplyFields.Encode(*this, body) &&
         OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CCommMaintRplyMsg::OrvDecode() {
  // The callback takes no tag: the table covers the reply's fields, and there are no list items to
  // read.
  return OrvDecodeCompressedBody(kMaintRplyFields, [](CFieldReader&) { return 0; });
}
