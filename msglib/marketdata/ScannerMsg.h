#pragma once
// CScannerMsg: one scanner row pushed as a "2" frame; the same members as CScannerItem. It has
// no text form: OrvEncode and OrvDecode do nothing, OrvEncode2 and OrvDecode2 do the work.

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CScannerMsg : public CBaseMsg {
 public:
  CScannerMsg();
  // Takes over a received frame; OrvDecode2 reads it.
  explicit CScannerMsg(CBaseMsg* received);
  CScannerMsg(const CScannerMsg&) = default;
  CScannerMsg& operator=(const CScannerMsg&) = default;

  void Clear();
  bool OrvEncode(CString&) override { return true; }
  bool OrvDecode() override { return true; }
  // An empty Object becomes "-SCANNER-". The frame's length, or 0 when it does not fit 258
  // bytes (or `capacity`) or a text holds a character the frame cannot carry.
  int OrvEncode2(BYTE* buffer, int capacity);
  // False when the body is shorter than its bitmap says; absent fields keep their defaults.
  bool OrvDecode2();

  CString Symbol;
  int Entitlement = 127;
  char Instrument = 'E';  // the row's, apart from the object part's
  double Value1 = 0;
  double Value2 = 0;
  double Value3 = 0;
  double Value4 = 0;
  CString Text;
  int Count = 0;
  BYTE ValueFlags = 0;  // CScannerItem::kHasValue1 ...
  BYTE PresenceBits[2] = {0, 0};
};
