#pragma once
// CBookUpdateMsg: adds, changes or deletes one entry of a level-2 book. One of the busiest
// messages: it travels either in a text frame with a bitmap body or as a "2" frame, and one
// OrvDecode takes both. An entry is named by the object name Symbol@MarketMaker-EntryNumber
// (IBM@ARCA-0), which the encoders fill in when the sender left it empty.

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CBookUpdateMsg : public CBaseMsg {
 public:
  CBookUpdateMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CBookUpdateMsg(CBaseMsg* received);
  CBookUpdateMsg(const CBookUpdateMsg&) = default;
  CBookUpdateMsg& operator=(const CBookUpdateMsg&) = default;

  // Every own member back to its default; the base part is untouched.
  void Clear();

  // The text frame with the bitmap body. False when a routing value cannot travel, a text does
  // not fit its length byte, or reasons are set (the body begins where they would stand).
  bool OrvEncode(CString& out) override;
  // Either form. False when the body is shorter than its mask or bitmap says.
  bool OrvDecode() override;

  // The "2" frame into `buffer`; its length, or 0 when it does not fit 258 bytes (or
  // `capacity`).
  int OrvEncode2(BYTE* buffer, int capacity);
  // The body of a received "2" frame, then the names taken from the object name.
  bool OrvDecode2();

  int Entitlement = 127;  // 127: no entitlement needed; one byte on the wire
  char Action = 0;        // 'A' add, 'C' change, 'D' delete
  CString Symbol;
  char Side = 0;  // 'B' bid, 'S' offer
  int Size = 0;
  double Price = 0;
  CString Time;  // HHMMSS
  CString MarketMaker;
  int PriceDisplay = 14;
  int EntryNumber = 0;  // completes the entry's name; one byte on the wire
  CString EntryText;
  int EntryId = -1;           // "2" form only; -1: none
  bool NamesInObject = true;  // "2" form: symbol, participant and number travel in the name only
  BYTE PresenceBits[2] = {0, 0};

 private:
  void ApplyDefaultObject();
  void NamesFromObject();
};
