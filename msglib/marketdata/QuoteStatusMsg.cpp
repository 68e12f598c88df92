/*
 * Carries a quote id and an up flag, both described by one field table that encoding and decoding
 * share.
 */
#include "msglib/marketdata/QuoteStatusMsg.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CQuoteStatusMsg> kQuoteStatusFields = {
    Field(MsgTags::QuoteId, &CQuoteStatusMsg::QuoteId),
    Field(MsgTags::IsQuoteUp, &CQuoteStatusMsg::IsQuoteUp)
        .Send(FieldSend::Always)
        .Read(FlagRead::EqualsOne),
};

}  // namespace

CQuoteStatusMsg::CQuoteStatusMsg(CBaseMsg* received) {
  TransferData(received);
  kQuoteStatusFields.Clear(*this);
}

bool CQuoteStatusMsg::OrvEncode(CString& out) {
  // The fields go straight into the output after the header, and the first step that fails ends
  // the encoding.
  return CBaseMsg::OrvEncode(out) && kQuoteStatusFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CQuoteStatusMsg::OrvDecode() { return OrvDecodeBody(kQuoteStatusFields); }
