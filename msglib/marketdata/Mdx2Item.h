#pragma once
// CMdx2Item: one entry of an exchange's market status lists (a halt or delay, an indication,
// an order imbalance, security information) about one symbol, as a binary record with a
// two-byte length. An alert (CAlert2Msg) brings live changes to such entries with the same
// members; those named only by kind and number are carried without interpretation.

#include "platform/base/String.h"

class CMdx2Item {
 public:
  CMdx2Item() = default;
  CMdx2Item(const CMdx2Item&) = default;
  CMdx2Item& operator=(const CMdx2Item&) = default;
  virtual ~CMdx2Item() = default;

  void Clear() { *this = CMdx2Item(); }
  // Appends the record; its length, or -1 when it does not fit its two-byte length.
  int OrvEncode(CString& out) const;
  // Reads one record from [data, end); its length, or -1 when it does not fit what arrived.
  int OrvDecode(const char* data, const char* end);

  int PriceDisplay = 14;  // scales the record's prices
  int Number1 = 0;
  CString Symbol;
  CString LongText1;
  CString LongText2;
  int Number2 = 0;
  char Code1 = 0;
  char Code2 = 0;
  double Price1 = 0;  // a negative price is not sent
  int Qty1 = 0;
  double Price2 = 0;
  int Qty2 = 0;
  int Qty3 = 0;   // imbalance quantity when the side bits say 1
  int Qty4 = 0;   // imbalance quantity when the side bits say 2
  CString Time1;  // HHMMSS
  char Code3 = 0;
  int Number3 = 0;
  CString Time2;       // HHMMSS
  int StatusBits = 0;  // 16 bits: bits 0-1 side of an imbalance (1, 2; 3 none), 2-4 kind
  CString Text3;       // a halt reason code
  char Code4 = 0;
  char Code5 = 0;  // kind of an imbalance
  double Price3 = 0;
  double Price4 = 0;
  int Number4 = 0;
};
