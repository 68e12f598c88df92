/*
 * Encodes and decodes the symbol requests and replies. The replies share two templates:
 * EncodeReply writes the message's own fields and then its CSymItem list into one body, and
 * DecodeReply sends table fields to the table and list openings to the item decoder. A reply
 * differs only in its table and in the room it reserves. Requests skip the separate body and
 * append their fields, if they have some, directly.
 */
#include "msglib/marketdata/SymbolMsgs.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CSymLookupRqstMsg> kLookupRqstFields = {
    Field(MsgTags::Text, &CSymLookupRqstMsg::Text),
    Field(MsgTags::Type, &CSymLookupRqstMsg::Type),
};

// Clear, encoding and decoding all work from this table, so a field added here takes part in all
// three.
const CFieldTable<CSymLookupRplyMsg> kLookupRplyFields = {
    Field(MsgTags::Text, &CSymLookupRplyMsg::Text),
    Field(MsgTags::Type, &CSymLookupRplyMsg::Type),
};

// Writes one Sym field for each symbol, in order; the first append that fails ends the whole
// encode.
bool WriteFuturesSymbols(const CFuturesSymListRplyMsg& m, CString& out) {
  for (const CString& sym : m.Symbols) {
    if (!OrvAppendText(out, MsgTags::Sym, sym.Str())) return false;
  }
  return true;
}
void ReadFuturesSymbol(CFuturesSymListRplyMsg& m, std::string_view value) {
  m.Symbols.emplace_back(value);
}

const CFieldTable<CFuturesSymListRplyMsg> kFuturesRplyFields = {
    CustomField<CFuturesSymListRplyMsg>(MsgTags::Sym, WriteFuturesSymbols, ReadFuturesSymbol),
};

// Items open with 25=29~ and close with 26=29~.
bool AppendSymItems(CString& body, const CSymItemList& items) {
  return OrvEncodeListItems(body, items, MsgListTypes::SymItem);
}

// `room` only reserves space and limits nothing. The table's fields go ahead of the items, which
// matters for the futures list: its symbols and the items both use the Sym tag, and the field that
// opens an item separates them.
template <class T>
bool EncodeReply(T& m, CString& out, const CFieldTable<T>& table, std::size_t room) {
  // The qualified name bypasses the virtual call. A plain m.OrvEncode(out) would reach the
  // override that called this template and recurse without end.
  if (!m.CBaseMsg::OrvEncode(out)) return false;
  CString body;
  body.Str().reserve(room);
  return table.Encode(m, body) && AppendSymItems(body, m.SymItems) &&
         m.OrvAppendBody(out, body.Str()) && m.OrvFinalEncode(out);
}

template <class T>
bool DecodeReply(T& m, const CFieldTable<T>& table) {
  // Called for a tag the table does not take: 0 means not handled here, 1 an item read, -1 a
  // failure. Each list opening brings one call and so one item.
  return m.OrvDecodeCompressedBody(table, [&m](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    return OrvDecodeListItem<CSymItem>(reader, m.SymItems) ? 1 : -1;
  });
}

}  // namespace

bool CSymInfoRqstMsg::OrvEncode(CString& out) {
  // Replaces whatever the caller set, unlike the other requests here, which fill in only an empty
  // Object.
  Object = "-SYMINFO-";
  return CBaseMsg::OrvEncode(out) && OrvFinalEncode(out);
}
bool CSymInfoRqstMsg::OrvDecode() { return OrvDecodeBody(NoFields<CSymInfoRqstMsg>()); }

bool CSymInfoRplyMsg::OrvEncode(CString& out) {
  return EncodeReply(*this, out, NoFields<CSymInfoRplyMsg>(), 40 * SymItems.size());
}
bool CSymInfoRplyMsg::OrvDecode() { return DecodeReply(*this, NoFields<CSymInfoRplyMsg>()); }

void CSymLookupRqstMsg::Clear() { kLookupRqstFields.Clear(*this); }
bool CSymLookupRqstMsg::OrvEncode(CString& out) {
  if (Object.IsEmpty()) Object = "-QUOTES-";
  return CBaseMsg::OrvEncode(out) && kLookupRqstFields.Encode(*this, out) && OrvFinalEncode(out);
}
bool CSymLookupRqstMsg::OrvDecode() { return OrvDecodeBody(kLookupRqstFields); }

void CSymLookupRplyMsg::Clear() {
  kLookupRplyFields.Clear(*this);
  // The items are not in the table, so they are emptied separately; pointers to them dangle
  // afterwards.
  SymItems.clear();
}
bool CSymLookupRplyMsg::OrvEncode(CString& out) {
  // Ten items, for example, reserve 64 + 100 * 10 = 1064 characters.
  return EncodeReply(*this, out, kLookupRplyFields, 64 + 100 * SymItems.size());
}
bool CSymLookupRplyMsg::OrvDecode() { return DecodeReply(*this, kLookupRplyFields); }

bool CFuturesSymListRqstMsg::OrvEncode(CString& out) {
  if (Object.IsEmpty()) Object = "-CMEFQUOTE-";
  return CBaseMsg::OrvEncode(out) && OrvFinalEncode(out);
}
bool CFuturesSymListRqstMsg::OrvDecode() {
  return OrvDecodeBody(NoFields<CFuturesSymListRqstMsg>());
}

bool CFuturesSymListRplyMsg::OrvEncode(CString& out) {
  return EncodeReply(*this, out, kFuturesRplyFields, 100 * SymItems.size() + 10 * Symbols.size());
}
bool CFuturesSymListRplyMsg::OrvDecode() { return DecodeReply(*this, kFuturesRplyFields); }
