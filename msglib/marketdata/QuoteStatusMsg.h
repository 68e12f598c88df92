#pragma once
// CQuoteStatusMsg: whether the quote feed of a quote id is up.

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CQuoteStatusMsg : public CBaseMsg {
 public:
  CQuoteStatusMsg() : CBaseMsg(MsgTypes::QuoteStatusMsg) {}
  explicit CQuoteStatusMsg(CBaseMsg* received);
  CQuoteStatusMsg(const CQuoteStatusMsg&) = default;
  CQuoteStatusMsg& operator=(const CQuoteStatusMsg&) = default;

  // Always carries the up flag; an empty quote id is left out, since no receiver could read
  // an empty value.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString QuoteId;
  bool IsQuoteUp = false;
};
