#pragma once
// CCompressionMsg: a sender's announcement on a connection that everything it sends after this
// frame is one continuous zlib stream (or, with CompressMsgs false, that nothing changes). The
// connection reader acts on it and never hands it to the application.

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CCompressionMsg : public CBaseMsg {
 public:
  CCompressionMsg() : CBaseMsg(MsgTypes::CompressionMsg) {}
  explicit CCompressionMsg(CBaseMsg* received);
  CCompressionMsg(const CCompressionMsg&) = default;
  CCompressionMsg& operator=(const CCompressionMsg&) = default;

  // Always carries 543, as 1 or 0.
  bool OrvEncode(CString& out) override;
  // CompressMsgs is true only for a value beginning with '1'; members are not reset first.
  bool OrvDecode() override;

  bool CompressMsgs = false;
};
