#pragma once
// CEtfUtpListMsg: one plain list of symbols, in a small bitmap body that is compressed by
// default, since the list can be long.

#include <vector>

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CEtfUtpListMsg : public CBaseMsg {
 public:
  // A list longer than its 16-bit count cannot be carried whole.
  static constexpr std::size_t kMaxSymbols = 0xFFFF;

  CEtfUtpListMsg() : CBaseMsg(MsgTypes::EtfUtpListMsg) { Compressed = true; }
  // Takes over a received frame (and its compression); OrvDecode reads it.
  explicit CEtfUtpListMsg(CBaseMsg* received) { TransferData(received); }
  CEtfUtpListMsg(const CEtfUtpListMsg&) = default;
  CEtfUtpListMsg& operator=(const CEtfUtpListMsg&) = default;

  void Clear() { Symbols.clear(); }
  // False for a list over kMaxSymbols (split it over several messages) or reasons set (the
  // body begins where they would stand).
  bool OrvEncode(CString& out) override;
  // Appends to the list as it stands. False when the body does not inflate or is shorter than
  // its count says.
  bool OrvDecode() override;

  std::vector<CString> Symbols;  // a symbol over 255 bytes is cut to 255
};
