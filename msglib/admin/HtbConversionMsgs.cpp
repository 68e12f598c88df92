/*
 * Codes the two exchanges as tagged text fields, driven by one field table per message. The same
 * table resets the members in Clear, writes them behind the routing part in OrvEncode and matches
 * received tags in OrvDecode. The list names of the hard-to-borrow reply are the exception: they
 * repeat, so Clear, OrvEncode and OrvDecode each handle them beside the table.
 */
#include "msglib/admin/HtbConversionMsgs.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using HQ = CHtbMaintRqstMsg;
using HR = CHtbMaintRplyMsg;
using CQ = CConversionMaintRqstMsg;

// A member added to the class needs a row here as well; without one it is neither reset, sent nor
// read.
const CFieldTable<CHtbMaintRqstMsg> kHtbRqstFields = {
    Field(MsgTags::Action, &HQ::Action),     Field(MsgTags::Station, &HQ::Station),
    Field(MsgTags::ListName, &HQ::ListName), Field(MsgTags::Sym, &HQ::Sym),
    Field(MsgTags::PosLmt, &HQ::PosLmt),     Field(MsgTags::LocateBroker, &HQ::LocateBroker),
};

// ListNames has no row because a row stands for a single member, while that tag may occur many
// times.
const CFieldTable<CHtbMaintRplyMsg> kHtbRplyFields = {
    Field(MsgTags::Result, &HR::Result), Field(MsgTags::Action, &HR::Action),
    Field(MsgTags::Text, &HR::Text),     Field(MsgTags::Sym, &HR::Sym),
    Field(MsgTags::PosLmt, &HR::PosLmt), Field(MsgTags::LocateBroker, &HR::LocateBroker),
};

const CFieldTable<CConversionMaintRqstMsg> kConvRqstFields = {
    Field(MsgTags::Acct, &CQ::Acct),
    Field(MsgTags::Sym, &CQ::Sym),
    Field(MsgTags::Conversion, &CQ::Conversion),
    Field(MsgTags::OriginPid, &CQ::OriginPid),
    Field(MsgTags::OriginHostName, &CQ::OriginHostName),
    Field(MsgTags::OriginIp, &CQ::OriginIp),
};

const CFieldTable<CConversionMaintRplyMsg> kConvRplyFields = {
    Field(MsgTags::Text, &CConversionMaintRplyMsg::Text),
};

}  // namespace

CHtbMaintRqstMsg::CHtbMaintRqstMsg() : CBaseMsg(MsgTypes::HtbMaintRqstMsg) {}

CHtbMaintRqstMsg::CHtbMaintRqstMsg(CBaseMsg* received) {
  // The order matters little to the routing data, since Clear resets only the members in the
  // table.
  TransferData(received);
  Clear();
}

void CHtbMaintRqstMsg::Clear() { kHtbRqstFields.Clear(*this); }

bool CHtbMaintRqstMsg::OrvEncode(CString& out) {
  return CBaseMsg::OrvEncode(out) && kHtbRqstFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CHtbMaintRqstMsg::OrvDecode() { return OrvDecodeBody(kHtbRqstFields); }

CHtbMaintRplyMsg::CHtbMaintRplyMsg() : CBaseMsg(MsgTypes::HtbMaintRplyMsg) {}

CHtbMaintRplyMsg::CHtbMaintRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CHtbMaintRplyMsg::Clear() {
  kHtbRplyFields.Clear(*this);
  // Without this, decoding into a used message would add the new names to the old ones, because
  // OrvDecode only appends.
  ListNames.clear();
}

bool CHtbMaintRplyMsg::OrvEncode(CString& out) {
  // The chain stops at the first step that fails, so OrvFinalEncode runs only on a complete
  // message.
  return CBaseMsg::OrvEncode(out) && kHtbRplyFields.Encode(*this, out) &&
         OrvAppendTextList(out, MsgTags::ListName, ListNames) && OrvFinalEncode(out);
}

bool CHtbMaintRplyMsg::OrvDecode() {
  return OrvDecodeBody(kHtbRplyFields, [this](CFieldReader& reader) {
    // A 0 tells the body decoder that the tag was not taken here, a 1 that it was.
    if (reader.Tag() != MsgTags::ListName) return 0;
    // Names are kept in the order received, duplicates included.
    ListNames.emplace_back(reader.Value());
    return 1;
  });
}

CConversionMaintRqstMsg::CConversionMaintRqstMsg() : CBaseMsg(MsgTypes::ConversionMaintRqstMsg) {}

CConversionMaintRqstMsg::CConversionMaintRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CConversionMaintRqstMsg::Clear() { kConvRqstFields.Clear(*this); }

bool CConversionMaintRqstMsg::OrvEncode(CString& out) {
  // Has to come before CBaseMsg::OrvEncode, which writes the routing part. An object name already
  // set is kept.
  OrvDefaultObject(Object, Acct);
  return CBaseMsg::OrvEncode(out) && kConvRqstFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CConversionMaintRqstMsg::OrvDecode() { return OrvDecodeBody(kConvRqstFields); }

CConversionMaintRplyMsg::CConversionMaintRplyMsg() : CBaseMsg(MsgTypes::ConversionMaintRplyMsg) {}

CConversionMaintRplyMsg::CConversionMaintRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CConversionMaintRplyMsg::Clear() { kConvRplyFields.Clear(*this); }

bool CConversionMaintRplyMsg::OrvEncode(CString& out) {
  return CBaseMsg::OrvEncode(out) && kConvRplyFields.Encode(*this, out) && OrvFinalEncode(out);
}

// A body without the text field leaves Text as Clear set it.
bool CConversionMaintRplyMsg::OrvDecode() { return OrvDecodeBody(kConvRplyFields); }
