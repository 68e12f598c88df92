/*
 * Carries one flag, CompressMsgs, as a tagged field behind the routing part.
 */
#include "msglib/marketdata/CompressionMsg.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CCompressionMsg> kCompressionFields = {
    Field(MsgTags::CompressMsgs, &CCompressionMsg::CompressMsgs)
        .Send(FieldSend::Always)
        .Read(FlagRead::StartsWithOne),
};

}  // namespace

CCompressionMsg::CCompressionMsg(CBaseMsg* received) {
  TransferData(received);
  // Decoding does not reset the flag, so this makes a frame without the field read as false.
  CompressMsgs = false;
}

bool CCompressionMsg::OrvEncode(CString& out) {
  return CBaseMsg::OrvEncode(out) && kCompressionFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CCompressionMsg::OrvDecode() { return OrvDecodeBody(kCompressionFields); }
