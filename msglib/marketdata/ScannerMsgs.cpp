/*
 * Encodes and decodes the scanner requests and replies as text messages. Requests append their
 * fields, if they have some, straight behind the base part. Replies first gather a body in a
 * string of its own, hand it to OrvAppendBody, and are read back through the compressed-body
 * decoder. Each encoder stops at the first step that fails, so `out` may then hold part of a
 * message.
 */
#include "msglib/marketdata/ScannerMsgs.h"

#include "msglib/core/FieldTable.h"
#include "msglib/marketdata/ReplyItems.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CScannerRqstMsg> kScannerRqstFields = {
    Field(MsgTags::Registering, &CScannerRqstMsg::Registering).Default(2),
};

// Three symbols become three Sym fields in vector order, and ReadScannerSymbol adds one entry for
// each field, so order and duplicates survive the trip.
bool WriteScannerSymbols(const CScannerListRplyMsg& m, CString& out) {
  for (const CString& sym : m.Symbols) {
    if (!OrvAppendText(out, MsgTags::Sym, sym.Str())) return false;
  }
  return true;
}
void ReadScannerSymbol(CScannerListRplyMsg& m, std::string_view value) {
  m.Symbols.emplace_back(value);
}

const CFieldTable<CScannerListRplyMsg> kScannerListRplyFields = {
    CustomField<CScannerListRplyMsg>(MsgTags::Sym, WriteScannerSymbols, ReadScannerSymbol),
};

}  // namespace

bool CScannerRqstMsg::OrvEncode(CString& out) {
  if (Object.IsEmpty()) Object = "-SCANNER-";
  return CBaseMsg::OrvEncode(out) && kScannerRqstFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CScannerRqstMsg::OrvDecode() { return OrvDecodeBody(kScannerRqstFields); }

bool CScannerRplyMsg::OrvEncode(CString& out) {
  if (!CBaseMsg::OrvEncode(out)) return false;
  CString body;
  // Room for speed, not a limit: 10 items reserve 656 characters, and the string grows if the
  // records need more.
  body.Str().reserve(16 + 64 * Items.size());
  return OrvAppendBinaryItems(
             body, Items,
             [](const CScannerItem& item, CString& to) { return item.OrvEncode(to); }) &&
         OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CScannerRplyMsg::OrvDecode() {
  // The callback answers 0 for a tag it does not handle, 1 once the records are read and -1 when
  // they do not fit. Records are added to Items without emptying it first, so decoding into a
  // filled message keeps the old rows. The records have to stay last in the body, as the reader is
  // moved to its end.
  return OrvDecodeCompressedBody(NoFields<CScannerRplyMsg>(), [this](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    bool ok = OrvReadBinaryItems(reader, Items,
                                 [](CScannerItem& item, const char* data, const char* end) {
                                   return item.OrvDecode(data, end);
                                 });
    return ok ? 1 : -1;
  });
}

bool CScannerListRqstMsg::OrvEncode(CString& out) {
  if (Object.IsEmpty()) Object = "-SCANNER-";
  return CBaseMsg::OrvEncode(out) && OrvFinalEncode(out);
}

bool CScannerListRqstMsg::OrvDecode() { return OrvDecodeBody(NoFields<CScannerListRqstMsg>()); }

bool CScannerListRplyMsg::OrvEncode(CString& out) {
  if (!CBaseMsg::OrvEncode(out)) return false;
  CString body;
  return kScannerListRplyFields.Encode(*this, body) && OrvAppendBody(out, body.Str()) &&
         OrvFinalEncode(out);
}

bool CScannerListRplyMsg::OrvDecode() {
  // Nothing outside the table is handled here: a reply of symbols has no records.
  return OrvDecodeCompressedBody(kScannerListRplyFields, [](CFieldReader&) { return 0; });
}
