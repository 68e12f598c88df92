#pragma once
// CAlert2Msg: one live change to an exchange's market status lists (a halt or delay, an
// indication, an order imbalance, security information) about one symbol, in a bitmap body.
// The alerts of other markets are this message under their own types. The entries of the lists
// themselves are CMdx2Item (MdxListMsgs.h), with the same members.
//
// Members named only by kind and number (Number1, Code1, Qty1 ...) are carried without
// interpretation; their meaning belongs to the alert service and the windows that show them.

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CAlert2Msg : public CBaseMsg {
 public:
  // PriceFlags: which prices hold a value.
  static constexpr BYTE kHasPrice1 = 0x01;
  static constexpr BYTE kHasPrice2 = 0x02;
  static constexpr BYTE kHasPrice5 = 0x04;
  static constexpr BYTE kHasPrice3 = 0x08;
  static constexpr BYTE kHasPrice4 = 0x10;

  CAlert2Msg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CAlert2Msg(CBaseMsg* received);
  CAlert2Msg(const CAlert2Msg&) = default;
  CAlert2Msg& operator=(const CAlert2Msg&) = default;

  void Clear();
  // An empty Object becomes "-ALERT-". False when a routing value cannot travel or reasons are
  // set (the body begins where they would stand).
  bool OrvEncode(CString& out) override;
  // False when the body is shorter than its mask says; what was read stays.
  bool OrvDecode() override;

  CString ListName;       // with the symbol, what a receiver keys its alert state by
  int Entitlement = 127;  // 127: no entitlement needed
  int PriceDisplay = 14;  // scales every price of the message
  int Number1 = 0;
  CString Symbol;
  CString LongText1;
  CString LongText2;
  int Number2 = 0;
  char Code1 = 0;
  char Code2 = 0;
  double Price1 = 0;
  int Qty1 = 0;
  double Price2 = 0;
  int Qty2 = 0;
  int Qty3 = 0;   // imbalance quantity when the side bits say 1
  int Qty4 = 0;   // imbalance quantity when the side bits say 2
  CString Time1;  // HHMMSS
  char Code3 = 0;
  int Number3 = 0;
  CString Time2;  // HHMMSS
  double Price5 = 0;
  CString Text3;
  char Code4 = 0;
  char Code5 = 0;
  double Price3 = 0;
  double Price4 = 0;
  int Number4 = 0;
  int StatusBits = 0;  // bits 0-1 side of an imbalance (1, 2; 3 none), bits 2-4 kind of alert
  int StatusBits2 = 0;
  BYTE PriceFlags = 0;
};
