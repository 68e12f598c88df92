/*
 * Turns top-ten requests, replies and updates into tagged text and back. One field table for each
 * kind of body ties tags to members, and clearing, encoding and decoding all run from it. Encoding
 * does the base part, then the body, then OrvFinalEncode, and stops at the first step that fails.
 */
#include "msglib/marketdata/TopTenMsgs.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CTopTenRqstMsg> kTopTenRqstFields = {
    Field(MsgTags::Sym, &CTopTenRqstMsg::Sym),
    Field(MsgTags::Registering, &CTopTenRqstMsg::Registering).Default(2),
    Field(MsgTags::SnapQuote, &CTopTenRqstMsg::SnapQuote),
};

bool WriteSymList(const CTopTenListMsg& m, CString& out) {
  for (const CString& sym : m.SymList) {
    if (!OrvAppendText(out, MsgTags::SymList, sym.Str())) return false;
  }
  return true;
}
// Each SymList tag adds one entry, so the order on the wire becomes the rank order.
void ReadSymList(CTopTenListMsg& m, std::string_view value) { m.SymList.emplace_back(value); }

const CFieldTable<CTopTenListMsg> kTopTenListFields = {
    Field(MsgTags::Sym, &CTopTenListMsg::Sym),
    Field(MsgTags::Exch, &CTopTenListMsg::Exch),
    CustomField<CTopTenListMsg>(MsgTags::SymList, WriteSymList, ReadSymList),
};

}  // namespace

CTopTenRqstMsg::CTopTenRqstMsg() : CBaseMsg(MsgTypes::TopTenRqstMsg) {
  Clear();
  Object = "-QUOTES-";
}

CTopTenRqstMsg::CTopTenRqstMsg(CBaseMsg* received) {
  TransferData(received);
  // Resets only the three members in the table, so it can't undo what TransferData put into the
  // base.
  Clear();
}

void CTopTenRqstMsg::Clear() { kTopTenRqstFields.Clear(*this); }

bool CTopTenRqstMsg::OrvEncode(CString& out) {
  if (Object.IsEmpty()) Object = "-QUOTES-";
  return CBaseMsg::OrvEncode(out) && kTopTenRqstFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CTopTenRqstMsg::OrvDecode() { return OrvDecodeBody(kTopTenRqstFields); }

void CTopTenListMsg::Clear() {
  kTopTenListFields.Clear(*this);
  // The table knows SymList only through its write and read functions, so the vector is emptied
  // here.
  SymList.clear();
}

bool CTopTenListMsg::OrvEncode(CString& out) {
  return CBaseMsg::OrvEncode(out) && kTopTenListFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CTopTenListMsg::OrvDecode() { return OrvDecodeBody(kTopTenListFields); }

CTopTenRplyMsg::CTopTenRplyMsg(CBaseMsg* received) : CTopTenListMsg(MsgTypes::Unknown) {
  TransferData(received);
}

CTopTenMsg::CTopTenMsg(CBaseMsg* received) : CTopTenListMsg(MsgTypes::Unknown) {
  TransferData(received);
}

bool CTopTenMsg::OrvEncode(CString& out) {
  // The name stays in Object, so a message reused with another Sym keeps the first name unless
  // Object is emptied.
  if (Object.IsEmpty()) Object = Sym;
  return CTopTenListMsg::OrvEncode(out);
}
